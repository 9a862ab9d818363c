#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Usage: install-deps.sh [run|test]   (run: only what the launcher needs)
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev
    zip unzip xdg-utils xvfb xdotool x11-utils imagemagick fonts-dejavu-core qt6-translations-l10n
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev xorriso
    zlib1g-dev
)
test_packages=(
    libgtest-dev wine64 wine python3-pefile icoutils procps clang libclang-rt-14-dev 7zip
    dbus dbus-daemon at-spi2-core python3-gi libx11-dev libxcb1-dev openbox
)

wanted=("${run_packages[@]}")
[ "${1:-test}" = test ] && wanted+=("${test_packages[@]}")

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
