#!/usr/bin/python3
""""Descompactar Simulador" in the Windows build under Wine, with the shell's
real folder dialog, and the faults around the launcher's programs: missing
programs, awkward folder names, paths past MAX_PATH, programs that outlive
the launcher.

A stand-in takes the unzip tool's place on the medium (see unpackrun.py);
recorders take every other program's place. What lands on disk is compared
with a snapshot of the run's folder, which holds the medium and every folder
the tests offer to the dialog.
"""

import unittest

import unpackrun
import winetest
from unpackrun import UnpackRun, box_buttons, box_text, wait_until

W = winetest.windows_path


def added(before, after):
    return sorted(set(after) - set(before))


class FolderDialog(unittest.TestCase):
    def test_cancel_leaves_no_trace(self):
        with UnpackRun("dialog_cancel") as wine:
            chosen = wine.work / "Pasta escolhida"
            chosen.mkdir()
            wine.start_setup()
            for way in ["Escape key", "Cancel button"]:
                with self.subTest(way=way):
                    dialog = wine.open_folder_dialog()
                    statics = [c["text"] for c in dialog["children"] if c["class"].lower() == "static"]
                    self.assertEqual(statics, [unpackrun.PROMPT, ""], "the prompt, and an empty status area")
                    self.assertEqual(dialog["owner"], wine.main_hwnd, "owned by Form1")
                    self.assertFalse(wine.main_window()["enabled"], "Form1 takes no input meanwhile")
                    self.assertFalse(wine.button_enabled(unpackrun.UNPACK))
                    # A folder selected and then abandoned must not be used.
                    self.assertTrue(wine.choose(dialog, W(chosen)))
                    before = wine.snapshot()

                    if way == "Escape key":
                        wine.key("Escape")
                    else:
                        wine.click_control(dialog, winetest.control_by_text(dialog, "Cancel"))
                    wait_until(lambda: wine.folder_dialog() is None, "the dialog to close")
                    winetest.settle(2)

                    self.assertEqual(wine.records(), [], "nothing started")
                    self.assertEqual(wine.other_windows(), [], "no message")
                    self.assertTrue(wine.main_window()["enabled"])
                    self.assertTrue(wine.button_enabled(unpackrun.UNPACK), "the button is usable again")
                    self.assertEqual(wine.snapshot(), before, "nothing written")


class Unpacking(unittest.TestCase):
    def unzip_line(self, wine, target):
        folder = wine.app_folder
        # The medium's folder holds a blank: the program path arrives quoted.
        return f'"{folder}\\Utils\\unzip.exe" "{folder}\\Simulador\\bin\\ZUK.zip" -d "{target}"'

    def test_unpack_then_start_the_simulator(self):
        # The stand-in writes zuk.exe only after a while: a launcher that did
        # not wait for it would find nothing and warn instead of asking.
        with UnpackRun("unpack", env={"ZUK_STANDIN_SLEEP_MS": "1500"}) as wine:
            chosen = wine.work / "Área de trabalho"
            chosen.mkdir()
            target = W(chosen) + "\\ZUK"
            wine.start_setup()
            before = wine.snapshot()

            for answer in ["Yes", "No"]:
                with self.subTest(answer=answer):
                    wine.choose_and_confirm(chosen)
                    unzip = wine.wait_for_records(len(wine.records()) + 1)[-1]
                    self.assertEqual(unzip.command, self.unzip_line(wine, target))
                    self.assertEqual(unzip.exe, wine.app_folder + "\\Utils\\unzip.exe")
                    self.assertEqual((unzip.show, unzip.use_show), (1, True))

                    box = wine.wait_for_box()
                    self.assertEqual(box["owner"], wine.main_hwnd)
                    self.assertEqual(box_text(box), unpackrun.QUESTION)
                    self.assertEqual(box_buttons(box), ["Yes", "No"])
                    yes = winetest.control_by_text(box, "&Yes")
                    self.assertEqual(yes["style"] & 0xF, 1, "Yes is the default button")
                    self.assertEqual(unpackrun.coloured_share(unpackrun.icon_pixels(wine, box)), 0, "no icon")
                    self.assertFalse(wine.button_enabled(unpackrun.UNPACK))

                    starts = len(wine.records())
                    wine.click_control(box, winetest.control_by_text(box, "&" + answer))
                    if answer == "Yes":
                        simulator = wine.wait_for_records(starts + 1)[-1]
                        self.assertEqual(simulator.exe, target + "\\zuk.exe")
                        self.assertEqual(simulator.command, f'"{target}\\zuk.exe"', "the path, quoted for its blank")
                        self.assertEqual((simulator.show, simulator.use_show), (3, True))
                    wait_until(lambda: wine.other_windows() == [], "the box to close")
                    winetest.settle(2)
                    self.assertEqual(len(wine.records()), starts + (answer == "Yes"))
                    self.assertTrue(wine.button_enabled(unpackrun.UNPACK))
                    self.assertIsNone(wine.setup.poll(), "the launcher stays open")
                    self.assertEqual(added(before, wine.snapshot()),
                                     ["Área de trabalho/ZUK", "Área de trabalho/ZUK/zuk.exe"])

    def test_tool_that_writes_nothing_gives_the_warning(self):
        self.assert_warning_after("unpack_warning", "nothing", earlier=False)

    def test_tool_that_fails_over_an_earlier_zuk_gives_the_warning(self):
        # The earlier unpacking's zuk.exe is there, but the tool says it failed:
        # the warning, not the question, and nothing is started.
        self.assert_warning_after("unpack_failed_over_earlier", "fail", earlier=True)

    def assert_warning_after(self, name, mode, earlier):
        with UnpackRun(name, env={"ZUK_UNZIP_MODE": mode}) as wine:
            chosen = wine.work / "Sem permissão"
            chosen.mkdir()
            if earlier:
                (chosen / "ZUK").mkdir()
                (chosen / "ZUK" / "zuk.exe").write_bytes(b"MZ versao antiga")
            wine.start_setup()
            before = wine.snapshot()
            wine.choose_and_confirm(chosen)
            unzip = wine.wait_for_records(1)[0]
            self.assertEqual(unzip.command, self.unzip_line(wine, W(chosen) + "\\ZUK"))

            box = wine.wait_for_box()
            self.assertEqual(box["owner"], wine.main_hwnd)
            self.assertEqual(box_text(box), unpackrun.WARNING, "two lines joined by CR LF")
            self.assertEqual(box_buttons(box), ["OK"])
            self.assertGreater(unpackrun.exclamation_share(unpackrun.icon_pixels(wine, box)), 0.1,
                               "the exclamation icon")
            self.assertFalse(wine.button_enabled(unpackrun.UNPACK))

            wine.click_control(box, winetest.control_by_text(box, "OK"))
            wait_until(lambda: wine.other_windows() == [], "the box to close")
            winetest.settle(2)
            self.assertTrue(wine.button_enabled(unpackrun.UNPACK))
            self.assertEqual(len(wine.records()), 1, "no simulator started")
            self.assertEqual(wine.snapshot(), before)


