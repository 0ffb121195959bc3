#!/usr/bin/env bash
# Runs lv2_validate (from lv2-dev) over a copy of an LV2 bundle's Turtle files: it checks every class, property and
# unit they use against the LV2 vocabularies installed on the system.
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
