#!/usr/bin/python3
"""Checks the highest glibc and libstdc++ symbol versions that the Linux
files of a medium need (objdump -T of every ELF file on it, and of those in
its ZIP archives) against needed-versions.txt, and that the README and
autorun.sh state those versions.

usage: check_symbol_versions.py MEDIUM README
Prints the highest version of each kind with a file that needs it; exits 1
when a file needs a higher one than stated, when none needs the stated one
(the statement is out of date), or when the README or autorun.sh say other.
"""

import os
import re
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
KINDS = ("GLIBC", "GLIBCXX", "CXXABI")
NEEDED = re.compile(r"\*UND\*.*\((" + "|".join(KINDS) + r")_([0-9.]+)\)\s+(\S+)")


def version_key(text):
    return tuple(int(part) for part in text.split("."))


def stated():
    found = {}
    with open(os.path.join(HERE, "needed-versions.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                kind, _, version = line.split()[0].partition("_")
                found[kind] = version
    return found


def elf_files(medium, scratch):
    """(name on the medium, path to read) of every ELF file, ZIP members included."""
    for folder, _, names in os.walk(medium):
        for name in sorted(names):
            path = os.path.join(folder, name)
            shown = os.path.relpath(path, medium)
            with open(path, "rb") as f:
                magic = f.read(4)
            if magic == b"\x7fELF":
                yield shown, path
            elif magic == b"PK\x03\x04":
                with zipfile.ZipFile(path) as archive:
                    for member in archive.namelist():
                        data = archive.read(member)
                        if data[:4] == b"\x7fELF":
                            copy = os.path.join(scratch, str(abs(hash((shown, member)))))
                            with open(copy, "wb") as out:
                                out.write(data)
                            yield f"{shown}:{member}", copy


def highest(medium):
    """kind -> (version, file, symbol) of the highest version needed."""
    top = {}
    with tempfile.TemporaryDirectory() as scratch:
        for shown, path in elf_files(medium, scratch):
            table = subprocess.run(["objdump", "-T", path], check=True, capture_output=True, text=True).stdout
            for kind, version, symbol in NEEDED.findall(table):
                if kind not in top or version_key(version) > version_key(top[kind][0]):
                    top[kind] = (version, shown, symbol)
    return top


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    medium, readme = sys.argv[1:]
    expected = stated()
    top = highest(medium)
    problems = []
    for kind in KINDS:
        want = expected.get(kind)
        have = top.get(kind)
        shown = f"{kind}_{have[0]} ({have[1]}: {have[2]})" if have else "none"
        print(f"{kind:8} stated {kind}_{want}   needed {shown}")
        if have is None or version_key(have[0]) < version_key(want):
            problems.append(f"no file needs {kind}_{want} any more: lower the stated version and the oldest systems")
        elif version_key(have[0]) > version_key(want):
            problems.append(f"{have[1]} needs {kind}_{have[0]} ({have[2]}), above the stated {kind}_{want}: "
                            "the oldest systems the medium runs on have moved up")
    with open(readme, encoding="utf-8") as f:
        readme_text = f.read()
    for kind, version in expected.items():
        if f"{kind}_{version}" not in readme_text:
            problems.append(f"the README does not state {kind}_{version}")
    with open(os.path.join(medium, "autorun.sh"), encoding="utf-8") as f:
        if f"needed_glibc={expected['GLIBC']}\n" not in f.read():
            problems.append(f"autorun.sh does not ask for glibc {expected['GLIBC']} (needed_glibc)")
    for problem in problems:
        print(f"FAIL {problem}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
