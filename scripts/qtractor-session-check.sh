#!/usr/bin/env bash
# Ferrox Stomp's LV2 in a Qtractor 0.9.31 project (Debian's qtractor), headless: Qtractor opens a project with the
# pedal on a track, plays and saves it, a fresh Qtractor re-opens it with the transport stopped and opens the
# plug-in's editor (does the project become modified?), saves and exports it, and a third exports it with the
# track's latency compensation on and saves it again. Reports the modified flag, every value as each save stored
# it, whether the preset list keeps its order, and the exports against ferrox-render's output. Exits non-zero on any
# fault. See docs/host-checks.md.
#
# Usage, as root (it installs Qtractor when missing and mounts a private /tmp):
#     scripts/qtractor-session-check.sh [BUILD_DIR]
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

# Needed by this check only, which CI does not run; so installed here, not by install-deps.sh. gcc and
# libasound2-dev build the ALSA sequencer stand-in.
packages=(qtractor jackd2 xvfb xauth xdotool imagemagick python3 python3-numpy gcc libasound2-dev binutils
          util-linux)
"$root/scripts/install-packages.sh" "${packages[@]}"

work="$(mktemp -d /var/tmp/ferrox-qtractor-XXXXXX)"
if [ -z "${KEEP_HOST_CHECK:-}" ]; then
    trap 'rm -rf "$work"' EXIT
else
    echo "Projects, the export, screenshots and Qtractor's log are kept in $work"
fi

# Qtractor will not start its engine without an ALSA sequencer, which a container lacks: the stand-in answers the
# sequencer calls Qtractor makes (see the top of qtractor-alsa-seq-standin.c). Every call that takes a sequencer
# handle must be the stand-in's, or alsa-lib would be handed a handle it did not make: checked against what this
# Qtractor imports. The other sequencer calls only fill or read records and stay alsa-lib's.
standin="$work/alsa-seq-standin.so"
gcc -shared -fPIC -O2 -Wall -Wextra -Wno-unused-parameter -Werror -o "$standin" \
    "$root/scripts/qtractor-alsa-seq-standin.c" -lasound
records='client_info|port_info|port_subscribe|query_subscribe|queue_status|queue_tempo|queue_timer|remove_events'
unanswered="$(comm -23 \
    <(nm -D --undefined-only "$(command -v qtractor)" | grep -o 'snd_seq_[a-z_]*' | sort -u) \
    <(nm -D --defined-only "$standin" | grep -o 'snd_seq_[a-z_]*' | sort -u) |
    grep -v -E "^snd_seq_(($records)_|free_event\$|event_types\$)" || true)"
if [ -n "$unanswered" ]; then
    echo "This Qtractor makes sequencer calls the stand-in does not answer:" $unanswered
    exit 2
fi

mkdir -p "$work/home/.lv2"
cp -r "$lv2" "$work/home/.lv2/"

# Mount and PID namespaces: a /tmp and /dev/shm of its own (JACK's and X's sockets and shared memory, whatever else
# runs), and every process started here (Xvfb, jackd, Qtractor) ends with the check.
unshare --mount --pid --fork --kill-child --mount-proc --propagation private \
    env WORK="$work" RENDER="$render" INPUT="$root/resources/demo/DemoRiff.wav" SCRIPTS="$root/scripts" \
        STANDIN="$standin" \
    bash -c '
        set -euo pipefail
        mount -t tmpfs tmpfs /tmp
        mount -t tmpfs tmpfs /dev/shm
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$WORK/display" > "$WORK/xvfb.log" 2>&1 &
        for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
        export DISPLAY=":$(cat "$WORK/display")"
        # The riff is at 44.1 kHz: JACK runs at its rate, so that nothing is resampled.
        export JACK_DEFAULT_SERVER=ferrox-check JACK_NO_START_SERVER=1
        jackd --no-realtime -n ferrox-check -d dummy -r 44100 -p 256 > "$WORK/jackd.log" 2>&1 &
        for _ in $(seq 100); do jack_lsp > /dev/null 2>&1 && break; sleep 0.1; done
        # Debian'"'"'s Python, which has the numpy this check installs
        /usr/bin/python3 "$SCRIPTS/qtractor-session-check.py" --work "$WORK" --render "$RENDER" --input "$INPUT" \
            --standin "$STANDIN"
    '
