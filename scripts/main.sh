#!/usr/bin/env bash
# The main job: installs what is missing, builds Release, installs the VST3 and LV2 bundles into the user's plug-in
# folders and renders the demo riff through every circuit type into out/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
BUILD_TARGETS="FerroxStomp_VST3 FerroxStomp_LV2 FerroxStomp_Standalone ferrox-render" \
    "$root/scripts/build.sh" "$root/build/release" Release -DFERROX_BUILD_TESTS=OFF

artefacts="$root/build/release/FerroxStomp_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Ferrox Stomp.vst3" "$HOME/.lv2/Ferrox Stomp.lv2"
cp -R "$artefacts/VST3/Ferrox Stomp.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/Ferrox Stomp.lv2" "$HOME/.lv2/"
echo "Installed $HOME/.vst3/Ferrox Stomp.vst3 and $HOME/.lv2/Ferrox Stomp.lv2"

"$root/scripts/render-demo.sh" "$root/build/release"
