#!/usr/bin/python3
"""Checks that the core's includes run one way.

The core is layered, bottom up: the text rules in text/, the interfaces and
rules in platform/ (its top level only), winwrappers/, actions/, and the window Form1 in app/. A file
may include its own layer and the layers below it, and from outside the
project only the C++ standard library. Backends (platform/linux,
platform/windows) and the program entries are not the core and are not
checked here.

usage: check_layers.py <source folder>
"""
import pathlib
import re
import sys

LAYERS = ["text", "platform", "winwrappers", "actions", "app"]
# The program entries build the backends; they stand above the core.
ENTRIES = {"app/main_linux.cpp", "app/main_windows.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# <cstdint>, <string_view>: the standard library's own names, without a
# file extension or a folder. Toolkit and system headers have one or the
# other (<QWidget> aside, which the capital gives away).
STANDARD = re.compile(r"^[a-z_]+$")


def layer_of(relative: str):
    """The layer of a project file, or None for a file outside the core."""
    parts = relative.split("/")
    if parts[0] == "platform":
        return "platform" if len(parts) == 2 else None
    if parts[0] == "app":
        return "app" if len(parts) == 2 and relative not in ENTRIES else None
    return parts[0] if parts[0] in LAYERS else None


def main() -> int:
    top = pathlib.Path(sys.argv[1]).resolve()
    faults = []
    checked = 0
    for path in sorted(top.glob("*/**/*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(top).as_posix()
        layer = layer_of(relative)
        if layer is None:
            continue
        checked += 1
        allowed = LAYERS[: LAYERS.index(layer) + 1]
        for kind, name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if kind == "<":
                if not STANDARD.match(name):
                    faults.append(f"{relative}: includes <{name}>, which is not the C++ standard library")
                continue
            target = layer_of(name)
            if target is None:
                faults.append(f'{relative}: includes "{name}", which is not part of the core')
            elif target not in allowed:
                faults.append(f'{relative}: includes "{name}" from {target}/, a layer above {layer}/')
    for fault in faults:
        print(fault)
    if checked == 0:
        print(f"no core files found under {top}")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
