#!/usr/bin/python3
"""Checks a disc image against the medium folder that it was made from.

Both views of the image are listed with xorriso: the Joliet tree, which
Windows reads, and the Rock Ridge tree, which Linux reads. Each must hold
every file and folder of the medium under the very same name, byte for byte,
with the same sizes, and nothing else; in the Rock Ridge tree a file is
runnable exactly when it is runnable in the folder. The volume label and the
autorun files are checked as well.

usage: check_image.py IMAGE MEDIUM-FOLDER
"""

import os
import stat
import subprocess
import sys
import tempfile
import unittest

LABEL = "ZUKORA"
IMAGE = MEDIUM = None


def xorriso(*args):
    done = subprocess.run(["xorriso", "-local_charset", "UTF-8", *args], capture_output=True,
                          env={**os.environ, "LANG": "C"})
    if done.returncode != 0:
        raise AssertionError(f"xorriso {' '.join(args)} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout


def unquote(text):
    """A path as xorriso prints it: in single quotes, an inner quote as '"'"'."""
    assert text.startswith(b"'") and text.endswith(b"'"), text
    return text[1:-1].replace(b"'\"'\"'", b"'")


def image_view(kind):
    """{path below the root (bytes): (is folder, runnable, size)} of one tree of the image."""
    # The tree to load is chosen before the image is opened.
    out = xorriso("-read_fs", kind, "-indev", IMAGE, "-find", "/", "-exec", "lsdl", "--")
    entries = {}
    for line in out.splitlines():
        fields = line.split(maxsplit=8)
        mode, size, path = fields[0], int(fields[4]), unquote(fields[8])
        if path == b"/":
            continue
        entries[path.lstrip(b"/")] = (mode.startswith(b"d"), mode[3:4] == b"x", 0 if mode.startswith(b"d") else size)
    return entries


def folder_view(top):
    entries = {}
    top = os.fsencode(top)
    for folder, dirs, files in os.walk(top):
        for name in dirs + files:
            path = os.path.join(folder, name)
            info = os.stat(path)
            is_dir = stat.S_ISDIR(info.st_mode)
            entries[os.path.relpath(path, top)] = (is_dir, bool(info.st_mode & stat.S_IXUSR),
                                                   0 if is_dir else info.st_size)
    return entries


class DiscImage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = folder_view(MEDIUM)

    def compare(self, view, with_modes):
        image = image_view(view)
        self.assertEqual(sorted(set(self.folder) - set(image)), [], f"missing from the {view} view")
        self.assertEqual(sorted(set(image) - set(self.folder)), [], f"in the {view} view, not on the medium")
        for path, (is_dir, runnable, size) in self.folder.items():
            with self.subTest(view=view, path=path.decode(errors="replace")):
                got = image[path]
                self.assertEqual((got[0], got[2]), (is_dir, size), "kind and size")
                if with_modes and not is_dir:
                    self.assertEqual(got[1], runnable, "execute bit")

    def test_joliet_names_as_windows_reads_them(self):
        self.compare("norock", with_modes=False)

    def test_rock_ridge_names_and_execute_bits_as_linux_reads_them(self):
        self.compare("nojoliet", with_modes=True)
        # The programs that Linux starts from the disc; not vacuous.
        runnable = sorted(p.decode() for p, (d, x, _) in self.folder.items() if x and not d)
        for program in ["Setup", "Utils/unzip", "Utils/FoxitReader", "Utils/Prolog 5.6.57"]:
            self.assertIn(program, runnable)

    def test_volume_label(self):
        info = xorriso("-indev", IMAGE, "-pvd_info").decode()
        self.assertIn(f"Volume Id    : {LABEL}\n", info)

    def test_autorun_files_at_the_root(self):
        with tempfile.TemporaryDirectory() as work:
            copy = os.path.join(work, "autorun.inf")
            xorriso("-osirrox", "on", "-read_fs", "norock", "-indev", IMAGE, "-extract", "/autorun.inf", copy)
            with open(copy, "rb") as f:
                inf = f.read()
        with open(os.path.join(MEDIUM, "autorun.inf"), "rb") as f:
            self.assertEqual(inf, f.read(), "as Windows reads it")
        self.assertTrue(inf.startswith(b"[autorun]\r\n"))
        keys = dict(line.split(b"=", 1) for line in inf.split(b"\r\n") if b"=" in line)
        self.assertEqual(sorted(keys), [b"action", b"icon", b"label", b"open"])
        self.assertEqual(keys[b"open"], b"Setup.exe")
        self.assertIn(b"autorun.sh", self.folder)


def main():
    global IMAGE, MEDIUM
    if len(sys.argv) != 3:
        sys.exit("usage: check_image.py IMAGE MEDIUM-FOLDER")
    IMAGE, MEDIUM = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
