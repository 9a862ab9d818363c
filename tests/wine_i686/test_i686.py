#!/usr/bin/python3
"""The i686 set: the medium's i686 programs, the very files of Zukora.iso's
tree, run as 32-bit Windows programs, on this machine's Wine where its kernel
runs 32-bit code, else emulated in an i386 userland (see i686run.py). A few
strong tests; the x86_64 twins keep the wide tables.

- Window: Setup.exe's window at its size, and its client area pixel for
  pixel as the x86_64 twin's shows it.
- Disc: every button from the disc's root, on the disc's own programs: the
  six command lines as the programs receive them, "Descompactar Simulador"
  with the disc's unzip.exe onto a folder with accents and blanks, Yes
  starting the unpacked zuk.exe (tests/wine_medium/test_disc.py's walk).
- DamagedArchive: a copy of the disc whose archive is damaged after zuk.exe:
  the warning, and nothing unpacked.
- UnzipRows: the disc's unzip.exe on a few rows of the archive table: ZIP64,
  names equal but for case, names beyond Latin-1.

Each checks that the processes ran the i686 images: the machine in the PE
header of the file that the process has mapped as its image, and the Linux
program running it (Wine's 32-bit loader, or the emulator).
"""

import json
import os
import shutil
import subprocess
import sys
import unittest

import i686run  # before the Wine harness: it decides where the set runs
import images
import discrun
import test_disc
import test_unzip
import test_window
import unpackrun
import winetest
import zip_table
from winetest import wait_until

HERE = i686run.HERE
W = winetest.windows_path
SIMULATOR_TITLE = test_disc.SIMULATOR


def client_pixels(shot, window):
    x0, y0 = window["origin"]
    width, height = test_window.CLIENT
    return test_window.rgb_pixels(shot, f"{width}x{height}+{x0}+{y0}")


