"""Audacity's configuration files, written or changed as its own dialogs would, for scripts/audacity-lv2-check.py:
audacity.cfg (preferences), pluginregistry.cfg (Manage Plugins) and pluginsettings.cfg (effect presets). They are
wxWidgets' config files: [group/path] sections of key=value lines.
"""

import base64
import os
import time

MODULE = "/usr/lib/audacity/modules/mod-script-pipe.so"


def config_group(name):
    """A group name as Audacity writes it: '=' and ':' escaped."""
    return name.replace(":", "\\:").replace("=", "\\=")


def read_sections(path):
    """{section: {key: value}} of a wxFileConfig file, section '' for the top."""
    sections, current = {"": {}}, ""
    if os.path.exists(path):
        for line in open(path, encoding="utf-8", errors="replace"):
            line = line.rstrip("\n")
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1]
                sections.setdefault(current, {})
            elif "=" in line:
                key, value = line.split("=", 1)
                sections[current][key] = value
    return sections


def write_sections(path, sections):
    with open(path, "w", encoding="utf-8") as out:
        for key, value in sections.get("", {}).items():
            out.write(f"{key}={value}\n")
        for section, entries in sections.items():
            if section:
                out.write(f"[{section}]\n")
                for key, value in entries.items():
                    out.write(f"{key}={value}\n")


def write_audacity_config(path, temp_dir, script_pipe):
    """Audacity's preferences: its temporary project files in the work folder, mod-script-pipe enabled or disabled
    as Preferences > Modules stores it (with the module file's date, or Audacity asks again), and WAV exports as
    32-bit float so that nothing is lost to dither."""
    sections = read_sections(path)
    stamp = time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime(os.path.getmtime(MODULE)))
    sections.setdefault("Directories", {})["TempDir"] = temp_dir
    sections.setdefault("Module", {})["mod-script-pipe"] = "1" if script_pipe else "0"
    sections.setdefault("ModulePath", {})["mod-script-pipe"] = MODULE
    sections.setdefault("ModuleDateTime", {})["mod-script-pipe"] = stamp
    sections.setdefault("FileFormats/ExportFormat_SF1_Type", {})["WAV_10000"] = "6"  # SF_FORMAT_WAV: SF_FORMAT_FLOAT
    sections.pop("ActiveProjects", None)
    write_sections(path, sections)


def registry_entry(registry_path, uri):
    """(section, entries) of the plug-in with this URI in pluginregistry.cfg, or (None, None)."""
    for section, entries in read_sections(registry_path).items():
        if entries.get("Path") == uri:
            return section, entries
    return None, None


def incompatible_plugins(registry_path):
    return [entries.get("Path", section) for section, entries in read_sections(registry_path).items()
            if entries.get("Valid") == "0"]


def enable_plugin(config_dir, uri):
    """As Manage Plugins' Enable does."""
    registry_path = os.path.join(config_dir, "pluginregistry.cfg")
    registry = read_sections(registry_path)
    for entries in registry.values():
        if entries.get("Path") == uri:
            entries["Enabled"] = "1"
    write_sections(registry_path, registry)


def keep_realtime_effects(config_dir, uri):
    """As Manage Plugins would: enables the plug-in with this URI (it may have been disabled as incompatible) and
    disables every other realtime-capable effect, so that the realtime "Add effect" menu holds this one only."""
    registry_path = os.path.join(config_dir, "pluginregistry.cfg")
    registry = read_sections(registry_path)
    for entries in registry.values():
        if entries.get("Path") == uri:
            entries["Enabled"] = "1"
        elif entries.get("EffectRealtime") == "1":
            entries["Enabled"] = "0"
    write_sections(registry_path, registry)


def save_user_preset(config_dir, uri, name, values):
    """A user preset of the plug-in with this URI, as its dialog's Presets & settings > Save Preset stores it.
    values: [(control name as Audacity stores it, value)]."""
    section, _ = registry_entry(os.path.join(config_dir, "pluginregistry.cfg"), uri)
    # The registry's section is base64 of the plug-in's ID, "Effect_LV2_<vendor>_<name>_<URI>"; its settings
    # group is base64 of the ID without "_<URI>".
    plugin_id = base64.b64decode(section.split("base64\\:", 1)[1].replace("\\=", "=")).decode()
    settings_id = plugin_id[:-len("_" + uri)]
    group = "pluginsettings/" + config_group("base64:" + base64.b64encode(settings_id.encode()).decode())
    parameters = " ".join(f'{key}="{value}"' for key, value in sorted(values))

    settings_path = os.path.join(config_dir, "pluginsettings.cfg")
    settings = read_sections(settings_path)
    settings.setdefault("", {}).setdefault("pluginsettingsversion", "1.0")
    settings.setdefault(f"{group}/private/UserPresets/{name}", {})["Parameters"] = parameters
    write_sections(settings_path, settings)
