"""Where the i686 set runs the medium's i686 programs, whatever build the rest
of the Wine suite runs (ZUK_WINE_ARCH), and the check that they ran.

- Where this machine's kernel runs 32-bit x86 code itself (scripts/runs-i386.sh)
  and Wine's 32-bit half is installed, on the host's Wine, in the suite's
  WoW64 prefix, as the rest of the suite then does.
- Elsewhere, and with ZUK_I386_EMULATED=1 anywhere: in the i386 userland of
  tests/userlands/make_userland.sh (bookworm-i386-wine32-server64), with
  Wine's 32-bit half run by the static qemu-i386 of Debian 12's backports
  archive, registered as the i386 handler in the binfmt_misc instance of a
  user namespace of the set's own (i386_namespace.sh). The tests' Python,
  Xvfb and xdotool stay on the host; each Wine command enters that namespace
  with nsenter, through small scripts that winetest takes for `wine` and
  `wineserver` (ZUK_WINE_USERLAND_COMMANDS). The build folder is bound into
  the userland at the same path, so a file has one name on both sides. The
  prefix, a 32-bit one, is made once (wineboot) and kept beside the userland;
  each run works on a copy of it.
  Wine's server there is the userland's 64-bit one, run by the kernel, not by
  the emulator: qemu-user gives its programs no ptrace, and the server reads
  and writes another process's memory (ReadProcessMemory, as the dialog probe
  reads the folder dialog's tree) only through ptrace and /proc/PID/mem. It
  reads there at the emulated program's own addresses, so each emulated
  program maps them one to one (QEMU_GUEST_BASE=0: a base that qemu cannot
  have is an error, never another offset).

Where the userland cannot be made, the set says why and ends with status 77.
Importing this module decides where the set runs and, for the userland,
starts its namespace; import it before winetest and the modules built on it.
"""

import atexit
import fcntl
import os
import pathlib
import select
import shutil
import signal
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
TESTS = HERE.parent
ROOT = TESTS.parent
for folder in ("support", "wine", "wine_unpack", "wine_medium"):
    sys.path.insert(0, str(TESTS / folder))

from waiting import LIMIT_S, WaitTimedOut  # noqa: E402

import images  # noqa: E402

SKIP = 77
RELEASE = "bookworm-i386-wine32-server64"
CACHE = pathlib.Path(os.environ.get("ZUK_USERLAND_CACHE") or "/var/cache/zukora-userlands")
USERLAND = CACHE / RELEASE
EMULATOR = CACHE / f"qemu-user-{RELEASE}" / "qemu-i386"
PREFIX_CACHE = CACHE / f"{RELEASE}-prefix"
MAKE_USERLAND = TESTS / "userlands" / "make_userland.sh"
NAMESPACE = HERE / "i386_namespace.sh"
HOST_WINE32 = "/usr/lib/wine/wine"
IN_USERLAND_WINE = "/usr/lib/wine"
NATIVE_SERVER = USERLAND / "usr" / "lib" / "wine" / "wineserver64"

def skip(why):
    print(f"skipped: {why}", flush=True)
    sys.exit(SKIP)


def native():
    """Whether the host's Wine runs i686 programs with the kernel's own 32-bit mode."""
    if os.environ.get("ZUK_I386_EMULATED") == "1":
        return False
    probe = subprocess.run(["sh", str(ROOT / "scripts" / "runs-i386.sh")], capture_output=True, text=True)
    if probe.returncode != 0:
        print(probe.stderr.strip(), file=sys.stderr, flush=True)
        return False
    return os.access(HOST_WINE32, os.X_OK)


def once_more_if_it_crashed(what, action, crashed):
    """action(); under emulation, once more when it ended in a way that crashed(error) says is a
    crashed start of Wine, and said so. Never more than once, never for a wait that ran out."""
    try:
        return action()
    except WaitTimedOut:
        raise
    except (RuntimeError, AssertionError) as error:
        if NATIVE or not crashed(error):
            raise
        print(f"i686 set: {what} crashed under emulation ({error}); tried once more", file=sys.stderr, flush=True)
        return action()


