#!/usr/bin/env bash
# Installs what is missing, configures into build/, builds everything and runs every test.
# With CI=true (or FOLIVRA_FULL_TESTS=1) it goes on with every test built with ASan and UBSan, the threaded
# tests (label tsan) built with ThreadSanitizer, and a short run of every fuzz harness (FOLIVRA_FUZZ_SECONDS
# each, default 30). CI builds with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
full=false
{ [ "${CI:-}" = "true" ] || [ "${FOLIVRA_FULL_TESTS:-}" = "1" ]; } && full=true
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# A compiler cache, when the machine has one, only saves time; results are the same without it.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
fi

started=$SECONDS
stage_start=$SECONDS
stage() {
  [ -n "${stage_name:-}" ] && echo "== ${stage_name}: $((SECONDS - stage_start)) s"
  stage_name=$1
  stage_start=$SECONDS
  echo "== $1"
}

stage "build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DFOLIVRA_BUILD_BENCH=ON \
  -DFOLIVRA_WERROR=$werror "${launcher[@]}"
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$jobs"

stage "package: desktop entry, metainfo, the Debian package and its contents"
bash scripts/package-check.sh build

if $full; then
  stage "every test with address and undefined-behaviour sanitizers"
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFOLIVRA_SANITIZE=address,undefined -DFOLIVRA_BUILD_BENCH=OFF -DFOLIVRA_WERROR=$werror "${launcher[@]}"
  cmake --build build-asan
  ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"

  stage "threaded tests with the thread sanitizer"
  CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFOLIVRA_SANITIZE=thread -DFOLIVRA_BUILD_BENCH=OFF -DFOLIVRA_WERROR=$werror "${launcher[@]}"
  cmake --build build-tsan --target folivra_tsan_tests
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp \
    ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L tsan

  stage "fuzz harnesses, ${FOLIVRA_FUZZ_SECONDS:-30} s each"
  bash fuzz/run.sh "${FOLIVRA_FUZZ_SECONDS:-30}"
fi
stage "done"
echo "== all stages: $((SECONDS - started)) s"
