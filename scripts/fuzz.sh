#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ in the sanitizer build (build-asan/, clang; the tests'
# objects serve both) and runs each on its corpus.
# The content targets (city_map, offroad_map, frontend, rewards, ads) build the scene that reads
# their file for every input: an input slower than 30 s (the sanitizers slow a build several
# times) or past 2 GB is a finding, as a crash is.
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
content=(city_map offroad_map frontend rewards ads)
[ ${#targets[@]} -gt 0 ] || targets=(scenario_script clip_files wav store_open "${content[@]}")

bash scripts/setup.sh
bash scripts/configure-sanitize.sh
cmake --build build-asan -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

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
seed offroad_map content/offroad/offroad.json
seed frontend content/frontend/frontend.json
seed rewards content/rewards/rewards.json
seed ads content/ads/ads.json

status=0
for t in "${targets[@]}"; do
    echo "fuzz: $t"
    # The content files are longer than the other inputs; their seeds set the length.
    length=(-max_len=8192)
    [[ " ${content[*]} " == *" $t "* ]] && length=()
    if ! "build-asan/fuzz/fuzz_$t" "${limit[@]}" "${length[@]}" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$t-" \
        "build-fuzz/corpus/$t" 2>"build-fuzz/$t.log"; then
        grep -v '^#' "build-fuzz/$t.log" | tail -40
        status=1
    fi
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/$t.log" | tr '\n' ' '
    echo
done
exit "$status"
