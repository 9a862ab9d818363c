#!/usr/bin/python3
"""medium-check on the demo medium, on its image and on broken media.

Every broken medium is made here from a copy of the demo medium, one fault
each: the report must give status 1, show the fault in exactly the row
(button) and system column it belongs to, name exactly the file, and leave
every other row "ok". Where the demo medium still lacks its Windows
programs, the copy gets small stand-ins first (a file starting with "MZ",
an archive with zuk.exe and the Linux simulator zuk), so that each case
shows its own fault and nothing else.

Usage: check_media.py MEDIUM_CHECK DEMO_MEDIUM TestCase[.test_name]
The environment's ZUK_DISC_IMAGE names the build's disc image, when it has one.
"""

import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import zip_table  # noqa: E402

MEDIUM_CHECK = DEMO_MEDIUM = None

BUTTONS = ["cmdreadme", "cmdocodigo", "cmdmonografia", "cmdinstjava", "cmdinsprolog", "cmdmanualuser", "cmdsimvec"]
CAPTIONS = {
    "cmdreadme": "Readme",
    "cmdocodigo": "Documentação do Código",
    "cmdmonografia": "Monografia",
    "cmdinstjava": "Instalação da JVM",
    "cmdinsprolog": "Instalação do Prolog",
    "cmdmanualuser": "Manual do Usuário",
    "cmdsimvec": "Descompactar Simulador",
    "autorun": "autorun",
    "Setup": "Setup",
    "nomes": "nomes longos",
    "assinaturas": "assinaturas",
}
ROWS = BUTTONS + ["autorun", "Setup", "nomes", "assinaturas"]

WINDOWS_PROGRAMS = ["Utils/FoxitReader.exe", "Utils/jre-6u3-windows-i586-p.exe", "Utils/Prolog 5.6.57.exe",
                    "Utils/unzip.exe", "Setup.exe"]
ARCHIVE = "Simulador/bin/ZUK.zip"
MANUAL = "Documentos/Manual do Usuário.pdf"

WINDOWS_STAND_IN = b"MZ" + b"\0" * 126  # only the start of a Windows program: nothing runs it here


def run_check(*args):
    done = subprocess.run([MEDIUM_CHECK, *args], capture_output=True, timeout=120)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def write_zip(path, entries):
    """entries: (name, data, mode) with Unix permission bits, as zip -X makes them."""
    if os.path.exists(path):
        os.remove(path)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.create_system = 3
            info.external_attr = (stat.S_IFREG | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)


def zip_members(path):
    with zipfile.ZipFile(path) as archive:
        return {info.filename: archive.read(info) for info in archive.infolist()}


def linux_simulator(medium):
    """The Linux simulator of the medium's archive: zuk, or the native zuk.exe of a Linux-only archive."""
    members = zip_members(os.path.join(medium, ARCHIVE))
    if "zuk" in members:
        return members["zuk"]
    return members["zuk.exe"]


def complete_medium(medium):
    """Adds the Windows files the demo medium may still lack."""
    for rel in WINDOWS_PROGRAMS:
        path = os.path.join(medium, rel)
        if not os.path.exists(path):
            with open(path, "wb") as f:
                f.write(WINDOWS_STAND_IN)
    members = zip_members(os.path.join(medium, ARCHIVE))
    if "zuk" not in members or not members.get("zuk.exe", b"").startswith(b"MZ"):
        write_zip(os.path.join(medium, ARCHIVE),
                  [("zuk.exe", WINDOWS_STAND_IN, 0o755), ("zuk", linux_simulator(medium), 0o755)])


def make_image(folder, image):
    subprocess.run(["xorriso", "-as", "mkisofs", "-quiet", "-J", "-R", "-o", image, folder], check=True,
                   capture_output=True, timeout=120)


# --- the faults: each changes a completed copy of the demo medium ----------------------------------

def remove(rel):
    return lambda medium: os.remove(os.path.join(medium, rel))


def rename(*pairs):
    def apply(medium):
        for old, new in pairs:
            os.rename(os.path.join(medium, old), os.path.join(medium, new))
    return apply


def chmod(rel, mode):
    return lambda medium: os.chmod(os.path.join(medium, rel), mode)


def archive_with_simulator_in_a_folder(medium):
    simulator = linux_simulator(medium)
    write_zip(os.path.join(medium, ARCHIVE), [("ZUK/zuk.exe", WINDOWS_STAND_IN, 0o755), ("ZUK/zuk", simulator, 0o755)])


