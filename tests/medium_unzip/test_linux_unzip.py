#!/usr/bin/python3
"""The Linux medium's own unzip tool, Utils/unzip of the assembled medium,
run as Setup runs it: unzip ARCHIVE -d FOLDER, with blanks and accents in the
archive's path and the folder's, and no display (its message window is then
left out; the line is on the standard error all the same).

The same two tables as unzip.exe under Wine (tests/support/unzip_cases.py
and zip_table.py, with the documented system differences), then what only
Linux has: the permission bits, links on the way in, a folder that cannot be
written, a move that fails midway over an earlier ZUK, and a full disk.
"""

import errno
import io
import os
import pathlib
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

TESTS = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TESTS / "support"))

import zip_table  # noqa: E402
from read_only import read_only  # noqa: E402
from unzip_cases import CASES, GOOD_FILES  # noqa: E402

MEDIUM = pathlib.Path(os.environ["ZUK_MEDIUM_DIR"])
UNZIP = MEDIUM / "Utils" / "unzip"
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
EARLIER = {"zuk.exe": b"MZ versao antiga", "padr\u00e3o.ini": b"antigo=1", "antigo.txt": b"do usuario",
           "docs/velho.txt": b"fica"}


def run_tool(archive, folder, umask=None):
    """Status, standard output and error of the tool, as text."""
    def with_umask():
        if umask is not None:
            os.umask(umask)
    done = subprocess.run([str(UNZIP), str(archive), "-d", str(folder)], env=ENV, capture_output=True,
                          timeout=120, preexec_fn=with_umask, stdin=subprocess.DEVNULL)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def files_in(folder):
    folder = pathlib.Path(folder)
    return {p.relative_to(folder).as_posix(): p.read_bytes() for p in folder.rglob("*") if p.is_file()} \
        if folder.exists() else {}


def put(folder, files):
    for path, data in files.items():
        (folder / path).parent.mkdir(parents=True, exist_ok=True)
        (folder / path).write_bytes(data)


class Fixture(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="unzip-linux-"))
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)

    def case(self, name):
        case = self.work / name.replace(".", "").replace(" ", "_").replace(",", "")
        case.mkdir()
        return case

    def assert_failed(self, result, line):
        status, out, err = result
        self.assertNotEqual(status, 0, out)
        self.assertEqual(err, f"unzip: {line}\n")

    def assert_nothing_beside(self, folder):
        """No staging folder is left beside FOLDER, nor in it."""
        if folder.parent.exists():
            self.assertEqual(sorted(p.name for p in folder.parent.iterdir() if p != folder), [])
        if folder.exists():
            self.assertEqual([p.name for p in folder.iterdir() if p.name.startswith(".unzip-")], [])


class Tables(Fixture):
    """The tables that unzip.exe is run on under Wine."""

    def test_archives(self):
        for name, make, outcome in CASES:
            with self.subTest(archive=name):
                case = self.case(f"Caso {name} ção")
                archive = case / "Arquivo com espaço é.zip"
                make(archive)
                folder = case / "Destino com espaço" / "Pasta é"
                before = set(self.work.rglob("*"))

                status, out, err = run_tool(archive, folder)
                self.assertEqual({p for p in set(self.work.rglob("*")) - before if folder not in (p, *p.parents)
                                  and p not in folder.parents}, set(), "written outside FOLDER")
                self.assertFalse(pathlib.Path("/fora.txt").exists())
                if outcome == "unpacked":
                    self.assertEqual((status, err), (0, ""), out)
                    self.assertEqual(files_in(folder), GOOD_FILES)
                    inflated = [line.strip() for line in out.splitlines() if "inflating:" in line]
                    self.assertEqual(inflated, [f"inflating: {n}" for n in GOOD_FILES
                                                if n != "Pasta de cima/guardado.bin"])
                else:
                    self.assertNotEqual(status, 0)
                    lines = err.splitlines()
                    self.assertEqual(len(lines), 1, err)
                    self.assertTrue(lines[0].startswith("unzip: "), lines[0])
                    self.assertFalse(folder.exists(), "everything is checked before anything is written")
                    if outcome == "refused":
                        self.assertIn("recusada", lines[0])
                self.assert_nothing_beside(folder)

    def test_archives_people_make(self):
        for name, make, expected in zip_table.TABLE:
            expected = zip_table.expected_on(expected, "linux")
            with self.subTest(archive=name):
                case = self.case(name)
                archive = make(case)
                if archive is None:
                    self.skipTest(f"{name}: its tool is not installed")
                folder = case / "Escolhida com espaço" / "ZUK"
                result = run_tool(archive, folder)
                if isinstance(expected, zip_table.Files):
                    self.assertEqual(result[0::2], (0, ""), result[1][-2000:])
                    self.assertEqual(files_in(folder), dict(expected))
                else:
                    self.assert_failed(result, f'"{archive}": {expected}')
                    self.assertFalse(folder.exists(), "nothing is written for a refused archive")
                self.assert_nothing_beside(folder)

    def test_usage(self):
        for args in [[], ["-d"], ["a.zip", "b.zip"], ["a.zip", "-x"]]:
            with self.subTest(args=args):
                done = subprocess.run([str(UNZIP), *args], env=ENV, capture_output=True, timeout=30)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode(), "uso: unzip ARQUIVO.zip [-d PASTA]\n")


