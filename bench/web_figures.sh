#!/usr/bin/env bash
# Figures of the browser build on this machine: the download (each file, its gzip and brotli copy),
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
total_br=0
# Each file of the page as served: its own size, and its .gz and .br copies (build-web.sh makes
# them; the PNGs are sent as they are).
for name in busgame.html busgame.js busgame.wasm busgame.data busgame.webmanifest busgame-sw.js \
    busgame-192.png busgame-512.png; do
    f=build-web/$name
    size=$(stat -c %s "$f")
    gz=$size
    br=$size
    [ -f "$f.gz" ] && gz=$(stat -c %s "$f.gz")
    [ -f "$f.br" ] && br=$(stat -c %s "$f.br")
    total=$((total + size))
    total_gz=$((total_gz + gz))
    total_br=$((total_br + br))
    printf 'download: %-20s %10d bytes, gzip (zopfli) %10d, brotli -q 11 %10d\n' "$name" "$size" "$gz" "$br"
done
printf 'download: %-20s %10d bytes, gzip (zopfli) %10d, brotli -q 11 %10d\n' total "$total" "$total_gz" \
    "$total_br"
bash scripts/browser-test.sh city | grep '^browser: city'
start=$(date +%s.%N)
bash scripts/web-scenarios.sh | tail -1
printf "node: scenario suite %.1f s (with the runner's build check)\n" "$(echo "$(date +%s.%N) - $start" | bc)"
start=$(date +%s.%N)
ctest --test-dir build -R '^scenarios/' -j1 | tail -1
printf "native: scenario suite %.1f s\n" "$(echo "$(date +%s.%N) - $start" | bc)"
