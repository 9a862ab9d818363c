#!/usr/bin/python3
"""The bench's slow medium: a folder of files of known sizes, served by slowfs
with figures of the test's own, read in known pieces. The account that slowfs
writes at unmount must hold the reads, jumps and bytes of those pieces, and
the time charged must be what the figures give for them; the reads must take
at least that long, since slowfs sleeps for it. And the drives' profiles
(docs/cold-start.md) give their times on the same pieces.

The pieces are read with O_DIRECT, so that each is one request of its size
(read-ahead and the page cache would change them). Read through the page
cache, what was read of a file once stays there for the mount, as for a
mounted disc: a file read again after opening it anew costs nothing more.
With --trace, slowfs writes each read it served.

Usage: test_slowfs.py SLOWFS
"""

import mmap
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from waiting import wait_for  # noqa: E402

SLOWFS = None
SKIP = 77
PIECE = 64 * 1024
SIZES = {"data": 1024 * 1024, "other": PIECE}
# (file, offsets of its pieces): the whole of data in order (one jump, then
# each piece where the last ended), the whole of other (a jump to another
# file), and one piece back in the middle of data (a jump within a file).
READS = [("data", list(range(0, SIZES["data"], PIECE))), ("other", [0]), ("data", [SIZES["data"] // 2])]
EXPECTED = {"reads": 18, "jumps": 3, "bytes": SIZES["data"] + 2 * PIECE}
# The profiles' figures as docs/cold-start.md states them: access ms, command us, bytes/s.
PROFILES = {"cd24": (80.0, 0.0, 24 * 153600.0), "dvd16": (100.0, 0.0, 16 * 1385000.0), "usb2": (0.0, 500.0, 30e6)}


def skip(why):
    print(f"skipped: {why}")
    sys.exit(SKIP)


class SlowMediumTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zuk-slowfs-")
        self.source = os.path.join(self.work, "source")
        os.makedirs(self.source)
        for name, size in SIZES.items():
            with open(os.path.join(self.source, name), "wb") as f:
                f.write(os.urandom(size))

    def tearDown(self):
        subprocess.run(["rm", "-rf", self.work], check=False)

    def served(self, *figures, reads=None):
        """Mounts the source with the figures (slowfs's options), reads the pieces (reads(mount) instead,
        where given); the account and the time the reads took."""
        mount = tempfile.mkdtemp(dir=self.work)
        account = os.path.join(self.work, "account")
        if os.path.exists(account):
            os.remove(account)
        fs = subprocess.Popen([SLOWFS, *figures, "--account", account, self.source, mount, "-f"],
                              stderr=subprocess.PIPE, text=True)
        try:
            wait_for("slowfs to mount its folder", lambda: os.path.ismount(mount) or fs.poll() is not None)
            if fs.poll() is not None:
                skip(f"slowfs cannot mount here: {fs.stderr.read().strip()}")
            buffer = mmap.mmap(-1, PIECE)  # page-aligned, as O_DIRECT needs
            started = time.monotonic()
            for name, offsets in READS if reads is None else []:
                fd = os.open(os.path.join(mount, name), os.O_RDONLY | os.O_DIRECT)
                try:
                    for offset in offsets:
                        self.assertEqual(os.preadv(fd, [buffer], offset), PIECE, f"{name} at {offset}")
                        with open(os.path.join(self.source, name), "rb") as f:
                            f.seek(offset)
                            self.assertEqual(buffer[:], f.read(PIECE), f"the bytes of {name} at {offset}")
                finally:
                    os.close(fd)
            if reads is not None:
                reads(mount)
            took = time.monotonic() - started
        finally:
            subprocess.run(["fusermount3", "-u", mount], check=False, capture_output=True)
            fs.wait(timeout=60)
        wait_for("the account", lambda: os.path.exists(account))
        with open(account) as f:
            return {k: int(v) for k, v in (line.split() for line in f)}, took

    def expected_ns(self, access_ms, command_us, rate):
        seconds = (EXPECTED["jumps"] * access_ms / 1e3 + EXPECTED["reads"] * command_us / 1e6
                   + EXPECTED["bytes"] / rate)
        return seconds * 1e9

    def test_figures_give_their_times(self):
        figures = (40.0, 2000.0, 4e6)  # 40 ms a jump, 2 ms a request, 4 MB/s
        trace = os.path.join(self.work, "trace")
        account, took = self.served("--access-ms", "40", "--command-us", "2000", "--rate", "4000000",
                                    "--trace", trace)
        self.assertEqual({k: account[k] for k in EXPECTED}, EXPECTED)
        with open(trace) as f:
            self.assertEqual(f.read().splitlines(),
                             [f"{name} {offset} {PIECE} {int(i == 0)}" for name, offsets in READS
                              for i, offset in enumerate(offsets)])
        # 0.120 s of jumps, 0.036 s of requests, 0.294912 s of bytes, to within the rounding of each read.
        self.assertAlmostEqual(account["charged_ns"], self.expected_ns(*figures), delta=EXPECTED["reads"])
        self.assertGreaterEqual(took, account["charged_ns"] / 1e9, "the reads took less than the time charged")

    def test_what_was_read_stays(self):
        def read_twice(mount):
            for _ in range(2):
                with open(os.path.join(mount, "other"), "rb") as f:
                    self.assertEqual(len(f.read()), PIECE)
        account, _ = self.served("--access-ms", "1", "--command-us", "0", "--rate", "1e9", reads=read_twice)
        self.assertEqual((account["reads"], account["jumps"], account["bytes"]), (1, 1, PIECE),
                         "the second read went to the medium again")

    def test_profiles(self):
        for name, figures in PROFILES.items():
            with self.subTest(profile=name):
                account, took = self.served("--profile", name)
                self.assertEqual({k: account[k] for k in EXPECTED}, EXPECTED)
                self.assertAlmostEqual(account["charged_ns"], self.expected_ns(*figures), delta=EXPECTED["reads"])
                self.assertGreaterEqual(took, account["charged_ns"] / 1e9)

    def test_refuses_writes_and_needs_its_figures(self):
        mount = tempfile.mkdtemp(dir=self.work)
        self.assertEqual(subprocess.run([SLOWFS, "--access-ms", "1", self.source, mount], capture_output=True)
                         .returncode, 2, "slowfs mounted without a transfer rate")
        fs = subprocess.Popen([SLOWFS, "--profile", "usb2", self.source, mount, "-f"], stderr=subprocess.PIPE)
        try:
            wait_for("slowfs to mount its folder", lambda: os.path.ismount(mount) or fs.poll() is not None)
            if fs.poll() is not None:
                skip("slowfs cannot mount here")
            with self.assertRaises(OSError):
                open(os.path.join(mount, "data"), "r+b")
            self.assertEqual(sorted(os.listdir(mount)), sorted(SIZES))
            self.assertEqual(os.stat(os.path.join(mount, "data")).st_size, SIZES["data"])
        finally:
            subprocess.run(["fusermount3", "-u", mount], check=False, capture_output=True)
            fs.wait(timeout=60)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SLOWFS = os.path.abspath(sys.argv[1])
    if not os.path.exists("/dev/fuse"):
        skip("this system has no /dev/fuse")
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[2:]])
