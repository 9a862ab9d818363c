#!/usr/bin/env bash
# Builds the launcher. Usage: build.sh [linux|all] [build-folder]
#   linux: the Linux Setup and the demo medium, plus the release Setup.exe beside it
#   all:   also the x86_64 Windows build and every test program (the Windows
#          tests run the i686 programs that ship where the machine runs 32-bit
#          code; the x86_64 build gives them their 64-bit recorder, and their
#          programs where it does not)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-linux}
build=${2:-$top/build}
jobs=${ZUK_JOBS:-2}

cross() {  # cross <arch> <folder> [extra cmake args...]
    local arch=$1 dir=$2
    shift 2
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$arch.cmake" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

if [ "$what" = all ]; then
    # Said every time: a folder that run.sh configured without tests keeps
    # that setting otherwise, and the Wine tests would miss their probes.
    cross i686 "$build/win32" -DZUK_TESTS=ON
    cross x86_64 "$build/win64" -DZUK_TESTS=ON
    tests=ON
    extra=(-DZUK_WIN32_DIR="$build/win32" -DZUK_WIN64_DIR="$build/win64")
else
    cross i686 "$build/win32" -DZUK_TESTS=OFF
    tests=OFF
    extra=(-DZUK_WIN32_DIR="$build/win32")
fi

cmake -S "$top" -B "$build/linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUK_TESTS=$tests "${extra[@]}" >/dev/null
cmake --build "$build/linux" -j "$jobs"
