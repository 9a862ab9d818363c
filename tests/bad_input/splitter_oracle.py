#!/usr/bin/python3
"""Checks the Linux command-line splitter against Windows' own.

The same command lines go to ArgvOracle.exe, which hands each to
CommandLineToArgvW under Wine, and to split_args, which hands each to
SplitArguments or SplitCommandLine; their records must agree. The lines are
a table of hand-picked hard cases, every short line over a small alphabet of
the characters that matter, and seeded random longer lines with non-ASCII
text.

Arguments must agree everywhere. The program part agrees except where Linux
reads it differently on purpose; those lines are listed with the reason,
printed on every run, and fail the run if the two ever agree (the list would
then be stale).

Blanks, tabs and leading blanks around the program are also checked against
Windows' process creation itself: in a folder holding a few programs, each
line of a table goes to CreateProcessW (ArgvOracle.exe --start) and to
split_args started; the program file each starts must be the same.

Usage: splitter_oracle.py --oracle ArgvOracle.exe --splitter split_args --work FOLDER
The Wine prefix is made once in FOLDER and reused by later runs.
"""

import argparse
import contextlib
import fcntl
import itertools
import json
import os
import pathlib
import random
import shutil
import subprocess
import sys

WINE = "/usr/lib/wine/wine64"
WINESERVER = next(
    (p for p in ("/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver") if os.path.exists(p)), "wineserver"
)
PREFIX_TIMEOUT = 300  # a fresh prefix takes a minute or two on a slow machine
RUN_TIMEOUT = 300

# What stands before argument text, so that Windows applies its argument rules
# to all of it. It holds no blank, quote or ".exe" + blank that either side
# could read differently.
PROGRAM = "X.exe"

BS = "\\"
Q = '"'

# Argument text: everything after the program.
ARGUMENT_CASES = [
    # Blanks and tabs separate; runs of them, leading and trailing, count once.
    "a b",
    "  a   b  ",
    "a\tb",
    "\t a \t\t b\t",
    "a\vb a\rb a\fb",  # only blank and tab separate
    # Quotes group and are dropped.
    '"a b"',
    'a"b c"d',
    '"a"b"c"',
    '""',
    '"" ""',
    'a ""',
    '"" a',
    'a""b',
    '"',
    'a "',
    '"a',
    '"unterminated arg with blanks',
    'x "unterminated \\"',
    # Doubled quotes, inside and outside quotes.
    '""""',
    '"""',
    '"""""',
    '""""""',
    '"""""""',
    '"a ""b"" c"',
    '"a""b"',
    'a""""b',
    '"""a b"""',
    '"a" "" "b"',
    # One to five backslashes before a quote ...
    *(f"a{BS * n}{Q}b c{Q}" for n in range(1, 6)),
    *(f"{Q}a{BS * n}{Q} b" for n in range(1, 6)),
    *(f"{BS * n}{Q}" for n in range(1, 6)),
    *(f"{Q}{BS * n}{Q}{Q}" for n in range(1, 6)),
    # ... and not before a quote.
    *(f"a{BS * n}b" for n in range(1, 6)),
    *(f"{Q}a{BS * n}b{Q}" for n in range(1, 6)),
    # Trailing backslashes, bare and quoted.
    *(f"a{BS * n}" for n in range(1, 6)),
    *(f"{Q}a{BS * n}" for n in range(1, 6)),
    "C:\\Program Files\\",
    '"C:\\Program Files\\\\"',
    '"C:\\Program Files\\" next',
    "\\\\server\\share\\",
    # The launcher's own arguments.
    '"C:\\Medium\\Readme.txt"',
    '"D:\\Documentos\\Manual do Usuário.pdf"',
    '-o "D:\\Simulador\\bin\\ZUK.zip" -d "C:\\Users\\Zé\\ZUK"',
    # Shell characters mean nothing here.
    "$(id) `id` ; | & > < * ? ~ 'a b' %PATH% ^",
    # Non-ASCII text.
    "é ü ß",
    '"ação é" "中文 路径"',
    "😀 \"😀 😀\" 😀\\\"",
    "中\\\"文 \\\\\"😀 x\"",
    "a\u2028b \u0085 \u00a0 \u3000",  # Unicode spaces and line separators do not separate
]

