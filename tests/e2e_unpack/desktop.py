"""A private desktop for driving Setup as a user would, and the means to see what it did.

- Desktop: an Xvfb server, a session bus of its own and the accessibility bus behind
  it, so the texts of Setup's message boxes and the state of its buttons can be read
  as a screen reader reads them;
- AccessibleApp: Setup's windows, boxes and buttons as the accessibility bus shows them;
- tree snapshots, to prove that nothing outside a target folder changed;
- process lookups (children, zombies, what a case left running);
- private mounts (a small tmpfs, a read-only one) that vanish with the test process.
"""

import ctypes
import hashlib
import mmap
import os
import signal
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_linux"))
from setup_on_x import button_centre  # noqa: E402  (the layout as the window tests know it)
from waiting import LIMIT_S, wait_for, wait_for_exit  # noqa: E402  (setup_on_x puts tests/support on the path)

from gi.repository import Gio, GLib  # noqa: E402

__all__ = ["Desktop", "AccessibleApp", "snapshot", "tree_changes", "button_centre", "wait_for", "wait_for_exit", "LIMIT_S",
           "processes_marked", "processes_running", "executable", "stop_processes", "children", "alive",
           "private_mounts", "mount_tmpfs", "unmount", "MountsUnavailable"]

# A reply from a busy Setup on a busy machine may take long; it is the same
# call that the wait around it makes again.
A11Y_TIMEOUT_MS = 60000
SCREEN = "1024x768x24"
STATE_ENABLED = 8  # bits of the first word of an accessible's state set
STATE_SHOWING = 25


class XServer:
    """An Xvfb server on a display number that it picks itself, so tests side by side never share one."""

    def __init__(self):
        read_end, write_end = os.pipe()
        # -noreset: an X server resets when its last client leaves, and refuses whoever
        # connects meanwhile; between two xdotool calls that may be a starting Setup.
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        self._mapped = set()

    def xdotool(self, *args, check=True):
        done = subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": self.display},
                              capture_output=True, text=True)
        if check and done.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)} failed: {done.stderr}")
        return done.stdout

    def windows_named(self, pattern):
        return self.xdotool("search", "--onlyvisible", "--name", pattern, check=False).split()

    def map_keys_for(self, text):
        """Gives each letter of text beyond ASCII (ã, ç) a spare key of its own, for the rest of the session.

        xdotool types a letter that the keyboard map lacks by mapping it to a spare key, pressing
        that key and putting the map back at once. The toolkit reads the map anew when told that it
        changed, which on a busy machine may be after the map was put back: the key then means
        nothing, and the letter is lost. A letter mapped for good is typed with its own key."""
        letters = sorted({c for c in text if ord(c) > 0x7E} - self._mapped)
        if not letters:
            return
        keymap = subprocess.run(["xmodmap", "-pke"], env={**os.environ, "DISPLAY": self.display},
                                capture_output=True, text=True, check=True).stdout
        spare = [int(line.split()[1]) for line in keymap.splitlines()
                 if line.startswith("keycode") and line.partition("=")[2].strip() == ""]
        if len(spare) < len(letters):
            raise RuntimeError(f"the keyboard map has {len(spare)} spare keys for {len(letters)} letters")
        # A letter's keysym: Latin-1 by its code, anything else by its code point.
        keysyms = [ord(c) if 0xA0 <= ord(c) <= 0xFF else 0x01000000 + ord(c) for c in letters]
        lines = [f"keycode {key} = 0x{keysym:x}" for key, keysym in zip(reversed(spare), keysyms)]
        subprocess.run(["xmodmap", "-"], input="\n".join(lines) + "\n", text=True, check=True,
                       env={**os.environ, "DISPLAY": self.display})
        self._mapped.update(letters)

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class Desktop:
    """Xvfb, a session bus and the accessibility bus, all private to one test process.

    Every process started for the desktop carries ZUK_E2E_SESSION in its environment,
    so whatever the buses start on their own is found and ended with the desktop.
    """

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="zuk-desktop-")
        self.home = os.path.join(self.folder, "home")
        self.runtime = os.path.join(self.folder, "run")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        self.x = self.bus = None
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        self.env = {
            "PATH": "/usr/bin:/bin",
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "ZUK_E2E_SESSION": self.folder,
        }
        self._start_display()
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                    env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        self.bus.stdout.close()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # Qt publishes its widgets on the accessibility bus only when asked to.
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.a11y = _connect_accessibility_bus(address)

    def _start_display(self):
        self.x = XServer()
        self.env["DISPLAY"] = self.x.display

    def xdotool(self, *args, check=True):
        return self.x.xdotool(*args, check=check)

    def windows_named(self, pattern):
        return self.x.windows_named(pattern)

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window, check=False)
        wait_for("the focus to move", lambda: self.xdotool("getwindowfocus", check=False).strip() == window)

    def keys(self, window, *keys):
        """Keys typed into window, which gets the focus first as a click would give it."""
        self.focus(window)
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, window, text):
        self.x.map_keys_for(text)
        self.focus(window)
        self.xdotool("type", "--delay", "15", text)

    def application(self, pid):
        """Setup's entry on the accessibility bus, once it has registered there."""
        def registered():
            if not alive(pid):
                raise AssertionError(f"process {pid} ended before it showed a window on the accessibility bus")
            return _find_application(self.a11y, pid)
        return wait_for(f"process {pid} on the accessibility bus", registered)

    def close(self):
        stop_processes(processes_marked("ZUK_E2E_SESSION", self.folder))
        if self.bus is not None and self.bus.poll() is None:
            self.bus.terminate()
            self.bus.wait(timeout=10)
        if self.x is not None:
            self.x.close()
        subprocess.run(["rm", "-rf", self.folder], check=False)


