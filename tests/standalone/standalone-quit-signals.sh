#!/usr/bin/env bash
# SIGTERM (a desktop logout, kill, systemd) and SIGINT (Ctrl+C in a terminal) quit the Standalone the way its close
# button does: exit status 0, and the settings file holds the plug-in state as the user left it.
# Usage: standalone-quit-signals.sh STANDALONE_BINARY
set -euo pipefail
app="$1"
source "$(dirname "$0")/standalone-session.sh"
work=$(mktemp -d)
trap 'cleanup_app; rm -rf "$work"' EXIT

# No sound card and no JACK server are needed: the state is saved whether or not a device is open.
export JACK_DEFAULT_SERVER="ferrox-absent-$$"
failures=0

for signal in TERM INT; do
    start_app "$app" "$work/$signal"
    window=$(app_window)

    click_power_off "$window"

    if saved_plugin_state > /dev/null; then
        echo "SIG$signal: the plug-in state was saved before quitting; this test cannot tell a save on quit" >&2
        failures=$((failures + 1))
    fi

    stop_app "$signal"
    state=$(saved_plugin_state | tr -d '\0' || true)
    power=$(grep -o 'Power="[^"]*"' <<< "$state" || true)
    echo "SIG$signal: exit status $status; saved state: ${power:-none}"

    if [ "$status" != 0 ] || [ "$power" != 'Power="0.0"' ]; then
        echo "SIG$signal: expected exit status 0 and the state saved with Power off (the footswitch click)" >&2
        echo "settings file and output:" >&2
        cat "$(settings_file)" "$app_home/app.log" >&2 || true
        failures=$((failures + 1))
    fi
done

exit $((failures > 0))
