#!/usr/bin/env bash
# The release parkfuse-server against trivial handlers, in one run: signed balance reads and
# /healthz under wrk (4 threads, 64 connections), signed balance changes under
# server-bench-load (the same load, each request freshly stamped, keyed and signed), on SQLite
# and on PostgreSQL (one process, and four on one database), and one process against four
# behind HAProxy with the shipped configuration; signed reads also on a process with four network
# threads fewer, which leaves wrk cores of its own. The floors: a trivial handler on cpp-httplib
# 0.11 with its tuning, and on the server's own front (answered on the network thread, and
# handed to a worker and back). Rounds take turns so that a busy machine weighs on all alike;
# each figure is given as the range over the rounds, each ratio as the range of its per-round
# values. Last, /healthz beside reads so slow that the workers answer them.
#   bench/server_speed.sh [BUILD_DIR]   (default build/release; SECONDS_PER_RUN=10 ROUNDS=3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
bin=$build/bin
seconds=${SECONDS_PER_RUN:-10}
rounds=${ROUNDS:-3}
for tool in parkfuse-server server-bench-trivial server-bench-load; do
  [ -x "$bin/$tool" ] || { echo "no $bin/$tool: cmake --build $build --target $tool" >&2; exit 2; }
done
for tool in wrk haproxy sqlite3; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (scripts/install-deps.sh test)" >&2; exit 2; }
done

work=$(mktemp -d)
chmod 755 "$work" # the PostgreSQL server runs as nobody when this runs as root
cleanup() {
  for file in "$work"/*.pid; do
    [ -f "$file" ] && kill "$(cat "$file")" 2> /dev/null || true
  done
  sleep 1
  bash "$root/tests/support/postgres-instance.sh" stop "$work/pg" > /dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a program that prints "listening on http://HOST:PORT" and prints its port.
serve() { # NAME COMMAND...
  local name=$1
  shift
  "$@" > "$work/$name.out" 2> "$work/$name.log" &
  echo $! > "$work/$name.pid"
  for _ in $(seq 200); do
    if grep -q "listening on" "$work/$name.out" 2> /dev/null; then
      sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/$name.out" | head -1
      return
    fi
    sleep 0.05
  done
  echo "$name did not start: $(cat "$work/$name.log")" >&2
  exit 1
}

# A free port below the ephemeral range, for HAProxy (which cannot pick one itself).
free_port() {
  local low port
  low=$(awk '{print $1}' /proc/sys/net/ipv4/ip_local_port_range)
  while :; do
    port=$((10000 + RANDOM % (low - 11000)))
    (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null || { echo "$port"; return; }
  done
}

# HAProxy with the shipped configuration, listening on PORT, in front of the given ports.
balance() { # NAME PORT SERVER_PORT...
  local name=$1 port=$2 i=0
  shift 2
  sed -e '/^[[:space:]]*server /d' -e "s/^\([[:space:]]*bind \).*/\1127.0.0.1:$port/" \
    "$root/packaging/haproxy/parkfuse-server.cfg" > "$work/$name.cfg"
  for server in "$@"; do
    i=$((i + 1))
    echo "    server p$i 127.0.0.1:$server" >> "$work/$name.cfg"
  done
  haproxy -db -f "$work/$name.cfg" > "$work/$name.log" 2>&1 &
  echo $! > "$work/$name.pid"
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/healthz" > /dev/null && return
    sleep 0.1
  done
  echo "HAProxy did not start: $(cat "$work/$name.log")" >&2
  exit 1
}

to_ms() { # wrk's 660.00us, 4.82ms or 1.20s
  awk -v v="$1" 'BEGIN {
    if (v ~ /us$/) { sub(/us$/, "", v); v /= 1000 } else if (v ~ /ms$/) { sub(/ms$/, "", v) }
    else if (v ~ /s$/) { sub(/s$/, "", v); v *= 1000 }
    printf "%.3f", v }'
}

# "requests/s p50 p99 errors" of wrk on each URL at once (4 threads and 64 connections shared
# out): requests summed, the highest p50 and p99.
load_wrk() { # URL...
  local n=$# i=0 rps=0 p50=0 p99=0 errors=0 out
  for url in "$@"; do
    wrk -t$((4 / n)) -c$((64 / n)) -d"${seconds}s" --latency "$url" > "$work/wrk$i" 2>&1 &
    i=$((i + 1))
  done
  wait
  for ((i = 0; i < n; i++)); do
    out=$work/wrk$i
    rps=$(awk -v s="$rps" '/^Requests\/sec/ {s += $2} END {print s}' "$out")
    p50=$(awk -v a="$p50" -v b="$(to_ms "$(awk '$1 == "50%" {print $2}' "$out")")" 'BEGIN {print (b > a ? b : a)}')
    p99=$(awk -v a="$p99" -v b="$(to_ms "$(awk '$1 == "99%" {print $2}' "$out")")" 'BEGIN {print (b > a ? b : a)}')
    errors=$(awk -v e="$errors" '/Non-2xx/ {e += $NF} /Socket errors/ {gsub(/,/, ""); e += $4 + $6 + $8 + $10} END {print e}' "$out")
  done
  echo "$rps $p50 $p99 $errors"
}

