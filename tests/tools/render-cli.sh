#!/usr/bin/env bash
# The offline renderer from the command line: a good render, and every error case exits non-zero with one line
# on stderr and writes nothing.
set -u
renderer="$1"
riff="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_error() {
    local description="$1"; shift
    local out="$work/out-$RANDOM.wav"
    "$renderer" "$@" "$out" > "$work/stdout" 2> "$work/stderr"
    local rc=$?
    [ $rc -ne 0 ] || fail "$description: exit code 0"
    [ ! -e "$out" ] || fail "$description: output was written"
    [ ! -e "$out.part" ] || fail "$description: partial output left behind"
    [ "$(wc -l < "$work/stderr")" -eq 1 ] || fail "$description: expected one line on stderr, got: $(cat "$work/stderr")"
    grep -q "ferrox-render:" "$work/stderr" || fail "$description: message lacks the program name"
}

expect_error "unreadable input" "$work/missing.wav"
printf 'not audio' > "$work/garbage.wav"
expect_error "garbage input" "$work/garbage.wav"
expect_error "unknown parameter" "$riff" --set WOBBLE=3
expect_error "out-of-range value" "$riff" --set DIST=180
expect_error "circuit beyond the last" "$riff" --set MODS=9
expect_error "switch with a number" "$riff" --set HQ=maybe
expect_error "missing preset" "$riff" --preset "$work/none.aup"
expect_error "bad block size" "$riff" --block 0

"$renderer" "$riff" "$work/good.wav" --set MODS=4 --set "IGAIN=-6" --set HQ=on --set DIST=80 --tail 0.5 > "$work/stdout" 2>&1 \
    || fail "good render failed: $(cat "$work/stdout")"
[ -s "$work/good.wav" ] || fail "good render wrote nothing"
grep -q "latency compensated [1-9]" "$work/stdout" || fail "HQ render should report a compensated latency: $(cat "$work/stdout")"

if [ $failures -eq 0 ]; then echo "render CLI: all cases passed"; fi
exit $failures
