#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, then every scenario file under scenarios/.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build in build-asan/
#   scripts/test.sh --web       the WebAssembly build: every scenario folder in Node, then the
#                               page in headless Chromium (build-web/)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
    bash scripts/web-scenarios.sh
    exec bash scripts/browser-test.sh
fi
bash scripts/setup.sh

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-asan
    # -O1 with line tables only: the sanitizers' reports keep their files and lines, and on two
    # cores the build and its tests take about a minute and a half less than at -O0 with full
    # debug information.
    flags=(-DCMAKE_BUILD_TYPE=Debug -DBUSGAME_SANITIZE=ON -DBUSGAME_BENCH=OFF
        "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1")
fi
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
