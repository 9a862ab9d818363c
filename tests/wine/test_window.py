#!/usr/bin/python3
"""Form1 as another process and the screen see it under Wine: frame, size and
place, the controls with their geometry, stacking order and styles, no
default button, no way to resize or maximise, clicks beside the buttons
doing nothing, and the client area showing the background picture as placed
inside the picture control's border."""

import pathlib
import struct
import subprocess
import unittest

import winetest

WS_BORDER, WS_TABSTOP, WS_CLIPSIBLINGS = 0x00800000, 0x00010000, 0x04000000
WS_CAPTION, WS_SYSMENU, WS_THICKFRAME = 0x00C00000, 0x00080000, 0x00040000
WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_DISABLED = 0x00020000, 0x00010000, 0x08000000
BS_TYPEMASK, BS_PUSHBUTTON = 0x0F, 0x00
WM_NCHITTEST, WM_NCLBUTTONDBLCLK, WM_SYSCOMMAND = 0x84, 0xA3, 0x112
HTCAPTION, HTSIZING = 2, range(10, 18)  # HTLEFT .. HTBOTTOMRIGHT
SC_MAXIMIZE = 0xF030
DC_HASDEFID = 0x534B

CLIENT = (356, 482)
# Front to back, with the client rectangles at 96 dpi.
STACKING = [
    ("Instalação da JVM", (80, 312, 281, 345)),
    ("Descompactar Simulador", (80, 432, 281, 465)),
    ("Monografia", (80, 272, 281, 305)),
    ("Manual do Usuário", (80, 392, 281, 425)),
    ("Instalação do Prolog", (80, 352, 281, 385)),
    ("Documentação do Código", (80, 232, 281, 265)),
    ("Readme", (80, 192, 281, 225)),
    ("", (-8, 0, 357, 484)),  # Picture1
]
ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"
BACKGROUND = ASSETS / "background.gif"
ICON = ASSETS / "Setup.ico"
PICTURE_OFFSET = (7, -1)  # picture column 7 at client column 0, row 0 at client row 1
BORDER = (0, 0, 0)


def rgb_pixels(image, crop=None):
    args = ["convert", str(image)] + (["-crop", crop, "+repage"] if crop else []) + ["-depth", "8", "rgb:-"]
    return subprocess.run(args, capture_output=True, check=True).stdout


