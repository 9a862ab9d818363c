"""Archives that the people who make a medium give the unzip tool, made here
with the tools they use where this machine has them (Info-ZIP zip, Python's
zipfile, 7-Zip), and a few made by hand for the edges; each with what the
medium's unzip.exe must do with it: the exact files it leaves, or the exact
reason it refuses it with, writing nothing. The unzip tool's test runs the
table under Wine, medium-check's test asks the check for the same verdict.

A row: name, make(folder) -> archive path (or None when its tool is
missing), and either Files({path: bytes}) or Refusal(reason), or, where the
two systems' tools differ, Differs(windows=..., linux=...) with one of those
for each. The reason is what follows the archive's path on the tool's line
("unzip: "ARCHIVE": "). The documented differences: names that only Windows
cannot hold (case twins, device names) are what they are on Linux, and the
Linux tool refuses symbolic links, which unzip.exe writes as a file holding
the link's target.
"""

import os
import pathlib
import shutil
import struct
import subprocess
import warnings
import zipfile
import zlib

ZIP = shutil.which("zip")
SEVEN_ZIP = shutil.which("7zz") or shutil.which("7z")

SIMULATOR = b"MZ" + bytes(range(256)) * 4  # the start of a Windows program, and bytes of every value
SETTINGS = "padrão=1\r\nidioma=português\r\n".encode()
MANUAL = b"%PDF-1.4 manual\n" * 300
# A program folder as people have it: blanks and accents in its names.
PROGRAM = {
    "zuk.exe": SIMULATOR,
    "padrão.ini": SETTINGS,
    "docs/Manual do Usuário.pdf": MANUAL,
    "Área de dados/ção ê.txt": "ação\n".encode(),
}


class Files(dict):
    """The unzip tool leaves exactly these files (path with "/": bytes)."""


class Refusal(str):
    """The unzip tool refuses the archive with exactly this reason."""


class Differs(dict):
    """What each system's tool does: {"windows": ..., "linux": ...}."""

    def __init__(self, windows, linux):
        super().__init__(windows=windows, linux=linux)


def expected_on(expected, system):
    """A row's outcome on "windows" or "linux"."""
    return expected[system] if isinstance(expected, Differs) else expected


def program_folder(folder):
    source = pathlib.Path(folder) / "MeuPrograma"
    for name, data in PROGRAM.items():
        (source / name).parent.mkdir(parents=True, exist_ok=True)
        (source / name).write_bytes(data)
    return source


def run_zip(folder, *args, stdin=None):
    """Info-ZIP zip in the program folder, writing to its standard output as
    to a pipe (streamed, with data descriptors) when the archive is "-"."""
    if not ZIP:
        return None
    source = program_folder(folder)
    archive = pathlib.Path(folder) / "arquivo.zip"
    names = ["zuk.exe", "padrão.ini", "docs", "Área de dados"]
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    if "-" in args:
        with open(archive, "wb") as out:
            zipper = subprocess.Popen([ZIP, "-q", *args, *names], cwd=source, env=env, stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE)
            # Through a pipe, so that zip cannot seek back to fill in sizes.
            output, _ = zipper.communicate(stdin)
            out.write(output)
    else:
        subprocess.run([ZIP, "-q", *args, str(archive), *names], cwd=source, env=env, check=True)
    return archive


def zip_from_stdin(folder):
    """zip - - : one entry read from standard input, of unknown size, streamed."""
    if not ZIP:
        return None
    archive = pathlib.Path(folder) / "arquivo.zip"
    done = subprocess.run([ZIP, "-q", "-", "-"], input=SIMULATOR, capture_output=True, check=True)
    archive.write_bytes(done.stdout)
    return archive


def with_stub(folder):
    """A self-extracting stub in front, the offsets not adjusted (no zip -A)."""
    archive = run_zip(folder, "-r")
    if archive:
        archive.write_bytes(b"MZ" + b"\x90" * 20000 + archive.read_bytes())
    return archive


def seven_zip(*args, names=("zuk.exe", "padrão.ini", "docs", "Área de dados")):
    def make(folder):
        if not SEVEN_ZIP:
            return None
        source = program_folder(folder)
        archive = pathlib.Path(folder) / "arquivo.zip"
        subprocess.run([SEVEN_ZIP, "a", "-tzip", "-bd", "-bso0", *args, str(archive), *names], cwd=source, check=True)
        return archive
    return make


