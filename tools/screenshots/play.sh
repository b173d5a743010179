#!/usr/bin/env bash
# Plays one screenshot script headless from a fresh data folder and saves what
# the screen shows at its end:
#   tools/screenshots/play.sh BINARY SCRIPT LANGUAGE OUT.png
# LANGUAGE is one of en zh tw vi ru es ko id. The script's first "# args: ..."
# line holds the options of its start (for example --gender 1): with --gender
# the record gets the language itself; without, the device locale of that
# language picks it at first launch. On failure the end of the log is printed.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 BINARY SCRIPT LANGUAGE OUT.png" >&2; exit 2; }
bin=$1 script=$2 lang=$3 out=$4
declare -A index=([zh]=0 [en]=1 [tw]=2 [vi]=3 [ru]=4 [es]=5 [ko]=6 [id]=7)
declare -A locale=([zh]=zh-Hans-CN [en]=en-US [tw]=zh-Hant-TW [vi]=vi-VN [ru]=ru-RU
                   [es]=es-ES [ko]=ko-KR [id]=id-ID)
if [ -z "${index[$lang]:-}" ]; then
  echo "unknown language $lang (en zh tw vi ru es ko id)" >&2; exit 2
fi
args=$(sed -n 's/^# args: //p' "$script" | head -1)
extra=""
case " $args " in *" --gender "*) extra="--language ${index[$lang]}" ;; esac
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# shellcheck disable=SC2086
if ! "$bin" --headless --data-dir "$data" --locale "${locale[$lang]}" \
    --server http://127.0.0.1:9/ --script "$script" --screenshot "$out" \
    $args $extra >/dev/null 2>"$data/log"; then
  echo "$(basename "$script" .script) in $lang failed:" >&2
  tail -5 "$data/log" >&2
  exit 1
fi
if [ ! -s "$out" ]; then
  echo "$(basename "$script" .script) in $lang wrote no picture" >&2; exit 1
fi
