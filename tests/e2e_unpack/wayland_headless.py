#!/usr/bin/python3
"""The medium's Setup on a Wayland desktop with no X server at all: weston's
headless back end, a session bus and the accessibility bus of the test's own.
Started through the medium's autorun.sh, Setup must come up natively on a
Wayland platform plugin (no X11 plugin loaded): the system's, on the system's
Qt (this machine's, which Setup is built with), and with the system's Qt
hidden (without_system_qt.sh), the one that the medium brings; keep
its window's size, and its buttons, pressed through the accessibility bus as
a screen reader's user presses them, must start their programs with the
user's environment as it was.

Usage: wayland_headless.py DEMO_MEDIUM [TestClass.test_name ...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
import desktop  # noqa: E402
import unpack_on_x  # noqa: E402
from desktop import wait_for  # noqa: E402
from setup_on_x import CLIENT_H, CLIENT_W  # noqa: E402

MEDIUM = None
SOCKET = "zuk-wayland"
WITHOUT_SYSTEM_QT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "without_system_qt.sh")


def system_qt_plugins():
    """The plugin folder of the system's Qt: qt6/plugins beside its libraries."""
    out = subprocess.run(["/sbin/ldconfig", "-p"], capture_output=True, text=True, check=True).stdout
    core = next(line.split(" => ")[1] for line in out.splitlines() if line.strip().startswith("libQt6Core.so.6 (")
                and "x86-64" in line)
    return os.path.join(os.path.dirname(os.path.realpath(core)), "qt6", "plugins")


class WaylandDesktop(desktop.Desktop):
    """The private desktop with weston (headless) in place of the X server."""

    def _start_display(self):
        with open(os.path.join(self.folder, "weston.log"), "w") as log:
            self.weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0"],
                env={**self.env, "XDG_RUNTIME_DIR": self.runtime}, stdout=subprocess.DEVNULL, stderr=log)
        socket = os.path.join(self.runtime, SOCKET)

        def listening():
            if self.weston.poll() is not None:
                with open(os.path.join(self.folder, "weston.log")) as f:
                    raise RuntimeError(f"weston ended, status {self.weston.returncode}: {f.read()}")
            return os.path.exists(socket)
        wait_for("weston's socket", listening)
        self.env.update({"WAYLAND_DISPLAY": SOCKET, "XDG_SESSION_TYPE": "wayland"})

    def close(self):
        weston = getattr(self, "weston", None)
        if weston is not None and weston.poll() is None:
            weston.terminate()
            weston.wait(timeout=10)
        super().close()


class WaylandTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("weston") is None:
            self.skipTest("weston is not installed here")
        self.session = WaylandDesktop()
        self.addCleanup(self.session.close)
        self.folder = tempfile.mkdtemp(prefix="zuk-wayland-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.bin = os.path.join(self.folder, "bin")
        os.makedirs(self.bin)
        self.log = os.path.join(self.folder, "calls.log")
        open(self.log, "wb").close()
        # Each program notes the platform that the user's environment asks Qt for: none.
        for program in ("xdg-open", "zenity"):
            unpack_on_x.write_executable(os.path.join(self.bin, program), unpack_on_x.RECORDER.format(
                log=unpack_on_x.quoted(self.log),
                then=f'printf "%s\\n" "${{QT_QPA_PLATFORM-unset}}" >> {unpack_on_x.quoted(self.log)}.platform'))

    def calls(self):
        return unpack_on_x.read_calls(self.log)

    def test_setup_runs_natively_and_its_buttons_work(self):
        # The user's QT_QPA_PLATFORM: none (Setup takes Wayland for the session), or Wayland asked.
        for qt in ("the system's", "the medium's"):
            prefix = ()
            if qt == "the medium's":
                probe = subprocess.run(["sh", WITHOUT_SYSTEM_QT, "true"], capture_output=True, text=True)
                if probe.returncode == 77:
                    print(f"skipped on the medium's Qt: the system's cannot be hidden here: {probe.stderr.strip()}")
                    continue
                self.assertEqual(probe.returncode, 0, probe.stderr)
                prefix = ("sh", WITHOUT_SYSTEM_QT)
            for asked in (None, "wayland"):
                with self.subTest(qt=qt, QT_QPA_PLATFORM=asked or "unset"):
                    open(self.log, "wb").close()
                    open(self.log + ".platform", "wb").close()
                    self.play(asked, prefix)

    def play(self, asked, prefix):
        env = {**self.session.env, "PATH": f"{self.bin}:/usr/bin:/bin"}
        if asked is not None:
            env["QT_QPA_PLATFORM"] = asked
        self.assertNotIn("DISPLAY", env)
        output = open(os.path.join(self.folder, "output.txt"), "w+")
        self.addCleanup(output.close)
        autorun = subprocess.Popen([*prefix, "sh", os.path.join(MEDIUM, "autorun.sh")], env=env, cwd="/",
                                   stdout=output, stderr=subprocess.STDOUT)

        def stop():
            if autorun.poll() is None:
                desktop.stop_processes([child for child, _ in desktop.children(autorun.pid)])
                autorun.wait(timeout=10)
        self.addCleanup(stop)

        # On the system's Qt, the launcher built for it; else Setup, on the medium's: the medium's own,
        # or the copy that autorun.sh unpacks from the start pack into the session's runtime folder where
        # the medium's lib/ is not in memory (the build's medium, which other tests read too).
        def setups():
            if not prefix:
                return {os.path.join(MEDIUM, "lib/desktop-qt/Setup"): system_qt_plugins()}
            found = {os.path.join(MEDIUM, "Setup"): os.path.join(MEDIUM, "lib/qt6/plugins")}
            for copy in desktop.start_pack_copies(self.session.runtime):
                found[os.path.join(copy, "Setup")] = os.path.join(copy, "lib/qt6/plugins")
            return found

        def setup_pid():
            if autorun.poll() is not None:
                output.seek(0)
                raise AssertionError(f"autorun.sh ended, status {autorun.returncode}:\n{output.read()}")
            # The script runs getconf, mktemp, xz and tar in children of its own before Setup.
            known = setups()
            return next(((child, known[desktop.executable(child)]) for child, _ in desktop.children(autorun.pid)
                         if desktop.executable(child) in known), None)
        pid, plugin = wait_for("Setup to start", setup_pid)
        app = self.session.application(pid)

        with open(f"/proc/{pid}/maps") as f:
            mapped = {line.split(None, 5)[5] for line in f.read().splitlines() if len(line.split(None, 5)) == 6}
        platforms = sorted(path for path in mapped if "/plugins/platforms/" in path)
        self.assertEqual(platforms, [os.path.join(plugin, "platforms/libqwayland-generic.so")])

        [frame] = wait_for("the Zukora window on the accessibility bus",
                           lambda: [window for role, label, window in app.windows() if label == "Zukora"])
        self.assertEqual(frame.size(), (CLIENT_W, CLIENT_H))

        for caption, program, argument in [
            ("Readme", "xdg-open", os.path.join(MEDIUM, "Readme.txt")),
            ("Instalação da JVM", "zenity", "--info"),
        ]:
            with self.subTest(button=caption):
                button = wait_for(f"the {caption} button", lambda: app.find("push button", caption))
                before = len(self.calls())
                button.press()
                calls = wait_for(f"{caption} to start {program}", lambda: self.calls()[before:])
                self.assertEqual((calls[0][0], calls[0][1][0]), (os.path.join(self.bin, program), argument))
        with open(self.log + ".platform") as f:
            self.assertEqual(f.read().split(), [asked or "unset"] * 2,
                             "the started programs got another QT_QPA_PLATFORM than the user's")
        self.assertIsNone(autorun.poll(), "Setup ended")
        stop()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    MEDIUM = os.path.abspath(sys.argv[1])
    unpack_on_x.MEDIUM = MEDIUM
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[2:]])
