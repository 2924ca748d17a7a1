#!/usr/bin/env bash
# Signed data/query requests under wrk against the release parkfuse-server: one process on
# SQLite, one and four processes on one PostgreSQL database (a throw-away server, as in the
# tests). Usage: bench/server_postgres.sh [BUILD_DIR] (default build/release); SECONDS_PER_RUN=10.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
server=$build/bin/parkfuse-server
seconds=${SECONDS_PER_RUN:-10}
work=$(mktemp -d)
chmod 755 "$work" # the PostgreSQL server runs as nobody when this runs as root
cleanup() {
  for pid in $(cat "$work"/*.pid 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  sleep 1
  bash "$root/tests/support/postgres-instance.sh" stop "$work/pg" || true
  rm -rf "$work"
}
trap cleanup EXIT

app=38201746150923
secret=pF7kQ2xM9vLs
currency=pfDiamond

# The query of a signed GET: parameters in this order, sign over them sorted, the time stamp
# and the key.
signed() {
  local ts=$1; shift
  local params=("timestamp=$ts" "appKey=$app" "version=1.0.0" "$@")
  local joined sorted
  joined=$(IFS='&'; echo "${params[*]}")
  sorted=$(printf '%s\n' "${params[@]}" | LC_ALL=C sort -t= -k1,1 -s | paste -sd'&')
  echo "$joined&sign=$(printf '%s' "$sorted$ts$secret" | sha1sum | cut -d' ' -f1)"
}

start() { # DB LOG -> port
  "$server" --listen 127.0.0.1:0 --db "$1" --log-level warn > "$2.out" 2> "$2" &
  echo $! > "$2.pid"
  for _ in $(seq 100); do
    if grep -q "listening on" "$2.out" 2>/dev/null; then
      sed -n 's/.*:\([0-9]*\)$/\1/p' "$2.out" | head -1
      return
    fi
    sleep 0.1
  done
  echo "server did not start: $(cat "$2")" >&2
  exit 1
}

target() { # PORT -> signed data/query path for a new account
  local ts user
  ts=$(date +%s)
  user=$(curl -s "http://127.0.0.1:$1/api/extApi/sign/register?$(signed "$ts")" | sed -n 's/.*"userId":"\([0-9a-f]*\)".*/\1/p')
  echo "/api/extApi/sign/user/data/query?$(signed "$ts" "userId=$user" "dataKey=$currency")"
}

# wrk on each port at once (4 threads and 64 connections shared out); total requests/s and
# the highest p99.
measure() { # LABEL PORT...
  local label=$1; shift
  local n=$# threads=$((4 / $#)) connections=$((64 / $#)) i=0 path
  local runs=()
  path=$(target "$1")
  for port in "$@"; do
    wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "http://127.0.0.1:$port$path" > "$work/wrk$i" &
    runs+=($!)
    i=$((i + 1))
  done
  wait "${runs[@]}"
  local rps p99
  rps=$(cat "$work"/wrk* | awk '/Requests\/sec/ {s += $2} END {printf "%d", s}')
  p99=$(cat "$work"/wrk* | awk '$1 == "99%" {print $2}' | sort -h | tail -1)
  rm -f "$work"/wrk*
  printf '| %s | %d | %s | %s |\n' "$label" "$n" "$rps" "$p99"
}

echo "| store | processes | requests/s | p99 |"
echo "|---|---|---|---|"
port=$(start "$work/server.sqlite3" "$work/sqlite.log")
measure SQLite "$port"

bash "$root/tests/support/postgres-instance.sh" start "$work/pg"
url="postgresql://postgres@127.0.0.1:$(cat "$work/pg/port")/postgres"
ports=()
for i in 0 1 2 3; do
  ports+=("$(start "$url" "$work/pg$i.log")")
done
measure PostgreSQL "${ports[0]}"
measure PostgreSQL "${ports[@]}"
