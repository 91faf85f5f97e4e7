#!/usr/bin/env bash
# The layer rule: includes point down only, app -> game -> kit -> engine. Prints every include
# that points up (file:line) and exits 1 when there is any.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
check() {  # check <layer> <layers it must not include...>
    local layer=$1
    shift
    local pattern
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(IFS='|'; echo "$*"))/"
    if grep -rnE "$pattern" "$layer" --include='*.h' --include='*.cpp'; then
        echo "layers: $layer/ includes a layer above it (above)" >&2
        status=1
    fi
}
check engine kit game app
check kit game app
check game app
[ "$status" -eq 0 ] && echo "layers: engine, kit and game include only the layers below them"
exit "$status"
