#!/usr/bin/env bash
# Runs one scenario: the parts NAME.1.script, NAME.2.script, ... in order, each as a
# separate start of the game on the same data folder (a quit and a relaunch), and
# checks each part's trace against NAME.N.expect. A scenario of one start may be
# written NAME.script with NAME.expect (the levels' scripted solutions and misses).
#
# Script header lines (before the first command):
#   # args: --locale zh-Hant-TW --gender 1     command-line options of this start
#   # prepare: halve FILE | garble FILE | text FILE | save-crash FILE
#                                              damages a data file before this start:
#                                              cut it in half, fill it with random bytes,
#                                              replace it with text of another format, or
#                                              leave a half-written temporary file beside it
# Expect lines (trace lines without their frame number; blank lines and "#" skipped):
#   LINE        must appear, after the line matched before it
#   !LINE       must not appear anywhere in the part's trace
#   file GLOB   a file matching GLOB exists in the data folder
#   nofile GLOB no file matches GLOB in the data folder
#   log TEXT    the run's log (standard error) contains TEXT
#   exit CODE   the run's exit status (default 0)
#
# usage: run_scenario.sh TINKERWIT SCENARIO_DIR NAME
set -uo pipefail
bin=$1 dir=$2 name=$3
data=$(mktemp -d "${TMPDIR:-/tmp}/tw-scenario-$name-XXXXXX")
trap 'rm -rf "$data"' EXIT
status=0
part=1
single=0
[ -f "$dir/$name.script" ] && single=1
while { [ $single -eq 1 ] && [ $part -eq 1 ]; } || [ -f "$dir/$name.$part.script" ]; do
  if [ $single -eq 1 ]; then
    script="$dir/$name.script"
    expect="$dir/$name.expect"
  else
    script="$dir/$name.$part.script"
    expect="$dir/$name.$part.expect"
  fi
  args=$(sed -n 's/^# args: //p' "$script" | head -1)
  # No server answers unless a scenario names one: every call fails as without network.
  case " $args " in *" --server "*) ;; *) args="$args --server http://127.0.0.1:9/" ;; esac
  while read -r op file; do
    [ -n "$op" ] || continue
    target="$data/$file"
    case $op in
      halve) size=$(stat -c %s "$target"); truncate -s $((size / 2)) "$target" ;;
      garble) head -c 300 /dev/urandom > "$target" ;;
      text) printf '{"UserId": 0, "Gender": 1}\n' > "$target" ;;
      save-crash) head -c 17 "$target" > "$target.tmp" ;;
      *) echo "$name.$part: unknown prepare step '$op'"; exit 1 ;;
    esac
  done < <(sed -n 's/^# prepare: //p' "$script")

  # shellcheck disable=SC2086
  "$bin" --headless --data-dir "$data" --script "$script" $args > "$data/trace.$part" 2> "$data/log.$part"
  code=$?
  sed -E 's/^[0-9]+ //' "$data/trace.$part" > "$data/lines.$part"
  want_code=$(sed -n 's/^exit //p' "$expect" | head -1)
  if [ "$code" != "${want_code:-0}" ]; then
    echo "$name.$part: exit status $code, expected ${want_code:-0}"
    status=1
  fi
  pos=0
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in
      ''|'#'*|'exit '*) continue ;;
      'file '*)
        compgen -G "$data/${line#file }" > /dev/null || { echo "$name.$part: no file ${line#file }"; status=1; } ;;
      'nofile '*)
        ! compgen -G "$data/${line#nofile }" > /dev/null || { echo "$name.$part: unexpected file ${line#nofile }"; status=1; } ;;
      'log '*)
        grep -qF -- "${line#log }" "$data/log.$part" || { echo "$name.$part: log lacks: ${line#log }"; status=1; } ;;
      '!'*)
        if grep -qxF -- "${line#!}" "$data/lines.$part"; then
          echo "$name.$part: unexpected line: ${line#!}"; status=1
        fi ;;
      *)
        found=$(tail -n +$((pos + 1)) "$data/lines.$part" | grep -nxF -m1 -- "$line" | cut -d: -f1)
        if [ -z "$found" ]; then
          echo "$name.$part: missing (in order): $line"; status=1
        else
          pos=$((pos + found))
        fi ;;
    esac
  done < "$expect"
  if [ $status -ne 0 ]; then
    echo "--- trace of $name.$part"; cat "$data/trace.$part"
    echo "--- log of $name.$part"; cat "$data/log.$part"
    exit $status
  fi
  part=$((part + 1))
  [ $single -eq 1 ] && break
done
if [ $part -eq 1 ]; then
  echo "scenario $name has no parts"; exit 1
fi
exit $status
