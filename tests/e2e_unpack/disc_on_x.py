#!/usr/bin/python3
"""The demo disc on Linux as a desktop reads it: the image's Rock Ridge tree,
extracted read-only, started through its autorun.sh; every button, with the
disc's own programs behind them, and autorun.sh's message when the medium
does not let programs run (mounted noexec).

Builds on unpack_on_x.py: the same private desktop, recorders for xdg-open
and for zenity (the message window that the disc's stand-ins ask for).

Usage: disc_on_x.py DEMO_MEDIUM X_USER_HELPER DISC_IMAGE [TestClass.test_name ...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.dont_write_bytecode = True
import desktop  # noqa: E402
import unpack_on_x  # noqa: E402
from desktop import wait_for  # noqa: E402

IMAGE = None
JVM_TEXT = "Este programa instala o Java Runtime Environment 6 Update 3 (JVM)"
PROLOG_TEXT = "Este programa instala o Prolog 5.6.57"
CANNOT_RUN = "Não foi possível iniciar o programa Setup desta mídia"


def extract(image, folder):
    """The image's Rock Ridge tree, with its modes: read-only, as on the disc."""
    subprocess.run(["xorriso", "-osirrox", "on", "-local_charset", "UTF-8", "-indev", image, "-extract", "/", folder],
                   check=True, capture_output=True, env={**os.environ, "LANG": "C"})


class DiscCase(unpack_on_x.Case):
    """A Case whose medium is the disc's tree; nothing on it can be swapped for a recorder."""

    def __init__(self, medium_name="ZUKORA"):
        self.root = tempfile.mkdtemp(prefix="zuk-disc-")
        self.medium = os.path.join(self.root, "media", medium_name)
        self.area = os.path.join(self.root, "area")
        self.logs = os.path.join(self.root, "logs")
        self.bin = os.path.join(self.root, "bin")
        for folder in (self.area, self.logs, self.bin, os.path.dirname(self.medium)):
            os.makedirs(folder)
        self.log = os.path.join(self.logs, "calls.log")
        open(self.log, "wb").close()
        self.record(os.path.join(self.bin, "xdg-open"))
        self.record(os.path.join(self.bin, "zenity"))

    def close(self):
        subprocess.run(["chmod", "-R", "u+w", self.root], check=False, capture_output=True)
        super().close()


class DiscLauncher(unpack_on_x.Launcher):
    """Setup as the desktop starts it from a disc: sh autorun.sh, from the disc's root."""

    def __init__(self, session, case):
        self.session, self.case = session, case
        env = {**session.env, "PATH": f"{case.bin}:/usr/bin:/bin", "ZUK_E2E_CASE": case.root}
        self.output = os.path.join(case.logs, "setup-output.txt")
        with open(self.output, "ab") as out:
            self.process = subprocess.Popen(["sh", case.path("autorun.sh")], cwd="/", env=env, stdout=out,
                                            stderr=subprocess.STDOUT)
        self.pid = None
        self.unusable = None

    def _main_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"autorun.sh ended as it started, status {self.process.returncode}")
        for window in self.session.windows_named("^Zukora$"):
            pid = int(self.session.xdotool("getwindowpid", window, check=False).strip() or 0)
            if pid and pid in [child for child, _ in desktop.children(self.process.pid)]:
                self.pid = pid
                return window
        return None


class DiscTest(unpack_on_x.UnpackTest):
    def test_every_button_from_the_read_only_disc(self):
        case = DiscCase()
        self.cases.append(case)
        extract(IMAGE, case.medium)
        before = desktop.snapshot(case.medium)
        self.assertFalse(any(mode[1] & 0o222 for mode in before.values() if mode[0] == "file"), "read-only")

        setup = DiscLauncher(self.session, case)
        self.launchers.append(setup)
        setup.attach()
        self.assertEqual(os.readlink(f"/proc/{setup.pid}/exe"), case.path("Setup"))

        expected = []
        for button, call in [
            ("cmdreadme", ("xdg-open", [case.path("Readme.txt")])),
            ("cmdocodigo", ("xdg-open", [case.path("Simulador/doc/index.html")])),
            ("cmdmonografia", ("xdg-open", [case.path("Documentos/ZUK.pdf")])),
            ("cmdinstjava", ("zenity", JVM_TEXT)),
            ("cmdinsprolog", ("zenity", PROLOG_TEXT)),
            ("cmdmanualuser", ("xdg-open", [case.path("Documentos/Manual do Usuário.pdf")])),
        ]:
            with self.row(button=button):
                setup.click(button)
                expected.append(call)
                calls = wait_for(f"{button} to start its program", lambda: case.calls()[len(expected) - 1:], 15)
                program, args = calls[0]
                self.assertEqual(program, os.path.join(case.bin, call[0]))
                if call[0] == "xdg-open":
                    self.assertEqual(args, call[1])
                else:  # the installer's stand-in says what it would install, in a window
                    self.assertEqual(args[0], "--info")
                    self.assertIn(call[1], args[2])

        with self.row(button="cmdsimvec"):
            chosen = case.folder("Área de trabalho com espaço")
            setup.choose(chosen)
            box = setup.wait_box("the question")
            self.assert_question(box)
            with zipfile.ZipFile(case.path("Simulador/bin/ZUK.zip")) as archive:
                members = {name: archive.read(name) for name in archive.namelist()}
            target = os.path.join(chosen, "ZUK")
            self.assertEqual({name: open(os.path.join(target, name), "rb").read() for name in os.listdir(target)},
                             members, "the disc's unzip tool unpacked both simulators")
            setup.answer("Return")
            window = self.simulator_window()
            pid = int(self.session.xdotool("getwindowpid", window).strip())
            self.assertEqual(os.readlink(f"/proc/{pid}/exe"), os.path.join(target, "zuk"))

        self.assertEqual(len(case.calls()), 6, "no other program started")
        self.assertEqual(desktop.tree_changes(before, desktop.snapshot(case.medium)), [], "the disc changed")

    def test_autorun_explains_a_medium_that_runs_no_programs(self):
        case = DiscCase()
        self.cases.append(case)
        folder = os.path.dirname(case.medium)
        try:
            # A medium mounted as desktops mount removable ones: noexec.
            desktop.mount_tmpfs(folder, "size=64m,noexec")
            how = "noexec"
        except desktop.MountsUnavailable:
            how = "no execute bits"  # what a copy that lost its modes gives, and noexec looks like to a program
        extract(IMAGE, case.medium)
        if how == "no execute bits":
            subprocess.run(["chmod", "-R", "a-x+X", case.medium], check=True)
        with self.subTest(medium=how):
            env = {**self.session.env, "PATH": f"{case.bin}:/usr/bin:/bin", "ZUK_E2E_CASE": case.root}
            done = subprocess.run(["sh", case.path("autorun.sh")], cwd="/", env=env, capture_output=True, text=True,
                                  timeout=30)
            self.assertEqual(done.returncode, 126)
            self.assertIn(CANNOT_RUN, done.stderr)
            self.assertIn(case.path("Setup"), done.stderr)
            [(program, args)] = case.calls()
            self.assertEqual((program, args[:2]), (os.path.join(case.bin, "zenity"), ["--error", "--title=Zukora"]))
            self.assertIn(CANNOT_RUN, args[2])
            self.assertEqual(self.session.windows_named("^Zukora$"), [], "no launcher window")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    unpack_on_x.MEDIUM, unpack_on_x.X_USER, IMAGE = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[4:]])
