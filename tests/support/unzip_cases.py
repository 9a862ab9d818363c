"""The unzip tool's own table of archives, which both systems' tools are run
on (unzip.exe under Wine, Utils/unzip natively): good ones with blanks,
accents, a stored entry and a code page 437 name, names that climb out of
the folder, and damaged ones. Each row: name, make(path), and "unpacked"
(GOOD_FILES in FOLDER), "refused" (a name refused) or "damaged" (non-zero,
FOLDER not even made).
"""

import zipfile

import zip_table


def entry(name, data, method=zipfile.ZIP_DEFLATED, cp437=False):
    info = (zip_table.Cp437Info if cp437 else zipfile.ZipInfo)(name, date_time=(2026, 12, 13, 12, 0, 0))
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
# "refused" (a name refused) or "damaged": non-zero, FOLDER not even made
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
