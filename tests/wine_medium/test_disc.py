#!/usr/bin/python3
"""Every button of Setup.exe on the demo disc under Wine, with the disc's own
programs behind them (see discrun.py): from the root of a CD-ROM drive, as
autorun starts it, and from a copy in a folder whose names hold blanks and
accents. What each program received and what the unpacking wrote are
checked; Notepad and the web browser are recorders. The disc's readme is
also opened in Wine's own Notepad, and what it shows is read back.
"""

import json
import subprocess
import unittest
import zipfile

import discrun
import unpackrun
import winetest
from winetest import wait_until

W = winetest.windows_path
WM_CLOSE = 0x10
SIMULATOR = "Simulador ZUK"
BROWSER = winetest.PROGRAM_FILES + "\\Internet Explorer\\iexplore.exe"


def collapsed(text):
    """The browser's line: each pair of backslashes made one, as the launcher does."""
    out, i = [], 0
    while i < len(text):
        out.append(text[i])
        i += 2 if text.startswith("\\\\", i) else 1
    return "".join(out)


def unquoted(text):
    return text[1:-1] if len(text) > 1 and text[0] == text[-1] == '"' else text


def statics(window):
    return "".join(c["text"] for c in window["children"] if c["class"].lower() == "static")


class Disc(unittest.TestCase):
    def click(self, wine, caption):
        form = wine.main_window()
        wine.click_control(form, winetest.control_by_text(form, caption))

    def close(self, wine, caption):
        wine.probe("send", caption, str(WM_CLOSE), "0", "0")
        wait_until(lambda: not wine.windows_captioned(caption), f"{caption!r} to close")

    def started(self, wine, count):
        return wine.wait_for_records(count)[count - 1]

    def installer_box(self, wine, caption):
        """The command line that an installer stand-in shows, read from its box, which is then closed."""
        # Looked for on the X side first: a probe run while a program is
        # still creating its window can hang in Wine.
        wine.wait_until_mapped(caption)
        box = wait_until(lambda: [w for w in wine.windows_captioned(caption) if w["visible"]], caption)[0]
        text = statics(box)
        self.close(wine, caption)
        head, _, line = text.partition("Linha de comando recebida:\n")
        self.assertTrue(head.startswith("Este programa instala"), text)
        return line

    def every_button(self, wine):
        at = wine.at
        wine.start_setup()
        self.assertEqual(wine.other_windows(), [])
        records = 0

        with self.subTest(button="Readme"):
            self.click(wine, "Readme")
            records += 1
            notepad = self.started(wine, records)
            readme = at("\\Readme.txt")
            self.assertEqual(notepad.command, f'notepad.exe "{readme}"')
            self.assertEqual((notepad.show, notepad.use_show), (1, True))
            # Found along the search path as the launcher sees it: for the
            # 32-bit launcher System32 is SysWOW64, where the only 32-bit copy is.
            self.assertEqual(notepad.bits, winetest.LAUNCHER_BITS, notepad)

        with self.subTest(button="Documentação do Código"):
            self.click(wine, "Documentação do Código")
            records += 1
            browser = self.started(wine, records)
            self.assertEqual(browser.exe, BROWSER)
            page = collapsed(at("\\Simulador\\doc\\index.html"))
            self.assertTrue(browser.command.endswith(f' "{page}"'), browser.command)

        for caption, document in [("Monografia", "ZUK.pdf"), ("Manual do Usuário", "Manual do Usuário.pdf")]:
            with self.subTest(button=caption):
                self.click(wine, caption)
                records += 1
                viewer = self.started(wine, records)
                # The medium's reader got the document and handed it, as a full
                # path, to the program that Windows has for PDF files.
                self.assertEqual(viewer.exe, W(wine.viewer))
                path = collapsed(at("\\Documentos\\" + document))
                self.assertEqual(viewer.command, f'"{W(wine.viewer)}" "{path}"')
                self.assertEqual(wine.windows_captioned("Leitor de PDF"), [], "no complaint from the reader")

        for caption, program in [("Instalação da JVM", "jre-6u3-windows-i586-p.exe"),
                                 ("Instalação do Prolog", "Prolog 5.6.57.exe")]:
            with self.subTest(button=caption):
                self.click(wine, caption)
                line = self.installer_box(wine, caption)
                # The line carries the installer's own path and no argument;
                # a program path with blanks may stand in quotes.
                self.assertEqual(unquoted(line), at("\\Utils\\" + program))

        with self.subTest(button=unpackrun.UNPACK):
            chosen = wine.work / "Área de trabalho com espaço ção"
            chosen.mkdir()
            target = W(chosen) + "\\ZUK"
            wine.choose_and_confirm(chosen)
            box = wine.wait_for_box()
            self.assertEqual(unpackrun.box_text(box), unpackrun.QUESTION, "the unzip tool unpacked zuk.exe")
            with zipfile.ZipFile(wine.medium / "Simulador" / "bin" / "ZUK.zip") as archive:
                expected = {name: archive.read(name) for name in archive.namelist()}
            unpacked = {p.name: p.read_bytes() for p in (chosen / "ZUK").iterdir()}
            self.assertEqual(unpacked, expected, "both simulators, whole")

            wine.click_control(box, winetest.control_by_text(box, "&Yes"))

            def simulator_window():
                # Looked for on the X side first, as the installers' boxes are.
                if wine.x_windows_named(SIMULATOR):
                    return [w for w in wine.windows_captioned(SIMULATOR) if w["visible"]]
                return None

            simulator = wait_until(simulator_window, "the simulator's window after a click on Yes")[0]
            self.assertIn("Iniciado de: " + target + "\\zuk.exe", statics(simulator))
            self.assertTrue(simulator["zoomed"], "started maximized")
            self.close(wine, SIMULATOR)

        winetest.settle(1)
        self.assertEqual(len(wine.records()), records, "no other program started")
        self.assertEqual(wine.other_windows(), [], "no error report")
        self.assertIsNone(wine.setup.poll(), "the launcher is still open")

    def test_from_the_root_of_a_cdrom_drive(self):
        with discrun.DiscRun("disc_drive") as wine:
            # Nothing may be written to the disc's tree.
            self.assertFalse(any(p.stat().st_mode & 0o222 for p in wine.medium.rglob("*") if p.is_file()))
            self.every_button(wine)

    def test_from_a_copy_in_a_folder_with_blanks_and_accents(self):
        with discrun.DiscRun("disc_copy", copy_to="C:\\Meus Arquivos\\Mídia Zukora") as wine:
            self.every_button(wine)


