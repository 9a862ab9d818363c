#!/usr/bin/env bash
# Benchmarks the launcher: start to first paint and peak memory against a bare
# Qt window, click to program start, unpacking against unzip alone, and the
# Windows Setup.exe's size and imports. Installs what is missing, builds
# Release copies of its own, runs everything on Xvfb and prints a table of
# medians (also saved to <build>/bench/results.md).
#
# Usage: bench/run.sh
#   ZUK_BUILD_DIR  where the builds and results go (default: build/)
#   ZUK_JOBS       parallel build jobs (default: 2)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUK_BUILD_DIR:-$top/build}
jobs=${ZUK_JOBS:-2}

packages=(
    cmake ninja-build g++ libc6-dev pkg-config qt6-base-dev libgl-dev zip unzip imagemagick
    xvfb libx11-dev libxtst-dev libxdamage-dev
    g++-mingw-w64-i686 python3 python3-pefile
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi

build_with() {  # build_with <source> <folder> <cmake --build args> -- <cmake configure args>
    local source=$1 dir=$2
    shift 2
    local targets=()
    while [ "$1" != -- ]; do targets+=("$1"); shift; done
    shift
    cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

build_with "$top" "$build/bench-linux" --target Setup demo_medium -- -DZUK_TESTS=OFF
build_with "$top" "$build/bench-win32" --target Setup -- -DZUK_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake"
build_with "$top/bench" "$build/bench-tools" --

# The system's own interpreter, which the Debian python packages belong to.
exec /usr/bin/python3 "$top/bench/bench.py" --linux "$build/bench-linux" --win32 "$build/bench-win32" \
    --tools "$build/bench-tools" --out "$build/bench"
