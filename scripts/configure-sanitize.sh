#!/usr/bin/env bash
# Configures build-asan/: clang with AddressSanitizer and UBSan, the tests and the libFuzzer
# targets from the same objects (scripts/test.sh --sanitize and scripts/fuzz.sh both build here).
# -O1 with line tables only: the sanitizers' reports keep their files and lines, and the build and
# its tests take less time than at -O0 with full debug information.
set -euo pipefail
cd "$(dirname "$0")/.."
# A build-asan/ made with another compiler is made again: CMake keeps a cache's compiler.
if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' \
    build-asan/CMakeCache.txt; then
    rm -rf build-asan
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUSGAME_SANITIZE=ON -DBUSGAME_FUZZ=ON \
    -DBUSGAME_BENCH=OFF "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DCMAKE_CXX_COMPILER=clang++ "$@" >/dev/null
