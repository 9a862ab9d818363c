#!/usr/bin/python3
"""A medium's description as its maker writes it by hand: a good one is
taken, and each fault of a table of bad ones is refused with the file, the
line and what is wrong. The maker's command builds nothing from a bad one
and leaves no medium that looks whole.

usage: test_descriptions.py MAKE_MEDIUM_SCRIPT
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

TOP = pathlib.Path(__file__).resolve().parents[2]
MAKE_MENU = TOP / "tools" / "medium-description" / "make_menu.py"
MAKE_MEDIUM = None

# A small medium of three buttons; each case below changes one line of it.
GOOD = """\
[medium]
name = "Sample"
volume = "SAMPLE"

[window]
title = "Sample Disc"
width = 4800
height = 3600
picture = "picture.gif"
icon = "sample.ico"

[version]
product = "Sample"
version = "1.2"

[[button]]
name = "guide"
text = "Read the Guide"
key = "G"
place = [900, 1200, 3000, 495]
kind = "system-document"
program = "notepad"
document = "Guide.txt"

[[button]]
name = "install"
text = "Install"
place = [900, 1800, 3000, 495]
kind = "program"
program = "Tools/setup.exe"

[[button]]
name = "samples"
text = "Unpack the Samples"
place = [900, 2400, 3000, 495]
kind = "unpack"
archive = "Samples/samples.zip"
folder = "Samples"
program = "viewer.exe"
prompt = "Choose a folder:"
question = "Open the viewer?"
warning = "The samples could not be unpacked."
"""


def line_of(text, piece, nth=1):
    """The number of the line that holds `piece` for the nth time, counted from 1."""
    for number, line in enumerate(text.splitlines(), start=1):
        if piece in line:
            nth -= 1
            if nth == 0:
                return number
    raise AssertionError(f"{piece!r} is not in the description")


def replace(old, new):
    def change(text):
        assert old in text, old
        return text.replace(old, new, 1)
    return change


def insert_after(anchor, new):
    return replace(anchor, anchor + "\n" + new)


def drop(line):
    return replace(line + "\n", "")


# What is changed, the line that the message must name (by a piece of it in
# the changed text, or the piece and which time it stands there), and a
# piece of the message.
CASES = [
    ("an unknown key", insert_after('title = "Sample Disc"', 'colour = "blue"'),
     'colour = "blue"', 'unknown key "colour" in [window]'),
    ("an unknown table", insert_after('version = "1.2"', '\n[sound]\nfile = "x.wav"'),
     "[sound]", 'unknown table "sound"'),
    ("an unknown kind", replace('kind = "program"', 'kind = "shortcut"'),
     'kind = "shortcut"', "unknown kind 'shortcut'"),
    ("a key of another kind", insert_after('program = "Tools/setup.exe"', 'document = "Other.txt"'),
     'document = "Other.txt"', "has no meaning for a button of kind 'program'"),
    ("a document the content lacks", replace('document = "Guide.txt"', 'document = "Manual.txt"'),
     'document = "Manual.txt"', "the document 'Manual.txt' is not on the medium"),
    ("a program the content lacks", replace('"Tools/setup.exe"', '"Tools/install.exe"'),
     'program = "Tools/install.exe"', "the program 'Tools/install.exe' is not on the medium"),
    ("a button outside the window", replace("[900, 2400, 3000, 495]", "[900, 3400, 3000, 495]"),
     "[900, 3400, 3000, 495]", 'button "samples" at [900, 3400, 3000, 495] lies outside the window (4800 x 3600'),
    ("a button over another", replace("[900, 1800, 3000, 495]", "[900, 1500, 3000, 495]"),
     "[900, 1500, 3000, 495]", 'button "install" at [900, 1500, 3000, 495] lies over button "guide"'),
    ("a text the window cannot show", replace('text = "Install"', 'text = "Install\\nnow"'),
     'text = "Install\\nnow"', '"text" holds the control character U+000A, which the window cannot show'),
    ("an empty text", replace('title = "Sample Disc"', 'title = " "'),
     'title = " "', '"title" is empty'),
    ("an unpacking button without its archive", drop('archive = "Samples/samples.zip"'),
     ("[[button]]", 3), 'button "samples" of kind \'unpack\' lacks "archive"'),
    ("an unpacking button without its program", drop('program = "viewer.exe"'),
     ("[[button]]", 3), 'button "samples" of kind \'unpack\' lacks "program"'),
    ("an archive without the program", replace('program = "viewer.exe"', 'program = "browser.exe"'),
     'archive = "Samples/samples.zip"', "the archive holds no 'browser.exe'"),
    ("a picture that cannot be read", replace('picture = "picture.gif"', 'picture = "broken.gif"'),
     'picture = "broken.gif"', "the picture 'broken.gif' cannot be read"),
    ("a picture of another format", replace('picture = "picture.gif"', 'picture = "sample.ico"'),
     'picture = "sample.ico"', "the picture must be a GIF, PNG or BMP file"),
    ("an access key that is no letter of the text", replace('key = "G"', 'key = "Q"'),
     'key = "Q"', "the access key 'Q' is not a letter of the text 'Read the Guide'"),
    ("a Windows path", replace('"Tools/setup.exe"', '"Tools\\\\setup.exe"'),
     "Tools\\\\setup.exe", 'must be a path from the medium\'s root written with "/"'),
    ("a path out of the medium", replace('document = "Guide.txt"', 'document = "../Guide.txt"'),
     'document = "../Guide.txt"', "has an empty, \".\" or \"..\" part"),
    ("a version that is no version", replace('version = "1.2"', 'version = "one"'),
     'version = "one"', '"version" must be up to four numbers'),
    ("a content that brings what the build makes", replace('volume = "SAMPLE"', 'volume = "SAMPLE"\ncontent = "made"'),
     'content = "made"', "the content holds 'autorun.inf', which the build makes for every medium"),
    ("no TOML", replace('width = 4800', 'width = 4800 twips'),
     "width = 4800 twips", "not TOML"),
]


class Fixture:
    """A maker's folder: the description beside its picture, icon and content."""

    def __init__(self, text=GOOD):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="zuk-description-")) / "Sample medium"
        content = self.folder / "content"
        (content / "Tools").mkdir(parents=True)
        (content / "Samples").mkdir()
        (content / "Guide.txt").write_text("The guide.\r\n")
        (content / "Tools" / "setup.exe").write_bytes(b"MZ" + bytes(62))
        with zipfile.ZipFile(content / "Samples" / "samples.zip", "w") as z:
            z.writestr("viewer.exe", b"MZ" + bytes(62))
        subprocess.run(["convert", "-size", "320x240", "xc:#336699", f"GIF:{self.folder / 'picture.gif'}"], check=True)
        (self.folder / "broken.gif").write_bytes(b"GIF89a" + bytes(10))
        # Another content folder, one that brings a file of its own that the build makes.
        shutil.copytree(content, self.folder / "made")
        (self.folder / "made" / "autorun.inf").write_text("[autorun]\r\nopen=Other.exe\r\n")
        shutil.copyfile(TOP / "assets" / "Setup.ico", self.folder / "sample.ico")
        self.description = self.folder / "medium.toml"
        self.description.write_text(text, encoding="utf-8")

    def check(self):
        return subprocess.run(["/usr/bin/python3", str(MAKE_MENU), "check", str(self.description), "--content"],
                              capture_output=True, text=True, timeout=60)

    def remove(self):
        shutil.rmtree(self.folder.parent, ignore_errors=True)


