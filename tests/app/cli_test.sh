#!/usr/bin/env bash
# busgame's command line: exit codes and the one-line errors, and the scenario runner's report.
# Usage: cli_test.sh <path to busgame>
set -u
busgame=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

check() {  # check <description> <expected exit code> <expected text in output> -- <args...>
    local what=$1 want_code=$2 want_text=$3
    shift 4
    local out code
    out=$(timeout 120 "$busgame" "$@" 2>&1)
    code=$?
    if [ "$code" -ne "$want_code" ] || ! grep -qF -- "$want_text" <<<"$out"; then
        echo "FAIL: $what: exit $code (want $want_code), output:"
        echo "$out" | head -5
        failures=$((failures + 1))
    fi
}

check "help" 0 "usage: busgame" -- --help
check "unknown argument" 2 "busgame: unknown argument '--fly'" -- --fly
check "bad network" 2 "--network: 'wifi' is not none, carrier or lan" -- --network wifi
check "bad ram" 2 "--ram: '-5' is not a positive number" -- --ram -5
check "bad clock" 2 "is not a date-time" -- --clock "2026-13-01 00:00:00"
check "missing value" 2 "--seed needs a number" -- --seed
check "seed given" 0 "busgame: random seed 7" -- --headless --frames 1 --data-dir "$tmp/data" --seed 7

# Without --seed every launch draws from a seed of its own (the clock's).
seeds=$(for run in 1 2; do
    "$busgame" --headless --frames 1 --data-dir "$tmp/data" 2>&1 | grep -o 'random seed [0-9]*'
done)
if [ "$(sort -u <<<"$seeds" | wc -l)" -ne 2 ]; then
    echo "FAIL: launches without --seed: want two different seeds, got: $seeds"
    failures=$((failures + 1))
fi
check "scenario without files" 2 "--scenario needs at least one file" -- --scenario
check "bad window size" 2 "--window: '800by600' is not a size WxH" -- --window 800by600
check "tiny window" 2 "--window: '10x10' is not a size WxH" -- --window 10x10
check "bad level" 2 "--level: 'two' is not a number from 0" -- --level two
check "screenshot without a window" 1 "it cannot run --headless" -- --headless --screenshot "$tmp/x.png"
# Values out of range are the command line's fault: one line and exit 2, before anything runs.
# Each row: arguments | text the one line must hold.
while IFS='|' read -r args want; do
    read -ra words <<<"$args"
    check "out of range: $args" 2 "$want" -- --headless --data-dir "$tmp/data" "${words[@]}"
done <<'ROWS'
--frames 0|--frames: '0' is not a count of frames (1 or more)
--max-fps 0|--max-fps: '0' is not a frame rate from 1 to 1000
--pixels-per-mm 0|--pixels-per-mm: '0' is not a density from 1 to 100
--pixels-per-mm nan|--pixels-per-mm: 'nan' is not a density from 1 to 100
--pixels-per-mm 16mm|--pixels-per-mm: '16mm' is not a density from 1 to 100
--level 10|--level: '10' is not a number from 0 to 9
--bus 4|--bus: '4' is not a number from 0 to 3
--scene Moon|--scene: there is no scene 'Moon' (scenes: 
--autoplay career --levels 4294967297|--levels: '4294967297' is not a level
--autoplay career --levels 1-4294967297|--levels: '1-4294967297' is not a level
ROWS

# Without any display the window cannot open: one line, pointing to --headless.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$busgame" --data-dir "$tmp/data" 2>&1)
code=$?
if [ "$code" -ne 1 ] || [ "$(wc -l <<<"$out")" -ne 1 ] || ! grep -qF -- "--headless" <<<"$out"; then
    echo "FAIL: no display: exit $code, output:"
    echo "$out" | head -5
    failures=$((failures + 1))
fi

# Without any sound device the game plays on, silent, after one warning. (Under the leak checker
# the software GL driver's own allocations at exit would decide the exit code; they are not ours.)
out=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_VIDEODRIVER=offscreen \
    SDL_AUDIODRIVER=none-such timeout 120 "$busgame" \
    --data-dir "$tmp/data" --frames 3 2>&1)
code=$?
if [ "$code" -ne 0 ] || [ "$(grep -c '^\[warning\] audio: no sound' <<<"$out")" -ne 1 ] ||
    grep -q '^\[error\]' <<<"$out"; then
    echo "FAIL: no sound device: exit $code, output:"
    echo "$out" | head -5
    failures=$((failures + 1))
fi

# Offscreen on the software renderer: a PNG of the requested size and one stats line.
out=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$busgame" --data-dir "$tmp/data" \
    --window 320x200 --frames 3 --screenshot "$tmp/shot.png" --stats 2>/dev/null)
