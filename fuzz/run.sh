#!/usr/bin/env bash
# Builds the harnesses with clang (ASan + UBSan + libFuzzer), makes the seed corpora and runs every harness
# for SECONDS (default 30) on its corpus. Usage: fuzz/run.sh [SECONDS] [HARNESS...]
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

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seeds="$build/seeds"
rm -rf "$seeds"
"$build/bin/make_seeds" "$seeds" "$PWD"
mkdir -p "$build/artifacts"
status=0
for h in "${harnesses[@]}"; do
  corpus="$build/corpus/$h"
  mkdir -p "$corpus"
  [ -d "$seeds/$h" ] && cp -n "$seeds/$h"/* "$corpus"/ 2>/dev/null || true
  log="$build/fuzz-$h.log"
  if "$build/bin/fuzz_$h" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=262144 -timeout=20 \
       -artifact_prefix="$build/artifacts/$h-" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "fuzz $h: ${runs:-?} runs, no findings"
  else
    echo "fuzz $h: FAILED (see $log)"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