class UnflaggedInfo(zipfile.ZipInfo):
    """A name stored as its bytes in `encoding`, without the UTF-8 flag."""
    encoding = "utf-8"

    def _encodeFilenameFlags(self):
        return self.filename.encode(self.encoding), self.flag_bits & ~0x800


class Cp437Info(UnflaggedInfo):
    encoding = "cp437"


def info(name, cls=zipfile.ZipInfo, host=None, extra=b"", attributes=None):
    entry = cls(name, date_time=(2026, 12, 13, 12, 0, 0))
    entry.compress_type = zipfile.ZIP_DEFLATED
    if host is not None:
        entry.create_system = host
    if attributes is not None:
        entry.external_attr = attributes
    entry.extra = extra
    return entry


DOS_FOLDER = 0x10  # the MS-DOS directory attribute
UNIX_FOLDER = 0o40755 << 16
UNIX_LINK = 0o120777 << 16


def python_zip(entries, force_zip64=False):
    """entries: (ZipInfo, bytes)."""
    def make(folder):
        archive = pathlib.Path(folder) / "arquivo.zip"
        with zipfile.ZipFile(archive, "w") as z:
            for entry, data in entries:
                with z.open(entry, "w", force_zip64=force_zip64) as out:
                    out.write(data)
        return archive
    return make


def program_entries(cls=zipfile.ZipInfo):
    return [(info(name, cls), data) for name, data in PROGRAM.items()]


def unicode_path(stored, shown, right_crc=True):
    crc = zlib.crc32(stored.encode("cp437")) ^ (0 if right_crc else 1)
    field = b"\x01" + struct.pack("<I", crc) + shown.encode()
    return struct.pack("<HH", 0x7075, len(field)) + field


def spoiled_after_the_simulator(folder):
    """zuk.exe whole, then an entry whose data no longer matches its CRC-32."""
    archive = python_zip([(info("zuk.exe"), SIMULATOR), (info("docs/dados.bin", zipfile.ZipInfo), MANUAL)])(folder)
    data = bytearray(archive.read_bytes())
    at = data.index(b"docs/dados.bin") + len("docs/dados.bin") + 10  # inside its deflated data
    data[at] ^= 0x01
    archive.write_bytes(bytes(data))
    return archive


def many_entries(folder):
    """65,536 entries: past what the end record counts, so ZIP64's end record holds the count."""
    archive = pathlib.Path(folder) / "arquivo.zip"
    with zipfile.ZipFile(archive, "w") as z, warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the one folder, named again and again
        z.writestr(info("zuk.exe"), SIMULATOR)
        for _ in range(65535):
            z.writestr(info("d/"), b"")
    return archive


PROGRAM_FILES = Files(PROGRAM)
SIMULATOR_ONLY = Files({"zuk.exe": SIMULATOR})


def refused(name, why):
    return Refusal(f'a entrada "{name}" foi recusada: {why}; nada foi descompactado')


def method(name, what):
    return Refusal(f'"{name}" usa o método de compressão {what}, que não é suportado')


