#!/usr/bin/env bash
# Regenerates resources/impulse-responses/ImpulseResponseA.wav and ImpulseResponseB.wav.
#
#     scripts/generate-impulse-responses.sh
#
# Builds ferrox-ir-generator on its own (no JUCE needed) in build/generators/impulse-responses,
# runs it, and leaves the two WAV files in the source tree. The tool prints the figures it
# measures and fails if any misses its target. Set FERROX_GENERATOR_BUILD_DIR to build elsewhere.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FERROX_GENERATOR_BUILD_DIR:-$repo/build/generators}/impulse-responses"

cmake -S "$repo/tools/impulse-responses" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2
"$build/ferrox-ir-generator" "$repo/resources/impulse-responses"