# A PNG's size: the IHDR chunk's big-endian width and height, bytes 16 to 23.
png_size() {
    local b
    read -ra b <<<"$(od -An -tu1 -j16 -N8 "$1" 2>/dev/null)"
    [ ${#b[@]} -eq 8 ] && echo "$(((b[2] << 8) + b[3]))x$(((b[6] << 8) + b[7]))"
}
if [ "$(head -c 4 "$tmp/shot.png" 2>/dev/null | tail -c 3)" != "PNG" ] ||
    [ "$(png_size "$tmp/shot.png")" != "320x200" ]; then
    echo "FAIL: screenshot: no 320x200 PNG"
    failures=$((failures + 1))
fi
stats_line='^stats: frames [0-9]+, median frame [0-9.]+ ms, p99 frame [0-9.]+ ms, draw calls [0-9]+, '
stats_line+='triangles [0-9]+, submit [0-9.]+ ms, first frame [0-9]+ ms, peak memory [0-9]+ MB$'
if [ "$(grep -c . <<<"$out")" -ne 1 ] || ! grep -qE "$stats_line" <<<"$out"; then
    echo "FAIL: stats line: $out"
    failures=$((failures + 1))
fi

# A frame-rate cap holds frames apart even where --stats lets them run unpaced.
median=$("$busgame" --headless --data-dir "$tmp/data" --frames 11 --max-fps 10 --stats 2>/dev/null |
    sed -n 's/.*median frame \([0-9]*\)\..*/\1/p')
if [ -z "$median" ] || [ "$median" -lt 90 ]; then
    echo "FAIL: --max-fps 10: median frame '$median' ms, not 100"
    failures=$((failures + 1))
fi

check "autoplay of another mode" 2 "--autoplay: 'kart' is not a mode" -- --autoplay kart
check "autoplay level out of range" 2 "--levels: '11' is not a level" -- --autoplay career --levels 11
check "autoplay bad range" 2 "--levels: '5-2' is not a level" -- --autoplay career --levels 5-2
check "autoplay of two levels" 0 "    7  completed" -- --headless --autoplay career --levels 3,7
check "autoplay of the off-road mode" 0 "   10  completed" -- --headless --autoplay offroad

# A recorded autopilot run replays to the same end; a changed input, a cut file and a bad line
# are told apart.
check "record a level" 0 "    4  completed" -- --headless --autoplay career --levels 4 --record "$tmp/run.rec"
check "replay it" 0 "the same store and the same 6 analytics events" -- --replay "$tmp/run.rec"
awk '/^gamepad_axis right_trigger 1$/ && !done { print "gamepad_axis right_trigger 0.2"; done = 1; next } { print }' \
    "$tmp/run.rec" >"$tmp/edited.rec"
check "replay of an edited recording" 1 "replay: the store differs" -- --replay "$tmp/edited.rec"
head -n 40 "$tmp/run.rec" >"$tmp/cut.rec"
check "replay of a cut recording" 2 "line 41, column 1: the recording ends before its 'end' line" -- \
    --replay "$tmp/cut.rec"
sed '3s/.*/clock 2026-02-30 12:00:00/' "$tmp/run.rec" >"$tmp/bad.rec"
check "replay of a malformed recording" 2 "bad.rec: line 3, column 7: expected a date-time" -- \
    --replay "$tmp/bad.rec"
# A recording made in a window (Mesa's software renderer, no display server) on the real clock,
# over the store an earlier run left, replays headless to the same end.
mkdir -p "$tmp/window"
"$busgame" --headless --data-dir "$tmp/window" --frames 2 >/dev/null 2>&1
out=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$busgame" --scene Gameplay \
    --level 1 --frames 150 --data-dir "$tmp/window" --record "$tmp/window.rec" 2>&1)
if ! grep -q '^frame ' "$tmp/window.rec" 2>/dev/null; then
    echo "FAIL: record in a window: no frames recorded:"
    echo "$out" | tail -3
    failures=$((failures + 1))
fi
check "replay of a window's recording" 0 "150 frames, the same store" -- --replay "$tmp/window.rec"
# In a window the autopilot plays at normal speed; cut short by a frame bound, the level is not
# completed and the run says so with exit 1.
out=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$busgame" --autoplay career \
    --levels 3 --frames 90 2>/dev/null)
code=$?
if [ "$code" -ne 1 ] || ! grep -q "    3  FAILED" <<<"$out"; then
    echo "FAIL: autoplay in a window: exit $code (want 1), output:"
    echo "$out" | head -3
    failures=$((failures + 1))
fi
check "record to a full disk" 2 "cannot write the recording /dev/full (No space left on device)" -- \
    --headless --autoplay career --levels 4 --record /dev/full
check "replay of an endless file" 2 "/dev/zero: cannot read the recording (is a device)" -- --replay /dev/zero
head -c $((65 * 1024 * 1024)) /dev/zero >"$tmp/huge.rec"
check "replay of a huge file" 2 "huge.rec: cannot read the recording (is larger than 64 MB)" -- \
    --replay "$tmp/huge.rec"
rm -f "$tmp/huge.rec"
check "record of several autoplayed levels" 2 "--record with --autoplay records one level" -- \
    --headless --autoplay career --levels 1-2 --record "$tmp/two.rec"

printf 'frames 2\n' >"$tmp/pass.scn"
printf 'frames 1\nexpect timescale 2\n' >"$tmp/fail.scn"
printf 'expect text "unterminated\n' >"$tmp/broken.scn"
check "passing scenario" 0 "1 passed, 0 failed" -- --scenario "$tmp/pass.scn"
check "failing scenario line" 1 "$tmp/fail.scn:2: expected timescale 2, found 1" -- \
    --scenario "$tmp/pass.scn" "$tmp/fail.scn"
check "failing scenario summary" 1 "1 passed, 1 failed" -- --scenario "$tmp/pass.scn" "$tmp/fail.scn"
check "unreadable scenario line" 1 "$tmp/broken.scn:1: unterminated quote" -- --scenario "$tmp/broken.scn"
check "missing scenario file" 1 "cannot read the file" -- --scenario "$tmp/none.scn"
# A file that checks nothing, a folder or a pipe in a scenario's place fails, and never waits.
: >"$tmp/empty.scn"
printf '# only a comment\n\n' >"$tmp/comment.scn"
mkfifo "$tmp/pipe.scn"
check "empty scenario file" 1 "empty.scn: the file holds no scenario commands" -- --scenario "$tmp/empty.scn"
check "scenario of comments" 1 "0 passed, 1 failed" -- --scenario "$tmp/comment.scn"
check "scenario folder" 1 "cannot read the file (is a folder)" -- --scenario "$tmp"
check "scenario pipe" 1 "cannot read the file (is a named pipe)" -- --scenario "$tmp/pipe.scn"

# Bad values in scenario files fail their line with the reason, and never hang.
# Each row: file body | text the report must hold.
while IFS='|' read -r body want; do
    printf "$body" >"$tmp/bad.scn"
    check "scenario: $body" 1 "$want" -- --scenario "$tmp/bad.scn"
done <<'ROWS'
wait nan\n|bad.scn:1: 'nan' is not a finite number
wait inf\n|bad.scn:1: 'inf' is not a finite number
wait 1e308\n|bad.scn:1: wait of 1e308 s is longer than a file may run
frames 2000000000\n|bad.scn:1: the file would run more than 216000 frames
wait 3600\nframes 1\n|bad.scn:2: the file would run more than 216000 frames
load ProvingGround\nexpect inactive Probe.targets[1\n|bad.scn:2: no object 'Probe.targets[1': unclosed index in targets[1
load ProvingGround\nexpect inactive Probe.targets[9]\n|bad.scn:2: no object 'Probe.targets[9]': targets[9]: index 9 is out of range
load ProvingGround\nexpect active Ground/Nothing/Below\n|no object 'Ground/Nothing/Below': 'Ground' has no child 'Nothing'
load ProvingGround\nexpect active Nowhere\n|no object 'Nowhere': no root object 'Nowhere' in the scene
load ProvingGround\nexpect active Ground/#99\n|no object 'Ground/#99': Ground has 
load ProvingGround\nset Probe.updates 1e20\n|bad.scn:2: Probe.updates: '1e20' is out of range
load ProvingGround\nset Probe.updates 2.5\n|bad.scn:2: Probe.updates: '2.5' is not a whole number
load ProvingGround\nset Probe.stops[1].wait nan\n|bad.scn:2: Probe.stops[1].wait: 'nan' is not a number
load ProvingGround\ncall Probe.Fail\nexpect timescale 2\n|  error: Probe.Fail: exception: probe asked to fail
ROWS

printf 'store set TotalCash int 5\nrestart\nexpect store TotalCash 5\n' >"$tmp/keep.scn"
check "data dir keeps each file's folder" 0 "1 passed, 0 failed" -- \
    --data-dir "$tmp/data" --scenario "$tmp/keep.scn"
[ -f "$tmp/data/1-keep/store.db" ] || { echo "FAIL: no store in $tmp/data/1-keep"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit "$failures"
