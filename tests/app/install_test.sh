#!/usr/bin/env bash
# The installed tree runs anywhere: installed under a fresh prefix, busgame finds its content
# beside its own folder (not in the source tree), and a missing content folder is one clear line.
# Usage: install_test.sh <build folder>
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || fail "cmake --install"
for f in bin/busgame share/busgame/content/career/city.json share/applications/busgame.desktop \
    share/icons/hicolor/scalable/apps/busgame.svg; do
    [ -e "$tmp/prefix/$f" ] || fail "not installed: $f"
done
grep -q '^Exec=busgame$' "$tmp/prefix/share/applications/busgame.desktop" || fail "desktop entry"

# Moved elsewhere, the installed tree still finds its own content.
mv "$tmp/prefix" "$tmp/moved"
out=$(cd "$tmp" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 300 \
    "$tmp/moved/bin/busgame" --headless --frames 10 --data-dir "$tmp/data" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "installed busgame: exit $code: $(head -3 <<<"$out")"
grep -q '^\[error\]' <<<"$out" && fail "installed busgame logged errors: $(grep '^\[error\]' <<<"$out" | head -3)"

out=$("$tmp/moved/bin/busgame" --headless --frames 1 --content-dir "$tmp/none" 2>&1)
code=$?
[ "$code" -eq 2 ] && grep -qF "no content folder at $tmp/none; name it with --content-dir DIR" <<<"$out" ||
    fail "missing content folder: exit $code: $out"
rm -rf "$tmp/moved/share/busgame/content"
out=$("$tmp/moved/bin/busgame" --headless --frames 1 2>&1)
code=$?
[ "$code" -eq 2 ] && grep -qF "no content folder at $tmp/moved/share/busgame/content" <<<"$out" ||
    fail "content removed from the installed tree: exit $code: $out"

[ "$failures" -eq 0 ] && echo "install: all checks passed"
exit "$failures"