TABLE = [
    ("zip -r on Linux", lambda f: run_zip(f, "-r"), PROGRAM_FILES),
    ("zip -r -fz", lambda f: run_zip(f, "-r", "-fz"), PROGRAM_FILES),
    ("zip -r to a pipe", lambda f: run_zip(f, "-r", "-"), PROGRAM_FILES),
    ("zip -r -fz to a pipe", lambda f: run_zip(f, "-r", "-fz", "-"), PROGRAM_FILES),
    ("zip from standard input", zip_from_stdin, Files({"-": SIMULATOR})),
    ("zip with a stub in front", with_stub, PROGRAM_FILES),
    ("Python with the UTF-8 flag", python_zip(program_entries()), PROGRAM_FILES),
    ("Python without the flag", python_zip(program_entries(UnflaggedInfo)), PROGRAM_FILES),
    ("Python forced ZIP64", python_zip(program_entries(), force_zip64=True), PROGRAM_FILES),
    ("7-Zip", seven_zip(), PROGRAM_FILES),
    ("7-Zip bzip2", seven_zip("-mm=BZip2", names=["zuk.exe"]), method("zuk.exe", "bzip2 (número 12)")),
    ("7-Zip AES", seven_zip("-mem=AES256", "-psegredo", names=["zuk.exe"]),
     Refusal('"zuk.exe" está cifrado (AES), e arquivos cifrados não são suportados')),
    ("code page 437 from DOS", python_zip([(info("zuk.exe"), SIMULATOR),
                                           (info("Música.txt", Cp437Info, host=0), b"437\n")]),
     Files({"zuk.exe": SIMULATOR, "Música.txt": b"437\n"})),
    ("Unicode Path field", python_zip([(info("zuk.exe"), SIMULATOR),
                                       (info("Musica cao.txt", Cp437Info, 0,
                                             unicode_path("Musica cao.txt", "Música ção.txt")), b"up\n")]),
     Files({"zuk.exe": SIMULATOR, "Música ção.txt": b"up\n"})),
    ("Unicode Path field with a wrong CRC",
     python_zip([(info("zuk.exe"), SIMULATOR),
                 (info("Música.txt", Cp437Info, 0, unicode_path("Música.txt", "Outro.txt", right_crc=False)), b"up\n")]),
     Files({"zuk.exe": SIMULATOR, "Música.txt": b"up\n"})),
    ("names equal but for case", python_zip([(info("zuk.exe"), SIMULATOR), (info("Leia-me.txt"), b"1"),
                                             (info("LEIA-ME.TXT"), b"2")]),
     Differs(windows=Refusal('as entradas "Leia-me.txt" e "LEIA-ME.TXT" dariam no mesmo nome no Windows, onde '
                             'maiúsculas e minúsculas não se distinguem; nada foi descompactado'),
             linux=Files({"zuk.exe": SIMULATOR, "Leia-me.txt": b"1", "LEIA-ME.TXT": b"2"}))),
    *[(f"names equal but for case: {what}",
       python_zip([(info("zuk.exe"), SIMULATOR), (info(first), b"1"), (info(second), b"2")]),
       Differs(windows=Refusal(f'as entradas "{first}" e "{second}" dariam no mesmo nome no Windows, onde '
                               'maiúsculas e minúsculas não se distinguem; nada foi descompactado'),
               linux=Files({"zuk.exe": SIMULATOR, first: b"1", second: b"2"})))
      for what, first, second in [("Latin Extended-B", "ǎ.txt", "Ǎ.txt"), ("Greek with tonos", "ά.txt", "Ά.txt"),
                                  ("full width", "ａ.txt", "Ａ.txt")]],
    # Letters that only look like another's other case are other names to Windows.
    ("names Windows keeps apart", python_zip([(info("zuk.exe"), SIMULATOR), (info("µ.txt"), b"micro"),
                                              (info("Μ.txt"), b"mu"), (info("ı.txt"), b"dotless"),
                                              (info("I.txt"), b"I")]),
     Files({"zuk.exe": SIMULATOR, "µ.txt": b"micro", "Μ.txt": b"mu", "ı.txt": b"dotless", "I.txt": b"I"})),
    ("a device name", python_zip([(info("zuk.exe"), SIMULATOR), (info("aux.txt"), b"aux")]),
     Differs(windows=refused("aux.txt", '"aux.txt" é um nome reservado do Windows'),
             linux=Files({"zuk.exe": SIMULATOR, "aux.txt": b"aux"}))),
    # As an MS-DOS tool writes a folder: its directory bit, no trailing slash.
    ("a folder by its MS-DOS directory bit", python_zip([(info("zuk.exe"), SIMULATOR),
                                                         (info("def", host=0, attributes=DOS_FOLDER), b""),
                                                         (info("def/foo", host=0), b"foo\n")]),
     Files({"zuk.exe": SIMULATOR, "def/foo": b"foo\n"})),
    ("a folder by its Unix mode", python_zip([(info("zuk.exe"), SIMULATOR),
                                              (info("abc", host=3, attributes=UNIX_FOLDER), b""),
                                              (info("abc/bar", host=3), b"bar\n")]),
     Files({"zuk.exe": SIMULATOR, "abc/bar": b"bar\n"})),
    ("a symbolic link", python_zip([(info("zuk.exe"), SIMULATOR),
                                    (info("atalho", host=3, attributes=UNIX_LINK), b"zuk.exe")]),
     Differs(windows=Files({"zuk.exe": SIMULATOR, "atalho": b"zuk.exe"}),
             linux=refused("atalho", "é uma ligação simbólica, que este programa não cria"))),
    ("climbs out with ..", python_zip([(info("zuk.exe"), SIMULATOR), (info("../fora.txt"), b"fora")]),
     refused("../fora.txt", 'o caminho sai da pasta de destino com ".."')),
    ("65,536 entries", many_entries, SIMULATOR_ONLY),
    ("damaged after zuk.exe", spoiled_after_the_simulator,
     Refusal('arquivo ZIP danificado: "docs/dados.bin" tem dados comprimidos inválidos '
             '(zlib: Z_DATA_ERROR, invalid code -- missing end-of-block)')),
]
