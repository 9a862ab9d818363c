#!/usr/bin/python3
"""Each document and installer button, clicked with the mouse, starts its
program with the exact command line and show state, and the launcher keeps
running. Recorders stand in for every program; decoys sit where Windows'
guessing at unquoted blanks would look."""

import unittest

import winetest

BUTTONS = [
    # caption, program file that must run, command line after the folder, show state
    ("Readme", "{M}\\notepad.exe", 'notepad.exe "{M}\\Readme.txt"', 1),
    ("Documentação do Código", "{P}\\Internet Explorer\\iexplore.exe",
     '{P}\\Internet Explorer\\iexplore.exe "{M}\\Simulador\\doc\\index.html"', 3),
    ("Monografia", "{M}\\Utils\\FoxitReader.exe", '{M}\\Utils\\FoxitReader.exe "{M}\\Documentos\\ZUK.pdf"', 3),
    ("Instalação da JVM", "{M}\\Utils\\jre-6u3-windows-i586-p.exe", "{M}\\Utils\\jre-6u3-windows-i586-p.exe", 1),
    ("Instalação do Prolog", "{M}\\Utils\\Prolog 5.6.57.exe", "{M}\\Utils\\Prolog 5.6.57.exe", 1),
    ("Manual do Usuário", "{M}\\Utils\\FoxitReader.exe",
     '{M}\\Utils\\FoxitReader.exe "{M}\\Documentos\\Manual do Usuário.pdf"', 3),
]


class MouseClicks(unittest.TestCase):
    def test_each_button_starts_its_program(self):
        with winetest.WineRun("launches") as wine:
            window = wine.start_setup()
            folders = {"M": wine.app_folder, "P": winetest.PROGRAM_FILES}
            for count, (caption, exe, command, show) in enumerate(BUTTONS, start=1):
                with self.subTest(button=caption):
                    wine.click_control(window, winetest.control_by_text(window, caption))
                    record = wine.wait_for_records(count)[-1]
                    self.assertEqual(record.command, command.format(**folders))
                    self.assertEqual(record.exe.lower(), exe.format(**folders).lower())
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
