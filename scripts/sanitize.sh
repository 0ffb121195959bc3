#!/usr/bin/env bash
# Sanitizer runs. Usage: scripts/sanitize.sh [asan|tsan|all]   (default: all)
#
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer (with LeakSanitizer) build of the plug-in and the whole test
#         suite in build/asan, run with ctest under Xvfb. Any report fails the run.
#   tsan  ThreadSanitizer build in build/tsan of the threading tests (ferrox_thread_tests): the processor's audio,
#         host-automation and message threads together, with knob turns and state save/restore on the message
#         thread, the editor opening and closing, circuit switches in and out of the impulse-response circuits,
#         and the processors' news threads. FERROX_THREADS_SECONDS sets its length (default 20). Then the news feed's
#         tests from the unit suite: the news thread against a real HTTP server on loopback.
#
# Uses GCC's sanitizer runtimes (libasan8, libubsan1, libtsan2 come with Debian's g++). The realtime-safety tests are
# left out of sanitizer builds: they replace the allocator that the sanitizers need.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-all}"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true

configure_and_build()   # build_dir sanitizers [targets...]
{
    local build_dir="$1" sanitizers="$2"; shift 2
    local targets=()
    for target in "$@"; do targets+=(--target "$target"); done

    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROX_BUILD_TOOLS=OFF \
          -DFERROX_SANITIZE="$sanitizers" -DCMAKE_CXX_FLAGS="-fno-sanitize-recover=all" \
          -DCMAKE_C_FLAGS="-fno-sanitize-recover=all" > "$build_dir.configure.log" 2>&1 \
        || { cat "$build_dir.configure.log"; exit 1; }
    cmake --build "$build_dir" --parallel "$jobs" "${targets[@]}"
}

run_asan()
{
    local build_dir="$root/build/asan"
    configure_and_build "$build_dir" "address,undefined"

    # Leaks that are not ours: one-off allocations of the X, font and GLib libraries that live until exit, and
    # JUCE 7.0.5's LV2 host (the test harness), which never frees the scale-point lists lilv hands it for ports
    # with named values such as Circuit Type.
    local suppressions="$build_dir/lsan.supp"
    printf '%s\n' "leak:libX11.so" "leak:libfontconfig.so" "leak:libfreetype.so" "leak:libglib-2.0.so" \
                  "leak:libgobject-2.0.so" "leak:libdbus-1.so" "leak:lilv_port_get_scale_points" > "$suppressions"

    cd "$build_dir"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" \
    FERROX_STRESS_SECONDS="${FERROX_STRESS_SECONDS:-60}" \
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 1800
}

run_tsan()
{
    local build_dir="$root/build/tsan"
    configure_and_build "$build_dir" "thread" ferrox_thread_tests ferrox_unit_tests

    # GCC 12's ThreadSanitizer cannot map its shadow memory with the kernel's full address-space randomisation.
    local launcher=()
    if command -v setarch > /dev/null; then launcher=(setarch "$(uname -m)" -R); fi

    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" FERROX_THREADS_SECONDS="${FERROX_THREADS_SECONDS:-20}" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "${launcher[@]}" "$build_dir/tests/ferrox_thread_tests"

    # The news thread against a real HTTP server on loopback (request, answer, store, hand-over to the editor).
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "${launcher[@]}" "$build_dir/tests/ferrox_unit_tests" \
        --gtest_filter='Newsfeed*:NewsFeed*:NewsStore.*'
}

case "$mode" in
    asan) run_asan ;;
    tsan) run_tsan ;;
    all)  run_asan; run_tsan ;;
    *)    echo "usage: $0 [asan|tsan|all]" >&2; exit 2 ;;
esac
