#!/usr/bin/env bash
# Benchmarks the launcher: start to first paint and peak memory against a bare
# Qt window, click to program start, unpacking against unzip alone, the i686
# Setup.exe's start under Wine against a bare Win32 window, and its size and
# imports; then what each piece of start-up and of the readied box costs or
# saves, from runs with it switched on and off. Installs what is missing, builds
# Release copies of its own, runs everything on Xvfb and prints a table of
# medians (also saved to <build>/bench/results.md).
#
# Usage: bench/run.sh
#   ZUK_BUILD_DIR   where the builds and results go (default: build/)
#   ZUK_JOBS        parallel build jobs (default: 2)
#   ZUK_BENCH_ONLY  some measurements alone, comma-separated (bench.py's --only:
#                   paint, click, unpack, unzip, wine, wine-pieces, linux-pieces,
#                   exe, cold); only the builds they need are made
# cold (the start from a slow medium, bench/slowfs) runs as root: it drops
# the page cache before each run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUK_BUILD_DIR:-$top/build}
jobs=${ZUK_JOBS:-2}
only=${ZUK_BENCH_ONLY:-}

# True when the measurement runs: all of them run without ZUK_BENCH_ONLY.
runs() {
    local name wanted
    [ -z "$only" ] && return 0
    for name in ${only//,/ }; do
        for wanted in "$@"; do [ "$name" = "$wanted" ] && return 0; done
    done
    return 1
}

packages=(
    cmake ninja-build g++ libc6-dev pkg-config qt6-base-dev libgl-dev zip unzip imagemagick
    xvfb libx11-dev libxtst-dev libxdamage-dev
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 python3 python3-pefile wine wine64 libfuse3-dev fuse3
)
# Setup.exe ships as an i686 program: Wine runs it with its i386 half where the
# machine runs 32-bit code; elsewhere the x86_64 build of the same sources is
# measured against an x86_64 floor, and the table says so.
if "$top/scripts/runs-i386.sh"; then
    wine_arch=i686
    packages+=(wine32:i386)
else
    wine_arch=x86_64
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${sudo[@]}" dpkg --add-architecture i386
    fi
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
build_with "$top/bench" "$build/bench-tools" --
args=(--linux "$build/bench-linux" --tools "$build/bench-tools" --out "$build/bench" --slowfs "$build/bench-tools/slowfs")
[ -z "$only" ] || args+=(--only "$only")
if runs exe; then
    build_with "$top" "$build/bench-win32" --target Setup -- -DZUK_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake"
    args+=(--win32 "$build/bench-win32")
fi
if runs wine cold; then
    wine_setup="$build/bench-win32"
    if [ "$wine_arch" != i686 ]; then
        wine_setup="$build/bench-win-$wine_arch"
        build_with "$top" "$wine_setup" --target Setup -- -DZUK_TESTS=OFF \
            -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$wine_arch.cmake"
    elif ! runs exe; then
        build_with "$top" "$wine_setup" --target Setup -- -DZUK_TESTS=OFF \
            -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake"
    fi
    build_with "$top/bench/winfloor" "$build/bench-winfloor-$wine_arch" -- \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$wine_arch.cmake"
    args+=(--wine-setup "$wine_setup" --winfloor "$build/bench-winfloor-$wine_arch")
fi
# The same programs with the benchmark's piece switches (core/interfaces/BenchSwitch.h),
# for the pieces' table only; the rows above measure the builds as they ship.
if runs linux-pieces; then
    build_with "$top" "$build/bench-linux-pieces" --target Setup demo_medium -- -DZUK_TESTS=OFF \
        -DZUK_BENCH_SWITCHES=ON
    args+=(--linux-pieces "$build/bench-linux-pieces")
fi
if runs wine-pieces; then
    build_with "$top" "$build/bench-win-$wine_arch-pieces" --target Setup -- -DZUK_TESTS=OFF -DZUK_BENCH_SWITCHES=ON \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$wine_arch.cmake"
    args+=(--wine-pieces "$build/bench-win-$wine_arch-pieces")
fi
runs wine wine-pieces cold && args+=(--wine-arch "$wine_arch")

# The system's own interpreter, which the Debian python packages belong to.
exec /usr/bin/python3 "$top/bench/bench.py" "${args[@]}"
