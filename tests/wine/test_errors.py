#!/usr/bin/python3
"""A program missing from the medium: the launcher reports the failure in an
error box owned by Form1 and captioned Zukora, naming the program and the
system's reason, leaves the clicked button disabled, and ends with exit code
1 once the box is closed. Windows' own guessing would have started the decoy
"Utils\\Prolog.exe" instead."""

import unittest

import winetest


class MissingProgram(unittest.TestCase):
    def test_missing_installer_ends_the_launcher_with_a_report(self):
        with winetest.WineRun("missing_program", missing={"Utils/Prolog 5.6.57.exe"}) as wine:
            window = wine.start_setup()
            wine.click_control(window, winetest.control_by_text(window, "Instalação do Prolog"))
            boxes = winetest.wait_until(wine.other_windows, "the error box")
            self.assertEqual(len(boxes), 1)
            box = boxes[0]
            self.assertEqual(box["owner"], window["hwnd"], "owned by Form1")
            text = " ".join(child["text"] for child in box["children"])
            self.assertIn("Prolog 5.6.57.exe", text)
            self.assertIn("not found", text.lower(), "the system's own message")

            form = wine.main_window()
            states = {child["text"]: child["enabled"] for child in form["children"]}
            self.assertFalse(states["Instalação do Prolog"], "the clicked button stays disabled")
            self.assertTrue(states["Readme"])

            wine.key("Return")
            self.assertEqual(wine.wait_for_exit(), 1)
            self.assertEqual(wine.records(), [], "nothing was started, the decoy included")


if __name__ == "__main__":
    unittest.main()
