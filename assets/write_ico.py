#!/usr/bin/python3
"""Writes a one-image icon: 24-bit BMP-style XOR bitmap plus a 1-bit AND mask.

The input is raw RGBA drawn by ImageMagick. A pixel counts as part of the
picture when it is at least half opaque; everything else is transparent in the
mask and black in the colour bitmap, which is what Windows expects of a masked
icon so the XOR step leaves the screen untouched there.

Qt's ICO reader ignores the AND mask of 24-bit icons. So that a reader of that
kind can still recover the mask from the colours alone, no pixel of the
picture itself is pure black: black means transparent and nothing else.

usage: write_ico.py IMAGE.rgba SIZE OUT.ico
"""

import struct
import sys

OPAQUE_FROM = 128
NEAR_BLACK = b"\x01\x01\x01"  # stands in for black inside the picture


def row_stride(bits_per_row):
    return ((bits_per_row + 31) // 32) * 4


def ico_bytes(rgba, size):
    xor_stride = row_stride(size * 24)
    and_stride = row_stride(size)
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):  # both bitmaps are stored bottom-up
        xor_row = bytearray()
        mask_row = bytearray(and_stride)
        for x in range(size):
            r, g, b, a = rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]
            if a >= OPAQUE_FROM:
                xor_row += bytes((b, g, r)) if (r, g, b) != (0, 0, 0) else NEAR_BLACK
            else:
                xor_row += b"\0\0\0"
                mask_row[x // 8] |= 0x80 >> (x % 8)
        xor_row += bytes(xor_stride - len(xor_row))
        xor += xor_row
        mask += mask_row

    # The header's height covers the colour bitmap and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    size = int(sys.argv[2])
    if not 0 < size < 256:
        sys.exit("write_ico: size must be 1..255")
    with open(sys.argv[1], "rb") as f:
        rgba = f.read()
    if len(rgba) != size * size * 4:
        sys.exit(f"write_ico: image has {len(rgba)} bytes, expected {size * size * 4}")
    with open(sys.argv[3], "wb") as f:
        f.write(ico_bytes(rgba, size))


if __name__ == "__main__":
    main()
