"""Runs the Windows build of Setup under Wine on a virtual X display.

A test gets a WineRun: its own Xvfb display, the shared Wine prefix of
this test run (made once with wineboot), or for a run at another screen
resolution a private copy of it whose LogPixels is set to that DPI, a test medium laid out as the
launcher expects it with the recorder standing in for every program, and
helpers to start Setup, read its windows through the probe, click, type and
take screenshots.

Setup.exe and the probes are the i686 builds that ship, run in a WoW64
prefix as a 32-bit program runs on 64-bit Windows: "ProgramFiles" is
"C:\\Program Files (x86)" and System32 is SysWOW64 for them. The programs that
the launcher starts are x86_64 recorders, the common case there: a 32-bit
launcher starting 64-bit programs. On a machine that cannot run 32-bit x86
code at all (Wine then cannot either), the x86_64 builds of the same sources
run instead, as a 64-bit program sees Windows; ZUK_WINE_ARCH=x86_64 asks for
them anywhere. Only a kernel that runs 32-bit code itself counts
(scripts/runs-i386.sh): one that runs it only through an emulator
registered with binfmt_misc would run the whole suite emulated.

With ZUK_WINE_USERLAND_COMMANDS, the i686 builds run in an i386 userland
with Wine's 32-bit half under an emulator (tests/wine_i686): the variable
names a folder holding its `wine` and `wineserver`, and its prefix is a
32-bit one ("ProgramFiles" is "C:\\Program Files", System32 is system32),
where the recorders are i686 ones too.

Environment: ZUK_WIN32_DIR (the i686 build: Setup.exe, the medium's programs,
ZukWindowProbe.exe and the other probes), ZUK_WIN64_DIR (the x86_64 build:
the same, and ZukRecorder.exe), ZUK_WINE_WORK (a folder for prefix and media).
"""

import contextlib
import fcntl
import json
import os
import pathlib
import re
import select
import shutil
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support"))

from waiting import LIMIT_S, WaitTimedOut, wait_for, wait_for_exit  # noqa: E402, F401  (wait_for_exit: for the tests)

USERLAND_COMMANDS = os.environ.get("ZUK_WINE_USERLAND_COMMANDS")
if USERLAND_COMMANDS:
    WINE32_LOADER = os.path.join(USERLAND_COMMANDS, "wine")
    WINE64_LOADER = None
    WINESERVER = os.path.join(USERLAND_COMMANDS, "wineserver")
else:
    WINE32_LOADER = "/usr/lib/wine/wine"
    WINE64_LOADER = "/usr/lib/wine/wine64"
    WINESERVER = "/usr/lib/wine/wineserver64" if os.path.exists("/usr/lib/wine/wineserver64") else "/usr/lib/wine/wineserver"
RUNS_I386 = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "runs-i386.sh"
CAPTION = "Zukora"
MEDIUM_NAME = "Mídia de teste"

WIN32_DIR = pathlib.Path(os.environ["ZUK_WIN32_DIR"])
WIN64_DIR = pathlib.Path(os.environ["ZUK_WIN64_DIR"])


