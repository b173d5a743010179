#!/usr/bin/env bash
# Bakes one SVG source to a PNG at the size the SVG declares (its width and
# height are the size the sprite is drawn at in the 1080x1920 reference
# layout, so the renderer copies it unscaled). Fails, naming the file, when
# the source is not a picture rsvg-convert can read.
# The PNG is then written again without row filters (REFILTER, the build's
# png_refilter), which makes it about three times faster to decode.
# Usage: tools/bake_art.sh IN.svg OUT.png REFILTER
set -euo pipefail
in="$1"
out="$2"
refilter="$3"
mkdir -p "$(dirname "$out")"
if ! rsvg-convert --format=png --output="$out.tmp" "$in"; then
  rm -f "$out.tmp"
  echo "bake_art: cannot bake $in" >&2
  exit 1
fi
if ! "$refilter" "$out.tmp" "$out.unfiltered"; then
  rm -f "$out.tmp" "$out.unfiltered"
  echo "bake_art: cannot rewrite $in" >&2
  exit 1
fi
rm -f "$out.tmp"
mv "$out.unfiltered" "$out"
