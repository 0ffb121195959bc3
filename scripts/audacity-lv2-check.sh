#!/usr/bin/env bash
# Ferrox Stomp's LV2 in Audacity 3.2.4 (Debian's audacity), headless: Audacity's first start with the plug-in
# installed (does it list it or call it incompatible?), the plug-in applied from the Effect menu and exported, used
# as a realtime effect, exported, saved in a project, re-opened and exported again. Every export is compared with
# ferrox-render's output for the same input and settings. Prints a report; exits non-zero on any fault.
# See docs/host-checks.md.
#
# Usage, as root (it installs Audacity when missing and mounts a private /tmp):
#     scripts/audacity-lv2-check.sh [BUILD_DIR]
# BUILD_DIR defaults to build/release (what scripts/main.sh builds); it must hold the built LV2 and ferrox-render.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "${1:-$root/build/release}" && pwd)"
lv2="$build_dir/FerroxStomp_artefacts/Release/LV2/Ferrox Stomp.lv2"
render="$build_dir/tools/render/ferrox-render"

if [ ! -f "$lv2/manifest.ttl" ] || [ ! -x "$render" ]; then
    echo "No built LV2 or ferrox-render in $build_dir; build them first, e.g."
    echo "  BUILD_TARGETS='FerroxStomp_LV2 ferrox-render' scripts/build.sh build/release Release"
    exit 2
fi

# Needed by this check only, which CI does not run; so installed here, not by install-deps.sh. gcc and lv2-dev build
# the latency probe.
packages=(audacity xvfb xauth xdotool imagemagick python3 python3-numpy util-linux gcc lv2-dev)
"$root/scripts/install-packages.sh" "${packages[@]}"

# Outside /tmp: the check gives Audacity a /tmp of its own (below).
work="$(mktemp -d /var/tmp/ferrox-audacity-XXXXXX)"
if [ -z "${KEEP_HOST_CHECK:-}" ]; then
    trap 'rm -rf "$work"' EXIT
else
    echo "Projects, exports, screenshots and Audacity's log are kept in $work"
fi

# A home of its own: Audacity's configuration, plug-in registry and settings, and the LV2 (a copy, so that a
# rebuild meanwhile does not change it). Audacity runs in a folder of its own too: it also looks for LV2 bundles
# in a relative "lv2" folder.
mkdir -p "$work/home/.lv2" "$work/home/.config/audacity" "$work/tmp" "$work/cwd"
cp -r "$lv2" "$work/home/.lv2/"

# A test LV2 with a known latency, to see whether Audacity compensates a plug-in's latency at all.
probe="$work/home/.lv2/latency-probe.lv2"
mkdir -p "$probe"
gcc -shared -fPIC -O2 -Wall -Wextra -Werror -o "$probe/latency-probe.so" \
    "$root/scripts/lv2-latency-probe/latency-probe.c"
cp "$root/scripts/lv2-latency-probe/manifest.ttl" "$probe/"

# Audacity's script pipe is /tmp/audacity_script_pipe.{to,from}.UID, whatever else runs: the check runs in a mount
# namespace with a /tmp of its own, and a PID namespace, so that every process it starts (Xvfb, Audacity and its
# plug-in checker) ends with it. Xvfb picks a display number that is free (-displayfd).
unshare --mount --pid --fork --kill-child --mount-proc --propagation private \
    env WORK="$work" RENDER="$render" INPUT="$root/resources/demo/DemoRiff.wav" SCRIPTS="$root/scripts" \
    bash -c '
        set -euo pipefail
        mount -t tmpfs tmpfs /tmp
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$WORK/display" > "$WORK/xvfb.log" 2>&1 &
        for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
        export DISPLAY=":$(cat "$WORK/display")"
        # Debian'"'"'s Python, which has the numpy this check installs
        /usr/bin/python3 "$SCRIPTS/audacity-lv2-check.py" --work "$WORK" --render "$RENDER" --input "$INPUT"
    '
