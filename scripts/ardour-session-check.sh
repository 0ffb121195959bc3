#!/usr/bin/env bash
# A musician's round trip in Ardour, headless: a session with Ferrox Stomp on two tracks and non-default values of
# all twelve parameters is saved, re-opened in a fresh process (values read, audio bounced), saved again without
# touching anything and re-opened once more. Done for the VST3 and for the LV2, whose bounces are also compared with
# ferrox-render playing the same recording; prints the tables and exits non-zero on any mismatch. See
# docs/ardour-session-check.md.
#
# Usage (as root the first time, to install Ardour): scripts/ardour-session-check.sh [BUILD_DIR]
# BUILD_DIR defaults to build/release (what scripts/main.sh builds); it must hold the built VST3, LV2 and
# ferrox-render.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "${1:-$root/build/release}" && pwd)"
artefacts="$build_dir/FerroxStomp_artefacts/Release"
vst3="$artefacts/VST3/Ferrox Stomp.vst3"
lv2="$artefacts/LV2/Ferrox Stomp.lv2"

if [ ! -d "$vst3" ] || [ ! -d "$lv2" ] || [ ! -x "$build_dir/tools/render/ferrox-render" ]; then
    echo "No built plug-ins or renderer in $build_dir; build them first, e.g."
    echo "  BUILD_TARGETS='FerroxStomp_VST3 FerroxStomp_LV2 ferrox-render' scripts/build.sh build/release Release"
    exit 2
fi

# Ardour is needed by this check only, which CI does not run; so it is installed here, not by install-deps.sh.
packages=(ardour python3)
"$root/scripts/install-packages.sh" "${packages[@]}"

ardour_lib=/usr/lib/ardour7
work="$(mktemp -d /tmp/ferrox-ardour-XXXXXX)"
if [ -z "${KEEP_ARDOUR_SESSIONS:-}" ]; then
    trap 'rm -rf "$work"' EXIT
else
    echo "Sessions and logs are kept in $work"
fi

# A home of its own: Ardour's configuration, its VST3 cache and the plug-in's settings and presets stay in it.
export HOME="$work/home"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
ln -s "$vst3" "$HOME/.vst3/"
ln -s "$lv2" "$HOME/.lv2/"

# Run headless, Ardour does not scan VST3 bundles: its scanner writes the cache a session reads. LV2 needs no scan.
LD_LIBRARY_PATH="$ardour_lib" "$ardour_lib/ardour-vst3-scanner" -f -q "$HOME/.vst3/$(basename "$vst3")"

status=0
for format in vst3 lv2; do
    log="$work/$format.log"
    failed=""

    for step in create reopen check; do
        if ! timeout 600 ardour7-lua "$root/scripts/ardour-session-check.lua" "$step" "$format" "$work/$format-session" \
                >> "$log" 2>&1; then
            echo "$format: Ardour step '$step' failed; the end of its log:"
            tail -n 15 "$log"
            failed=yes
            status=1
            break
        fi
    done

    [ -n "$failed" ] && continue

    # Ardour's generic controls show the VST3's parameters and the LV2's control ports: both are judged, and so is
    # the bounced sound, also against ferrox-render playing the same recording with the same values.
    python3 "$root/scripts/ardour-session-report.py" "$format" "$log" --controls-judged \
        --renderer "$build_dir/tools/render/ferrox-render" --work "$work/$format-renders" || status=1
done

if [ $status -eq 0 ]; then
    echo "Every value survived re-opening and re-saving, in the VST3 and in the LV2."
else
    echo "MISMATCH: see above."
fi
exit $status
