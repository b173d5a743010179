#!/usr/bin/env bash
# Plays the game against the local development server:
#   tools/play_with_server.sh GAME DEVSERVER [GAME OPTIONS...]
# starts DEVSERVER on a free port of 127.0.0.1 (TINKERWIT_SERVER_PORT picks a
# fixed one), gives the game "--server http://127.0.0.1:PORT/", and stops the
# server by its process id when the game ends, however it ends; the game's exit
# status is this script's.
#
# No server is started, and the game plays offline (pointed at an address where
# nothing answers, as the tests do), with --offline or TINKERWIT_OFFLINE=1; none
# is started either when the options name a server or ask for a demo, a layout
# or a headless run. A server that cannot start (no binary, the port taken, no
# answer) leaves the game offline with one line saying so.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 GAME DEVSERVER [GAME OPTIONS...]" >&2; exit 2; }
game=$1 devserver=$2
shift 2
offline_url=http://127.0.0.1:9/

offline=0
case ${TINKERWIT_OFFLINE:-0} in 0|'') ;; *) offline=1 ;; esac
args=()
wants_server=1
for a in "$@"; do
  case $a in
    --offline) offline=1; continue ;;
    --server|--server=*|--demo|--demo=*|--layout|--layout=*|--headless) wants_server=0 ;;
  esac
  args+=("$a")
done

server_pid=""
work=$(mktemp -d "${TMPDIR:-/tmp}/tinkerwit-play-XXXXXX")
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=""
  fi
}
trap 'stop_server; rm -rf "$work"' EXIT

start_server() {
  if [ ! -x "$devserver" ]; then
    echo "play: no development server at $devserver; playing offline" >&2
    return 1
  fi
  "$devserver" --port "${TINKERWIT_SERVER_PORT:-0}" >"$work/out" 2>"$work/err" &
  server_pid=$!
  # It prints its address once it accepts connections; it exits at once when it cannot.
  local url="" i
  for i in $(seq 100); do
    url=$(sed -n 's/^tinkerwit-devserver listening on //p' "$work/out")
    [ -n "$url" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$url" ]; then
    local why
    why=$(tail -n 1 "$work/err")
    [ -n "$why" ] || why="no answer within 5 seconds"
    stop_server
    echo "play: the development server did not start ($why); playing offline" >&2
    return 1
  fi
  server_url=$url
  return 0
}

server_url=""
if [ $wants_server -eq 1 ]; then
  if [ $offline -eq 1 ]; then
    echo "play: offline: no development server (requests fail as without a network)" >&2
    server_url=$offline_url
  elif ! start_server; then
    server_url=$offline_url
  fi
  args+=(--server "$server_url")
fi

# The game is a child the script waits for, so that Ctrl-C or a closed
# terminal reaches the script at once: it ends the game (SDL turns SIGTERM into
# a quit), and the exit trap then stops the server.
"$game" "${args[@]}" &
game_pid=$!
trap 'kill -TERM "$game_pid" 2>/dev/null' INT TERM HUP
status=0
wait "$game_pid" || status=$?
# A signal ends the wait early; the game's own end gives its status.
while kill -0 "$game_pid" 2>/dev/null; do
  status=0
  wait "$game_pid" || status=$?
done
exit $status
