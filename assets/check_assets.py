#!/usr/bin/python3
"""Checks the committed background picture and application icon.

Both files end up inside the executables, where a wrong header shows only as a
blank window or a missing icon, so their format facts are checked here from
the bytes. The picture's row bands are checked on pixels that ImageMagick
decodes.

usage: check_assets.py [assets-folder]   (default: this script's folder)
Prints failures, then "N passed, N failed"; exits 1 when anything failed.
"""

import os
import struct
import subprocess
import sys
import tempfile

GIF_W, GIF_H = 363, 482
SCENE_FIRST, SCENE_LAST = 41, 180
ICON = 72


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {name}" + (f": {detail}" if detail else ""))
        return ok


def gif_blocks(data):
    """Yields ('ext', label, payload) and ('image', descriptor, None) from the
    block stream after the global colour table; raises ValueError on a
    truncated or unknown block."""
    flags = data[10]
    pos = 13 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0)

    def skip_sub_blocks(p):
        payload = bytearray()
        while True:
            if p >= len(data):
                raise ValueError("data sub-blocks run past the end")
            n = data[p]
            payload += data[p + 1:p + 1 + n]
            p += 1 + n
            if n == 0:
                return p, bytes(payload)

    while True:
        if pos >= len(data):
            raise ValueError("no trailer")
        kind = data[pos]
        if kind == 0x3B:
            if pos != len(data) - 1:
                raise ValueError(f"{len(data) - pos - 1} bytes after the trailer")
            return
        if kind == 0x21:
            label = data[pos + 1]
            pos, payload = skip_sub_blocks(pos + 2)
            yield "ext", label, payload
        elif kind == 0x2C:
            descriptor = struct.unpack_from("<HHHHB", data, pos + 1)
            pos += 10
            if descriptor[4] & 0x80:
                pos += 3 * (2 << (descriptor[4] & 7))
            pos, _ = skip_sub_blocks(pos + 1)  # after the LZW minimum code size
            yield "image", descriptor, None
        else:
            raise ValueError(f"unknown block 0x{kind:02x} at offset {pos}")


def check_gif_format(c, data):
    c.check("gif signature GIF89a", data[:6] == b"GIF89a", repr(data[:6]))
    w, h, flags = struct.unpack_from("<HHB", data, 6)
    c.check("gif size 363x482", (w, h) == (GIF_W, GIF_H), f"{w}x{h}")
    c.check("gif global colour table of 256 entries", flags & 0x80 and flags & 7 == 7, f"flags 0x{flags:02x}")
    try:
        blocks = list(gif_blocks(data))
    except (ValueError, struct.error, IndexError) as e:
        c.check("gif block structure", False, str(e))
        return
    images = [b[1] for b in blocks if b[0] == "image"]
    c.check("gif holds one image", len(images) == 1, f"{len(images)} images")
    for left, top, iw, ih, iflags in images[:1]:
        c.check("gif image covers the canvas", (left, top, iw, ih) == (0, 0, GIF_W, GIF_H), f"{left},{top} {iw}x{ih}")
        c.check("gif image not interlaced", not iflags & 0x40)
        c.check("gif image has no local colour table", not iflags & 0x80)
    transparent = [p for kind, label, p in blocks if kind == "ext" and label == 0xF9 and p and p[0] & 1]
    c.check("gif has no transparent colour", not transparent)


