#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   fuzz/run.sh [SECONDS_EACH] [BUILD_DIR] [TARGET...]
# Defaults: 5 seconds, build/fuzz, every target. Findings are written to BUILD_DIR/findings/;
# the corpus a run grows is kept in BUILD_DIR/corpus/TARGET and reused by the next run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
seconds="${1:-5}"
build="${2:-$here/../build/fuzz}"
mkdir -p "$build" && build="$(cd "$build" && pwd)"
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_store_value fuzz_board_cars fuzz_parse_url fuzz_server_query fuzz_backend_replies)

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$here/.." && pwd)}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "${FUZZ_JOBS:-2}" --target "${targets[@]}"

mkdir -p "$build/findings"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "== $t: $seconds s"
  log="$build/$t.log"
  rc=0
  (cd "$build" && "./$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$t-" "$corpus" "$here/corpus/$t") >"$log" 2>&1 || rc=$?
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|SUMMARY|==[0-9]+==ERROR)" "$log" || true
  if [ $rc -ne 0 ]; then
    tail -40 "$log"
    echo "$t: FINDING (exit $rc; the input is in $build/findings)"; status=1
  fi
done
exit $status
