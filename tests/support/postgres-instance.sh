#!/usr/bin/env bash
# A throw-away PostgreSQL server for tests.
#   postgres-instance.sh start DIR   a fresh cluster in DIR on a free loopback port; writes DIR/port
#   postgres-instance.sh stop DIR    stops it and removes DIR
# As root the server runs as nobody (PostgreSQL refuses root), with DIR handed to it.
set -euo pipefail

command=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || bin=$(dirname "$(command -v initdb)")
as=()
if [ "$(id -u)" -eq 0 ]; then
  as=(runuser -u nobody --)
fi

case "$command" in
start)
  bash "$0" stop "$dir" # a server left by a run that was killed
  mkdir -p "$dir"
  [ ${#as[@]} -eq 0 ] || chown nobody: "$dir"
  port=0
  while [ "$port" -eq 0 ]; do
    port=$((20000 + RANDOM % 40000))
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then port=0; fi
  done
  "${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --no-sync > "$dir/initdb.log" 2>&1
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
    start > "$dir/pg_ctl.log" 2>&1 || { cat "$dir/server.log" >&2; exit 1; }
  echo "$port" > "$dir/port"
  ;;
stop)
  if [ -d "$dir/data" ]; then
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop > /dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
