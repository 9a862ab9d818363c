#!/usr/bin/python3
"""Splits a one-image .ico into the two resources that carry it in an executable.

RT_ICON holds the image exactly as the .ico stores it (BITMAPINFOHEADER, colour
bitmap, mask); RT_GROUP_ICON holds a GRPICONDIR whose one entry repeats the
.ico's directory entry but names the image by resource ID instead of by file
offset. Setup.rc includes both files by name, so the image ID is fixed here.

usage: icon_resources.py ICON.ico IMAGE_ID OUT_DIR
"""

import pathlib
import struct
import sys

ICONDIR = struct.Struct("<HHH")
ICONDIRENTRY = struct.Struct("<BBBBHHII")
GRPICONDIRENTRY = struct.Struct("<BBBBHHIH")


def split_icon(data, image_id):
    reserved, kind, count = ICONDIR.unpack_from(data, 0)
    if reserved != 0 or kind != 1 or count != 1:
        raise ValueError(f"expected an icon with one image, got type {kind} with {count}")
    width, height, colours, zero, planes, bits, size, offset = ICONDIRENTRY.unpack_from(data, ICONDIR.size)
    image = data[offset:offset + size]
    if len(image) != size:
        raise ValueError("icon image runs past the end of the file")
    group = ICONDIR.pack(0, 1, 1) + GRPICONDIRENTRY.pack(width, height, colours, zero, planes, bits, size, image_id)
    return image, group


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    source, image_id, out_dir = pathlib.Path(sys.argv[1]), int(sys.argv[2]), pathlib.Path(sys.argv[3])
    try:
        image, group = split_icon(source.read_bytes(), image_id)
    except ValueError as error:
        sys.exit(f"icon_resources: {source}: {error}")
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / "icon_image.bin").write_bytes(image)
    (out_dir / "icon_group.bin").write_bytes(group)


if __name__ == "__main__":
    main()
