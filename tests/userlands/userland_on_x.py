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
  few seconds that names the C library version needed, and a status not 0.

Where the userland cannot be made (no debootstrap, no root, no archive) or no
mount namespace can be made, the test says so and ends with status 77.

Usage: userland_on_x.py MAKE_USERLAND CACHE DISC_IMAGE CASE
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "e2e_unpack"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e_linux"))
import desktop  # noqa: E402
from setup_on_x import CLIENT_H, CLIENT_W, button_centre, wait_for, wait_for_exit  # noqa: E402

SKIP = 77
MARK = "ZUK_USERLAND_RUN"
JVM_TITLE = "Instalação da JVM"
# Binds the image's tree read-only at /mnt of the userland, itself bound
# read-only, with /proc, /dev, a /tmp of its own and the X server's socket
# folder, then runs the command there with chroot. Status 77 when a mount
# is refused.
IN_USERLAND = r'''
root=$1 tree=$2
shift 2
{ mount --make-rprivate / &&
  mount --bind "$root" "$root" && mount -o remount,bind,ro "$root" &&
  mount --bind "$tree" "$root/mnt" && mount -o remount,bind,ro "$root/mnt" &&
  mount -t proc proc "$root/proc" &&
  mount --rbind /dev "$root/dev" &&
  mount -t tmpfs -o size=64m,mode=1777 zuk-tmp "$root/tmp" &&
  mkdir "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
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

    def __init__(self, root, tree, x, work, extra_env=()):
        self.work = work
        env = ["env", "-i", f"DISPLAY={x.display}", "HOME=/root", "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
               "LANG=C.UTF-8", f"{MARK}={work}", *extra_env]
        self.output = open(os.path.join(work, "output.txt"), "w+")
        self.process = subprocess.Popen(
            ["unshare", "--mount", "sh", "-c", IN_USERLAND, "sh", root, tree, *env, "sh", "/mnt/autorun.sh"],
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


def check_setup(root, tree, x, work, extra_env):
    """Setup's window at its size, run in the userland, and its JVM button starting the stand-in."""
    run = Run(root, tree, x, work, extra_env)
    try:
        window, pid = window_of(x, "Zukora", run)
        assert same_file(f"/proc/{pid}/root", root), "Setup does not run in the userland"
        assert os.readlink(f"/proc/{pid}/exe").endswith("/mnt/Setup"), os.readlink(f"/proc/{pid}/exe")
        with open(f"/proc/{pid}/maps") as f:
            mapped = f.read()
        assert "/mnt/lib/qt6/plugins/platforms/libqxcb.so" in mapped, "Setup is not on the medium's X11 plugin"
        size = geometry(x, window)
        assert size == (CLIENT_W, CLIENT_H), f"the window is {size[0]} x {size[1]}"
        x.xdotool("mousemove", "--window", window, *map(str, button_centre("cmdinstjava")), "click", "1")
        # The userland has neither zenity nor kdialog: its xmessage shows the stand-in's message.
        window_of(x, JVM_TITLE, run, os.path.join(root, "usr/bin/xmessage"))
        assert run.process.poll() is None, f"autorun.sh ended, status {run.process.returncode}"
        print(f"window {size[0]} x {size[1]}, the JVM button's message window shown by the userland's xmessage")
    finally:
        run.stop()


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
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    make, cache, image, case = sys.argv[1:]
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
        else:
            sys.exit(f"no case {case}")
    finally:
        x.close()
        subprocess.run(["chmod", "-R", "u+w", work], check=False)
        subprocess.run(["rm", "-rf", work], check=False)


if __name__ == "__main__":
    main()
