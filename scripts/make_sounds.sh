#!/usr/bin/env bash
# Makes the game's sound files again (content/sounds/). The files are committed, so building and
# testing never need this; run it after changing scripts/make_sounds.py. It needs python3, sox
# (with its Ogg Vorbis format) and espeak-ng: as root it installs the missing ones with apt-get,
# otherwise it prints the command.
#   scripts/make_sounds.sh            every sound
#   scripts/make_sounds.sh horn door  only these
set -euo pipefail
cd "$(dirname "$0")/.."

tools=(sox libsox-fmt-base espeak-ng)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
    cmd="apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "make_sounds: missing packages: ${missing[*]}" >&2
        echo "make_sounds: run: sudo apt-get update && sudo $cmd" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    $cmd
fi

python3 scripts/make_sounds.py content/sounds "$@"
du -sh content/sounds >&2
