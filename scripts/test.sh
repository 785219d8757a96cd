#!/usr/bin/env bash
# Installs what is missing, configures into build/, builds everything and runs every test.
# With CI=true (or FOLIVRA_FULL_TESTS=1) it goes on with the core tests built with ASan and UBSan, and a short
# run of every fuzz harness (FOLIVRA_FUZZ_SECONDS each, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${CI:-}" = "true" ] || [ "${FOLIVRA_FULL_TESTS:-}" = "1" ]; then
  echo "== core tests with address and undefined-behaviour sanitizers"
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFOLIVRA_SANITIZE=address,undefined -DFOLIVRA_BUILD_UI=OFF -DFOLIVRA_BUILD_BENCH=OFF
  cmake --build build-asan
  LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -L core

  echo "== fuzz harnesses, ${FOLIVRA_FUZZ_SECONDS:-30} s each"
  bash fuzz/run.sh "${FOLIVRA_FUZZ_SECONDS:-30}"
fi