class PdfReader(unittest.TestCase):
    """What the medium's PDF reader tells the user when it cannot open anything."""

    def test_complaints(self):
        reader = discrun.PROGRAMS / "Utils" / "FoxitReader.exe"
        with winetest.WineRun("pdf_reader") as wine:
            missing = W(wine.work) + "\\Documentos\\Não está aqui.pdf"
            # arguments, the start of the box's text
            for args, text in [([missing], "O documento não foi encontrado:\n" + missing + "\n\n"),
                               ([], "Uso: FoxitReader.exe"),
                               (["a.pdf", "b.pdf"], "Uso: FoxitReader.exe")]:
                with self.subTest(args=args):
                    reader_run = subprocess.Popen([winetest.WINE, str(reader), *args], env=wine.env,
                                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    try:
                        wine.wait_until_mapped("Leitor de PDF")
                        box = wait_until(lambda: [w for w in json.loads(wine.probe("list", "Leitor de PDF"))["windows"]
                                                  if w["visible"]], "the reader's box")[0]
                        self.assertTrue(statics(box).startswith(text), statics(box))
                        wine.probe("send", "Leitor de PDF", str(WM_CLOSE), "0", "0")
                        self.assertNotEqual(winetest.wait_for_exit("the reader to end", reader_run), 0)
                    finally:
                        if reader_run.poll() is None:
                            reader_run.kill()
                    self.assertEqual(wine.records(), [], "nothing opened")



class Readme(unittest.TestCase):
    """The disc's readme as Notepad shows it. Wine's Notepad, like Windows' before 2019, reads a
    text without a UTF-8 byte-order mark in the ANSI code page ("MÃ­dia" for "Mídia"), and
    Windows' runs lines that end in a bare LF together."""

    def test_in_notepad_as_written(self):
        with winetest.WineRun("readme") as wine:
            readme = wine.work / "Readme.txt"
            discrun.extract(discrun.DISC_IMAGE, "/Readme.txt", readme)
            text = readme.read_bytes().decode("utf-8-sig")
            self.assertEqual(text.count("\n"), text.count("\r\n"), "every line ends in CR LF")

            caption = "Readme.txt - Notepad"
            notepad = subprocess.Popen([winetest.WINE, "notepad", W(readme)], env=wine.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wine.wait_until_mapped(caption)
                shown = wait_until(lambda: json.loads(wine.probe("text", caption)), "the text Notepad shows")
                self.assertEqual(shown, text)
            finally:
                notepad.kill()
                notepad.wait()


if __name__ == "__main__":
    unittest.main()
