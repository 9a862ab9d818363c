#!/usr/bin/python3
"""Keyboard use of Form1 under Wine: the focus starts on "Readme", Tab and
Shift+Tab follow the tab indexes (not the stacking order), Enter and Space
click the focused button, Escape, F1, Alt combinations and keys on the
picture do nothing, and Alt+F4 closes the window and ends the launcher."""

import unittest

import winetest

FOCUS_ORDER = [
    "Readme", "Documentação do Código", "Monografia", "Instalação da JVM",
    "Instalação do Prolog", "Manual do Usuário", "Descompactar Simulador", "",  # "" is Picture1
]


class Keyboard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = winetest.WineRun("keyboard").__enter__()
        cls.window = cls.wine.start_setup()
        cls.folder = cls.wine.app_folder

    @classmethod
    def tearDownClass(cls):
        cls.wine.__exit__(None, None, None)

    def focused_text(self):
        window = self.wine.main_window()
        focused = [child["text"] for child in window["children"] if child["hwnd"] == window["focus"]]
        self.assertEqual(len(focused), 1, "the focus is on one of the window's controls")
        return focused[0]

    def focus_on(self, text):
        for _ in FOCUS_ORDER:
            if self.focused_text() == text:
                return
            self.wine.key("Tab")
        self.fail(f"Tab never reached {text!r}")

    def assert_nothing_started(self, before):
        winetest.settle()
        self.assertEqual(len(self.wine.records()), before, "no program started")
        self.assertEqual(len(self.wine.windows()), 1, "no other window opened")

    def test_1_focus_starts_on_readme_and_enter_clicks_it(self):
        self.assertEqual(self.focused_text(), "Readme")
        self.wine.key("Return")
        record = self.wine.wait_for_records(1)[-1]
        self.assertEqual(record.command, f'notepad.exe "{self.folder}\\Readme.txt"')
        self.assertEqual(self.focused_text(), "Readme", "the focus stays on the clicked button")

    def test_2_tab_and_shift_tab_follow_the_tab_indexes(self):
        self.focus_on("Readme")
        for expected in FOCUS_ORDER[1:] + FOCUS_ORDER[:1]:
            self.wine.key("Tab")
            self.assertEqual(self.focused_text(), expected, "after Tab")
        for expected in reversed(FOCUS_ORDER):
            self.wine.key("shift+Tab")
            self.assertEqual(self.focused_text(), expected, "after Shift+Tab")

    def test_3_third_tab_and_enter_start_the_jvm_installer(self):
        self.focus_on("Readme")
        before = len(self.wine.records())
        self.wine.key("Tab", "Tab", "Tab", "Return")
        record = self.wine.wait_for_records(before + 1)[-1]
        self.assertEqual(record.command, f'"{self.folder}\\Utils\\jre-6u3-windows-i586-p.exe"')

    def test_4_space_clicks_the_focused_button(self):
        self.focus_on("Instalação do Prolog")
        before = len(self.wine.records())
        self.wine.key("space")
        record = self.wine.wait_for_records(before + 1)[-1]
        self.assertEqual(record.command, f'"{self.folder}\\Utils\\Prolog 5.6.57.exe"')

    def test_5_keys_that_do_nothing(self):
        for focus, keys in [
            ("Readme", ["Escape"]),
            ("Readme", ["F1"]),
            ("Monografia", ["alt+m", "alt+r", "alt+d"]),
            ("", ["Return", "space"]),  # Picture1
        ]:
            with self.subTest(focus=focus, keys=keys):
                self.focus_on(focus)
                before = len(self.wine.records())
                self.wine.key(*keys)
                self.assert_nothing_started(before)
                self.assertIsNone(self.wine.setup.poll(), "the launcher is still running")
                self.assertEqual(self.focused_text(), focus)

    def test_6_alt_f4_closes_the_window_and_ends_the_launcher(self):
        self.wine.key("alt+F4")
        self.assertEqual(self.wine.wait_for_exit(), 0)


if __name__ == "__main__":
    unittest.main()
