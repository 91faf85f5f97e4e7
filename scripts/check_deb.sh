#!/usr/bin/env bash
# Installs the game's .deb into a clean Debian 12 image and starts it there: debootstrap makes a
# minimal system in a temporary folder, apt installs the package with the dependencies it declares,
# and `busgame --headless --frames 10` must exit 0. Needs root and the Debian mirror.
#   scripts/check_deb.sh [PACKAGE.deb]   (default: the one `cpack` made in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls build/busgame_*_amd64.deb | head -1)}
root=$(mktemp -d /tmp/busgame-clean-XXXXXX)
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$root" "$root.log"
}
trap cleanup EXIT
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.log" 2>&1 ||
    { tail -20 "$root.log"; exit 1; }
cp "$deb" "$root/tmp/busgame.deb"
mount -t proc proc "$root/proc"
chroot "$root" /bin/sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends /tmp/busgame.deb >/dev/null'
chroot "$root" /bin/sh -c 'cd /tmp && busgame --headless --frames 10 --data-dir /tmp/saves'
echo "check_deb: $(basename "$deb") installed and started on a clean Debian 12 image"
