#!/usr/bin/python3
"""The demo disc on the userlands of other Debian releases, as a user of such
a desktop without Qt would start it: the image's Rock Ridge tree bound
read-only into a userland made by make_userland.sh, `sh autorun.sh` run there
with chroot in a mount namespace of its own, on an Xvfb of the test's own.

- trixie: Setup's window at its size, and a button that starts its program
  (the JVM installer's stand-in, whose message window is the userland's
  xmessage); the same with QT_QPA_PLATFORM=wayland and no Wayland compositor,
  where Setup must fall back to X11 instead of aborting;
- bullseye (glibc 2.31, older than Setup needs): a message window within a
  few seconds that names the C library version needed, and a status not 0;
- trixie-qt (Debian 13 with its own Qt 6.8, newer than the build's): Setup
  runs on that Qt, the launcher built for it with the userland's libraries and
  plugins only (read from /proc/PID/maps), its window at its size and showing
  its picture, and a button starting its program with the environment that
  autorun.sh was started with; the same userland with a Qt that names itself
  6.3, older than the build's, in front of its own (LD_LIBRARY_PATH): Setup on
  the medium's Qt, as in trixie without Qt; that Qt named 6.MINOR of the
  build's Qt taken as the desktop's, as the bound of the rule; and named so,
  but with a library that the loader refuses: Setup on the medium's Qt after
  all.

Where the userland cannot be made (no debootstrap, no root, no archive) or no
mount namespace can be made, the test says so and ends with status 77.

Usage: userland_on_x.py MAKE_USERLAND CACHE DISC_IMAGE BACKGROUND_GIF CASE
"""

import os
import signal
import subprocess
import sys
import shutil
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "e2e_unpack"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_linux"))
import desktop  # noqa: E402
from setup_on_x import CLIENT_H, CLIENT_W, as_ppm, button_centre, client_mismatches  # noqa: E402
from waiting import WaitTimedOut, wait_for, wait_for_exit  # noqa: E402

SKIP = 77
MARK = "ZUK_USERLAND_RUN"
JVM_TITLE = "Instalação da JVM"
SYSTEM_QT = "/usr/lib/x86_64-linux-gnu"  # where Debian puts the libraries of its Qt, and qt6/plugins
# Binds the image's tree read-only at /mnt of the userland, itself bound
# read-only, with /proc, /dev, a /tmp of its own and the X server's socket
# folder, and a folder of the test's (when not "-") at /tmp/extra, then runs
# the command there with chroot. Status 77 when a mount is refused.
IN_USERLAND = r'''
root=$1 tree=$2 extra=$3
shift 3
{ mount --make-rprivate / &&
  mount --bind "$root" "$root" && mount -o remount,bind,ro "$root" &&
  mount --bind "$tree" "$root/mnt" && mount -o remount,bind,ro "$root/mnt" &&
  mount -t proc proc "$root/proc" &&
  mount --rbind /dev "$root/dev" &&
  mount -t tmpfs -o size=64m,mode=1777 zuk-tmp "$root/tmp" &&
  mkdir "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" &&
  { [ "$extra" = - ] || { mkdir "$root/tmp/extra" && mount --bind "$extra" "$root/tmp/extra"; }; }
} || { echo "userland_on_x.py: the userland cannot be mounted here" >&2; exit 77; }
exec chroot "$root" "$@"
'''


def skip(why):
    print(f"skipped: {why}")
    sys.exit(SKIP)


def extract(image, folder):
    """The image's Rock Ridge tree, with its modes: read-only, as on the disc."""
    subprocess.run(["xorriso", "-osirrox", "on", "-local_charset", "UTF-8", "-indev", image, "-extract", "/", folder],
                   check=True, capture_output=True, env={**os.environ, "LANG": "C"})


def same_file(a, b):
    sa, sb = os.stat(a), os.stat(b)
    return (sa.st_dev, sa.st_ino) == (sb.st_dev, sb.st_ino)


def geometry(x, window):
    fields = dict(line.split("=", 1) for line in x.xdotool("getwindowgeometry", "--shell", window).split())
    return int(fields["WIDTH"]), int(fields["HEIGHT"])


