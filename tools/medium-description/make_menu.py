#!/usr/bin/python3
"""Checks a medium's description and writes what the build makes of it.

usage:
  make_menu.py check DESCRIPTION [--content | --files FOLDER [--remove-on-fault]]
      checks the description; with --content also that every file its buttons
      name is in its content folder, with --files that it is in FOLDER (the
      assembled medium); and, with either, that an
      unpacking button's archive holds its program; --remove-on-fault takes
      FOLDER away when it falls short, so that no medium that looks whole is
      left
  make_menu.py name DESCRIPTION
      checks the description and prints the medium's name
  make_menu.py autorun DESCRIPTION OUT QT-VERSION DESKTOP-QT-SETUP
      writes OUT, what a Linux desktop runs of the medium: medium/launcher/
      autorun.sh with the medium's caption, the version of the Qt that Setup
      is built with ("none" without a Linux Setup) and where the launcher for
      the desktop's Qt lies on the medium
  make_menu.py write DESCRIPTION OUT-FOLDER
      checks it, then writes into OUT-FOLDER:
        menu.txt      the menu in the launchers' built-in form
        menu.cpp      the same text as data of the Linux Setup
        medium.rc     Setup.exe's version information and the menu resource
        autorun.inf   what Windows reads of the medium
        medium.cmake  the description's files and names, for the build
      A file whose text is unchanged is left alone, so nothing is built again.

A fault is printed as FILE:LINE: what is wrong, and the status is 1; nothing
is written then.
"""

import pathlib
import re
import shutil
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import description as desc  # noqa: E402

# The resource that carries the menu in Setup.exe (backends/windows/ResourceIds.h).
MENU_RESOURCE_ID = 201
# The section that carries it in the Linux Setup, where medium-check reads it.
MENU_SECTION = ".launcher_menu"


