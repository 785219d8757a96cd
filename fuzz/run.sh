#!/usr/bin/env bash
# Builds the harnesses with clang (ASan + UBSan + libFuzzer), makes the seed corpora and runs every harness
# for SECONDS (default 30) on its corpus. Usage: fuzz/run.sh [SECONDS] [HARNESS...]
# Harnesses run side by side, as many at once as there are cores (FOLIVRA_FUZZ_JOBS to choose) and as memory
# allows at 2.5 GB each, so the wall time is SECONDS times the number of rounds that makes.
# A crash, leak or sanitizer report fails the run; the reproducer is left in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOLIVRA_FUZZ=ON \
  -DFOLIVRA_BUILD_UI=OFF -DBUILD_TESTING=OFF -DFOLIVRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(text bmp png jpeg theme_blob bookmarks name_table gsub settings cli layout)
fi

# Inputs the harnesses read whole: text and layout stay small to stay fast, font tables and pictures may be
# large.
max_len() {
  case $1 in
    text | layout) echo 4096 ;;
    *) echo 262144 ;;
  esac
}

# A PNG of a few bytes never needs a gigabyte: the limit catches a claimed length allocated before it is read.
malloc_limit() {
  case $1 in
    png) echo 1024 ;;
    *) echo 2048 ;;
  esac
}

jobs=${FOLIVRA_FUZZ_JOBS:-$(nproc)}
memory_jobs=$(awk '/^MemAvailable:/ { print int($2 / (2.5 * 1024 * 1024)) }' /proc/meminfo)
[ "${memory_jobs:-0}" -lt "$jobs" ] && jobs=${memory_jobs:-1}
[ "$jobs" -lt 1 ] && jobs=1
[ "$jobs" -gt ${#harnesses[@]} ] && jobs=${#harnesses[@]}

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seeds="$build/seeds"
rm -rf "$seeds"
"$build/bin/make_seeds" "$seeds" "$PWD"
mkdir -p "$build/artifacts"

run_one() {
  local h=$1 corpus="$build/corpus/$1" log="$build/fuzz-$1.log"
  mkdir -p "$corpus"
  [ -d "$seeds/$h" ] && cp -n "$seeds/$h"/* "$corpus"/ 2>/dev/null || true
  if "$build/bin/fuzz_$h" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb="$(malloc_limit "$h")" \
       -max_len="$(max_len "$h")" -timeout=20 \
       -artifact_prefix="$build/artifacts/$h-" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    echo ok >"$build/fuzz-$h.status"
  else
    echo failed >"$build/fuzz-$h.status"
  fi
}

echo "fuzz: ${#harnesses[@]} harnesses, $seconds s each, $jobs at a time"
for h in "${harnesses[@]}"; do
  rm -f "$build/fuzz-$h.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$h" &
done
wait

status=0
for h in "${harnesses[@]}"; do
  log="$build/fuzz-$h.log"
  if [ "$(cat "$build/fuzz-$h.status" 2>/dev/null)" = ok ]; then
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
    speed=$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
    cov=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n1 | sed -E 's/.*cov: ([0-9]+).*/\1/' || true)
    echo "fuzz $h: ${runs:-?} runs (${speed:-?}/s), ${cov:-?} edges, no findings"
  else
    echo "fuzz $h: FAILED (see $log)"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