class LiveWindow(unittest.TestCase):
    def test_window_answers_while_the_tool_runs(self):
        # The tool runs until the test lets it go on; the system takes a window
        # for hung once its program has not looked at its messages for 5 s.
        with UnpackRun("live_window") as wine:
            go = wine.work / "go"
            wine.env["ZUK_STANDIN_GO"] = W(go)
            chosen = wine.work / "Destino"
            chosen.mkdir()
            form = wine.start_setup()
            wine.choose_and_confirm(chosen)
            wine.wait_for_records(1)
            self.assertEqual(wine.send(0), 0, "a sent message is answered during the wait")
            # A click on another button and keys during the wait start nothing.
            wine.click_control(form, winetest.control_by_text(form, "Readme"))
            wine.key("Tab", "Return", "space")
            winetest.settle(4)
            self.assertEqual(wine.probe("hung", winetest.CAPTION).strip(), "false", "marked as not responding")
            self.assertEqual(wine.other_windows(), [], "the launcher went on before its tool ended")

            go.touch()
            box = wine.wait_for_box()
            self.assertEqual(box_text(box), unpackrun.QUESTION)
            winetest.settle(1)
            self.assertEqual(len(wine.other_windows()), 1, "a key from the wait answered the question")
            self.assertEqual(len(wine.records()), 1, "a click from the wait started a program")
            wine.click_control(box, winetest.control_by_text(box, "&No"))
            wait_until(lambda: wine.other_windows() == [], "the box to close")
            winetest.settle(1)
            self.assertEqual(len(wine.records()), 1)
            self.assertTrue(wine.button_enabled(unpackrun.UNPACK))


