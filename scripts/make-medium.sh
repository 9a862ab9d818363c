#!/usr/bin/env bash
# Makes a medium from a maker's folder: the description (medium.toml) and the
# content it names. Builds both launchers with the description's menu built
# in, assembles the medium folder and its disc image for Windows and Linux,
# signs the Windows programs when a certificate is given (ZUK_SIGN_*, see
# the README), and checks the result with medium-check.
#
# usage: make-medium.sh FOLDER [OUTPUT]
#   FOLDER  holds medium.toml (or give the description's own path)
#   OUTPUT  where the medium goes (default: build/media/<folder's name>):
#             OUTPUT/medium/       the folder to copy to a stick or burn
#             OUTPUT/<name>.iso    its disc image
#           and OUTPUT/build/, the build, kept so that the next run is quick.
#
# A description with a fault is refused with its file, line and what is
# wrong, before anything is built. Whatever fails, no medium or image that
# looks whole is left in OUTPUT.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZUK_JOBS:-2}

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: make-medium.sh FOLDER [OUTPUT]" >&2
    exit 2
fi
if [ -d "$1" ]; then
    description=$(cd "$1" && pwd)/medium.toml
else
    description=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fi
if [ ! -f "$description" ]; then
    echo "make-medium.sh: there is no description $description" >&2
    exit 2
fi
folder_name=$(basename "$(dirname "$description")")
out=${2:-$top/build/media/$folder_name}

"$top/scripts/install-deps.sh" run
python=/usr/bin/python3
menu_tool=$top/tools/medium-description/make_menu.py

# What an earlier run made goes first: whatever fails from here on, no
# medium or image that looks whole is left. The image's name is kept in
# OUTPUT/.image, since the next description may name another.
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ -f "$out/.image" ]; then
    old_image=$(head -n 1 "$out/.image")
    case $old_image in */* | "" | . | ..) ;; *) rm -f "$out/$old_image" "$out/$old_image.part" ;; esac
    rm -f "$out/.image"
fi
rm -rf "$out/medium" "$out/medium.part"

# The description, and the content's files that its buttons name, before
# anything is built. (The Zukora demo's content is partly made by the build;
# its files are checked on the assembled medium, as every medium's are.)
if [ "$description" = "$top/medium/medium.toml" ]; then
    "$python" "$menu_tool" check "$description"
else
    "$python" "$menu_tool" check "$description" --content
fi
name=$("$python" "$menu_tool" name "$description")

build=$out/build
cmake_common=(-G Ninja -DZUK_TESTS=OFF "-DZUK_MEDIUM_DESCRIPTION=$description")
if command -v ccache >/dev/null 2>&1; then
    cmake_common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build/win32" "${cmake_common[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-i686.cmake" >/dev/null
cmake --build "$build/win32" -j "$jobs"
cmake -S "$top" -B "$build/linux" "${cmake_common[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DZUK_WIN32_DIR=$build/win32" -DZUK_CHECK_MEDIUM=ON >/dev/null
# The medium, its image, and medium-check on both (part of the build).
cmake --build "$build/linux" -j "$jobs" --target demo_medium disc_image demo_medium_check disc_image_check

cp -a "$build/linux/medium" "$out/medium.part"
mv "$out/medium.part" "$out/medium"
cp "$build/linux/$name.iso" "$out/$name.iso.part"
mv "$out/$name.iso.part" "$out/$name.iso"
printf '%s\n' "$name.iso" > "$out/.image"

echo
"$build/linux/programs/setup-linux/medium-check" "$out/$name.iso"
echo
echo "The medium:      $out/medium"
echo "Its disc image:  $out/$name.iso"
