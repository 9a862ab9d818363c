#!/usr/bin/python3
"""Shows that the layer check fails on includes against its table.

The project's sources and the table are copied into a scratch folder; the
copy passes as it is, and each row below adds one wrong include to one of its
files (or a file in a folder without a row) and must make the check fail
with the fault named.

usage: test_check_layers.py <source folder>
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE / "check_layers.py"
TOP = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else HERE.parents[1]

sys.dont_write_bytecode = True  # the check is read from the source tree and leaves nothing in it
sys.path.insert(0, str(HERE))
import check_layers  # noqa: E402

# (file, the line added, what the check must say)
WRONG = [
    ("core/actions/CommandLine.cpp", '#include "backends/posix/PosixSystem.h"',
     "from backends/posix/, which core/actions/ may not include"),
    ("core/interfaces/Platform.h", '#include "core/actions/CommandLine.h"',
     "from core/actions/, which core/interfaces/ may not include"),
    ("core/window/Form1.cpp", "#include <windows.h>", "(windows), which core/window/ may not include"),
    ("core/wrappers/ProcessWait.cpp", "#include <unistd.h>", "(posix), which core/wrappers/ may not include"),
    ("backends/posix/PosixSystem.cpp", "#include <QString>", "(qt), which backends/posix/ may not include"),
    ("backends/posix/PosixSystem.cpp", '#include "backends/qt/QtPlatform.h"',
     "from backends/qt/, which backends/posix/ may not include"),
    ("backends/windows/WinPlatform.cpp", '#include "backends/posix/PosixSystem.h"',
     "from backends/posix/, which backends/windows/ may not include"),
    ("backends/qt/QtPlatform.cpp", '#include "backends/windows/WinPlatform.h"',
     "from backends/windows/, which backends/qt/ may not include"),
    ("libs/zip/ZipDirectory.cpp", '#include "core/interfaces/Platform.h"',
     "from core/interfaces/, which libs/zip/ may not include"),
    ("libs/text/Utf8.cpp", '#include "libs/zip/ZipDirectory.h"', "from libs/zip/, which libs/text/ may not include"),
    ("medium/windows/unzip/main.cpp", '#include "backends/windows/WinPlatform.h"',
     "from backends/windows/, which medium/windows/unzip/ may not include"),
    ("medium/linux/unzip/MessageOutput.cpp", '#include "backends/posix/PosixSystem.h"',
     "from backends/posix/, which medium/linux/unzip/ may not include"),
    ("medium/unzip/Tool.cpp", "#include <windows.h>", "(windows), which medium/unzip/ may not include"),
    ("tools/medium-check/main.cpp", '#include "backends/qt/QtPlatform.h"',
     "from backends/qt/, which tools/medium-check/ may not include"),
    ("tests/core/CommandLineTest.cpp", '#include "backends/posix/PosixSystem.h"',
     "from backends/posix/, which tests/core/ may not include"),
    ("core/actions/CommandLine.cpp", "#include <boost/any.hpp>", "a header of no kind the table knows"),
    ("core/actions/CommandLine.cpp", '#include "core/actions/NoSuchFile.h"', "which is no file of the project"),
    ("newfolder/Thing.cpp", '#include <string>', "no row of the table holds its folder"),
]


def copy_sources(target: pathlib.Path):
    """Copies exactly the files the check reads."""
    for path, relative in check_layers.sources(TOP):
        (target / relative).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(path, target / relative)


def run_check(top: pathlib.Path):
    return subprocess.run([sys.executable, str(CHECK), str(top)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.copy = pathlib.Path(cls.scratch.name) / "tree"
        copy_sources(cls.copy)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_the_tree_as_it_is_passes(self):
        result = run_check(self.copy)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn(" 0 faults", result.stdout)

    def test_each_wrong_include_fails(self):
        for relative, line, fault in WRONG:
            with self.subTest(file=relative, include=line):
                path = self.copy / relative
                existed = path.exists()
                before = path.read_text(encoding="utf-8") if existed else ""
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(line + "\n" + before, encoding="utf-8")
                try:
                    result = run_check(self.copy)
                finally:
                    if existed:
                        path.write_text(before, encoding="utf-8")
                    else:
                        path.unlink()
                        if not any(path.parent.iterdir()):
                            path.parent.rmdir()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"{relative}: ", result.stdout)
                self.assertIn(fault, result.stdout)
                self.assertIn(" 1 faults", result.stdout)


if __name__ == "__main__":
    unittest.main()
