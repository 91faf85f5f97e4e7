#!/usr/bin/env bash
# Serves the browser build (scripts/build-web.sh) on this machine only, for a person to open:
#   scripts/serve-web.sh [PORT]    then open http://127.0.0.1:PORT/busgame.html (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
if [ ! -f build-web/busgame.html ]; then
    echo "serve-web: no build-web/busgame.html; run scripts/build-web.sh first" >&2
    exit 1
fi
echo "serve-web: http://127.0.0.1:$port/busgame.html" >&2
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
