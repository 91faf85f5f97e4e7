#!/usr/bin/env bash
# The browser test (scripts/test.sh --web runs it after the Node scenarios): builds the page,
# serves it on 127.0.0.1 as scripts/serve-web.sh does (the precompressed copies), and has headless
# Chromium (Debian's) play it (web/browser_test.js): the city's first frames, the touch controls
# and the sound, a gamepad, the saves across a reload, a first play through the front end, a
# phone held sideways driven with two fingers, the offline start, a career level played through
# by the autopilot. Arguments pick steps (city address touch gamepad saves frontend phone offline
# autoplay; all of them without). The screenshots and the page's sound go to build-web/
# (browser-shot.png, browser-phone-*.png, browser-sound.wav); what the server sent to
# build-web/browser-server.log.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for p in chromium node-ws; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "browser-test: missing packages: ${missing[*]} (apt-get install them as root)" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends "${missing[@]}"
fi
bash scripts/build-web.sh
port=${BUSGAME_WEB_PORT:-8937}
rm -f build-web/browser-server.log
python3 scripts/serve-web.py build-web "$port" --log build-web/browser-server.log &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    curl -sf -o /dev/null "http://127.0.0.1:$port/busgame.html" && break
    sleep 0.1
done
NODE_PATH=/usr/share/nodejs node web/browser_test.js "http://127.0.0.1:$port" build-web "$@"
