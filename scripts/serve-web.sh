#!/usr/bin/env bash
# Serves the browser build (scripts/build-web.sh) on this machine only, for a person to open:
#   scripts/serve-web.sh [PORT]    then open http://127.0.0.1:PORT/busgame.html (default 8080)
# Precompressed copies go to browsers that take them (scripts/serve-web.py). A phone on the same
# network needs the page served over HTTPS (service workers and full screen want a secure page).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
if [ ! -f build-web/busgame.html ]; then
    echo "serve-web: no build-web/busgame.html; run scripts/build-web.sh first" >&2
    exit 1
fi
echo "serve-web: http://127.0.0.1:$port/busgame.html" >&2
exec python3 scripts/serve-web.py build-web "$port"
