#!/usr/bin/python3
"""Setup on a real X server, driven with the mouse and the keyboard.

Builds a medium in a temporary folder whose programs are recorders, starts the
built Setup from it under Xvfb, clicks the buttons where the window shows them
and checks what each started program was given. A second medium lacks the JVM
installer: its click must end Setup through the error report, with the status that the
medium's autorun.sh takes for that report.

Usage: setup_on_x.py SETUP_EXECUTABLE BACKGROUND_GIF OUTPUT_FOLDER
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from waiting import wait_for, wait_for_exit  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768
CLIENT_W, CLIENT_H = 356, 482

# The buttons as the window lays them out, in twips (15 to a pixel at 96 dpi).
BUTTON_TWIPS = {
    "cmdreadme": (1200, 2880, 3015, 495),
    "cmdocodigo": (1200, 3480, 3015, 495),
    "cmdmonografia": (1200, 4080, 3015, 495),
    "cmdinstjava": (1200, 4680, 3015, 495),
    "cmdinsprolog": (1200, 5280, 3015, 495),
    "cmdmanualuser": (1200, 5880, 3015, 495),
    "cmdsimvec": (1200, 6480, 3015, 495),
}

# The status that Setup ends with after its own error report, as the medium's
# autorun.sh knows it: the two must agree, or autorun.sh reports it twice.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "medium", "launcher", "autorun.sh"),
          encoding="utf-8") as _autorun:
    SETUP_REPORTED = int(re.search(r"^setup_reported=(\d+)$", _autorun.read(), re.M).group(1))

MEDIUM_PROGRAMS = ["Utils/FoxitReader", "Utils/jre-6u3-windows-i586-p", "Utils/Prolog 5.6.57"]

# Writes one record per call: a header naming the program as started, then
# every argument followed by a NUL, then an end line.
RECORDER = """#!/bin/sh
{
    printf '#call %s\\n' "$0"
    for a in "$@"; do printf '%s\\0' "$a"; done
    printf '\\n#end\\n'
} >> "$ZUK_E2E_LOG"
"""

SETUP = BACKGROUND = OUTPUT = None


def pixels(name):
    return tuple(v // 15 for v in BUTTON_TWIPS[name])


def button_centre(name):
    left, top, width, height = pixels(name)
    return left + width // 2, top + height // 2


def read_ppm(data):
    """Width, height and RGB bytes of a binary PPM (P6, maxval 255)."""
    fields, pos = [], 2
    assert data[:2] == b"P6", "not a binary PPM"
    while len(fields) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[pos:end]))
        pos = end
    width, height, maxval = fields
    assert maxval == 255
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def as_ppm(path):
    return read_ppm(subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout)



def client_mismatches(screen, left, top, background):
    """The window's client pixels (at left, top of the screen grab, a PPM's width, height and bytes)
    that differ from what it must show: row 0 the picture's border line, below it the picture of
    background (a PPM's fields) from its eighth column, outside the buttons."""
    sw, _, shot = screen
    pw, _, picture = background

    def at_screen(x, y):
        i = ((top + y) * sw + left + x) * 3
        return shot[i:i + 3]

    def in_picture(x, y):
        i = (y * pw + x) * 3
        return picture[i:i + 3]

    buttons = [pixels(name) for name in BUTTON_TWIPS]
    border = at_screen(0, 0)
    mismatches = [(x, 0) for x in range(CLIENT_W) if at_screen(x, 0) != border]
    for y in range(1, CLIENT_H):
        for x in range(CLIENT_W):
            if any(l <= x < l + w and t <= y < t + h for l, t, w, h in buttons):
                continue
            if at_screen(x, y) != in_picture(x + 7, y - 1):
                mismatches.append((x, y))
    return mismatches


def read_calls(log):
    """The calls that the recorders wrote to log, oldest first, as (program, [arguments])."""
    with open(log, "rb") as f:
        data = f.read()
    calls = []
    for record in data.split(b"#call ")[1:]:
        if not record.endswith(b"\n#end\n"):
            break  # still being written
        header, _, body = record.partition(b"\n")
        args = [a.decode() for a in body[:-len(b"\n#end\n")].split(b"\0")[:-1]]
        calls.append((header.decode(), args))
    return calls

class XServer:
    """An Xvfb server of our own on a free display."""

    def __init__(self):
        # Xvfb picks a free display number itself and tells it through a pipe,
        # so tests running side by side never share a server.
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"

    def xdotool(self, *args, check=True):
        done = subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": self.display},
                              capture_output=True, text=True)
        if check and done.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)} failed: {done.stderr}")
        return done.stdout

    def windows_named(self, name):
        out = self.xdotool("search", "--onlyvisible", "--name", name, check=False)
        return [w for w in out.split()]

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True)

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class Medium:
    """A medium folder with a blank and an accent in its name, Setup at its root."""

    def __init__(self, root, programs):
        self.folder = os.path.realpath(os.path.join(root, "Mídia de teste"))
        os.makedirs(os.path.join(self.folder, "Utils"))
        shutil.copy2(SETUP, os.path.join(self.folder, "Setup"))
        for program in programs:
            write_executable(os.path.join(self.folder, program), RECORDER)
        self.log = os.path.join(root, "calls.log")
        open(self.log, "wb").close()

    def path(self, relative):
        return os.path.join(self.folder, relative)

    def calls(self):
        """The recorded calls, oldest first, as (program, [arguments])."""
        return read_calls(self.log)