def decode_rgb(path, w, h):
    out = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    if len(out) != w * h * 3:
        raise ValueError(f"decoded {len(out)} bytes, expected {w * h * 3}")
    return [[tuple(out[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]


def is_dark_road(p):
    return max(p) < 80 and max(p) - min(p) < 20


def is_yellow(p):
    r, g, b = p
    return r > 180 and g > 140 and b < 110


def check_gif_bands(c, path):
    try:
        rows = decode_rgb(path, GIF_W, GIF_H)
    except (OSError, subprocess.CalledProcessError, ValueError) as e:
        c.check("gif decodes", False, str(e))
        return
    plain = [p for y in list(range(0, SCENE_FIRST)) + list(range(SCENE_LAST + 1, GIF_H)) for p in rows[y]]
    tinted = [p for p in plain if max(p) - min(p) > 8]
    c.check("plain rows are grey", not tinted, f"{len(tinted)} tinted pixels, e.g. {tinted[:3]}")
    levels = sorted({sum(p) // 3 for p in plain})
    c.check("plain rows are a mid grey", 96 <= levels[0] and levels[-1] <= 176, f"levels {levels[0]}..{levels[-1]}")
    c.check("plain rows are finely grained", 3 <= len(levels) and levels[-1] - levels[0] <= 24, f"levels {levels}")

    scene = rows[SCENE_FIRST:SCENE_LAST + 1]
    dark = sum(is_dark_road(p) for row in scene for p in row)
    yellow = sum(is_yellow(p) for row in scene for p in row)
    c.check("scene has a dark road", dark > 5000, f"{dark} dark pixels")
    c.check("scene has a yellow centre line", yellow > 300, f"{yellow} yellow pixels")

    def road_rows(x):
        return [y for y, row in enumerate(scene) if is_dark_road(row[x])]

    left, right = road_rows(2), road_rows(GIF_W - 3)
    crossing = left and right
    c.check("road reaches both side edges", crossing, f"left {len(left)} rows, right {len(right)} rows")
    if crossing:
        l_mid, r_mid = sum(left) / len(left), sum(right) / len(right)
        c.check("road falls to the right", r_mid > l_mid + 20, f"left mid row {l_mid:.0f}, right {r_mid:.0f}")


def check_ico(c, path, data):
    try:
        reserved, kind, count = struct.unpack_from("<HHH", data, 0)
        w, h, colours, res2, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
    except struct.error:
        c.check("ico directory", False, "file too short")
        return
    c.check("ico is an icon with one image", (reserved, kind, count) == (0, 1, 1), f"{reserved},{kind},{count}")
    c.check("ico entry 72x72, no palette", (w, h, colours, res2) == (ICON, ICON, 0, 0), f"{w}x{h} colours {colours}")
    c.check("ico entry 1 plane, 24 bits", (planes, bits) == (1, 24), f"planes {planes} bits {bits}")
    c.check("ico entry spans the rest of the file", offset == 22 and offset + size == len(data), f"{offset}+{size}")

    try:
        hdr = struct.unpack_from("<IiiHHI", data, offset)
    except struct.error:
        c.check("ico bitmap header", False, "file too short")
        return
    c.check("ico bitmap header 72 x (2*72), 24 bits, uncompressed", hdr == (40, ICON, 2 * ICON, 1, 24, 0), str(hdr))
    xor_stride = (ICON * 3 + 3) // 4 * 4
    and_stride = (ICON + 31) // 32 * 4
    xor_at = offset + 40
    and_at = xor_at + xor_stride * ICON
    c.check("ico carries the AND mask", size == 40 + (xor_stride + and_stride) * ICON, f"{size} bytes")
    if len(data) < and_at + and_stride * ICON:
        return

    def transparent(x, y):  # y from the top
        return data[and_at + (ICON - 1 - y) * and_stride + x // 8] & (0x80 >> (x % 8)) != 0

    def colour(x, y):
        o = xor_at + (ICON - 1 - y) * xor_stride + x * 3
        return data[o:o + 3]

    clear = [(x, y) for y in range(ICON) for x in range(ICON) if transparent(x, y)]
    c.check("ico corners are transparent", all(transparent(x, y) for x in (0, ICON - 1) for y in (0, ICON - 1)))
    c.check("ico centre is opaque", not transparent(ICON // 2, ICON // 2))
    share = 1 - len(clear) / ICON**2
    c.check("ico car covers a fair part", 0.25 < share < 0.8, f"{share:.0%} opaque")
    opaque_black = [(x, y) for y in range(ICON) for x in range(ICON)
                    if not transparent(x, y) and colour(x, y) == b"\0\0\0"]
    # Black only where transparent: readers that skip the mask (Qt does for
    # 24-bit icons) can take it back from the colours.
    c.check("ico is black where transparent", all(colour(x, y) == b"\0\0\0" for x, y in clear))
    c.check("ico is never black where opaque", not opaque_black, f"{len(opaque_black)} pixels")
    try:
        geometry = subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True, text=True, check=True)
        c.check("ico decodes with ImageMagick", geometry.stdout == f"{ICON}x{ICON}", geometry.stdout)
    except (OSError, subprocess.CalledProcessError) as e:
        c.check("ico decodes with ImageMagick", False, str(e))


def check_regenerates(c, folder):
    """The committed files are what make_assets.sh makes today, so a change
    to the generator cannot go in without the pictures it draws."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_assets.sh")
    with tempfile.TemporaryDirectory() as out:
        try:
            subprocess.run(["sh", script, out], capture_output=True, check=True)
        except (OSError, subprocess.CalledProcessError) as e:
            c.check("make_assets.sh runs", False, str(e))
            return
        for name in ("background.gif", "Setup.ico"):
            with open(os.path.join(out, name), "rb") as fresh:
                made = fresh.read()
            try:
                with open(os.path.join(folder, name), "rb") as f:
                    same = f.read() == made
            except OSError:
                continue  # already reported as unreadable
            c.check(f"{name} is what make_assets.sh makes", same)


def read(c, path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        c.check(f"{os.path.basename(path)} readable", False, e.strerror)
        return None


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    c = Checks()
    gif = os.path.join(folder, "background.gif")
    data = read(c, gif)
    if data is not None:
        check_gif_format(c, data)
        check_gif_bands(c, gif)
    ico = os.path.join(folder, "Setup.ico")
    data = read(c, ico)
    if data is not None:
        check_ico(c, ico, data)
    check_regenerates(c, folder)
    print(f"{c.passed} passed, {c.failed} failed")
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
