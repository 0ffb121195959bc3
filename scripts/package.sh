#!/usr/bin/env bash
# Builds the Debian package ferrox-stomp_<version>_amd64.deb with CPack: a Release build of the VST3, the LV2, the
# Standalone and the renderer (only these targets), then CPack's DEB generator. Prints the package's path.
# Usage: scripts/package.sh [BUILD_DIR]   (default build/release, the folder scripts/main.sh builds in)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(realpath -m "${1:-$root/build/release}")"
"$root/scripts/install-deps.sh" >&2

# A new folder is configured without the tests; an existing one (such as the test build) keeps its options.
options=()
[ -f "$build_dir/CMakeCache.txt" ] || options=(-DFERROX_BUILD_TESTS=OFF)
BUILD_TARGETS="FerroxStomp_VST3 FerroxStomp_LV2 FerroxStomp_Standalone ferrox-render" \
    "$root/scripts/build.sh" "$build_dir" Release "${options[@]}" >&2

rm -f "$build_dir"/ferrox-stomp_*.deb
(cd "$build_dir" && cpack -G DEB -C Release > "$build_dir/cpack.log" 2>&1) || { cat "$build_dir/cpack.log" >&2; exit 1; }
ls "$build_dir"/ferrox-stomp_*_amd64.deb
