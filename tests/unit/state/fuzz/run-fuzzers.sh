#!/usr/bin/env bash
# Builds the three reader fuzzers with clang and libFuzzer and runs each for a bounded time on the seed corpus.
# Usage: tests/unit/state/fuzz/run-fuzzers.sh [SECONDS_PER_FUZZER] [BUILD_DIR]   (default 60 s, build/fuzz)
# Findings (crash-*, timeout-*, leak-* files) are written into BUILD_DIR/findings; new inputs into a scratch
# corpus there, never into the committed seed corpus.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../../.." && pwd)"
seconds="${1:-60}"
build_dir="${2:-$root/build/fuzz}"

if ! command -v clang++ > /dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a > /dev/null 2>&1; then
    apt-get update > /dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang libclang-rt-14-dev > /dev/null
fi

mkdir -p "$build_dir"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        > "$build_dir/configure.log" 2>&1 || { cat "$build_dir/configure.log"; exit 1; }
fi
cmake --build "$build_dir" --parallel 2 --target ferrox-fuzz-HostBlob ferrox-fuzz-PresetFile ferrox-fuzz-SettingsFile \
    > "$build_dir/build.log" 2>&1 || { tail -n 50 "$build_dir/build.log"; exit 1; }

# Each fuzzer process makes itself a home folder below the temporary folder; keep those inside the build folder.
export TMPDIR="$build_dir/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

status=0
for reader in HostBlob PresetFile SettingsFile; do
    fuzzer="$(find "$build_dir" -type f -name "ferrox-fuzz-$reader" -perm -u+x | head -n 1)"
    corpus="$build_dir/corpus/$reader"
    findings="$build_dir/findings/$reader"
    mkdir -p "$corpus" "$findings"
    echo "== $reader: $seconds s"
    # -timeout: one input taking longer than 5 s counts as a hang; -rss_limit_mb bounds memory per process.
    ASAN_OPTIONS=detect_leaks=1 "$fuzzer" "$corpus" "$here/../corpus" -max_total_time="$seconds" -timeout=5 \
        -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
        > "$build_dir/$reader.log" 2>&1 || status=1
    # Undefined behaviour is reported and the run goes on; it is a finding all the same.
    if grep -q "runtime error" "$build_dir/$reader.log"; then status=1; fi
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done|==[0-9]+==ERROR|SUMMARY)|runtime error" \
        "$build_dir/$reader.log" | sort -u || true
done

exit $status