def archive_with_climbing_entry(medium):
    simulator = linux_simulator(medium)
    write_zip(os.path.join(medium, ARCHIVE), [("zuk.exe", WINDOWS_STAND_IN, 0o755), ("zuk", simulator, 0o755),
                                              ("../fora.txt", b"escapes the target folder\n", 0o644)])


def archive_with_link_out(medium):
    simulator = linux_simulator(medium)
    write_zip(os.path.join(medium, ARCHIVE), [("zuk.exe", WINDOWS_STAND_IN, 0o755), ("zuk", simulator, 0o755)])
    with zipfile.ZipFile(os.path.join(medium, ARCHIVE), "a") as archive:
        info = zipfile.ZipInfo("dados", date_time=(2026, 1, 1, 0, 0, 0))
        info.create_system = 3
        info.external_attr = (stat.S_IFLNK | 0o777) << 16
        archive.writestr(info, b"../../etc")


def archive_damaged(medium):
    path = os.path.join(medium, ARCHIVE)
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        data[60] ^= 0xFF  # inside the first entry's compressed data
        f.seek(0)
        f.write(data)


def autorun_icon(name):
    def apply(medium):
        with open(os.path.join(medium, "autorun.inf"), "wb") as f:
            f.write(b"[autorun]\r\nopen=Setup.exe\r\nicon=" + name.encode() + b",0\r\n")
    return apply


LONG_NAME = "Documentação completa do simulador de ambiente Zukora, versão 1.0.pdf"


def long_name(medium):
    shutil.copy(os.path.join(medium, "Documentos/ZUK.pdf"), os.path.join(medium, "Documentos", LONG_NAME))


def autorun_inf_in_utf16(open_program):
    def apply(medium):
        text = "[autorun]\r\nopen=" + open_program + "\r\nicon=Setup.exe,0\r\n"
        with open(os.path.join(medium, "autorun.inf"), "wb") as f:
            f.write(b"\xff\xfe" + text.encode("utf-16-le"))
    return apply


BOTH = ("windows", "linux")
WIN = ("windows",)
LIN = ("linux",)


def both(windows_text):
    """The same text on both systems, each with its own separators."""
    return {"windows": windows_text, "linux": windows_text.replace("\\", "/")}


MANUAL_NFD = "Documentos/Manual do Usua\u0301rio.pdf"

