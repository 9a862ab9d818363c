#!/usr/bin/python3
"""Runs the launcher's benchmark and prints its table.

Everything runs on an Xvfb server of its own, so that every paint, click and
window goes through a real X server as on a desktop. zukbench takes the
samples; this script prepares the media, runs the measurements side by side,
and turns the samples into medians, ratios and the verdict on each target.

Usage: bench.py --linux BUILD --tools BUILD --out FOLDER [--only NAME,...]
                [--win32 BUILD --wine-arch i686|x86_64 --wine-setup BUILD --winfloor BUILD --wine-pieces BUILD]
                [--linux-pieces BUILD]

--only runs the named measurements alone (see MEASUREMENTS); the builds a
measurement needs are asked for only when it runs.

The two pieces builds are the same programs configured with ZUK_BENCH_SWITCHES=ON:
they read the environment switches that turn one piece of start-up or of the
readied box on or off (core/interfaces/BenchSwitch.h), which the shipped build never reads.
"""

import argparse
import contextlib
import copy
import os
import platform
import shutil
import statistics
import subprocess
import sys
import time
import zipfile

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "windows"))
from windows_pe import WINDOWS_DLLS  # noqa: E402

SCREEN = "1024x768x24"

# Samples per measurement; enough for steady medians, few enough to keep the
# whole run to a few minutes.
PAINT_STARTS = 60
PAINT_SETTLE_MS = 300
CLICK_BLOCKS, CLICKS_PER_BLOCK = 5, 10
UNPACK_ROUNDS = 15
BIG_UNPACK_ROUNDS = 5
BIG_ARCHIVE_FILES, BIG_ARCHIVE_FILE_BYTES = 20, 1 << 20

HARNESS_TIMEOUT_S = 600

CLICKED_BUTTON = "cmdinstjava"
RECORDED_PROGRAM = "Utils/jre-6u3-windows-i586-p"

# Ratio targets: the launcher against its reference.
TARGETS = {
    "paint": 1.05,
    "memory": 1.05,
    "wine_paint": 1.05,
    "unzip_tool": 1.10,
}
# The medium's Linux unzip tool against the system's Info-ZIP unzip, in turns.
INFO_ZIP_UNZIP = "/usr/bin/unzip"
UNZIP_TOOL_ROUNDS = 30
BIG_UNZIP_TOOL_ROUNDS = 10
WINE_STARTS = 60
WINE_LOADERS = {"i686": "/usr/bin/wine", "x86_64": "/usr/lib/wine/wine64"}
WINESERVER = "/usr/lib/wine/wineserver64" if os.path.exists("/usr/lib/wine/wineserver64") else "/usr/lib/wine/wineserver"
# One piece against the program as it is: blocks in turns, the first of each
# pair alternating.
PIECE_WINE_STARTS = 20
PIECE_UNPACK_BLOCKS, PIECE_UNPACK_ROUNDS = 6, 3

# Each piece: its name, the switch that changes it, what the switch does
# ("off": the piece left out; "on": a piece that the program no longer has
# put back), and which measure shows it.
WINE_PIECES = [
    ("COM loaded and started before the window (now at the folder dialog)", "ZUK_BENCH_COM_AT_START", "on"),
    ("Background picture (bitmap resource, drawn by GDI)", "ZUK_BENCH_NO_PICTURE", "off"),
    ("Window set-up at its DPI (icons and font for the DPI)", "ZUK_BENCH_NO_DPI_SETUP", "off"),
]
LINUX_PIECES = [
    ("Readied box (the question built while waiting)", "ZUK_BENCH_NO_READIED_BOX", "off"),
    ("Late teardown (the dialog deleted after the action)", "ZUK_BENCH_NO_LATE_TEARDOWN", "off"),
]
CLICK_TARGET_MS = 5.0
# Unpacking may cost this much on top of the unzip tool alone.
UNPACK_EXTRA_MS = 2.0


class BenchError(Exception):
    pass


def free_display():
    for n in range(400, 600):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            yield n