class Run:
    """sh autorun.sh from the disc's tree in the userland, on display x."""

    def __init__(self, root, tree, x, work, extra_env=(), extra="-"):
        self.work = work
        self.env = [f"DISPLAY={x.display}", "HOME=/root", "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                    "LANG=C.UTF-8", f"{MARK}={work}", *extra_env]
        self.output = open(os.path.join(work, "output.txt"), "w+")
        self.process = subprocess.Popen(
            ["unshare", "--mount", "sh", "-c", IN_USERLAND, "sh", root, tree, extra, "env", "-i", *self.env,
             "sh", "/mnt/autorun.sh"],
            stdout=self.output, stderr=subprocess.STDOUT, start_new_session=True)

    def said(self):
        self.output.seek(0)
        return self.output.read()

    def check_started(self):
        if self.process.poll() == SKIP:
            skip(self.said().strip())

    def stop(self):
        desktop.stop_processes(desktop.processes_marked(MARK, self.work))
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait(timeout=10)
        self.output.close()


def window_of(x, title, run, program=None):
    """The window titled title and its process: the one the window names, or (for a program that
    names none, as xmessage) the process of the run whose executable is program."""
    def found():
        run.check_started()
        for window in x.windows_named(f"^{title}$"):
            if program is None:
                pid = int(x.xdotool("getwindowpid", window, check=False).strip() or 0)
            else:
                pid = next((p for p in desktop.processes_marked(MARK, run.work) if same_file(f"/proc/{p}/exe", program)),
                           0)
            if pid:
                return window, pid
        return None
    try:
        return wait_for(f"a window titled {title!r}", found)
    except AssertionError as timed_out:
        raise AssertionError(f"{timed_out}; autorun.sh said:\n{run.said()}") from None


def mapped_files(pid):
    """The files that process pid has mapped, as the userland (its root) names them."""
    root = os.readlink(f"/proc/{pid}/root")
    with open(f"/proc/{pid}/maps") as f:
        paths = {fields[5] for fields in (line.split(None, 5) for line in f.read().splitlines())
                 if len(fields) == 6 and fields[5].startswith("/")}
    return {path[len(root):] if path.startswith(root + "/") else path for path in paths}


def check_on_mediums_qt(pid):
    """Setup at the medium's root, with the medium's Qt libraries and plugins only."""
    exe = os.readlink(f"/proc/{pid}/exe")
    assert exe.endswith("/mnt/Setup"), f"{exe} runs, not the medium's Setup"
    exe = exe[len(os.readlink(f"/proc/{pid}/root")):]
    qt = sorted(f for f in mapped_files(pid) if "libQt6" in f or "/plugins/" in f)
    assert "/mnt/lib/qt6/plugins/platforms/libqxcb.so" in qt, f"Setup is not on the medium's X11 plugin: {qt}"
    outside = [f for f in qt if not f.startswith("/mnt/lib/")]
    assert not outside, f"Setup loaded Qt from outside the medium: {outside}"


def check_on_desktops_qt(pid, core_folder):
    """The launcher for the desktop's Qt, with libQt6Core from core_folder, and the userland's Qt
    libraries and plugins only: no file of the medium's but the program itself."""
    exe = os.readlink(f"/proc/{pid}/exe")
    assert exe.endswith("/mnt/lib/desktop-qt/Setup"), f"{exe} runs, not the launcher for the desktop's Qt"
    exe = exe[len(os.readlink(f"/proc/{pid}/root")):]
    files = mapped_files(pid)
    from_medium = sorted(f for f in files if f.startswith("/mnt/") and f != exe)
    assert not from_medium, f"the launcher for the desktop's Qt loaded files of the medium: {from_medium}"
    qt = sorted(f for f in files if "libQt6" in f or "/plugins/" in f)
    assert any(f.startswith(f"{core_folder}/libQt6Core.so.6.") for f in qt), f"no libQt6Core of {core_folder}: {qt}"
    assert {f"{core_folder}/qt6/plugins/platforms/libqxcb.so", f"{SYSTEM_QT}/qt6/plugins/platforms/libqxcb.so"} & set(qt), \
        f"not on the userland's X11 plugin: {qt}"
    outside = [f for f in qt if not f.startswith((f"{core_folder}/", f"{SYSTEM_QT}/"))]
    assert not outside, f"Qt files mapped from outside the userland's Qt: {outside}"


def check_picture(x, window, work, background):
    """The window's client area shows the picture (and the border line above it), once drawn."""
    fields = dict(line.split("=", 1) for line in x.xdotool("getwindowgeometry", "--shell", window).split())
    left, top = int(fields["X"]), int(fields["Y"])
    shot = os.path.join(work, "shot.png")
    picture = as_ppm(background)
    seen = [None]

    def drawn():
        subprocess.run(["import", "-display", x.display, "-window", "root", shot], check=True, capture_output=True)
        seen[0] = client_mismatches(as_ppm(shot), left, top, picture)
        return not seen[0]
    try:
        wait_for("the window to show its picture", drawn)
    except WaitTimedOut as error:
        raise AssertionError(f"{error}; {len(seen[0] or [])} client pixels differ from the picture, first "
                             f"{(seen[0] or [])[:5]}") from None


def check_environment(pid, run):
    """The environment of a program that Setup started, as autorun.sh got it (the shell adds PWD)."""
    with open(f"/proc/{pid}/environ", "rb") as f:
        seen = sorted(v.decode() for v in f.read().split(b"\0") if v and not v.startswith(b"PWD="))
    assert seen == sorted(run.env), f"the program Setup started sees {seen}, not the user's {sorted(run.env)}"


def check_setup(root, tree, x, work, extra_env, on_desktop_qt=None, extra="-", background=None):
    """Setup's window at its size, run in the userland, on the medium's Qt or (on_desktop_qt: the
    folder of the userland's Qt) on the desktop's; and its JVM button starting the stand-in."""
    run = Run(root, tree, x, work, extra_env, extra)
    try:
        window, pid = window_of(x, "Zukora", run)
        assert same_file(f"/proc/{pid}/root", root), "Setup does not run in the userland"
        if on_desktop_qt is None:
            check_on_mediums_qt(pid)
        else:
            check_on_desktops_qt(pid, on_desktop_qt)
        size = geometry(x, window)
        assert size == (CLIENT_W, CLIENT_H), f"the window is {size[0]} x {size[1]}"
        if background is not None:
            check_picture(x, window, work, background)
        x.xdotool("mousemove", "--window", window, *map(str, button_centre("cmdinstjava")), "click", "1")
        # The userland has neither zenity nor kdialog: its xmessage shows the stand-in's message.
        _, message = window_of(x, JVM_TITLE, run, os.path.join(root, "usr/bin/xmessage"))
        check_environment(message, run)
        assert run.process.poll() is None, f"autorun.sh ended, status {run.process.returncode}"
        print(f"{os.readlink(f'/proc/{pid}/exe')}: window {size[0]} x {size[1]}, the JVM button's message window "
              "shown by the userland's xmessage with the user's environment")
    finally:
        run.stop()


def qt_named(root, work, version, broken=False):
    """A folder with the userland's Qt Core, Gui and Widgets whose Core file is named for version, and
    its X11 plugin beside them: a Qt in front of the system's (bound at /tmp/extra) that names itself
    so. Setup loads the rest (DBus, the X11 part) and its plugins from the userland's own Qt."""
    folder = os.path.join(work, f"qt-{version}")
    libs = os.path.join(root, SYSTEM_QT.lstrip("/"))
    os.makedirs(os.path.join(folder, "qt6/plugins/platforms"))
    for part in ("Core", "Gui", "Widgets"):
        real = os.path.realpath(os.path.join(libs, f"libQt6{part}.so.6"))
        name = f"libQt6{part}.so.{version}" if part == "Core" else os.path.basename(real)
        shutil.copyfile(real, os.path.join(folder, name))
        if broken and part == "Widgets":  # cut short: the loader refuses it
            os.truncate(os.path.join(folder, name), 0)
        os.symlink(name, os.path.join(folder, f"libQt6{part}.so.6"))
    shutil.copyfile(os.path.join(libs, "qt6/plugins/platforms/libqxcb.so"),
                    os.path.join(folder, "qt6/plugins/platforms/libqxcb.so"))
    return folder


def built_qt(tree):
    """The version of the Qt that Setup is built with, as the disc's autorun.sh has it."""
    with open(os.path.join(tree, "autorun.sh"), encoding="utf-8") as f:
        return next(line.split("=", 1)[1].strip() for line in f if line.startswith("built_qt="))


def check_too_old(root, tree, x, work):
    """The message window, its words, and autorun.sh's status once it is closed."""
    started = time.monotonic()
    run = Run(root, tree, x, work)
    try:
        window, pid = window_of(x, "Zukora", run, os.path.join(root, "usr/bin/xmessage"))
        took = time.monotonic() - started
        glibc = subprocess.run(["chroot", root, "getconf", "GNU_LIBC_VERSION"], capture_output=True,
                               text=True).stdout.split()[-1]
        said = wait_for("the message on standard error", lambda: "2.35" in run.said() and run.said())
        for words in (f"glibc {glibc}", "glibc 2.35 ou mais nova", "Não foi possível iniciar o programa Setup"):
            assert words in said, f"the message does not say {words!r}:\n{said}"
        os.kill(pid, signal.SIGTERM)  # the user closes the message window
        status = wait_for_exit("autorun.sh to end once its message window was closed", run.process)
        assert status != 0, "autorun.sh ended with status 0"
        print(f"message window after {took:.1f} s, autorun.sh status {status}:\n{said}")
    finally:
        run.stop()


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    make, cache, image, background, case = sys.argv[1:]
    release = case.split("_")[0]
    made = subprocess.run(["sh", make, release, cache], stdout=subprocess.PIPE, text=True)
    if made.returncode == SKIP:
        skip(f"the {release} userland cannot be made here")
    if made.returncode != 0:
        sys.exit(f"make_userland.sh failed with status {made.returncode}")
    root = made.stdout.strip().splitlines()[-1]
    if subprocess.run(["unshare", "--mount", "true"], capture_output=True).returncode != 0:
        skip("no mount namespace of our own can be made here")

    work = tempfile.mkdtemp(prefix=f"zuk-{case}-")
    tree = os.path.join(work, "ZUKORA")
    extract(image, tree)
    x = desktop.XServer()
    try:
        if case == "trixie_x11":
            check_setup(root, tree, x, work, ())
        elif case == "trixie_wayland_asked":
            check_setup(root, tree, x, work, ("QT_QPA_PLATFORM=wayland",))
        elif case == "bullseye_too_old":
            check_too_old(root, tree, x, work)
        elif case == "trixie-qt_desktop_qt":
            env = ("QT_QPA_PLATFORM=xcb", "QT_PLUGIN_PATH=/home/ana/.local/qt-plugins", "ZUK_USER_SETTING=kept")
            check_setup(root, tree, x, work, env, SYSTEM_QT, background=background)
        elif case == "trixie-qt_older_qt":
            major, minor = (int(n) for n in built_qt(tree).split(".")[:2])
            for version, broken, on_desktop_qt in ((f"{major}.{minor - 1}.0", False, None),
                                                   (f"{major}.{minor}.0", False, "/tmp/extra"),
                                                   (f"{major}.{minor}.0", True, None)):
                folder = qt_named(root, work, version, broken)
                print(f"a Qt named {version} in front of the userland's{', its Widgets cut short' if broken else ''}:")
                check_setup(root, tree, x, work, ("LD_LIBRARY_PATH=/tmp/extra",), on_desktop_qt, folder)
                shutil.rmtree(folder)
        else:
            sys.exit(f"no case {case}")
    finally:
        x.close()
        subprocess.run(["chmod", "-R", "u+w", work], check=False)
        subprocess.run(["rm", "-rf", work], check=False)


if __name__ == "__main__":
    main()
