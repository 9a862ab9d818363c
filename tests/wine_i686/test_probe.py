#!/usr/bin/python3
"""scripts/runs-i386.sh tells a kernel that runs i386 programs itself from one
that runs them only through an emulator registered with binfmt_misc, and from
one that does not run them at all. Each case runs the script in a user
namespace of its own with a binfmt_misc instance of its own, in which the
case registers its handler for i386 programs (flags F, as the i686 set
registers qemu-i386); the host's binfmt_misc is not touched.

- no handler: the answer is the kernel's own, which the test finds with an
  i386 program of its own (exit(7)): where no handler is registered, a
  program that runs was run by the kernel;
- a stand-in interpreter that does what the probe does (a line, a read,
  status 7), as an emulator would: no, naming the interpreter;
- the static qemu-i386 of the i686 set, where the userland cache has it;
- a handler that cannot run the program (ends at once, as a kernel without the
  32-bit mode refuses it): no, the program does not start.

Status 77 where no such namespace can be made here.
"""

import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE.parents[1] / "scripts" / "runs-i386.sh"
CACHE = pathlib.Path(os.environ.get("ZUK_USERLAND_CACHE") or "/var/cache/zukora-userlands")
EMULATOR = CACHE / "qemu-user-bookworm-i386-wine32-server64" / "qemu-i386"
MAGIC = r"\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00"
MASK = r"\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff"
# Mounts an instance at $1, registers $2 (if any) and runs $3 ...
IN_NAMESPACE = 'mount -t binfmt_misc zuk-probe "$1" || exit 77; ' \
               '[ -z "$2" ] || printf "%s" "$2" >"$1/register" || exit 78; d=$1; shift 2; exec "$@"'


def exit_seven():
    """An i386 program of the test's own: exit(7)."""
    code = bytes.fromhex("b801000000" "bb07000000" "cd80")
    base, entry = 0x08048000, 0x08048000 + 52 + 32
    size = 52 + 32 + len(code)
    header = b"\x7fELF\x01\x01\x01\0" + bytes(8) + struct.pack("<HHIIIIIHHHHHH", 2, 3, 1, entry, 52, 0, 0, 52, 32, 1,
                                                                 0, 0, 0)
    return header + struct.pack("<IIIIIIII", 1, 0, base, base, size, size, 5, 0x1000) + code


class Probe(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="zuk-probe-")
        cls.dir = pathlib.Path(cls.tmp.name)
        (cls.dir / "binfmt").mkdir()
        cls.seven = cls.dir / "seven"
        cls.seven.write_bytes(exit_seven())
        cls.seven.chmod(0o755)
        stand_in = cls.dir / "emulator-stand-in"
        stand_in.write_text("#!/bin/sh\necho\nread line\nexit 7\n")
        stand_in.chmod(0o755)
        refuses = cls.dir / "refuses"
        refuses.write_text("#!/bin/sh\necho 'Exec format error' >&2\nexit 126\n")
        refuses.chmod(0o755)
        cls.stand_in, cls.refuses = stand_in, refuses
        tried = cls.in_namespace(None, "true")
        if tried.returncode != 0:
            cls.tmp.cleanup()
            print(f"skipped: no user namespace with a binfmt_misc of its own here: {tried.stderr.strip()}")
            sys.exit(77)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def in_namespace(cls, interpreter, *command):
        register = f":zuk-probe:M::{MAGIC}:{MASK}:{interpreter}:F" if interpreter else ""
        return subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "--pid", "--fork", "--mount-proc",
                               "sh", "-c", IN_NAMESPACE, "sh", str(cls.dir / "binfmt"), register, *command],
                              capture_output=True, text=True, timeout=120)

    def answer(self, interpreter):
        done = self.in_namespace(interpreter, "sh", str(SCRIPT))
        self.assertIn(done.returncode, (0, 1), f"status {done.returncode}: {done.stderr}")
        return done.returncode, done.stderr.strip()

    def test_answers(self):
        kernel_runs_it = self.in_namespace(None, str(self.seven)).returncode == 7
        cases = [
            ("no handler: the kernel's own answer", None,
             (0, "") if kernel_runs_it else (1, "an i386 program does not start")),
            ("a stand-in emulator", self.stand_in,
             (1, f"runs only through {os.path.realpath('/bin/sh')} (a binfmt_misc handler), emulated")),
            ("qemu-i386", EMULATOR, (1, f"runs only through {EMULATOR} (a binfmt_misc handler), emulated")),
            ("a handler that cannot run it", self.refuses, (1, "an i386 program does not start (status 126)")),
        ]
        for name, interpreter, (status, words) in cases:
            with self.subTest(name):
                if interpreter == EMULATOR and not EMULATOR.exists():
                    self.skipTest(f"{EMULATOR} is not there (made with the i686 set's userland)")
                got_status, said = self.answer(interpreter)
                self.assertEqual(got_status, status, said)
                self.assertIn(words, said)
                if status == 0:
                    self.assertEqual(said, "")


if __name__ == "__main__":
    unittest.main()