load_client() { # PORTS(comma-separated) MODE-ARGS...
  local ports=$1
  shift
  "$bin/server-bench-load" --ports "$ports" --seconds "$seconds" "$@" | awk '{print $2, $4, $6, $8}'
}

read_target() { # PORT [PATH]
  "$bin/server-bench-load" --ports "$1" --print "${2:-/api/extApi/sign/user/data/query}"
}

# One figure: appended as "round name requests/s p50 p99 errors".
measure() { # NAME RESULT
  echo "$round $1 $2" >> "$work/results"
  printf '  %-22s %s\n' "$1" "$2"
}

echo "Starting: trivial handlers, the server on SQLite, PostgreSQL with four servers, HAProxy" >&2
t_httplib=$(serve httplib "$bin/server-bench-trivial" httplib)
t_front=$(serve front "$bin/server-bench-trivial" front)
t_worker=$(serve worker "$bin/server-bench-trivial" front-worker)
sqlite=$(serve sqlite "$bin/parkfuse-server" --listen 127.0.0.1:0 --db "$work/server.sqlite3")
threads() { "$bin/parkfuse-server" --help | sed -n "s/.*$1 threads (.*here \([0-9]*\)).*/\1/p"; }
# wrk shares the machine, as no real client does: the same server with fewer network threads
# leaves wrk's four threads cores of their own (a network thread that sleeps on a lock inside
# SQLite then gets its core back at once instead of queueing for one).
fit=$(($(threads network) - 4))
[ "$fit" -ge 2 ] || fit=2
sqlite_fit=$(serve sqlite-fit "$bin/parkfuse-server" --listen 127.0.0.1:0 --db "$work/fit.sqlite3" --io-threads "$fit")
bash "$root/tests/support/postgres-instance.sh" start "$work/pg"
url="postgresql://postgres@127.0.0.1:$(cat "$work/pg/port")/postgres"
pg=()
for i in 0 1 2 3; do
  pg+=("$(serve "pg$i" "$bin/parkfuse-server" --listen 127.0.0.1:0 --db "$url")")
done
lb1=$(free_port)
balance lb1 "$lb1" "${pg[0]}"
lb4=$(free_port)
balance lb4 "$lb4" "${pg[@]}"
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); server defaults: $(threads network) network" \
  "threads ($fit in sqlite-read-fit), $(threads 'database worker') workers; ${seconds} s a run, $rounds rounds"

for ((round = 1; round <= rounds; round++)); do
  echo "round $round (load average $(cut -d' ' -f1 /proc/loadavg))"
  measure trivial-httplib "$(load_wrk "http://127.0.0.1:$t_httplib/healthz")"
  measure trivial-front "$(load_wrk "http://127.0.0.1:$t_front/healthz")"
  measure trivial-front-worker "$(load_wrk "http://127.0.0.1:$t_worker/healthz")"
  measure sqlite-read "$(load_wrk "http://127.0.0.1:$sqlite$(read_target "$sqlite")")"
  measure sqlite-healthz "$(load_wrk "http://127.0.0.1:$sqlite/healthz")"
  measure sqlite-read-fit "$(load_wrk "http://127.0.0.1:$sqlite_fit$(read_target "$sqlite_fit")")"
  measure write-httplib "$(load_client "$t_httplib" --write)"
  measure write-front-worker "$(load_client "$t_worker" --write)"
  measure sqlite-write "$(load_client "$sqlite" --write)"
  measure pg1-read "$(load_wrk "http://127.0.0.1:${pg[0]}$(read_target "${pg[0]}")")"
  measure pg1-healthz "$(load_wrk "http://127.0.0.1:${pg[0]}/healthz")"
  urls=()
  for port in "${pg[@]}"; do
    urls+=("http://127.0.0.1:$port$(read_target "$port")")
  done
  measure pg4-read "$(load_wrk "${urls[@]}")"
  measure pg1-write "$(load_client "${pg[0]}" --write)"
  measure pg4-write "$(load_client "$(IFS=,; echo "${pg[*]}")" --write)"
  measure lb1-read "$(load_wrk "http://127.0.0.1:$lb1$(read_target "$lb1")")"
  measure lb4-read "$(load_wrk "http://127.0.0.1:$lb4$(read_target "$lb4")")"
  measure lb1-write "$(load_client "$lb1" --write)"
  measure lb4-write "$(load_client "$lb4" --write)"
