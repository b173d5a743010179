#!/usr/bin/env bash
# Checks tools/play_with_server.sh: the game gets the address of a server that
# answers while it plays and is gone when it ends; offline plays get an address
# where nothing answers; a server that cannot start costs one line.
#   play_with_server_test.sh CHAIN DEVSERVER
set -uo pipefail
chain=$1 devserver=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tw-play-test-XXXXXX")
blocker_pid=""
trap '[ -n "$blocker_pid" ] && kill "$blocker_pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The stand-in game: writes its options, asks the server it was given for its
# request log (a control endpoint) and exits with FAKE_STATUS.
cat >"$work/game" <<'GAME'
#!/usr/bin/env bash
printf '%s\n' "$@" >"$FAKE_OUT/args"
url=""
while [ $# -gt 0 ]; do [ "$1" = --server ] && url=$2; shift; done
echo "$url" >"$FAKE_OUT/url"
if [ -n "$url" ] && curl -s -m 2 -o /dev/null -w '%{http_code}' "${url}__dev/requests" >"$FAKE_OUT/code"; then
  :
fi
exit "${FAKE_STATUS:-0}"
GAME
chmod +x "$work/game"
export FAKE_OUT=$work

run() {  # run NAME [ENV=VALUE...] -- OPTIONS...
  local name=$1; shift
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  rm -f "$work/args" "$work/url" "$work/code"
  env "${envs[@]}" "$chain" "$work/game" "$devserver" "$@" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
answers() {  # the URL accepts connections
  curl -s -m 2 -o /dev/null "${1}__dev/requests"
}

# 1. By default: a server on a free loopback port, answering while the game plays,
# stopped when it ends; the game's exit status comes through; nothing on stderr.
run default FAKE_STATUS=7 -- --window 540x960
url=$(cat "$work/url")
case $url in http://127.0.0.1:[0-9]*/) ;; *) fail "default: the game got --server '$url'" ;; esac
[ "$(cat "$work/code" 2>/dev/null)" = 200 ] || fail "default: the server did not answer the game"
[ "$(cat "$work/default.status")" = 7 ] || fail "default: exit status $(cat "$work/default.status"), not the game's 7"
grep -qx -- --window "$work/args" || fail "default: the game's own options were lost"
answers "$url" && fail "default: the server still answers after the game ended"
[ -s "$work/default.err" ] && fail "default: printed $(cat "$work/default.err")"

# 2. Offline, by option or variable: no server, an address where nothing answers, one line.
for how in option variable; do
  if [ $how = option ]; then run offline -- --offline; else run offline TINKERWIT_OFFLINE=1 --; fi
  [ "$(cat "$work/url")" = http://127.0.0.1:9/ ] || fail "offline ($how): --server $(cat "$work/url")"
  grep -qx -- --offline "$work/args" && fail "offline ($how): --offline reached the game"
  [ "$(wc -l <"$work/offline.err")" = 1 ] || fail "offline ($how): stderr: $(cat "$work/offline.err")"
  grep -q "offline" "$work/offline.err" || fail "offline ($how): no line says so"
done

# 3. Options that bring their own server, or need none, start none.
run given -- --server http://127.0.0.1:5/
[ "$(grep -c -- --server "$work/args")" = 1 ] || fail "given: --server twice: $(cat "$work/args")"
[ "$(cat "$work/url")" = http://127.0.0.1:5/ ] || fail "given: --server $(cat "$work/url")"
run demo -- --demo all
[ -s "$work/url" ] && [ -n "$(cat "$work/url")" ] && fail "demo: the game got --server $(cat "$work/url")"

# 4. No server binary: one line, and the game plays offline.
rm -f "$work/args"
FAKE_STATUS=0 "$chain" "$work/game" "$work/no-such-devserver" 2>"$work/missing.err"
[ "$(cat "$work/url")" = http://127.0.0.1:9/ ] || fail "missing: --server $(cat "$work/url")"
[ "$(wc -l <"$work/missing.err")" = 1 ] || fail "missing: stderr: $(cat "$work/missing.err")"
grep -q "no development server at $work/no-such-devserver; playing offline" "$work/missing.err" ||
  fail "missing: $(cat "$work/missing.err")"

# 5. The port taken: one line naming the reason, and the game plays offline.
"$devserver" --port 0 >"$work/blocker.out" 2>/dev/null &
blocker_pid=$!
for _ in $(seq 100); do grep -q listening "$work/blocker.out" && break; sleep 0.05; done
port=$(sed -n 's#.*http://127.0.0.1:\([0-9]*\)/#\1#p' "$work/blocker.out")
[ -n "$port" ] || fail "could not start a server to take a port"
run taken TINKERWIT_SERVER_PORT="$port" --
[ "$(cat "$work/url")" = http://127.0.0.1:9/ ] || fail "taken: --server $(cat "$work/url")"
[ "$(wc -l <"$work/taken.err")" = 1 ] || fail "taken: stderr: $(cat "$work/taken.err")"
grep -q "did not start (.*$port.*); playing offline" "$work/taken.err" ||
  fail "taken: $(cat "$work/taken.err")"
answers "http://127.0.0.1:$port/" || fail "taken: the chain stopped a server that was not its own"

# 6. A chain stopped from outside (Ctrl-C, a closed terminal) stops its server too.
cat >"$work/slow-game" <<'GAME'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do [ "$1" = --server ] && echo "$2" >"$FAKE_OUT/url"; shift; done
exec sleep 30
GAME
chmod +x "$work/slow-game"
rm -f "$work/url"
"$chain" "$work/slow-game" "$devserver" 2>/dev/null &
chain_pid=$!
for _ in $(seq 100); do [ -s "$work/url" ] && break; sleep 0.05; done
url=$(cat "$work/url" 2>/dev/null)
answers "$url" || fail "stopped: the server did not answer before the stop"
kill -TERM "$chain_pid"
wait "$chain_pid" 2>/dev/null
pkill -P "$chain_pid" 2>/dev/null
sleep 0.2
answers "$url" && fail "stopped: the server outlived its chain"

if [ $failures -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the server chain behaves"