def runs_i386():
    """Whether Wine's 32-bit half runs here: natively (some kernels and hypervisors leave out the
    32-bit mode, and an emulator registered with binfmt_misc is not the kernel running it), or in
    the emulated i386 userland that the caller named."""
    if USERLAND_COMMANDS:
        return True
    if subprocess.run(["sh", str(RUNS_I386)], capture_output=True).returncode != 0:
        return False
    try:
        return subprocess.run([WINE32_LOADER, "--version"], capture_output=True, timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


ARCH = "i686" if USERLAND_COMMANDS else os.environ.get("ZUK_WINE_ARCH") or ("i686" if runs_i386() else "x86_64")
if USERLAND_COMMANDS:
    # A 32-bit prefix: everything in it is i686.
    WINE = WINE32_LOADER
    LAUNCHER_DIR, LAUNCHER_BITS = WIN32_DIR, 32
    PROGRAM_FILES_FOLDER = "Program Files"
    SYSTEM_FOLDER = "windows/system32"
elif ARCH == "i686":
    # The command users have: it picks the 32-bit or 64-bit loader for each program.
    WINE = "/usr/bin/wine"
    LAUNCHER_DIR, LAUNCHER_BITS = WIN32_DIR, 32
    PROGRAM_FILES_FOLDER = "Program Files (x86)"
    SYSTEM_FOLDER = "windows/syswow64"
else:
    WINE = WINE64_LOADER
    LAUNCHER_DIR, LAUNCHER_BITS = WIN64_DIR, 64
    PROGRAM_FILES_FOLDER = "Program Files"
    SYSTEM_FOLDER = "windows/system32"
# "ProgramFiles" as the launcher sees it.
PROGRAM_FILES = "C:\\" + PROGRAM_FILES_FOLDER
RECORDER = (WIN32_DIR if USERLAND_COMMANDS else WIN64_DIR) / "ZukRecorder.exe"
# A recorder of the launcher's own bitness, for the places only such a program would be.
LAUNCHER_RECORDER = LAUNCHER_DIR / "ZukRecorder.exe"
print(f"Windows programs under Wine: the {ARCH} build"
      + (", emulated, in an i386 userland" if USERLAND_COMMANDS else
         "" if ARCH == "i686" or "ZUK_WINE_ARCH" in os.environ else
         " (this machine cannot run 32-bit x86 code; the i686 programs that ship are not run here,"
         " but in the i686 set, emulated)"),
      file=sys.stderr, flush=True)
WORK = pathlib.Path(os.environ["ZUK_WINE_WORK"])
PREFIX = WORK / "prefix"
# A copy of the shared prefix for runs at other resolutions: a DPI set in the
# shared one would reach every other test.
DPI_PREFIX = WORK / "prefix-dpi"

# Programs of the medium, relative to its folder; every one is a recorder.
MEDIUM_PROGRAMS = [
    "notepad.exe",
    "Utils/FoxitReader.exe",
    "Utils/jre-6u3-windows-i586-p.exe",
    "Utils/Prolog 5.6.57.exe",
]
MEDIUM_DOCUMENTS = [
    "Readme.txt",
    "Simulador/doc/index.html",
    "Documentos/ZUK.pdf",
    "Documentos/Manual do Usuário.pdf",
]
# Files that Windows' own guessing at the blanks of an unquoted program path
# would start instead of the one the command line spells.
DECOYS = ["Utils/Prolog.exe"]


def windows_path(path):
    """The path under which a Wine program sees a Linux file (drive Z:)."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


def link_drive(letter, target):
    """Makes drive `letter` ("x:") of the shared prefix the Linux folder `target`. Paths on it are
    found at once; Wine's mount manager, which the shell asks for the list of drives, reads the
    drives only when it starts."""
    link = PREFIX / "dosdevices" / letter
    unlink_drive(letter)
    link.symlink_to(target)


def unlink_drive(letter):
    link = PREFIX / "dosdevices" / letter
    if link.is_symlink():
        link.unlink()


def wait_until(condition, what):
    """condition()'s first true result; the shared limit, and on running out what was seen last."""
    return wait_for(what, condition, interval=0.2)


class Record:
    """One start of the recorder: which copy ran and its bitness, its show state, its command line."""

    def __init__(self, line):
        fields = {}
        head, _, command = line.partition("\tcmd=")
        for field in head.split("\t"):
            key, _, value = field.partition("=")
            fields[key] = value
        self.exe = fields["exe"]
        self.bits = int(fields["bits"])
        self.show = int(fields["show"])
        self.use_show = fields["useshow"] == "1"
        self.command = command

    def __repr__(self):
        return f"Record(exe={self.exe!r}, bits={self.bits}, show={self.show}, use_show={self.use_show}, command={self.command!r})"


class WineRun:
    def __init__(self, name, missing=(), medium=MEDIUM_NAME, dpi=None, screen="1024x768", drives=None):
        """drives: {letter: name of a folder that the run makes in its folder}, drives there from
        before Wine starts, so that its mount manager lists them too."""
        self.work = WORK / name
        self.drives = dict(drives or {})
        self.missing = set(missing)
        self.dpi = dpi
        self.screen = screen
        self.medium = self.work / medium
        # The launcher's window title and its boxes' caption: the medium's own.
        self.title = CAPTION
        self.box_caption = CAPTION
        self.log = self.work / "record.log"
        # Beside the run's folder, not in it: the tests compare what is in there.
        self.setup_messages = WORK / f"{name}-setup-messages.txt"
        self.setup = None
        self.main_hwnd = None
        self._xvfb = None
        self._keeper = None

    # --- lifetime -------------------------------------------------------

    def __enter__(self):
        # A run that cannot be set up takes down what it started, and fails at once.
        try:
            return self._set_up()
        except BaseException:
            WineRun.__exit__(self, *sys.exc_info())
            raise

    def _set_up(self):
        if self.work.exists():
            shutil.rmtree(self.work)
        self.work.mkdir(parents=True)
        self._start_display()
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display,
            "WINEARCH": "win32" if USERLAND_COMMANDS else "win64",
            "WINEPREFIX": str(PREFIX),
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "HOME": str(WORK / "home"),
            "LANG": "C.UTF-8",
            **({"WINELOADER": WINE64_LOADER} if ARCH == "x86_64" else {}),
            "ZUK_RECORD_LOG": windows_path(self.log),
        })
        (WORK / "home").mkdir(exist_ok=True)
        self._prepare_prefix()
        if self.dpi is not None:
            self._prepare_dpi_prefix()
        self._lay_out_medium()
        for letter, folder in self.drives.items():
            (self.work / folder).mkdir(parents=True, exist_ok=True)
            link_drive(letter, self.work / folder)
        self._keep_wine_up()
        # Brings up the desktop before Setup does (the keeper has brought up
        # the server): two programs that start it at the same moment can hang
        # each other.
        self.windows()
        return self

    def __exit__(self, *exc):
        if self.setup and self.setup.poll() is None:
            self.setup.kill()
            self.setup.wait()
        if self._keeper:
            self._keeper.stdin.close()
        if hasattr(self, "env"):
            subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
            with contextlib.suppress(subprocess.TimeoutExpired):
                subprocess.run([WINESERVER, "-w"], env=self.env, timeout=30)
        if self._keeper:
            with contextlib.suppress(subprocess.TimeoutExpired):
                self._keeper.wait(timeout=30)
            self._keeper.stdout.close()
        for letter in self.drives:
            unlink_drive(letter)
        if self._xvfb:
            self._xvfb.terminate()
            self._xvfb.wait()
        return False

    def _start_display(self):
        read, write = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{self.screen}x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def _keep_wine_up(self):
        """Starts a program without a window that lives as long as the run. When the last program of
        a prefix ends, Wine takes down its desktop and its services within a second or two, and a
        program started while they go (Setup right after a probe, say) can wait for them for ever.
        It waits for a line on its input, which it gets when the run ends."""
        self._keeper = subprocess.Popen([WINE, "cmd", "/c", "echo up&set /p line="], env=self.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        # Once it answers, the server is up, and the probe that follows does not race it there.
        answered, _, _ = select.select([self._keeper.stdout], [], [], LIMIT_S)
        if not answered:
            raise WaitTimedOut(f"timed out after {LIMIT_S:g}s waiting for Wine's cmd to start")
        if not self._keeper.stdout.readline().strip():
            raise RuntimeError(f"Wine's cmd did not start (status {self._keeper.wait()})")

    def _prepare_prefix(self):
        with open(WORK / "prefix.lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            ready = PREFIX / ".zuk-ready"
            if not ready.exists():
                shutil.rmtree(PREFIX, ignore_errors=True)
                subprocess.run([WINE, "wineboot", "-i"], env=self.env, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
                subprocess.run([WINESERVER, "-w"], env=self.env, timeout=120)
                ready.touch()
        # The web browser the launcher finds through "ProgramFiles", and a
        # decoy where guessing at the blank of "Program Files (x86)" would look.
        drive_c = PREFIX / "drive_c"
        browser = drive_c / PROGRAM_FILES_FOLDER / "Internet Explorer" / "iexplore.exe"
        browser.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(RECORDER, browser)
        shutil.copyfile(RECORDER, drive_c / "Program.exe")

    def _prepare_dpi_prefix(self):
        """Switches to the private prefix, copied from the shared one once, at this run's DPI."""
        ready = DPI_PREFIX / ".zuk-ready"
        if not ready.exists():
            shutil.rmtree(DPI_PREFIX, ignore_errors=True)
            subprocess.run(["cp", "-a", str(PREFIX), str(DPI_PREFIX)], check=True, timeout=300)
        self.env["WINEPREFIX"] = str(DPI_PREFIX)
        subprocess.run([WINE, "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                        "/d", str(self.dpi), "/f"], env=self.env, check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The server reads the resolution when it starts: a fresh one.
        subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=60)

    def _lay_out_medium(self):
        self.medium.mkdir()
        shutil.copyfile(LAUNCHER_DIR / "Setup.exe", self.medium / "Setup.exe")
        for name in MEDIUM_PROGRAMS + DECOYS:
            if name not in self.missing:
                self._place(name, RECORDER.read_bytes())
        for name in MEDIUM_DOCUMENTS:
            if name not in self.missing:
                self._place(name, f"{name}\n".encode())
        # Guessing at the blank in the medium's own name would start this.
        shutil.copyfile(RECORDER, self.work / "Mídia.exe")

    def _place(self, name, content):
        path = self.medium / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)

    # --- the launcher ---------------------------------------------------

    @property
    def app_folder(self):
        return windows_path(self.medium)

    def setup_program(self):
        """Setup.exe as it is started: from the medium, the current folder elsewhere."""
        return str(self.medium / "Setup.exe")

    def start_setup(self):
        """Starts Setup.exe and waits for its window. Wine's own messages for it (a program it cannot
        load, say) go to a file, which a failed wait shows."""
        with open(self.setup_messages, "wb") as messages:
            self.setup = subprocess.Popen([WINE, self.setup_program()], cwd=self.work, env=self.env,
                                          stdout=subprocess.DEVNULL, stderr=messages)
        try:
            # Looked for on the X side first, until it is mapped: a probe that
            # runs while Setup is still creating its window can hang in Wine.
            wait_until(self._setup_mapped, f"the {self.title} X window on the screen")
            window = wait_until(self._main_window_if_shown, f"the {self.title} window, shown with its controls")
        except AssertionError as error:
            said = self.setup_messages.read_text("utf-8", "replace").strip()
            raise AssertionError(f"{error}\nWine's messages for Setup.exe: {said or 'none'}") from None
        self.main_hwnd = window["hwnd"]
        return window

    def _setup_mapped(self):
        if self.setup.poll() is not None:
            raise AssertionError(f"Setup.exe ended with status {self.setup.returncode} before its window was mapped")
        return self.x_window_ids()

    def _main_window_if_shown(self):
        for window in self.windows():
            if window["children"] and window["visible"]:
                return window
        return None

    def wait_for_exit(self):
        """Setup's exit status, once it has ended."""
        wait_until(lambda: self.setup.poll() is not None, "Setup to end")
        return self.setup.returncode

    # --- looking and acting -------------------------------------------------

    def probe(self, *args):
        out = subprocess.run([WINE, str(LAUNCHER_DIR / "ZukWindowProbe.exe"), *args], env=self.env,
                             capture_output=True, timeout=60, check=True)
        return out.stdout.decode("utf-8")

    def listing(self):
        """The probe's list of the windows with the launcher's title and the work area. A probe that a
        busy machine makes fail (a window going away while it is read) is asked again."""
        return self.listing_of(self.title)

    def listing_of(self, caption):
        return wait_until(lambda: json.loads(self.probe("list", caption)), "the window probe's list")

    def windows(self):
        """Every top-level window with the launcher's title, as the probe describes it."""
        return self.listing()["windows"]

    def work_area(self):
        return self.listing()["workArea"]

    def main_window(self):
        """Form1 as it is now."""
        for window in self.windows():
            if window["hwnd"] == self.main_hwnd:
                return window
        raise AssertionError(f"the {self.title} window is not there")

    def other_windows(self):
        """Windows with the boxes' caption besides Form1: the launcher's message boxes."""
        return [window for window in self.listing_of(self.box_caption)["windows"] if window["hwnd"] != self.main_hwnd]

    def send(self, message, wparam=0, lparam=0):
        return int(self.probe("send", self.title, str(message), str(wparam), str(lparam)))

    def x_windows_named(self, caption):
        """The X windows with that caption that are mapped."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(caption)}$"],
                             env=self.env, capture_output=True, text=True)
        return out.stdout.split()

    def x_window_ids(self):
        """The X windows with the launcher's title that are mapped."""
        return self.x_windows_named(self.title)

    def wait_until_mapped(self, caption, count=1):
        """Waits until count windows with that caption are mapped on the X server. Windows counts a
        window as shown a moment before its X window is mapped, and a click in between falls on
        the window below it: a window is clicked only once it is mapped."""
        wait_until(lambda: len(self.x_windows_named(caption)) >= count,
                   f"{count} X window(s) captioned {caption!r} mapped")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=30)

    def click_control(self, window, control):
        """A real mouse click at the centre of a child window."""
        left, top, right, bottom = control["rect"]
        x = window["origin"][0] + (left + right) // 2
        y = window["origin"][1] + (top + bottom) // 2
        self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("click", "1")

    def click_at(self, window, x, y):
        self.xdotool("mousemove", "--sync", str(window["origin"][0] + x), str(window["origin"][1] + y))
        self.xdotool("click", "1")

    def key(self, *names):
        for name in names:
            self.xdotool("key", "--delay", "50", name)
            time.sleep(0.15)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", str(path)], env=self.env, check=True, timeout=60)

    # --- what the recorder saw ------------------------------------------

    def records(self):
        if not self.log.exists():
            return []
        return [Record(line) for line in self.log.read_text(encoding="utf-8").splitlines()]

    def wait_for_records(self, count):
        return wait_until(lambda: len(self.records()) >= count and self.records(), f"{count} recorded start(s)")


def control_by_text(window, text):
    for child in window["children"]:
        if child["text"] == text:
            return child
    raise AssertionError(f"no control {text!r} in {[c['text'] for c in window['children']]}")


def settle(seconds=1.0):
    """Time for a started program to write its record, when none is expected."""
    time.sleep(seconds)
