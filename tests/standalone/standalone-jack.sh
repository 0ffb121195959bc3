#!/usr/bin/env bash
# The Standalone with a JACK server on the dummy driver: it opens JACK on its own at first start, its ports appear,
# and a sine played into them comes out distorted. Without any server or sound card it starts, stays up and says in
# its title that no audio device is open.
# Usage: standalone-jack.sh STANDALONE_BINARY JACK_SIGNAL_CHECK_BINARY
set -euo pipefail
app="$1"; signal_check="$2"
source "$(dirname "$0")/standalone-session.sh"
work=$(mktemp -d)
jackd_pid=""
trap 'cleanup_app; [ -n "$jackd_pid" ] && kill "$jackd_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# A private server name keeps this test away from any JACK server a user or another test runs.
export JACK_DEFAULT_SERVER="ferrox-test-$$"
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
jackd_pid=$!
timeout 20 bash -c 'until jack_lsp > /dev/null 2>&1; do sleep 0.2; done' || { cat "$work/jackd.log"; exit 2; }

# JUCE's standalone mutes the input until the user unmutes it (feedback guard); this user has done so.
mkdir -p "$work/jack/.config"
cat > "$work/jack/.config/Ferrox Stomp.settings" << 'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
SETTINGS

start_app "$app" "$work/jack"
window=$(app_window)
timeout 20 bash -c 'until jack_lsp | grep -qx "Ferrox Stomp:out_2"; do sleep 0.2; done' || true
ports=$(jack_lsp | grep '^Ferrox Stomp:' | tr '\n' ' ' || true)
echo "JACK ports: $ports"
[ "$ports" = "Ferrox Stomp:in_1 Ferrox Stomp:in_2 Ferrox Stomp:out_1 Ferrox Stomp:out_2 " ] \
    || fail "expected the ports in_1, in_2, out_1 and out_2"

"$signal_check" "Ferrox Stomp" 3 || fail "the signal through the Standalone's JACK ports is not processed"

title=$(xdotool getwindowname "$window")
echo "window title with JACK: $title"
[ "$title" = "Ferrox Stomp" ] || fail "the title should be the plain name while a device is open"

stop_app TERM
grep -q 'deviceType="JACK"' "$work/jack/.config/Ferrox Stomp.settings" \
    || fail "the first-start choice of JACK is not kept in the settings"
[ "$status" = 0 ] || fail "exit status $status after SIGTERM"

kill "$jackd_pid"; wait "$jackd_pid" 2>/dev/null || true; jackd_pid=""

# No server and no sound card: the app must start, stay up and show that nothing is open.
export JACK_DEFAULT_SERVER="ferrox-absent-$$"
start_app "$app" "$work/none"
window=$(app_window)
sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "the Standalone ended without an audio device"
title=$(xdotool getwindowname "$window")
echo "window title without any device: $title"

if compgen -G "/dev/snd/pcmC*" > /dev/null; then
    echo "this machine has a sound card: the no-device title is not checked"
else
    [[ "$title" == "Ferrox Stomp - no audio device open"* ]] || fail "the title does not say that no device is open"
fi

stop_app TERM
[ "$status" = 0 ] || fail "exit status $status after SIGTERM without a device"

exit $((failures > 0))
