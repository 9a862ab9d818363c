#!/usr/bin/python3
"""The medium's Utils/show-message with each dialog program that it tries, on a
private desktop: a text holding "&", "<", ">", tags, an entity, blanks and
two lines must be shown whole, as written.

- zenity (the real one, where installed): the text read back from the
  accessibility bus;
- kdialog: the real one where installed, read back from the accessibility
  bus; else a stand-in that shows its text as kdialog's box does (a Qt label
  that tells rich text from plain by itself) and writes down what Qt makes
  of it;
- xmessage (the real one): its window compared, pixel for pixel, with that of
  an xmessage given the same text as its own argument, which it shows as is.

Usage: message_on_x.py DEMO_MEDIUM KDIALOG_STAND_IN [TestClass.test_name ...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True
import desktop  # noqa: E402
from desktop import wait_for  # noqa: E402

HELPER = KDIALOG_STAND_IN = None
TITLE = "Zukora"
# A tag that Qt knows on the first line makes a Qt label take the whole text for rich text.
TEXT = 'A pasta "/media/ana/<b>R&D</b> <novo>" -> não abre:\n  erro & fim > 2 &amp; <i>x</i>'
# What the helper itself needs on its PATH besides the dialog program.
SHELL_TOOLS = ("sh", "sed", "cat")


class MessageTest(unittest.TestCase):
    def setUp(self):
        self.session = desktop.Desktop()
        self.addCleanup(self.session.close)
        self.folder = tempfile.mkdtemp(prefix="zuk-message-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.helpers = []
        self.addCleanup(self.stop_helpers)

    def stop_helpers(self):
        for helper in self.helpers:
            if helper.poll() is None:
                helper.terminate()
                helper.wait(timeout=10)
            if helper.stderr is not None:
                helper.stderr.close()

    def bin_with(self, name, program):
        """A PATH folder holding the shell's tools and one dialog program under name, and nothing else,
        so that the helper finds no other dialog program of this machine."""
        folder = os.path.join(self.folder, f"bin-{name}")
        os.makedirs(folder)
        for tool in SHELL_TOOLS:
            os.symlink(shutil.which(tool), os.path.join(folder, tool))
        os.symlink(program, os.path.join(folder, name))
        return folder

    def show(self, name, program, env=None):
        """show-message --error started with only that dialog program; returns the dialog's process id."""
        env = {**self.session.env, "PATH": self.bin_with(name, program), **(env or {})}
        helper = subprocess.Popen(["/bin/sh", HELPER, "--error", TITLE, TEXT], env=env, cwd="/",
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.helpers.append(helper)

        def dialog():
            if helper.poll() is not None:
                raise AssertionError(f"show-message ended, status {helper.returncode}: {helper.stderr.read()}")
            level = [helper.pid]
            while level:  # the dialog may run in a subshell of the helper's
                level = [child for parent in level for child, _ in desktop.children(parent)]
                for child in level:
                    if desktop.executable(child) == os.path.realpath(program):
                        return child
            return None
        return wait_for(f"show-message to start {name}", dialog)

    def assert_shown_whole(self, app, role):
        def shown():
            found = app.find(role, TEXT)
            return found if found is not None else None
        try:
            wait_for(f"a {role} saying the text whole", shown)
        except AssertionError:
            texts = []
            try:
                texts = [box.text for box in app.boxes() or []]
            except Exception:  # noqa: BLE001 - only for the failure message
                pass
            raise AssertionError(f"the text is not shown whole; boxes say {texts!r}") from None

    def test_zenity(self):
        zenity = shutil.which("zenity")
        if zenity is None:
            self.skipTest("zenity is not installed here")
        pid = self.show("zenity", zenity)
        app = self.session.application(pid)
        self.assertIn(TITLE, [label for _, label, _ in app.windows()])
        self.assert_shown_whole(app, "label")

    def test_kdialog(self):
        if shutil.which("kdialog"):
            pid = self.show("kdialog", shutil.which("kdialog"))
            app = self.session.application(pid)
            self.assert_shown_whole(app, "label")
            return
        shown = os.path.join(self.folder, "kdialog-shown.txt")
        pid = self.show("kdialog", KDIALOG_STAND_IN, {"ZUK_KDIALOG_SHOWN": shown})
        app = self.session.application(pid)
        wait_for("kdialog's box", lambda: (app.boxes() or [None])[0], 20)
        with open(shown, encoding="utf-8") as f:
            self.assertEqual(f.read(), TEXT)

    def test_xmessage(self):
        xmessage = shutil.which("xmessage")
        if xmessage is None:
            self.skipTest("xmessage is not installed here")
        self.show("xmessage", xmessage)
        window = wait_for("the message window", lambda: (self.session.windows_named(f"^{TITLE}$") or [None])[0], 20)
        shown = self.picture(window)
        # The same text as xmessage's own argument, which it shows as it is (ending in a newline, as
        # the helper hands it over: a file's last line); and the text cut at its first "&", to show
        # that the comparison sees a difference in the text.
        for text, same in [(TEXT + "\n", True), (TEXT[:TEXT.index("&")] + "\n", False)]:
            reference = subprocess.Popen([xmessage, "-center", "-title", "Reference", "-default", "okay",
                                          "-xrm", "*international: true", text], env=self.session.env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.helpers.append(reference)
            other = wait_for("the reference window", lambda: (self.session.windows_named("^Reference$") or [None])[0],
                             20)
            with self.subTest(reference=text):
                self.assertEqual(self.picture(other) == shown, same)
            reference.terminate()
            reference.wait(timeout=10)
            wait_for("the reference window to close", lambda: not self.session.windows_named("^Reference$"), 10)

    def test_xmessage_closes_on_return(self):
        """Return alone closes the window and show-message returns: its button is the default one."""
        xmessage = shutil.which("xmessage")
        if xmessage is None:
            self.skipTest("xmessage is not installed here")
        self.show("xmessage", xmessage)
        helper = self.helpers[-1]
        window = wait_for("the message window", lambda: (self.session.windows_named(f"^{TITLE}$") or [None])[0])
        self.picture(window)  # drawn, so that it takes keys
        self.session.keys(window, "Return")
        try:
            wait_for("show-message to return after Return", lambda: helper.poll() is not None)
        except AssertionError as error:
            still = "still shown" if self.session.windows_named(f"^{TITLE}$") else "gone"
            raise AssertionError(f"{error}; the message window is {still}") from None
        self.assertEqual(helper.returncode, 0)
        self.assertEqual(self.session.windows_named(f"^{TITLE}$"), [])

    def picture(self, window):
        """The window's pixels once it is drawn: two grabs in a row alike, not of one colour."""
        def grab():
            done = subprocess.run(["import", "-window", window, "ppm:-"], env=self.session.env, capture_output=True)
            return done.stdout if done.returncode == 0 else None
        last = [None]

        def steady():
            time.sleep(0.2)
            now = grab()
            settled = now is not None and now == last[0] and len(set(now[len(now) // 2:])) > 1
            last[0] = now
            return now if settled else None
        return wait_for(f"window {window} to be drawn", steady)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    medium, KDIALOG_STAND_IN = (os.path.abspath(a) for a in sys.argv[1:3])
    HELPER = os.path.join(medium, "Utils", "show-message")
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]])