# Button, the program the launcher must fail to find (M: the medium's folder),
# and what to take away: files on the medium, or in the Wine prefix (P:).
MISSING = [
    # Notepad is looked for on the system as well, as Windows does; for the
    # 32-bit launcher System32 is SysWOW64.
    ("Readme", "notepad.exe", ["M/notepad.exe", "P/windows/syswow64/notepad.exe", "P/windows/system32/notepad.exe",
                               "P/windows/notepad.exe"]),
    ("Documentação do Código", winetest.PROGRAM_FILES + "\\Internet Explorer\\iexplore.exe",
     [f"P/{winetest.PROGRAM_FILES_FOLDER}/Internet Explorer/iexplore.exe"]),
    ("Monografia", "{M}\\Utils\\FoxitReader.exe", ["M/Utils/FoxitReader.exe"]),
    ("Instalação da JVM", "{M}\\Utils\\jre-6u3-windows-i586-p.exe", ["M/Utils/jre-6u3-windows-i586-p.exe"]),
    # Windows' own guessing at the blank would start the decoy Utils\Prolog.exe.
    ("Instalação do Prolog", "{M}\\Utils\\Prolog 5.6.57.exe", ["M/Utils/Prolog 5.6.57.exe"]),
    ("Manual do Usuário", "{M}\\Utils\\FoxitReader.exe", ["M/Utils/FoxitReader.exe"]),
    (unpackrun.UNPACK, "{M}\\Utils\\unzip.exe", ["M/Utils/unzip.exe"]),
]


class MissingPrograms(unittest.TestCase):
    def test_missing_program_ends_setup_with_a_report(self):
        with UnpackRun("missing_programs") as wine:
            chosen = wine.work / "Destino"
            chosen.mkdir()
            roots = {"M": wine.medium, "P": winetest.PREFIX / "drive_c"}
            for caption, program, take_away in MISSING:
                with self.subTest(button=caption):
                    hidden = []
                    try:
                        for item in take_away:
                            path = roots[item[0]] / item[2:]
                            if path.exists():
                                path.rename(path.with_name(path.name + ".hidden"))
                                hidden.append(path)
                        before = wine.snapshot()
                        form = wine.start_setup()
                        if caption == unpackrun.UNPACK:
                            wine.choose_and_confirm(chosen)
                        else:
                            wine.click_control(form, winetest.control_by_text(form, caption))

                        box = wine.wait_for_box()
                        self.assertEqual(box["owner"], wine.main_hwnd)
                        text = box_text(box)
                        self.assertTrue(text.startswith(unpackrun.FAILURE_HEADING), text)
                        self.assertIn(f'"{program.format(M=wine.app_folder)}"', text, "names the program")
                        self.assertIn("not found", text.lower(), "the system's reason")
                        self.assertFalse(wine.button_enabled(caption), "the clicked button stays disabled")

                        wine.key("Return")
                        self.assertEqual(wine.wait_for_exit(), 1)
                        self.assertEqual(wine.records(), [], "nothing started, no decoy")
                        self.assertEqual(wine.snapshot(), before, "nothing written")
                    finally:
                        for path in hidden:
                            path.with_name(path.name + ".hidden").rename(path)


