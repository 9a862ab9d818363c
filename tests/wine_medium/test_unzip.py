#!/usr/bin/python3
"""The medium's unzip.exe under Wine, run as Setup runs it: unzip.exe ARCHIVE
-d FOLDER, with blanks and accents in the tool's own path, the archive's and
the folder's. The medium carries the i686 build; it runs where Wine can run
32-bit programs (the class UnzipTool), and the x86_64 build of the same
source runs everywhere (UnzipToolX64).

Two tables of archives: the unzip tool's own, and the archives of
tests/support/zip_table.py, made with the tools that people zip a program
folder with. For each: what it must leave in FOLDER, or that it must fail
with exactly its reason, having written nothing, not even FOLDER. Then what
is already in FOLDER: an earlier unpacking is updated, and a damaged archive,
a link inside FOLDER or a place that cannot be written leave it as it was.
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

TESTS = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TESTS / "wine"))
sys.path.insert(0, str(TESTS / "support"))

import winetest  # noqa: E402
import zip_table  # noqa: E402
from read_only import read_only  # noqa: E402
from unzip_cases import CASES, GOOD_FILES  # noqa: E402

W = winetest.windows_path
UNZIP_32 = winetest.WIN32_DIR / "medium-programs" / "Utils" / "unzip.exe"
UNZIP_64 = winetest.WIN64_DIR / "medium-programs" / "Utils" / "unzip.exe"
FILE_HOLDER = winetest.WIN64_DIR / "ZukFileHolder.exe"


class UnzipTool(unittest.TestCase):
    """The i686 unzip.exe that the medium carries."""
    unzip = UNZIP_32
    loader = winetest.WINE32_LOADER

    @classmethod
    def setUpClass(cls):
        if cls.loader == winetest.WINE32_LOADER and not winetest.runs_i386():
            raise unittest.SkipTest(f"{cls.loader} cannot run here (no 32-bit support): the i686 build is not run")

    @staticmethod
    def wine_run(name):
        # A read-only folder that an interrupted run left behind would stop
        # WineRun from clearing its work folder.
        for folder in (winetest.WORK / name).glob("*/" + READ_ONLY_NAME):
            read_only(folder).__exit__()
        return winetest.WineRun(name)

    @staticmethod
    def run_wine(command, env, cwd):
        """Runs a Wine program: status, standard output and error. The output goes to
        files, not pipes: the Wine server that a run may start inherits them and
        lingers, and a pipe would only end when the server does."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(command, env=env, cwd=cwd, stdout=out, stderr=err, timeout=120).returncode
            out.seek(0), err.seek(0)
            return status, out.read().decode("utf-8"), err.read().decode("utf-8")

    def run_tool(self, wine, archive, folder):
        tool = wine.work / "Programas com espaço" / "unzip.exe"
        if not tool.exists():
            tool.parent.mkdir()
            shutil.copyfile(self.unzip, tool)
        # Wine joins these into one command line, quoting what holds blanks,
        # and the tool's C runtime splits it again.
        env = dict(wine.env, WINELOADER=self.loader)
        return self.run_wine([self.loader, str(tool), W(archive), "-d", W(folder)], env, wine.work)

    def outside(self, wine, folder):
        """Every path below the run's folder and the C: drive's root, but FOLDER, what is in
        it and the folders that lead to it (the tool makes them as needed)."""
        found = {str(p) for p in (winetest.PREFIX / "drive_c").iterdir()}
        found |= {str(p) for p in wine.work.rglob("*")}
        return {p for p in found if not (p.startswith(str(folder)) or str(folder).startswith(p + "/"))}

    @staticmethod
    def files_in(folder):
        return {p.relative_to(folder).as_posix(): p.read_bytes() for p in folder.rglob("*") if p.is_file()} \
            if folder.exists() else {}

    def test_archives(self):
        with self.wine_run("unzip_tool") as wine:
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
                        # All or nothing: not even the entries before the damaged one stay.
                        self.assertEqual(self.files_in(folder), {}, "nothing to unpack")
                        self.assertFalse(folder.exists(), "everything is checked before anything is written")
                        if outcome == "refused":
                            self.assertIn("recusada", lines[0])

    def test_usage(self):
        with self.wine_run("unzip_usage") as wine:
            for args in [[], ["-d"], ["a.zip", "b.zip"], ["a.zip", "-x"]]:
                with self.subTest(args=args):
                    status, _, err = self.run_wine([self.loader, str(self.unzip), *args],
                                                   dict(wine.env, WINELOADER=self.loader), wine.work)
                    self.assertNotEqual(status, 0)
                    self.assertEqual(err, "uso: unzip ARQUIVO.zip [-d PASTA]\r\n")

    def unpack_into(self, wine, case, make, folder):
        """Makes the archive in CASE and unpacks it into FOLDER: status, out, err, archive."""
        archive = make(case)
        if archive is None:
            return None
        status, out, err = self.run_tool(wine, archive, folder)
        return status, out, err, archive

    def assert_refused(self, result, reason, archive=None):
        status, out, err = result[:3]
        self.assertNotEqual(status, 0, out)
        where = f'"{W(archive)}": ' if archive else ""
        self.assertEqual(err, f"unzip: {where}{reason}\r\n")

    def assert_nothing_beside(self, folder):
        """No staging folder is left beside FOLDER."""
        if folder.parent.exists():
            self.assertEqual(sorted(p.name for p in folder.parent.iterdir() if p != folder), [])

    def test_archives_people_make(self):
        with self.wine_run("unzip_people") as wine:
            for name, make, expected in zip_table.TABLE:
                expected = zip_table.expected_on(expected, "windows")
                with self.subTest(archive=name):
                    case = wine.work / name.replace(".", "").replace(" ", "_")
                    case.mkdir()
                    folder = case / "Escolhida com espaço" / "ZUK"
                    result = self.unpack_into(wine, case, make, folder)
                    if result is None:
                        self.skipTest(f"{name}: its tool is not installed")
                    status, out, err, archive = result
                    if isinstance(expected, zip_table.Files):
                        self.assertEqual((status, err), (0, ""), out)
                        self.assertEqual(self.files_in(folder), dict(expected))
                    else:
                        self.assert_refused(result, expected, archive)
                        self.assertFalse(folder.exists(), "nothing is written for a refused archive")
                    self.assert_nothing_beside(folder)

    def test_the_root_of_a_drive(self):
        # A root already ends with its backslash: the tool's own folder there,
        # the files and the names in its messages get no second one.
        good = zip_table.python_zip(zip_table.program_entries())
        with self.wine_run("unzip_root") as wine:
            root = wine.work / "Raiz do drive"
            root.mkdir()
            winetest.link_drive("w:", root)
            try:
                archive = good(wine.work)
                env = dict(wine.env, WINELOADER=self.loader)
                status, out, err = self.run_wine([self.loader, str(self.unzip), W(archive), "-d", "W:\\"], env, wine.work)
                self.assertEqual((status, err), (0, ""), out)
                self.assertEqual(self.files_in(root), zip_table.PROGRAM)
                self.assertEqual(sorted(p.name for p in root.iterdir()),
                                 sorted(["zuk.exe", "padrão.ini", "docs", "Área de dados"]), "nothing else is left")

                # A second run checks the way in below the root first.
                (root / "docs" / "Manual do Usuário.pdf").unlink()
                (root / "docs" / "Manual do Usuário.pdf").mkdir()
                status, out, err = self.run_wine([self.loader, str(self.unzip), W(archive), "-d", "W:\\"], env, wine.work)
                self.assertNotEqual(status, 0, out)
                self.assertEqual(err, 'unzip: "W:\\docs\\Manual do Usuário.pdf" já existe e é uma pasta\r\n')
            finally:
                winetest.unlink_drive("w:")

    def test_what_is_already_in_the_folder(self):
        earlier = {"zuk.exe": b"MZ versao antiga", "antigo.txt": b"do usuario", "docs/velho.txt": b"fica"}
        good = zip_table.python_zip(zip_table.program_entries())
        damaged = zip_table.spoiled_after_the_simulator
        with self.wine_run("unzip_over") as wine:
            def prepared(name):
                case = wine.work / name
                folder = case / "Escolhida" / "ZUK"
                for path, data in earlier.items():
                    (folder / path).parent.mkdir(parents=True, exist_ok=True)
                    (folder / path).write_bytes(data)
                return case, folder

            with self.subTest("an earlier unpacking: the archive's files replaced, the others kept"):
                case, folder = prepared("again")
                status, out, err, _ = self.unpack_into(wine, case, good, folder)
                self.assertEqual((status, err), (0, ""), out)
                self.assertEqual(self.files_in(folder), {**earlier, **zip_table.PROGRAM})
                self.assert_nothing_beside(folder)

            with self.subTest("damaged after zuk.exe: the folder as it was"):
                case, folder = prepared("damaged")
                result = self.unpack_into(wine, case, damaged, folder)
                self.assert_refused(result, zip_table.expected_on(
                    dict((row[0], row[2]) for row in zip_table.TABLE)["damaged after zuk.exe"], "windows"),
                                    result[3])
                self.assertEqual(self.files_in(folder), earlier)
                self.assert_nothing_beside(folder)

            with self.subTest("a move that fails midway: the earlier files back, byte for byte"):
                # zuk.exe moves in over its earlier copy; then another program holds
                # padrão.ini open without delete sharing, so it cannot be moved aside.
                case, folder = prepared("midway")
                held = {**earlier, "padrão.ini": b"antigo=1\r\n"}
                (folder / "padrão.ini").write_bytes(held["padrão.ini"])
                ready = case / "segurando"
                holder = subprocess.Popen([winetest.WINE64_LOADER, str(FILE_HOLDER), W(folder / "padrão.ini"), W(ready)],
                                          env=dict(wine.env, WINELOADER=winetest.WINE64_LOADER), cwd=wine.work,
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    winetest.wait_until(ready.exists, "the other program to hold padrão.ini")
                    status, out, err, _ = self.unpack_into(wine, case, good, folder)
                finally:
                    holder.stdin.close()
                    holder.wait(timeout=60)
                self.assertNotEqual(status, 0, out)
                self.assertTrue(err.startswith(f'unzip: não foi possível gravar "{W(folder)}\\padrão.ini": '), err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertEqual(self.files_in(folder), held)
                self.assertEqual(sorted(p.name for p in folder.iterdir()),
                                 sorted(["docs", "zuk.exe", "antigo.txt", "padrão.ini"]), "no folder of the archive's is left")
                self.assert_nothing_beside(folder)

            with self.subTest("a link inside the folder leading out"):
                case, folder = prepared("link")
                away = case / "Fora"
                away.mkdir()
                shutil.rmtree(folder / "docs")
                (folder / "docs").symlink_to(away, target_is_directory=True)
                result = self.unpack_into(wine, case, good, folder)
                self.assert_refused(result, f'"{W(folder)}\\docs" é uma junção ou ligação simbólica, que levaria '
                                            "arquivos para fora da pasta de destino; nada foi descompactado")
                self.assertEqual(list(away.iterdir()), [])
                self.assertEqual(self.files_in(folder), {k: v for k, v in earlier.items() if not k.startswith("docs/")})

            with self.subTest("a place that cannot be written: the system's reason"):
                case = wine.work / "readonly"
                chosen = case / READ_ONLY_NAME
                chosen.mkdir(parents=True)
                folder = chosen / "ZUK"
                with read_only(chosen) as how:
                    if how is None:
                        self.skipTest("no way to make a folder read-only for this user")
                    result = self.unpack_into(wine, case, good, folder)
                self.assert_refused(result, f'não foi possível gravar "{W(folder)}": {ACCESS_DENIED}')
                self.assertFalse(folder.exists())


READ_ONLY_NAME = "Somente leitura"
# Wine's wording of ERROR_ACCESS_DENIED, as FormatMessage gives it.
ACCESS_DENIED = "Access denied."


class UnzipToolX64(UnzipTool):
    """The x86_64 build of the same source."""
    unzip = UNZIP_64
    loader = winetest.WINE64_LOADER


if __name__ == "__main__":
    unittest.main()
