#!/usr/bin/env bash
# Whole-plug-in speed of our built LV2 beside distortion and overdrive plug-ins from Debian's packages, measured in
# one run with the headless LV2 meter (../shared/tools/lv2perf.c): ns per sample per channel at 48 kHz.
#
#   scripts/lv2perf.sh [build-dir] [block-size ...]      default: build/release, blocks 256 and 64
#   scripts/lv2perf.sh --settings [build-dir] [before-build-dir]
#       ours at every circuit type, HQ off and on, Noise Gate on, stereo, block 256, each row beside guitarix's DS-1
#       measured right before it, so that the ratio holds even when the machine's speed drifts; with a second build
#       folder, that build's LV2 is measured in the same row as "before".
#
# Needs liblilv-dev, lv2-dev and pkg-config to build the meter, and guitarix-lv2 and calf-plugins for the peers
# (missing peers are skipped). Absolute figures drift on a shared machine: compare the ratios within one run.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
mode=blocks
if [ "${1:-}" = "--settings" ]; then mode=settings; shift; fi
build="${1:-$root/build/release}"
shift || true
build="$(cd "$build" && pwd)"
before=""
if [ "$mode" = settings ] && [ $# -gt 0 ]; then before="$(cd "$1" && pwd)"; shift; fi
blocks=("$@")
[ ${#blocks[@]} -gt 0 ] || blocks=(256 64)

meter_source="$root/../shared/tools/lv2perf.c"
meter="$build/lv2perf"
bundle_dir="$build/FerroxStomp_artefacts/Release/LV2"
ours="https://quorvia.example.com/plugins/ferrox-stomp"
seconds="${LV2PERF_SECONDS:-10}"

if [ ! -x "$meter" ] || [ "$meter_source" -nt "$meter" ]; then
    gcc -O2 -Wall -o "$meter" "$meter_source" $(pkg-config --cflags --libs lilv-0) -lm
fi

[ -f "$bundle_dir/Ferrox Stomp.lv2/manifest.ttl" ] || { echo "no built LV2 in $bundle_dir" >&2; exit 1; }
export LV2_PATH="$bundle_dir:/usr/lib/lv2"

# name | URI | port settings (control port symbols, ours are the parameter IDs in real units: HQ=1, MODS=3). Ours
# runs at its defaults (Default circuit, HQ off, gate off, stereo); the other settings are measured in-process by
# the ferrox-benchmarks target.
runs=(
    "Ferrox Stomp (Default, HQ off, gate off)|$ours|"
    "guitarix DS-1 (2x oversampled)|http://guitarix.sourceforge.net/plugins/gx_bossds1_#_bossds1_|DRIVE=1"
    "guitarix metal head|http://guitarix.sourceforge.net/plugins/gxmetal_head#metal_head|"
    "guitarix MXR distortion|http://guitarix.sourceforge.net/plugins/gx_mxrdist_#_mxrdist_|"
    "guitarix tube screamer|http://guitarix.sourceforge.net/plugins/gxts9#ts9sim|"
    "Calf saturator|http://calf.sourceforge.net/plugins/Saturator|"
)

measure()   # uri block settings -> ns per sample per channel
{
    local uri="$1" block="$2" settings="$3" args=()
    for setting in $settings; do args+=(-p "$setting"); done
    "$meter" -b "$block" -s "$seconds" -w 1 ${args[@]+"${args[@]}"} "$uri" 2>/dev/null \
        | sed -n 's/.* out=\([0-9]*\) .*ns_per_sample_ch=\([0-9.]*\) .*/\2 \1/p' | head -n 1
}

ds1="http://guitarix.sourceforge.net/plugins/gx_bossds1_#_bossds1_"
circuits=(Default "MIJ Japan" "808 Mod" SWEDE Tarvy Zed SMM-1 FX56 Filth)

if [ "$mode" = settings ]; then
    echo "48 kHz, block 256, stereo, Noise Gate on, ns per sample per channel; ratio = ours / DS-1 of the same row"
    printf '| %-16s | %-3s | %8s | %8s | %8s | %6s |\n' "Circuit" "HQ" "before" "after" "DS-1" "ratio"
    for hq in 0 1; do
        for type in 0 1 2 3 4 5 6 7 8; do
            settings="MODS=$type HQ=$hq GATE=30"
            read -r peer _ <<< "$(measure "$ds1" 256 "DRIVE=1")" || true
            old="-"
            if [ -n "$before" ]; then
                read -r old _ <<< "$(LV2_PATH="$before/FerroxStomp_artefacts/Release/LV2:/usr/lib/lv2" measure "$ours" 256 "$settings")" || true
            fi
            read -r new _ <<< "$(measure "$ours" 256 "$settings")" || true
            printf '| %-16s | %-3s | %8s | %8s | %8s | %6s |\n' "${circuits[$type]}" "$([ $hq = 1 ] && echo on || echo off)" \
                "$old" "$new" "${peer:--}" "$(awk -v a="$new" -v b="${peer:-0}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }')"
        done
    done
    exit 0
fi

for block in "${blocks[@]}"; do
    echo "48 kHz, block $block, ns per sample per channel (ratio: plug-in / ours)"
    reference=""
    for run in "${runs[@]}"; do
        IFS='|' read -r name uri settings <<< "$run"
        read -r figure channels <<< "$(measure "$uri" "$block" "$settings")" || true
        if [ -z "$figure" ]; then
            printf '  %-52s skipped (not installed or failed)\n' "$name"
            continue
        fi
        [ -n "$reference" ] || reference="$figure"
        printf '  %-52s %8s ns  %s ch  %s\n' "$name" "$figure" "$channels" "$(awk -v a="$figure" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')"
    done
done
