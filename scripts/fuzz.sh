#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each on its corpus.
#   scripts/fuzz.sh                   smoke run: every target for a few seconds (CI)
#   scripts/fuzz.sh --seconds S       every target for S seconds
#   scripts/fuzz.sh --runs N [T...]   N executions of each target (or of the targets named)
# The corpus of each target grows in build-fuzz/corpus/<target>/, starting from fuzz/corpus/ and
# the project's own files (scenarios, the city map); an input that crashes a target is written to
# build-fuzz/crashes/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=4)
if [ "${1:-}" = "--seconds" ]; then
    limit=(-max_total_time="$2")
    shift 2
elif [ "${1:-}" = "--runs" ]; then
    limit=(-runs="$2")
    shift 2
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scenario_script city_map clip_files wav store_open)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSGAME_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j "$(nproc)"

seed() {  # seed <target> <files...>: adds the project's own files to a target's corpus
    local dir=build-fuzz/corpus/$1
    shift
    cp -n "$@" "$dir"/ 2>/dev/null || true
}
mkdir -p build-fuzz/crashes
for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    [ -d "fuzz/corpus/$t" ] && seed "$t" fuzz/corpus/"$t"/*
done
seed scenario_script scenarios/*/*.scn
seed city_map content/career/city.json

status=0
for t in "${targets[@]}"; do
    echo "fuzz: $t"
    if ! "build-fuzz/fuzz/fuzz_$t" "${limit[@]}" -max_len=8192 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t-" \
        "build-fuzz/corpus/$t" 2>"build-fuzz/$t.log"; then
        grep -v '^#' "build-fuzz/$t.log" | tail -40
        status=1
    fi
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/$t.log" | tr '\n' ' '
    echo
done
exit "$status"
