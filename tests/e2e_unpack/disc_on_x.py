#!/usr/bin/python3
"""The demo disc on Linux as a desktop reads it: the image's Rock Ridge tree,
extracted read-only, started through its autorun.sh; every button, with the
disc's own programs behind them, on this machine's Qt (the one Setup is built
with, which autorun.sh takes), and autorun.sh's message when the medium
does not let programs run (mounted noexec). The same on a desktop without Qt
(without_system_qt.sh): Setup runs on the Qt that the medium brings, from the
disc and from a copy on the local disk, each time the copy of Setup that
autorun.sh unpacks from the medium's start pack (lib/start.tar.xz) into the
session's runtime folder; Setup from the medium itself where that pack is
damaged; and autorun.sh's message window says why when one of the medium's
libraries is broken.

Builds on unpack_on_x.py: the same private desktop, recorders for xdg-open
and for zenity (the message window that the disc's stand-ins ask for).

Usage: disc_on_x.py DEMO_MEDIUM X_USER_HELPER DISC_IMAGE [TestClass.test_name ...]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.dont_write_bytecode = True
import desktop  # noqa: E402
import unpack_on_x  # noqa: E402
from desktop import wait_for  # noqa: E402
from waiting import wait_for_exit  # noqa: E402
from unpack_on_x import still_true  # noqa: E402

IMAGE = None
WITHOUT_SYSTEM_QT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "without_system_qt.sh")
WITHOUT_SYSTEM_UNZIP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "without_system_unzip.sh")
JVM_TEXT = "Este programa instala o Java Runtime Environment 6 Update 3 (JVM)"
PROLOG_TEXT = "Este programa instala o Prolog 5.6.57"
CANNOT_RUN = "Não foi possível iniciar o programa Setup desta mídia"
# play_every_button's program for the copy of Setup unpacked from the start pack.
UNPACKED = "the copy unpacked from lib/start.tar.xz"


def extract(image, folder):
    """The image's Rock Ridge tree, with its modes: read-only, as on the disc."""
    subprocess.run(["xorriso", "-osirrox", "on", "-local_charset", "UTF-8", "-indev", image, "-extract", "/", folder],
                   check=True, capture_output=True, env={**os.environ, "LANG": "C"})


class DiscCase(unpack_on_x.Case):
    """A Case whose medium is the disc's tree; nothing on it can be swapped for a recorder."""

    def __init__(self, medium_name="ZUKORA"):
        self.root = tempfile.mkdtemp(prefix="zuk-disc-")
        self.medium = os.path.join(self.root, "media", medium_name)
        self.area = os.path.join(self.root, "area")
        self.logs = os.path.join(self.root, "logs")
        self.bin = os.path.join(self.root, "bin")
        for folder in (self.area, self.logs, self.bin, os.path.dirname(self.medium)):
            os.makedirs(folder)
        self.log = os.path.join(self.logs, "calls.log")
        open(self.log, "wb").close()
        # xdg-open notes the plugin folder that it was given: the user's, whatever Setup used.
        self.plugin_path_log = os.path.join(self.logs, "xdg-open-plugin-path")
        self.record(os.path.join(self.bin, "xdg-open"),
                    f'printf "%s\\n" "${{QT_PLUGIN_PATH-unset}}" >> {unpack_on_x.quoted(self.plugin_path_log)}')
        self.record(os.path.join(self.bin, "zenity"))

    def close(self):
        subprocess.run(["chmod", "-R", "u+w", self.root], check=False, capture_output=True)
        super().close()


