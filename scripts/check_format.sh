#!/usr/bin/env bash
# The formatting rule: every C++ file the repository holds is as clang-format (.clang-format)
# writes it. Prints each file that is not, with its first differences, and exits 1 when there is
# any; `clang-format -i FILE` formats one.
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "format: clang-format is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi
unformatted=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -z "$unformatted" ]; then
    echo "format: every .cpp and .h file is formatted"
    exit 0
fi
while IFS= read -r file; do
    echo "format: $file is not formatted; the first differences:" >&2
    clang-format "$file" | diff -u "$file" - | head -20 >&2
done <<<"$unformatted"
exit 1
