"""The demo medium as its users get it, under Wine: the build's own disc
image, Zukora.iso, with the i686 programs that ship on it, extracted with
osirrox and run in a WoW64 prefix as on 64-bit Windows. Where the machine
cannot run 32-bit code (see winetest), the same image is made again by the
build's own script with the x86_64 builds of those programs in their places.

A DiscRun is an UnpackRun (tests/wine_unpack) whose medium is that tree
(or the tree of another medium's image, a Disc: its window title, its boxes'
caption and its unpacking button's caption with it):
either as a CD-ROM drive of the test prefix, Setup.exe started from its root
as autorun starts it, or copied into a folder of drive C:. Notepad and the
web browser stay recorders; a recorder is also the program that Windows has
for PDF files, so that what the medium's PDF reader hands on is seen.
"""

import dataclasses
import json
import os
import pathlib
import shutil
import subprocess
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[0] / "wine"))
sys.path.insert(0, str(HERE.parents[0] / "wine_unpack"))

import unpackrun  # noqa: E402
import winetest  # noqa: E402

DISC_IMAGE = pathlib.Path(os.environ["ZUK_DISC_IMAGE"])
MEDIUM_DIR = pathlib.Path(os.environ["ZUK_MEDIUM_DIR"])
MAKE_IMAGE = pathlib.Path(os.environ["ZUK_MAKE_IMAGE"])
PROGRAMS = winetest.LAUNCHER_DIR / "medium-programs"
WINDOWS_UTILS = ["unzip.exe", "FoxitReader.exe", "jre-6u3-windows-i586-p.exe", "Prolog 5.6.57.exe"]
DRIVE = "r:"
PDF_CLASS = "ZukTeste.PDF"
# Notepad as the launcher's search for it may meet it: 64-bit copies where a
# 64-bit program finds it, and one of the launcher's own bitness in the
# launcher's System32, which for a 32-bit program is SysWOW64.
NOTEPADS = {"windows/system32": winetest.RECORDER, "windows": winetest.RECORDER,
            winetest.SYSTEM_FOLDER: winetest.LAUNCHER_RECORDER}


@dataclasses.dataclass(frozen=True)
class Disc:
    """A medium's disc image and the launcher's texts that the harness looks for on it."""
    image: pathlib.Path
    title: str
    caption: str
    unpack_button: str


ZUKORA = Disc(DISC_IMAGE, winetest.CAPTION, winetest.CAPTION, unpackrun.UNPACK)


def writable(top):
    """Lets the test take apart a tree that came off the disc read-only."""
    if not os.path.lexists(top):
        return
    os.chmod(top, 0o755)
    for folder, dirs, files in os.walk(top):
        for name in dirs:
            os.chmod(os.path.join(folder, name), 0o755)


def remove(top):
    writable(top)
    shutil.rmtree(top, ignore_errors=True)


def x86_64_image(work):
    """The disc image made again with the x86_64 builds of its Windows programs."""
    source = work / "medium-x86_64"
    shutil.copytree(MEDIUM_DIR, source, symlinks=True)
    shutil.copyfile(winetest.WIN64_DIR / "Setup.exe", source / "Setup.exe")
    for name in WINDOWS_UTILS:
        shutil.copyfile(PROGRAMS / "Utils" / name, source / "Utils" / name)

    # The archive as the build makes it, with the x86_64 simulator in it.
    archive = source / "Simulador" / "bin" / "ZUK.zip"
    with zipfile.ZipFile(archive) as old:
        members = [(info, old.read(info)) for info in old.infolist()]
    archive.unlink()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as new:
        for info, data in members:
            if info.filename == "zuk.exe":
                data = (PROGRAMS / "Simulador" / "zuk.exe").read_bytes()
            new.writestr(info, data)

    image = work / "Zukora-x86_64.iso"
    subprocess.run(["sh", str(MAKE_IMAGE), str(source), str(image)], check=True)
    shutil.rmtree(source)
    return image


def extract(image, inside, to):
    """Copies a file or folder of a disc image (`inside`, from its root) to `to`, read-only as on the disc."""
    subprocess.run(["xorriso", "-osirrox", "on", "-local_charset", "UTF-8", "-indev", str(image),
                    "-extract", inside, str(to)], check=True, capture_output=True, env={**os.environ, "LANG": "C"})