class DiscLauncher(unpack_on_x.Launcher):
    """Setup as the desktop starts it from a disc: sh autorun.sh, from the disc's root."""

    def __init__(self, session, case, prefix=(), env=None, lang=None):
        self.session, self.case = session, case
        env = {**session.env, "PATH": f"{case.bin}:/usr/bin:/bin", "ZUK_E2E_CASE": case.root, **(env or {})}
        if lang is not None:
            env["LANG"] = lang
        self.output = os.path.join(case.logs, "setup-output.txt")
        # The prefix execs what follows: the process started is autorun.sh's shell, Setup its child.
        with open(self.output, "ab") as out:
            self.process = subprocess.Popen([*prefix, "sh", case.path("autorun.sh")], cwd="/", env=env, stdout=out,
                                            stderr=subprocess.STDOUT)
        self.pid = None
        self.unusable = None

    def _main_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"autorun.sh ended as it started, status {self.process.returncode}")
        for window in self.session.windows_named(f"^{re.escape(self.title)}$"):
            pid = int(self.session.xdotool("getwindowpid", window, check=False).strip() or 0)
            if pid and pid in [child for child, _ in desktop.children(self.process.pid)]:
                self.pid = pid
                return window
        return None


def spoil_first_entry(archive):
    """One byte in the middle of the first entry's data changed: only its CRC-32 or zlib tells."""
    with zipfile.ZipFile(archive) as z:
        first = z.infolist()[0]
    with open(archive, "rb") as f:
        f.seek(first.header_offset + 26)
        name_length, extra_length = int.from_bytes(f.read(2), "little"), int.from_bytes(f.read(2), "little")
    flip_byte(archive, first.header_offset + 30 + name_length + extra_length + first.compress_size // 2)


def flip_byte(path, at):
    """The byte at offset at changed."""
    with open(path, "r+b") as f:
        f.seek(at)
        byte = f.read(1)[0]
        f.seek(at)
        f.write(bytes([byte ^ 0x5A]))


def mapped_files(pid):
    """The files that process pid has mapped: its program, libraries and plugins."""
    with open(f"/proc/{pid}/maps") as f:
        return {fields[5] for fields in (line.split(None, 5) for line in f.read().splitlines()) if len(fields) == 6
                and fields[5].startswith("/")}


def system_qt():
    """The folder of the system's Qt libraries and the files of the libraries that Setup loads."""
    out = subprocess.run(["/sbin/ldconfig", "-p"], capture_output=True, text=True, check=True).stdout
    core = next(line.split(" => ")[1] for line in out.splitlines() if line.strip().startswith("libQt6Core.so.6 (")
                and "x86-64" in line)
    folder = os.path.dirname(os.path.realpath(core))
    return folder, [os.path.join(folder, f"libQt6{name}.so.6") for name in ("Core", "Gui", "Widgets", "DBus", "XcbQpa")]


class DiscTest(unpack_on_x.UnpackTest):
    def disc_case(self):
        case = DiscCase()
        self.cases.append(case)
        extract(IMAGE, case.medium)
        return case

    def without_system_qt(self):
        """The command prefix that hides the system's Qt, or a skip where no mount namespace can be made."""
        probe = subprocess.run(["sh", WITHOUT_SYSTEM_QT, "true"], capture_output=True, text=True)
        if probe.returncode == 77:
            self.skipTest(f"the system's Qt cannot be hidden here: {probe.stderr.strip()}")
        self.assertEqual(probe.returncode, 0, probe.stderr)
        return ("sh", WITHOUT_SYSTEM_QT)

    def other_qt(self, case):
        """Another Qt, as a user's environment may name it: copies of the system's Qt
        libraries and xcb plugin in a folder of the case, before the system's are hidden."""
        folder = os.path.join(case.root, "other-qt")
        plugins = os.path.join(folder, "plugins")
        os.makedirs(os.path.join(plugins, "platforms"))
        libs, files = system_qt()
        for path in files:
            shutil.copyfile(path, os.path.join(folder, os.path.basename(path)))
        shutil.copyfile(os.path.join(libs, "qt6", "plugins", "platforms", "libqxcb.so"),
                        os.path.join(plugins, "platforms", "libqxcb.so"))
        return {"LD_LIBRARY_PATH": folder, "QT_PLUGIN_PATH": plugins,
                "QT_QPA_PLATFORM_PLUGIN_PATH": os.path.join(plugins, "platforms")}

    def assert_runs_on_the_mediums_qt(self, case, pid, lib=None):
        """Qt's libraries and plugins all from lib (the medium's lib/ where not given), and ICU's data
        from the medium's lib/, which the start pack leaves there."""
        lib = lib or case.path("lib")
        files = mapped_files(pid)
        qt = sorted(f for f in files if os.path.basename(f).startswith("libQt6") or "/plugins/" in f)
        self.assertIn(os.path.join(lib, "libQt6Widgets.so.6"), qt)
        self.assertIn(os.path.join(lib, "qt6/plugins/platforms/libqxcb.so"), qt)
        self.assertEqual([f for f in qt if not f.startswith(lib + "/")], [], f"Setup loaded Qt from outside {lib}")
        self.assertIn(case.path("lib/libicudata.so.72"), files, "ICU's data not from the medium")

    def unpacked_copy(self, pid):
        """The folder of the copy of Setup that process pid runs: the one start pack copy in the session's
        runtime folder, the user's own."""
        [copy] = desktop.start_pack_copies(self.session.runtime)
        self.assertEqual(os.readlink(f"/proc/{pid}/exe"), os.path.join(copy, "Setup"))
        self.assertEqual(os.stat(copy).st_mode & 0o777, 0o700, "the copy's folder is not the user's alone")
        return copy

    def assert_runs_on_the_systems_qt(self, case, pid):
        """The launcher for the desktop's Qt, on the system's Qt libraries and plugins, nothing of the medium's."""
        files = mapped_files(pid)
        libs, _ = system_qt()
        qt = sorted(f for f in files if os.path.basename(f).startswith("libQt6") or "/plugins/" in f)
        self.assertIn(os.path.join(libs, "qt6/plugins/platforms/libqxcb.so"), qt)
        self.assertEqual([f for f in qt if not f.startswith(libs + "/")], [], "Setup loaded Qt from outside the system's")
        self.assertEqual(sorted(f for f in files if f.startswith(case.medium + "/")), [case.path("lib/desktop-qt/Setup")],
                         "the launcher for the desktop's Qt loaded files of the medium")

    def play_every_button(self, case, prefix=(), env=None, lang=None, answers=("Yes", "No"), program="Setup"):
        """Every button of Setup started through the case's autorun.sh, with the medium's own programs;
        program: the medium's file that autorun.sh must run, or UNPACKED, for a medium that is cold, as a
        disc just put in: nothing of it in memory. The buttons' programs get the medium's paths whichever
        runs."""
        before = desktop.snapshot(case.medium)
        if program == UNPACKED:
            desktop.evict(case.medium)
        setup = DiscLauncher(self.session, case, prefix, env, lang)
        self.launchers.append(setup)
        setup.attach()
        if program == UNPACKED:
            setup.copy = self.unpacked_copy(setup.pid)
        else:
            self.assertEqual(os.readlink(f"/proc/{setup.pid}/exe"), case.path(program))

        expected = []
        for button, call in [
            ("cmdreadme", ("xdg-open", [case.path("Readme.txt")])),
            ("cmdocodigo", ("xdg-open", [case.path("Simulador/doc/index.html")])),
            ("cmdmonografia", ("xdg-open", [case.path("Documentos/ZUK.pdf")])),
            ("cmdinstjava", ("zenity", JVM_TEXT)),
            ("cmdinsprolog", ("zenity", PROLOG_TEXT)),
            ("cmdmanualuser", ("xdg-open", [case.path("Documentos/Manual do Usuário.pdf")])),
        ]:
            with self.row(button=button):
                setup.click(button)
                expected.append(call)
                calls = wait_for(f"{button} to start its program", lambda: case.calls()[len(expected) - 1:])
                program, args = calls[0]
                self.assertEqual(program, os.path.join(case.bin, call[0]))
                if call[0] == "xdg-open":
                    self.assertEqual(args, call[1])
                else:  # the installer's stand-in says what it would install, in a window
                    self.assertEqual(args[0], "--info")
                    self.assertIn(call[1], args[2])

        with self.row(button="cmdsimvec"):
            chosen = case.folder("Área de trabalho com espaço")
            setup.choose(chosen)
            box = setup.wait_box("the question")
            self.assertEqual((box.title, box.text, box.buttons), ("Zukora", unpack_on_x.QUESTION, list(answers)))
            with zipfile.ZipFile(case.path("Simulador/bin/ZUK.zip")) as archive:
                members = {name: archive.read(name) for name in archive.namelist()}
            target = os.path.join(chosen, "ZUK")
            self.assertEqual({name: open(os.path.join(target, name), "rb").read() for name in os.listdir(target)},
                             members, "the disc's unzip tool unpacked both simulators")
            setup.answer("Return")
            window = self.simulator_window()
            pid = int(self.session.xdotool("getwindowpid", window).strip())
            self.assertEqual(os.readlink(f"/proc/{pid}/exe"), os.path.join(target, "zuk"))

        self.assertEqual(len(case.calls()), 6, "no other program started")
        self.assertEqual(desktop.tree_changes(before, desktop.snapshot(case.medium)), [], "the medium changed")
        return setup

    def test_every_button_from_the_read_only_disc(self):
        case = self.disc_case()
        self.assertFalse(any(mode[1] & 0o222 for mode in desktop.snapshot(case.medium).values() if mode[0] == "file"),
                         "read-only")
        # This machine's Qt is the one Setup is built with, with its X11 plugin: autorun.sh takes it.
        setup = self.play_every_button(case, program="lib/desktop-qt/Setup")
        self.assert_runs_on_the_systems_qt(case, setup.pid)

    def test_every_button_without_the_systems_qt(self):
        prefix = self.without_system_qt()
        rows = [
            # (where the medium is, the language, the question's buttons in it, what runs): from the disc,
            # cold, the copy of Setup unpacked from the start pack; from a copy just made, whose lib/ is in
            # memory, Setup from the medium itself.
            ("the disc", "C.UTF-8", ("Yes", "No"), UNPACKED),
            ("a copy on the local disk", "pt_BR.UTF-8", ("Sim", "Não"), "Setup"),
        ]
        for where, lang, answers, program in rows:
            with self.subTest(medium=where):
                # What the row before started (its simulator too) goes first.
                self.stop_launchers()
                for earlier in self.cases:
                    desktop.stop_processes(desktop.processes_marked("ZUK_E2E_CASE", earlier.root))
                wait_for("the earlier simulator to close", self.no_simulator_window)
                case = self.disc_case()
                if where != "the disc":
                    # As the README tells users of a noexec mount: the medium's folder copied with cp.
                    disc, case.medium = case.medium, os.path.join(case.area, "Cópia da mídia")
                    subprocess.run(["cp", "-R", disc, case.medium], check=True)
                # Another Qt named by the user's environment is passed over as well.
                other = self.other_qt(case)
                setup = self.play_every_button(case, prefix, other, lang, answers, program=program)
                if program == UNPACKED:
                    self.assert_runs_on_the_mediums_qt(case, setup.pid, os.path.join(setup.copy, "lib"))
                else:
                    self.assertEqual(desktop.start_pack_copies(self.session.runtime), [], "unpacked nonetheless")
                    self.assert_runs_on_the_mediums_qt(case, setup.pid)
                with open(case.plugin_path_log) as f:
                    self.assertEqual(set(f.read().split()), {other["QT_PLUGIN_PATH"]},
                                     "the programs Setup starts get the user's environment back")
                # Closed by its user, Setup takes its copy along.
                subprocess.run([unpack_on_x.X_USER, "close", str(int(setup.window))], env=self.session.env,
                               check=True)
                self.assertEqual(wait_for_exit("autorun.sh to end with Setup", setup.process), 0)
                self.assertEqual(desktop.start_pack_copies(self.session.runtime), [], "the copy is left behind")

    def test_a_start_pack_that_cannot_be_used(self):
        # Where the pack cannot be unpacked, Setup runs from the medium, on its lib/, and nothing is left.
        prefix = self.without_system_qt()
        rows = [
            # (what is wrong with the pack, what xz says of it)
            ("cut short", lambda pack: open(pack, "r+b").truncate(os.path.getsize(pack) // 2), "end of input"),
            ("one byte changed", lambda pack: flip_byte(pack, os.path.getsize(pack) // 3), "corrupt"),
            ("missing", os.remove, None),
        ]
        for fault, make, said in rows:
            with self.subTest(pack=fault):
                self.stop_launchers()
                case = self.disc_case()
                subprocess.run(["chmod", "-R", "u+w", case.medium], check=True)
                make(case.path("lib/start.tar.xz"))
                desktop.evict(case.medium)  # cold, as from a disc: the pack is tried
                setup = DiscLauncher(self.session, case, prefix)
                self.launchers.append(setup)
                setup.attach()
                self.assertEqual(os.readlink(f"/proc/{setup.pid}/exe"), case.path("Setup"))
                if said:
                    with open(setup.output, encoding="utf-8", errors="replace") as f:
                        self.assertIn(said, f.read(), "the pack was not tried, or failed unsaid")
                self.assert_runs_on_the_mediums_qt(case, setup.pid)
                self.assertEqual(desktop.start_pack_copies(self.session.runtime), [], "a copy is left behind")

        # A runtime folder where nothing may run (noexec): the copy is refused (126), Setup runs from the medium.
        with self.subTest(runtime="noexec"):
            self.stop_launchers()
            case = self.disc_case()
            runtime = os.path.join(case.root, "run-noexec")
            self.mount(runtime, "size=128m,mode=0700,noexec")
            desktop.evict(case.medium)
            setup = DiscLauncher(self.session, case, prefix, {"XDG_RUNTIME_DIR": runtime})
            self.launchers.append(setup)
            setup.attach()
            self.assertEqual(os.readlink(f"/proc/{setup.pid}/exe"), case.path("Setup"))
            with open(setup.output, encoding="utf-8", errors="replace") as f:
                self.assertIn("Permission denied", f.read(), "the copy was not tried")
            self.assert_runs_on_the_mediums_qt(case, setup.pid)
            self.assertEqual(desktop.start_pack_copies(runtime), [], "the refused copy is left behind")

    def test_unpacking_needs_no_system_unzip(self):
        # The system's unzip is hidden: the disc's own tool unpacks, and a failure
        # is shown by the tool in its message window, then by Setup's warning.
        probe = subprocess.run(["sh", WITHOUT_SYSTEM_UNZIP, "sh", "-c", "! unzip -v >/dev/null 2>&1"],
                               capture_output=True, text=True)
        if probe.returncode == 77:
            self.skipTest(f"the system's unzip cannot be hidden here: {probe.stderr.strip()}")
        self.assertEqual(probe.returncode, 0, "unzip was not hidden: " + probe.stderr)
        prefix = ("sh", WITHOUT_SYSTEM_UNZIP)

        # The disc as it is: unpacked onto the desktop, and Yes starts the simulator.
        case = self.disc_case()
        setup = DiscLauncher(self.session, case, prefix)
        self.launchers.append(setup)
        setup.attach()
        chosen = case.folder("Área de Trabalho")
        setup.choose(chosen)
        self.assert_question(setup.wait_box("the question"))
        setup.answer("Return")
        window = self.simulator_window()
        pid = int(self.session.xdotool("getwindowpid", window).strip())
        self.assertEqual(os.readlink(f"/proc/{pid}/exe"), os.path.join(chosen, "ZUK", "zuk"))
        self.stop_launchers()
        desktop.stop_processes(desktop.processes_marked("ZUK_E2E_CASE", case.root))
        wait_for("the simulator to close", self.no_simulator_window)

        # A copy of the disc whose archive is damaged in its first entry.
        case = self.disc_case()
        disc, case.medium = case.medium, os.path.join(case.area, "Cópia da mídia")
        subprocess.run(["cp", "-R", disc, case.medium], check=True)
        os.chmod(case.path("Simulador/bin"), 0o755)
        os.chmod(case.path("Simulador/bin/ZUK.zip"), 0o644)
        spoil_first_entry(case.path("Simulador/bin/ZUK.zip"))
        setup = DiscLauncher(self.session, case, prefix)
        self.launchers.append(setup)
        setup.attach()
        earlier = {"zuk": b"#!/bin/sh\necho antigo\n", "zuk.exe": b"MZ antigo", "notas.txt": b"minhas notas\n"}
        for row, files in (("a new folder", {}), ("over an earlier ZUK", earlier)):
            with self.row(target=row):
                chosen = case.folder(f"Destino {len(files)}")
                for name, data in files.items():
                    os.makedirs(os.path.join(chosen, "ZUK"), exist_ok=True)
                    with open(os.path.join(chosen, "ZUK", name), "wb") as f:
                        f.write(data)
                calls = len(case.calls())
                setup.choose(chosen)
                message = wait_for("the tool's message window", lambda: case.calls()[calls:])
                self.assertEqual(message[0][0], os.path.join(case.bin, "zenity"))
                kind, title, text, *rest = message[0][1]
                self.assertEqual((kind, title, rest), ("--error", "--title=unzip", ["--no-markup"]))
                self.assertTrue(text.startswith(f'--text=unzip: "{case.path("Simulador/bin/ZUK.zip")}": '
                                                'arquivo ZIP danificado: "zuk.exe" '), text)
                self.assert_warning(setup.wait_box("the warning"))
                setup.answer("Return")
                self.assertTrue(still_true(lambda: setup.boxes() == [] and self.no_simulator_window(), 1.0),
                                "a question or the simulator followed the warning")
                left = {name: open(os.path.join(chosen, "ZUK", name), "rb").read()
                        for name in os.listdir(os.path.join(chosen, "ZUK"))} if files else None
                self.assertEqual(left, files or None, "the folder as it was")
                self.assertEqual(sorted(os.listdir(chosen)), ["ZUK"] if files else [], "no staging folder left")
                wait_for("the button to be enabled again", lambda: setup.enabled("cmdsimvec"), 5)

    def test_autorun_explains_a_medium_that_runs_no_programs(self):
        case = DiscCase()
        self.cases.append(case)
        folder = os.path.dirname(case.medium)
        try:
            # A medium mounted as desktops mount removable ones: noexec.
            desktop.mount_tmpfs(folder, "size=128m,noexec")
            how = "noexec"
        except desktop.MountsUnavailable:
            how = "no execute bits"  # what a copy that lost its modes gives, and noexec looks like to a program
        extract(IMAGE, case.medium)
        if how == "no execute bits":
            subprocess.run(["chmod", "-R", "a-x+X", case.medium], check=True)
        with self.subTest(medium=how):
            env = {**self.session.env, "PATH": f"{case.bin}:/usr/bin:/bin", "ZUK_E2E_CASE": case.root}
            done = subprocess.run(["sh", case.path("autorun.sh")], cwd="/", env=env, capture_output=True, text=True,
                                  timeout=desktop.LIMIT_S)
            self.assertEqual(done.returncode, 126)
            self.assertIn(CANNOT_RUN, done.stderr)
            self.assertIn(case.path("Setup"), done.stderr)
            [(program, args)] = case.calls()
            self.assertEqual((program, args[:2]), (os.path.join(case.bin, "zenity"), ["--error", "--title=Zukora"]))
            self.assertIn(CANNOT_RUN, args[2])
            self.assertEqual(self.session.windows_named("^Zukora$"), [], "no launcher window")

    def test_autorun_explains_a_setup_that_cannot_start(self):
        # Faults of the medium's lib/ and Setup, as they meet the Setup that runs from the medium itself
        # (where the start pack cannot be used: it is taken off the medium here).
        prefix = self.without_system_qt()
        rows = [
            # (what is wrong with the medium's copy, what the message must name)
            ("a library cut short", lambda case: open(case.path("lib/libQt6Gui.so.6"), "r+b").truncate(0),
             "libQt6Gui.so.6"),
            # The loader maps the parts of a library that are not there, and the first touch kills the process.
            ("a library cut off midway", lambda case: open(case.path("lib/libQt6Gui.so.6"), "r+b").truncate(4096),
             "(BUS)"),
            # The system's copy, hidden as on a desktop without Qt, is what the loader finds instead.
            ("a library missing", lambda case: os.remove(case.path("lib/libQt6Widgets.so.6")), "libQt6Widgets.so.6"),
            ("the platform plugin missing",
             lambda case: os.remove(case.path("lib/qt6/plugins/platforms/libqxcb.so")), "xcb"),
            # What the loader does on a system whose libraries lack a symbol version that Setup needs:
            # one line and status 1, which autorun.sh must not take for Setup's own report.
            ("a symbol version missing", lambda case: unpack_on_x.write_executable(case.path("Setup"), (
                "#!/bin/sh\necho \"$0: /lib/x86_64-linux-gnu/libc.so.6: version \\`GLIBC_2.99' not found\" >&2\n"
                "exit 1\n")), "GLIBC_2.99"),
        ]
        for fault, make, named in rows:
            with self.subTest(fault=fault):
                case = self.disc_case()
                subprocess.run(["chmod", "-R", "u+w", case.medium], check=True)
                os.remove(case.path("lib/start.tar.xz"))
                make(case)
                env = {**self.session.env, "PATH": f"{case.bin}:/usr/bin:/bin", "ZUK_E2E_CASE": case.root}
                done = subprocess.run([*prefix, "sh", case.path("autorun.sh")], cwd="/", env=env,
                                      capture_output=True, text=True, timeout=desktop.LIMIT_S)
                self.assertNotEqual(done.returncode, 0)
                [(program, args)] = case.calls()
                self.assertEqual((program, args[:2]), (os.path.join(case.bin, "zenity"),
                                                       ["--error", "--title=Zukora"]))
                self.assertIn(CANNOT_RUN, args[2])
                self.assertIn(named, args[2])
                self.assertIn(f"código {done.returncode}" if done.returncode < 128 else
                              f"sinal {done.returncode - 128}", args[2])
                self.assertEqual(self.session.windows_named("^Zukora$"), [], "no launcher window")

    def test_the_message_window_needs_no_qt_and_no_terminal(self):
        prefix = self.without_system_qt()
        case = DiscCase()
        self.cases.append(case)
        os.remove(os.path.join(case.bin, "zenity"))
        # A kdialog that needs the system's Qt, as KDE's does: with Qt hidden it cannot start.
        tried = os.path.join(case.logs, "kdialog-tried")
        unpack_on_x.write_executable(os.path.join(case.bin, "kdialog"),
                                     f"#!/bin/sh\ntouch {unpack_on_x.quoted(tried)}\n"
                                     f"exec {unpack_on_x.quoted(unpack_on_x.X_USER)} \"$@\"\n")
        helper = os.path.join(unpack_on_x.MEDIUM, "Utils", "show-message")
        # A desktop without zenity, whatever this machine has: the helper sees only the case's
        # programs and the few tools it and the kdialog above use.
        for tool in ("sh", "sed", "cat", "touch", "xmessage"):
            os.symlink(shutil.which(tool), os.path.join(case.bin, tool))
        env = {**self.session.env, "PATH": f"{case.bin}:/usr/bin:/bin", "ZUK_E2E_CASE": case.root}
        # No terminal: a session of its own, nothing on the three standard descriptors.
        shown = subprocess.Popen([*prefix, "env", f"PATH={case.bin}", "sh", helper, "--error", "Zukora",
                                  "O Setup não pôde ser iniciado."],
                                 env=env, cwd="/", stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            wait_for("the message window", lambda: (self.session.windows_named("^Zukora$") or [None])[0])
            self.assertTrue(os.path.exists(tried), "kdialog was not tried first")
            [tool] = [child for child, _ in desktop.children(shown.pid)]
            self.assertEqual(os.readlink(f"/proc/{tool}/exe"), shutil.which("xmessage"))
            self.assertNotIn("libQt6", " ".join(mapped_files(tool)))
            self.assertIsNone(shown.poll(), "the helper waits for its window")
        finally:
            shown.terminate()
            shown.wait(timeout=10)
        wait_for("the window to close with the helper", lambda: self.session.windows_named("^Zukora$") == [])


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    unpack_on_x.MEDIUM, unpack_on_x.X_USER, IMAGE = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[4:]])