class XServer:
    """An Xvfb of our own; another program may race us for a number, so the next one is tried."""

    def __enter__(self):
        for n in free_display():
            self.display = f":{n}"
            self.process = subprocess.Popen(["Xvfb", self.display, "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and self.process.poll() is None:
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return self
                time.sleep(0.05)
            self.stop()
        raise BenchError("Xvfb did not start on any free display")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def __exit__(self, *_):
        self.stop()


class Harness:
    def __init__(self, tools, work, display):
        self.program = os.path.join(tools, "zukbench")
        self.errors = os.path.join(work, "programs.err")
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        # The folder dialog keeps its history in the configuration folder:
        # one of our own spares the user's.
        config = os.path.join(work, "config")
        os.makedirs(config, exist_ok=True)
        self.env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=config)

    def run(self, *args):
        """The samples printed by one zukbench run, by name."""
        # zukbench keeps its own time limits; this one only guards against a hang.
        try:
            done = subprocess.run([self.program, *args], env=self.env, capture_output=True, text=True,
                                  timeout=HARNESS_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            raise BenchError(f"zukbench {args[0]} did not end within {HARNESS_TIMEOUT_S} s") from None
        if done.returncode != 0:
            raise BenchError(f"{done.stderr.strip()}\n(programs' own messages: {self.errors})")
        samples = {}
        for line in done.stdout.splitlines():
            name, value = line.split()
            samples.setdefault(name, []).append(int(value))
        return samples


def merge(into, samples):
    for name, values in samples.items():
        into.setdefault(name, []).extend(values)
    return into


# --- media ---------------------------------------------------------------

def bench_medium(demo, recorder, folder):
    """The demo medium with the JVM installer replaced by the recorder."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(demo, folder, symlinks=True)
    shutil.copy2(recorder, os.path.join(folder, RECORDED_PROGRAM))
    return folder


def big_medium(medium, folder):
    """A copy whose archive holds the simulator and some megabytes that do not compress."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(medium, folder, symlinks=True)
    archive = os.path.join(folder, "Simulador", "bin", "ZUK.zip")
    with zipfile.ZipFile(os.path.join(medium, "Simulador", "bin", "ZUK.zip")) as original:
        members = [(info, original.read(info)) for info in original.infolist()]
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as bigger:
        for info, data in members:
            bigger.writestr(info, data)
        for i in range(BIG_ARCHIVE_FILES):
            bigger.writestr(f"data/block{i:02}.bin", os.urandom(BIG_ARCHIVE_FILE_BYTES))
    return folder


# --- the slow medium ---------------------------------------------------------
# The medium's tree served by bench/slowfs with a drive's figures, cold: the
# page cache dropped before each run, and the system's side (Wine, and the
# desktop's Qt where Setup runs on it) warmed again by a run from the local
# copy, as on a desktop that is up and running when the disc goes in. Each run
# mounts the tree anew, and slowfs's account of that mount gives what it read.

COLD_PROFILES = ["cd24", "dvd16", "usb2"]
START_PACK = os.path.join("lib", "start.tar.xz")
COLD_STARTS = 5
WITHOUT_SYSTEM_QT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e_unpack",
                                 "without_system_qt.sh")


def drop_caches():
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


def stop_programs_in(folder, runtime=None):
    """Ends the programs still running from folder, and from the copies unpacked from the medium's start pack
    in the runtime folder, which go too: Setup outlives the autorun.sh that started it, which is what the
    harness ends, and the script's end leaves the copy to Setup's."""
    copies = [os.path.join(runtime, name) for name in os.listdir(runtime)
              if name.startswith("zukora-start.")] if runtime else []
    own_mounts = os.readlink("/proc/self/ns/mnt")
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                exe = os.readlink(f"/proc/{entry}/exe")
                # A mount namespace made while the folder was mounted (the system's Qt hidden) keeps the
                # mount alive after it is unmounted here, for as long as a process of it lives: autorun.sh
                # and its message window about the Setup that was ended, for one.
                with open(f"/proc/{entry}/mountinfo") as f:
                    sees_it = os.readlink(f"/proc/{entry}/ns/mnt") != own_mounts and f" {folder} " in f.read()
            except OSError:
                continue
            if sees_it or any(exe.startswith(place + "/") for place in [folder, *copies]):
                try:
                    os.kill(int(entry), 9)
                except ProcessLookupError:
                    pass
    for copy in copies:
        shutil.rmtree(copy, ignore_errors=True)


class SlowMount:
    """The folder served by slowfs with a profile's figures at a mount point of its own, for one run."""

    def __init__(self, slowfs, profile, folder, mount, runtime):
        self.slowfs, self.profile, self.folder, self.mount, self.runtime = slowfs, profile, folder, mount, runtime
        self.account_file = mount + ".account"

    def __enter__(self):
        os.makedirs(self.mount, exist_ok=True)
        if os.path.exists(self.account_file):
            os.remove(self.account_file)
        self.process = subprocess.Popen([self.slowfs, "--profile", self.profile, "--account", self.account_file,
                                         self.folder, self.mount, "-f"], stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 30
        while not os.path.ismount(self.mount):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise BenchError(f"slowfs did not mount {self.folder}: {self.process.stderr.read().strip()}")
            time.sleep(0.02)
        return self

    def __exit__(self, *_):
        deadline = time.monotonic() + 60
        while True:
            stop_programs_in(self.mount, self.runtime)
            if subprocess.run(["fusermount3", "-u", self.mount], capture_output=True).returncode == 0:
                break
            if time.monotonic() > deadline:
                users = subprocess.run(["fuser", "-vm", self.mount], capture_output=True, text=True).stderr
                subprocess.run(["fusermount3", "-u", "-z", self.mount], capture_output=True)
                self.process.terminate()
                raise BenchError(f"{self.mount} stays busy: {users.strip()}")
            time.sleep(0.1)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            raise BenchError(f"slowfs did not end after {self.mount} was unmounted") from None

    def account(self):
        with open(self.account_file) as f:
            return {name: int(value) for name, value in (line.split() for line in f)}


def cold_runs(harness, slowfs, profile, tree, work, command, starts):
    """command(folder) started in turns from the local copy (warming the system's side) and from the slow
    medium, after the caches were dropped; the samples of the slow runs with what slowfs read for each."""
    samples = {}
    runtime = harness.env["XDG_RUNTIME_DIR"]
    for i in range(starts + 1):  # the first run is not counted: it sets up whatever runs once
        drop_caches()
        harness.run("paint", str(PAINT_SETTLE_MS), harness.errors, *command(tree))
        stop_programs_in(tree, runtime)
        with SlowMount(slowfs, profile, tree, os.path.join(work, f"slow-{profile}"), runtime) as slow:
            taken = harness.run("paint", str(PAINT_SETTLE_MS), harness.errors, *command(slow.mount))
        if i == 0:
            continue
        merge(samples, taken)
        merge(samples, {name: [value] for name, value in slow.account().items()})
    return samples


def cold_cells(samples):
    return [spread(samples["mapped_ns"], lambda ns: ns / 1e9, "s", 2),
            spread(samples["bytes"], lambda b: b / 1e6, "MB", 2),
            spread(samples["reads"], lambda n: n, "reads", 0),
            spread(samples["jumps"], lambda n: n, "jumps", 0)]


def measure_cold(harness, slowfs, medium, arch, wine_setup, work):
    """Rows for each drive: the Linux launcher on the desktop's Qt, on the medium's (the system's hidden) from
    the start pack and, for the pack's worth, without it, and Setup.exe under Wine, each from the same medium
    tree (but for the pack)."""
    if os.geteuid() != 0:
        raise BenchError("the cold runs drop the page cache, which needs root")
    tree = os.path.join(work, "cold-medium")
    shutil.rmtree(tree, ignore_errors=True)
    shutil.copytree(medium, tree, symlinks=True)
    if wine_setup is not None:
        shutil.copy2(os.path.join(wine_setup, "Setup.exe"), os.path.join(tree, "Setup.exe"))
    # The same medium without its start pack: Setup from the medium, on its lib/.
    tree_without_pack = os.path.join(work, "cold-medium-without-pack")
    shutil.rmtree(tree_without_pack, ignore_errors=True)
    shutil.copytree(tree, tree_without_pack, symlinks=True)
    os.remove(os.path.join(tree_without_pack, START_PACK))

    def autorun(*prefix):
        return lambda folder: ["/bin/sh", *prefix, os.path.join(folder, "autorun.sh")]
    launchers = [
        ("sh autorun.sh, Setup on the desktop's Qt", harness, tree, autorun()),
        ("sh autorun.sh, Setup on the medium's Qt, from the start pack (the system's hidden)", harness, tree,
         autorun(WITHOUT_SYSTEM_QT, "sh")),
        ("the same without the start pack: Setup on the medium's lib/", harness, tree_without_pack,
         autorun(WITHOUT_SYSTEM_QT, "sh")),
    ]
    rows = []
    with contextlib.ExitStack() as stack:
        if arch is not None:
            wine = stack.enter_context(WinePrefix(harness, arch, os.path.join(work, "cold-wine")))
            launchers.append((f"Setup.exe ({arch}) under Wine", wine.harness, tree,
                              lambda folder: [wine.wine, os.path.join(folder, "Setup.exe")]))
        for profile in COLD_PROFILES:
            for what, runner, served, command in launchers:
                print(f"    {profile}: {what}", file=sys.stderr, flush=True)
                samples = cold_runs(runner, slowfs, profile, served, work, command, COLD_STARTS)
                rows.append([COLD_NAMES[profile], what, str(len(samples["mapped_ns"])), *cold_cells(samples)])
    return rows


COLD_NAMES = {"cd24": "24x CD", "dvd16": "16x DVD", "usb2": "USB 2 stick"}


def cold_table(rows):
    return markdown_table(["Medium", "Start", "Runs", "To the window mapped: median (middle half)",
                           "Read from the medium", "Reads", "Jumps"], rows)


COLD_NOTES = [
    "The medium's tree served by bench/slowfs with the drive's figures (docs/cold-start.md), mounted anew for "
    "each run; the page cache dropped before each run, then the same start run once from the local copy, so that "
    "what the system has (Wine, the desktop's Qt) is warm and only the medium is cold. Time from starting "
    "sh autorun.sh (or wine Setup.exe) to the X server mapping the window. Reads and bytes: what slowfs "
    "served to the kernel (after its read-ahead of 128 KiB); jumps: reads that did not start where the last one "
    "ended, each charged the drive's access time.",
]


# --- measurements ----------------------------------------------------------
# Each gives its rows of the table.

def paints_in_turns(run, programs, starts):
    """Starts the programs (Setup, the bare window, a second copy of the bare window) in turns, each taking
    each place in the turn equally often; the samples of each, in the order given. How far the two copies of
    the bare window part is how far two runs of one program part on the machine: the resolution of the
    ratios."""
    for program in programs:  # fills the caches; not counted
        run(program)
    samples = [{} for _ in programs]
    turns = list(zip(programs, samples))
    for i in range(starts):
        order = turns[i % len(turns):] + turns[:i % len(turns)]
        for program, into in order if i % 2 == 0 else reversed(order):
            merge(into, run(program))
    return samples


def paint_rows(prefix, mine, bare, again, bare_name, target):
    """First paint and the window drawn whole against the bare window, each with the bare window against its
    copy below it."""
    rows = []
    for measure, what in (("first_paint_ns", "start to first paint"), ("drawn_ns", "start to the window drawn whole")):
        name = f"{prefix}{what}" if prefix else what.capitalize()
        rows.append(ratio_row(name, mine[measure], bare[measure], bare_name, ms, "ms", target))
        same = statistics.median(again[measure]) / statistics.median(bare[measure])
        rows.append([f"The {bare_name} against a copy of itself, in the same turns: {what}",
                     str(len(again[measure])), spread(again[measure], ms, "ms"),
                     f"{spread(bare[measure], ms, 'ms')} {bare_name}", f"{same:.2f}",
                     "for scale: 1.00 × were the runs exact", "–"])
    return rows


def copy_into(program, folder):
    """The program copied into a folder of its own; the copy's path."""
    os.makedirs(folder, exist_ok=True)
    copied = os.path.join(folder, os.path.basename(program))
    shutil.copy2(program, copied)
    return copied


def measure_paint(harness, setup, floor, folder):
    mine, bare, again = paints_in_turns(
        lambda program: harness.run("paint", str(PAINT_SETTLE_MS), harness.errors, program),
        [setup, floor, copy_into(floor, os.path.join(folder, "floor-again"))], PAINT_STARTS)
    memory = ratio_row("Peak memory (max RSS), ended after first paint", mine["peak_rss_kb"], bare["peak_rss_kb"],
                       "bare Qt window", lambda kb: kb / 1024, "MiB", TARGETS["memory"])
    return paint_rows("", mine, bare, again, "bare Qt window", TARGETS["paint"]) + [memory]


class WinePrefix:
    """A Wine prefix of the benchmark's own, its server kept running between the starts so that each
    start is the program's own, as on a Windows desktop that is already up."""

    def __init__(self, harness, arch, folder):
        self.harness = copy.copy(harness)
        self.wine = WINE_LOADERS[arch]
        os.makedirs(os.path.join(folder, "home"), exist_ok=True)
        self.harness.env = dict(harness.env, WINEPREFIX=os.path.join(folder, "prefix"), WINEARCH="win64",
                                WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", HOME=os.path.join(folder, "home"))
        if arch == "x86_64":
            self.harness.env["WINELOADER"] = self.wine

    def __enter__(self):
        env = self.harness.env
        try:
            subprocess.run([self.wine, "wineboot", "-i"], env=env, check=True, timeout=300,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run([WINESERVER, "-w"], env=env, timeout=120)
            subprocess.run([WINESERVER, "-p"], env=env, check=True, timeout=60)
        except (subprocess.SubprocessError, OSError) as error:
            raise BenchError(f"no Wine prefix: {error}") from None
        return self

    def __exit__(self, *_):
        subprocess.run([WINESERVER, "-k"], env=self.harness.env, stderr=subprocess.DEVNULL)


def measure_wine_paint(harness, arch, setup_exe, floor_exe, folder):
    """Setup.exe and the bare Win32 window under Wine, started in turns with the second copy as on Qt."""
    programs = [copy_into(exe, os.path.join(folder, place))
                for exe, place in ((setup_exe, "Setup"), (floor_exe, "WinFloor"), (floor_exe, "WinFloorAgain"))]
    with WinePrefix(harness, arch, folder) as wine:
        mine, bare, again = paints_in_turns(
            lambda program: wine.harness.run("paint", str(PAINT_SETTLE_MS), harness.errors, wine.wine, program),
            programs, WINE_STARTS)
    return paint_rows(f"Setup.exe ({arch}) under Wine: ", mine, bare, again, f"bare {arch} Win32 window",
                      TARGETS["wine_paint"])


def with_switch(harness, name):
    switched = copy.copy(harness)
    switched.env = dict(harness.env, **{name: "1"})
    return switched


def piece_row(what, switch, way, measure, as_is, switched):
    """A row of the pieces' table: the program as it is against the same with one switch set.

    The samples come in pairs run one after the other; what the piece adds is
    the median of the pairs' differences, which a machine whose load drifts
    disturbs less than the difference of two medians. A piece is judged only
    where the middle half of those differences lies on one side of zero."""
    sign = 1 if way == "off" else -1  # the piece present minus the piece absent
    adds = [sign * (a - b) for a, b in zip(as_is, switched)]
    q1, median, q3 = statistics.quantiles(adds, n=4, method="inclusive")
    if q3 < 0:
        verdict_text = "saves: kept" if way == "off" else "saves: **to be put back**"
    elif q1 > 0:
        verdict_text = "costs: **to be removed**" if way == "off" else "costs: left out"
    else:
        verdict_text = "within the spread"
    return [what, measure, str(len(adds)), spread(as_is, ms, "ms", 2),
            f"{spread(switched, ms, 'ms', 2)} ({'without' if way == 'off' else 'with'}; {switch}=1)",
            f"{ms(median):+.2f} ms ({ms(q1):+.2f} to {ms(q3):+.2f})", verdict_text]


def measure_wine_pieces(harness, arch, setup_exe, folder):
    """Each Windows piece: Setup.exe as it is against Setup.exe with its switch, started in turns."""
    place = os.path.join(folder, "pieces")
    os.makedirs(place, exist_ok=True)
    program = os.path.join(place, "Setup.exe")
    shutil.copyfile(setup_exe, program)
    rows = []
    with WinePrefix(harness, arch, folder) as wine:
        run_as_is = wine.harness.run
        run_as_is("paint", str(PAINT_SETTLE_MS), harness.errors, wine.wine, program)  # fills the caches
        for what, switch, way in WINE_PIECES:
            run_switched = with_switch(wine.harness, switch).run
            as_is, switched = {}, {}
            for i in range(PIECE_WINE_STARTS):
                pair = [(run_as_is, as_is), (run_switched, switched)]
                for run, samples in pair if i % 2 == 0 else reversed(pair):
                    merge(samples, run("paint", str(PAINT_SETTLE_MS), harness.errors, wine.wine, program))
            rows.append(piece_row(what, switch, way, f"Setup.exe ({arch}) under Wine: start to first paint",
                                  as_is["first_paint_ns"], switched["first_paint_ns"]))
    return rows


def measure_linux_pieces(harness, medium, pieces_build, chosen, folder):
    """Each Linux piece: unpacking to the question with Setup as it is and with its switch, in turns."""
    medium = os.path.join(folder, "medium")
    shutil.rmtree(medium, ignore_errors=True)
    shutil.copytree(os.path.join(pieces_build, "medium"), medium, symlinks=True)
    os.makedirs(chosen, exist_ok=True)
    args = ["unpack", os.path.join(medium, "Setup"), chosen, os.path.join(medium, "Utils", "unzip"),
            os.path.join(medium, "Simulador", "bin", "ZUK.zip"), str(PIECE_UNPACK_ROUNDS), harness.errors]
    rows = []
    for what, switch, way in LINUX_PIECES:
        switched_harness = with_switch(harness, switch)
        as_is, switched = {}, {}
        for i in range(PIECE_UNPACK_BLOCKS):
            pair = [(harness, as_is), (switched_harness, switched)]
            for runner, samples in pair if i % 2 == 0 else reversed(pair):
                merge(samples, runner.run(*args))
        rows.append(piece_row(what, switch, way, "Unpacking to the question, demo archive",
                              as_is["unpack_setup_ns"], switched["unpack_setup_ns"]))
    return rows


def measure_clicks(harness, medium, floor, recorder, stamp):
    """Blocks of clicks on Setup and on the floor in turns."""
    mine, bare = {}, {}
    for _ in range(CLICK_BLOCKS):
        common = [CLICKED_BUTTON, stamp, str(CLICKS_PER_BLOCK), harness.errors]
        merge(mine, harness.run("click", *common, os.path.join(medium, "Setup")))
        merge(bare, harness.run("click", *common, floor, recorder))
    mine, bare = mine["click_to_start_ns"], bare["click_to_start_ns"]
    median_ms = ms(statistics.median(mine))
    return [["Click to program start", str(len(mine)), spread(mine, ms, "ms", 2),
             f"{spread(bare, ms, 'ms', 2)} bare Qt button + posix_spawn",
             f"{statistics.median(mine) / statistics.median(bare):.2f}", f"< {CLICK_TARGET_MS:.0f} ms",
             verdict(median_ms < CLICK_TARGET_MS)]]


def measure_unpack(harness, medium, floor, chosen, rounds, archive_name):
    os.makedirs(chosen, exist_ok=True)
    unzip, archive = os.path.join(medium, "Utils", "unzip"), os.path.join(medium, "Simulador", "bin", "ZUK.zip")
    common = [chosen, unzip, archive, str(rounds), harness.errors]
    samples = harness.run("unpack", os.path.join(medium, "Setup"), *common)
    mine, alone = samples["unpack_setup_ns"], samples["unpack_alone_ns"]
    processor = samples["unpack_setup_cpu_ns"]
    extra_ms = ms(statistics.median(mine) - statistics.median(alone))
    # The same through the toolkit's plainest program, for scale: what the
    # launcher's own work saves shows against it.
    plain = harness.run("unpack", floor, *common, "--unpack", unzip, archive)
    plain_mine, plain_alone = plain["unpack_setup_ns"], plain["unpack_alone_ns"]
    plain_extra_ms = ms(statistics.median(plain_mine) - statistics.median(plain_alone))
    return [[f"Unpacking to the question, {archive_name}", str(len(mine)), spread(mine, ms, "ms"),
             f"{spread(alone, ms, 'ms')} unzip alone", f"{statistics.median(mine) / statistics.median(alone):.2f}",
             f"≤ +{UNPACK_EXTRA_MS:.0f} ms ({extra_ms:+.1f} ms)", verdict(extra_ms <= UNPACK_EXTRA_MS)],
            [f"Setup's own processor time in it, {archive_name}", str(len(processor)), spread(processor, ms, "ms"),
             "–", "–", "–", "–"],
            [f"The same, the toolkit's plain way (floor --unpack), {archive_name}", str(len(plain_mine)),
             spread(plain_mine, ms, "ms"), f"{spread(plain_alone, ms, 'ms')} unzip alone",
             f"{statistics.median(plain_mine) / statistics.median(plain_alone):.2f}",
             f"for scale ({plain_extra_ms:+.1f} ms)", "–"]]


def measure_unzip_tool(medium, work, rounds, archive_name):
    """The medium's Utils/unzip and Info-ZIP's unzip, in turns, each unpacking
    the archive into a new folder as Setup has it done; wall time of the
    whole program run."""
    archive = os.path.join(medium, "Simulador", "bin", "ZUK.zip")
    tools = {
        "mine": [os.path.join(medium, "Utils", "unzip"), archive, "-d"],
        "info-zip": [INFO_ZIP_UNZIP, "-o", archive, "-d"],
    }
    if not os.access(INFO_ZIP_UNZIP, os.X_OK):
        raise BenchError(f"{INFO_ZIP_UNZIP} is not installed")
    samples = {name: [] for name in tools}
    target = os.path.join(work, "unzip-tool", "ZUK")
    for i in range(rounds):
        for name in (tools if i % 2 == 0 else reversed(list(tools))):
            shutil.rmtree(os.path.dirname(target), ignore_errors=True)
            os.makedirs(os.path.dirname(target))
            start = time.perf_counter_ns()
            done = subprocess.run([*tools[name], target], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  stdin=subprocess.DEVNULL)
            samples[name].append(time.perf_counter_ns() - start)
            if done.returncode != 0:
                raise BenchError(f"{name} unzip failed: {done.stderr.decode(errors='replace').strip()}")
    shutil.rmtree(os.path.dirname(target), ignore_errors=True)
    return [ratio_row(f"Utils/unzip alone, {archive_name}", samples["mine"], samples["info-zip"], "Info-ZIP unzip",
                      ms, "ms", TARGETS["unzip_tool"])]


def measure_windows_program(exe):
    pe = pefile.PE(exe, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
                                           pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]])
    machine = pefile.MACHINE_TYPE.get(pe.FILE_HEADER.Machine, hex(pe.FILE_HEADER.Machine))
    machine = machine.removeprefix("IMAGE_FILE_MACHINE_").lower()
    entries = getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) + getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])
    dlls = sorted({entry.dll.decode().lower() for entry in entries})
    foreign = [dll for dll in dlls if dll not in WINDOWS_DLLS]
    size = os.path.getsize(exe)
    return [
        [f"Setup.exe ({machine}) file size", "1", f"{size / 1024:.0f} KiB ({size} bytes)", "–", "–", "–", "–"],
        ["Setup.exe imported DLLs", "1", ", ".join(dlls), "–", "–", "only Windows' own",
         verdict(not foreign) + (f" (not Windows': {', '.join(foreign)})" if foreign else "")],
    ]


