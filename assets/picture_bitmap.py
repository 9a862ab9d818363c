#!/usr/bin/python3
"""Writes the background picture as an 8-bit Windows bitmap (BMP) for both launchers.

Setup.exe draws its picture with GDI alone: a bitmap resource comes out of
the executable as a DIB section with one call, while a GIF would need the
system's picture object, COM and the imaging codecs before the first paint.
The Linux Setup embeds the same bitmap with its rows top to bottom
(--top-down, a negative height), so that its pixels can be drawn where they
lie in the executable, one byte each, without being decoded or copied.
The GIF stays the one source; this decodes it at build time, palette and
pixels unchanged.

Reads what GIF89a/87a files with one image carry: a global or local colour
table, an interlaced or a plain image, extension blocks (skipped).

usage: picture_bitmap.py [--top-down] PICTURE.gif OUT.bmp
"""

import struct
import sys


class GifError(ValueError):
    pass


def sub_blocks(data, pos):
    """The joined data sub-blocks starting at pos, and the position after them."""
    out = bytearray()
    while True:
        if pos >= len(data):
            raise GifError("data sub-blocks run past the end")
        size = data[pos]
        pos += 1
        if size == 0:
            return bytes(out), pos
        if pos + size > len(data):
            raise GifError("data sub-block runs past the end")
        out += data[pos:pos + size]
        pos += size


def lzw_decode(code_bytes, min_code_size, count):
    clear = 1 << min_code_size
    end = clear + 1
    width = min_code_size + 1
    table = [bytes((i,)) for i in range(clear)] + [b"", b""]
    out = bytearray()
    previous = None
    acc = nbits = pos = 0
    while len(out) < count:
        while nbits < width:
            if pos >= len(code_bytes):
                raise GifError("image data ends before the last pixel")
            acc |= code_bytes[pos] << nbits
            pos += 1
            nbits += 8
        code = acc & ((1 << width) - 1)
        acc >>= width
        nbits -= width
        if code == clear:
            table = table[:end + 1]
            width = min_code_size + 1
            previous = None
            continue
        if code == end:
            break
        if previous is None:
            entry = table[code]
        elif code < len(table):
            entry = table[code]
            table.append(previous + entry[:1])
        elif code == len(table):
            entry = previous + previous[:1]
            table.append(entry)
        else:
            raise GifError(f"code {code} is not in the table")
        out += entry
        previous = entry
        if len(table) == (1 << width) and width < 12:
            width += 1
    if len(out) < count:
        raise GifError(f"image holds {len(out)} pixels, expected {count}")
    return bytes(out[:count])


def deinterlace(indices, width, height):
    rows = [indices[y * width:(y + 1) * width] for y in range(height)]
    order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, height, step)]
    placed = [b""] * height
    for source, target in enumerate(order):
        placed[target] = rows[source]
    return b"".join(placed)


def decode_gif(data):
    """(width, height, palette as [(r, g, b)], one palette index per pixel, rows top to bottom)."""
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise GifError("not a GIF file")
    width, height, flags = struct.unpack_from("<HHB", data, 6)
    pos = 13
    palette = []
    if flags & 0x80:
        size = 2 << (flags & 7)
        palette = [tuple(data[pos + 3 * i:pos + 3 * i + 3]) for i in range(size)]
        pos += 3 * size
    while pos < len(data):
        block = data[pos]
        if block == 0x21:  # extension: label, then sub-blocks
            _, pos = sub_blocks(data, pos + 2)
        elif block == 0x2C:
            left, top, w, h, image_flags = struct.unpack_from("<HHHHB", data, pos + 1)
            pos += 10
            if (left, top, w, h) != (0, 0, width, height):
                raise GifError(f"the image covers {w}x{h}+{left}+{top}, not the whole {width}x{height} canvas")
            if image_flags & 0x80:
                size = 2 << (image_flags & 7)
                palette = [tuple(data[pos + 3 * i:pos + 3 * i + 3]) for i in range(size)]
                pos += 3 * size
            if not palette:
                raise GifError("no colour table")
            min_code_size = data[pos]
            codes, pos = sub_blocks(data, pos + 1)
            indices = lzw_decode(codes, min_code_size, width * height)
            if image_flags & 0x40:
                indices = deinterlace(indices, width, height)
            if max(indices) >= len(palette):
                raise GifError("a pixel names a colour beyond the table")
            return width, height, palette, indices
        elif block == 0x3B:
            break
        else:
            raise GifError(f"unknown block 0x{block:02x} at byte {pos}")
    raise GifError("no image in the file")


def bmp_bytes(width, height, palette, indices, top_down=False):
    """A BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, the palette, 8-bit rows bottom to top
    (or top to bottom, the height then negative)."""
    palette = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    stride = (width + 3) & ~3
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    rows = bytearray()
    for y in (range(height) if top_down else reversed(range(height))):
        rows += indices[y * width:(y + 1) * width] + bytes(stride - width)
    stored_height = -height if top_down else height
    info = struct.pack("<IiiHHIIiiII", 40, width, stored_height, 1, 8, 0, len(rows), 3780, 3780, 256, 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return header + info + table + bytes(rows)


def main():
    args = sys.argv[1:]
    top_down = args[:1] == ["--top-down"]
    if top_down:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    source, target = args
    with open(source, "rb") as f:
        data = f.read()
    try:
        width, height, palette, indices = decode_gif(data)
    except (GifError, struct.error, IndexError) as error:
        sys.exit(f"picture_bitmap: {source}: {error}")
    with open(target, "wb") as f:
        f.write(bmp_bytes(width, height, palette, indices, top_down))


if __name__ == "__main__":
    main()
