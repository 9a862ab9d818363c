#!/bin/sh
# Makes the disc image of an assembled medium: ISO 9660 with Joliet, which
# Windows reads for the long and accented names, and Rock Ridge, which keeps
# names and execute bits for Linux. Rock Ridge gets the usual disc modes
# (owner root, readable by all, runnable by all where the file was runnable).
#
# usage: make_image.sh MEDIUM-FOLDER IMAGE [LABEL [APPLICATION]]
#   LABEL        the volume label, what Explorer and the Linux desktop show
#                for the disc (ZUKORA when not given)
#   APPLICATION  the image's application name (Zukora when not given)
set -eu
if [ $# -lt 2 ] || [ $# -gt 4 ] || [ ! -d "$1" ]; then
    echo "usage: make_image.sh MEDIUM-FOLDER IMAGE [LABEL [APPLICATION]]" >&2
    exit 2
fi
medium=$1
image=$2
label=${3:-ZUKORA}
application=${4:-Zukora}

# Written beside and moved in place, so that a failed run leaves no image
# that looks whole. Names on the medium are UTF-8 whatever the locale.
rm -f "$image.part"
xorriso -as mkisofs -quiet -input-charset UTF-8 -output "$image.part" \
    -volid "$label" -appid "$application" -rational-rock -joliet -joliet-long -iso-level 3 \
    "$medium"
mv -f "$image.part" "$image"
