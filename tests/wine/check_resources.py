#!/usr/bin/python3
"""Reads the resources, the application manifest and the import table back
from built Setup.exe files.

usage: check_resources.py ICON.ico PICTURE.gif MENU.txt MACHINE=SETUP.exe...
MENU.txt is the menu the build wrote from the description (build/menu/menu.txt).
MACHINE is i386 or amd64. Needs Debian's python3-pefile and ImageMagick (which
decodes the GIF that the picture resource is made from); runs without Wine.
"""

import os
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "windows"))
from windows_pe import MACHINES, WINDOWS_DLLS  # noqa: E402

RT_BITMAP, RT_ICON, RT_RCDATA, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 2, 3, 10, 14, 16, 24
LANG_NEUTRAL, LANG_EN_US = 0x0000, 0x0409
ICON_IMAGE_ID, ICON_GROUP_ID, PICTURE_ID, VERSION_ID, MENU_ID = 30001, 1, 101, 1, 201
PROCESS_MANIFEST_ID = 1  # the one the loader reads for an executable
GUI_SUBSYSTEM = 2

# Windows' own DLLs; the C++ runtime and the thread library are linked in.

VERSION_STRINGS = [
    ("ProductName", "Zukora"),
    ("FileVersion", "1.00"),
    ("ProductVersion", "1.00"),
    ("InternalName", "Setup"),
    ("OriginalFilename", "Setup.exe"),
]

# Namespaces of the manifest's parts.
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}

ICO_ENTRY = struct.Struct("<BBBBHHII")
GROUP_HEADER = struct.Struct("<HHH")
GROUP_ENTRY = struct.Struct("<BBBBHHIH")
BITMAP_HEADER = struct.Struct("<IiiHHIIiiII")


def ico_image(path):
    data = open(path, "rb").read()
    _, _, _, _, _, _, size, offset = ICO_ENTRY.unpack_from(data, 6)
    return data[offset:offset + size]


