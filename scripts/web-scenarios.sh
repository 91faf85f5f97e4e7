#!/usr/bin/env bash
# The WebAssembly build's scenario run (scripts/test.sh --web): builds the Node runner with
# scripts/build-web.sh --node, then runs each folder of scenarios/ through it, its files in one
# process in name order as the native tests do, and prints a line per folder and the totals.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh --node
runner=build-web/node/busgame.js
logs=build-web/node/logs
mkdir -p "$logs"
passed=0
failed=0
files_passed=0
files_failed=0
failures=()
for dir in scenarios/*/; do
    name=$(basename "$dir")
    mapfile -t files < <(find "$dir" -name '*.scn' | LC_ALL=C sort)
    [ ${#files[@]} -gt 0 ] || continue
    start=$(date +%s.%N)
    # Node's own fetch cannot read a file path; the runner loads its .wasm from the disk instead.
    if node --no-experimental-fetch "$runner" --content-dir content --scenario "${files[@]}" \
        >"$logs/$name.log" 2>&1; then
        result=passed
        passed=$((passed + 1))
    else
        result=FAILED
        failed=$((failed + 1))
        failures+=("$name")
    fi
    # The runner's own closing line counts the files; a run that never printed it counts whole.
    counts=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$logs/$name.log" | tail -1 || true)
    if [ -n "$counts" ]; then
        files_passed=$((files_passed + $(echo "$counts" | cut -d' ' -f1)))
        files_failed=$((files_failed + $(echo "$counts" | cut -d' ' -f3)))
    else
        files_failed=$((files_failed + ${#files[@]}))
        counts="no result line"
    fi
    printf '%-12s %-7s %6.1f s  %s  (log %s)\n' "$name" "$result" \
        "$(echo "$(date +%s.%N) - $start" | bc)" "$counts" "$logs/$name.log"
done
[ ${#failures[@]} -eq 0 ] || echo "web: failed folders: ${failures[*]}"
echo "web: $passed folders passed, $failed failed"
echo "$files_passed passed, $files_failed failed"
[ "$failed" -eq 0 ]