def _connect_accessibility_bus(session_address):
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    session = Gio.DBusConnection.new_for_address_sync(session_address, flags, None, None)
    # Asking for the address starts the accessibility bus and its registry.
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 20000, None)
    return Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)


def _call(bus, name, path, interface, method, args=None, reply_type=None):
    reply = bus.call_sync(name, path, interface, method, args,
                          GLib.VariantType(reply_type) if reply_type else None,
                          Gio.DBusCallFlags.NONE, A11Y_TIMEOUT_MS, None)
    return reply.unpack() if reply is not None else None


class _NotYet:
    """No application yet; its repr says what the registry showed instead, for a wait that runs out."""

    def __init__(self, seen):
        self.seen = seen

    def __bool__(self):
        return False

    def __repr__(self):
        return self.seen


def _find_application(bus, pid):
    owners = []
    try:
        apps = _call(bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible",
                     "GetChildren", None, "(a(so))")[0]
        for name, path in apps:
            owner = _call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")[0]
            owners.append(owner)
            if owner == pid:
                app = AccessibleApp(bus, name, path)
                if app.windows():  # registered, and its window published
                    return app
    except GLib.Error as error:  # the registry or the application is still starting
        return _NotYet(f"the registry did not answer: {error.message}")
    return _NotYet(f"applications registered by the processes {owners}, none with a window from {pid}")


class Accessible:
    def __init__(self, bus, name, path):
        self.bus, self.name, self.path = bus, name, path

    def _accessible(self, method, reply_type):
        return _call(self.bus, self.name, self.path, "org.a11y.atspi.Accessible", method, None, reply_type)[0]

    def role(self):
        return self._accessible("GetRoleName", "(s)")

    def label(self):
        return _call(self.bus, self.name, self.path, "org.freedesktop.DBus.Properties", "Get",
                     GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), "(v)")[0]

    def children(self):
        return [Accessible(self.bus, name, path) for name, path in self._accessible("GetChildren", "(a(so))")]

    def enabled(self):
        return bool(self._accessible("GetState", "(au)")[0] & (1 << STATE_ENABLED))

    def showing(self):
        return bool(self._accessible("GetState", "(au)")[0] & (1 << STATE_SHOWING))

    def centre(self):
        """The middle of the widget on the screen."""
        x, y, width, height = _call(self.bus, self.name, self.path, "org.a11y.atspi.Component", "GetExtents",
                                    GLib.Variant("(u)", (0,)), "((iiii))")[0]
        return x + width // 2, y + height // 2

    def find(self, role, label):
        """The nearest widget below this one with that role and label, or None. A part that
        cannot be read just now (a view being refilled) is passed over."""
        level = [self]
        while level:
            below = []
            for widget in level:
                try:
                    children = widget.children()
                except GLib.Error:
                    continue
                for child in children:
                    try:
                        if child.role() == role and child.label() == label:
                            return child
                    except GLib.Error:
                        continue
                    below.append(child)
            level = below
        return None

    def press(self):
        """The widget's first action (a button's "Press"), as a screen reader's user does it."""
        _call(self.bus, self.name, self.path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (0,)), "(b)")

    def size(self):
        _, _, width, height = _call(self.bus, self.name, self.path, "org.a11y.atspi.Component", "GetExtents",
                                    GLib.Variant("(u)", (1,)), "((iiii))")[0]
        return width, height

    def text(self):
        return _call(self.bus, self.name, self.path, "org.a11y.atspi.Text", "GetText",
                     GLib.Variant("(ii)", (0, -1)), "(s)")[0]


