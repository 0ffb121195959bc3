#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite (under Xvfb for the editor tests),
# first in the Release build we ship, then the two VST3 validators on that build's bundle (pluginval at strictness 10
# and Steinberg's validator, from the shared tools beside the repository), then the Debian package built from it and
# checked (lintian, its desktop entry, the validators on the VST3 it installs), then the suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer.
# The ThreadSanitizer run is separate: scripts/sanitize.sh tsan (see docs/robustness.md).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/test" Release
(
    cd "$root/build/test"
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 900
)
"$root/../shared/tools/validators/run-validators.sh" \
    "$root/build/test/FerroxStomp_artefacts/Release/VST3/Ferrox Stomp.vst3"
"$root/scripts/check-package.sh" "$root/build/test"
"$root/scripts/sanitize.sh" asan
