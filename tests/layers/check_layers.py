#!/usr/bin/python3
"""Checks every include of the project's C and C++ sources against the table
of who may include whom (include_rules.txt beside this script, or the one
given with --rules).

Each source file belongs to the row of the table whose folder holds it most
closely; a file that no row holds is a fault, so a new folder needs its row.
A file may include the files of its own row, the project folders its row
names, and from outside the project the kinds of header its row names.
Quoted includes are read from the top of the tree, from the including
file's folder, or from tests/ (the tests' own include folder).

usage: check_layers.py <source folder> [--rules FILE] [--graph]
  --graph   print, for each row, what its files include, instead of checking
"""
import argparse
import pathlib
import re
import sys

SOURCES = (".h", ".cpp", ".c", ".rc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# Folders of the tree that hold no sources of the project's own: the build
# folders (build/, and build-*/ such as a benchmark's) and git's.
SKIPPED = ("build", ".git")


def skipped(folder: str) -> bool:
    return folder in SKIPPED or folder.startswith("build-")


class Table:
    def __init__(self, path: pathlib.Path):
        self.kinds = []   # (name, regex), in order: the first that matches
        self.rows = {}    # folder -> set of allowed folders and kinds
        self.made = {}    # folder -> names of files the build writes that its files include
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "kind" and len(words) == 3:
                self.kinds.append((words[1], re.compile(words[2])))
            elif words[0] == "made" and len(words) >= 3:
                self.made.setdefault(words[1].rstrip("/"), set()).update(words[2:])
            elif words[0] == "folder" and len(words) >= 2:
                self.rows[words[1].rstrip("/")] = set(w.rstrip("/") for w in words[2:])
            else:
                raise SystemExit(f"{path}:{number}: neither a kind, a folder nor a made row: {line}")

    def kind_of(self, header: str):
        for name, pattern in self.kinds:
            if pattern.search(header):
                return name
        return None

    def row_of(self, relative: str):
        """The row that holds a file: the longest folder that contains it."""
        best = None
        for folder in self.rows:
            if relative.startswith(folder + "/") and (best is None or len(folder) > len(best)):
                best = folder
        return best


def resolve(top: pathlib.Path, including: pathlib.Path, name: str):
    for candidate in (top / name, including.parent / name, top / "tests" / name):
        if candidate.is_file():
            return candidate.resolve().relative_to(top).as_posix()
    return None


def sources(top: pathlib.Path):
    for path in sorted(top.rglob("*")):
        if path.suffix in SOURCES and path.is_file():
            relative = path.relative_to(top)
            if not skipped(relative.parts[0]):
                yield path, relative.as_posix()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("top")
    parser.add_argument("--rules", default=pathlib.Path(__file__).with_name("include_rules.txt"))
    parser.add_argument("--graph", action="store_true")
    args = parser.parse_args()
    top = pathlib.Path(args.top).resolve()
    table = Table(pathlib.Path(args.rules))

    faults = []
    graph = {}
    checked = 0
    for path, relative in sources(top):
        row = table.row_of(relative)
        if row is None:
            faults.append(f"{relative}: no row of the table holds its folder")
            continue
        checked += 1
        allowed = table.rows[row]
        used = graph.setdefault(row, set())
        for bracket, name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if bracket == "<":
                kind = table.kind_of(name)
                if kind is None:
                    faults.append(f"{relative}: includes <{name}>, a header of no kind the table knows")
                    continue
                used.add(kind)
                if kind not in allowed and "*" not in allowed:
                    faults.append(f"{relative}: includes <{name}> ({kind}), which {row}/ may not include")
                continue
            target = resolve(top, path, name)
            if target is None and name in table.made.get(row, ()):
                continue
            if target is None:
                faults.append(f'{relative}: includes "{name}", which is no file of the project')
                continue
            target_row = table.row_of(target)
            if target_row is None:
                faults.append(f'{relative}: includes "{name}", which no row of the table holds')
                continue
            if target_row == row:
                continue
            used.add(target_row)
            if target_row not in allowed and "*" not in allowed:
                faults.append(f'{relative}: includes "{name}" from {target_row}/, which {row}/ may not include')

    if args.graph:
        for row in sorted(graph):
            print(f"{row:<28} {' '.join(sorted(graph[row]))}")
        return 0
    for fault in faults:
        print(fault)
    if checked == 0:
        print(f"no sources found under {top}")
        return 1
    print(f"{checked} files checked against {len(table.rows)} rows: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
