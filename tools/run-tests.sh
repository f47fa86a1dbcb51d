#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: tools/run-tests.sh [extra ctest arguments]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash tools/install-deps.sh

export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
build=${PEM_BUILD_DIR:-build}
jobs=$(nproc)

# The fuzz targets build with clang in a tree of their own; the main build runs
# a short pass of each as part of the tests.
fuzz_dir=""
if command -v clang++ >/dev/null 2>&1; then
  fuzz_dir="$here/$build-fuzz"
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPEM_FUZZ=ON -DPEM_GUI=OFF -DPEM_BENCH=OFF
  cmake --build "$fuzz_dir" --target pem_fuzzers -j"$jobs"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEM_FUZZ_BUILD_DIR="$fuzz_dir"
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"
