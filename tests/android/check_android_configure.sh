#!/usr/bin/env bash
# The phone build's CMake path configures: the tree with ANDROID set and every
# dependency source replaced by a stand-in that only defines the targets the
# real release defines. Nothing is compiled (that needs the NDK); this catches
# a broken Android branch of the CMake files: the dependencies' targets under
# the desktop's names, libmain.so as the one product, no tests or tools.
#
# usage: check_android_configure.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tw-android-configure-XXXXXX")
trap 'rm -rf "$work"' EXIT

stand_in() {  # FOLDER TARGET ALIAS...
  local dir=$work/deps/$1 target=$2
  shift 2
  mkdir -p "$dir"
  { echo "add_library($target INTERFACE)"
    for alias in "$@"; do echo "add_library($alias ALIAS $target)"; done
  } > "$dir/CMakeLists.txt"
}
stand_in SDL2 SDL2 SDL2::SDL2
stand_in SDL2_image SDL2_image SDL2_image::SDL2_image
stand_in SDL2_ttf SDL2_ttf SDL2_ttf::SDL2_ttf
stand_in SDL2_mixer SDL2_mixer SDL2_mixer::SDL2_mixer
stand_in jsoncpp jsoncpp_static
stand_in spdlog spdlog spdlog::spdlog
mkdir -p "$work/prefix/arm64-v8a"

if ! cmake -S "$root" -B "$work/build" -G Ninja -DANDROID=ON -DANDROID_ABI=arm64-v8a \
     -DTW_SDL2_SOURCE="$work/deps/SDL2" -DTW_SDL2_IMAGE_SOURCE="$work/deps/SDL2_image" \
     -DTW_SDL2_TTF_SOURCE="$work/deps/SDL2_ttf" -DTW_SDL2_MIXER_SOURCE="$work/deps/SDL2_mixer" \
     -DTW_JSONCPP_SOURCE="$work/deps/jsoncpp" -DTW_SPDLOG_SOURCE="$work/deps/spdlog" \
     -DTW_ANDROID_PREFIX="$work/prefix" > "$work/configure.log" 2>&1; then
  tail -30 "$work/configure.log"
  echo "the Android configuration does not configure"
  exit 1
fi
targets=$(cmake --build "$work/build" --target help | sed -n 's/^\([A-Za-z_0-9]*\): .*/\1/p')
status=0
grep -qx main <<<"$targets" || { echo "no target main (libmain.so)"; status=1; }
for absent in tinkerwit tinkerwit-devserver tw_assets unit_engine; do
  if grep -qx "$absent" <<<"$targets"; then echo "a phone build has target $absent"; status=1; fi
done
# The engine's and the app's Android code is in the phone build.
grep -q "engine/android/PackageAssets.cpp" "$work/build/build.ninja" ||
  { echo "src/engine/android is not built"; status=1; }
grep -q "app/android/PhoneRunner.cpp" "$work/build/build.ninja" ||
  { echo "src/app/android is not built"; status=1; }
[ $status -eq 0 ] && echo "the Android configuration configures: libmain.so with the Android code paths"
exit $status