done

# The network threads beside reads that take long: a catalogue of 100,000 products, each read
# of which is given up at once and left to a worker, asked for under load while wrk asks for
# /healthz (round "slow"; compare with sqlite-healthz above).
round=slow
"$bin/parkfuse-server" admin seed --db "$work/slow.sqlite3" > /dev/null 2>&1
currency=$(sed -n 's/.*"currency": *"\([^"]*\)".*/\1/p' "$root/server/seed.json" | head -1)
sqlite3 "$work/slow.sqlite3" "INSERT INTO products(currency, name, img, cost, param_name, param_img, sort)
  WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000)
  SELECT '$currency', 'p' || x, '', 1, '', '', x FROM n"
slow=$(serve slow "$bin/parkfuse-server" --listen 127.0.0.1:0 --db "$work/slow.sqlite3")
echo "slow reads of a catalogue of 100,000 products beside /healthz (round 'slow')"
"$bin/server-bench-load" --ports "$slow" --target "$(read_target "$slow" /api/extApi/h5/products)" \
  --seconds "$seconds" --connections 32 --threads 2 > "$work/slow-reads" &
reads=$!
measure slow-healthz "$(load_wrk "http://127.0.0.1:$slow/healthz")"
wait "$reads"
printf '  %-22s %s\n' "catalogue reads beside" "$(cat "$work/slow-reads")"

# Ranges and ratios.
echo
echo "| figure | requests/s | p50 ms | p99 ms | errors |"
echo "|---|---|---|---|---|"
awk '{
    n = $2; if (!(n in seen)) { order[++count] = n; seen[n] = 1 }
    for (i = 3; i <= 5; i++) { k = n SUBSEP i; if (!(k in lo) || $i < lo[k]) lo[k] = $i; if (!(k in hi) || $i > hi[k]) hi[k] = $i }
    err[n] += $6 }
  END { for (j = 1; j <= count; j++) { n = order[j]
    printf "| %s | %d–%d | %.2f–%.2f | %.2f–%.2f | %d |\n", n, lo[n SUBSEP 3], hi[n SUBSEP 3], lo[n SUBSEP 4], hi[n SUBSEP 4], lo[n SUBSEP 5], hi[n SUBSEP 5], err[n] } }' \
  "$work/results"
echo
echo "| ratio (per round) | range | aim |"
echo "|---|---|---|"
ratio() { # LABEL NAME_A NAME_B FIELD(3 rps, 5 p99) AIM
  awk -v a="$2" -v b="$3" -v f="$4" -v label="$1" -v aim="$5" '
    $2 == a { va[$1] = $f } $2 == b { vb[$1] = $f }
    END { lo = ""; for (r in va) if (r in vb && vb[r] > 0) { x = va[r] / vb[r]; if (lo == "" || x < lo) lo = x; if (hi == "" || x > hi) hi = x }
      printf "| %s | %.2f–%.2f | %s |\n", label, lo, hi, aim }' "$work/results"
}
ratio "signed read / trivial httplib, requests" sqlite-read trivial-httplib 3 "≥ 0.9"
ratio "signed read / trivial httplib, p99" sqlite-read trivial-httplib 5 "≤ 1.2"
ratio "/healthz / trivial httplib, requests" sqlite-healthz trivial-httplib 3 "≥ 0.9"
ratio "signed read, cores − 4 network threads / trivial httplib, requests" sqlite-read-fit trivial-httplib 3 ""
ratio "signed read, cores − 4 network threads / trivial httplib, p99" sqlite-read-fit trivial-httplib 5 ""
ratio "signed read / trivial on the front" sqlite-read trivial-front 3 ""
ratio "trivial on the front / trivial httplib" trivial-front trivial-httplib 3 ""
ratio "trivial via a worker / at once" trivial-front-worker trivial-front 3 ""
ratio "signed write / trivial httplib (same client)" sqlite-write write-httplib 3 ""
ratio "signed write / trivial via a worker" sqlite-write write-front-worker 3 ""
ratio "PostgreSQL read / trivial httplib" pg1-read trivial-httplib 3 ""
ratio "PostgreSQL /healthz / trivial httplib" pg1-healthz trivial-httplib 3 ""
ratio "PostgreSQL read, four processes / one" pg4-read pg1-read 3 ""
ratio "PostgreSQL write / trivial httplib (same client)" pg1-write write-httplib 3 ""
ratio "PostgreSQL write, four processes / one" pg4-write pg1-write 3 ""
ratio "behind HAProxy, read: four / one" lb4-read lb1-read 3 ""
ratio "behind HAProxy, write: four / one" lb4-write lb1-write 3 ""
ratio "HAProxy with one / the process alone, read" lb1-read pg1-read 3 ""