# name, fault, {row: systems where it shows}, text naming the file (one for both systems or one
# per system), whether the case is also run as an image
BROKEN_MEDIA = [
    ("missing Windows reader", remove("Utils/FoxitReader.exe"),
     {"cmdmonografia": WIN, "cmdmanualuser": WIN}, "falta Utils\\FoxitReader.exe", False),
    ("missing Linux reader", remove("Utils/FoxitReader"),
     {"cmdmonografia": LIN, "cmdmanualuser": LIN}, "falta Utils/FoxitReader", False),
    ("missing Windows JVM installer", remove("Utils/jre-6u3-windows-i586-p.exe"),
     {"cmdinstjava": WIN}, "falta Utils\\jre-6u3-windows-i586-p.exe", False),
    ("missing Linux JVM installer", remove("Utils/jre-6u3-windows-i586-p"),
     {"cmdinstjava": LIN}, "falta Utils/jre-6u3-windows-i586-p", False),
    ("missing Windows Prolog installer", remove("Utils/Prolog 5.6.57.exe"),
     {"cmdinsprolog": WIN}, "falta Utils\\Prolog 5.6.57.exe", False),
    ("missing Linux Prolog installer", remove("Utils/Prolog 5.6.57"),
     {"cmdinsprolog": LIN}, "falta Utils/Prolog 5.6.57", True),
    ("missing Windows unzip", remove("Utils/unzip.exe"), {"cmdsimvec": WIN}, "falta Utils\\unzip.exe", False),
    ("missing Linux unzip", remove("Utils/unzip"), {"cmdsimvec": LIN}, "falta Utils/unzip", False),
    ("missing thesis", remove("Documentos/ZUK.pdf"), {"cmdmonografia": BOTH}, both("falta Documentos\\ZUK.pdf"), False),
    ("missing documentation page", remove("Simulador/doc/index.html"),
     {"cmdocodigo": BOTH}, both("falta Simulador\\doc\\index.html"), False),
    ("reader renamed in another case", rename(("Utils/FoxitReader.exe", "Utils/foxitreader.exe"),
                                              ("Utils/FoxitReader", "Utils/foxitreader")),
     {"cmdmonografia": LIN, "cmdmanualuser": LIN},
     "Utils/FoxitReader: na mídia como Utils/foxitreader (caixa diferente)", True),
    ("manual without its accent", rename((MANUAL, "Documentos/Manual do Usuario.pdf")),
     {"cmdmanualuser": BOTH},
     both("Documentos\\Manual do Usuário.pdf: na mídia como Documentos\\Manual do Usuario.pdf (acentos diferentes)"),
     True),
    ("manual with its accent decomposed", rename((MANUAL, MANUAL_NFD)),
     {"cmdmanualuser": BOTH}, both("Documentos\\Manual do Usuário.pdf: na mídia como"), False),
    ("Linux installer without its execute bit", chmod("Utils/jre-6u3-windows-i586-p", 0o644),
     {"cmdinstjava": LIN}, "Utils/jre-6u3-windows-i586-p sem permissão de execução", True),
    ("archive without zuk.exe at its top level", archive_with_simulator_in_a_folder,
     {"cmdsimvec": BOTH}, both("Simulador\\bin\\ZUK.zip não tem zuk.exe no nível superior (está em ZUK/zuk.exe)"),
     False),
    # On each system in the words of the medium's unzip tool there.
    ("archive with a climbing entry", archive_with_climbing_entry,
     {"cmdsimvec": BOTH}, {system: f'{shown}: a entrada "../fora.txt" foi recusada: o caminho sai da pasta de destino '
                                   'com ".."; nada foi descompactado'
                           for system, shown in (("windows", "Simulador\\bin\\ZUK.zip"),
                                                 ("linux", "Simulador/bin/ZUK.zip"))}, False),
    # unzip.exe writes a link's target as a file of its own; the Linux tool refuses links.
    ("archive with a link leading out", archive_with_link_out,
     {"cmdsimvec": LIN}, 'Simulador/bin/ZUK.zip: a entrada "dados" foi recusada: é uma ligação simbólica', False),
    ("damaged archive", archive_damaged,
     {"cmdsimvec": BOTH}, {"windows": 'Simulador\\bin\\ZUK.zip: arquivo ZIP danificado: "zuk.exe" ',
                           "linux": 'Simulador/bin/ZUK.zip: arquivo ZIP danificado: "zuk.exe" '},
     False),
    ("autorun.inf whose icon is missing", autorun_icon("Zukora.ico"),
     {"autorun": WIN}, "autorun.inf, icon=: falta Zukora.ico", True),
    ("autorun.inf in UTF-16 whose program is missing", autorun_inf_in_utf16("Iniciar.exe"),
     {"autorun": WIN}, "autorun.inf, open=: falta Iniciar.exe", False),
    ("missing autorun.sh", remove("autorun.sh"), {"autorun": LIN}, "falta autorun.sh", False),
    ("Linux Setup without its execute bit", chmod("Setup", 0o644), {"Setup": LIN}, "Setup sem permissão de execução",
     False),
    ("a name longer than Joliet holds", long_name, {"nomes": WIN}, "Documentos\\" + LONG_NAME, False),
]