def gif_pixels(path):
    """(width, height, RGB bytes rows top to bottom) of the picture, as ImageMagick decodes it."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return width, height, rgb


def dib_pixels(dib):
    """(width, height, RGB bytes rows top to bottom) of a packed 8-bit DIB, as GDI reads it."""
    size, width, height, planes, bits, compression, _, _, _, used, _ = BITMAP_HEADER.unpack_from(dib, 0)
    assert (size, planes, bits, compression) == (40, 1, 8, 0), "an uncompressed 8-bit DIB"
    colours = used or 256
    table = [dib[size + 4 * i:size + 4 * i + 3][::-1] for i in range(colours)]  # stored as B, G, R, 0
    stride = (width + 3) & ~3
    rows_start = size + 4 * colours
    rows = [dib[rows_start + y * stride:rows_start + y * stride + width] for y in range(abs(height))]
    if height > 0:
        rows.reverse()  # stored bottom to top
    return width, abs(height), b"".join(table[i] for row in rows for i in row)


class SetupResources(unittest.TestCase):
    icon = picture = None
    executables = []

    def resources(self, pe):
        """{(type, id): [(language, bytes)]}"""
        found = {}
        for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    entry = language.data.struct
                    found.setdefault((kind.id, name.id), []).append(
                        (language.id, pe.get_data(entry.OffsetToData, entry.Size)))
        return found

    def loaded(self):
        return [(machine, path, pefile.PE(path)) for machine, path in self.executables]

    def test_program_kind_and_imports(self):
        for machine, path, pe in self.loaded():
            with self.subTest(executable=path):
                self.assertEqual(pe.FILE_HEADER.Machine, MACHINES[machine])
                self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, GUI_SUBSYSTEM)
                imported = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
                self.assertLessEqual(imported, WINDOWS_DLLS, f"not a system DLL: {imported - WINDOWS_DLLS}")
                # The picture is drawn by GDI alone, without OLE's picture object;
                # the shell and COM are loaded when the folder dialog first
                # needs them, not with the program.
                for later in ("oleaut32.dll", "ole32.dll", "shell32.dll"):
                    self.assertNotIn(later, imported)

    def test_resource_set(self):
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                self.assertEqual(sorted(self.resources(pe)),
                                 [(RT_BITMAP, PICTURE_ID), (RT_ICON, ICON_IMAGE_ID), (RT_RCDATA, MENU_ID),
                                  (RT_GROUP_ICON, ICON_GROUP_ID), (RT_VERSION, VERSION_ID),
                                  (RT_MANIFEST, PROCESS_MANIFEST_ID)])

    def test_menu_is_the_one_written_from_the_description(self):
        with open(self.menu, "rb") as f:
            written = f.read()
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                [(language, data)] = self.resources(pe)[(RT_RCDATA, MENU_ID)]
                self.assertEqual(language, LANG_NEUTRAL)
                self.assertEqual(data, written)
                self.assertTrue(data.startswith(b"launcher-menu\t1\n") and data.endswith(b"end\n"))

    def manifest(self, pe):
        [(language, data)] = self.resources(pe)[(RT_MANIFEST, PROCESS_MANIFEST_ID)]
        self.assertEqual(language, LANG_NEUTRAL)
        root = ElementTree.fromstring(data)
        self.assertEqual(root.tag, ASM_V1 + "assembly")
        self.assertEqual(root.get("manifestVersion"), "1.0")
        return root

    def test_manifest_asks_for_no_rights(self):
        # Without it Windows would take a 32-bit program named Setup for an
        # installer and ask for administrator rights before it starts.
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                levels = self.manifest(pe).findall(
                    f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/{ASM_V3}requestedExecutionLevel")
                self.assertEqual([(level.get("level"), level.get("uiAccess")) for level in levels],
                                 [("asInvoker", "false")])

    def test_manifest_names_the_supported_systems(self):
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                entries = self.manifest(pe).findall(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
                                                    f"{COMPATIBILITY}supportedOS")
                found = [entry.get("Id").lower() for entry in entries]
                self.assertEqual(sorted(found), sorted(SUPPORTED_OS), "Vista to Windows 10 and 11, each once")

    def test_manifest_declares_dpi_awareness(self):
        # Per monitor (v2) where the system knows it, else the system DPI; the
        # older element is the one systems before Windows 10 read.
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                [settings] = self.manifest(pe).findall(f"{ASM_V3}application/{ASM_V3}windowsSettings")
                [aware] = settings.findall(SETTINGS_2005 + "dpiAware")
                [awareness] = settings.findall(SETTINGS_2016 + "dpiAwareness")
                self.assertEqual(aware.text.strip().lower(), "true")
                self.assertEqual([value.strip().lower() for value in awareness.text.split(",")],
                                 ["permonitorv2", "system"])
                # The wide functions throughout: no UTF-8 code page asked for.
                self.assertEqual([child.tag for child in settings], [SETTINGS_2005 + "dpiAware",
                                                                     SETTINGS_2016 + "dpiAwareness"])

    def test_manifest_keeps_the_classic_controls(self):
        # No dependency on the common controls version 6: the window keeps
        # the look it was drawn with.
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                self.assertEqual(self.manifest(pe).findall(f"{ASM_V1}dependency"), [])

    def test_icon(self):
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                found = self.resources(pe)
                [(group_language, group)] = found[(RT_GROUP_ICON, ICON_GROUP_ID)]
                [(image_language, image)] = found[(RT_ICON, ICON_IMAGE_ID)]
                self.assertEqual((group_language, image_language), (LANG_NEUTRAL, LANG_NEUTRAL))

                self.assertEqual(len(group), GROUP_HEADER.size + GROUP_ENTRY.size)
                self.assertEqual(GROUP_HEADER.unpack_from(group, 0), (0, 1, 1))
                self.assertEqual(GROUP_ENTRY.unpack_from(group, GROUP_HEADER.size),
                                 (72, 72, 0, 0, 1, 24, len(image), ICON_IMAGE_ID))

                header = BITMAP_HEADER.unpack_from(image, 0)
                self.assertEqual(header[:5], (40, 72, 144, 1, 24), "size, width, height with mask, planes, bits")
                self.assertEqual(image, self.icon, "the image of Setup.ico, byte for byte")

    def test_background_picture(self):
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                [(language, data)] = self.resources(pe)[(RT_BITMAP, PICTURE_ID)]
                width, height, rgb = dib_pixels(data)
                self.assertEqual((width, height), self.picture[:2])
                self.assertTrue(rgb == self.picture[2], "the bitmap's colours differ from the GIF's")

    def test_version_information(self):
        for _, path, pe in self.loaded():
            with self.subTest(executable=path):
                [(language, _)] = self.resources(pe)[(RT_VERSION, VERSION_ID)]
                self.assertEqual(language, LANG_EN_US)

                fixed = pe.VS_FIXEDFILEINFO[0]
                self.assertEqual(
                    (fixed.FileVersionMS, fixed.FileVersionLS, fixed.ProductVersionMS, fixed.ProductVersionLS,
                     fixed.FileFlagsMask, fixed.FileFlags, fixed.FileOS, fixed.FileType, fixed.FileSubtype,
                     fixed.FileDateMS, fixed.FileDateLS),
                    (0x00010000, 0, 0x00010000, 0, 0, 0, 4, 1, 0, 0, 0))

                blocks = {}
                for file_info in pe.FileInfo:
                    for block in file_info:
                        blocks[block.Key.decode()] = block
                self.assertEqual(sorted(blocks), ["StringFileInfo", "VarFileInfo"])

                tables = blocks["StringFileInfo"].StringTable
                self.assertEqual([table.LangID.decode() for table in tables], ["040904B0"])
                strings = [(key.decode(), value.decode()) for key, value in tables[0].entries.items()]
                self.assertEqual(strings, VERSION_STRINGS)

                variables = [var.entry for var in blocks["VarFileInfo"].Var]
                self.assertEqual(variables, [{b"Translation": "0x0409 0x04b0"}])


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__.strip().splitlines()[2])
    SetupResources.icon = ico_image(sys.argv[1])
    SetupResources.picture = gif_pixels(sys.argv[2])
    SetupResources.menu = sys.argv[3]
    SetupResources.executables = [tuple(arg.split("=", 1)) for arg in sys.argv[4:]]
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
