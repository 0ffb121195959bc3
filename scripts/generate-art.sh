#!/usr/bin/env bash
# Regenerates every picture of the editor into resources/images/ with our own art generator.
#
#   scripts/generate-art.sh [preview.png]
#
# Builds tools/art-generator on its own (in $ART_BUILD_DIR, default /tmp/art-build, two jobs),
# then draws Background.png, Pedal.png, Knob.png, Led.png, FootswitchUp.png, FootswitchDown.png,
# Logo.svg and AboutLogo.png. The generator fails, naming the file, if any picture has the wrong
# size. With an argument it also writes a 700 x 540 preview of the whole window there (and the
# full-size composition next to it as <name>-full.png). The output is deterministic: running it
# twice gives the same files.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ART_BUILD_DIR:-/tmp/art-build}"

cmake -S "$repo/tools/art-generator" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" -j2

args=(--fonts "$repo/resources/fonts" --out "$repo/resources/images")
if [[ $# -ge 1 ]]; then
    args+=(--preview "$1")
fi

"$build/ferrox-art-generator_artefacts/Release/ferrox-art-generator" "${args[@]}"
