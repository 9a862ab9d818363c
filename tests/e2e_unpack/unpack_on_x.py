#!/usr/bin/python3
"""The unpack button, "Descompactar Simulador", on a real X server, and what goes wrong around it.

Each case copies the demo medium into a temporary folder (its name holds a blank and
an accent), swaps in recorders for the programs it watches, starts the real Setup
from there and plays the user with the mouse and the keyboard: the folder dialog,
the question, the warning, the error report. The texts of the boxes and the state
of the buttons are read from the accessibility bus, the way a screen reader reads
them; what landed on disk is compared with a snapshot taken before.

Usage: unpack_on_x.py DEMO_MEDIUM X_USER_HELPER [TestClass.test_name ...]
"""

import contextlib
import errno
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.dont_write_bytecode = True  # the tests run from the source tree and leave nothing in it
import desktop  # noqa: E402
from desktop import wait_for, wait_for_exit  # noqa: E402
from setup_on_x import SETUP_REPORTED, read_calls  # noqa: E402
from gi.repository import GLib  # noqa: E402

MEDIUM = X_USER = None

QUESTION = "Você deseja iniciar o Simulador?"
WARNING = ("Ocorreu um erro ao descompactar o arquivo do simulador devido à erros de permissão.\n"
           "Favor executar o passo 3 do arquivo Readme manualmente.")
REFUSED = "A pasta escolhida não pode ser usada"
NOT_FOUND = "A pasta indicada não existe. Escolha outra pasta."
NOT_A_FOLDER = "O nome indicado não é de uma pasta. Escolha uma pasta."
REPORT = "O Setup encontrou um erro e será encerrado."
DIALOG = "Please select a folder:"
SIMULATOR = "Simulador ZUK"
UNPACK = "Descompactar Simulador"
BUTTON_CAPTIONS = {
    "cmdreadme": "Readme",
    "cmdocodigo": "Documentação do Código",
    "cmdmonografia": "Monografia",
    "cmdinstjava": "Instalação da JVM",
    "cmdinsprolog": "Instalação do Prolog",
    "cmdmanualuser": "Manual do Usuário",
    "cmdsimvec": UNPACK,
}

# One record per call: a header naming the program as started, each argument
# followed by a NUL, an end line. {log} and {then} are filled in per program.
RECORDER = """#!/bin/sh
{{
    printf '#call %s\\n' "$0"
    for a in "$@"; do printf '%s\\0' "$a"; done
    printf '\\n#end\\n'
}} >> {log}
{then}
"""

PATH_MAX = os.pathconf("/", "PC_PATH_MAX")


def quoted(path):
    return shlex.quote(path)


def write_executable(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)


