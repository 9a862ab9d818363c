#!/usr/bin/python3
"""The Toolbox example medium under Wine, as the maker's command made it: the
tree of its disc image on a CD-ROM drive of the test prefix, its Setup.exe
started from the drive's root as autorun starts it (tests/wine_medium,
discrun.py), Notepad a recorder. The window's title, size and picture, each
button's command line as its program receives it, Alt+U, and the unpacking
with its own prompt, folder, question and viewer.

The example's Windows programs are i686 builds only: where Wine cannot run
32-bit code (winetest.ARCH is not i686) the test says why and ends with 77,
which ctest counts as skipped.
"""

import os
import pathlib
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "wine_medium"))
import discrun  # noqa: E402
import unpackrun  # noqa: E402
import winetest  # noqa: E402
from winetest import wait_until  # noqa: E402

SKIPPED = 77
PICTURE = pathlib.Path(os.environ["ZUK_EXAMPLE_SOURCE"]) / "picture.png"
TOOLBOX = discrun.Disc(pathlib.Path(os.environ["ZUK_EXAMPLE_IMAGE"]), "Toolbox Disc", "Toolbox",
                       "&Unpack the Samples")
W = winetest.windows_path
WM_CLOSE = 0x10
CLIENT = (320, 240)
# The column of medium.toml at 96 dpi (left 892, tops 1300, 1900, 2500, 3015 x 495 twips), as
# [left, top, right, bottom], with the access keys marked; "" is the picture, its one-pixel frame
# just outside the window, so that the picture fills the client area pixel for pixel.
CONTROLS = {
    "Read the &Guide": [59, 80, 260, 113],
    "&Install the Tools": [59, 120, 260, 153],
    "&Unpack the Samples": [59, 160, 260, 193],
    "": [-1, -1, 321, 241],
}
PROMPT = "Choose the folder for the samples:"
QUESTION = "The samples are unpacked. Open the sample viewer now?"
FOLDER = "Toolbox Samples"
INSTALLER = "Install the Tools"
VIEWER = "Toolbox Sample Viewer"


def statics(window):
    return "".join(c["text"] for c in window["children"] if c["class"].lower() == "static")


