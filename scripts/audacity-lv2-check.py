#!/usr/bin/env python3
"""Drives Audacity 3.2.4 through what a user does with Ferrox Stomp's LV2, for scripts/audacity-lv2-check.sh (see
docs/host-checks.md). Runs under Xvfb, inside the private /tmp the shell script gives it: Audacity's script pipe has
a fixed name there (/tmp/audacity_script_pipe.*.UID), which another Audacity of the same user would take over.

  audacity-lv2-check.py --work DIR --render FERROX_RENDER --input WAV

The work folder holds home/ (the configuration and ~/.lv2 with the plug-in and the probe), tmp/ and cwd/.

1. Scan: a first start with a fresh configuration, as after installing the plug-in. Audacity checks every new LV2
   in a helper process and lists the ones that fail under "Incompatible plugin(s) found". What it showed and what it
   recorded for the plug-in (valid, enabled) is reported. The script pipe stays off in this start: the checking
   process would otherwise take the pipe's name from under Audacity.
2. Apply and realtime: a second start with the script pipe on (as Preferences > Modules would), the pedal's
   settings saved as a user preset (as its dialog's Presets & settings > Save Preset would; Audacity 3.2 ignores LV2
   values given in a script command, audacity/audacity#3821) and the other realtime-capable effects disabled in the
   plug-in registry (as Manage Plugins would), so that the realtime "Add effect" menu holds this plug-in only. The
   demo riff is imported, the plug-in applied from the Effect menu with the preset and the result exported; then
   the riff is imported again, the plug-in added to its track as a realtime effect (the sidebar's "Add effect"
   menu, by mouse and keyboard), set to the preset in its dialog, exported (realtime effects play into exports) and
   the project saved.
3. Re-open: a third start opens the saved project and exports it again. Then the latency probe
   (lv2-latency-probe/, a test LV2 that delays by a known amount and reports it) is applied to the riff the same
   way: whether it comes out in step or late tells whether Audacity compensates a plug-in's latency at all.

Every export is compared with ferrox-render's output for the same input and settings (offset and difference, see
host_audio_compare.py). The report is printed; the exit status is 0 when Audacity listed and applied the plug-in,
every export lines up with the renderer as Audacity plays any plug-in's reported latency (in step if it
compensates the probe, HQ's latency late if it does not) and agrees with it within TOLERANCE_DB after the first
50 ms, and the project kept the realtime effect with its values. Whether the factory presets kept their order is
reported only: Audacity does not sort them (see report_factory_presets).
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import audacity_config as config  # noqa: E402
import audacity_project_file as project_file  # noqa: E402
import host_audio_compare as audio  # noqa: E402
import x11_windows as x11  # noqa: E402
from audacity_process import Audacity  # noqa: E402

PLUGIN_URI = "https://quorvia.example.com/plugins/ferrox-stomp"
SCRIPT_COMMAND = "FerroxStomp"  # Audacity's command name: the plug-in's name without spaces
# The test LV2 of lv2-latency-probe/: a known delay, reported on its latency port.
PROBE_URI = "urn:ferrox-stomp:host-check:latency-probe"
PROBE_COMMAND = "LatencyProbe"
PROBE_DELAY = 16
PRESET_NAME = "Ferrox check"

# The pedal as a guitarist might set it, with HQ on so that its latency is in play. Each row: the name Audacity
# stores the control port under (its LV2 name, spaces as underscores), the renderer's parameter ID and value, and
# the value in the port's units.
SETTINGS = [
    ("Power", "POWER", "on", 1), ("Level", "LEVEL", "50", 50), ("Tone_Low", "TONELO", "50", 50),
    ("Tone_Hi", "TONEHI", "50", 50), ("Dist", "DIST", "70", 70), ("Input_Gain", "IGAIN", "0", 0),
    ("Output_Gain", "OGAIN", "0", 0), ("Mix", "MIX", "60", 60), ("HQ", "HQ", "on", 1),
    ("Noise_Gate", "GATE", "0", 0), ("Circuit_Type", "MODS", "5", 5), ("Bypass_Distortion", "DBYPASS", "off", 0),
]
# JUCE's own control ports, which Audacity stores with the others.
WRAPPER_PORTS = [("Enabled", 1), ("Free_Wheeling", 0)]

# A host that plays the plug-in as the renderer does agrees with it to float rounding once the first notes have
# settled; a value lost or a block processed differently shows tens of dB above this.
TOLERANCE_DB = -90.0



def log(message):
    print(message, flush=True)


# --- The check ------------------------------------------------------------------------------------------------

def render_reference(render, source, reference):
    """Renders the reference; returns the latency the renderer compensated (HQ's, in samples)."""
    arguments = [render, source, reference]
    for _, ident, value, _ in SETTINGS:
        arguments += ["--set", f"{ident}={value}"]
    printed = subprocess.run(arguments, check=True, capture_output=True, text=True).stdout
    found = re.search(r"latency compensated (\d+) samples", printed)
    return int(found.group(1)) if found else 0


def scan(work):
    """Step 1. Returns (registry entry or None, incompatible plug-ins, dialogs seen)."""
    config_dir = os.path.join(work, "home", ".config", "audacity")
    registry_path = os.path.join(config_dir, "pluginregistry.cfg")
    config.write_audacity_config(os.path.join(config_dir, "audacity.cfg"), os.path.join(work, "tmp"),
                                 script_pipe=False)

    audacity = Audacity(work)
    audacity.start()
    deadline = time.monotonic() + audacity.START_TIMEOUT
    settled = None
    while time.monotonic() < deadline:
        if audacity.process.poll() is not None:
            raise RuntimeError(f"Audacity ended during its first start (status {audacity.process.returncode})")
        registered = config.registry_entry(registry_path, PLUGIN_URI)[0] is not None
        if audacity.note_dialogs("scan"):
            settled = None
        elif registered and x11.find_window("Audacity"):
            settled = settled or time.monotonic()
            if time.monotonic() - settled > 5:  # nothing new for a while: the start is over
                break
        time.sleep(1)
    audacity.quit()
    return (config.registry_entry(registry_path, PLUGIN_URI)[1], config.incompatible_plugins(registry_path),
            audacity.seen)


def open_realtime_effect(audacity):
    """Opens the realtime effect's dialog (its name in the sidebar) and returns the dialog's window. Audacity 3.2
    on Debian cannot embed an X11 plug-in window: the dialog shows Audacity's generic controls."""
    main = x11.find_window(audacity.project)
    x11.click(main.x + 132, main.y + 156)
    return x11.wait_for_window(r"Ferrox Stomp - .*", 10)


def presets_menu(dialog, *keys):
    """The dialog's "Presets & settings" menu, then keys."""
    x11.click(dialog.x + 122, dialog.y + 21)
    time.sleep(1)
    x11.press(dialog, *keys)
    time.sleep(1)


def record_factory_presets(audacity, name, show_sidebar):
    """A picture of the dialog's Factory Presets submenu, which lists the LV2 presets in the order Audacity got them
    from the plug-in; returns the picture's file (cropped to the submenu) or None."""
    if show_sidebar:
        audacity.do("AddRealtimeEffects:")
        time.sleep(1.5)
    dialog = open_realtime_effect(audacity)
    if dialog is None:
        return None
    presets_menu(dialog, "Down", "Down", "Down", "Down", "Right")  # User Presets, Save, Delete, Factory Presets
    whole = os.path.join(audacity.work, f"{name}-screen.png")
    x11.screenshot(whole)
    x11.press(dialog, "Escape", "Escape", "Escape")
    time.sleep(0.5)
    if x11.find_window(r"Ferrox Stomp - .*"):
        x11.press(dialog, "Escape")  # the dialog itself
    cropped = os.path.join(audacity.work, f"{name}.png")
    subprocess.run(["convert", whole, "-crop", f"225x560+{dialog.x + 278}+{dialog.y + 110}", "+repage", cropped],
                   capture_output=True)
    return cropped if os.path.exists(cropped) else None


def add_realtime_effect(audacity):
    """The sidebar's "Add effect" menu (with every other realtime-capable effect disabled it holds one vendor
    submenu, this plug-in first in it), then the effect's own dialog: Presets & settings > User Presets > the
    pedal's settings. Returns True when the dialog opened."""
    audacity.do("AddRealtimeEffects:")  # Effect > Add Realtime Effects: shows the sidebar
    time.sleep(1.5)
    main = x11.find_window(audacity.project)
    # The sidebar's "Add effect" button: the same place for the same window size (Xvfb, no window manager).
    x11.click(main.x + 127, main.y + 145)
    time.sleep(1.5)
    x11.press(main, "Down", "Right")
    time.sleep(0.8)
    x11.press(main, "Return")
    time.sleep(1.5)

    dialog = open_realtime_effect(audacity)
    if dialog is None:
        return False
    presets_menu(dialog, "Down", "Right")  # User Presets, the first (only) one
    x11.press(dialog, "Return")
    time.sleep(1)
    x11.press(dialog, "Escape")
    time.sleep(0.5)
    return True


def session(work, results):
    """Steps 2 and 3."""
    config_dir = os.path.join(work, "home", ".config", "audacity")
    config.write_audacity_config(os.path.join(config_dir, "audacity.cfg"), os.path.join(work, "tmp"),
                                 script_pipe=True)
    config.keep_realtime_effects(config_dir, PLUGIN_URI)
    config.save_user_preset(config_dir, PLUGIN_URI, PRESET_NAME,
                            [(name, value) for name, _, _, value in SETTINGS] + WRAPPER_PORTS)
    riff = os.path.join(work, "riff.wav")
    project = os.path.join(work, "realtime.aup3")

    audacity = Audacity(work)
    try:
        audacity.start()
        time.sleep(3)
        audacity.note_dialogs()
        audacity.connect()
        _, commands = audacity.do("GetInfo: Type=Commands Format=Brief")
        results["listed"] = f'"{SCRIPT_COMMAND}"' in commands

        audacity.do(f"Import2: Filename={riff}")
        audacity.do("SelectAll:")
        ok, text = audacity.do(f'{SCRIPT_COMMAND}: Use_Preset="User Preset:{PRESET_NAME}"')
        results["applied"] = ok
        results["apply_reply"] = text
        if ok:
            audacity.do(f"Export2: Filename={os.path.join(work, 'applied.wav')} NumChannels=2")

        audacity.do("SelectAll:")
        audacity.do("RemoveTracks:")
        audacity.do(f"Import2: Filename={riff}")
        audacity.do("SelectAll:")
        audacity.project = "riff"
        if results["listed"]:  # otherwise the sidebar's menu does not hold it either
            results["dialog_opened"] = add_realtime_effect(audacity)
            results["presets_first"] = record_factory_presets(audacity, "factory-presets-1", False)
            audacity.do("SelectAll:")
            audacity.do(f"Export2: Filename={os.path.join(work, 'realtime.wav')} NumChannels=2")
        audacity.do(f"SaveProject2: Filename={project}")
    finally:
        audacity.quit()
    results["saved_effects"] = project_file.realtime_effects(project) if os.path.exists(project) else []

    config.enable_plugin(config_dir, PROBE_URI)  # kept out of the realtime menu until now
    audacity = Audacity(work)
    try:
        audacity.start()
        time.sleep(3)
        audacity.note_dialogs()
        audacity.connect()
        if results["listed"]:
            audacity.project = "realtime"
            audacity.do(f"OpenProject2: Filename={project}")
            audacity.do("SelectAll:")
            audacity.do(f"Export2: Filename={os.path.join(work, 'reopened.wav')} NumChannels=2")
            results["presets_second"] = record_factory_presets(audacity, "factory-presets-2", True)
            audacity.do("SelectAll:")
            audacity.do("RemoveTracks:")
        # Does Audacity compensate a plug-in's latency? The probe, applied like the pedal.
        audacity.do(f"Import2: Filename={riff}")
        audacity.do("SelectAll:")
        if audacity.do(f"{PROBE_COMMAND}:")[0]:
            audacity.do(f"Export2: Filename={os.path.join(work, 'probe.wav')} NumChannels=2")
    finally:
        audacity.quit()
    results["dialogs"] = audacity.seen


def report_scan(entry, incompatible, dialogs, failures):
    log("Audacity 3.2.4, first start with the plug-in installed:")
    log(f"  dialogs shown: {', '.join(dialogs) if dialogs else 'none'}")
    log(f"  incompatible plug-ins listed: {', '.join(incompatible) if incompatible else 'none'}")
    if entry is None:
        log("  the plug-in is not in Audacity's plug-in registry at all")
        failures.append("not registered")
        return
    log(f"  the plug-in's registry entry: valid {entry.get('Valid')}, enabled {entry.get('Enabled')}, "
        f"realtime-capable {entry.get('EffectRealtime', '?')}")
    if entry.get("Valid") != "1":
        failures.append("refused as incompatible")


def report_realtime_values(results, failures):
    """The realtime effect's values as the saved project holds them. Returns whether it was there."""
    ours = [values for ident, values in results.get("saved_effects", []) if "Ferrox Stomp" in ident]
    if not ours:
        log("  realtime effect: not added (the project holds no Ferrox Stomp effect)")
        failures.append("realtime effect not added")
        return False
    wanted = {name: value for name, _, _, value in SETTINGS}
    differing = [f"{name} {ours[0].get(name)} (set {value})" for name, value in wanted.items()
                 if name not in ours[0] or float(ours[0][name]) != float(value)]
    log(f"  realtime effect added and saved in the project with {len(ours[0])} values: "
        f"{'all as set' if not differing else 'differing: ' + ', '.join(differing)}")
    if differing:
        failures.append("realtime effect values not as set")
    return True


def report_export(label, path, reference, expected_offset, failures):
    """An export against the renderer. expected_offset: how late the host plays the plug-in's reported latency
    (0 when it compensates it)."""
    if not os.path.exists(path):
        log(f"  {label}: no export")
        failures.append(f"{label}: no export")
        return
    result = audio.compare(path, reference)
    log(f"  {label}, against ferrox-render: {audio.describe(result)}")
    if result["offset"] != expected_offset:
        failures.append(f"{label}: {result['offset']} samples late where Audacity plays the reported latency "
                        f"{expected_offset} late")
    elif result["after"] > TOLERANCE_DB:
        failures.append(f"{label}: differs from the renderer after the first notes")


def host_compensation(work, riff, hq_latency, failures):
    """How late Audacity plays the probe (its latency reported from activation on): 0 when it compensates a
    plug-in's latency, PROBE_DELAY when it does not. Returns how late it should then play the pedal with HQ on."""
    path = os.path.join(work, "probe.wav")
    if not os.path.exists(path):
        log("  latency probe: not applied (its result is unknown; the pedal's exports are expected in step)")
        return 0
    late = audio.compare(path, riff)["offset"]
    if late == 0:
        log(f"  latency probe (reports {PROBE_DELAY} samples): in step: Audacity compensates a plug-in's latency")
        return 0
    log(f"  latency probe (reports {PROBE_DELAY} samples): {late} samples late: Audacity does not compensate a "
        f"plug-in's latency, so the pedal with HQ on (latency {hq_latency}) is expected {hq_latency} late")
    if late != PROBE_DELAY:
        failures.append("latency probe: neither compensated nor its own delay")
    return hq_latency


def report_factory_presets(first, second):
    """Reported, not judged: Audacity 3.2.4 lists an LV2's presets in the order lilv hands them over, and lilv
    keeps a plug-in's presets in a set ordered by where their nodes lie in memory, which changes from one start
    to the next; Audacity does not sort them. Nothing in the plug-in's files sets that order."""
    if not (first and second):
        log("  factory presets submenu: not pictured")
        return
    compared = subprocess.run(["compare", "-metric", "AE", first, second, "null:"], capture_output=True, text=True)
    differing = (compared.stderr.strip().split() or ["?"])[0]
    log(f"  factory presets submenu in two starts: {'the same order' if differing == '0' else 'another order'} "
        f"({differing} pixels differ; pictures {os.path.basename(first)}, {os.path.basename(second)})"
        f"{'' if differing == '0' else ': Audacity does not sort the presets lilv gives it'}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--input", required=True)
    arguments = parser.parse_args()
    work = arguments.work

    riff = os.path.join(work, "riff.wav")
    audio.make_stereo_input(arguments.input, riff)
    reference = os.path.join(work, "reference.wav")
    hq_latency = render_reference(arguments.render, riff, reference)

    failures = []
    report_scan(*scan(work), failures)

    results = {}
    session(work, results)
    log("Audacity, the plug-in enabled as Manage Plugins would, applied from the Effect menu and as a realtime effect:")
    log(f"  listed among the effects: {'yes' if results.get('listed') else 'NO'}")
    if not results.get("listed"):
        failures.append("not listed")
    expected_offset = host_compensation(work, riff, hq_latency, failures)
    if results.get("applied"):
        log("  applied from the Effect menu: yes")
        report_export("Effect menu, exported", os.path.join(work, "applied.wav"), reference, expected_offset,
                      failures)
    else:
        reply = results.get("apply_reply", "").splitlines()
        log(f"  applied from the Effect menu: NO ({reply[-1] if reply else 'no answer'})")
        failures.append("not applied")
    if results.get("listed") and not results.get("dialog_opened"):
        log("  the realtime effect's dialog did not open: its values were not set")
    if report_realtime_values(results, failures):
        report_export("realtime effect, exported", os.path.join(work, "realtime.wav"), reference, expected_offset,
                      failures)
        report_export("realtime effect, project re-opened and exported", os.path.join(work, "reopened.wav"),
                      reference, expected_offset, failures)
    report_factory_presets(results.get("presets_first"), results.get("presets_second"))
    if results.get("dialogs"):
        log(f"  dialogs shown: {', '.join(results['dialogs'])}")

    log("Audacity check: " + ("everything as expected" if not failures else "FAILED: " + "; ".join(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
