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

# The renders run with a home folder of their own, so that the user's settings and presets (an edited INIT preset
# sets the starting sound) cannot change the pictures, and the renders leave the user's folders alone.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# Debian's python3 on purpose: matplotlib and numpy come from Debian's packages, not from another Python on PATH.
HOME="$home" /usr/bin/python3 "$root/tools/manual-figures/generate_figures.py" \
    --renderer "$root/build/release/tools/render/ferrox-render" --out "$root/docs/figures"
