#!/usr/bin/python3
"""The Windows platform interface under Wine, one operation at a time through
ZukPlatformProbe: the application folder (a drive root keeps its backslash),
the file lookup by normal attributes, environment values, program starts
with the exact command line or an error naming the missing program, and the
wording of a system error code."""

import shutil
import subprocess
import unittest

import winetest

PROBE = "ZukPlatformProbe.exe"


class WinPlatform(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = winetest.WineRun("platform").__enter__()
        cls.medium = cls.wine.medium
        cls.folder = cls.wine.app_folder
        shutil.copyfile(winetest.LAUNCHER_DIR / PROBE, cls.medium / PROBE)

    @classmethod
    def tearDownClass(cls):
        cls.wine.__exit__(None, None, None)

    def run_probe(self, *args, program=None, env=None):
        out = subprocess.run([winetest.WINE, program or str(self.medium / PROBE), *args],
                             env=dict(self.wine.env, **(env or {})), capture_output=True, timeout=60)
        return out.stdout.decode("utf-8").rstrip("\n"), out.returncode

    def attrib(self, flag, path):
        subprocess.run([winetest.WINE, "attrib", flag, winetest.windows_path(path)], env=self.wine.env,
                       check=True, capture_output=True, timeout=60)

    def test_application_folder(self):
        self.assertEqual(self.run_probe("folder"), (self.folder, 0))

    def test_application_folder_at_a_drive_root(self):
        winetest.link_drive("y:", self.medium)
        try:
            self.assertEqual(self.run_probe("folder", program=f"Y:\\{PROBE}"), ("Y:\\", 0))
        finally:
            winetest.unlink_drive("y:")

    def test_file_lookup_by_normal_attributes(self):
        (self.medium / "hidden.txt").write_text("x")
        (self.medium / "system.txt").write_text("x")
        (self.medium / "Pasta só").mkdir()
        self.attrib("+h", self.medium / "hidden.txt")
        self.attrib("+s", self.medium / "system.txt")
        f = self.folder
        for path, expected in [
            (f + "\\Readme.txt", "1"),
            (f + "\\Documentos\\Manual do Usuário.pdf", "1"),
            (f + "\\hidden.txt", "0"),
            (f + "\\system.txt", "0"),
            (f + "\\Pasta só", "0"),
            (f + "\\Utils", "0"),
            (f + "\\nothing.txt", "0"),
            (f + "\\No such folder\\zuk.exe", "0"),
            (f + "\\Documentos\\*.pdf", "1"),  # a pattern finds a normal file
            (f + "\\Pasta*", "0"),  # ... or only folders
        ]:
            with self.subTest(path=path):
                self.assertEqual(self.run_probe("exists", path), (expected, 0))

    def test_environment_values(self):
        for name, env, expected in [
            ("ProgramFiles", {}, f"[{winetest.PROGRAM_FILES}]"),
            ("ZUK_TEST_VALUE", {"ZUK_TEST_VALUE": "Mídia de teste"}, "[Mídia de teste]"),
            ("ZUK_TEST_VALUE", {"ZUK_TEST_VALUE": "x" * 5000}, "[" + "x" * 5000 + "]"),
            ("ZUK_TEST_UNSET", {}, "[]"),
        ]:
            with self.subTest(name=name, value=env.get(name, "")[:20]):
                self.assertEqual(self.run_probe("env", name, env=env), (expected, 0))

    def test_launch_quotes_the_program_and_passes_the_arguments_unchanged(self):
        arguments = '  "with  blanks" \\"odd\\\t'
        line = f"{self.folder}\\Utils\\Prolog 5.6.57.exe" + arguments
        out, code = self.run_probe("launch", "3", line)
        self.assertEqual(code, 0)
        self.assertGreater(int(out), 0, "a process ID")
        record = self.wine.wait_for_records(1)[-1]
        received = f'"{self.folder}\\Utils\\Prolog 5.6.57.exe"' + arguments
        self.assertEqual((record.command, record.show, record.use_show), (received, 3, True))
        self.assertEqual(record.exe, f"{self.folder}\\Utils\\Prolog 5.6.57.exe")

    def test_the_wait_follows_the_started_program_not_its_id(self):
        # The program has ended before the wait begins: the wait still finds
        # it through the launcher's hold and returns at once. (Wine keeps an
        # ended process known for a while by itself, so whether the hold is
        # given up afterwards cannot be seen here.)
        line = f"{self.folder}\\Utils\\Prolog 5.6.57.exe"
        self.assertEqual(self.run_probe("held", "1", line), ("open 1 wait 1", 0))

    def test_launch_of_a_missing_program_names_it(self):
        (self.medium / "Utils" / "Pasta.exe").mkdir()
        for line, program in [
            ("nosuchprogram.exe arg", "nosuchprogram.exe"),
            (f"{self.folder}\\Utils\\gone.exe", f"{self.folder}\\Utils\\gone.exe"),
            (f"{self.folder}\\Utils\\Pasta.exe x", f"{self.folder}\\Utils\\Pasta.exe"),  # a folder is no program
        ]:
            with self.subTest(line=line):
                out, code = self.run_probe("launch", "1", line)
                self.assertEqual(code, 1)
                self.assertTrue(out.startswith(f'error: Não foi possível iniciar "{program}": '), out)
                self.assertRegex(out.lower(), "not found")


    def test_system_error_wording(self):
        # The system's own text without its line break, and for a code it has
        # no text for (one with the customer bit set) the project's own words.
        for code, expected in [
            (2, "File not found."),  # ERROR_FILE_NOT_FOUND
            (5, "Access denied."),  # ERROR_ACCESS_DENIED
            (0x2000ABCD, f"erro do sistema {0x2000ABCD}"),
        ]:
            with self.subTest(code=code):
                self.assertEqual(self.run_probe("message", str(code)), (expected, 0))

if __name__ == "__main__":
    unittest.main()
