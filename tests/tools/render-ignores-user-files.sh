#!/usr/bin/env bash
# A render sounds the same on every machine: the renderer's processor reads no settings file and no INIT preset
# and writes nothing into the user's folders. Only --preset brings a preset in.
set -u
renderer="$1"
riff="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A user who made the INIT preset sound nothing like the defaults.
presets="$work/user/Documents/Quorvia/Presets/Ferrox Stomp/Factory"
mkdir -p "$presets" "$work/empty"
cat > "$presets/00 - INIT.aup" <<'PRESET'
<?xml version="1.0" encoding="UTF-8"?>
<Ferrox_Preset presetName="00 - INIT" majorVersion="2" minorVersion="2" revisionVersion="0" Power="1.0" Level="0.9"
               ToneLow="0.1" ToneHi="0.9" Dist="1.0" InputGain="0.75" OutputGain="0.5" Mix="1.0" HQ="0.0"
               NoiseGate="0.0" CircuitType="6" BypassDistortion="0.0"/>
PRESET

HOME="$work/empty" "$renderer" "$riff" "$work/from-empty-home.wav" > /dev/null 2>&1 || fail "render with an empty home failed"
HOME="$work/user" "$renderer" "$riff" "$work/from-user-home.wav" > /dev/null 2>&1 || fail "render with the user's INIT failed"
HOME="$work/empty" "$renderer" "$riff" "$work/with-preset.wav" --preset "$presets/00 - INIT.aup" > /dev/null 2>&1 \
    || fail "render with --preset failed"

cmp -s "$work/from-empty-home.wav" "$work/from-user-home.wav" || fail "the user's INIT preset changed the render"
cmp -s "$work/from-empty-home.wav" "$work/with-preset.wav" && fail "--preset did not change the render"
[ -z "$(ls -A "$work/empty")" ] || fail "the renderer wrote into the home folder: $(find "$work/empty" | head -5)"

if [ $failures -eq 0 ]; then echo "render ignores user files: all cases passed"; fi
exit $failures
