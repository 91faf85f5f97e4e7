#!/usr/bin/env bash
# Frame figures of the game in a window on this machine's renderer (offscreen, so no display is
# needed): each measured scene's --stats line at 1280x720 with the whole process's CPU time, and
# the screenshot of the same run (drawn on the fixed 1/60 s clock, so every build sees the same
# frames). Given a second build ("before"), the two are run in turn, scene by scene, RUNS times
# each, and each scene's medians are printed with the ratio after/before: on a shared machine the
# ratio of runs taken side by side holds when the figures themselves move with the load.
# Usage: bench/window_stats.sh [busgame] [output folder] [before busgame] [runs]
#        (default: build/app/busgame, build/bench-window, none, 3)
#        FRAMES=N frames a run (300); ONLY=PATTERN measures the scenes whose name matches it
#        (grep -E), e.g. ONLY='city-level' or ONLY='menu|offroad'.
set -euo pipefail
busgame=${1:-build/app/busgame}
out=${2:-build/bench-window}
before=${3:-}
runs=${4:-3}
frames=${FRAMES:-300}
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Both builds read this checkout's content.
content=(--content-dir "$(cd "$(dirname "$0")/.." && pwd)/content")
# name, then the arguments that pick the scene
scenes=(
    "city-level-1 --scene Gameplay --level 0"
    "city-rain-level-2 --scene Gameplay --level 1"
    "city-level-3-traffic --scene Gameplay --level 2"
    "city-level-10 --scene Gameplay --level 9"
    "offroad-level-1 --scene OffRoad --level 0"
    "menu --scene Garage"
)
# run <build> <tag> <name> <args...>: prints "median_ms cpu_ms_per_frame draws triangles" and keeps the line
run() {
    local build=$1 tag=$2 name=$3
    shift 3
    local line cpu
    line=$(/usr/bin/time -f "%U %S" -o "$out/$name-$tag.time" "$build" "${content[@]}" \
        --data-dir "$out/data-$name-$tag" "$@" --window 1280x720 --frames "$frames" --stats \
        --screenshot "$out/$name-$tag.png" 2>"$out/$name-$tag.log")
    cpu=$(awk -v f="$frames" '{printf "%.2f", ($1 + $2) * 1000 / f}' "$out/$name-$tag.time")
    echo "  $tag: $line; cpu $cpu ms a frame (load $(cut -d' ' -f1 /proc/loadavg))" >&2
    echo "$line" | awk -v cpu="$cpu" '{
        for (i = 1; i <= NF; ++i) {
            if ($i == "median") m = $(i + 2)
            if ($i == "calls") d = $(i + 1)
            if ($i == "triangles") t = $(i + 1)
        }
        gsub(",", "", d); gsub(",", "", t)
        print m, cpu, d, t
    }'
}
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $frames frames a run, $runs runs"
for entry in "${scenes[@]}"; do
    read -r name args <<<"$entry"
    [ -n "${ONLY:-}" ] && ! grep -qE "$ONLY" <<<"$name" && continue
    echo "$name ($args):"
    : >"$out/$name.after" && : >"$out/$name.before"
    for _ in $(seq "$runs"); do
        [ -n "$before" ] && run "$before" before "$name" $args >>"$out/$name.before"
        run "$busgame" after "$name" $args >>"$out/$name.after"
    done
    a_ms=$(cut -d' ' -f1 "$out/$name.after" | median)
    a_cpu=$(cut -d' ' -f2 "$out/$name.after" | median)
    a_draws=$(cut -d' ' -f3 "$out/$name.after" | median)
    a_tris=$(cut -d' ' -f4 "$out/$name.after" | median)
    if [ -n "$before" ]; then
        b_ms=$(cut -d' ' -f1 "$out/$name.before" | median)
        b_cpu=$(cut -d' ' -f2 "$out/$name.before" | median)
        b_draws=$(cut -d' ' -f3 "$out/$name.before" | median)
        b_tris=$(cut -d' ' -f4 "$out/$name.before" | median)
        awk -v n="$name" -v am="$a_ms" -v bm="$b_ms" -v ac="$a_cpu" -v bc="$b_cpu" \
            -v ad="$a_draws" -v bd="$b_draws" -v at="$a_tris" -v bt="$b_tris" 'BEGIN {
            printf "%s: median frame %.2f -> %.2f ms (%.2fx), cpu %.2f -> %.2f ms a frame (%.2fx), draw calls %s -> %s, triangles %s -> %s\n",
                n, bm, am, am / bm, bc, ac, ac / bc, bd, ad, bt, at }'
    else
        echo "$name: median frame $a_ms ms, cpu $a_cpu ms a frame, draw calls $a_draws, triangles $a_tris ($out/$name-after.png)"
    fi
done
