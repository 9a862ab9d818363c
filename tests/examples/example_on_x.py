#!/usr/bin/python3
"""The Toolbox example medium on Linux, as the maker's command made it: its
disc image's Rock Ridge tree, extracted read-only, started through its
autorun.sh on the private desktop of tests/e2e_unpack (Xvfb, a session bus,
the accessibility bus; recorders for xdg-open and zenity), and played with
the mouse and the keyboard. Every program started below autorun.sh notes
what it received (ExecLog.cpp, loaded with LD_PRELOAD), so that the command
lines of the disc's own programs, which no recorder may stand in for, are
seen too.

Usage: example_on_x.py X_USER_HELPER EXEC_LOG_LIBRARY [TestClass.test_name ...]
(the environment names the example's image and source, as for check_example.py)
"""

import os
import subprocess
import sys
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_unpack"))
sys.dont_write_bytecode = True
import desktop  # noqa: E402
import disc_on_x  # noqa: E402
import unpack_on_x  # noqa: E402
from desktop import wait_for  # noqa: E402
from setup_on_x import as_ppm, read_calls  # noqa: E402
from unpack_on_x import still_true  # noqa: E402

IMAGE = os.environ["ZUK_EXAMPLE_IMAGE"]
PICTURE = os.path.join(os.environ["ZUK_EXAMPLE_SOURCE"], "picture.png")
EXEC_LOG_LIBRARY = None

TITLE = "Toolbox Disc"
CAPTION = "Toolbox"
CLIENT = (320, 240)
GUIDE, INSTALL, SAMPLES = "Read the Guide", "Install the Tools", "Unpack the Samples"
# The column of medium.toml at 96 dpi: left 892, tops 1300, 1900, 2500, 3015 x 495 twips.
BUTTONS = {GUIDE: (59, 80, 201, 33), INSTALL: (59, 120, 201, 33), SAMPLES: (59, 160, 201, 33)}
PROMPT = "Choose the folder for the samples:"
QUESTION = "The samples are unpacked. Open the sample viewer now?"
FOLDER = "Toolbox Samples"
VIEWER = "Toolbox Sample Viewer"
INSTALL_TEXT = ("Install the Tools\n\nOn Windows this program installs the Toolbox tools.\n"
                "On Linux, install them with your distribution's package manager.")


class ExampleLauncher(disc_on_x.DiscLauncher):
    """The example's Setup, started through the disc's autorun.sh; its buttons are clicked
    where the accessibility bus shows them."""

    title = TITLE
    caption = CAPTION
    dialog_title = PROMPT

    def button(self, caption):
        for role, _, window in self.app.windows():
            if role in ("frame", "filler", "window"):
                for child in window.children():
                    if child.role() == "push button" and child.label() == caption:
                        return child
        raise AssertionError(f"no button {caption!r} in the window, which shows {self.app.windows()}")

    def click(self, caption):
        x, y = self.button(caption).centre()
        # A synced move to where the pointer already is never ends: it comes from beside the button.
        self.session.xdotool("mousemove", "--sync", str(x - 3), str(y), "mousemove", "--sync", str(x), str(y),
                             "click", "1")

    def enabled(self, caption):
        return self.app.button_enabled(caption)

    def open_dialog(self):
        self.click(SAMPLES)
        return wait_for(f"the folder dialog {PROMPT!r}", lambda: (self.dialogs() or [None])[0])