class Fixture(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="medium-check-test-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def completed_copy(self, name="medium"):
        medium = os.path.join(self.work, name)
        shutil.copytree(DEMO_MEDIUM, medium, symlinks=True)
        complete_medium(medium)
        return medium

    def assert_passes(self, medium):
        status, out, err = run_check(medium)
        self.assertEqual(status, 0, out + err)
        self.assertIn("Tudo certo", out)
        for caption in CAPTIONS.values():
            self.assertRegex(out, "(?m)^" + caption + r"\s+(ok|—)\s+(ok|—)$")

    def assert_fault(self, medium, where, names):
        if isinstance(names, str):
            names = {"windows": names, "linux": names}
        status, out, err = run_check("--json", medium)
        self.assertEqual(status, 1, out + err)
        report = json.loads(out)
        self.assertFalse(report["ok"])
        self.assertEqual([row["id"] for row in report["rows"]], ROWS)
        for row in report["rows"]:
            for system in BOTH:
                result = row[system]
                if system in where.get(row["id"], ()):
                    self.assertFalse(result["ok"], f"{row['id']} {system} should show the fault")
                    self.assertTrue(any(names[system] in problem for problem in result["problems"]),
                                    f"{row['id']} {system}: {result['problems']} do not name {names[system]!r}")
                else:
                    self.assertEqual(result["problems"], [], f"{row['id']} {system} should be ok")
        # The table, for a person: the fault in the button's row.
        status, out, err = run_check(medium)
        self.assertEqual(status, 1, err)
        table = out.split("\n\n")[-2].splitlines()
        for row_id, systems in where.items():
            # The row: its caption's line and the lines below it that continue its cells.
            start = next(i for i, l in enumerate(table) if l.startswith(CAPTIONS[row_id] + " "))
            end = next((i for i in range(start + 1, len(table)) if not table[i].startswith(" ")), len(table))
            block = "\n".join(table[start:end])
            for system in systems:
                self.assertIn(names[system], block)
        self.assertIn("problema", out.splitlines()[-1])


class DemoMedium(Fixture):
    """The medium as the build assembles it, and its image."""

    def test_demo_medium_passes(self):
        self.assert_passes(DEMO_MEDIUM)

    def test_demo_image_passes(self):
        # The disc image that the build writes, or where the build writes
        # none, one made here from the demo medium the same way.
        image = os.environ.get("ZUK_DISC_IMAGE", "")
        if not os.path.isfile(image):
            image = os.path.join(self.work, "Zukora.iso")
            make_image(DEMO_MEDIUM, image)
        self.assert_passes(image)

    def test_command_lines_are_those_windows_receives_for_a_medium_at_d(self):
        status, out, err = run_check("--json", DEMO_MEDIUM)
        self.assertIn(status, (0, 1), err)
        lines = {row["id"]: row["commandLine"] for row in json.loads(out)["rows"]}
        self.assertEqual(lines["cmdreadme"], 'notepad.exe "D:\\\\Readme.txt"')
        self.assertEqual(lines["cmdocodigo"],
                         'C:\\Program Files\\Internet Explorer\\iexplore.exe "D:\\Simulador\\doc\\index.html"')
        self.assertEqual(lines["cmdmonografia"], 'D:\\\\Utils\\FoxitReader.exe "D:\\\\Documentos\\ZUK.pdf"')
        self.assertEqual(lines["cmdinstjava"], "D:\\\\Utils\\jre-6u3-windows-i586-p.exe")
        self.assertEqual(lines["cmdinsprolog"], "D:\\\\Utils\\Prolog 5.6.57.exe")
        self.assertEqual(lines["cmdmanualuser"],
                         'D:\\\\Utils\\FoxitReader.exe "D:\\\\Documentos\\Manual do Usuário.pdf"')
        self.assertEqual(lines["cmdsimvec"], 'D:\\\\Utils\\unzip.exe "D:\\\\Simulador\\bin\\ZUK.zip" -d "C:\\Temp\\ZUK"')


class CompletedMedium(Fixture):
    """The demo medium with stand-ins for whatever Windows files it still lacks."""

    def test_completed_medium_and_its_image_pass(self):
        medium = self.completed_copy()
        self.assert_passes(medium)
        image = os.path.join(self.work, "completed.iso")
        make_image(medium, image)
        self.assert_passes(image)

    def test_medium_in_a_folder_whose_name_holds_exe_and_blanks(self):
        # The Linux lines begin with the folder: the program part must still
        # end at the program's own ".exe", not at the folder's.
        medium = self.completed_copy("cópias.exe antigas")
        self.assert_passes(medium)
        os.remove(os.path.join(medium, "Utils/Prolog 5.6.57"))
        self.assert_fault(medium, {"cmdinsprolog": LIN}, "falta Utils/Prolog 5.6.57")

    def test_linux_column_is_the_launchers_own_plan(self):
        # The launcher on Linux runs a program named with ".exe" itself when it
        # runs natively, and looks for the sibling without ".exe" only when it
        # does not: with the installer's .exe a script and no sibling, the
        # button works on Linux, and the check says so and names that file.
        medium = self.completed_copy()
        os.remove(os.path.join(medium, "Utils/jre-6u3-windows-i586-p"))
        installer = os.path.join(medium, "Utils/jre-6u3-windows-i586-p.exe")
        with open(installer, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(installer, 0o755)
        status, out, err = run_check("--json", medium)
        self.assertEqual(status, 1, out + err)
        rows = {row["id"]: row for row in json.loads(out)["rows"]}
        linux = rows["cmdinstjava"]["linux"]
        self.assertTrue(linux["ok"], linux)
        self.assertEqual([f["path"] for f in linux["files"]], ["Utils/jre-6u3-windows-i586-p.exe"])
        self.assertEqual(rows["cmdinstjava"]["windows"]["problems"],
                         ["Utils\\jre-6u3-windows-i586-p.exe não é um programa Windows"])
        # Without its execute bit the launcher turns to the sibling, which is
        # not there: the check names the file the launcher looked for.
        os.chmod(installer, 0o644)
        self.assert_fault(medium, {"cmdinstjava": BOTH}, {"windows": "Utils\\jre-6u3-windows-i586-p.exe não é",
                                                          "linux": "falta Utils/jre-6u3-windows-i586-p"})

    def test_each_fault_shows_in_its_own_row_and_column(self):
        for index, (name, fault, where, names, as_image) in enumerate(BROKEN_MEDIA):
            with self.subTest(name):
                medium = self.completed_copy(f"case{index}")
                fault(medium)
                self.assert_fault(medium, where, names)
                if as_image:
                    image = os.path.join(self.work, f"case{index}.iso")
                    make_image(medium, image)
                    self.assert_fault(image, where, names)

    def test_image_without_rock_ridge_shows_windows_names_to_linux(self):
        # Without Rock Ridge, Linux reads the plain ISO 9660 names (short,
        # in lower case): the Linux programs are not where the lines say.
        medium = self.completed_copy()
        image = os.path.join(self.work, "joliet-only.iso")
        subprocess.run(["xorriso", "-as", "mkisofs", "-quiet", "--norock", "-J", "-o", image, medium], check=True,
                       capture_output=True, timeout=120)
        status, out, err = run_check("--json", image)
        self.assertEqual(status, 1, out + err)
        rows = {row["id"]: row for row in json.loads(out)["rows"]}
        self.assertEqual(rows["cmdinstjava"]["windows"]["problems"], [])
        self.assertFalse(rows["cmdinstjava"]["linux"]["ok"])


class ArchiveTable(Fixture):
    """The unzip tool's table of archives (tests/support/zip_table.py) as the
    medium's simulator archive: the check's verdict on each, for Windows and
    for Linux, is what the medium's unzip tool there does with it, in the
    tool's own words."""

    def test_each_systems_verdict_is_its_unzip_tools(self):
        medium = self.completed_copy()
        shown = {"windows": "Simulador\\bin\\ZUK.zip", "linux": "Simulador/bin/ZUK.zip"}
        for index, (name, make, row_expected) in enumerate(zip_table.TABLE):
            with self.subTest(archive=name):
                folder = os.path.join(self.work, f"row{index}")
                os.mkdir(folder)
                archive = make(folder)
                if archive is None:
                    self.skipTest(f"{name}: its tool is not installed")
                shutil.copyfile(archive, os.path.join(medium, ARCHIVE))
                status, out, err = run_check("--json", medium)
                self.assertIn(status, (0, 1), err)
                row = next(row for row in json.loads(out)["rows"] if row["id"] == "cmdsimvec")
                for system in BOTH:
                    expected = zip_table.expected_on(row_expected, system)
                    if not isinstance(expected, zip_table.Files):
                        want = [shown[system] + ": " + expected]
                    elif "zuk.exe" not in expected:
                        want = [shown[system] + " não tem zuk.exe no nível superior"]
                    elif system == "linux":
                        # The table's archives carry no Linux simulator beside zuk.exe.
                        want = [shown[system] + " não tem o programa Linux zuk ao lado de zuk.exe"]
                    else:
                        want = []
                    self.assertEqual(row[system]["problems"], want, system)


class UnreadableMedia(Fixture):
    """Status 2 with one line on standard error naming the medium and the reason."""

    def assert_cannot_check(self, args, *words):
        status, out, err = run_check(*args)
        self.assertEqual(status, 2, out + err)
        self.assertEqual(out, "")
        first = err.splitlines()[0]
        self.assertTrue(first.startswith("medium-check: "), err)
        for word in words:
            self.assertIn(word, first)
        return err

    def test_missing_folder(self):
        missing = os.path.join(self.work, "não existe")
        err = self.assert_cannot_check([missing], missing, "não existe")
        self.assertEqual(len(err.splitlines()), 1)

    def test_file_that_is_no_image(self):
        junk = os.path.join(self.work, "junk.iso")
        with open(junk, "wb") as f:
            f.write(os.urandom(64 * 1024))
        err = self.assert_cannot_check([junk], junk, "ISO 9660")
        self.assertEqual(len(err.splitlines()), 1)

    def test_image_cut_short(self):
        medium = self.completed_copy()
        image = os.path.join(self.work, "cut.iso")
        make_image(medium, image)
        with open(image, "r+b") as f:
            f.truncate(17 * 2048)  # the volume descriptor survives, the directories do not
        err = self.assert_cannot_check([image], image)
        self.assertEqual(len(err.splitlines()), 1)

    def test_bad_usage(self):
        self.assert_cannot_check([], "falta a mídia")
        self.assert_cannot_check(["--tabela", DEMO_MEDIUM], "--tabela")
        self.assert_cannot_check([DEMO_MEDIUM, DEMO_MEDIUM], "uma mídia")


if __name__ == "__main__":
    MEDIUM_CHECK, DEMO_MEDIUM = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
