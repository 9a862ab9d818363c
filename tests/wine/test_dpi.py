#!/usr/bin/python3
"""Form1 under Wine at 96, 120, 144 and 192 DPI (LogPixels of a private
prefix): the client size, every control's rectangle from its twips, the
captions inside their buttons in the controls' own font, the font grown with
the DPI, the picture resampled to its frame and the window's icons drawn at
the DPI's sizes. Then a move to a monitor of another DPI (WM_DPICHANGED) and
back. One Wine start per resolution; the
checks read what those starts saw."""

import collections
import pathlib
import subprocess
import unittest

import winetest
from test_window import x_window_icons

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"
BACKGROUND = ASSETS / "background.gif"
TWIPS_PER_INCH = 1440

# The client area is 5340 x 7230 twips; the pixels at each resolution.
CLIENT = {96: (356, 482), 120: (445, 603), 144: (534, 723), 192: (712, 964)}
FORM_CLIENT_TWIPS = (5340, 7230)
# (caption, left, top, width, height) in twips; "" is Picture1.
CONTROLS = [
    ("Readme", 1200, 2880, 3015, 495),
    ("Documentação do Código", 1200, 3480, 3015, 495),
    ("Monografia", 1200, 4080, 3015, 495),
    ("Instalação da JVM", 1200, 4680, 3015, 495),
    ("Instalação do Prolog", 1200, 5280, 3015, 495),
    ("Manual do Usuário", 1200, 5880, 3015, 495),
    ("Descompactar Simulador", 1200, 6480, 3015, 495),
    ("", -120, 0, 5475, 7260),
]
# A classic push button draws a two-pixel bevel inside its edge; a caption
# that fits leaves at least two pixels more on each side.
BEVEL = 2
CAPTION_MARGIN = 4
# Channel difference allowed between the screen and the picture resampled
# here, and the share of channel values that may exceed it (the edges, where
# filters differ in how they make up for the taps beyond the picture).
CHANNEL_TOLERANCE = 6
OUTLIER_SHARE = 0.002


def pixels(twips, dpi):
    """Nearest pixel, halves away from zero."""
    scaled = twips * dpi
    half = TWIPS_PER_INCH // 2
    return (scaled + half) // TWIPS_PER_INCH if scaled >= 0 else -((-scaled + half) // TWIPS_PER_INCH)


def expected_rect(left, top, width, height, dpi):
    return (pixels(left, dpi), pixels(top, dpi), pixels(left + width, dpi), pixels(top + height, dpi))


