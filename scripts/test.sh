#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, then every scenario file under scenarios/.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build (clang) in build-asan/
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
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-asan
    bash scripts/configure-sanitize.sh
else
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
jobs=$(nproc)
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