class Descriptions(unittest.TestCase):
    def test_the_good_description_is_taken_and_written(self):
        fixture = Fixture()
        self.addCleanup(fixture.remove)
        checked = fixture.check()
        self.assertEqual((checked.returncode, checked.stderr), (0, ""))
        out = fixture.folder.parent / "written"
        written = subprocess.run(["/usr/bin/python3", str(MAKE_MENU), "write", str(fixture.description), str(out)],
                                 capture_output=True, text=True, timeout=60)
        self.assertEqual(written.returncode, 0, written.stderr)
        menu = (out / "menu.txt").read_text(encoding="utf-8").splitlines()
        self.assertEqual(menu[0], "launcher-menu\t1")
        self.assertIn("button\tguide\t900\t1200\t3000\t495\tRead the Guide\tG", menu)
        self.assertIn("document\t1\tnone\tLnotepad.exe\tL \tQ\tF\tL\\\\Guide.txt\tQ", menu)
        self.assertIn("unpack\t1\t3\t\\\\Utils\\\\unzip.exe\t\\\\Samples\\\\samples.zip\tSamples\tviewer.exe\t"
                      "Choose a folder:\tOpen the viewer?\tThe samples could not be unpacked.", menu)
        # No picture place given: the picture fills the window, its one-pixel frame just outside.
        self.assertIn("picture\tPicture1\t-15\t-15\t4830\t3630", menu)
        self.assertEqual(menu[-1], "end")
        # What Windows reads of the medium names it.
        self.assertIn(b"label=Sample\r\n", (out / "autorun.inf").read_bytes())

    def test_buttons_without_a_place_stand_in_a_centred_column(self):
        text = GOOD
        for place in ("[900, 1200, 3000, 495]", "[900, 1800, 3000, 495]", "[900, 2400, 3000, 495]"):
            text = text.replace(f"place = {place}\n", "")
        fixture = Fixture(text)
        self.addCleanup(fixture.remove)
        out = fixture.folder.parent / "written"
        subprocess.run(["/usr/bin/python3", str(MAKE_MENU), "write", str(fixture.description), str(out)], check=True)
        buttons = [line.split("\t")[2:6] for line in (out / "menu.txt").read_text().splitlines()
                   if line.startswith("button\t")]
        # 3015 wide, 495 high, 105 apart; (4800 - 3015) / 2 across, (3600 - 1695) / 2 down.
        self.assertEqual(buttons, [["892", "952", "3015", "495"], ["892", "1552", "3015", "495"],
                                   ["892", "2152", "3015", "495"]])

    def test_each_fault_names_the_file_and_its_line(self):
        for title, change, piece, message in CASES:
            with self.subTest(title):
                text = change(GOOD)
                fixture = Fixture(text)
                try:
                    checked = fixture.check()
                finally:
                    fixture.remove()
                self.assertEqual(checked.returncode, 1, checked.stderr)
                said = checked.stderr.strip()
                self.assertEqual(len(said.splitlines()), 1, said)
                line = line_of(text, *piece) if isinstance(piece, tuple) else line_of(text, piece)
                where = f"{fixture.description}:{line}: "
                self.assertTrue(said.startswith(where), f"{said!r} does not start with {where!r}")
                self.assertIn(message, said)


class MakersCommand(unittest.TestCase):
    def test_a_bad_description_builds_nothing_and_leaves_no_medium(self):
        fixture = Fixture(replace('document = "Guide.txt"', 'document = "Manual.txt"')(GOOD))
        self.addCleanup(fixture.remove)
        out = fixture.folder.parent / "out"
        # What an earlier run left there goes too: it is not this description's medium.
        (out / "medium").mkdir(parents=True)
        (out / "Old.iso").write_bytes(b"an old image")
        (out / ".image").write_text("Old.iso\n")
        made = subprocess.run(["bash", MAKE_MEDIUM, str(fixture.folder), str(out)], capture_output=True, text=True,
                              timeout=600)
        self.assertEqual(made.returncode, 1, made.stdout + made.stderr)
        self.assertIn(f"{fixture.description}:{line_of(GOOD, 'document = ')}: button \"guide\": the document "
                      "'Manual.txt' is not on the medium", made.stderr)
        self.assertFalse((out / "build").exists(), "a build was configured from a bad description")
        self.assertEqual(sorted(p.name for p in out.iterdir()), [])


if __name__ == "__main__":
    MAKE_MEDIUM = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
