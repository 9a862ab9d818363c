#!/usr/bin/python3
"""Each document and installer button, clicked with the mouse, starts its
program with the exact command line and show state, and the launcher keeps
running. Recorders stand in for every program; decoys sit where Windows'
guessing at unquoted blanks would look.

The line a program receives is the launcher's line with an unquoted program
path that holds a blank put between quotes (the program's own splitter would
cut it there); the arguments arrive unchanged. So the lines differ between a
medium in a folder with a blank and one without."""

import unittest

import winetest

# caption, program file that must run, show state, and the line it receives
# from a medium in a folder with a blank ("Mídia de teste") and without one
# ("Mídia"); {M} is the medium's folder, {P} "C:\Program Files (x86)", the
# "ProgramFiles" of a 32-bit process: the browser's path holds blanks and
# parentheses. Every program here is a 64-bit one started by the 32-bit
# launcher.
BUTTONS = [
    ("Readme", "{M}\\notepad.exe", 1,
     'notepad.exe "{M}\\Readme.txt"',
     'notepad.exe "{M}\\Readme.txt"'),
    ("Documentação do Código", "{P}\\Internet Explorer\\iexplore.exe", 3,
     '"{P}\\Internet Explorer\\iexplore.exe" "{M}\\Simulador\\doc\\index.html"',
     '"{P}\\Internet Explorer\\iexplore.exe" "{M}\\Simulador\\doc\\index.html"'),
    ("Monografia", "{M}\\Utils\\FoxitReader.exe", 3,
     '"{M}\\Utils\\FoxitReader.exe" "{M}\\Documentos\\ZUK.pdf"',
     '{M}\\Utils\\FoxitReader.exe "{M}\\Documentos\\ZUK.pdf"'),
    ("Instalação da JVM", "{M}\\Utils\\jre-6u3-windows-i586-p.exe", 1,
     '"{M}\\Utils\\jre-6u3-windows-i586-p.exe"',
     "{M}\\Utils\\jre-6u3-windows-i586-p.exe"),
    ("Instalação do Prolog", "{M}\\Utils\\Prolog 5.6.57.exe", 1,
     '"{M}\\Utils\\Prolog 5.6.57.exe"',
     '"{M}\\Utils\\Prolog 5.6.57.exe"'),
    ("Manual do Usuário", "{M}\\Utils\\FoxitReader.exe", 3,
     '"{M}\\Utils\\FoxitReader.exe" "{M}\\Documentos\\Manual do Usuário.pdf"',
     '{M}\\Utils\\FoxitReader.exe "{M}\\Documentos\\Manual do Usuário.pdf"'),
]

MEDIUM_WITH_BLANK = winetest.MEDIUM_NAME
MEDIUM_WITHOUT_BLANK = "Mídia"


class MouseClicks(unittest.TestCase):
    def test_each_button_starts_its_program(self):
        for run, medium, column in [("launches", MEDIUM_WITH_BLANK, 0), ("launches_no_blank", MEDIUM_WITHOUT_BLANK, 1)]:
            with self.subTest(medium=medium), winetest.WineRun(run, medium=medium) as wine:
                self.assertEqual(" " in wine.app_folder, medium == MEDIUM_WITH_BLANK)
                window = wine.start_setup()
                folders = {"M": wine.app_folder, "P": winetest.PROGRAM_FILES}
                for count, (caption, exe, show, *lines) in enumerate(BUTTONS, start=1):
                    with self.subTest(button=caption):
                        wine.click_control(window, winetest.control_by_text(window, caption))
                        record = wine.wait_for_records(count)[-1]
                        self.assertEqual(record.command, lines[column].format(**folders))
                        self.assertEqual(record.exe.lower(), exe.format(**folders).lower())
                        self.assertEqual(record.bits, 64)
                        self.assertEqual((record.show, record.use_show), (show, True))
                winetest.settle()
                self.assertEqual(len(wine.records()), len(BUTTONS), "one start per click")
                after = wine.main_window()
                self.assertTrue(all(child["enabled"] for child in after["children"]), "buttons enabled again")
                self.assertIsNone(wine.setup.poll(), "the launcher is still running")

    def test_second_click_starts_the_program_again(self):
        with winetest.WineRun("launch_twice") as wine:
            window = wine.start_setup()
            button = winetest.control_by_text(window, "Instalação da JVM")
            wine.click_control(window, button)
            wine.wait_for_records(1)
            wine.click_control(window, button)
            first, second = wine.wait_for_records(2)
            self.assertEqual(first.command, second.command)


if __name__ == "__main__":
    unittest.main()
