#!/usr/bin/env bash
# The files an app package holds under assets/: the game's assets without their
# sources, plus what the build bakes from them. One rule for the Android build
# (android/app/build.gradle stages them) and for the test that checks the list
# against what the game opens (tests/android/check_asset_list.sh).
#
# usage: tools/android_assets.sh [--baked DIR] --list       prints the packed paths
#        tools/android_assets.sh [--baked DIR] OUTDIR       stages them in OUTDIR (emptied)
#
# Packed: every file of assets/ except the picture sources (art/), the developer's
# test and demo layouts (Prefabs/Test, Prefabs/Demo) and READMEs; every baked file
# (pictures and fonts) except the demo art; and the certificate authorities that
# HTTPS trusts on a phone (config/cacert.pem). Without --baked, the baked files are
# built first on this machine: cmake --preset release, target tw_assets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
baked=""
if [ "${1:-}" = "--baked" ]; then
  baked=$2
  shift 2
fi
[ $# -eq 1 ] || { echo "usage: $0 [--baked DIR] --list | OUTDIR" >&2; exit 2; }
if [ -z "$baked" ]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target tw_assets >&2)
  baked=$root/build/release/baked
fi
[ -d "$baked" ] || { echo "$0: no baked assets in $baked" >&2; exit 1; }

# The certificate authorities HTTPS trusts on a phone, whose own store the TLS
# library cannot read: Debian's bundle (package ca-certificates), packed as
# config/cacert.pem.
authorities=${TW_CA_BUNDLE:-/etc/ssl/certs/ca-certificates.crt}
[ -s "$authorities" ] || { echo "$0: no certificate bundle at $authorities" >&2; exit 1; }

# "SOURCE<TAB>PATH" for every packed file, PATH its place in the package.
packed() {
  (cd "$root/assets" && find . -type f \
      -not -path './art/*' -not -path './Prefabs/Test/*' -not -path './Prefabs/Demo/*' \
      -not -name 'README.md' | sed "s|^\./\(.*\)|$root/assets/\1\t\1|")
  (cd "$baked" && find . -type f -not -path './Atlas/Demo/*' | sed "s|^\./\(.*\)|$baked/\1\t\1|")
  printf '%s\t%s\n' "$authorities" config/cacert.pem
}

if [ "$1" = "--list" ]; then
  packed | cut -f2 | LC_ALL=C sort
  exit 0
fi
out=$1
rm -rf "$out"
mkdir -p "$out"
packed | while IFS=$'\t' read -r source path; do
  mkdir -p "$out/$(dirname "$path")"
  cp "$source" "$out/$path"
done
