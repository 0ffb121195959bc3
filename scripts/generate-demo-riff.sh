#!/usr/bin/env bash
# Regenerates resources/demo/DemoRiff.wav, the guitar take the renderer's examples play.
#
#     scripts/generate-demo-riff.sh
#
# Builds ferrox-demo-riff on its own (no JUCE needed) in build/generators/demo-riff and runs it.
# The riff is synthesised (plucked-string models), so the same code always gives the same file.
# Set FERROX_GENERATOR_BUILD_DIR to build elsewhere.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FERROX_GENERATOR_BUILD_DIR:-$repo/build/generators}/demo-riff"

cmake -S "$repo/tools/demo-riff" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2
"$build/ferrox-demo-riff" "$repo/resources/demo/DemoRiff.wav"