# --- report --------------------------------------------------------------

def machine():
    cpu = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    try:
        with open("/etc/debian_version") as f:
            debian = f.read().strip()
    except OSError:
        debian = "none"
    qt = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libqt6widgets6"],
                        capture_output=True, text=True).stdout or "unknown"
    return [
        f"CPU: {cpu}, {os.cpu_count()} cores",
        f"Kernel: Linux {platform.release()}; Debian {debian}; Qt {qt}",
        f"Display: Xvfb {SCREEN}, no window manager; load average {os.getloadavg()[0]:.2f} at the start",
    ]


def ms(ns):
    return ns / 1e6


def spread(values, scale, unit, digits=1):
    """Median, then the middle half of the samples, for a table cell."""
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return f"{scale(median):.{digits}f} {unit} ({scale(q1):.{digits}f}–{scale(q3):.{digits}f})"


def verdict(ok):
    return "met" if ok else "**not met**"


def ratio_row(what, mine, reference, reference_name, scale, unit, target):
    ratio = statistics.median(mine) / statistics.median(reference)
    return [what, str(len(mine)), spread(mine, scale, unit), f"{spread(reference, scale, unit)} {reference_name}",
            f"{ratio:.2f}", f"≤ {target:.2f} ×", verdict(ratio <= target)]