def archive_with_modes(path, entries):
    """entries: (name, Unix mode, data), made on Unix; or with None, made on MS-DOS, without a Unix mode."""
    with zipfile.ZipFile(path, "w") as z:
        for name, mode, data in entries:
            entry = zipfile.ZipInfo(name, date_time=(2026, 12, 13, 12, 0, 0))
            entry.create_system = 3 if mode is not None else 0
            entry.external_attr = (mode << 16) if mode is not None else 0x20
            z.writestr(entry, data)
    return path


class LinuxFiles(Fixture):
    def test_the_medium_archive_gives_a_runnable_simulator(self):
        folder = self.work / "Área de Trabalho" / "ZUK"
        status, out, err = run_tool(MEDIUM / "Simulador" / "bin" / "ZUK.zip", folder, umask=0o022)
        self.assertEqual((status, err), (0, ""), out)
        self.assertEqual(stat.S_IMODE((folder / "zuk").stat().st_mode), 0o755)
        self.assertEqual((folder / "zuk").read_bytes()[:4], b"\x7fELF")

    def test_permission_bits_come_from_the_archive_under_the_umask(self):
        entries = [("programa", 0o100755, b"#!/bin/sh\n"), ("texto.txt", 0o100644, b"t"),
                   ("sem modo.txt", None, b"s"), ("perigoso", 0o106755 | 0o1000, b"#!/bin/sh\n"),
                   ("só leitura.txt", 0o100444, b"r")]
        cases = [
            (0o022, {"programa": 0o755, "texto.txt": 0o644, "sem modo.txt": 0o644, "perigoso": 0o755,
                     "só leitura.txt": 0o444}),
            (0o077, {"programa": 0o700, "texto.txt": 0o600, "sem modo.txt": 0o600, "perigoso": 0o700,
                     "só leitura.txt": 0o400}),
        ]
        for umask, modes in cases:
            with self.subTest(umask=oct(umask)):
                case = self.case(f"umask {umask:o}")
                archive = archive_with_modes(case / "modos.zip", entries)
                folder = case / "ZUK"
                status, out, err = run_tool(archive, folder, umask=umask)
                self.assertEqual((status, err), (0, ""), out)
                # Never setuid, setgid or sticky, whatever the archive says.
                self.assertEqual({p.name: stat.S_IMODE(p.stat().st_mode) for p in folder.iterdir()}, modes)


