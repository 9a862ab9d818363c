#!/bin/sh
# Copies this example medium's folder to FOLDER with the two programs that
# its content names, which this project builds from its stand-ins: the
# installer "Tools/Install Tools.exe", and the samples archive
# "Samples/samples.zip" with the viewer for Windows (viewer.exe) and for
# Linux (viewer). FOLDER is then a maker's folder like any other:
#
#   ./scripts/build.sh all && sh examples/toolbox/bring_programs.sh build /tmp/toolbox &&
#   ./scripts/make-medium.sh /tmp/toolbox
#
# usage: bring_programs.sh BUILD-FOLDER FOLDER
set -eu
if [ $# -ne 2 ] || [ ! -d "$1" ]; then
    echo "usage: bring_programs.sh BUILD-FOLDER FOLDER" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
target=$2
windows=$build/win32/medium-programs/examples/toolbox
linux_viewer=$build/linux/examples/toolbox/viewer
for file in "$windows/Tools/Install Tools.exe" "$windows/Samples/viewer.exe" "$linux_viewer"; do
    [ -f "$file" ] || { echo "bring_programs.sh: $file is missing: build the project first" >&2; exit 1; }
done

rm -rf "$target"
mkdir -p "$target"
cp -R "$here/." "$target/"
rm -f "$target/bring_programs.sh" "$target/README.md"
cp "$windows/Tools/Install Tools.exe" "$target/content/Tools/"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$windows/Samples/viewer.exe" "$linux_viewer" "$work/"
chmod 755 "$work/viewer.exe" "$work/viewer"
(cd "$work" && zip -q -X "samples.zip" viewer.exe viewer)
mkdir -p "$target/content/Samples"
mv "$work/samples.zip" "$target/content/Samples/samples.zip"
