#!/usr/bin/env bash
# Starts the local reference backend on loopback (unless another backend is set), then the game.
# The backend stops when the game exits.
set -euo pipefail
bin=${1:-build/play/bin}
data_dir=${PARKFUSE_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/parkfuse}
mkdir -p "$data_dir"

server_pid=
cleanup() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# True once something accepts connections on host:port.
port_open() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

if [ -z "${PARKFUSE_BACKEND:-}" ]; then
  listen=${PARKFUSE_SERVER_LISTEN:-127.0.0.1:8787}
  host=${listen%:*}
  port=${listen##*:}
  "$bin/parkfuse-server" --listen "$listen" --db "$data_dir/server.sqlite3" >>"$data_dir/server.log" 2>&1 &
  server_pid=$!
  # Wait (up to 5 s) until it listens, so the game's first requests find it.
  for _ in $(seq 50); do
    port_open "$host" "$port" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "parkfuse-server did not start (see $data_dir/server.log); playing without it" >&2
    server_pid=
  fi
  export PARKFUSE_BACKEND="http://$listen"
fi
shift || true
"$bin/parkfuse" --data-dir "$data_dir" "$@"
