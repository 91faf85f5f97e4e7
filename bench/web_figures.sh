#!/usr/bin/env bash
# Figures of the browser build on this machine: the download (each file as served and gzip -9),
# the city level's first frame and median frame in headless Chromium (the browser test's city
# step), and the scenario suite's time in Node beside the native run (one process per folder,
# one after another, as ctest -j1 runs them). Needs build/ (native) built; builds build-web/.
# Usage: bench/web_figures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
bash scripts/build-web.sh >/dev/null
total=0
total_gz=0
for ext in html js wasm data; do
    f=build-web/busgame.$ext
    size=$(stat -c %s "$f")
    gz=$(gzip -9 -c "$f" | wc -c)
    total=$((total + size))
    total_gz=$((total_gz + gz))
    printf 'download: %-14s %10d bytes, gzip -9 %10d\n' "busgame.$ext" "$size" "$gz"
done
printf 'download: %-14s %10d bytes, gzip -9 %10d\n' total "$total" "$total_gz"
bash scripts/browser-test.sh city | grep '^browser: city'
start=$(date +%s.%N)
bash scripts/web-scenarios.sh | tail -1
printf "node: scenario suite %.1f s (with the runner's build check)\n" "$(echo "$(date +%s.%N) - $start" | bc)"
start=$(date +%s.%N)
ctest --test-dir build -R '^scenarios/' -j1 | tail -1
printf "native: scenario suite %.1f s\n" "$(echo "$(date +%s.%N) - $start" | bc)"
