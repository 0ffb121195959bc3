#!/usr/bin/env bash
# Regenerates the factory bank, resources/presets/Factory/*.aup, with the plug-in's own preset writer.
# The recipes are in tools/factory-presets/FactoryBank.cpp; commit the regenerated files with them.
# Usage: scripts/generate-factory-presets.sh [BUILD_DIR]   (default: build/factory-presets, configured if needed)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build/factory-presets}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > "$build_dir.configure.log" 2>&1 \
        || { cat "$build_dir.configure.log"; exit 1; }
fi

cmake --build "$build_dir" --target ferrox-factory-presets --parallel 2
generator="$(find "$build_dir" -type f -name ferrox-factory-presets -perm -u+x | head -n 1)"
[ -n "$generator" ] || { echo "ferrox-factory-presets not found in $build_dir" >&2; exit 1; }

"$generator" "$root/resources/presets/Factory"
