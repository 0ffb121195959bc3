#!/usr/bin/env bash
# Configures and builds one build folder. Usage: [BUILD_TARGETS="a b"] scripts/build.sh BUILD_DIR BUILD_TYPE [extra cmake args...]
# Without BUILD_TARGETS everything is built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"; build_type="$2"; shift 2
mkdir -p "$build_dir"
# Let ccache share compiled JUCE modules between clones and build folders of the project.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "$@" > "$build_dir.configure.log" 2>&1 \
    || { cat "$build_dir.configure.log"; exit 1; }
targets=()
for target in ${BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
