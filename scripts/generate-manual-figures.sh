#!/usr/bin/env bash
# Regenerates the pictures of docs/manual.md (docs/figures/*.png) from the built plug-in: installs Debian's
# matplotlib and numpy if missing, builds the offline renderer in the Release build of scripts/main.sh, and runs
# tools/manual-figures/generate_figures.py, which renders generated test signals and draws what comes out.
# Usage (as root, like the other set-up scripts): bash scripts/generate-manual-figures.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

packages=(python3-matplotlib python3-numpy)
"$root/scripts/install-packages.sh" "${packages[@]}"

BUILD_TARGETS="ferrox-render" "$root/scripts/build.sh" "$root/build/release" Release -DFERROX_BUILD_TESTS=OFF

# Debian's python3 on purpose: matplotlib and numpy come from Debian's packages, not from another Python on PATH.
# The renderer reads none of the user's settings or presets, so the pictures are the same on every machine.
/usr/bin/python3 "$root/tools/manual-figures/generate_figures.py" \
    --renderer "$root/build/release/tools/render/ferrox-render" --out "$root/docs/figures"