class WhatIsThere(Fixture):
    """What is already in FOLDER: an earlier unpacking is updated, and a
    damaged archive, a link on the way or a failing move leave it as it was."""

    def prepared(self, name):
        case = self.case(name)
        folder = case / "Escolhida" / "ZUK"
        put(folder, EARLIER)
        return case, folder

    def test_an_earlier_unpacking_is_updated(self):
        case, folder = self.prepared("again")
        archive = zip_table.python_zip(zip_table.program_entries())(case)
        status, out, err = run_tool(archive, folder)
        self.assertEqual((status, err), (0, ""), out)
        self.assertEqual(files_in(folder), {**EARLIER, **zip_table.PROGRAM})
        self.assert_nothing_beside(folder)

    def test_a_damaged_archive_leaves_it_as_it_was(self):
        case, folder = self.prepared("damaged")
        archive = zip_table.spoiled_after_the_simulator(case)
        expected = zip_table.expected_on(dict((r[0], r[2]) for r in zip_table.TABLE)["damaged after zuk.exe"], "linux")
        self.assert_failed(run_tool(archive, folder), f'"{archive}": {expected}')
        self.assertEqual(files_in(folder), EARLIER)
        self.assert_nothing_beside(folder)

    def test_a_link_on_the_way_in_is_refused(self):
        link_message = ("é uma junção ou ligação simbólica, que levaria arquivos para fora da pasta de destino; "
                        "nada foi descompactado")
        for where in ("docs", "."):
            with self.subTest(link=where):
                case, folder = self.prepared(f"link {where}")
                away = case / "Fora"
                away.mkdir()
                archive = zip_table.python_zip(zip_table.program_entries())(case)
                if where == "docs":
                    shutil.rmtree(folder / "docs")
                    (folder / "docs").symlink_to(away, target_is_directory=True)
                    shown = folder / "docs"
                else:
                    shutil.move(folder, away / "ZUK")
                    folder.symlink_to(away / "ZUK", target_is_directory=True)
                    shown = folder
                before = files_in(away)
                self.assert_failed(run_tool(archive, folder), f'"{shown}" {link_message}')
                self.assertEqual(files_in(away), before)

    def test_an_archive_that_cannot_be_read_gives_the_systems_reason(self):
        case = self.case("unreadable")
        folder = case / "ZUK"
        for name, make, line in [
            ("missing", lambda path: None, 'não foi possível abrir "{}": ' + os.strerror(errno.ENOENT)),
            ("a folder", lambda path: path.mkdir(), 'não foi possível ler "{}": ' + os.strerror(errno.EISDIR)),
        ]:
            with self.subTest(archive=name):
                archive = case / f"{name} é.zip"
                make(archive)
                status, out, err = run_tool(archive, folder)
                self.assertEqual((status, err), (2, f"unzip: {line.format(archive)}\n"), out)
                self.assertFalse(folder.exists())

    def test_a_folder_that_cannot_be_written_gives_the_systems_reason(self):
        case = self.case("readonly")
        chosen = case / "Somente leitura"
        chosen.mkdir()
        folder = chosen / "ZUK"
        archive = zip_table.python_zip(zip_table.program_entries())(case)
        with read_only(chosen) as how:
            if how is None:
                self.skipTest("no way to make a folder read-only for this user")
            result = run_tool(archive, folder)
        reason = os.strerror(1 if how == "chattr" else 13)  # EPERM for an immutable folder, else EACCES
        self.assert_failed(result, f'não foi possível gravar "{folder}": {reason}')
        self.assertFalse(folder.exists())

    def test_a_move_that_fails_midway_is_undone(self):
        # zuk.exe and padrão.ini move in over their earlier copies first;
        # then docs, which cannot be written, stops the next move.
        case, folder = self.prepared("midway")
        archive = zip_table.python_zip(zip_table.program_entries())(case)
        with read_only(folder / "docs") as how:
            if how is None:
                self.skipTest("no way to make a folder read-only for this user")
            result = run_tool(archive, folder)
        reason = os.strerror(1 if how == "chattr" else 13)
        self.assert_failed(result, f'não foi possível gravar "{folder}/docs/Manual do Usuário.pdf": {reason}')
        self.assertEqual(files_in(folder), EARLIER, "the earlier ZUK, byte for byte")
        self.assertEqual(sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*")),
                         sorted({*EARLIER, "docs"}), "no folder of the archive's is left")
        self.assert_nothing_beside(folder)


FULL_DISK_SCRIPT = r"""
set -e
mount -t tmpfs -o size=256k,mode=755 zukfull "$1"
cp -a "$2/." "$1/"
set +e
"$3" "$4" -d "$1/Escolhida/ZUK" >/dev/null 2>"$5"
echo $? >"$6"
tar -C "$1" -cf - .
"""


class FullDisk(Fixture):
    """A disk that fills up while the entries are written: a small tmpfs in a
    mount namespace of the tool's own."""

    def test_a_full_disk_is_a_failure_that_leaves_nothing(self):
        if subprocess.run(["unshare", "-m", "--propagation", "private", "true"], capture_output=True).returncode:
            self.skipTest("no mount namespace for this user")
        big = os.urandom(1 << 20)  # does not compress: 1 MiB does not fit in 256 KiB
        archive = self.work / "grande.zip"
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("zuk.exe", zip_table.SIMULATOR)
            z.writestr("dados/grande.bin", big)
        for name, earlier in (("a new folder", {}), ("over an earlier ZUK", EARLIER)):
            with self.subTest(name):
                seed = self.case(f"seed {name}")
                put(seed / "Escolhida" / "ZUK", earlier)
                (seed / "Escolhida").mkdir(exist_ok=True)
                mount_point = self.case(f"disk {name}")
                err, status = self.work / "err.txt", self.work / "status.txt"
                done = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", FULL_DISK_SCRIPT,
                                       "sh", str(mount_point), str(seed), str(UNZIP), str(archive), str(err),
                                       str(status)], env=ENV, capture_output=True, timeout=120)
                self.assertEqual(done.returncode, 0, done.stderr.decode())
                self.assertNotEqual(status.read_text().strip(), "0")
                target = mount_point / "Escolhida" / "ZUK"
                self.assertEqual(err.read_text(), f'unzip: não foi possível gravar "{target}/dados/grande.bin": '
                                                  f"{os.strerror(28)}\n")
                with tarfile.open(fileobj=io.BytesIO(done.stdout)) as tar:
                    left = {m.name.removeprefix("./"): tar.extractfile(m).read() for m in tar.getmembers() if m.isfile()}
                    names = sorted(m.name.removeprefix("./") for m in tar.getmembers() if m.name != ".")
                self.assertEqual(left, {f"Escolhida/ZUK/{k}": v for k, v in earlier.items()})
                self.assertFalse([n for n in names if ".unzip-" in n], f"staging folder left: {names}")


if __name__ == "__main__":
    unittest.main()
