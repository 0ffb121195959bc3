#!/usr/bin/env bash
# The offline renderer from the command line: its help, a good render, every error case (non-zero exit status, one
# line on stderr, nothing written), several files in one call, and progress only on a terminal.
set -u
renderer="$1"
riff="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --help and -h print the usage with every parameter and circuit on stdout and exit 0.
for flag in --help -h; do
    "$renderer" "$flag" > "$work/help" 2> "$work/stderr"
    rc=$?
    [ $rc -eq 0 ] || fail "$flag exits $rc"
    [ ! -s "$work/stderr" ] || fail "$flag wrote to stderr: $(cat "$work/stderr")"
    for id in POWER LEVEL TONELO TONEHI DIST IGAIN OGAIN MIX HQ GATE MODS DBYPASS; do
        grep -qE "^  $id +[A-Z]" "$work/help" || fail "$flag does not list $id"
    done
    for circuit in "0  Default" "1  MIJ Japan" "2  808 Mod" "3  SWEDE" "4  Tarvy" "5  Zed" "6  SMM-1" "7  FX56" "8  Filth"; do
        grep -qx "  $circuit" "$work/help" || fail "$flag does not list circuit $circuit"
    done
    # A switch, a value with a unit and the circuit selector, each with its range and default.
    for row in "POWER +Power +on/off +on" "IGAIN +Input Gain +-24 to 24 dB +0 dB" "MIX +Mix +0 to 100 % +100 %" \
               "MODS +Circuit Type +0 to 8 +0 \(Default\)"; do
        grep -qE "^  $row\$" "$work/help" || fail "$flag lacks the row /$row/"
    done
done

"$renderer" --version > "$work/version" 2>&1 || fail "--version exits non-zero"
grep -qE "^ferrox-render \(Ferrox Stomp\) [0-9]+\.[0-9]+\.[0-9]+$" "$work/version" || fail "--version prints: $(cat "$work/version")"

# Usage errors exit 2, failed renders 1; each prints one line naming the program and writes nothing.
expect_error() {
    local description="$1" expected="$2"; shift 2
    local out="$work/out-$RANDOM.wav"
    "$renderer" "$@" "$out" > "$work/stdout" 2> "$work/stderr"
    local rc=$?
    [ $rc -eq "$expected" ] || fail "$description: exit status $rc, expected $expected"
    [ ! -s "$work/stdout" ] || fail "$description: wrote to stdout: $(cat "$work/stdout")"
    [ ! -e "$out" ] || fail "$description: output was written"
    [ ! -e "$out.part" ] || fail "$description: partial output left behind"
    [ "$(wc -l < "$work/stderr")" -eq 1 ] || fail "$description: expected one line on stderr, got: $(cat "$work/stderr")"
    grep -q "ferrox-render:" "$work/stderr" || fail "$description: message lacks the program name"
}

expect_error "unreadable input" 1 "$work/missing.wav"
printf 'not audio' > "$work/garbage.wav"
expect_error "garbage input" 1 "$work/garbage.wav"
expect_error "unknown option" 2 "$riff" --bogus
expect_error "unknown short option" 2 "$riff" -x
expect_error "unknown parameter" 2 "$riff" --set WOBBLE=3
expect_error "out-of-range value" 2 "$riff" --set DIST=180
expect_error "circuit beyond the last" 2 "$riff" --set MODS=9
expect_error "switch with a number" 2 "$riff" --set HQ=maybe
expect_error "missing preset" 2 "$riff" --preset "$work/none.aup"
expect_error "bad block size" 2 "$riff" --block 0

# A preset file the renderer cannot use is a usage error that names the file; it is never a silent default render.
printf 'garbage' > "$work/broken.aup"
printf '<Other_Root Dist="1.0"/>' > "$work/other-root.aup"
: > "$work/empty.aup"
for preset in broken other-root empty; do
    expect_error "preset $preset" 2 "$riff" --preset "$work/$preset.aup"
    grep -q "$preset.aup" "$work/stderr" || fail "preset $preset: the message does not name the file: $(cat "$work/stderr")"
done
"$renderer" "$riff" --preset "$work/other-root.aup" "$work/x.wav" 2>&1 | grep -q "<Other_Root>, not <Ferrox_Preset>" \
    || fail "a foreign root should be named in the message"
"$renderer" "$riff" "$riff" --out-dir "$work/batch-bad-preset" --preset "$work/broken.aup" > "$work/stdout" 2> "$work/stderr"
rc=$?
[ $rc -eq 2 ] || fail "batch with a broken preset: exit status $rc, expected 2"
[ ! -e "$work/batch-bad-preset" ] || fail "batch with a broken preset wrote outputs"

# A preset value that is damaged or missing takes its default, is named in a warning, and the render goes on:
# the render equals one from the same preset with that value at its default.
factory="$(dirname "$0")/../unit/state/corpus/preset-factory.aup"
sed -e 's/Dist="1.0"/Dist="abc"/' -e 's/ Mix="1.0"//' "$factory" > "$work/damaged.aup"
sed -e 's/Dist="1.0"/Dist="0.5"/' "$factory" > "$work/defaults.aup"
"$renderer" "$riff" "$work/damaged.out.wav" --preset "$work/damaged.aup" > "$work/stdout" 2> "$work/stderr" \
    || fail "a preset with a damaged value should still render: $(cat "$work/stderr")"
