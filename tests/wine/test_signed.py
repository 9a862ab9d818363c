#!/usr/bin/python3
"""The Setup.exe that ships, signed the way the medium's build signs it
(with a throwaway certificate), still starts under Wine and starts a program:
the signature added at the end of the file changes nothing the loader reads."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import winetest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import signing_keys  # noqa: E402

SIGN_SCRIPT = os.environ["ZUK_SIGN_SCRIPT"]


class SignedSetup(unittest.TestCase):
    def test_signed_setup_starts_a_program(self):
        with tempfile.TemporaryDirectory() as tmp:
            keys_folder = os.path.join(tmp, "keys")
            os.mkdir(keys_folder)
            keys = signing_keys.Keys(keys_folder)
            medium = os.path.join(tmp, "medium")
            os.mkdir(medium)
            shutil.copyfile(winetest.LAUNCHER_DIR / "Setup.exe", os.path.join(medium, "Setup.exe"))
            done = subprocess.run(["/usr/bin/python3", SIGN_SCRIPT, medium], env=keys.environment(keys.pkcs12("code")),
                                  capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 0, done.stderr)
            signed = os.path.join(medium, "Setup.exe")
            verified = subprocess.run(["osslsigncode", "verify", "-CAfile", keys.root, "-in", signed],
                                      capture_output=True, text=True, timeout=60)
            self.assertEqual(verified.returncode, 0, verified.stdout)

            with winetest.WineRun("signed_setup") as wine:
                shutil.copyfile(signed, wine.medium / "Setup.exe")
                window = wine.start_setup()
                wine.click_control(window, winetest.control_by_text(window, "Instalação da JVM"))
                record = wine.wait_for_records(1)[-1]
                self.assertEqual(record.exe.lower(),
                                 (wine.app_folder + "\\Utils\\jre-6u3-windows-i586-p.exe").lower())
                self.assertEqual(record.command, f'"{wine.app_folder}\\Utils\\jre-6u3-windows-i586-p.exe"')
                self.assertIsNone(wine.setup.poll(), "the launcher is still running")


if __name__ == "__main__":
    unittest.main()
