#!/usr/bin/env bash
# Builds the Debian package from a Release build folder and checks it as Debian and a user would see it: the files
# it installs and their modes, computed dependencies, the changelog's version, lintian, the desktop entry, the LV2
# found by lilv and the VST3 taken out of the package through the validators.
# Usage: scripts/check-package.sh [BUILD_DIR]   (scripts/test.sh passes its Release test build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build/release}"
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

deb=$("$root/scripts/package.sh" "$build_dir" 2> "$build_dir.package.log") \
    || { tail -n 40 "$build_dir.package.log"; echo "FAILED: the package does not build" >&2; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
echo "package: $deb ($(du -h "$deb" | cut -f1))"
[ "$(basename "$deb")" = "ferrox-stomp_${version}_amd64.deb" ] || fail "unexpected file name $(basename "$deb")"
project_version=$(sed -n 's/^project(FerroxStomp VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ "$version" = "$project_version" ] || fail "package version $version, project version $project_version"

# Every path a host, a desktop or man(1) looks for, with the mode and owner each must have.
listing=$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+) +([^ ]+) +[^ ]+ +[^ ]+ +[^ ]+ +/\1 \2 /')
while read -r mode path; do
    grep -qFx -- "$mode root/root ./usr/$path" <<< "$listing" \
        || fail "/usr/$path: expected $mode root/root, found: $(grep -F -- "./usr/$path" <<< "$listing" || echo nothing)"
done << 'PATHS'
-rw-r--r-- lib/vst3/Ferrox Stomp.vst3/Contents/x86_64-linux/Ferrox Stomp.so
-rw-r--r-- lib/lv2/Ferrox Stomp.lv2/manifest.ttl
-rw-r--r-- lib/lv2/Ferrox Stomp.lv2/dsp.ttl
-rw-r--r-- lib/lv2/Ferrox Stomp.lv2/libFerrox Stomp.so
-rwxr-xr-x bin/ferrox-stomp
-rwxr-xr-x bin/ferrox-render
-rw-r--r-- share/applications/ferrox-stomp.desktop
-rw-r--r-- share/icons/hicolor/scalable/apps/ferrox-stomp.svg
-rw-r--r-- share/icons/hicolor/48x48/apps/ferrox-stomp.png
-rw-r--r-- share/icons/hicolor/128x128/apps/ferrox-stomp.png
-rw-r--r-- share/icons/hicolor/256x256/apps/ferrox-stomp.png
-rw-r--r-- share/man/man1/ferrox-stomp.1.gz
-rw-r--r-- share/man/man1/ferrox-render.1.gz
-rw-r--r-- share/doc/ferrox-stomp/copyright
-rw-r--r-- share/doc/ferrox-stomp/changelog.gz
PATHS
echo "files in the package: $(grep -c '^-' <<< "$listing")"

# dpkg-shlibdeps computed the dependencies: the libraries the binaries link, with versions.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libasound2 libfreetype6; do
    grep -q "\b$library (>= " <<< "$depends" || fail "Depends lacks $library with a version"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"

changelog_version=$(zcat "$work/root/usr/share/doc/ferrox-stomp/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's latest entry is $changelog_version, the package $version"

# lintian: no error and no warning. Info-level tags that stay are listed in docs/packaging.md with the reason.
lintian_status=0
lintian --fail-on error,warning --display-info "$deb" > "$work/lintian.txt" 2>&1 || lintian_status=$?
echo "lintian (exit status $lintian_status):"
grep -v "running with root privileges" "$work/lintian.txt" | sed 's/^/    /' || true
[ "$lintian_status" = 0 ] || fail "lintian reports errors or warnings"

desktop-file-validate "$work/root/usr/share/applications/ferrox-stomp.desktop" \
    && echo "desktop-file-validate: passed" || fail "desktop-file-validate"

# The LV2 as a host finds it: lilv reads the bundle from the package's folder.
lv2_uri=$(sed -n 's/^set(FERROX_LV2_URI "\(.*\)")/\1/p' "$root/cmake/Identity.cmake")
LV2_PATH="$work/root/usr/lib/lv2" lv2ls | grep -qx "$lv2_uri" && echo "lv2ls: lists $lv2_uri" \
    || fail "lv2ls does not list $lv2_uri in the package's /usr/lib/lv2"

echo "validators on the VST3 taken out of the package:"
validators_status=0
"$root/../shared/tools/validators/run-validators.sh" "$work/root/usr/lib/vst3/Ferrox Stomp.vst3" \
    "$build_dir/package-validators" > "$work/validators.txt" 2>&1 || validators_status=$?
sed 's/^/    /' "$work/validators.txt"
[ "$validators_status" = 0 ] || fail "the validators (logs in $build_dir/package-validators)"

[ "$failures" = 0 ] && echo "package checks: passed" || echo "package checks: $failures failed"
exit $((failures > 0))