class Box:
    """A message box as read from the accessibility bus."""

    def __init__(self, accessible):
        self.title = accessible.label()
        self.texts, self.buttons = [], []
        for child in accessible.children():
            role = child.role()
            if role == "label" and child.label():
                self.texts.append(child.label())
            elif role == "panel":  # the button row
                self.buttons += [b.label() for b in child.children() if b.role() == "push button"]
        self.text = "\n".join(self.texts)

    def __repr__(self):
        return f"Box({self.title!r}, {self.text!r}, {self.buttons})"


class AccessibleApp(Accessible):
    def windows(self):
        return [(w.role(), w.label(), w) for w in self.children()]

    def boxes(self):
        """The message boxes on the screen now, oldest first. A box made ahead and not
        shown yet is passed over, as a screen reader passes it over."""
        try:
            return [Box(w) for role, _, w in self.windows() if role == "alert message" and w.showing()]
        except GLib.Error:
            return None  # a box closed while it was read: ask again

    def _file_view_part(self, title, role):
        """The first part with that role of the file view in the open dialog titled title, or None."""
        dialog = self.dialog(title)
        # The file view sits one level down, in a dialog of its own, beside the prompt.
        for inner in dialog.children() if dialog is not None else []:
            if inner.role() == "dialog":
                for child in inner.children():
                    if child.role() == role:
                        return child
        return None

    def dialog_field(self, title):
        """The text in the name field of the open dialog titled title, or None."""
        try:
            field = self._file_view_part(title, "text")
            return field.text() if field is not None else None
        except GLib.Error:
            return None

    def dialog(self, title):
        """The open dialog titled title, or None."""
        try:
            for role, label, window in self.windows():
                if role == "dialog" and label == title:
                    return window
        except GLib.Error:
            pass
        return None

    def dialog_folder(self, title):
        """The folder that the open dialog titled title shows ("Look in"), or None."""
        try:
            look_in = self._file_view_part(title, "combo box")
            return look_in.label() if look_in is not None else None
        except GLib.Error:
            return None

    def button_enabled(self, caption):
        for role, _, window in self.windows():
            if role in ("frame", "filler", "window"):
                for child in window.children():
                    if child.role() == "push button" and child.label() == caption:
                        return child.enabled()
        raise AssertionError(f"no button {caption!r} in the launcher window")


# --- trees on disk -------------------------------------------------------------------

def snapshot(top, skip=()):
    """Every entry below top with its type, mode and content, except the subtrees in skip.

    Directories count by their entries, not their times: a folder created inside a
    kept folder shows as that new entry. Walks by directory handles, so paths past
    PATH_MAX are seen too.
    """
    skip = [os.path.normpath(s) for s in skip]
    entries = {}
    for dirpath, dirnames, filenames, dirfd in os.fwalk(top):
        kept = []
        for name in dirnames:
            full = os.path.join(dirpath, name)
            if any(full == s or full.startswith(s + "/") for s in skip):
                continue
            info = os.stat(name, dir_fd=dirfd, follow_symlinks=False)
            if stat.S_ISLNK(info.st_mode):  # fwalk lists links to folders with the folders
                entries[os.path.relpath(full, top)] = ("link", os.readlink(name, dir_fd=dirfd))
                continue
            entries[os.path.relpath(full, top)] = ("dir", stat.S_IMODE(info.st_mode))
            kept.append(name)
        dirnames[:] = kept
        for name in filenames:
            full = os.path.join(dirpath, name)
            if any(full == s or full.startswith(s + "/") for s in skip):
                continue
            info = os.stat(name, dir_fd=dirfd, follow_symlinks=False)
            if stat.S_ISLNK(info.st_mode):
                entries[os.path.relpath(full, top)] = ("link", os.readlink(name, dir_fd=dirfd))
            elif stat.S_ISREG(info.st_mode):
                entries[os.path.relpath(full, top)] = ("file", stat.S_IMODE(info.st_mode), _digest(name, dirfd))
            else:
                entries[os.path.relpath(full, top)] = ("other", stat.S_IFMT(info.st_mode))
    return entries


def _digest(name, dirfd):
    fd = os.open(name, os.O_RDONLY, dir_fd=dirfd)
    try:
        digest = hashlib.sha256()
        while chunk := os.read(fd, 1 << 16):
            digest.update(chunk)
        return digest.hexdigest()
    finally:
        os.close(fd)