# Whole command lines on which program and arguments agree.
COMMAND_LINE_CASES = [
    "notepad.exe C:\\Medium\\Readme.txt",
    'notepad.exe "C:\\Medium\\Readme.txt"',
    '"C:\\Program Files\\Internet Explorer\\iexplore.exe" "D:\\Simulador\\doc\\index.html"',
    '"C:\\Program Files\\x.exe"a b',
    '"C:\\Program Files\\x.exe""a b"',
    '"C:\\Program Files\\x.exe',
    '"C:\\dir\\"a b',  # a backslash does not escape the quote that ends the program
    '"a\\\\"b',
    '"" a',
    '""',
    '"',
    "C:\\dir\\tool -o x",
    "C:\\dir\\tool\ta",
    'C:\\dir\\to"ol a',  # a quote inside an unquoted program is part of it
    'C:\\dir\\tool" a b"',
    "C:\\x.exe",
    "C:\\x.exe   ",
    "C:\\Medium\\Utils\\unzip.exe -o x",
    "C:\\a.exe\\b.exe y",
    "prog.exe.exe a",
    "/a/b.exe.d/tool x",
    "D:\\\\Utils\\jre-6u3-windows-i586-p.exe",
    "D:\\Utils\\FoxitReader.EXE \"D:\\Documentos\\ZUK.pdf\"",
    "Z:\\Mídia\\zuk.exe",
    '"C:\\Zé\\中文\\😀.exe" 😀',
]

# Lines Linux reads differently from CommandLineToArgvW on purpose.
UNQUOTED_PROGRAM_WITH_BLANKS = (
    "the launcher's program paths are never quoted and may hold blanks: "
    'Linux takes the program up to the first ".exe" that a blank or the end follows, '
    "Windows' argument splitter stops at the first blank"
)
LEADING_BLANKS = (
    "leading blanks: Windows' argument splitter reads an empty program name; the program part keeps them, "
    "as Windows' process creation does (see START_CASES)"
)
INTENDED_DIFFERENCES = [
    ("C:\\Medium\\Utils\\Prolog 5.6.57.exe", UNQUOTED_PROGRAM_WITH_BLANKS),
    (
        "C:\\Program Files\\Internet Explorer\\iexplore.exe \"D:\\Simulador\\doc\\index.html\"",
        UNQUOTED_PROGRAM_WITH_BLANKS,
    ),
    ("D:\\Mídia de teste\\Utils\\unzip.exe -o \"a b\"", UNQUOTED_PROGRAM_WITH_BLANKS),
    (
        "tool a.exe b",
        UNQUOTED_PROGRAM_WITH_BLANKS
        + ' (so a program without ".exe" takes the words up to a later ".exe"; '
        'every program the launcher names ends in ".exe")',
    ),
    ("  notepad.exe x", LEADING_BLANKS),
    ("\tnotepad.exe x", LEADING_BLANKS),
    ("", "an empty line: Windows names the running program itself, Linux names none"),
]

# Lines for process creation, run in a folder that holds these programs.
START_PROGRAMS = ["X.exe", "A B.exe"]
START_CASES = [
    "X.exe",
    "X.exe a",
    "X.exe\ta",
    "X.exe \t a",
    "X.exe\t",
    "X.exe ",
    "X.exe\t\"a b\"",
    " X.exe a",
    "\tX.exe a",
    "  X.exe",
    " \tX.exe",
    "A B.exe",
    "A B.exe x",
    "A B.exe\tx",
    "A\tB.exe x",
    "A  B.exe x",
    '"X.exe"\ta',
    '"A B.exe" x',
    "X.exe.exe a",
]

# Every short line over these characters is tried: blank, tab, backslash and
# quote in every order, with a letter to show where arguments start and end.
ALPHABET = ["a", " ", "\t", BS, Q]
ARGUMENT_LENGTH = 6
COMMAND_LINE_LENGTH = 5

# Longer seeded random lines from pieces, non-ASCII among them.
PIECES = ["a", "b", " ", "  ", "\t", BS, BS * 2, BS * 3, Q, Q * 2, Q * 3, BS + Q, "é", "中文", "😀", "ü x"]
PROGRAM_PIECES = ['"C:\\Program Files\\X.exe"', "C:\\dir\\tool", '"unterminated', '""', '"a"b', "X.exe", "é\\中"]
RANDOM_LINES = 1500
SEED = 20240607