class Userland:
    """The emulated i386 userland's namespace for the length of the run, and the commands that enter it."""

    def __init__(self, work, binds):
        self.work = pathlib.Path(work)
        self.binds = sorted(set(binds))
        self.commands = self.work / "userland-commands"
        self.namespace = None

    def start(self):
        made = subprocess.run(["sh", str(MAKE_USERLAND), RELEASE, str(CACHE)], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
        sys.stderr.write(made.stderr)
        if made.returncode == SKIP:
            skip(f"the emulated i386 userland cannot be made here: {made.stderr.strip().splitlines()[-1:]}")
        if made.returncode != 0:
            raise RuntimeError(f"make_userland.sh {RELEASE} failed with status {made.returncode}: {made.stderr}")
        self.root = made.stdout.strip().splitlines()[-1]
        if not NATIVE_SERVER.is_file() or images.elf_class(NATIVE_SERVER) != 64:
            raise RuntimeError(f"the i386 userland has no 64-bit Wine server {NATIVE_SERVER}: "
                               "remake it with tests/userlands/make_userland.sh")
        PREFIX_CACHE.mkdir(exist_ok=True)
        said_file = self.work / "userland-namespace.txt"
        self.said = open(said_file, "w+")
        self.namespace = subprocess.Popen(
            ["sh", str(NAMESPACE), str(EMULATOR), self.root, "--read-only",
             *[arg for path in self.binds + [str(PREFIX_CACHE)] for arg in ("--bind", path)],
             "/bin/sh", "-c", "echo up; read line"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.said, start_new_session=True)
        atexit.register(self.stop)
        answered, _, _ = select.select([self.namespace.stdout], [], [], LIMIT_S)
        if not answered:
            raise WaitTimedOut(f"timed out after {LIMIT_S:g}s waiting for the i386 userland's namespace")
        if self.namespace.stdout.readline().strip() != b"up":
            status = self.namespace.wait()
            self.said.seek(0)
            said = self.said.read().strip()
            if status == SKIP:
                skip(said)
            raise RuntimeError(f"the i386 userland's namespace did not start (status {status}): {said}")
        self.pid = self._inner_pid()
        self._write_commands()
        os.environ["ZUK_WINE_USERLAND_COMMANDS"] = str(self.commands)
        self._cached_prefix()

    def _inner_pid(self):
        """The host's number of the userland's first process: the child of unshare, below the script."""
        def children(pid):
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                return [int(p) for p in f.read().split()]
        unshare = children(self.namespace.pid)
        if len(unshare) != 1 or len(children(unshare[0])) != 1:
            raise RuntimeError(f"the namespace's processes are not as expected: {unshare}")
        return children(unshare[0])[0]

    def _write_commands(self):
        """wine and wineserver: each enters the namespace and runs the userland's program, in the same
        folder where it is bound there, else in /; programs that Wine starts get its loader, and each
        emulated one its addresses one to one."""
        self.commands.mkdir(parents=True, exist_ok=True)
        inside = " | ".join(f'"{path}" | "{path}"/*' for path in self.binds)
        for name, program in [("wine", "wine"), ("wineserver", "wineserver")]:
            script = self.commands / name
            script.write_text(
                "#!/bin/sh\n"
                f"# {program} of the emulated i386 userland (tests/wine_i686/i686run.py)\n"
                'dir=$PWD\n'
                f'case $dir in {inside}) ;; *) dir=/ ;; esac\n'
                f"QEMU_GUEST_BASE=0 WINELOADER={IN_USERLAND_WINE}/wine exec nsenter --target {self.pid} "
                f'--user --mount --pid --root --wdns="$dir" {IN_USERLAND_WINE}/{program} "$@"\n')
            script.chmod(0o755)

    def _cached_prefix(self):
        """The 32-bit prefix, made once beside the userland."""
        with open(CACHE / f".{RELEASE}-prefix.lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if (PREFIX_CACHE / ".zuk-ready").exists():
                return
            for old in PREFIX_CACHE.iterdir():
                shutil.rmtree(old) if old.is_dir() and not old.is_symlink() else old.unlink()
            env = dict(os.environ, WINEPREFIX=str(PREFIX_CACHE), WINEARCH="win32", WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=", HOME=str(self.work / "home"))
            (self.work / "home").mkdir(parents=True, exist_ok=True)
            print(f"i686 set: making the 32-bit Wine prefix in {PREFIX_CACHE} (once)", file=sys.stderr, flush=True)

            def wineboot():
                done = subprocess.run([str(self.commands / "wine"), "wineboot", "-i"], env=env, cwd="/",
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=LIMIT_S * 2)
                subprocess.run([str(self.commands / "wineserver"), "-w"], env=env, cwd="/", timeout=LIMIT_S)
                if done.returncode != 0 or not (PREFIX_CACHE / "system.reg").exists():
                    raise RuntimeError(f"wineboot ended with status {done.returncode}: "
                                       f"{done.stderr.decode('utf-8', 'replace').strip()[-400:]}")
            once_more_if_it_crashed("wineboot", wineboot, lambda error: True)
            self._own_user_folders()
            (PREFIX_CACHE / ".zuk-ready").touch()

    @staticmethod
    def _own_user_folders():
        """wineboot links the user's Desktop, Documents and the like to the folder in HOME, here one of
        the build folder that made the prefix; in every other build folder, and wherever that one is
        not bound, the links lead nowhere, and the folder dialog's tree stays empty (the Desktop,
        its root, cannot be opened). Each becomes an empty folder of the prefix's own."""
        for link in (PREFIX_CACHE / "drive_c" / "users").glob("*/*"):
            if link.is_symlink():
                link.unlink()
                link.mkdir()

    def copy_prefix(self, to):
        """A copy of the cached prefix at `to`, as winetest's prefix, unless one is there."""
        to = pathlib.Path(to)
        if (to / ".zuk-ready").exists():
            return
        shutil.rmtree(to, ignore_errors=True)
        subprocess.run(["cp", "-a", str(PREFIX_CACHE), str(to)], check=True, timeout=LIMIT_S)

    def stop(self):
        if self.namespace and self.namespace.poll() is None:
            self.namespace.stdin.close()
            try:
                self.namespace.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.killpg(self.namespace.pid, signal.SIGTERM)
                self.namespace.wait(timeout=30)


NATIVE = native()
WORK = pathlib.Path(os.environ["ZUK_WINE_WORK"] if NATIVE else os.environ["ZUK_I686_WORK"])
USERLAND_RUN = None
if NATIVE:
    os.environ["ZUK_WINE_ARCH"] = "i686"
    print("i686 set: on this machine's Wine (its kernel runs 32-bit x86 code)", file=sys.stderr, flush=True)
else:
    os.environ["ZUK_WINE_WORK"] = str(WORK)
    WORK.mkdir(parents=True, exist_ok=True)
    # The build folder holds the work folder, both Windows builds and the disc image.
    build = os.path.commonpath([str(WORK), os.environ["ZUK_WIN32_DIR"], os.environ["ZUK_WIN64_DIR"],
                                os.environ["ZUK_DISC_IMAGE"], os.environ["ZUK_MEDIUM_DIR"]])
    USERLAND_RUN = Userland(WORK, [build])
    USERLAND_RUN.start()
    USERLAND_RUN.copy_prefix(WORK / "prefix")
    print(f"i686 set: emulated, qemu-i386 {EMULATOR} in the i386 userland {USERLAND_RUN.root}",
          file=sys.stderr, flush=True)

import discrun  # noqa: E402
import winetest  # noqa: E402


class I686DiscRun(discrun.DiscRun):
    """A DiscRun whose Wine start-ups, under emulation, are tried once more when they crash."""

    def _keep_wine_up(self):
        once_more_if_it_crashed("Wine's start (cmd)", super()._keep_wine_up,
                                lambda error: isinstance(error, RuntimeError))

    def start_setup(self):
        return once_more_if_it_crashed("Setup.exe's start", super().start_setup,
                                       lambda error: "before its window was mapped" in str(error))


def expected_run():
    """How what_ran names an i686 program run by the set."""
    return "i386 image, " + ("32-bit Wine loader" if NATIVE else "emulated by qemu-i386")


def what_ran(image):
    return images.what_ran(image, EMULATOR)