def disc_tree(work, image=DISC_IMAGE):
    """The disc's tree, read back from its image: the build's own where its programs run here.
    Only the demo medium's image is made again with the x86_64 programs."""
    remade = None
    if winetest.ARCH != "i686":
        if image != DISC_IMAGE:
            raise RuntimeError(f"{image} holds i686 programs, which cannot run here")
        image = remade = x86_64_image(work)
    tree = work / "disco"
    extract(image, "/", tree)
    if remade is not None:
        remade.unlink()
    return tree


class DiscRun(unpackrun.UnpackRun):
    def __init__(self, name, copy_to=None, disc=ZUKORA):
        """copy_to: None for the drive, else a folder below C:\\ given as a Windows path."""
        super().__init__(name)
        self.copy_to = copy_to
        self.disc = disc
        self.title, self.box_caption, self.unpack_button = disc.title, disc.caption, disc.unpack_button
        self._folder = None
        self._backups = []
        self._pdf_class = None

    def __enter__(self):
        remove(self.work)
        return super().__enter__()

    def __exit__(self, *exc):
        try:
            if self._pdf_class:
                self.reg("add", "HKCR\\.pdf", "/ve", "/d", self._pdf_class, "/f")
            self.reg("delete", f"HKCR\\{PDF_CLASS}", "/f")
            self.reg("delete", "HKLM\\Software\\Wine\\Drives", "/v", DRIVE, "/f")
            for original, backup in self._backups:
                shutil.move(backup, original)
            winetest.unlink_drive(DRIVE)
            if self.copy_to:
                top = pathlib.PureWindowsPath(self.copy_to).parts[:2]
                remove(self.c_path(str(pathlib.PureWindowsPath(*top))))
        finally:
            super().__exit__(*exc)
        remove(self.work)
        return False

    @staticmethod
    def c_path(windows):
        return winetest.PREFIX / "drive_c" / pathlib.PureWindowsPath(windows).relative_to("C:\\")

    def reg(self, *args):
        return subprocess.run([winetest.WINE, "reg", *args], env=self.env, capture_output=True, timeout=120)

    def _lay_out_medium(self):
        tree = disc_tree(self.work, self.disc.image)
        if self.copy_to is None:
            self.medium = tree
            self._folder = DRIVE.upper() + "\\"
            winetest.link_drive(DRIVE, tree)
            self.reg("add", "HKLM\\Software\\Wine\\Drives", "/v", DRIVE, "/t", "REG_SZ", "/d", "cdrom", "/f")
        else:
            # Copied as Explorer copies it: the files, writable.
            self.medium = self.c_path(self.copy_to)
            remove(self.medium)
            shutil.copytree(tree, self.medium)
            writable(self.medium)
            self._folder = self.copy_to

        # The program that Windows has for PDF files: a recorder.
        self.viewer = self.work / "Visualizador de PDF" / "Visualizador.exe"
        self.viewer.parent.mkdir()
        shutil.copyfile(winetest.RECORDER, self.viewer)
        # Wine has a class of its own for .pdf files; it is put back afterwards.
        old = self.reg("query", "HKCR\\.pdf", "/ve").stdout.decode(errors="replace")
        for line in old.splitlines():
            if "REG_SZ" in line:
                self._pdf_class = line.split("REG_SZ", 1)[1].strip()
        self.reg("add", "HKCR\\.pdf", "/ve", "/d", PDF_CLASS, "/f")
        self.reg("add", f"HKCR\\{PDF_CLASS}\\shell\\open\\command", "/ve",
                 "/d", f'"{winetest.windows_path(self.viewer)}" "%1"', "/f")

        # Notepad is the system's; a recorder takes its place for the run,
        # loaded as the file it is rather than as Wine's own Notepad.
        self.env["WINEDLLOVERRIDES"] += ";notepad.exe=n"
        for folder, recorder in NOTEPADS.items():
            notepad = winetest.PREFIX / "drive_c" / folder / "notepad.exe"
            if notepad.exists():
                backup = notepad.with_name("notepad.exe.zuk-original")
                shutil.move(notepad, backup)
                self._backups.append((notepad, backup))
                shutil.copyfile(recorder, notepad)

        # The drive type is read when Wine's mount manager starts.
        subprocess.run([winetest.WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run([winetest.WINESERVER, "-w"], env=self.env, timeout=60)

    @property
    def app_folder(self):
        return self._folder

    def at(self, piece):
        """The application folder followed by a piece that begins with a backslash, as the launcher joins them."""
        return self._folder + piece

    def setup_program(self):
        """Setup.exe by its Windows path on the medium, as autorun or Explorer starts it."""
        return self._folder.rstrip("\\") + "\\Setup.exe"

    def windows_captioned(self, caption):
        return json.loads(self.probe("list", caption))["windows"]