def markdown_table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return lines


def table(rows):
    return markdown_table(["Measure", "Runs", "Setup: median (middle half)", "Reference: median (middle half)",
                           "Ratio", "Target", "Verdict"], rows)


NOTES = [
    "Medians over the runs, the middle half of the samples in brackets; times from CLOCK_MONOTONIC.",
    "Start to first paint: from starting the process to the X server drawing its first pixels into the window "
    "(DAMAGE). Start to the window drawn whole: to the last drawing into the window within {settle} ms of the "
    "first; a toolkit may flush the first frame in several rectangles. Peak memory: the program's max RSS, ended "
    "{settle} ms after that paint. Setup, the bare window and a second copy of the bare window start in turns; "
    "the copy's ratio to the first shows how far the same program's runs part on the machine.",
    "Click to program start: from the synthetic click (XTEST) leaving to the started program's first "
    "instruction (a static recorder in place of the JVM installer).",
    "Setup.exe under Wine: the same start to first paint for Setup.exe against a bare Win32 window with the seven "
    "buttons (same toolchain and flags), in turns, in a Wine prefix of their own whose server is kept running. "
    "The i686 build that ships where the machine runs 32-bit code; else the x86_64 build of the same sources "
    "(the row names which), with a second copy of the bare window in the same turns.",
    "Unpacking: from Enter in the folder dialog to the question box being shown, against the medium's unzip "
    "run directly with the same arguments, in turns with it. Setup's own processor time: what all its threads "
    "ran in that time, from the scheduler's account (/proc/PID/task/*/schedstat), the tool not included. "
    "The toolkit's plain way: the bare Qt window's program doing the same with Qt's own folder dialog, the "
    "tool started and waited for, and Qt's own question box built then; for scale only.",
    "Utils/unzip alone: the medium's Linux unzip tool against Info-ZIP's unzip (-o), in turns, each unpacking "
    "the archive into a new folder; wall time from starting the program to its end.",
]


