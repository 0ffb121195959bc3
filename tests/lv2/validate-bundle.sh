#!/usr/bin/env bash
# Validates an LV2 bundle's Turtle files against the LV2 specifications installed with lv2-dev.
# Usage: validate-bundle.sh LV2_VALIDATE BUNDLE_DIR
set -euo pipefail
validator="$1"
bundle="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp -R "$bundle" "$work/bundle.lv2"
cd "$work/bundle.lv2"
shopt -s nullglob
files=(*.ttl)
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no .ttl files in $bundle"; exit 1; }
"$validator" "${files[@]}"