class FolderNames(unittest.TestCase):
    def unpack_and_start(self, wine, pick, target, simulator_line):
        """Chooses a folder with `pick`, checks the tool's line and the simulator's start from `target`
        with the line it receives."""
        folder = wine.app_folder
        before = wine.snapshot()
        dialog = wine.open_folder_dialog()
        self.assertTrue(pick(dialog))
        wine.click_control(dialog, winetest.control_by_text(dialog, "OK"))
        unzip = wine.wait_for_records(1)[0]
        self.assertEqual(unzip.command, f'"{folder}\\Utils\\unzip.exe" "{folder}\\Simulador\\bin\\ZUK.zip" -d "{target}"')
        box = wine.wait_for_box()
        self.assertEqual(box_text(box), unpackrun.QUESTION, "zuk.exe arrived where the launcher looks")
        wine.click_control(box, winetest.control_by_text(box, "&Yes"))
        simulator = wine.wait_for_records(2)[1]
        self.assertEqual((simulator.exe, simulator.command), (target + "\\zuk.exe", simulator_line))
        return added(before, wine.snapshot())

    def test_folder_names_reach_the_tool_exactly(self):
        names = "-Mídia Кириллица 中文 😀"
        with self.subTest(case="medium and chosen folder with blanks, accents, Cyrillic, CJK, emoji, leading dash"):
            with UnpackRun("names", medium=names) as wine:
                chosen = wine.work / "-Escolha Папка 文件夹 😀 ção"
                chosen.mkdir()
                wine.start_setup()
                written = self.unpack_and_start(wine, lambda d: wine.choose(d, W(chosen)), W(chosen) + "\\ZUK",
                                                f'"{W(chosen)}\\ZUK\\zuk.exe"')
                self.assertEqual(written, [f"{chosen.name}/ZUK", f"{chosen.name}/ZUK/zuk.exe"])

        with self.subTest(case="a drive root: one backslash before ZUK"):
            with UnpackRun("names_root", drives={"x:": "Raiz do drive"}) as wine:
                wine.start_setup()
                pick = lambda d: wine.pick(d, "Desktop", "My Computer", wine.drive_label(d, "X:"))  # noqa: E731
                written = self.unpack_and_start(wine, pick, "X:\\ZUK", "X:\\ZUK\\zuk.exe")
                self.assertEqual(written, ["Raiz do drive/ZUK", "Raiz do drive/ZUK/zuk.exe"])

    def test_chosen_folder_past_max_path_is_refused(self):
        # The dialog lists a folder whose own path is past MAX_PATH as long
        # as its parent's is not, but no path of that length comes back from
        # it: no shortened path may reach the tool, and the user is told.
        with UnpackRun("long_chosen") as wine:
            chosen = wine.work
            while len(W(chosen)) + 61 <= 240:
                chosen = chosen / ("Pasta funda " + "p" * 48)
            chosen = chosen / ("Além do limite " + "x" * (280 - len(W(chosen)) - 16))
            self.assertGreater(len(W(chosen)), 260)
            chosen.mkdir(parents=True)
            wine.start_setup()
            before = wine.snapshot()
            dialog = wine.open_folder_dialog()
            self.assertTrue(wine.choose(dialog, W(chosen)), "the dialog offers the folder")
            ok = winetest.control_by_text(dialog, "OK")
            self.assertTrue(ok["enabled"], "the dialog lets the folder be confirmed")
            if ok["enabled"]:
                # The shell hands back the path cut to its buffer: refused
                # with a word to the user, and the dialog is offered again.
                wine.click_control(dialog, ok)
                box = wine.wait_for_box()
                self.assertEqual(box["owner"], wine.main_hwnd)
                self.assertEqual(box_text(box), unpackrun.PATH_TOO_LONG)
                self.assertEqual(box_buttons(box), ["OK"])
                wine.click_control(box, winetest.control_by_text(box, "OK"))
                wait_until(lambda: wine.other_windows() == [], "the box to close")
                dialog = wait_until(wine.folder_dialog, "the dialog again")
            wine.key("Escape")
            wait_until(lambda: wine.folder_dialog() is None, "the dialog to close")
            winetest.settle(3)
            self.assertEqual(wine.records(), [], "no tool started")
            self.assertEqual(wine.other_windows(), [])
            self.assertTrue(wine.button_enabled(unpackrun.UNPACK))
            self.assertEqual(wine.snapshot(), before, "nothing written")

    def test_medium_past_max_path_starts_exactly_or_fails_clearly(self):
        # A medium this deep cannot be reached through the dialog's tree, so
        # the document buttons carry the long program paths.
        deep = "/".join(f"Mídia funda {i} " + "m" * 50 for i in range(5))
        with UnpackRun("long_medium", medium=deep) as wine:
            folder = wine.app_folder
            self.assertGreater(len(folder), 300)
            before = wine.snapshot()
            form = wine.start_setup()
            wine.click_control(form, winetest.control_by_text(form, "Monografia"))
            program = f"{folder}\\Utils\\FoxitReader.exe"
            outcome = wait_until(lambda: wine.records() or wine.other_windows(), "a start or a report")
            if isinstance(outcome[0], winetest.Record):
                self.assertEqual(outcome[0].command, f'"{program}" "{folder}\\Documentos\\ZUK.pdf"')
                self.assertEqual(outcome[0].exe, program)
            else:
                text = box_text(outcome[0])
                self.assertTrue(text.startswith(unpackrun.FAILURE_HEADING), text)
                self.assertIn(f'"{program}"', text, "the whole path, not a shortened one")
                wine.key("Return")
                self.assertEqual(wine.wait_for_exit(), 1)
                self.assertEqual(wine.records(), [])
            self.assertEqual(wine.snapshot(), before)


class Lifetime(unittest.TestCase):
    def test_started_programs_outlive_the_launcher(self):
        with UnpackRun("outlive") as wine:
            done, go = wine.work / "finished", wine.work / "go"
            wine.env.update({"ZUK_STANDIN_GO": W(go), "ZUK_STANDIN_DONE": W(done)})
            wine.place_program("Utils/jre-6u3-windows-i586-p.exe", unpackrun.STAND_IN)
            for count, way in enumerate(["Alt+F4", "WM_CLOSE"], start=1):
                with self.subTest(way=way):
                    for marker in (done, go):
                        if marker.exists():
                            marker.unlink()
                    form = wine.start_setup()
                    wine.click_control(form, winetest.control_by_text(form, "Instalação da JVM"))
                    wine.wait_for_records(count)
                    if way == "Alt+F4":
                        wine.key("alt+F4")
                    else:
                        wine.send(unpackrun.WM_CLOSE)
                    self.assertEqual(wine.wait_for_exit(), 0)
                    self.assertFalse(done.exists(), "the program is still at work when the launcher has gone")
                    go.touch()
                    wait_until(done.exists, "the started program to finish on its own")


if __name__ == "__main__":
    unittest.main()