def rgb(*args):
    return subprocess.run(["convert", *map(str, args), "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


class ExampleOnWine(unittest.TestCase):
    def visible(self, wine, caption):
        """The visible windows with that caption, looked for on the X side first: a probe run while
        a program is still creating its window can hang in Wine."""
        if wine.x_windows_named(caption):
            return [w for w in wine.windows_captioned(caption) if w["visible"]]
        return None

    def close(self, wine, caption):
        wine.probe("send", caption, str(WM_CLOSE), "0", "0")
        wait_until(lambda: not wine.windows_captioned(caption), f"{caption!r} to close")

    def dialog_prompt(self, dialog):
        return [c["text"] for c in dialog["children"] if c["class"].lower() == "static" and c["text"]]

    def test_every_button_from_the_cdrom_drive(self):
        with discrun.DiscRun("example_disc", disc=TOOLBOX) as wine:
            window = wine.start_setup()
            with self.subTest("the window and its picture"):
                self.assertEqual(window["dpi"], 96)
                self.assertEqual(window["client"], [0, 0, *CLIENT])
                self.assertEqual({c["text"]: c["rect"] for c in window["children"]}, CONTROLS)
                self.compare_with_the_picture(wine, window)

            with self.subTest(button="Read the Guide"):
                self.click(wine, "Read the &Guide")
                notepad = wine.wait_for_records(1)[0]
                self.assertEqual(notepad.command, f'notepad.exe "{wine.at(chr(92) + "Guide.txt")}"')
                self.assertEqual(notepad.command, 'notepad.exe "R:\\\\Guide.txt"', "the drive's root doubled")
                self.assertEqual((notepad.show, notepad.use_show), (1, True))

            with self.subTest(button=INSTALLER):
                self.click(wine, "&Install the Tools")
                wine.wait_until_mapped(INSTALLER)
                box = wait_until(lambda: self.visible(wine, INSTALLER), "the installer's box")[0]
                text = statics(box)
                self.close(wine, INSTALLER)
                head, _, line = text.partition("Command line received:\n")
                self.assertTrue(head.startswith("This program installs the Toolbox tools."), text)
                self.assertEqual(line, f'"{wine.at(chr(92) + "Tools" + chr(92) + "Install Tools.exe")}"', text)

            with self.subTest(button="Unpack the Samples, with Alt and its access key"):
                wine.key("alt+u")
                dialog = wait_until(wine.folder_dialog, "the folder dialog after Alt+U")
                wine.wait_until_mapped(dialog["caption"])
                self.assertEqual(self.dialog_prompt(dialog), [PROMPT])
                wine.click_control(dialog, winetest.control_by_text(dialog, "Cancel"))
                wait_until(lambda: wine.folder_dialog() is None, "the folder dialog to close")
                wait_until(lambda: wine.button_enabled("&Unpack the Samples"), "the button enabled again")
                self.assertEqual(wine.other_windows(), [], "no box after the cancel")

            with self.subTest(button="Unpack the Samples"):
                chosen = wine.work / "Área de trabalho com espaço"
                chosen.mkdir()
                dialog = wine.open_folder_dialog()
                self.assertEqual(self.dialog_prompt(dialog), [PROMPT])
                self.assertTrue(wine.choose(dialog, W(chosen)), f"cannot select {chosen} in the folder dialog")
                wine.click_control(dialog, winetest.control_by_text(dialog, "OK"))
                box = wine.wait_for_box()
                self.assertEqual((box["caption"], unpackrun.box_text(box), unpackrun.box_buttons(box)),
                                 ("Toolbox", QUESTION, ["Yes", "No"]))
                with zipfile.ZipFile(wine.medium / "Samples" / "samples.zip") as archive:
                    expected = {name: archive.read(name) for name in archive.namelist()}
                self.assertEqual([p.name for p in chosen.iterdir()], [FOLDER])
                unpacked = {p.name: p.read_bytes() for p in (chosen / FOLDER).iterdir()}
                self.assertEqual(unpacked, expected, "both viewers, whole")
                wine.click_control(box, winetest.control_by_text(box, "&Yes"))
                viewer = wait_until(lambda: self.visible(wine, VIEWER), f"the window {VIEWER!r} after Yes")[0]
                self.assertIn("Started from: " + W(chosen) + "\\" + FOLDER + "\\viewer.exe", statics(viewer))
                self.assertTrue(viewer["zoomed"], "started maximized")
                self.close(wine, VIEWER)

            winetest.settle(1)
            self.assertEqual(len(wine.records()), 1, "no other program started")
            self.assertEqual(wine.other_windows(), [], "no error report")
            self.assertIsNone(wine.setup.poll(), "the launcher is still open")

    def click(self, wine, caption):
        form = wine.main_window()
        wine.click_control(form, winetest.control_by_text(form, caption))

    def compare_with_the_picture(self, wine, window):
        """The client area is the picture, pixel for pixel, wherever no button stands."""
        shot = wine.work.parent / "example_disc-screen.png"
        wine.xdotool("mousemove", "0", "0")
        wine.screenshot(shot)
        x0, y0 = window["origin"]
        width, height = CLIENT
        client = rgb(shot, "-crop", f"{width}x{height}+{x0}+{y0}", "+repage")
        picture = rgb(PICTURE)
        self.assertEqual(len(picture), width * height * 3, "the picture is the window's size")
        buttons = [rect for text, rect in CONTROLS.items() if text]
        differ = [(x, y, client[(y * width + x) * 3:(y * width + x) * 3 + 3].hex())
                  for y in range(height) for x in range(width)
                  if not any(l <= x < r and t <= y < b for l, t, r, b in buttons)
                  and client[(y * width + x) * 3:(y * width + x) * 3 + 3] != picture[(y * width + x) * 3:(y * width + x) * 3 + 3]]
        self.assertEqual(differ[:5], [], f"{len(differ)} pixels differ from the picture (x, y, colour); "
                         f"the screen: {shot}")

if __name__ == "__main__":
    if winetest.ARCH != "i686":
        print(f"skipped: the example's Windows programs are i686 builds, and this machine runs the {winetest.ARCH} "
              "ones (Wine cannot run 32-bit code here, or ZUK_WINE_ARCH asks for x86_64)", file=sys.stderr)
        sys.exit(SKIPPED)
    unittest.main()