def tree_changes(before, after):
    """What differs between two snapshots, readable in a failure message."""
    changes = []
    for path in sorted(before.keys() | after.keys()):
        if before.get(path) != after.get(path):
            changes.append(f"{path}: {before.get(path, 'absent')} -> {after.get(path, 'absent')}")
    return changes


# --- processes -------------------------------------------------------------------------

def _proc_entries():
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            yield int(entry)


def processes_marked(variable, value):
    """Processes whose environment holds variable=value: what a test started, however deep."""
    mark = f"{variable}={value}".encode()
    found = []
    for pid in _proc_entries():
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if mark in f.read().split(b"\0"):
                    found.append(pid)
        except OSError:
            pass  # ended meanwhile
    return found


def executable(pid):
    """The program that process pid runs, or None once it has ended."""
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def evict(folder):
    """Drops what the page cache holds of every file below folder, as if it had not been read since the
    machine started (a disc just put in); fails where the files' system keeps them in memory (tmpfs)."""
    for parent, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            if os.path.islink(path):
                continue
            fd = os.open(path, os.O_RDONLY)
            try:
                os.fdatasync(fd)  # written pages stay until they are on the disk
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
                resident = _resident_pages(fd, os.fstat(fd).st_size)
            finally:
                os.close(fd)
            if resident:
                raise RuntimeError(f"{path} stays in memory ({resident} pages), on a file system that keeps its "
                                   "files there")


def _resident_pages(fd, size):
    """How many pages of the open file fd the page cache holds (mincore of a mapping, which reads nothing)."""
    if size == 0:
        return 0
    libc = ctypes.CDLL(None, use_errno=True)
    libc.mmap.restype = ctypes.c_void_p
    libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_long]
    libc.mincore.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_char_p]
    libc.munmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t]
    address = libc.mmap(None, size, mmap.PROT_READ, mmap.MAP_SHARED, fd, 0)
    if address in (None, ctypes.c_void_p(-1).value):
        raise OSError(ctypes.get_errno(), "mmap")
    try:
        vector = ctypes.create_string_buffer((size + mmap.PAGESIZE - 1) // mmap.PAGESIZE)
        if libc.mincore(address, size, vector) != 0:
            raise OSError(ctypes.get_errno(), "mincore")
        return sum(byte & 1 for byte in vector.raw)
    finally:
        libc.munmap(address, size)


def start_pack_copies(runtime):
    """The folders in which autorun.sh has unpacked the medium's start pack, in the runtime folder given."""
    return sorted(os.path.join(runtime, name) for name in os.listdir(runtime) if name.startswith("zukora-start."))


def processes_running(program):
    """Processes whose executable is program."""
    return [pid for pid in _proc_entries() if executable(pid) == program]


def stop_processes(pids):
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as f:
        text = f.read()
    # The command name may hold blanks and parentheses: the fields follow its last ')'.
    return text[text.rindex(")") + 2:].split()


def children(pid):
    """(child PID, state letter) of every child of pid."""
    found = []
    for child in _proc_entries():
        try:
            fields = _stat_fields(child)
        except (OSError, ValueError):
            continue
        if int(fields[1]) == pid:
            found.append((child, fields[0]))
    return found


def alive(pid):
    try:
        return _stat_fields(pid)[0] != "Z"
    except OSError:
        return False


# --- private mounts ------------------------------------------------------------------

class MountsUnavailable(Exception):
    pass


_private = False


def private_mounts():
    """Moves this process (and what it starts from now on) into a mount namespace of its
    own, so test mounts are invisible to the system and vanish with the process."""
    global _private
    if _private:
        return
    libc = ctypes.CDLL(None, use_errno=True)
    clone_newns = 0x00020000
    if libc.unshare(clone_newns) != 0:
        raise MountsUnavailable(f"no mount namespace of our own: {os.strerror(ctypes.get_errno())}")
    done = subprocess.run(["mount", "--make-rprivate", "/"], capture_output=True, text=True)
    if done.returncode != 0:
        raise MountsUnavailable(f"mounts cannot be made private: {done.stderr.strip()}")
    _private = True


def mount_tmpfs(folder, options, read_only=False):
    private_mounts()
    os.makedirs(folder, exist_ok=True)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "zuk-e2e", folder], capture_output=True, text=True)
    if done.returncode != 0:
        raise MountsUnavailable(f"cannot mount a tmpfs: {done.stderr.strip()}")
    if read_only:
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)


def unmount(folder):
    subprocess.run(["umount", "-l", folder], check=False, capture_output=True)