def make_deep_folder(path):
    """Creates path folder by folder through handles, so it may be longer than PATH_MAX."""
    parts = path.strip("/").split("/")
    fd = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
    try:
        for part in parts:
            try:
                os.mkdir(part, dir_fd=fd)
            except FileExistsError:
                pass
            inner = os.open(part, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd = inner
    finally:
        os.close(fd)


def long_folder(base, length):
    """A folder below base whose path is exactly length characters, in names of up to 200."""
    path = base
    while len(path) < length:
        room = length - len(path) - 1  # for the next name, after its slash
        size = min(200, room)
        if room - size == 1:  # one character left could not hold a slash and a name
            size -= 1
        path += "/" + "p" * size
    assert len(path) == length, (len(path), length)
    return path


def read_pid(path):
    """The PID that a stand-in wrote into path, or None while it has not."""
    try:
        with open(path) as f:
            return int(f.read())
    except (FileNotFoundError, ValueError):
        return None


def archive_member(name="zuk.exe"):
    with zipfile.ZipFile(os.path.join(MEDIUM, "Simulador", "bin", "ZUK.zip")) as archive:
        return archive.read(name)


# The archive serves both systems: Windows' zuk.exe, and beside it the native
# zuk that the Linux launcher starts in its place.
UNPACKED = ["zuk", "zuk.exe"]


class Case:
    """A temporary world for one test: the medium copy, the folders a user may choose,
    the recorders' log and the fake system programs. Nothing in it but the target of
    an unpacking may change."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="zuk-unpack-")
        self.medium = os.path.join(self.root, "Mídia ZUK")
        self.area = os.path.join(self.root, "area")
        self.logs = os.path.join(self.root, "logs")
        self.bin = os.path.join(self.root, "bin")
        shutil.copytree(MEDIUM, self.medium, symlinks=True)
        for folder in (self.area, self.logs, self.bin):
            os.makedirs(folder)
        self.log = os.path.join(self.logs, "calls.log")
        open(self.log, "wb").close()
        self.record(os.path.join(self.bin, "xdg-open"))
        # The medium's own unzip tool, kept outside the medium for the recorder to hand on to.
        self.real_unzip = os.path.join(self.root, "tools", "unzip")
        os.makedirs(os.path.dirname(self.real_unzip))
        shutil.copy2(self.path("Utils/unzip"), self.real_unzip)
        self.record_unzip()

    def path(self, relative):
        return os.path.join(self.medium, relative)

    def record(self, program, then=""):
        write_executable(program, RECORDER.format(log=quoted(self.log), then=then))

    def record_unzip(self, then=None):
        """Utils/unzip records its call, then does `then` (by default: runs the medium's tool)."""
        self.record(self.path("Utils/unzip"), then if then is not None else f'exec {quoted(self.real_unzip)} "$@"')

    def calls(self):
        return read_calls(self.log)

    def unzip_call(self, chosen):
        """The call that an unpacking into chosen must make, the Windows-style line mapped."""
        return (self.path("Utils/unzip"), [self.path("Simulador/bin/ZUK.zip"), "-d", chosen + "/ZUK"])

    def folder(self, name):
        path = os.path.join(self.area, name)
        make_deep_folder(path)
        return path

    def snapshot(self, *targets):
        return desktop.snapshot(self.root, skip=[self.logs, *[t + "/ZUK" for t in targets]])

    def close(self):
        desktop.stop_processes(desktop.processes_marked("ZUK_E2E_CASE", self.root))
        # Mounts inside go with the test process; lazily unmounted here so the tree can go now.
        with open("/proc/self/mounts") as f:
            for line in f:
                point = line.split()[1].encode().decode("unicode_escape").encode("latin-1").decode()
                if point.startswith(self.root + "/"):
                    desktop.unmount(point)
        subprocess.run(["rm", "-rf", self.root], check=False)


class Launcher:
    """The real Setup started from the case's medium, its window found on the X server
    and its widgets on the accessibility bus."""

    # The medium's window title, its boxes' caption and the folder dialog's title (its prompt).
    title = "Zukora"
    caption = "Zukora"
    dialog_title = DIALOG

    def __init__(self, session, case, path=None, home=None, lang=None):
        self.session, self.case = session, case
        env = {**session.env, "PATH": path or f"{case.bin}:/usr/bin:/bin", "ZUK_E2E_CASE": case.root}
        if lang is not None:
            env["LANG"] = lang
        if home is not None:
            env["HOME"] = home
        self.output = os.path.join(case.logs, "setup-output.txt")
        with open(self.output, "ab") as out:
            self.process = subprocess.Popen([case.path("Setup")], cwd="/", env=env, stdout=out,
                                            stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        self.unusable = None

    def attach(self):
        """Waits for the window on the X server and on the accessibility bus."""
        self.window = wait_for(f"the {self.title} window", self._main_window)
        geometry = dict(line.split("=", 1) for line in self.session.xdotool("getwindowgeometry", "--shell",
                                                                            self.window).split())
        self.left, self.top = int(geometry["X"]), int(geometry["Y"])
        self.app = self.session.application(self.pid)

    def _main_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"Setup ended as it started, status {self.process.returncode}")
        for window in self.session.windows_named(f"^{re.escape(self.title)}$"):
            if self.session.xdotool("getwindowpid", window, check=False).strip() == str(self.pid):
                return window
        return None

    def click(self, button):
        x, y = desktop.button_centre(button)
        x, y = self.left + x, self.top + y
        # A synced move to where the pointer already is never ends: it comes from beside the button.
        self.session.xdotool("mousemove", "--sync", str(x - 3), str(y), "mousemove", "--sync", str(x), str(y),
                             "click", "1")

    def enabled(self, button):
        return self.app.button_enabled(BUTTON_CAPTIONS[button])

    # --- the folder dialog ---------------------------------------------------------

    def dialogs(self):
        return self.session.windows_named(f"^{re.escape(self.dialog_title)}$")

    def open_dialog(self):
        if self.unusable:
            raise AssertionError(f"not tried: {self.unusable}")
        self.click("cmdsimvec")
        return wait_for("the folder dialog", lambda: (self.dialogs() or [None])[0])

    def enter_folder(self, dialog, folder, how="paste"):
        """Puts folder into the dialog's name field as the user would, and presses Return."""
        self.fill_field(dialog, folder, how)
        self.session.keys(dialog, "Return")

    def fill_field(self, dialog, text, how="paste"):
        """Replaces the text of the dialog's name field, typed or pasted, as the user would."""
        self.session.keys(dialog, "ctrl+a", "BackSpace")
        if how == "type":
            self.session.type_text(dialog, text)
            self.wait_field(text)
        else:
            with Clipboard(self.session, text):
                self.session.keys(dialog, "ctrl+v")
                self.wait_field(text)  # the paste is a round trip to the clipboard's owner

    def wait_field(self, folder):
        try:
            wait_for("the folder in the dialog's name field", lambda: self.app.dialog_field(self.dialog_title) == folder)
        except AssertionError:
            shown = self.app.dialog_field(self.dialog_title)
            if shown is None:
                # Nothing more can be chosen in this run: the next rows fail at once instead of waiting.
                self.unusable = "the folder dialog shows no name field to enter a folder in"
                raise AssertionError(self.unusable) from None
            raise AssertionError(f"the name field holds {shown!r}, not {folder!r}") from None

    def choose(self, folder, how="paste"):
        """Opens the dialog with a click and chooses folder in it."""
        dialog = self.open_dialog()
        self.enter_folder(dialog, folder, how)
        return dialog

    def cancel_dialog(self, dialog):
        self.session.keys(dialog, "Escape")
        wait_for("the folder dialog to close", lambda: not self.dialogs())

    # --- message boxes ------------------------------------------------------------------

    def boxes(self):
        return self.app.boxes()

    def wait_box(self, what="a message box"):
        boxes = wait_for(what, lambda: self.boxes())
        return boxes[-1]

    def visible_windows(self):
        """Every window of Setup's on the screen, popups included."""
        return self.session.xdotool("search", "--onlyvisible", "--pid", str(self.pid), check=False).split()

    def box_window(self, title=None):
        title = self.caption if title is None else title
        windows = [w for w in self.session.windows_named(f"^{re.escape(title)}$") if w != self.window]
        return windows[-1] if windows else None

    def answer(self, *keys):
        """Presses keys in the open box and waits for it to close."""
        title = self.wait_box().title
        self.session.keys(wait_for("the box's window", lambda: self.box_window(title)), *keys)
        wait_for("the box to close", lambda: self.boxes() == [])

    def tidy(self):
        """After a failed step: ends what Setup waits for and closes the boxes and dialogs
        left open, so the next row starts from the bare window."""
        if self.process.poll() is not None or not hasattr(self, "app"):
            return
        desktop.stop_processes([child for child, _ in desktop.children(self.pid)])
        for _ in range(6):
            try:
                boxes = self.boxes()
                if boxes:
                    window = self.box_window(boxes[-1].title)
                    if window:  # No, never Yes: nothing more may start
                        self.session.keys(window, "n" if "No" in boxes[-1].buttons else "Return")
                elif self.dialogs():
                    self.session.keys(self.dialogs()[0], "Escape")
                elif boxes == []:
                    return
            except (AssertionError, GLib.Error):
                pass
            time.sleep(0.3)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        try:
            with open(self.output, "rb") as f:
                return f.read().decode(errors="replace")
        except FileNotFoundError:
            return ""  # the case is gone already


class Clipboard:
    """A text on the clipboard for as long as the block runs, offered by the helper."""

    def __init__(self, session, text):
        env = {k: v for k, v in session.env.items() if k != "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"}
        self.helper = subprocess.Popen([X_USER, "offer", text], env=env, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if self.helper.stdout.readline().strip() != "ready":
            self.helper.kill()
            raise AssertionError("the clipboard helper could not offer the text")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.helper.stdin.close()
        self.helper.stdout.close()
        try:
            self.helper.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.helper.kill()
            self.helper.wait()


def still_true(predicate, seconds):
    """True when predicate holds all through the given time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not predicate():
            return False
        time.sleep(0.1)
    return True


class UnpackTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = desktop.Desktop()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        self.cases = []
        self.launchers = []

    def tearDown(self):
        for launcher in self.launchers:
            output = launcher.stop()
            if output.strip():
                sys.stderr.write(f"Setup said:\n{output}\n")
        for case in self.cases:
            case.close()

    @contextlib.contextmanager
    def row(self, **params):
        """One row of a table: a failure is reported under its parameters, and the
        launchers are tidied up so the following rows still run."""
        with self.subTest(**params):
            try:
                yield
            except BaseException:
                for launcher in self.launchers:
                    launcher.tidy()
                raise

    def new_case(self):
        case = Case()
        self.cases.append(case)
        return case

    def start(self, case, path=None, home=None, lang=None):
        launcher = Launcher(self.session, case, path, home, lang)
        self.launchers.append(launcher)  # what it says is shown even when it never gets going
        launcher.attach()
        return launcher

    def stop_launchers(self):
        for launcher in self.launchers:
            launcher.stop()

    def mount(self, folder, options, read_only=False):
        try:
            desktop.mount_tmpfs(folder, options, read_only)
        except desktop.MountsUnavailable as why:
            self.skipTest(f"this case needs a tmpfs of its own, and {why}")

    # --- shared checks -------------------------------------------------------------

    def assert_question(self, box):
        self.assertEqual((box.title, box.text, box.buttons), ("Zukora", QUESTION, ["Yes", "No"]))

    def assert_warning(self, box):
        self.assertEqual((box.title, box.text, box.buttons), ("Zukora", WARNING, ["OK"]))

    def assert_usable_again(self, setup):
        """The unpack button is enabled again and opens a fresh dialog, which Escape closes."""
        wait_for(f"{UNPACK!r} to be enabled again", lambda: setup.enabled("cmdsimvec"))
        calls = len(setup.case.calls())
        setup.cancel_dialog(setup.open_dialog())
        self.assertEqual(len(setup.case.calls()), calls, "cancelling started a program")
        self.assertEqual(setup.boxes(), [])
        self.assertIsNone(setup.process.poll(), "Setup ended")

    def assert_unchanged(self, case, before, *targets):
        self.assertEqual(desktop.tree_changes(before, case.snapshot(*targets)), [],
                         "something outside the target folder changed")

    def simulator_window(self):
        return wait_for("the simulator's window", lambda: (self.session.windows_named(f"^{SIMULATOR}$") or [None])[0])

    def no_simulator_window(self):
        return not self.session.windows_named(f"^{SIMULATOR}$")

    def unpack_and_wait(self, setup, chosen, how="paste"):
        """Chooses chosen, waits for the tool to have run and for the box that follows it."""
        calls = len(setup.case.calls())
        setup.choose(chosen, how)
        box = setup.wait_box("the box after the unpacking")
        self.assertEqual(setup.case.calls()[calls:], [setup.case.unzip_call(chosen)])
        self.assertFalse(setup.enabled("cmdsimvec"), "the button was enabled while its action ran")
        return box

    # --- 1, 2, 3: the main paths ------------------------------------------------------------

    def test_unpack_then_start_the_simulator(self):
        case = self.new_case()
        setup = self.start(case)
        chosen = case.folder("Área de trabalho")
        before = case.snapshot(chosen)
        self.assertTrue(setup.enabled("cmdsimvec"))

        dialog = setup.open_dialog()
        self.assertFalse(setup.enabled("cmdsimvec"), "the button stays enabled while its dialog is open")
        setup.enter_folder(dialog, chosen)
        box = setup.wait_box("the question")
        self.assert_question(box)
        self.assertEqual(case.calls(), [case.unzip_call(chosen)])
        simulator = os.path.join(chosen, "ZUK", "zuk.exe")
        self.assertTrue(os.access(simulator, os.X_OK), "zuk.exe is not there, or not executable")
        with open(simulator, "rb") as f:
            self.assertEqual(f.read(), archive_member())
        native = os.path.join(chosen, "ZUK", "zuk")
        with open(native, "rb") as f:
            self.assertEqual(f.read(), archive_member("zuk"))
        self.assertTrue(os.access(native, os.X_OK), "zuk is not executable")
        self.assertEqual(os.listdir(chosen), ["ZUK"])
        self.assertEqual(sorted(os.listdir(os.path.join(chosen, "ZUK"))), UNPACKED)

        setup.answer("Return")  # Yes is the default button
        window = self.simulator_window()
        pid = int(self.session.xdotool("getwindowpid", window).strip())
        self.assertEqual(os.readlink(f"/proc/{pid}/exe"), native, "the native simulator beside zuk.exe")

        self.assert_usable_again(setup)
        self.assertEqual(len(case.calls()), 1)
        self.assert_unchanged(case, before, chosen)

    def test_exe_and_blank_in_the_chosen_folder_name(self):
        # ".exe " inside the folder's name must neither cut the simulator's path
        # there nor start a program planted beside the folder under that shorter name.
        case = self.new_case()
        setup = self.start(case)
        chosen = case.folder("setup.exe files")
        planted = os.path.join(case.area, "setup.exe")
        case.record(planted)
        before = case.snapshot(chosen)

        box = self.unpack_and_wait(setup, chosen)
        self.assert_question(box)
        setup.answer("Return")
        window = self.simulator_window()
        pid = int(self.session.xdotool("getwindowpid", window).strip())
        self.assertEqual(os.readlink(f"/proc/{pid}/exe"), os.path.join(chosen, "ZUK", "zuk"),
                         "the native simulator beside zuk.exe")
        self.assert_usable_again(setup)
        self.assertEqual(case.calls(), [case.unzip_call(chosen)], "the planted setup.exe was started")
        self.assert_unchanged(case, before, chosen)

    def test_answer_no_starts_nothing(self):
        case = self.new_case()
        setup = self.start(case)
        chosen = case.folder("pasta de destino")
        box = self.unpack_and_wait(setup, chosen)
        self.assert_question(box)

        # A Yes/No box has no Cancel: Escape leaves it open.
        setup.session.keys(setup.box_window(), "Escape")
        self.assertTrue(still_true(lambda: setup.boxes() != [], 0.7), "Escape closed the question")
        setup.answer("n")  # the No button's mnemonic
        simulator = os.path.join(chosen, "ZUK", "zuk")
        self.assertTrue(still_true(lambda: self.no_simulator_window() and not desktop.processes_running(simulator),
                                   1.5), "No started the simulator")
        self.assertEqual(len(case.calls()), 1)
        self.assertTrue(os.access(os.path.join(chosen, "ZUK", "zuk.exe"), os.X_OK), "zuk.exe went away")
        self.assert_usable_again(setup)

    def test_cancel_leaves_no_trace(self):
        case = self.new_case()
        setup = self.start(case)
        before = case.snapshot()
        for attempt in ("first", "second"):
            with self.row(attempt=attempt):
                dialog = setup.open_dialog()
                self.assertFalse(setup.enabled("cmdsimvec"))
                setup.cancel_dialog(dialog)
                self.assertTrue(still_true(lambda: setup.boxes() == [], 0.5), "a box followed the cancel")
                wait_for("the button to be enabled again", lambda: setup.enabled("cmdsimvec"))
        self.assertEqual(case.calls(), [])
        self.assertEqual(desktop.children(setup.pid), [], "a program was started")
        self.assert_unchanged(case, before)
        self.assertIsNone(setup.process.poll())

    def test_the_dialog_keeps_no_settings(self):
        # The launcher writes nothing of its own: using its folder dialog, whether
        # it is cancelled or used to unpack, leaves the user's home as it was.
        case = self.new_case()
        home = os.path.join(case.logs, "home")
        os.makedirs(home)
        setup = self.start(case, home=home)
        setup.cancel_dialog(setup.open_dialog())
        chosen = case.folder("destino")
        self.unpack_and_wait(setup, chosen)
        setup.answer("n")
        wait_for("the button to be enabled again", lambda: setup.enabled("cmdsimvec"))
        self.assertEqual(desktop.tree_changes({}, desktop.snapshot(home)), [], "Setup wrote into the user's home")

    def test_the_dialog_hands_back_the_folder_it_accepted(self):
        # The folders sit inside the one the dialog opens in, the user's desktop
        # folder, each beside a longer name that the completion list offers too.
        case = self.new_case()
        home = os.path.join(case.root, "casa")
        desktop_folder = os.path.join(home, "Desktop")
        os.makedirs(desktop_folder)
        # The tool waits for a word from the test, which looks at the screen meanwhile.
        go = os.path.join(case.root, "go")
        case.record_unzip(f'while [ ! -e {quoted(go)} ]; do sleep 0.05; done\nexec {quoted(case.real_unzip)} "$@"')
        setup = self.start(case, home=home)
        rows = ["Return with the completion list open", "the Choose button", "a double-click on the folder"]
        for number, how in enumerate(rows):
            with self.row(how=how):
                chosen = os.path.join(desktop_folder, f"Destino {number}")
                for folder in (chosen, chosen + " antigo"):
                    os.makedirs(folder)
                before = case.snapshot(chosen)
                calls = len(case.calls())
                dialog = setup.open_dialog()
                wait_for("the dialog to show the desktop folder",
                         lambda: setup.app.dialog_folder(DIALOG) == desktop_folder)
                if how.startswith("Return"):
                    # The whole path typed, so that the list of completions opens, and Return while it is open.
                    setup.session.keys(dialog, "ctrl+a", "BackSpace")
                    setup.session.type_text(dialog, chosen)
                    setup.wait_field(chosen)
                    time.sleep(1)
                    setup.session.keys(dialog, "Return")
                elif how.endswith("button"):
                    # The folder clicked in the view, then Choose.
                    self.click_in_dialog(setup, "tree item", os.path.basename(chosen))
                    setup.wait_field(os.path.basename(chosen))
                    self.click_in_dialog(setup, "push button", "Choose")
                else:
                    # A double-click enters the folder; Choose then takes the folder shown.
                    self.click_in_dialog(setup, "tree item", os.path.basename(chosen), double=True)
                    wait_for("the dialog to enter the folder", lambda: setup.app.dialog_folder(DIALOG) == chosen)
                    self.click_in_dialog(setup, "push button", "Choose")
                wait_for("the unzip tool to start", lambda: len(case.calls()) > calls)
                # While the tool runs, nothing of the dialog is left on the screen, its
                # completion list included, and the window is one window as before.
                wait_for("the dialog to close", lambda: not setup.dialogs())
                time.sleep(0.3)
                self.assertEqual(setup.visible_windows(), [setup.window])
                open(go, "w").close()
                box = setup.wait_box("the box after the unpacking")
                os.remove(go)
                self.assertEqual(case.calls()[calls:], [case.unzip_call(chosen)])
                self.assert_question(box)
                self.assertEqual(sorted(os.listdir(os.path.join(chosen, "ZUK"))), UNPACKED)
                with open(os.path.join(chosen, "ZUK", "zuk.exe"), "rb") as f:
                    self.assertEqual(f.read(), archive_member())
                setup.answer("n")
                self.assert_unchanged(case, before, chosen)
                wait_for("the button to be enabled again", lambda: setup.enabled("cmdsimvec"))

    def test_the_folder_the_name_field_names_is_the_folder_used(self):
        # Whatever the completion list and the view hold when the user accepts,
        # the folder handed back is the one the name field names then.
        case = self.new_case()
        home = os.path.join(case.root, "casa")
        desktop_folder = os.path.join(home, "Desktop")
        os.makedirs(desktop_folder)
        area = case.area
        rows = [
            # (what, the folder the field names, the field's text, how it gets there, how it is accepted,
            #  the refusal or None); the dialog shows the desktop folder, where "Dentro" is at first alone
            ("the only folder in the folder shown, full path", f"{desktop_folder}/Dentro", None, "type",
             "Return, list open", None),
            ("a full path outside the folder shown", f"{area}/simuladores/Destino", None, "type",
             "Return, list open", None),
            ("a full path outside, the list closed first", f"{area}/fechada/Destino", None, "type",
             "Return, list closed", None),
            ("a full path inside the folder shown", f"{desktop_folder}/Escolhida", None, "type", "Choose", None),
            ("a full path outside the folder shown", f"{area}/pelo botão/Destino", None, "type", "Choose", None),
            ("a name in the folder shown", f"{desktop_folder}/Relativa", "Relativa", "type", "Return", None),
            ("a path from the home folder", f"{home}/Pasta pessoal", "~/Pasta pessoal", "type", "Return", None),
            ("a pasted path", f"{area}/colada/Destino", None, "paste", "Return", None),
            ("a pasted path with a trailing /", f"{area}/colada barra/Destino", f"{area}/colada barra/Destino/",
             "paste", "Return", None),
            # Pasted: xdotool drops accented letters now and then as it types them.
            ("blanks, accents and .exe ", f"{area}/Instalação setup.exe com  espaços/ação", None, "paste",
             "Return", None),
            ("a folder that does not exist", f"{area}/não existe", None, "type", "Return", NOT_FOUND),
            ("a file", f"{area}/leia-me.txt", None, "type", "Return", NOT_A_FOLDER),
        ]
        setup = self.start(case, home=home)
        for what, folder, text, how, accept, refusal in rows:
            with self.row(what=what, accept=accept):
                if refusal is None:
                    os.makedirs(folder, exist_ok=True)
                elif refusal == NOT_A_FOLDER:
                    with open(folder, "w") as f:
                        f.write("não é uma pasta\n")
                self.enter_in_field_and_accept(setup, desktop_folder, text or folder, how, accept, folder, refusal)

        # A full path typed while the dialog shows the home folder, which has no desktop folder.
        self.stop_launchers()
        bare_home = os.path.join(case.root, "casa sem mesa")
        os.makedirs(bare_home)
        chosen = f"{area}/srv/simuladores/Destino final"
        os.makedirs(chosen)
        setup = self.start(case, home=bare_home)
        with self.row(what="a full path from the home folder shown", accept="Return, list open"):
            self.enter_in_field_and_accept(setup, bare_home, chosen, "type", "Return, list open", chosen, None)

    def enter_in_field_and_accept(self, setup, shown, text, how, accept, folder, refusal):
        """Puts text into the name field of a fresh dialog showing shown, accepts it as told and checks
        that exactly folder was unpacked into, or that refusal was shown and nothing ran."""
        case = setup.case
        before = case.snapshot(folder)
        calls = len(case.calls())
        dialog = setup.open_dialog()
        wait_for("the dialog to show its folder", lambda: setup.app.dialog_folder(DIALOG) == shown)
        setup.fill_field(dialog, text, how)
        time.sleep(1)  # the user reads the list of completions
        if accept == "Return, list open":
            self.assertTrue(self.completion_list(setup), "the list of completions did not open")
        if accept in ("Return, list closed", "Choose") and self.completion_list(setup):
            setup.session.keys(dialog, "Escape")  # closes the list, not the dialog
            wait_for("the list to close", lambda: not self.completion_list(setup))
            self.assertEqual(setup.dialogs(), [dialog], "Escape closed the dialog")
        if accept == "Choose":
            self.click_in_dialog(setup, "push button", "Choose")
        else:
            setup.session.keys(dialog, "Return")

        if refusal is not None:
            box = setup.wait_box("the refusal")
            self.assertEqual((box.title, box.text, box.buttons), ("Zukora", f"{refusal}\n{folder}", ["OK"]))
            setup.answer("Return")
            self.assertEqual(setup.dialogs(), [dialog], "the dialog closed with the refusal")
            setup.cancel_dialog(dialog)
            self.assertTrue(still_true(lambda: setup.boxes() == [], 0.5), "a box followed the cancel")
            self.assertEqual(case.calls()[calls:], [], "a program ran")
            self.assert_unchanged(case, before)
        else:
            box = setup.wait_box("the box after the unpacking")
            self.assertEqual(case.calls()[calls:], [case.unzip_call(folder)])
            self.assert_question(box)
            self.assertEqual(sorted(os.listdir(os.path.join(folder, "ZUK"))), UNPACKED)
            setup.answer("n")
            self.assert_unchanged(case, before, folder)
        wait_for("the button to be enabled again", lambda: setup.enabled("cmdsimvec"))

    def completion_list(self, setup):
        """Whether a window of Setup's other than its window and the dialog is on the screen: the name
        field's list of completions."""
        return bool(set(setup.visible_windows()) - {setup.window, *setup.dialogs()})

    def test_the_dialog_opens_at_the_desktop_folder_else_home(self):
        rows = [
            # (what the home holds, where the dialog opens)
            ("Desktop", "Desktop"),
            ("a desktop folder of the user's choice", "Mesa"),
            ("no desktop folder", ""),
        ]
        for holds, expected in rows:
            with self.row(home=holds):
                self.stop_launchers()
                case = self.new_case()
                home = os.path.join(case.root, "casa")
                os.makedirs(home)
                if holds == "Desktop":
                    os.makedirs(os.path.join(home, "Desktop"))
                elif expected == "Mesa":
                    os.makedirs(os.path.join(home, "Mesa"))
                    os.makedirs(os.path.join(home, ".config"))
                    with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
                        f.write('XDG_DESKTOP_DIR="$HOME/Mesa"\n')
                setup = self.start(case, home=home)
                dialog = setup.open_dialog()
                where = os.path.join(home, expected).rstrip("/")
                wait_for(f"the dialog to open at {where}", lambda: setup.app.dialog_folder(DIALOG) == where)
                setup.cancel_dialog(dialog)

    def click_in_dialog(self, setup, role, label, double=False):
        def found():
            try:
                return setup.app.dialog(DIALOG).find(role, label)
            except GLib.Error:
                return None  # the view changed while it was read: ask again

        widget = wait_for(f"{label!r} in the dialog", found)
        x, y = widget.centre()
        setup.session.xdotool("mousemove", "--sync", str(x - 2), str(y), "mousemove", "--sync", str(x), str(y),
                              "click", *(["--repeat", "2", "--delay", "80"] if double else []), "1")

    # --- 4, 5: folders the unpacking cannot use ------------------------------------------------

    def test_read_only_folder_gives_the_warning(self):
        case = self.new_case()
        chosen = os.path.join(case.area, "somente leitura")
        self.mount(chosen, "size=64k", read_only=True)
        setup = self.start(case)
        before = case.snapshot()

        box = self.unpack_and_wait(setup, chosen, how="type")
        self.assert_warning(box)
        setup.answer("Return")
        self.assertTrue(still_true(lambda: setup.boxes() == [] and self.no_simulator_window(), 0.7))
        self.assertFalse(os.path.exists(os.path.join(chosen, "ZUK")))
        self.assert_unchanged(case, before)
        self.assert_usable_again(setup)

    def test_folders_with_quote_or_backslash_are_refused(self):
        case = self.new_case()
        setup = self.start(case)
        rows = ['aspas"no meio', "barra\\invertida"]
        folders = [case.folder(name) for name in rows]
        before = case.snapshot()
        for folder in folders:
            with self.row(folder=folder):
                dialog = setup.open_dialog()
                setup.enter_folder(dialog, folder, how="type")
                box = setup.wait_box("the refusal")
                self.assertEqual(box.title, "Zukora")
                self.assertTrue(box.text.startswith(REFUSED), box.text)
                self.assertEqual(box.buttons, ["OK"])
                setup.answer("Return")
                self.assertEqual(setup.dialogs(), [dialog], "the dialog closed with the refusal")
                setup.cancel_dialog(dialog)
                self.assertTrue(still_true(lambda: setup.boxes() == [], 0.5), "a box followed the cancel")
                wait_for("the button to be enabled again", lambda: setup.enabled("cmdsimvec"))
        self.assertEqual(case.calls(), [])
        self.assert_unchanged(case, before)

    # --- 6: faults while the tool runs ------------------------------------------------------

    def test_full_disk(self):
        case = self.new_case()
        rows = [
            # (folder, tmpfs options): no room for zuk.exe's bytes, no inode for its file
            ("disco cheio", "size=8k"),
            ("sem inodes", "size=64k,nr_inodes=2"),
        ]
        for name, options in rows:
            self.mount(os.path.join(case.area, name), options)
        setup = self.start(case)
        for name, options in rows:
            with self.row(folder=name, options=options):
                chosen = os.path.join(case.area, name)
                before = case.snapshot(chosen)
                box = self.unpack_and_wait(setup, chosen)
                # All or nothing: the tool fails, and leaves neither ZUK nor its staging folder.
                self.assert_warning(box)
                self.assertEqual(os.listdir(chosen), [])
                setup.answer("Return")
                self.assertTrue(self.no_simulator_window())
                self.assert_unchanged(case, before, chosen)
                self.assert_usable_again(setup)

    def test_damaged_archive(self):
        case = self.new_case()
        archive = case.path("Simulador/bin/ZUK.zip")
        with open(archive, "rb") as f:
            whole = f.read()
        with open(archive, "wb") as f:
            f.write(whole[:len(whole) // 2])
        setup = self.start(case)
        rows = [
            # (folder, zuk.exe there before)
            ("novo", None),
            ("com zuk antigo", b"#!/bin/sh\necho antigo\n"),
        ]
        for name, old in rows:
            with self.row(folder=name):
                chosen = case.folder(name)
                if old is not None:
                    os.makedirs(os.path.join(chosen, "ZUK"))
                    write_executable(os.path.join(chosen, "ZUK", "zuk.exe"), old.decode())
                before = case.snapshot(chosen)
                box = self.unpack_and_wait(setup, chosen)
                # The tool failed: the warning, also over the earlier unpacking's zuk.exe, which stays as it was.
                self.assert_warning(box)
                setup.answer("Return")
                if old is None:
                    self.assertFalse(os.path.exists(os.path.join(chosen, "ZUK")))
                else:
                    with open(os.path.join(chosen, "ZUK", "zuk.exe"), "rb") as f:
                        self.assertEqual(f.read(), old)
                self.assert_unchanged(case, before, chosen)
                self.assert_usable_again(setup)

    def test_tool_killed_midway(self):
        case = self.new_case()
        pid_file = os.path.join(case.logs, "unzip.pid")
        mode_file = os.path.join(case.logs, "mode")
        # The tool runs (or not) the real unpacking, then hangs until the test kills it.
        case.record_unzip(f'if [ "$(cat {quoted(mode_file)})" = after ]; then {quoted(case.real_unzip)} "$@"; fi\n'
                          f'echo $$ > {quoted(pid_file)}.new && mv {quoted(pid_file)}.new {quoted(pid_file)}\n'
                          "exec sleep 300")
        setup = self.start(case)
        rows = [
            # (mode, box): killed before it wrote anything, or after the unpacking was complete; a
            # tool that was killed did not end well, whatever it left
            ("before", "warning"),
            ("after", "warning"),
        ]
        for mode, expected in rows:
            with self.row(killed=mode):
                with open(mode_file, "w") as f:
                    f.write(mode)
                chosen = case.folder(f"morto {mode}")
                before = case.snapshot(chosen)
                setup.choose(chosen)
                tool = wait_for("the tool to start", lambda: read_pid(pid_file))
                os.remove(pid_file)
                # Setup waits for the tool, however long it takes: no box, no dialog.
                self.assertTrue(still_true(lambda: setup.box_window() is None and not setup.dialogs(), 1.0),
                                "Setup went on before its tool ended")
                self.assertIsNone(setup.process.poll())
                os.kill(tool, signal.SIGKILL)
                box = setup.wait_box("the box after the tool was killed")
                self.assertEqual(case.calls()[-1], case.unzip_call(chosen))
                if expected == "question":
                    self.assert_question(box)
                    setup.answer("n")
                else:
                    self.assert_warning(box)
                    setup.answer("Return")
                self.assert_unchanged(case, before, chosen)
                self.assert_usable_again(setup)

    def test_the_window_lives_while_the_tool_runs(self):
        # Under a window manager, as users have it. The tool runs until the test lets
        # it go on; meanwhile the window is covered and uncovered, pinged, clicked and
        # typed at.
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.session.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (manager.terminate(), manager.wait(10)))
        wait_for("the window manager", lambda: "_NET_SUPPORTING_WM_CHECK" in subprocess.run(
            ["xprop", "-root"], env=self.session.env, capture_output=True, text=True).stdout)
        case = self.new_case()
        pid_file = os.path.join(case.logs, "unzip.pid")
        go = os.path.join(case.logs, "go")
        case.record_unzip(f'echo $$ > {quoted(pid_file)}.new && mv {quoted(pid_file)}.new {quoted(pid_file)}\n'
                          f'while [ ! -e {quoted(go)} ]; do sleep 0.05; done\nexec {quoted(case.real_unzip)} "$@"')
        setup = self.start(case)
        # The manager frames the window once it is shown, and may move it meanwhile.
        wait_for("the window's frame", lambda: "_NET_FRAME_EXTENTS" in subprocess.run(
            ["xprop", "-id", setup.window], env=self.session.env, capture_output=True, text=True).stdout)
        time.sleep(0.5)
        # Framed, the window sits inside the manager's frame: its place on the screen, not in the frame.
        info = subprocess.run(["xwininfo", "-id", setup.window], env=self.session.env, capture_output=True,
                              text=True, check=True).stdout
        setup.left = int(re.search(r"Absolute upper-left X:\s*(-?\d+)", info).group(1))
        setup.top = int(re.search(r"Absolute upper-left Y:\s*(-?\d+)", info).group(1))
        picture = wait_for("the picture to be drawn", lambda: self.picture_pixels(setup))
        chosen = case.folder("destino")
        setup.choose(chosen)
        tool = wait_for("the tool to start", lambda: read_pid(pid_file))

        # Covered and uncovered: the picture is drawn again.
        left, top = setup.left, setup.top
        cover = subprocess.Popen([X_USER, "cover", str(left), str(top), "356", "482", str(int(desktop.LIMIT_S * 1000))],
                                 env=self.session.env)
        black = b"\0" * len(picture)
        wait_for("the cover over the window", lambda: self.picture_pixels(setup) == black)
        cover.terminate()  # its connection closes and the server takes the cover away
        cover.wait()
        wait_for("the picture to be drawn again", lambda: self.picture_pixels(setup) == picture)

        # The desktop's ping is answered.
        ping = subprocess.run([X_USER, "ping", str(int(setup.window)), str(int(desktop.LIMIT_S * 1000))],
                              env=self.session.env)
        self.assertEqual(ping.returncode, 0, "the ping went unanswered")

        # Clicks on another button and keys start nothing, and answer nothing that follows.
        setup.click("cmdreadme")
        setup.session.keys(setup.window, "Tab", "Return", "space", "y", "Return")
        # A ping sent after the input comes back once Setup has taken in everything before it.
        ping = subprocess.run([X_USER, "ping", str(int(setup.window)), str(int(desktop.LIMIT_S * 1000))],
                              env=self.session.env)
        self.assertEqual(ping.returncode, 0, "the ping after the input went unanswered")
        self.assertTrue(desktop.alive(tool), "the tool ended before the test let it")
        self.assertIsNone(setup.box_window(), "Setup went on before its tool ended")
        open(go, "w").close()
        box = setup.wait_box("the question")
        self.assert_question(box)
        self.assertTrue(still_true(lambda: setup.boxes() != [], 1.0), "input from the wait answered the question")
        self.assertEqual(case.calls(), [case.unzip_call(chosen)], "input from the wait started a program")
        self.assertEqual(sorted(os.listdir(os.path.join(chosen, "ZUK"))), UNPACKED)
        setup.answer("n")
        self.assertTrue(still_true(lambda: len(case.calls()) == 1, 1.0))
        self.assert_usable_again(setup)

    def picture_pixels(self, setup):
        """The window's top band, the picture above the buttons, as RGB bytes from the screen."""
        shot = subprocess.run(["import", "-display", self.session.x.display, "-window", "root", "-crop",
                               f"356x180+{setup.left}+{setup.top}", "+repage", "-depth", "8", "rgb:-"],
                              capture_output=True, check=True).stdout
        return shot

    def test_the_toolkits_texts_follow_the_users_language(self):
        # The launcher's own texts are Portuguese whatever the language; the
        # toolkit's buttons speak the user's, as Windows' own boxes do.
        rows = [
            # (LANG, the question's buttons)
            ("pt_BR.UTF-8", ["Sim", "Não"]),
            ("C", ["Yes", "No"]),
        ]
        for lang, buttons in rows:
            with self.row(lang=lang):
                self.stop_launchers()
                case = self.new_case()
                setup = self.start(case, lang=lang)
                chosen = case.folder("destino")
                box = self.unpack_and_wait(setup, chosen)
                self.assertEqual((box.title, box.text, box.buttons), ("Zukora", QUESTION, buttons))
                # Tab moves from the default Yes to No, which the space bar presses.
                setup.session.keys(setup.box_window(), "Tab", "space")
                wait_for("the box to close", lambda: setup.boxes() == [])
                self.assertTrue(still_true(self.no_simulator_window, 1.0), "the second button started the simulator")

    def test_target_that_exists_already(self):
        case = self.new_case()
        setup = self.start(case)
        rows = [
            # (folder, files in ZUK before the unpacking)
            ("zuk antigo", {"zuk.exe": b"#!/bin/sh\necho antigo\n", "config.ini": b"[zuk]\n"}),
            ("outros arquivos", {"notas.txt": b"minhas notas\n", "dados/regras.pl": b"regra(1).\n"}),
        ]
        for name, files in rows:
            with self.row(folder=name):
                chosen = case.folder(name)
                for relative, content in files.items():
                    path = os.path.join(chosen, "ZUK", relative)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "wb") as f:
                        f.write(content)
                before = case.snapshot(chosen)
                unpacked = [os.path.join(chosen, "ZUK", name) for name in UNPACKED]
                kept = desktop.snapshot(os.path.join(chosen, "ZUK"), skip=unpacked)
                box = self.unpack_and_wait(setup, chosen)
                self.assert_question(box)
                with open(os.path.join(chosen, "ZUK", "zuk.exe"), "rb") as f:
                    self.assertEqual(f.read(), archive_member(), "the medium's tool overwrites an old zuk.exe")
                self.assertEqual(desktop.snapshot(os.path.join(chosen, "ZUK"), skip=unpacked), kept)
                setup.answer("n")
                self.assert_unchanged(case, before, chosen)
                self.assert_usable_again(setup)

    # --- 7: folder names -----------------------------------------------------------------

    def test_folder_names_reach_the_tool_exactly(self):
        case = self.new_case()
        setup = self.start(case)
        rows = [
            "pasta com  dois espaços ",
            "ação é acentuação",
            "\u0420\u0430\u0431\u043e\u0447\u0438\u0439 \u0441\u0442\u043e\u043b",
            "\u684c\u9762 \u30c7\u30b9\u30af\u30c8\u30c3\u30d7",
            "pasta \U0001f600 feliz",
            "-d",
            "-x",
            "--",
        ]
        folders = [case.folder(name) for name in rows]
        folders.append(long_folder(case.folder("longa"), 300))
        folders.append(long_folder(case.folder("quase no limite"), PATH_MAX - 1 - len("/ZUK/zuk.exe")))
        for chosen in folders:
            make_deep_folder(chosen)
            with self.row(folder=chosen if len(chosen) < 120 else f"{chosen[:60]}... ({len(chosen)} characters)"):
                before = case.snapshot(chosen)
                box = self.unpack_and_wait(setup, chosen)
                self.assert_question(box)
                self.assertEqual(sorted(os.listdir(os.path.join(chosen, "ZUK"))), UNPACKED)
                self.assertTrue(os.access(os.path.join(chosen, "ZUK", "zuk.exe"), os.X_OK))
                setup.answer("n")
                self.assert_unchanged(case, before, chosen)
                wait_for("the button to be enabled again", lambda: setup.enabled("cmdsimvec"))

    def test_folders_past_the_path_limit_fail_clearly(self):
        case = self.new_case()
        setup = self.start(case)
        # The folder itself fits, ZUK\zuk.exe does not: the tool cannot write, the warning follows.
        tight = long_folder(case.area + "/apertada", PATH_MAX - 1 - len("/ZUK"))
        make_deep_folder(tight)
        before = case.snapshot(tight)
        box = self.unpack_and_wait(setup, tight)
        self.assert_warning(box)
        setup.answer("Return")
        self.assert_unchanged(case, before, tight)
        self.assert_usable_again(setup)

        # A folder whose path is past the limit cannot be chosen: refused in the dialog, never cut short.
        beyond = long_folder(case.area + "/longa demais", PATH_MAX + 100)
        make_deep_folder(beyond)
        before = case.snapshot()
        dialog = setup.open_dialog()
        setup.enter_folder(dialog, beyond)
        refusal = setup.wait_box("the dialog to refuse the folder")
        self.assertNotIn(refusal.text, (QUESTION, WARNING))
        self.assertEqual(refusal.buttons, ["OK"])
        self.assertEqual(setup.dialogs(), [dialog], "the dialog closed")
        setup.answer("Return")
        setup.cancel_dialog(dialog)
        self.assertTrue(still_true(lambda: setup.boxes() == [], 0.5))
        self.assertEqual(case.calls()[-1:], [case.unzip_call(tight)], "the tool was started for a cut path")
        self.assert_unchanged(case, before)
        self.assert_usable_again(setup)

    # --- 8: programs missing from the medium ----------------------------------------------

    def test_missing_program_ends_setup_through_the_report(self):
        enoent = os.strerror(errno.ENOENT)
        rows = [
            # (button, medium program to remove, or None when the system's document opener is missing; named as)
            ("cmdreadme", None, ["xdg-open", "notepad.exe"]),
            ("cmdocodigo", None, ["xdg-open", "iexplore.exe"]),
            ("cmdmonografia", "Utils/FoxitReader", ["Utils/FoxitReader.exe"]),
            ("cmdinstjava", "Utils/jre-6u3-windows-i586-p", ["Utils/jre-6u3-windows-i586-p.exe"]),
            ("cmdinsprolog", "Utils/Prolog 5.6.57", ["Utils/Prolog 5.6.57.exe"]),
            ("cmdmanualuser", "Utils/FoxitReader", ["Utils/FoxitReader.exe"]),
            ("cmdsimvec", "Utils/unzip", ["Utils/unzip.exe"]),
        ]
        for button, missing, named in rows:
            with self.row(button=button):
                self.stop_launchers()  # one Setup at a time: boxes are found by their title
                case = self.new_case()
                empty_bin = os.path.join(case.root, "empty-bin")
                os.makedirs(empty_bin)
                if missing is not None:
                    # Missing for both systems: the Windows program beside it goes too.
                    for path in (case.path(missing), case.path(missing) + ".exe"):
                        if os.path.exists(path):
                            os.remove(path)
                    named = [case.path(n) for n in named]
                setup = self.start(case, path=None if missing is not None else empty_bin)
                chosen = case.folder("destino")
                before = case.snapshot()

                if button == "cmdsimvec":
                    setup.choose(chosen)
                else:
                    setup.click(button)
                report = setup.wait_box("the error report")
                self.assertEqual(report.title, "Zukora")
                self.assertTrue(report.text.startswith(REPORT), report.text)
                for part in named + [enoent]:
                    self.assertIn(part, report.text)
                self.assertFalse(setup.enabled(button), "the button was enabled again after the failure")
                self.assertIsNone(setup.process.poll(), "Setup must wait for the report to be read")
                setup.session.keys(setup.box_window(), "Return")
                self.assertEqual(wait_for_exit("Setup to end after the report was closed", setup.process), SETUP_REPORTED)
                self.assertEqual(case.calls(), [])
                self.assert_unchanged(case, before)

    # --- 9: what the launcher leaves running ------------------------------------------------

    def test_started_programs_outlive_the_launcher(self):
        rows = [
            # (how the launcher is closed, its exit status)
            ("window closed", 0),
            ("SIGTERM", -signal.SIGTERM),
        ]
        for closing, status in rows:
            with self.row(closing=closing):
                self.stop_launchers()
                case = self.new_case()
                pid_file = os.path.join(case.logs, "installer.pid")
                case.record(case.path("Utils/jre-6u3-windows-i586-p"), f"echo $$ > {quoted(pid_file)}.new && "
                            f"mv {quoted(pid_file)}.new {quoted(pid_file)}\nexec sleep 300")
                setup = self.start(case)
                setup.click("cmdinstjava")
                installer = wait_for("the installer", lambda: read_pid(pid_file))
                chosen = case.folder("simulador")
                self.unpack_and_wait(setup, chosen)
                setup.answer("Return")
                window = self.simulator_window()
                simulator = int(self.session.xdotool("getwindowpid", window).strip())

                if closing == "window closed":
                    subprocess.run([X_USER, "close", str(int(setup.window))], env=self.session.env, check=True)
                else:
                    setup.process.send_signal(signal.SIGTERM)
                self.assertEqual(wait_for_exit(f"Setup to end ({closing})", setup.process), status)
                self.assertTrue(still_true(lambda: desktop.alive(installer) and desktop.alive(simulator), 1.0),
                                "a program ended with the launcher")
                self.assertEqual(self.session.windows_named(f"^{SIMULATOR}$"), [window])
                case.close()  # ends the programs before the next row starts its own
                wait_for("the simulator to go", self.no_simulator_window)

    def test_ended_programs_leave_no_zombies(self):
        case = self.new_case()
        for program in ("Utils/FoxitReader", "Utils/jre-6u3-windows-i586-p", "Utils/Prolog 5.6.57"):
            case.record(case.path(program))
        setup = self.start(case)
        for button in ("cmdreadme", "cmdocodigo", "cmdmonografia", "cmdinstjava", "cmdinsprolog", "cmdmanualuser"):
            setup.click(button)
        self.unpack_and_wait(setup, case.folder("destino"))
        setup.answer("n")
        wait_for("every program to be started", lambda: len(case.calls()) == 7)
        # Each program has ended once it has written its record; the launcher must collect it.
        wait_for("Setup to collect its ended children (PID, state)", lambda: desktop.children(setup.pid) == [])
        self.assertIsNone(setup.process.poll())


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    MEDIUM, X_USER = (os.path.abspath(a) for a in sys.argv[1:3])
    if not os.path.isfile(os.path.join(MEDIUM, "Setup")):
        sys.exit(f"no demo medium with Setup at {MEDIUM}: build the target demo_medium first")
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]])