class ExampleOnX(unpack_on_x.UnpackTest):
    def started(self, log, count, what):
        """The records of log once it holds count of them."""
        return wait_for(what, lambda: len(read_calls(log)) >= count and read_calls(log))

    def test_every_button_of_the_example_disc(self):
        case = disc_on_x.DiscCase("TOOLBOX")
        self.cases.append(case)
        disc_on_x.extract(IMAGE, case.medium)
        before = desktop.snapshot(case.medium)
        self.assertFalse(any(entry[1] & 0o222 for entry in before.values() if entry[0] == "file"), "read-only")
        exec_log = os.path.join(case.logs, "exec.log")
        setup = ExampleLauncher(self.session, case, env={"LD_PRELOAD": EXEC_LOG_LIBRARY, "ZUK_EXEC_LOG": exec_log})
        self.launchers.append(setup)
        setup.attach()
        # One of the disc's two launchers, as autorun.sh chooses for this desktop's Qt.
        self.assertIn(os.readlink(f"/proc/{setup.pid}/exe"), (case.path("Setup"), case.path("lib/desktop-qt/Setup")))

        def starts_of(program):
            """What each start of program (its file, or the script's) received, oldest first."""
            return [args for exe, args in read_calls(exec_log)
                    if exe == program or (args[:1] == ["/bin/sh"] and args[1:2] == [program])]

        with self.subTest("the window and its picture"):
            geometry = dict(line.split("=", 1) for line in self.session.xdotool(
                "getwindowgeometry", "--shell", setup.window).split())
            self.assertEqual((int(geometry["WIDTH"]), int(geometry["HEIGHT"])), CLIENT)
            shown = {caption: self.place_on_screen(setup, caption) for caption in BUTTONS}
            self.assertEqual(shown, BUTTONS, "the buttons where the description's column puts them")
            self.compare_with_the_picture(case, setup)

        # Each button, and what its program received; the disc's own programs in the exec log.
        xdg_open, zenity = os.path.join(case.bin, "xdg-open"), os.path.join(case.bin, "zenity")
        with self.row(button=GUIDE):
            setup.click(GUIDE)
            call = self.started(case.log, 1, "the guide to be opened")[0]
            self.assertEqual(call, (xdg_open, [case.path("Guide.txt")]))

        with self.row(button=INSTALL):
            setup.click(INSTALL)
            call = self.started(case.log, 2, "the installer's message window")[1]
            self.assertEqual(call, (zenity, ["--info", f"--title={INSTALL}", f"--text={INSTALL_TEXT}", "--no-markup"]))
            installer = case.path("Tools/Install Tools")
            self.assertEqual(starts_of(installer), [["/bin/sh", installer]], "started once, with no argument")

        with self.row(button=f"{GUIDE}, with Alt and its access key"):
            setup.session.keys(setup.window, "alt+g")
            call = self.started(case.log, 3, "the guide to be opened by Alt+G")[2]
            self.assertEqual(call, (xdg_open, [case.path("Guide.txt")]))

        with self.row(button=SAMPLES):
            chosen = case.folder("Área de trabalho com espaço")
            dialog = setup.open_dialog()
            self.assertFalse(setup.enabled(SAMPLES), "the button stays enabled while its dialog is open")
            setup.enter_folder(dialog, chosen)
            box = setup.wait_box("the question")
            self.assertEqual((box.title, box.text, box.buttons), (CAPTION, QUESTION, ["Yes", "No"]))
            unzip = case.path("Utils/unzip")
            target = os.path.join(chosen, FOLDER)
            self.assertEqual(starts_of(unzip), [[unzip, case.path("Samples/samples.zip"), "-d", target]])
            self.assertEqual(os.listdir(chosen), [FOLDER])
            with zipfile.ZipFile(case.path("Samples/samples.zip")) as archive:
                members = {name: archive.read(name) for name in archive.namelist()}
            self.assertEqual(sorted(members), ["viewer", "viewer.exe"])
            unpacked = {}
            for name in os.listdir(target):
                with open(os.path.join(target, name), "rb") as f:
                    unpacked[name] = f.read()
            self.assertEqual(unpacked, members, "the disc's unzip tool unpacked both viewers")
            setup.answer("Return")  # Yes is the default button
            window = wait_for(f"the window {VIEWER!r}",
                              lambda: (self.session.windows_named(f"^{VIEWER}$") or [None])[0])
            pid = int(self.session.xdotool("getwindowpid", window).strip())
            native = os.path.join(target, "viewer")
            self.assertEqual(os.readlink(f"/proc/{pid}/exe"), native, "the native viewer beside viewer.exe")
            self.assertEqual(starts_of(native), [[native]])

        self.assertEqual(len(read_calls(case.log)), 3, "no other program started")
        self.assertEqual(desktop.tree_changes(before, desktop.snapshot(case.medium)), [], "the medium changed")
        self.assertIsNone(setup.process.poll(), "the launcher is still open")

    def place_on_screen(self, setup, caption):
        """A button's rectangle in the window's client area, as the accessibility bus has it."""
        x, y = setup.button(caption).centre()
        width, height = setup.button(caption).size()
        return (x - width // 2 - setup.left, y - height // 2 - setup.top, width, height)

    def compare_with_the_picture(self, case, setup):
        """The client area is the picture, pixel for pixel, wherever no button stands: the
        picture's one-pixel frame lies just outside the window."""
        shot = os.path.join(case.logs, "screen.png")
        setup.session.xdotool("mousemove", "0", "0")  # no button under the pointer
        differences = []

        def drawn():
            differences[:] = self.differences_from_the_picture(shot, setup)
            return not differences
        try:
            wait_for("the picture to be drawn", drawn)
        except AssertionError:
            self.fail(f"the client area differs from the picture (x, y, colour): {differences}")

    def differences_from_the_picture(self, shot, setup):
        subprocess.run(["import", "-display", self.session.x.display, "-window", "root", shot], check=True)
        sw, _, screen = as_ppm(shot)
        pw, ph, picture = as_ppm(PICTURE)
        assert (pw, ph) == CLIENT, (pw, ph)
        width, height = CLIENT

        def at_screen(x, y):
            i = ((setup.top + y) * sw + setup.left + x) * 3
            return screen[i:i + 3]

        def in_picture(x, y):
            i = (y * pw + x) * 3
            return picture[i:i + 3]

        differ = []
        for y in range(height):
            for x in range(width):
                if any(l <= x < l + w and t <= y < t + h for l, t, w, h in BUTTONS.values()):
                    continue
                if at_screen(x, y) != in_picture(x, y):
                    differ.append((x, y, at_screen(x, y).hex()))
        return differ[:5] + ([f"{len(differ)} pixels in all"] if differ else [])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    unpack_on_x.X_USER, EXEC_LOG_LIBRARY = (os.path.abspath(a) for a in sys.argv[1:3])
    # ExampleOnX inherits the harness's own cases too: only its own runs unless named.
    unittest.main(argv=[sys.argv[0], "-v", *(sys.argv[3:] or ["ExampleOnX.test_every_button_of_the_example_disc"])])
