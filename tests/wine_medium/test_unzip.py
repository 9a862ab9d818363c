#!/usr/bin/python3
"""The medium's unzip.exe (the i686 build that ships, see winetest) under Wine, run as Setup runs it:
unzip.exe ARCHIVE -d FOLDER, with blanks and accents in the tool's own path,
the archive's and the folder's. One table of archives: what each must leave
in FOLDER, or that it must fail, write nothing and say why in one line.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import unittest
import zipfile
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "wine"))

import winetest  # noqa: E402

W = winetest.windows_path
UNZIP = winetest.LAUNCHER_DIR / "medium-programs" / "Utils" / "unzip.exe"


class Cp437Info(zipfile.ZipInfo):
    """An entry whose name is stored in code page 437, without the UTF-8 flag, as old archivers wrote it."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("cp437"), self.flag_bits & ~0x800


def entry(name, data, method=zipfile.ZIP_DEFLATED, cp437=False):
    info = (Cp437Info if cp437 else zipfile.ZipInfo)(name, date_time=(2026, 12, 13, 12, 0, 0))
    info.compress_type = method
    return info, data


def write_archive(path, entries):
    with zipfile.ZipFile(path, "w") as archive:
        for info, data in entries:
            archive.writestr(info, data)
    return path.read_bytes()


TEXT = "Relatório do simulador, linha após linha.\n".encode() * 200
BINARY = bytes(range(256)) * 8

GOOD = [
    entry("Pasta de cima/", b""),
    entry("Pasta de cima/Sub pasta/Relatório ção.txt", TEXT),
    entry("Pasta de cima/guardado.bin", BINARY, zipfile.ZIP_STORED),
    entry("Pasta de cima/Sub pasta/Música antiga.txt", b"code page 437\n", cp437=True),
    entry("Outra/Mais funda/leia-me.txt", b"fundo\n"),
]
GOOD_FILES = {
    "Pasta de cima/Sub pasta/Relatório ção.txt": TEXT,
    "Pasta de cima/guardado.bin": BINARY,
    "Pasta de cima/Sub pasta/Música antiga.txt": b"code page 437\n",
    "Outra/Mais funda/leia-me.txt": b"fundo\n",
}


def slip(bad_name):
    # A harmless entry first: a tool that writes as it reads would leave it.
    return [entry("dentro.txt", b"dentro\n"), entry(bad_name, b"fora\n")]


