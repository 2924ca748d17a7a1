#!/usr/bin/env bash
# Starts the local reference backend on loopback (unless a backend is chosen already), then the game.
# The backend stops when the game exits; the game's exit code is this script's exit code.
# Usage: play.sh [BIN_DIR] [game flags...]
set -uo pipefail
bin=${1:-build/play/bin}
shift || true

data_dir=${PARKFUSE_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/parkfuse}
mkdir -p "$data_dir" || exit 1
export PARKFUSE_DATA_DIR=$data_dir

server_pid=
stop_server() {
  [ -n "$server_pid" ] || return 0
  kill "$server_pid" 2>/dev/null || true
  # Give it a moment to finish its writes, then make sure it is gone.
  for _ in $(seq 1 30); do
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}
trap stop_server EXIT

backend_chosen=${PARKFUSE_BACKEND:-}
headless=
for arg in "$@"; do
  case $arg in
    --backend|--backend=*|--no-backend) backend_chosen=yes ;;
    --headless|--script|--script=*|--help|--version) headless=yes ;;
  esac
done

# Without a display SDL quietly falls back to drawing off screen: a window nobody can see.
if [ -z "$headless" ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  echo "play: no display found; to run without a window: $bin/parkfuse --headless --script FILE (see README.md)" >&2
  exit 0
fi

if [ -z "$backend_chosen" ]; then
  listen=${PARKFUSE_SERVER_LISTEN:-127.0.0.1:8787}
  host=${listen%:*}
  port=${listen##*:}
  "$bin/parkfuse-server" --listen "$listen" --db "$data_dir/server.sqlite3" >>"$data_dir/server.log" 2>&1 &
  server_pid=$!
  # Wait until it answers on its port; a backend that is not there means playing offline, not failing.
  up=
  for _ in $(seq 1 50); do
    if (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; then
      up=yes
      break
    fi
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$up" ]; then
    export PARKFUSE_BACKEND="http://$listen"
  else
    echo "play: parkfuse-server is not listening on $listen (see $data_dir/server.log); playing without a backend." >&2
    stop_server
    export PARKFUSE_NO_BACKEND=true
  fi
fi

# The game runs as a child so that a signal to this script reaches it too (Ctrl-C reaches both anyway).
# Without job control a background child's input would be /dev/null: hand it ours (for --script -).
exec 3<&0
"$bin/parkfuse" "$@" <&3 3<&- &
game_pid=$!
exec 3<&-
trap 'kill -INT "$game_pid" 2>/dev/null' INT
trap 'kill -TERM "$game_pid" 2>/dev/null' TERM
while :; do
  wait "$game_pid"
  status=$?
  kill -0 "$game_pid" 2>/dev/null || break   # wait returned for a signal; the game is still closing
done
stop_server
exit "$status"
