#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite (under Xvfb for the editor tests),
# first in the Release build we ship, then again under AddressSanitizer + UndefinedBehaviorSanitizer.
# The ThreadSanitizer run is separate: scripts/sanitize.sh tsan (see docs/robustness.md).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/test" Release
(
    cd "$root/build/test"
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 900
)
"$root/scripts/check-package.sh" "$root/build/test"
"$root/scripts/sanitize.sh" asan
