#!/usr/bin/env bash
# Builds and runs every test: once as a normal build (with the benchmarks,
# built but not run), once with the address and undefined-behaviour
# sanitizers. Any failure fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

echo "== build (RelWithDebInfo) =="
scripts/build.sh build all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_TESTS=ON -DLUMORA_BENCH=ON
echo "== tests =="
(cd build && ctest --output-on-failure -j "$jobs")

echo "== build (address + undefined sanitizers) =="
scripts/build.sh build-asan all -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON -DLUMORA_TESTS=ON -DLUMORA_BENCH=OFF
echo "== tests under sanitizers =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs")