def pieces_table(rows):
    return markdown_table(["Piece", "Measure", "Runs", "As shipped: median (middle half)",
                           "Switched: median (middle half)", "What the piece adds", "Verdict"], rows)


PIECE_NOTES = [
    "Each piece measured with the pieces build (ZUK_BENCH_SWITCHES=ON): the program as shipped against the same "
    "program with one environment switch set, in pairs run one after the other, the first of each pair "
    "alternating. \"What the piece adds\": the median over the pairs of the time with the piece minus the time "
    "without it, the middle half of those differences in brackets; negative, it saves that much.",
    "Verdict: a piece saves or costs only where the whole middle half of the differences lies on that side of "
    "zero; else its effect is within the spread of the machine.",
]


# The measurements by the names --only takes, in the order they run, each
# with the builds it needs besides --linux and --tools.
MEASUREMENTS = {
    "paint": [],
    "click": [],
    "unpack": [],
    "unzip": [],
    "wine": ["wine_arch", "wine_setup", "winfloor"],
    "wine-pieces": ["wine_arch", "wine_pieces"],
    "linux-pieces": ["linux_pieces"],
    "exe": ["win32"],
    "cold": ["slowfs"],
}


def chosen_measurements(only):
    if only is None:
        return list(MEASUREMENTS)
    names = [name.strip() for name in only.split(",") if name.strip()]
    unknown = [name for name in names if name not in MEASUREMENTS]
    if unknown or not names:
        raise BenchError(f"--only takes names among {', '.join(MEASUREMENTS)}; "
                         f"not known: {', '.join(unknown) or '(none given)'}")
    return [name for name in MEASUREMENTS if name in names]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("linux", "tools", "out"):
        parser.add_argument(f"--{name}", required=True)
    for name in ("win32", "wine-arch", "wine-setup", "winfloor", "linux-pieces", "wine-pieces", "slowfs"):
        parser.add_argument(f"--{name}")
    parser.add_argument("--only", help="comma-separated measurements: " + ", ".join(MEASUREMENTS))
    args = parser.parse_args()
    run = chosen_measurements(args.only)
    missing = sorted({"--" + need.replace("_", "-") for name in run for need in MEASUREMENTS[name]
                      if getattr(args, need) is None})
    if missing:
        raise BenchError(f"the measurements {', '.join(run)} need {', '.join(missing)}")

    work = os.path.join(args.out, "work")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    recorder = os.path.join(args.tools, "recorder")
    floor = os.path.join(args.tools, "floor")
    medium = bench_medium(os.path.join(args.linux, "medium"), recorder, os.path.join(work, "medium"))
    big = big_medium(medium, os.path.join(work, "medium-big"))
    chosen = os.path.join(work, "chosen")
    about = machine()

    def archive_name(folder, label):
        size = os.path.getsize(os.path.join(folder, "Simulador", "bin", "ZUK.zip"))
        return f"{label} ({size / 1024:.0f} KiB)" if size < (1 << 20) else f"{label} ({size / (1 << 20):.0f} MiB)"

    rows, piece_rows, cold_rows, failed = [], [], [], []

    def attempt(what, measure, *measure_args, into=rows):
        print(f"  {what} ...", file=sys.stderr, flush=True)
        try:
            into.extend(measure(*measure_args))
        except (BenchError, OSError, pefile.PEFormatError) as error:
            failed.append(what)
            into.append([what, "0", f"could not be measured: {str(error).splitlines()[0]}", "–", "–", "–",
                         "**failed**"])
            print(f"bench: {what}: {error}", file=sys.stderr)

    print("Benchmarking on Xvfb; this takes a minute or two.", file=sys.stderr)
    with XServer() as x:
        harness = Harness(args.tools, work, x.display)
        if "paint" in run:
            attempt("Start to first paint and peak memory", measure_paint, harness, os.path.join(medium, "Setup"),
                    floor, work)
        if "click" in run:
            attempt("Click to program start", measure_clicks, harness, medium, floor, recorder,
                    os.path.join(work, "stamp"))
        if "unpack" in run:
            attempt("Unpacking, demo archive", measure_unpack, harness, medium, floor, chosen, UNPACK_ROUNDS,
                    archive_name(medium, "demo archive"))
            attempt("Unpacking, big archive", measure_unpack, harness, big, floor, chosen, BIG_UNPACK_ROUNDS,
                    archive_name(big, "bigger archive"))
        if "unzip" in run:
            attempt("Unzip tool, demo archive", measure_unzip_tool, medium, work, UNZIP_TOOL_ROUNDS,
                    archive_name(medium, "demo archive"))
            attempt("Unzip tool, big archive", measure_unzip_tool, big, work, BIG_UNZIP_TOOL_ROUNDS,
                    archive_name(big, "bigger archive"))
        if "wine" in run:
            attempt("Setup.exe under Wine", measure_wine_paint, harness, args.wine_arch,
                    os.path.join(args.wine_setup, "Setup.exe"), os.path.join(args.winfloor, "WinFloor.exe"),
                    os.path.join(work, "wine"))
        if "wine-pieces" in run:
            attempt("Pieces of Setup.exe's start", measure_wine_pieces, harness, args.wine_arch,
                    os.path.join(args.wine_pieces, "Setup.exe"), os.path.join(work, "wine-pieces"),
                    into=piece_rows)
        if "linux-pieces" in run:
            attempt("Pieces of the readied box", measure_linux_pieces, harness, medium, args.linux_pieces, chosen,
                    os.path.join(work, "linux-pieces"), into=piece_rows)
        if "cold" in run:
            attempt("From a slow medium, cold", measure_cold, harness, args.slowfs, medium, args.wine_arch,
                    args.wine_setup, work, into=cold_rows)
    if "exe" in run:
        attempt("Setup.exe", measure_windows_program, os.path.join(args.win32, "Setup.exe"))

    about.append(f"Load average {os.getloadavg()[0]:.2f} at the end")
    if args.only is not None:
        about.append("Measured here: " + ", ".join(run) + " (--only)")
    notes = [note.format(settle=PAINT_SETTLE_MS) for note in NOTES]
    report = ["# Setup benchmark", "", *[f"- {line}" for line in about]]
    if rows:
        report += ["", *table(rows), "", *[f"- {note}" for note in notes]]
    if cold_rows:
        report += ["", "## From a slow medium, cold", "", *cold_table(cold_rows), "",
                   *[f"- {note}" for note in COLD_NOTES]]
    if piece_rows:
        report += ["", "## Pieces", "", *pieces_table(piece_rows), "", *[f"- {note}" for note in PIECE_NOTES]]
    text = "\n".join(report) + "\n"
    results = os.path.join(args.out, "results.md")
    with open(results, "w") as f:
        f.write(text)
    print(text)
    print(f"Saved to {results}", file=sys.stderr)
    if failed:
        raise BenchError("not measured: " + ", ".join(failed))


if __name__ == "__main__":
    try:
        main()
    except BenchError as error:
        sys.exit(f"bench: {error}")
