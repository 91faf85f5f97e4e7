#!/usr/bin/env bash
# Soak: the autopilot plays all ten city levels several times in one process (by default the
# ASan+UBSan build, five rounds), while its resident memory is sampled twice a second. Prints the
# resident memory when the second round begins and the highest after it, their ratio, and every
# warning and error line the run logged. Exit 1 when a level failed, the memory grew by more than
# 5% after the first round, or an error line was logged.
#   bench/soak.sh [BUSGAME] [ROUNDS]
set -uo pipefail
cd "$(dirname "$0")/.."
busgame=${1:-build-asan/app/busgame}
rounds=${2:-5}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

levels=1-10
for _ in $(seq 2 "$rounds"); do levels+=,1-10; done
start=$(date +%s)
"$busgame" --headless --autoplay career --levels "$levels" --data-dir "$tmp/data" \
    >"$tmp/table" 2>"$tmp/log" &
pid=$!
# One sample: the level loads so far (a round is ten) and the resident memory in kB.
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    loads=$(grep -c 'scene: loaded Gameplay' "$tmp/log")
    [ -n "$rss" ] && echo "$loads $rss" >>"$tmp/samples"
    sleep 0.5
done
wait "$pid"
code=$?
seconds=$(($(date +%s) - start))

read -r first peak <<<"$(awk '$1 > 10 && !seen { first = $2; seen = 1 } $1 > 10 && $2 > peak { peak = $2 }
    END { print first + 0, peak + 0 }' "$tmp/samples")"
growth=$(awk -v a="$first" -v b="$peak" 'BEGIN { if (a > 0) printf "%.1f", (b - a) * 100 / a }')
echo "soak: $rounds rounds of 10 levels in $seconds s, exit $code"
echo "soak: resident memory at round 2: $((first / 1024)) MB, highest after: $((peak / 1024)) MB (+$growth%)"
grep -c ' completed ' "$tmp/table" | sed 's/^/soak: levels completed: /'
grep -E '^\[(warning|error)\]|ERROR|runtime error' "$tmp/log" | sort | uniq -c | sed 's/^/soak: /'
failed=0
[ "$code" -eq 0 ] || failed=1
awk -v g="${growth:-100}" 'BEGIN { exit !(g > 5) }' && failed=1
grep -qE '^\[error\]|ERROR|runtime error' "$tmp/log" && failed=1
exit "$failed"
