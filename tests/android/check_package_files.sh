#!/usr/bin/env bash
# The Android package files we can check without the Android SDK:
#   - the settings hold together: the package name is the store page's (appId of
#     assets/config/server.json), the version name the CMake project's;
#   - the manifest, as Gradle merges it (package name, version and SDK levels from
#     gradle.properties written in), and the resources compile with aapt against the
#     framework resources Debian ships, and say what they should: the launcher
#     activity is ours and portrait, the permissions are exactly the SDK bridge's;
#   - what the Gradle files name exists (the CMake tree, the packing script, the
#     activity's source).
# Without aapt (scripts/setup installs it) the aapt part is skipped, and said so.
#
# usage: check_package_files.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=$root/android/app
work=$(mktemp -d "${TMPDIR:-/tmp}/tw-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "$*"; status=1; }

setting() { sed -n "s/^tinkerwit\.$1=//p" "$root/android/gradle.properties"; }
package=$(setting applicationId)
store=$(sed -n 's/^ *"appId": *"\([^"]*\)".*/\1/p' "$root/assets/config/server.json")
[ -n "$package" ] && [ "$package" = "$store" ] ||
  fail "package name '$package' is not the store page's appId '$store'"
cmake_version=$(sed -n 's/^project(tinkerwit VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ "$(setting versionName)" = "$cmake_version" ] ||
  fail "versionName '$(setting versionName)' is not the CMake project's '$cmake_version'"

activity=$(sed -n 's/.*android:name="\(com\.tinkerwit\.[A-Za-z.]*Activity\)".*/\1/p' "$app/src/main/AndroidManifest.xml")
[ -f "$app/src/main/java/${activity//.//}.java" ] || fail "no source for the activity '$activity'"
grep -q "extends SDLActivity" "$app/src/main/java/${activity//.//}.java" ||
  fail "$activity does not derive from SDL's activity"
grep -q 'path "${repo}/CMakeLists.txt"' "$app/build.gradle" && [ -f "$root/CMakeLists.txt" ] ||
  fail "app/build.gradle does not build the repository's CMake tree"
grep -q "tools/android_assets.sh" "$app/build.gradle" && [ -x "$root/tools/android_assets.sh" ] ||
  fail "app/build.gradle does not pack the assets with tools/android_assets.sh"
grep -q "targets 'main'" "$app/build.gradle" || fail "app/build.gradle does not build libmain.so"

framework=/usr/share/android-framework-res/framework-res.apk
if ! command -v aapt > /dev/null || [ ! -f "$framework" ]; then
  echo "aapt or the framework resources are missing (scripts/setup): manifest not compiled"
  [ $status -eq 0 ] && exit 77
  exit $status
fi
# What Gradle's manifest merge writes in: the package name, the version, the SDK levels.
sed -e "s|<manifest |<manifest package=\"$package\" android:versionCode=\"$(setting versionCode)\" android:versionName=\"$(setting versionName)\" |" \
    -e "s|^\(\s*\)<uses-feature android:glEsVersion|\1<uses-sdk android:minSdkVersion=\"$(setting minSdk)\" android:targetSdkVersion=\"$(setting targetSdk)\" />\n\1<uses-feature android:glEsVersion|" \
    "$app/src/main/AndroidManifest.xml" > "$work/AndroidManifest.xml"
if ! aapt package -f -M "$work/AndroidManifest.xml" -S "$app/src/main/res" -I "$framework" \
     -F "$work/app.apk" > "$work/aapt.log" 2>&1; then
  cat "$work/aapt.log"; fail "aapt rejects the manifest or the resources"
  exit $status
fi
aapt dump badging "$work/app.apk" > "$work/badging" 2>&1
aapt dump xmltree "$work/app.apk" AndroidManifest.xml > "$work/tree" 2>&1
grep -q "^package: name='$package' versionCode='$(setting versionCode)' versionName='$(setting versionName)'" "$work/badging" ||
  fail "the packed manifest names another package or version: $(head -1 "$work/badging")"
grep -q "^launchable-activity: name='$activity'" "$work/badging" || fail "the launcher is not $activity"
permissions=$(sed -n "s/^uses-permission: name='\([^']*\)'.*/\1/p" "$work/badging" | LC_ALL=C sort | tr '\n' ' ')
want="android.permission.ACCESS_NETWORK_STATE android.permission.INTERNET android.permission.VIBRATE com.android.vending.BILLING "
[ "$permissions" = "$want" ] || fail "permissions are '$permissions', not '$want'"
# screenOrientation 1 is portrait; the activity is the only element that sets one.
grep -q 'android:screenOrientation(0x0101001e)=(type 0x10)0x1$' "$work/tree" ||
  fail "the activity is not portrait only"
[ "$(grep -c 'android:screenOrientation' "$work/tree")" = 1 ] || fail "more than one orientation"
[ $status -eq 0 ] && echo "manifest and resources compile; package $package $(setting versionName), portrait, permissions: $permissions"
exit $status