def cut(data):
    return data[: len(data) * 3 // 5]


def spoiled(data):
    """The stored entry with one byte in its middle changed: only its CRC-32 tells."""
    middle = data.index(BINARY) + len(BINARY) // 2
    return data[:middle] + bytes([data[middle] ^ 0x5A]) + data[middle + 1:]


# name, how the archive is made, outcome: "unpacked" (GOOD_FILES in FOLDER),
# "refused" (non-zero, FOLDER not even made), "damaged" (non-zero, no file
# left of the entry that failed; entries before it may stay, as they are whole)
CASES = [
    ("good", lambda path: write_archive(path, GOOD), "unpacked"),
    ("climbs out with ..", lambda path: write_archive(path, slip("../fora.txt")), "refused"),
    ("climbs out deeper", lambda path: write_archive(path, slip("Pasta/../../fora.txt")), "refused"),
    ("drive", lambda path: write_archive(path, slip("C:\\fora.txt")), "refused"),
    ("drive, forward slash", lambda path: write_archive(path, slip("C:/fora.txt")), "refused"),
    ("root of the drive", lambda path: write_archive(path, slip("\\fora.txt")), "refused"),
    ("absolute", lambda path: write_archive(path, slip("/fora.txt")), "refused"),
    ("cut short", lambda path: path.write_bytes(cut(write_archive(path, GOOD))), "damaged"),
    ("data spoiled", lambda path: path.write_bytes(spoiled(write_archive(path, GOOD))), "damaged"),
    ("not an archive", lambda path: path.write_bytes(b"apenas texto\r\n" * 10), "damaged"),
    ("missing", lambda path: None, "damaged"),
]


class UnzipTool(unittest.TestCase):
    def run_tool(self, wine, archive, folder):
        tool = wine.work / "Programas com espaço" / "unzip.exe"
        if not tool.exists():
            tool.parent.mkdir()
            shutil.copyfile(UNZIP, tool)
        # Wine joins these into one command line, quoting what holds blanks,
        # and the tool's C runtime splits it again.
        done = subprocess.run([winetest.WINE, str(tool), W(archive), "-d", W(folder)], env=wine.env,
                              cwd=wine.work, capture_output=True, timeout=60)
        return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")

    def outside(self, wine, folder):
        """Every path below the run's folder and the C: drive's root, but FOLDER, what is in
        it and the folders that lead to it (the tool makes them as needed)."""
        found = {str(p) for p in (winetest.PREFIX / "drive_c").iterdir()}
        found |= {str(p) for p in wine.work.rglob("*")}
        return {p for p in found if not (p.startswith(str(folder)) or str(folder).startswith(p + "/"))}

    def test_archives(self):
        with winetest.WineRun("unzip_tool") as wine:
            for name, make, outcome in CASES:
                with self.subTest(archive=name):
                    case = wine.work / f"Caso {name.replace('.', '')} ção"
                    case.mkdir()
                    archive = case / "Arquivo com espaço é.zip"
                    make(archive)
                    folder = case / "Destino com espaço" / "Pasta é"
                    before = self.outside(wine, folder)

                    status, out, err = self.run_tool(wine, archive, folder)
                    after = self.outside(wine, folder)
                    self.assertEqual(sorted(after - before - {str(wine.work / "Programas com espaço"),
                                                              str(wine.work / "Programas com espaço" / "unzip.exe")}),
                                     [], "written outside FOLDER")
                    self.assertFalse((winetest.PREFIX / "drive_c" / "fora.txt").exists())
                    self.assertFalse(pathlib.Path("/fora.txt").exists())

                    if outcome == "unpacked":
                        self.assertEqual(status, 0, err)
                        files = {str(p.relative_to(folder)): p.read_bytes() for p in folder.rglob("*") if p.is_file()}
                        self.assertEqual(files, GOOD_FILES)
                        inflated = [line.strip() for line in out.splitlines() if "inflating:" in line]
                        self.assertEqual(inflated, [f"inflating: {n}" for n in GOOD_FILES if n != "Pasta de cima/guardado.bin"])
                        self.assertEqual(err, "")
                    else:
                        self.assertNotEqual(status, 0)
                        lines = err.splitlines()
                        self.assertEqual(len(lines), 1, err)
                        self.assertTrue(lines[0].startswith("unzip: "), lines[0])
                        written = sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file()) \
                            if folder.exists() else []
                        if name == "data spoiled":
                            self.assertNotIn("Pasta de cima/guardado.bin", written, "the spoiled entry is not left")
                        else:
                            self.assertEqual(written, [], "nothing to unpack")
                        if outcome == "refused":
                            self.assertIn("recusada", lines[0])
                            self.assertFalse(folder.exists(), "the names are checked before anything is written")

    def test_usage(self):
        with winetest.WineRun("unzip_usage") as wine:
            for args in [[], ["-d"], ["a.zip", "b.zip"], ["a.zip", "-x"]]:
                with self.subTest(args=args):
                    done = subprocess.run([winetest.WINE, str(UNZIP), *args], env=wine.env, cwd=wine.work,
                                          capture_output=True, timeout=60)
                    self.assertNotEqual(done.returncode, 0)
                    self.assertEqual(done.stderr.decode(), "uso: unzip ARQUIVO.zip [-d PASTA]\r\n")


if __name__ == "__main__":
    unittest.main()
