#!/usr/bin/env bash
# The page's first drawn frame in headless Chromium on this machine, by the page's own timeline
# (the browser test's start and city steps: the page as a player opens it, and the city level
# from the address), each run in a freshly started browser with empty caches. With a second
# build folder (another build-web/ kept aside), the two are run in turns, round by round, so
# both see the same load.
# Usage: bench/web_first_frame.sh [ROUNDS] [OTHER_BUILD_FOLDER]   (3 rounds of build-web/)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
folders=(build-web)
[ -n "${2:-}" ] && folders+=("$2")
for f in "${folders[@]}"; do
    if [ ! -f "$f/busgame.html" ]; then
        echo "web_first_frame: no $f/busgame.html; run scripts/build-web.sh first" >&2
        exit 1
    fi
done
port=${BUSGAME_WEB_PORT:-8938}
out=$(mktemp -d /tmp/busgame-first-frame-XXXXXX)
trap 'rm -rf "$out"' EXIT
# One step of the browser test against one folder: its lines, and the first drawn frame's ms.
run_step() {
    local folder=$1 step=$2 server
    python3 scripts/serve-web.py "$folder" "$port" &
    server=$!
    for _ in $(seq 50); do
        curl -sf -o /dev/null "http://127.0.0.1:$port/busgame.html" && break
        sleep 0.1
    done
    NODE_PATH=/usr/share/nodejs node web/browser_test.js "http://127.0.0.1:$port" "$out" "$step" |
        grep -E "^browser: ($step: .*timeline|the browser.s drawing side|FAILED)" || true
    kill "$server"
    wait "$server" 2>/dev/null || true
}
for round in $(seq "$rounds"); do
    for f in "${folders[@]}"; do
        for step in start city; do
            echo "round $round, $f, $step (load average $(cut -d' ' -f1 /proc/loadavg)):"
            run_step "$f" "$step" | tee -a "$out/$(basename "$f")-$step.txt"
        done
    done
done
# The medians of the first drawn frame (handed to the browser, and shown by the next frame's
# start), per folder and step.
median() {
    local figures count
    figures=$(sort -n | tr '\n' ' ')
    count=$(echo "$figures" | wc -w)
    if [ "$count" -eq 0 ]; then
        echo "none (no run had that mark)"
        return
    fi
    echo "$(echo "$figures" | tr ' ' '\n' | grep . | sed -n "$(((count + 1) / 2))p") ms of" \
        "$count runs ($figures)"
}
for f in "${folders[@]}"; do
    for step in start city; do
        lines=$out/$(basename "$f")-$step.txt
        for mark in first-frame first-frame-shown; do
            echo "$mark, $f, $step: median" \
                "$(grep -oE "$mark [0-9]+" "$lines" | cut -d' ' -f2 | median)"
        done
    done
done
