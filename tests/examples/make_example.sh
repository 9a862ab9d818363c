#!/bin/sh
# The Toolbox example medium as its maker makes it: its folder with the two
# programs that this build made for it (examples/toolbox/bring_programs.sh),
# then the maker's command, scripts/make-medium.sh, on that folder. The
# tests of the example use what it makes: OUT/medium and OUT/Toolbox.iso.
#
# usage: make_example.sh BUILD-FOLDER OUT
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
out=$2
sh "$top/examples/toolbox/bring_programs.sh" "$build" "$out/Toolbox"
"$top/scripts/make-medium.sh" "$out/Toolbox" "$out/made"
