#!/usr/bin/python3
"""The portable Windows name key against Windows' own name comparison, under
Wine: ZukNameKeyProbe goes through every UTF-16 unit of the BMP and compares
the key's upper case with the system's upper-case table and with
CompareStringOrdinal's ignore-case verdict. Any unit where they differ is
printed and fails the test. The i686 build runs where the machine can run
32-bit code, the x86_64 build everywhere."""

import subprocess
import tempfile
import unittest

import winetest

PROBE = "ZukNameKeyProbe.exe"


class NameKey(unittest.TestCase):
    def run_probe(self, wine, loader, folder):
        # Output to a file: a Wine server that the run starts inherits it and
        # may outlive the probe, and a pipe would wait for it.
        with tempfile.TemporaryFile() as out:
            status = subprocess.run([loader, str(folder / PROBE)], env=dict(wine.env, WINELOADER=loader),
                                    stdout=out, stderr=subprocess.STDOUT, timeout=300).returncode
            out.seek(0)
            return status, out.read().decode("utf-8", "replace")

    def test_every_unit_of_the_bmp(self):
        builds = [("x86_64", winetest.WINE64_LOADER, winetest.WIN64_DIR)]
        if winetest.runs_i386():
            builds.append(("i686", winetest.WINE32_LOADER, winetest.WIN32_DIR))
        with winetest.WineRun("name_key") as wine:
            for arch, loader, folder in builds:
                with self.subTest(build=arch):
                    status, out = self.run_probe(wine, loader, folder)
                    self.assertIn("0 of 65536 units disagree", out)
                    self.assertEqual(status, 0, out)


if __name__ == "__main__":
    unittest.main()