[ "$(wc -l < "$work/stderr")" -eq 2 ] || fail "expected two warnings, got: $(cat "$work/stderr")"
grep -q 'warning: preset .*damaged.aup: Dist="abc" is not a number; Dist takes its default, 50 %' "$work/stderr" \
    || fail "the damaged Dist is not named: $(cat "$work/stderr")"
grep -q 'warning: preset .*damaged.aup: Mix is missing; Mix takes its default, 100 %' "$work/stderr" \
    || fail "the missing Mix is not named: $(cat "$work/stderr")"
"$renderer" "$riff" "$work/defaults.out.wav" --preset "$work/defaults.aup" > /dev/null 2> "$work/stderr" \
    || fail "the preset with default values failed"
[ ! -s "$work/stderr" ] || fail "a complete preset should warn about nothing: $(cat "$work/stderr")"
cmp -s "$work/damaged.out.wav" "$work/defaults.out.wav" || fail "damaged values did not render as their defaults"
expect_error "several inputs without an output folder" 2 "$riff" "$riff"

"$renderer" "$riff" "$work/good.wav" --set MODS=4 --set "IGAIN=-6" --set HQ=on --set DIST=80 --tail 0.5 > "$work/stdout" 2>&1 \
    || fail "good render failed: $(cat "$work/stdout")"
[ -s "$work/good.wav" ] || fail "good render wrote nothing"
grep -q "latency compensated [1-9]" "$work/stdout" || fail "HQ render should report a compensated latency: $(cat "$work/stdout")"

# Several inputs in one call render in parallel with the same settings; each output has the bytes of the same file
# rendered alone. A file that fails is named on stderr, the others are still written, and the exit status is 1.
mkdir -p "$work/in"
cp "$riff" "$work/in/riff.wav"
cp "$work/good.wav" "$work/in/other.wav"
settings=(--set MODS=1 --set HQ=on --set DIST=70 --set GATE=30 --tail 0.3)
for name in riff other; do
    "$renderer" "$work/in/$name.wav" "$work/alone-$name.wav" "${settings[@]}" > /dev/null 2>&1 || fail "rendering $name alone failed"
done
"$renderer" "$work/in/riff.wav" "$work/in/missing.wav" "$work/in/other.wav" --out-dir "$work/batch" --jobs 2 "${settings[@]}" \
    > "$work/stdout" 2> "$work/stderr"
rc=$?
[ $rc -eq 1 ] || fail "batch with a missing input: exit status $rc, expected 1"
for name in riff other; do
    cmp -s "$work/alone-$name.wav" "$work/batch/$name.wav" || fail "batch render of $name differs from the render alone"
done
[ ! -e "$work/batch/missing.wav" ] || fail "batch wrote an output for the missing input"
[ "$(wc -l < "$work/stderr")" -eq 1 ] && grep -q "missing.wav" "$work/stderr" \
    || fail "batch should name the missing input in one line on stderr, got: $(cat "$work/stderr")"
[ "$(grep -c "latency compensated" "$work/stdout")" -eq 2 ] || fail "batch should report two renders: $(cat "$work/stdout")"
mkdir -p "$work/in2"
cp "$riff" "$work/in2/riff.wav"
expect_error "two inputs with one output name" 2 "$work/in/riff.wav" "$work/in2/riff.wav" --out-dir "$work/batch2"
expect_error "an output replacing its input" 2 "$work/in/riff.wav" --out-dir "$work/in"

# Progress: a render of several seconds prints nothing extra into a file, but shows a percentage on a terminal.
"$renderer" "$riff" "$work/long.wav" --tail 60 > /dev/null 2>&1 || fail "rendering the long input failed"
long_render=("$renderer" "$work/long.wav" "$work/long-out.wav" --rate 96000 --set HQ=on)
"${long_render[@]}" > "$work/stdout" 2> "$work/stderr" || fail "long render failed: $(cat "$work/stderr")"
[ ! -s "$work/stderr" ] || fail "progress was written to a stderr that is not a terminal: $(head -c 200 "$work/stderr")"
# The renderer stays quiet for its first second, so the render must outlast that: on a fast machine the input is
# made longer until it does, and the check always runs.
progress_checked=0
for attempt in 1 2 3 4 5; do
    started=$(date +%s%N)
    script -qec "${long_render[*]}" /dev/null < /dev/null > "$work/terminal" 2>&1 || fail "long render on a terminal failed"
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    if [ $elapsed_ms -gt 1500 ]; then
        grep -qE "ferrox-render: [0-9]+ %" "$work/terminal" || fail "no progress on a terminal after ${elapsed_ms} ms"
        progress_checked=1
        break
    fi
    "$renderer" "$work/long.wav" "$work/longer.wav" --tail 60 > /dev/null 2>&1 || fail "making a longer input failed"
    mv "$work/longer.wav" "$work/long.wav"
done
[ $progress_checked -eq 1 ] || fail "no render lasted long enough to check the progress display"

if [ $failures -eq 0 ]; then echo "render CLI: all cases passed"; fi
exit $failures
