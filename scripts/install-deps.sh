#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Usage: install-deps.sh [run|test]   (run: only what the launcher needs)
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev
    zip unzip xdg-utils xvfb xdotool x11-utils imagemagick fonts-dejavu-core qt6-translations-l10n
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev xorriso osslsigncode openssl
    zlib1g-dev libx11-dev qt6-wayland python3
)
test_packages=(
    libgtest-dev wine64 wine python3-pefile icoutils procps clang libclang-rt-14-dev 7zip
    dbus dbus-daemon at-spi2-core python3-gi libxcb1-dev openbox zenity weston debootstrap unicode-data
    x11-xserver-utils libfuse3-dev fuse3 xz-utils util-linux-extra
    softhsm2 libengine-pkcs11-openssl
)

wanted=("${run_packages[@]}")
if [ "${1:-test}" = test ]; then
    wanted+=("${test_packages[@]}")
    # The Windows programs that ship are 32-bit: Wine runs them with its i386
    # half, as 64-bit Windows runs 32-bit programs. Where the kernel cannot
    # run 32-bit code itself (not at all, or only through an emulator that
    # someone registered with binfmt_misc, at a fraction of the speed), that
    # half is left out: the Windows tests run the x86_64 builds of the same
    # sources, and the i686 set runs the i686 programs in an emulated i386
    # userland of its own (tests/wine_i686), never with i386 packages here.
    if "$(dirname "$0")/runs-i386.sh"; then
        wanted+=(wine32:i386)
    else
        echo "This machine's kernel does not run 32-bit x86 programs itself: wine32 is left out; the Windows tests run the x86_64 builds, the i686 set runs the i686 programs emulated."
    fi
fi

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
