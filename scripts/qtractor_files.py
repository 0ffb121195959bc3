"""Qtractor's files for scripts/qtractor-session-check.py: the project (.qts) as the check writes it and reads what
Qtractor saved in it, and Qtractor's settings (Qtractor.conf).
"""

import base64
import os
import re
import struct
import xml.etree.ElementTree as ElementTree
import zlib


def write_session(path, name, directory, frames, plugin_uri, params):
    """The project as a user leaves it before the first save: a track playing the riff from 0, the pedal on it
    with the values set in Qtractor's plug-in form (its control ports). params: [(port index, port name, value)]."""
    params = "\n".join(f'      <param index="{index}" name="{port}">{value:g}</param>' for index, port, value in params)
    open(path, "w").write(f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE qtractorSession>
<session name="{name}" version="0.9.31">
 <properties>
  <directory>{directory}</directory>
 </properties>
 <tracks>
  <track name="Guitar" type="audio">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
   </properties>
   <plugins>
    <plugin type="LV2">
     <filename>{plugin_uri}</filename>
     <index>0</index>
     <label>Ferrox Stomp</label>
     <activated>1</activated>
     <params>
{params}
     </params>
    </plugin>
   </plugins>
   <clips>
    <clip name="riff">
     <properties>
      <start>0</start>
      <offset>0</offset>
      <length>{frames}</length>
     </properties>
     <audio-clip>
      <filename>riff.wav</filename>
     </audio-clip>
    </clip>
   </clips>
  </track>
 </tracks>
</session>
""")


def write_settings(home, lv2_dir):
    """Qtractor.conf: plug-ins from the check's own LV2 folder only, no auto-save or backup copies (they would
    leave files and dialogs behind), exports as 32-bit float WAV."""
    folder = os.path.join(home, ".config", "rncbc.org")
    os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, "Qtractor.conf"), "w").write(f"""[AutoSave]
Enabled=false

[Default]
SessionBackup=false

[Options]
Audio\\ExportFormat=3
Display\\ConfirmArchive=false

[Plugins]
Lv2Paths={lv2_dir}
OpenEditor=false
""")


def juce_state(text):
    """The attributes of the plug-in's own state document, from the JUCE state string in its LV2 state."""
    size, encoded = text.split(".", 1)
    alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    bits = 0
    for position, character in enumerate(encoded):
        bits |= alphabet.index(character) << (6 * position)
    raw = (bits & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")
    magic, length = struct.unpack("<Ii", raw[:8])
    if magic != 0x21324356:  # JUCE's copyXmlToBinary
        return {}
    document = ElementTree.fromstring(raw[8:8 + length].rstrip(b"\0").decode("utf-8"))
    return dict(document.attrib)


def saved_values(path, plugin_uri):
    """What a saved .qts holds for the plug-in: {'ports': {name: text}, 'state ports': {symbol: text},
    'plug-in state': {attribute: text}}."""
    root = ElementTree.parse(path).getroot()
    plugin = next(p for p in root.iter("plugin") if (p.findtext("filename") or "").strip() == plugin_uri)
    result = {"ports": {p.get("name"): (p.text or "").strip() for p in plugin.iter("param")},
              "state ports": {}, "plug-in state": {}, "preset": (plugin.findtext("preset") or "").strip()}
    for config in plugin.iter("config"):
        if config.get("key") != "urn:qtractor:state#key":
            continue
        blob = base64.b64decode("".join((config.text or "").split()))
        state = zlib.decompress(blob[4:]).decode("utf-8", errors="replace")  # qCompress: length, then zlib
        result["state ports"] = dict(re.findall(r'lv2:symbol "(\w+)" ;\s*pset:value ([-0-9.eE+]+)', state))
        juce = re.search(r'StateString> "([^"]*)"', state)
        if juce:
            result["plug-in state"] = juce_state(juce.group(1))
    return result


def switch_on_latency_compensation(path):
    """What ticking Latency compensation in the track's properties stores (and saving)."""
    text = open(path).read()
    text = text.replace("<output-bus>Master</output-bus>",
                        "<output-bus>Master</output-bus>\n    <plugin-list-latency>1</plugin-list-latency>", 1)
    open(path, "w").write(text)
