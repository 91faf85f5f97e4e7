#!/usr/bin/env bash
# Frame figures of the game in a window on this machine's renderer (offscreen, so no display is
# needed): each measured scene's --stats line at 1280x720, and a screenshot of it beside.
# Usage: bench/window_stats.sh [busgame] [output folder]   (default: build/app/busgame, build/bench-window)
set -euo pipefail
busgame=${1:-build/app/busgame}
out=${2:-build/bench-window}
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
# name, then the arguments that pick the scene
scenes=(
    "city-level-3-traffic --scene Gameplay --level 2"
    "city-rain-level-2 --scene Gameplay --level 1"
    "city-level-1 --scene Gameplay --level 0"
)
for entry in "${scenes[@]}"; do
    read -r name args <<<"$entry"
    # shellcheck disable=SC2086
    line=$("$busgame" --data-dir "$out/data-$name" $args --window 1280x720 --frames 600 --stats \
        2>"$out/$name.log")
    gather=$(grep -o 'of the submit, [0-9.]* ms' "$out/$name.log" | grep -o '[0-9.]* ms' || true)
    # shellcheck disable=SC2086
    "$busgame" --data-dir "$out/data-$name" $args --window 1280x720 --frames 600 \
        --screenshot "$out/$name.png" 2>/dev/null
    echo "$name: $line; of the submit gathering $gather ($out/$name.png)"
done
