#!/usr/bin/env bash
# Builds the game and starts it. Arguments are passed to busgame (see busgame --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target busgame
exec build/app/busgame "$@"
