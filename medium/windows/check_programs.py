#!/usr/bin/python3
"""Reads the headers and import tables of the medium's Windows programs.

Each program must be built for its machine, for the right subsystem (the
unzip tool is a console program, whose console the user watches; the others
are window programs), and import nothing but Windows' own DLLs: a medium
cannot count on any runtime being installed.

usage: check_programs.py MACHINE=BUILD-FOLDER...   (MACHINE: i386 or amd64)
Needs Debian's python3-pefile.
"""

import os
import sys
import unittest

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "windows"))
from windows_pe import MACHINES, WINDOWS_DLLS  # noqa: E402

GUI, CONSOLE = 2, 3
PROGRAMS = {
    "Utils/unzip.exe": CONSOLE,
    "Utils/FoxitReader.exe": GUI,
    "Utils/jre-6u3-windows-i586-p.exe": GUI,
    "Utils/Prolog 5.6.57.exe": GUI,
    "Simulador/zuk.exe": GUI,
}
BUILDS = []


class MediumPrograms(unittest.TestCase):
    def test_machine_subsystem_and_imports(self):
        for machine, folder in BUILDS:
            for name, subsystem in PROGRAMS.items():
                with self.subTest(machine=machine, program=name):
                    pe = pefile.PE(os.path.join(folder, "medium-programs", name))
                    self.assertEqual(pe.FILE_HEADER.Machine, MACHINES[machine])
                    self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, subsystem)
                    imported = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
                    self.assertIn("kernel32.dll", imported)
                    self.assertLessEqual(imported, WINDOWS_DLLS, f"not a system DLL: {imported - WINDOWS_DLLS}")


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: check_programs.py MACHINE=BUILD-FOLDER...")
    BUILDS.extend(tuple(arg.split("=", 1)) for arg in sys.argv[1:])
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
