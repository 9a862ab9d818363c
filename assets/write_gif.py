#!/usr/bin/python3
"""Writes the background picture as a GIF89a with a full 256-entry palette.

The scene band comes in as raw RGB drawn and reduced to at most 240 colours
by ImageMagick; the grey grain around it is made here from a fixed seed, so
the same bytes come out on every run. The encoder is our own because
ImageMagick shrinks the global colour table to the colours in use, while the
picture is meant to carry a full table of 256 entries.

usage: write_gif.py SCENE.rgb OUT.gif
"""

import struct
import sys

WIDTH, HEIGHT = 363, 482
SCENE_TOP, SCENE_ROWS = 41, 140
PALETTE_SIZE = 256

# The grain: a mid grey with a few levels either side. Kept in the palette as
# exact greys so the plain parts carry no tint from the scene's colours.
GREY_BASE = 138
GREY_SPREAD = 4  # levels either side of the base
SEED = 0x5EED2007


def grain_levels():
    return [GREY_BASE + d for d in range(-GREY_SPREAD, GREY_SPREAD + 1)]


def grain_rows(count, state):
    """Triangular noise (sum of two uniform draws) from a 32-bit xorshift,
    which gives the same sequence on every Python."""
    rows = []
    spread = GREY_SPREAD
    for _ in range(count):
        row = []
        for _ in range(WIDTH):
            pair = []
            for _ in range(2):
                state ^= (state << 13) & 0xFFFFFFFF
                state ^= state >> 17
                state ^= (state << 5) & 0xFFFFFFFF
                pair.append(state % (spread + 1))
            row.append(pair[0] + pair[1])  # 0 .. 2*spread, peaked at spread
        rows.append(row)
    return rows, state


def build_image(scene):
    levels = grain_levels()
    palette = [(g, g, g) for g in levels]
    index_of = {c: i for i, c in enumerate(palette)}

    scene_pixels = []
    for y in range(SCENE_ROWS):
        row = []
        for x in range(WIDTH):
            o = (y * WIDTH + x) * 3
            colour = tuple(scene[o:o + 3])
            if colour not in index_of:
                index_of[colour] = len(palette)
                palette.append(colour)
            row.append(index_of[colour])
        scene_pixels.append(row)
    if len(palette) > PALETTE_SIZE:
        sys.exit(f"write_gif: {len(palette)} colours do not fit a {PALETTE_SIZE}-entry palette")
    palette += [(0, 0, 0)] * (PALETTE_SIZE - len(palette))

    top, state = grain_rows(SCENE_TOP, SEED)
    bottom, _ = grain_rows(HEIGHT - SCENE_TOP - SCENE_ROWS, state)
    # Grain values 0..2*spread are exactly the palette indexes of the grey levels.
    rows = top + scene_pixels + bottom
    return palette, [i for row in rows for i in row]


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.nbits = 0

    def put(self, code, width):
        self.acc |= code << self.nbits
        self.nbits += width
        while self.nbits >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.nbits -= 8

    def finish(self):
        if self.nbits:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


def lzw(indices, min_code_size=8):
    clear = 1 << min_code_size
    end = clear + 1
    bits = BitWriter()
    width = min_code_size + 1
    next_code = end + 1
    table = {}
    bits.put(clear, width)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix << 8) | k
        code = table.get(key)
        if code is not None:
            prefix = code
            continue
        bits.put(prefix, width)
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            # The decoder adds each entry one code later than we do, so it
            # widens after reading the code that follows this one.
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            bits.put(clear, width)
            table.clear()
            width = min_code_size + 1
            next_code = end + 1
        prefix = k
    bits.put(prefix, width)
    bits.put(end, width)
    return bits.finish()


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif_bytes(palette, indices):
    out = bytearray(b"GIF89a")
    # Global table present, 8 bits of colour resolution, not sorted, 2^(7+1) entries.
    out += struct.pack("<HHBBB", WIDTH, HEIGHT, 0x80 | (7 << 4) | 7, 0, 0)
    for r, g, b in palette:
        out += bytes((r, g, b))
    # One image covering the canvas, no local table, not interlaced.
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, WIDTH, HEIGHT, 0)
    out.append(8)
    out += sub_blocks(lzw(indices))
    out.append(0x3B)
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], "rb") as f:
        scene = f.read()
    if len(scene) != WIDTH * SCENE_ROWS * 3:
        sys.exit(f"write_gif: scene has {len(scene)} bytes, expected {WIDTH * SCENE_ROWS * 3}")
    palette, indices = build_image(scene)
    with open(sys.argv[2], "wb") as f:
        f.write(gif_bytes(palette, indices))


if __name__ == "__main__":
    main()
