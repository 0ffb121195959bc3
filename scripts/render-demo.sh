#!/usr/bin/env bash
# Renders the bundled demo riff through every circuit type into out/ and prints each file's level.
# Usage: scripts/render-demo.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build/release}"
renderer="$(find "$build_dir" -type f -name ferrox-render -perm -u+x | head -n 1)"
[ -n "$renderer" ] || { echo "ferrox-render not found in $build_dir" >&2; exit 1; }

mkdir -p "$root/out"
names=("Default" "MIJ-Japan" "808-Mod" "SWEDE" "Tarvy" "Zed" "SMM-1" "FX56" "Filth")
for type in 0 1 2 3 4 5 6 7 8; do
    "$renderer" "$root/resources/demo/DemoRiff.wav" "$root/out/DemoRiff-$type-${names[$type]}.wav" \
        --set MODS=$type --set DIST=70 --tail 1
done