def pixel_differences(a, b):
    width = test_window.CLIENT[0]
    return [((i // 3) % width, (i // 3) // width) for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] != b[i:i + 3]]


class Window(unittest.TestCase):
    def test_size_and_picture_as_the_x86_64_twin(self):
        work = i686run.WORK
        twin_shot = work / "i686-twin-screen.png"
        shot = work / "i686-screen.png"
        # The twin first, on the host's 64-bit Wine; the suite's shared prefix is held by this test.
        env = {k: v for k, v in os.environ.items() if k != "ZUK_WINE_USERLAND_COMMANDS"}
        env["ZUK_WINE_WORK"] = os.environ["ZUK_WINE_SUITE_WORK"]
        twin = subprocess.run([sys.executable, str(HERE / "twin_window.py"), str(twin_shot)], env=env,
                              capture_output=True, text=True, timeout=winetest.LIMIT_S * 3)
        self.assertEqual(twin.returncode, 0, f"the x86_64 twin's run failed:\n{twin.stderr}")
        twin = json.loads(twin.stdout.splitlines()[-1])
        self.assertEqual(twin["ran"], ["x86_64 image, 64-bit wine64"], "the twin is the x86_64 build")

        with i686run.I686DiscRun("i686_window") as wine:
            window = wine.start_setup()
            self.assertEqual(i686run.what_ran(wine.medium / "Setup.exe"), [i686run.expected_run()])
            self.assertEqual(window["client"], [0, 0, *test_window.CLIENT])
            self.assertEqual((window["rect"][2] - window["rect"][0], window["rect"][3] - window["rect"][1]),
                             (twin["window"]["rect"][2] - twin["window"]["rect"][0],
                              twin["window"]["rect"][3] - twin["window"]["rect"][1]), "the frame's size")
            self.assertEqual([(c["text"], c["rect"]) for c in window["children"]],
                             [(c["text"], c["rect"]) for c in twin["window"]["children"]], "the controls")
            wine.xdotool("mousemove", "0", "0")
            wine.screenshot(shot)
            ours, theirs = client_pixels(shot, window), client_pixels(twin_shot, twin["window"])
            self.assertEqual(len(ours), len(theirs))
            differ = pixel_differences(ours, theirs)
            self.assertEqual(differ[:5], [], f"{len(differ)} pixels of the client area differ from the twin's "
                                             f"(screens kept: {shot}, {twin_shot})")
        shot.unlink()
        twin_shot.unlink()


class Disc(test_disc.Disc):
    """test_disc's walk through every button, with the images of the programs that stay open checked."""

    def close(self, wine, caption):
        image = self.images_by_caption.get(caption)
        if image is not None:
            self.ran[caption] = i686run.what_ran(image)
        super().close(wine, caption)

    def test_every_button_from_the_root_of_the_disc(self):
        with i686run.I686DiscRun("i686_disc") as wine:
            utils = wine.medium / "Utils"
            self.images_by_caption = {
                "Instalação da JVM": utils / "jre-6u3-windows-i586-p.exe",
                "Instalação do Prolog": utils / "Prolog 5.6.57.exe",
                SIMULATOR_TITLE: wine.work / "Área de trabalho com espaço ção" / "ZUK" / "zuk.exe",
            }
            self.ran = {}
            self.every_button(wine)
            self.ran["Setup.exe"] = i686run.what_ran(wine.medium / "Setup.exe")
            # Those that ended before they could be looked at: their files are the i686 ones.
            for short_lived in ["Utils/unzip.exe", "Utils/FoxitReader.exe"]:
                self.assertEqual(images.pe_machine(wine.medium / short_lived), images.I386, short_lived)
        expected = [i686run.expected_run()]
        self.assertEqual(self.ran, {name: expected for name in [*self.images_by_caption, "Setup.exe"]})


class DamagedArchive(unittest.TestCase):
    def test_the_warning_and_nothing_unpacked(self):
        with i686run.I686DiscRun("i686_damaged", copy_to="C:\\Cópia danificada\\Mídia Zukora") as wine:
            archive = wine.medium / "Simulador" / "bin" / "ZUK.zip"
            damaged = zip_table.spoiled_after_the_simulator(wine.work)
            archive.unlink()
            shutil.move(damaged, archive)
            chosen = wine.work / "Pasta com espaço é"
            chosen.mkdir()
            wine.start_setup()
            wine.choose_and_confirm(chosen)
            box = wine.wait_for_box()
            self.assertEqual(unpackrun.box_text(box), unpackrun.WARNING)
            self.assertEqual(unpackrun.box_buttons(box), ["OK"])
            self.assertEqual(list(chosen.iterdir()), [], "nothing unpacked, no staging folder left")
            self.assertEqual(i686run.what_ran(wine.medium / "Setup.exe"), [i686run.expected_run()])
            wine.click_control(box, winetest.control_by_text(box, "OK"))
            wait_until(lambda: wine.other_windows() == [], "the warning to close")
            self.assertTrue(wine.button_enabled(unpackrun.UNPACK))
            self.assertEqual(wine.records(), [], "nothing started")


class UnzipRows(test_unzip.UnzipTool):
    """The disc's own unzip.exe; only test_a_few_rows is run from here (the class's other tests
    are the wide tables of tests/wine_medium)."""
    ROWS = ["Python forced ZIP64", "65,536 entries", "names equal but for case",
            "names equal but for case: Greek with tonos", "names Windows keeps apart"]

    @classmethod
    def setUpClass(cls):
        cls.unzip = i686run.WORK / "unzip-do-disco" / "unzip.exe"
        shutil.rmtree(cls.unzip.parent, ignore_errors=True)
        cls.unzip.parent.mkdir(parents=True)
        discrun.extract(discrun.DISC_IMAGE, "/Utils/unzip.exe", cls.unzip)
        assert images.pe_machine(cls.unzip) == images.I386, "the disc's unzip.exe is the i686 build"
        if i686run.NATIVE:
            assert images.elf_class(cls.loader) == 32, f"{cls.loader} is Wine's 32-bit loader"
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        discrun.remove(cls.unzip.parent)

    def test_a_few_rows(self):
        table = {name: (make, expected) for name, make, expected in zip_table.TABLE}
        self.assertEqual([name for name in self.ROWS if name not in table], [], "rows of the table")
        with self.wine_run("i686_unzip") as wine:
            for name in self.ROWS:
                make, expected = table[name]
                expected = zip_table.expected_on(expected, "windows")
                with self.subTest(archive=name):
                    case = wine.work / name.replace(".", "").replace(" ", "_").replace(",", "").replace(":", "")
                    case.mkdir()
                    folder = case / "Escolhida com espaço" / "ZUK"
                    status, out, err, archive = self.unpack_into(wine, case, make, folder)
                    if isinstance(expected, zip_table.Files):
                        self.assertEqual((status, err), (0, ""), out)
                        self.assertEqual(self.files_in(folder), dict(expected))
                    else:
                        self.assert_refused((status, out, err), expected, archive)
                        self.assertFalse(folder.exists(), "nothing is written for a refused archive")
                    self.assert_nothing_beside(folder)


if __name__ == "__main__":
    unittest.main()