def icon_opacity(ico):
    """Share of the icon's pixels that its 1-bit mask leaves opaque."""
    data = ico.read_bytes()
    width, height = data[6], data[7]
    offset = struct.unpack_from("<I", data, 6 + 12)[0]
    xor_stride = (width * 24 + 31) // 32 * 4
    and_stride = (width + 31) // 32 * 4
    mask = data[offset + 40 + xor_stride * height:][:and_stride * height]
    transparent = sum(bin(mask[row * and_stride + x // 8] >> (7 - x % 8) & 1).count("1")
                      for row in range(height) for x in range(width))
    return 1 - transparent / (width * height)


def x_window_icons(wine, window_id):
    """{(width, height): [ARGB...]} from the window's _NET_WM_ICON property."""
    out = subprocess.run(["xprop", "-id", window_id, "-notype", "-f", "_NET_WM_ICON", "32x", "_NET_WM_ICON"],
                         env=wine.env, capture_output=True, text=True, check=True).stdout
    values = [int(v, 16) for v in out.partition("=")[2].replace(",", " ").split()]
    icons = {}
    while len(values) >= 2:
        width, height = values[:2]
        icons[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


def image_size(image):
    out = subprocess.run(["identify", "-format", "%w %h", str(image)], capture_output=True, text=True, check=True)
    return tuple(int(v) for v in out.stdout.split())


class Form1Window(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = winetest.WineRun("window").__enter__()
        cls.window = cls.wine.start_setup()

    @classmethod
    def tearDownClass(cls):
        cls.wine.__exit__(None, None, None)

    def test_frame_size_and_place(self):
        w = self.window
        self.assertEqual(w["caption"], "Zukora")
        self.assertEqual(w["style"] & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU)
        self.assertEqual(w["style"] & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0, "fixed, no min/max box")
        self.assertEqual(w["client"], [0, 0, *CLIENT])
        self.assertFalse(w["iconic"] or w["zoomed"])
        left, top, right, bottom = w["rect"]
        work_left, work_top, work_right, work_bottom = self.wine.work_area()
        self.assertLessEqual(abs((left - work_left) - (work_right - right)), 1, "centred across")
        self.assertLessEqual(abs((top - work_top) - (work_bottom - bottom)), 1, "centred down")

    def test_window_shows_the_application_icon(self):
        # Wine hands the window's icons to the X server for the taskbar.
        [window_id] = self.wine.x_window_ids()
        icons = x_window_icons(self.wine, window_id)
        self.assertIn((32, 32), list(icons))
        pixels = icons[(32, 32)]
        opaque = sum(1 for argb in pixels if argb >> 24 >= 128) / len(pixels)
        self.assertAlmostEqual(opaque, icon_opacity(ICON), delta=0.1, msg="the car opaque, the rest transparent")

    def test_controls_in_stacking_order(self):
        children = self.window["children"]
        self.assertEqual([(c["text"], tuple(c["rect"])) for c in children], STACKING)
        for child in children:
            with self.subTest(control=child["text"] or "Picture1"):
                style = child["style"]
                self.assertEqual(style & (WS_TABSTOP | WS_CLIPSIBLINGS), WS_TABSTOP | WS_CLIPSIBLINGS)
                self.assertFalse(style & WS_DISABLED)
                if child["text"]:
                    self.assertEqual(child["class"].lower(), "button")
                    self.assertEqual(style & BS_TYPEMASK, BS_PUSHBUTTON, "a plain push button, not the default")
                else:
                    self.assertTrue(style & WS_BORDER, "the picture's one-pixel border")

    def test_no_default_button(self):
        self.assertNotEqual(self.window["defId"] >> 16, DC_HASDEFID)

    def test_cannot_be_resized_or_maximised(self):
        left, top, right, bottom = self.window["rect"]
        for x, y in [(right - 1, bottom - 1), (right - 1, (top + bottom) // 2), ((left + right) // 2, bottom - 1),
                     (left, top)]:
            with self.subTest(edge=(x, y)):
                self.assertNotIn(self.wine.send(WM_NCHITTEST, 0, (y << 16) | x), HTSIZING)
        self.wine.send(WM_NCLBUTTONDBLCLK, HTCAPTION, 0)
        self.wine.send(WM_SYSCOMMAND, SC_MAXIMIZE, 0)
        after = self.wine.main_window()
        self.assertFalse(after["zoomed"])
        self.assertEqual((after["rect"], after["client"]), (self.window["rect"], self.window["client"]))

    def test_clicks_beside_the_buttons_do_nothing(self):
        for x, y in [(20, 20), (40, 300), (300, 470), (180, 228)]:  # the last between two buttons
            self.wine.click_at(self.window, x, y)
        winetest.settle()
        self.assertEqual(self.wine.records(), [])
        self.assertEqual(len(self.wine.windows()), 1)

    def test_client_area_shows_the_picture_in_its_border(self):
        shot = self.wine.work / "screen.png"
        self.wine.xdotool("mousemove", "0", "0")
        self.wine.screenshot(shot)
        x0, y0 = self.window["origin"]
        client = rgb_pixels(shot, f"{CLIENT[0]}x{CLIENT[1]}+{x0}+{y0}")
        picture = rgb_pixels(BACKGROUND)
        picture_width, _ = image_size(BACKGROUND)
        buttons = [rect for text, rect in STACKING if text]

        mismatches = []
        for y in range(CLIENT[1]):
            for x in range(CLIENT[0]):
                if any(l <= x < r and t <= y < b for l, t, r, b in buttons):
                    continue
                at = (y * CLIENT[0] + x) * 3
                seen = tuple(client[at:at + 3])
                if y == 0:
                    expected = BORDER
                else:
                    px, py = x + PICTURE_OFFSET[0], y + PICTURE_OFFSET[1]
                    source = (py * picture_width + px) * 3
                    expected = tuple(picture[source:source + 3])
                if seen != expected:
                    mismatches.append(((x, y), seen, expected))
        self.assertEqual(mismatches[:5], [], f"{len(mismatches)} pixels differ from the picture")


if __name__ == "__main__":
    unittest.main()
