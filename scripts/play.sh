#!/usr/bin/env bash
# Starts the local reference backend on loopback (unless another backend is set), then the game.
# The backend stops when the game exits.
set -euo pipefail
bin=${1:-build/play/bin}
data_dir=${PARKFUSE_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/parkfuse}
mkdir -p "$data_dir"

server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -z "${PARKFUSE_BACKEND:-}" ]; then
  listen=${PARKFUSE_SERVER_LISTEN:-127.0.0.1:8787}
  "$bin/parkfuse-server" --listen "$listen" --db "$data_dir/server.sqlite3" >>"$data_dir/server.log" 2>&1 &
  server_pid=$!
  export PARKFUSE_BACKEND="http://$listen"
fi
shift || true
"$bin/parkfuse" --data-dir "$data_dir" "$@"