def rgb(args):
    return subprocess.run(["convert", *args, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout


def scaled_picture(width, height, filter_name):
    return rgb([str(BACKGROUND), "-filter", filter_name, "-resize", f"{width}x{height}!"])


class Seen:
    """What one start showed: the probe's view of Form1 and the client area's pixels."""

    def __init__(self, wine, window, shot_name):
        self.window = window
        shot = wine.work / shot_name
        wine.xdotool("mousemove", "0", "0")
        wine.screenshot(shot)
        x0, y0 = window["origin"]
        width, height = window["client"][2:]
        self.width = width
        self.client = rgb([str(shot), "-crop", f"{width}x{height}+{x0}+{y0}", "+repage"])

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.client[at:at + 3])

    def caption_box(self, rect):
        """[left, top, right, bottom) around the caption's ink inside a button's
        bevel: the pixels that stand out from the button face."""
        left, top, right, bottom = rect
        inner = [(x, y) for y in range(top + BEVEL, bottom - BEVEL) for x in range(left + BEVEL, right - BEVEL)]
        face = collections.Counter(self.pixel(x, y) for x, y in inner).most_common(1)[0][0]
        ink = [(x, y) for x, y in inner if max(abs(a - b) for a, b in zip(self.pixel(x, y), face)) > 64]
        if not ink:
            raise AssertionError(f"no caption drawn in the button at {rect}")
        return (min(x for x, _ in ink), min(y for _, y in ink), max(x for x, _ in ink) + 1, max(y for _, y in ink) + 1)


def suggested_rect(window, dpi):
    """Where the system would put the window at `dpi`: same top-left corner, the
    frame it has now around the client area at that resolution (Wine draws
    frames at one size)."""
    left, top, right, bottom = window["rect"]
    frame_width = (right - left) - window["client"][2]
    frame_height = (bottom - top) - window["client"][3]
    width, height = CLIENT[dpi]
    return [left, top, left + width + frame_width, top + height + frame_height]


class Form1AtEachDpi(unittest.TestCase):
    seen = {}
    moved = {}
    icon_sizes = {}

    @classmethod
    def setUpClass(cls):
        for dpi in sorted(CLIENT):
            wine = winetest.WineRun(f"dpi{dpi}", dpi=dpi, screen="1600x1200").__enter__()
            try:
                cls.seen[dpi] = Seen(wine, wine.start_setup(), "screen.png")
                cls.icon_sizes[f"{dpi} dpi"] = (dpi, cls._icon_sizes(wine))
                if dpi == 96:
                    cls._move_between_monitors(wine)
            finally:
                wine.__exit__(None, None, None)

    @classmethod
    def _move_between_monitors(cls, wine):
        # 96 -> 144 -> 96, as if dragged onto a 150 % monitor and back.
        for step, dpi in enumerate([144, 96]):
            rect = suggested_rect(wine.main_window(), dpi)
            wine.probe("dpichanged", winetest.CAPTION, str(dpi), *map(str, rect))
            winetest.settle(0.5)
            cls.moved[(step, dpi)] = (rect, Seen(wine, wine.main_window(), f"moved{step}.png"))
            cls.icon_sizes[f"moved to {dpi} dpi ({step})"] = (dpi, cls._icon_sizes(wine))

    @staticmethod
    def _icon_sizes(wine):
        [window_id] = wine.x_window_ids()
        return sorted(x_window_icons(wine, window_id))

    def views(self):
        """(label, dpi, Seen) for every resolution and every step of the move."""
        out = [(f"{dpi} dpi", dpi, seen) for dpi, seen in sorted(self.seen.items())]
        out += [(f"moved to {dpi} dpi", dpi, seen) for (_, dpi), (_, seen) in sorted(self.moved.items())]
        return out

    def test_window_reports_its_dpi(self):
        for dpi, seen in self.seen.items():
            with self.subTest(dpi=dpi):
                self.assertEqual(seen.window["dpi"], dpi, "the prefix's LogPixels reached the window")

    def test_client_size(self):
        for label, dpi, seen in self.views():
            with self.subTest(label):
                self.assertEqual(seen.window["client"], [0, 0, *CLIENT[dpi]])
                # Independent of the table above: the twips at this resolution.
                self.assertEqual(tuple(seen.window["client"][2:]),
                                 (pixels(FORM_CLIENT_TWIPS[0], dpi), pixels(FORM_CLIENT_TWIPS[1], dpi)))

    def test_every_control_from_its_twips(self):
        for label, dpi, seen in self.views():
            with self.subTest(label):
                found = {child["text"]: tuple(child["rect"]) for child in seen.window["children"]}
                expected = {caption: expected_rect(*geometry, dpi) for caption, *geometry in CONTROLS}
                self.assertEqual(found, expected)

    def test_captions_fit_their_buttons_in_a_font_grown_with_the_dpi(self):
        # Measured where the user sees it: the caption as the button drew it
        # with its own font (a font object cannot be read from another
        # process). The focused button also carries the focus mark: left out.
        width_at_96 = {}
        for label, dpi, seen in self.views():
            with self.subTest(label):
                buttons = [child for child in seen.window["children"] if child["text"]]
                measured = {button["text"]: (button["rect"], seen.caption_box(button["rect"]))
                            for button in buttons if button["hwnd"] != seen.window["focus"]}
                widest = max(measured, key=lambda text: measured[text][1][2] - measured[text][1][0])
                (left, top, right, bottom), (text_left, text_top, text_right, text_bottom) = measured[widest]
                self.assertGreaterEqual(text_left - left, CAPTION_MARGIN, widest)
                self.assertGreaterEqual(right - text_right, CAPTION_MARGIN, widest)
                self.assertGreaterEqual(text_top - top, CAPTION_MARGIN, widest)
                self.assertGreaterEqual(bottom - text_bottom, CAPTION_MARGIN, widest)
                for text, (_, box) in measured.items():
                    if dpi == 96:
                        width_at_96.setdefault(text, box[2] - box[0])
                    elif text in width_at_96:
                        self.assertAlmostEqual((box[2] - box[0]) / width_at_96[text], dpi / 96, delta=0.12,
                                               msg=f"{text}: the font grows with the DPI")

    def test_picture_resampled_to_its_frame(self):
        for label, dpi, seen in self.views():
            with self.subTest(label):
                width, height = CLIENT[dpi]
                frame = expected_rect(*CONTROLS[-1][1:], dpi)
                inside = (frame[0] + 1, frame[1] + 1, frame[2] - 1, frame[3] - 1)
                inside_width, inside_height = inside[2] - inside[0], inside[3] - inside[1]
                good = scaled_picture(inside_width, inside_height, "Catrom")
                blocky = scaled_picture(inside_width, inside_height, "Point")
                buttons = [expected_rect(*geometry, dpi) for caption, *geometry in CONTROLS if caption]

                compared = outliers = outliers_blocky = 0
                for y in range(1, min(height, inside[1] + inside_height)):  # row 0: the frame's top line
                    covered = sorted((l, r) for l, t, r, b in buttons if t <= y < b)
                    spans, x = [], 0
                    for l, r in covered:
                        spans.append((x, l))
                        x = r
                    spans.append((x, width))
                    for start, stop in spans:
                        shown = seen.client[(y * width + start) * 3:(y * width + stop) * 3]
                        offset = ((y - inside[1]) * inside_width + start - inside[0]) * 3
                        compared += len(shown)
                        outliers += sum(abs(a - b) > CHANNEL_TOLERANCE
                                        for a, b in zip(shown, good[offset:offset + len(shown)]))
                        outliers_blocky += sum(abs(a - b) > CHANNEL_TOLERANCE
                                               for a, b in zip(shown, blocky[offset:offset + len(shown)]))
                self.assertGreater(compared, width * height * 3 // 2)
                self.assertLessEqual(outliers / compared, OUTLIER_SHARE,
                                     f"{outliers} of {compared} channel values off by more than {CHANNEL_TOLERANCE}")
                if dpi != 96:
                    # The tolerance tells filtering from repeated pixels: the
                    # same picture scaled without a filter lies far outside it.
                    self.assertGreater(outliers_blocky / compared, 10 * OUTLIER_SHARE, "the picture is filtered")

    def test_move_takes_the_suggested_rectangle(self):
        for (step, dpi), (rect, seen) in sorted(self.moved.items()):
            with self.subTest(step=step, dpi=dpi):
                self.assertEqual(seen.window["rect"], rect)

    def test_icons_drawn_for_the_dpi(self):
        # Big and small icon, 32 and 16 pixels at 96 dpi, as Wine hands them
        # to the X server: at start and after each move.
        for label, (dpi, sizes) in sorted(self.icon_sizes.items()):
            with self.subTest(label):
                big, small = 32 * dpi // 96, 16 * dpi // 96
                self.assertEqual(sizes, sorted({(small, small), (big, big)}))


if __name__ == "__main__":
    unittest.main()
