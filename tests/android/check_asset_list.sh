#!/usr/bin/env bash
# The app package holds every asset the game opens: plays every level (the
# contact sheet plays each one of the built-in order from a fresh install),
# every level's own scripts and every scenario headless, with the file layer
# listing what it opens ($TW_ASSET_LOG), and compares that with the packed
# list of tools/android_assets.sh. Also: nothing packed twice, no picture
# source packed, nothing opened from outside the asset folders.
#
# usage: check_asset_list.sh TINKERWIT BAKED_DIR
set -uo pipefail
bin=$1 baked=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
assets=$root/assets
work=$(mktemp -d "${TMPDIR:-/tmp}/tw-asset-list-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TW_ASSETS=$assets TW_BAKED=$baked TW_ASSET_LOG=$work/opened
status=0

"$root/tools/android_assets.sh" --baked "$baked" --list > "$work/packed" || exit 1
if dup=$(uniq -d "$work/packed") && [ -n "$dup" ]; then
  echo "packed twice (in assets/ and baked):"; echo "$dup"; status=1
fi
# The phone opens this one at start (HTTPS trusts it); no desktop run does.
if ! grep -qx 'config/cacert.pem' "$work/packed"; then
  echo "the certificate authorities (config/cacert.pem) are not packed"; status=1
fi
if grep -E '\.svg$|(^|/)README\.md$' "$work/packed"; then
  echo "picture sources or READMEs are packed (above)"; status=1
fi

"$bin" --headless --data-dir "$work/sheet-data" --contact-sheet "$work/sheet.png" \
  > /dev/null 2> "$work/sheet.log" || { echo "the contact sheet failed:"; tail -5 "$work/sheet.log"; status=1; }
# Every level's own scripts and every scenario; their outcome is their own tests' matter.
{
  for s in "$root"/src/levels/catalogue/*/*.script; do
    n=$(basename "$s" .script); echo "$(dirname "$s") $n"
  done
  for s in "$root"/tests/scenario/*.1.script; do
    n=$(basename "$s" .1.script); echo "$root/tests/scenario $n"
  done
} | xargs -P 4 -L 1 "$root/tests/scenario/run_scenario.sh" "$bin" > /dev/null 2>&1

[ -s "$work/opened" ] || { echo "the runs opened no asset: is \$TW_ASSET_LOG read?"; exit 1; }
LC_ALL=C sort -u "$work/opened" | while IFS= read -r path; do
  case $path in
    "$baked"/*) echo "${path#"$baked"/}" ;;
    "$assets"/*) echo "${path#"$assets"/}" ;;
    *) echo "outside: $path" ;;
  esac
done | LC_ALL=C sort -u > "$work/opened.rel"
if grep '^outside: ' "$work/opened.rel"; then
  echo "files above were opened from outside the asset folders"; status=1
fi
missing=$(grep -v '^outside: ' "$work/opened.rel" | LC_ALL=C comm -23 - "$work/packed")
if [ -n "$missing" ]; then
  echo "opened by the game but not packed:"; echo "$missing"; status=1
fi
opened=$(wc -l < "$work/opened.rel")
unused=$(LC_ALL=C comm -13 "$work/opened.rel" "$work/packed" | wc -l)
echo "$(wc -l < "$work/packed") files packed, $opened opened by the runs, $unused packed but not opened"
exit $status
