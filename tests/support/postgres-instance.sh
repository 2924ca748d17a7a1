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
  "${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --no-sync > "$dir/initdb.log" 2>&1
  # Ports below the kernel's ephemeral range: one there may sit in TIME_WAIT, refuse a probe and
  # still not bind. A start that loses its port to someone else tries another.
  low=$(awk '{print $1}' /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
  [ "$low" -gt 12000 ] || low=32768
  started=0
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$((10000 + RANDOM % (low - 11000)))
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
    if "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
      start > "$dir/pg_ctl.log" 2>&1; then
      started=1
      break
    fi
    echo "PostgreSQL did not start on port $port (attempt $attempt); trying another" >&2
  done
  [ "$started" -eq 1 ] || { cat "$dir/server.log" >&2; exit 1; }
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