def escape(field):
    return (field.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r"))


def record(*fields):
    return "\t".join(escape(str(f)) for f in fields) + "\n"


def piece(kind, text):
    return {"F": "F", "Q": "Q"}.get(kind) or kind + text


def menu_text(d):
    out = [record("launcher-menu", "1"), record("title", d.title), record("caption", d.caption),
           record("client", d.width, d.height)]
    for b in d.buttons:
        out.append(record("button", b.name, *b.place, b.text, b.key))
        if b.kind == "unpack":
            u = b.unpack
            out.append(record("unpack", u["tool_show"], u["program_show"], u["tool"], u["archive"], u["folder"],
                              u["program"], u["prompt"], u["question"], u["warning"]))
        else:
            out.append(record("document", b.show, b.rewriting, *(piece(k, t) for k, t in b.pieces)))
    out.append(record("picture", "Picture1", *d.picture_place))
    out.append(record("stacking", *d.stacking))
    out.append(record("end"))
    return "".join(out)


def cpp_bytes(data):
    rows = []
    for i in range(0, len(data), 16):
        rows.append("    " + ", ".join(f"0x{b:02x}" for b in data[i:i + 16]) + ",")
    return "\n".join(rows)


def menu_cpp(d, text):
    data = text.encode("utf-8")
    return f"""// Made by make_menu.py from {d.path.name}: the menu built into this Setup,
// in a section of its own, where medium-check finds it in the program file.
#include <string_view>

#include "core/menu/BuiltInMenu.h"

namespace {{

#if defined(__ELF__)
__attribute__((section("{MENU_SECTION}"), used))
#endif
const unsigned char kMenu[] = {{
{cpp_bytes(data)}
}};

}}  // namespace

std::string_view zuk::BuiltInMenuText() {{
    return {{reinterpret_cast<const char*>(kMenu), sizeof kMenu}};
}}
"""


def rc_string(text):
    # A string of the resource compiler: UTF-8 source, quotes doubled.
    return '"' + text.replace('"', '""') + '"'


def medium_rc(d):
    n = ", ".join(str(v) for v in d.version_numbers)
    return f"""// Made by make_menu.py from {d.path.name}: Setup.exe's version information
// and the menu built into it.
#pragma code_page(65001)

LANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL

ZUK_MENU RCDATA "menu.txt"

LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US

ZUK_VERSION_INFO VERSIONINFO
FILEVERSION {n}
PRODUCTVERSION {n}
FILEFLAGSMASK 0
FILEFLAGS 0
FILEOS VOS__WINDOWS32
FILETYPE VFT_APP
FILESUBTYPE 0
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904B0"
        BEGIN
            VALUE "ProductName", {rc_string(d.product)}
            VALUE "FileVersion", {rc_string(d.version)}
            VALUE "ProductVersion", {rc_string(d.version)}
            VALUE "InternalName", "Setup"
            VALUE "OriginalFilename", "Setup.exe"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x0409, 0x04B0
    END
END
"""


def autorun_inf(d):
    # Windows reads autorun.inf in the ANSI code page unless it starts with
    # the byte-order mark of UTF-16: a label or action beyond ASCII goes in
    # that form, which reads the same in every code page.
    lines = ["[autorun]", "open=Setup.exe", "icon=Setup.exe,0", f"label={d.name}", f"action={d.action}"]
    text = "\r\n".join(lines) + "\r\n"
    return text.encode("ascii") if text.isascii() else "\ufeff".encode("utf-16-le") + text.encode("utf-16-le")


AUTORUN_SH = pathlib.Path(__file__).resolve().parents[2] / "medium" / "launcher" / "autorun.sh"


def sh_word(text):
    if re.fullmatch(r"[A-Za-z0-9_.,+/-]+", text):
        return text
    return "'" + text.replace("'", "'\\''") + "'"


def autorun_sh(d, qt_version, desktop_setup):
    """The build's facts written into the script, each into its one line."""
    template = AUTORUN_SH.read_text(encoding="utf-8")
    lines = template.split("\n")
    for key, value in (("title", sh_word(d.caption)), ("built_qt", sh_word(qt_version)),
                       ("desktop_setup", "$here/" + sh_word(desktop_setup))):
        found = [i for i, line in enumerate(lines) if line.startswith(key + "=")]
        if len(found) != 1:
            raise SystemExit(f"{AUTORUN_SH}: no single {key}= line to write into")
        lines[found[0]] = f"{key}={value}"
    return "\n".join(lines)


def cmake_list(values):
    return ";".join(str(v).replace(";", "\\;") for v in values)


def medium_cmake(d):
    sets = {
        "ZUK_MEDIUM_NAME": d.name,
        "ZUK_MEDIUM_VOLUME": d.volume,
        "ZUK_MEDIUM_CONTENT": d.content.resolve(),
        "ZUK_MEDIUM_PICTURE": d.picture.resolve(),
        "ZUK_MEDIUM_ICON": d.icon.resolve(),
        "ZUK_MEDIUM_HAS_UNPACK": "ON" if d.has_unpack else "OFF",
        # What the medium's signing is given: the programs on the medium that
        # buttons start, and each unpacking button's archive with its program.
        "ZUK_MEDIUM_SIGNING": cmake_list(
            [x for b in d.buttons for role, path, _ in b.files if role == "program" for x in ("--program", path)]
            + [x for b in d.buttons if b.kind == "unpack"
               for x in ("--archive", b.files[0][1], b.unpack["program_in_archive"])]),
    }
    lines = [f"# Made by make_menu.py from {d.path.name}."]
    for key, value in sets.items():
        text = str(value).replace("\\", "/").replace('"', '\\"').replace("$", "\\$")
        lines.append(f'set({key} "{text}")')
    return "\n".join(lines) + "\n"


def write_if_changed(path, data):
    data = data.encode("utf-8") if isinstance(data, str) else data
    if path.exists() and path.read_bytes() == data:
        return
    part = path.with_name(path.name + ".part")
    part.write_bytes(data)
    part.replace(path)


def main(argv):
    if len(argv) >= 2 and argv[0] == "check":
        files, remove, content = None, False, False
        if len(argv) in (4, 5) and argv[2] == "--files" and argv[4:] in ([], ["--remove-on-fault"]):
            files, remove = argv[3], len(argv) == 5
        elif argv[2:] == ["--content"]:
            content = True
        elif len(argv) != 2:
            print(__doc__, file=sys.stderr)
            return 2
        try:
            d = desc.read(argv[1])
            if files or content:
                desc.check_files(d, files if files else d.content)
        except desc.DescriptionError:
            if remove:
                shutil.rmtree(files, ignore_errors=True)
            raise
        return 0
    if len(argv) == 2 and argv[0] == "name":
        print(desc.read(argv[1]).name)
        return 0
    if len(argv) == 5 and argv[0] == "autorun":
        out = pathlib.Path(argv[2])
        write_if_changed(out, autorun_sh(desc.read(argv[1]), argv[3], argv[4]))
        out.chmod(0o644)
        return 0
    if len(argv) == 3 and argv[0] == "write":
        d = desc.read(argv[1])
        out = pathlib.Path(argv[2])
        out.mkdir(parents=True, exist_ok=True)
        text = menu_text(d)
        write_if_changed(out / "menu.txt", text)
        write_if_changed(out / "menu.cpp", menu_cpp(d, text))
        write_if_changed(out / "medium.rc", medium_rc(d))
        write_if_changed(out / "autorun.inf", autorun_inf(d))
        write_if_changed(out / "medium.cmake", medium_cmake(d))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except desc.DescriptionError as error:
        print(error, file=sys.stderr)
        sys.exit(1)