def every_line(length, first_not_blank=False):
    for n in range(1, length + 1):
        for chars in itertools.product(ALPHABET, repeat=n):
            if first_not_blank and chars[0] in " \t":
                continue
            yield "".join(chars)


def random_lines(rng, with_program):
    for _ in range(RANDOM_LINES):
        line = "".join(rng.choice(PIECES) for _ in range(rng.randint(3, 16)))
        if with_program:
            line = rng.choice(PROGRAM_PIECES) + rng.choice([" ", "\t", ""]) + line
        yield line


def argument_lines():
    rng = random.Random(SEED)
    return [*ARGUMENT_CASES, *every_line(ARGUMENT_LENGTH), *random_lines(rng, False)]


def command_lines():
    rng = random.Random(SEED + 1)
    return [*COMMAND_LINE_CASES, *every_line(COMMAND_LINE_LENGTH, first_not_blank=True), *random_lines(rng, True)]


def windows_path(path):
    """The name under which a program in Wine sees a Linux file (drive Z:)."""
    return "Z:" + str(pathlib.Path(path).resolve()).replace("/", "\\")


def write_records(path, lines):
    for line in lines:
        if "\n" in line:
            raise ValueError(f"a test line cannot hold a line break: {line!r}")
    path.write_bytes("".join(line + "\n" for line in lines).encode("utf-8"))


def read_records(path, expected):
    # Records end in "\n" alone; splitlines() would also cut at U+2028 and the like.
    records = [json.loads(text) for text in path.read_text(encoding="utf-8").split("\n")[:-1]]
    if len(records) != expected:
        raise RuntimeError(f"{path}: {len(records)} records for {expected} lines")
    return records


