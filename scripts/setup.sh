#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# As root it uses apt-get; otherwise it prints the exact command to run.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libepoxy-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libstb-dev
    libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
    # The window on Mesa: EGL and GL drivers (llvmpipe draws without a GPU or display server).
    libegl1 libegl-mesa0 libgl1-mesa-dri libglx-mesa0 libgbm1
    # The fuzz targets: clang with libFuzzer.
    clang libclang-rt-dev
    # scripts/check_format.sh: the formatting rule.
    clang-format
    # scripts/check_deb.sh: a clean Debian image to install the package into.
    debootstrap
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

cmd="apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: run: sudo apt-get update && sudo $cmd" >&2
    exit 1
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq
$cmd
