#!/usr/bin/python3
"""medium-check on the Toolbox example medium as the maker's command made it:
the menu that its launchers carry is the example's own, every button's
target is verified on both systems, and a medium whose button names a file
that is not there fails the check in that button's row.

usage: check_example.py MEDIUM_CHECK   (the environment names the example's medium and image)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

MEDIUM_CHECK = None
MEDIUM = os.environ["ZUK_EXAMPLE_MEDIUM"]
IMAGE = os.environ["ZUK_EXAMPLE_IMAGE"]

# Each button of the example's description, with the command line that
# Windows receives from a medium at D:\ and the files on the medium that the
# check must have found for each system.
BUTTONS = [
    ("guide", "Read the Guide", 'notepad.exe "D:\\\\Guide.txt"',
     {"windows": ["Guide.txt"], "linux": ["Guide.txt"]}),
    ("install", "Install the Tools", "D:\\\\Tools\\Install Tools.exe",
     {"windows": ["Tools\\Install Tools.exe"], "linux": ["Tools/Install Tools"]}),
    ("samples", "Unpack the Samples",
     'D:\\\\Utils\\unzip.exe "D:\\\\Samples\\samples.zip" -d "C:\\Temp\\Toolbox Samples"',
     {"windows": ["Utils\\unzip.exe", "Samples\\samples.zip"], "linux": ["Utils/unzip", "Samples/samples.zip"]}),
]


def check(medium):
    done = subprocess.run([MEDIUM_CHECK, "--json", medium], capture_output=True, text=True, timeout=240)
    return done.returncode, json.loads(done.stdout)


def copy_of_medium(where):
    copy = os.path.join(where, "medium")
    shutil.copytree(MEDIUM, copy, symlinks=True)
    return copy


class ExampleMedium(unittest.TestCase):
    def test_every_button_of_the_carried_menu_is_verified(self):
        for medium in (MEDIUM, IMAGE):
            with self.subTest(medium=medium):
                status, report = check(medium)
                self.assertEqual(status, 0, json.dumps(report, indent=1, ensure_ascii=False))
                rows = {row["id"]: row for row in report["rows"]}
                self.assertEqual([row["id"] for row in report["rows"]][:len(BUTTONS)], [b[0] for b in BUTTONS])
                for name, caption, line, found in BUTTONS:
                    row = rows[name]
                    self.assertEqual((row["caption"], row["commandLine"]), (caption, line))
                    for system, paths in found.items():
                        on_medium = [f["path"] for f in row[system]["files"] if f["onMedium"]]
                        self.assertEqual(on_medium, paths, f"{name} on {system}")
                        self.assertTrue(row[system]["ok"], row[system])

    def test_a_button_whose_file_is_missing_fails_in_its_row(self):
        for name, path in [("guide", "Guide.txt"), ("install", "Tools/Install Tools.exe"),
                           ("samples", "Samples/samples.zip")]:
            with self.subTest(button=name), tempfile.TemporaryDirectory() as where:
                medium = copy_of_medium(where)
                os.remove(os.path.join(medium, path))
                status, report = check(medium)
                self.assertEqual(status, 1)
                failed = [row["id"] for row in report["rows"]
                          if not (row["windows"]["ok"] and row["linux"]["ok"])]
                self.assertEqual(failed, [name])
                problems = [f["problem"] for f in report["rows"][[b[0] for b in BUTTONS].index(name)]["windows"]["files"]
                            if f["problem"]]
                self.assertEqual(problems, ["falta " + path.replace("/", "\\")])

    def test_launchers_made_from_another_description_are_told_apart(self):
        # The Zukora medium's Linux Setup beside the example's Setup.exe: two menus.
        zukora_setup = os.environ["ZUK_ZUKORA_SETUP"]
        with tempfile.TemporaryDirectory() as where:
            medium = copy_of_medium(where)
            shutil.copyfile(zukora_setup, os.path.join(medium, "Setup"))
            status, report = check(medium)
            self.assertEqual(status, 1)
            setup = next(row for row in report["rows"] if row["id"] == "Setup")
            self.assertIn("Setup leva outro menu que Setup.exe: os dois foram feitos de descrições diferentes",
                          setup["linux"]["problems"])


if __name__ == "__main__":
    MEDIUM_CHECK = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
