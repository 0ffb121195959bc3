# Helpers for the Standalone tests, sourced by them: start the app in a home folder of its own, find its window,
# send it a signal and read the plug-in state it saved. Needs DISPLAY (scripts/test.sh runs ctest under Xvfb).

[ -n "${DISPLAY:-}" ] || { echo "no X display: run under xvfb-run" >&2; exit 2; }

app_pid=""
app_home=""

# start_app APP HOME: starts the Standalone with HOME as its home folder, its output in HOME/app.log.
start_app()
{
    app_home="$2"
    mkdir -p "$app_home/.config"
    HOME="$app_home" "$1" > "$app_home/app.log" 2>&1 &
    app_pid=$!
}

# app_window: prints the id of the Standalone's main window once it is mapped (waits up to 30 s).
app_window()
{
    local id
    for _ in $(seq 1 150); do
        id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^Ferrox Stomp" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$app_pid" 2>/dev/null || { echo "the Standalone ended while starting" >&2; return 1; }
        sleep 0.2
    done
    echo "no Standalone window after 30 s" >&2
    return 1
}

# click_power_off WINDOW: clicks the footswitch once and waits (up to 15 s) until the power LED goes dark, so that a
# signal sent next cannot overtake a click the app has not handled yet. The 700 x 540 editor sits at the bottom of
# the window, 4 pixels in from the border (above it are the title bar and, while the input is muted, JUCE's notice).
click_power_off()
{
    local window="$1"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local top=$((HEIGHT - 4 - 540)) led="$app_home/led-on.png" now="$app_home/led-now.png"
    import -window "$window" -crop 16x16+346+$((top + 78)) +repage "$led"
    # JUCE takes a click only on a component it has seen the pointer enter: a window that opens under a resting
    # pointer (where the previous run's window was) gets no enter event, so the pointer comes in from outside.
    xdotool mousemove 0 0
    sleep 0.2
    xdotool mousemove --window "$window" 354 $((top + 348))
    sleep 0.2
    xdotool click 1
    for _ in $(seq 1 150); do
        import -window "$window" -crop 16x16+346+$((top + 78)) +repage "$now"
        [ "$(compare -metric AE "$led" "$now" null: 2>&1 | cut -d' ' -f1)" != 0 ] && return 0
        sleep 0.1
    done
    echo "the power LED did not change within 15 s of the footswitch click" >&2
    return 1
}

# stop_app SIGNAL: sends SIGNAL and sets status to the exit status (waits up to 20 s, then kills).
stop_app()
{
    kill -s "$1" "$app_pid"
    for _ in $(seq 1 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$app_pid" 2>/dev/null; then
        kill -s KILL "$app_pid"
        echo "the Standalone was still running 20 s after SIG$1" >&2
    fi
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
}

# The settings file of JUCE's standalone holder: audio setup, window position and the plug-in state.
settings_file() { echo "$app_home/.config/Ferrox Stomp.settings"; }

# saved_plugin_state: prints the state XML kept as "filterState" in the settings file (JUCE's own base-64 variant
# around the binary wrapper of copyXmlToBinary: 8 header bytes, then the XML text); fails when there is none.
saved_plugin_state()
{
    [ -f "$(settings_file)" ] || return 1
    perl -e '
        local $/;
        my $text = <STDIN>;
        my ($value) = $text =~ /<VALUE name="filterState" val="([^"]*)"/ or exit 1;
        my ($size, $chars) = $value =~ /^(\d+)\.(.*)$/s or exit 1;
        my $table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
        my ($bits, $count, $bytes) = (0, 0, "");
        for my $c (split //, $chars) {
            $bits |= index ($table, $c) << $count;
            $count += 6;
            while ($count >= 8) { $bytes .= chr ($bits & 255); $bits >>= 8; $count -= 8; }
        }
        print substr (substr ($bytes, 0, $size), 8);
    ' < "$(settings_file)"
}

# Never leave a Standalone behind, whatever failed.
cleanup_app()
{
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill -s KILL "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
}