def write_executable(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


class Launcher:
    """Setup started from its medium, with its window found on the X server."""

    def __init__(self, x, medium, fake_bin, program=None, args=()):
        env = {k: v for k, v in os.environ.items() if k not in ("ProgramFiles", "QT_QPA_PLATFORM")}
        env.update(DISPLAY=x.display, PATH=f"{fake_bin}:/usr/bin:/bin", ZUK_E2E_LOG=medium.log)
        # Started from another folder: every path must come from where Setup lies.
        self.output = os.path.join(os.path.dirname(medium.folder), "setup-output.txt")
        with open(self.output, "wb") as out:
            self.process = subprocess.Popen([program or medium.path("Setup"), *args], cwd="/", env=env, stdout=out,
                                            stderr=subprocess.STDOUT)
        self.x = x
        self.window = wait_for("the Zukora window", lambda: (x.windows_named("^Zukora$") or [None])[0])
        wait_for("the window to get the focus", lambda: x.xdotool("getwindowfocus", check=False).strip() == self.window)
        geometry = dict(line.split("=", 1) for line in x.xdotool("getwindowgeometry", "--shell", self.window).split())
        self.left, self.top = int(geometry["X"]), int(geometry["Y"])
        self.size = int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def click(self, button):
        cx, cy = button_centre(button)
        self.x.xdotool("mousemove", "--sync", str(self.left + cx), str(self.top + cy), "click", "1")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        with open(self.output, "rb") as f:
            return f.read().decode(errors="replace")


class SetupOnX(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = XServer()

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="zuk-e2e-")
        self.fake_bin = os.path.join(self.root, "bin")
        os.makedirs(self.fake_bin)
        write_executable(os.path.join(self.fake_bin, "xdg-open"), RECORDER)
        self.launchers = []

    def tearDown(self):
        for launcher in self.launchers:
            output = launcher.stop()
            if output.strip():
                sys.stderr.write(f"Setup said:\n{output}\n")
        shutil.rmtree(self.root)

    def start(self, medium, program=None, args=()):
        launcher = Launcher(self.x, medium, self.fake_bin, program, args)
        self.launchers.append(launcher)
        return launcher

    def next_call(self, medium, count_before):
        calls = wait_for("a program to be started", lambda: len(medium.calls()) > count_before and medium.calls())
        self.assertEqual(len(calls), count_before + 1, f"one click started more than one program: {calls}")
        return calls[-1]

    def test_buttons_start_their_programs_with_exact_arguments(self):
        medium = Medium(self.root, MEDIUM_PROGRAMS)
        setup = self.start(medium)
        xdg_open = os.path.join(self.fake_bin, "xdg-open")

        self.assertEqual(setup.size, (CLIENT_W, CLIENT_H))
        self.assertLessEqual(abs(setup.left - (SCREEN_W - CLIENT_W) // 2), 1, "window not centred")
        self.assertLessEqual(abs(setup.top - (SCREEN_H - CLIENT_H) // 2), 1, "window not centred")

        self.x.screenshot(os.path.join(OUTPUT, "e2e_linux_window.png"))
        self.check_client_area(setup)

        # The focus starts on Readme: Enter at once opens the readme.
        self.x.xdotool("key", "Return")
        self.assertEqual(self.next_call(medium, 0), (xdg_open, [medium.path("Readme.txt")]))

        expected = [
            ("cmdreadme", xdg_open, [medium.path("Readme.txt")]),
            ("cmdocodigo", xdg_open, [medium.path("Simulador/doc/index.html")]),
            ("cmdmonografia", medium.path("Utils/FoxitReader"), [medium.path("Documentos/ZUK.pdf")]),
            ("cmdinstjava", medium.path("Utils/jre-6u3-windows-i586-p"), []),
            ("cmdinsprolog", medium.path("Utils/Prolog 5.6.57"), []),
            ("cmdmanualuser", medium.path("Utils/FoxitReader"), [medium.path("Documentos/Manual do Usuário.pdf")]),
            ("cmdinstjava", medium.path("Utils/jre-6u3-windows-i586-p"), []),  # a second click runs it again
        ]
        for button, program, args in expected:
            with self.subTest(button=button):
                before = len(medium.calls())
                setup.click(button)
                self.assertEqual(self.next_call(medium, before), (program, args))

        # A click on the picture outside the buttons does nothing: the click on
        # Readme after it, handled after it, starts the one program.
        before = len(medium.calls())
        self.x.xdotool("mousemove", "--sync", str(setup.left + 30), str(setup.top + 300), "click", "1")
        setup.click("cmdreadme")
        self.assertEqual(self.next_call(medium, before), (xdg_open, [medium.path("Readme.txt")]))
        self.assertIsNone(setup.process.poll(), "Setup ended although nothing went wrong")

    def check_client_area(self, setup):
        """Row 0 is the picture's border line; below it the picture from its eighth column."""
        shot = os.path.join(self.root, "shot.png")
        self.x.screenshot(shot)
        background = as_ppm(BACKGROUND)
        self.assertEqual(background[:2], (363, 482))
        mismatches = client_mismatches(as_ppm(shot), setup.left, setup.top, background)
        self.assertEqual(mismatches[:10], [], f"{len(mismatches)} client pixels differ from the picture")

    def test_missing_installer_ends_setup_through_the_error_report(self):
        medium = Medium(self.root, [p for p in MEDIUM_PROGRAMS if "jre" not in p])
        setup = self.start(medium)

        setup.click("cmdinstjava")
        report = wait_for("the error report", lambda: [w for w in self.x.windows_named("Zukora") if w != setup.window])
        self.assertEqual(len(report), 1)
        self.assertIsNone(setup.process.poll(), "Setup must wait for the report to be read")
        self.x.screenshot(os.path.join(OUTPUT, "e2e_linux_error_report.png"))

        self.x.xdotool("windowfocus", "--sync", report[0], check=False)
        self.x.xdotool("key", "Return")
        self.assertEqual(wait_for_exit("Setup to end after the error report was closed", setup.process), SETUP_REPORTED)
        self.assertEqual(medium.calls(), [])

    def test_a_copy_elsewhere_takes_the_medium_that_its_option_names(self):
        # What autorun.sh does with the copy that it unpacks from the start pack.
        medium = Medium(self.root, MEDIUM_PROGRAMS)
        elsewhere = os.path.join(self.root, "cópia")
        os.makedirs(elsewhere)
        copy = shutil.copy2(SETUP, os.path.join(elsewhere, "Setup"))
        setup = self.start(medium, copy, ["--medium", medium.folder + "/"])
        self.x.xdotool("key", "Return")
        self.assertEqual(self.next_call(medium, 0), (os.path.join(self.fake_bin, "xdg-open"), [medium.path("Readme.txt")]))
        setup.stop()

        for case, named in [("a relative folder", "Mídia de teste"), ("a folder that is not there", "/sem/mídia")]:
            with self.subTest(medium=case):
                setup = self.start(medium, copy, ["--medium", named])
                self.x.xdotool("key", "Return")  # the report, which is all that shows
                self.assertEqual(wait_for_exit("Setup to end after its report", setup.process), SETUP_REPORTED)
                self.assertEqual(medium.calls()[1:], [], "a button ran")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    SETUP, BACKGROUND, OUTPUT = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[4:]])