class Wine:
    """A Wine prefix of our own, made once and reused; runs programs in it."""

    def __init__(self, work):
        self.work = work
        self.prefix = work / "prefix"
        self.stamp = self.prefix / ".zuk-prefix-ready"
        home = work / "home"
        home.mkdir(parents=True, exist_ok=True)
        self.env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        self.env.update(
            WINELOADER=WINE,
            WINEDEBUG="-all",
            WINEDLLOVERRIDES="mscoree,mshtml=",
            WINEPREFIX=str(self.prefix),
            HOME=str(home),
        )
        self.log = work / "wine.log"

    def _run(self, command, timeout, cwd=None):
        # Wine's output goes to a file: the wine server it starts outlives the
        # call and must not hold the test runner's pipes open.
        with open(self.log, "ab") as log:
            log.write(f"$ {' '.join(map(str, command))}\n".encode())
            log.flush()
            return subprocess.run(
                command, env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log, timeout=timeout, cwd=cwd
            ).returncode

    def ensure_prefix(self):
        # The lock keeps two runs from making the same prefix at once; the
        # stamp, written last, tells a whole prefix from one a killed run left.
        with open(self.work / "prefix.lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if self.stamp.exists():
                return
            shutil.rmtree(self.prefix, ignore_errors=True)
            print("making the Wine prefix (once) ...", flush=True)
            code = self._run([WINE, "wineboot", "-i"], PREFIX_TIMEOUT)
            self._run([WINESERVER, "-w"], PREFIX_TIMEOUT)
            if code != 0:
                raise RuntimeError(f"wineboot -i failed with {code}; see {self.log}")
            self.stamp.write_text("made by wineboot -i\n")

    def run(self, program, *arguments, cwd=None):
        return self._run([WINE, str(program), *arguments], RUN_TIMEOUT, cwd)

    def stop(self):
        with contextlib.suppress(Exception):
            self._run([WINESERVER, "-k"], 30)


def show(items):
    return json.dumps(items, ensure_ascii=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--oracle", required=True, type=pathlib.Path)
    parser.add_argument("--splitter", required=True, type=pathlib.Path)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    options = parser.parse_args()
    options.oracle, options.splitter = options.oracle.resolve(), options.splitter.resolve()
    for program in (options.oracle, options.splitter):
        if not program.is_file():
            print(f"missing: {program}", file=sys.stderr)
            return 2
    work = options.work.resolve()
    work.mkdir(parents=True, exist_ok=True)

    arguments = argument_lines()
    commands = command_lines()
    differing = [line for line, _ in INTENDED_DIFFERENCES]
    # One Wine start for everything: argument text goes behind the program.
    oracle_lines = [f"{PROGRAM} {text}" for text in arguments] + commands + differing

    names = ("oracle-in", "oracle-out", "arguments", "commands", "linux-a", "linux-c")
    files = {name: work / f"{name}.txt" for name in names}
    write_records(files["oracle-in"], oracle_lines)
    write_records(files["arguments"], arguments)
    write_records(files["commands"], commands + differing)
    files["oracle-out"].unlink(missing_ok=True)

    for mode, source, target in (("arguments", "arguments", "linux-a"), ("command-lines", "commands", "linux-c")):
        subprocess.run([str(options.splitter), mode, str(files[source]), str(files[target])], check=True, timeout=120)

    # The programs for process creation, in a folder of their own that is
    # the current folder of both sides.
    start_folder = work / "start"
    shutil.rmtree(start_folder, ignore_errors=True)
    start_folder.mkdir()
    for name in START_PROGRAMS:
        shutil.copyfile(options.oracle, start_folder / name)
    start_files = {name: work / f"{name}.txt" for name in ("start-in", "start-out", "start-linux")}
    write_records(start_files["start-in"], START_CASES)
    start_files["start-out"].unlink(missing_ok=True)
    subprocess.run([str(options.splitter), "started", str(start_files["start-in"]), str(start_files["start-linux"])],
                   check=True, timeout=120, cwd=start_folder)

    wine = Wine(work)
    try:
        wine.ensure_prefix()
        code = wine.run(options.oracle, windows_path(files["oracle-in"]), windows_path(files["oracle-out"]))
        if code == 0:
            code = wine.run(options.oracle, "--start", windows_path(start_files["start-in"]),
                            windows_path(start_files["start-out"]), cwd=start_folder)
    finally:
        wine.stop()
    if code != 0 or not files["oracle-out"].exists() or not start_files["start-out"].exists():
        print(f"ArgvOracle.exe failed under Wine with {code}; see {wine.log}", file=sys.stderr)
        return 2

    windows = read_records(files["oracle-out"], len(oracle_lines))
    linux_arguments = read_records(files["linux-a"], len(arguments))
    linux_commands = read_records(files["linux-c"], len(commands) + len(differing))

    passed = 0
    failures = []
    for text, win, lin in zip(arguments, windows, linux_arguments):
        if not isinstance(win, list) or win[:1] != [PROGRAM]:
            failures.append(f"oracle did not read the program of {PROGRAM} {text!r}: {win}")
        elif win[1:] == lin:
            passed += 1
        else:
            failures.append(f"arguments {text!r}: windows {show(win[1:])}, linux {show(lin)}")
    windows = windows[len(arguments):]
    for line, win, lin in zip(commands, windows, linux_commands):
        if win == lin:
            passed += 1
        else:
            failures.append(f"command line {line!r}: windows {show(win)}, linux {show(lin)}")
    windows = windows[len(commands):]
    linux_commands = linux_commands[len(commands):]
    for (line, reason), win, lin in zip(INTENDED_DIFFERENCES, windows, linux_commands):
        if win == lin:
            failures.append(f"listed as differing but both read {show(win)}: {line!r}")
        else:
            print(f"intended difference {line!r}: windows {show(win)}, linux {show(lin)} -- {reason}")

    windows_starts = read_records(start_files["start-out"], len(START_CASES))
    linux_starts = read_records(start_files["start-linux"], len(START_CASES))
    for line, win, lin in zip(START_CASES, windows_starts, linux_starts):
        if win == lin:
            passed += 1
        else:
            failures.append(f"process creation {line!r}: windows started {show(win)}, linux {show(lin)}")

    shown = 40
    for failure in failures[:shown]:
        print("FAIL " + failure)
    if len(failures) > shown:
        print(f"... and {len(failures) - shown} more")
    print(f"{passed} passed, {len(failures)} failed ({len(INTENDED_DIFFERENCES)} intended differences)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
