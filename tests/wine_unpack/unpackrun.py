"""Setup under Wine with a medium ready for "Descompactar Simulador".

Builds on the Wine harness of tests/wine: an UnpackRun is a WineRun whose
medium also holds "Utils\\unzip.exe", a stand-in that records its command
line and then "unpacks" by copying the archive to FOLDER\\zuk.exe, and
"Simulador\\bin\\ZUK.zip", which is a recorder: the unpacked simulator
records its own start. The shell's folder dialog is driven through
ZukDialogProbe, which walks its tree by labels as clicks on the items would.
"""

import json
import os
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "wine"))

import winetest  # noqa: E402
from winetest import wait_until  # noqa: E402

UNPACK = "Descompactar Simulador"
PROMPT = "Please select a folder:"
QUESTION = "Você deseja iniciar o Simulador?"
WARNING = ("Ocorreu um erro ao descompactar o arquivo do simulador devido à erros de permissão.\r\n"
           "Favor executar o passo 3 do arquivo Readme manualmente.")
PATH_TOO_LONG = "O caminho da pasta escolhida é longo demais e não pode ser usado. Escolha outra pasta."
FAILURE_HEADING = "O Setup encontrou um erro e será encerrado."
UNZIP = "Utils/unzip.exe"
ARCHIVE = "Simulador/bin/ZUK.zip"
STAND_IN = "ZukUnzipStandIn.exe"
SS_TYPEMASK, SS_ICON = 0x1F, 0x03
WM_CLOSE = 0x10


class UnpackRun(winetest.WineRun):
    def __init__(self, name, env=None, medium=None, missing=(), drives=None):
        super().__init__(name, missing, drives=drives)
        if medium:
            self.medium = self.work / medium
        self.extra_env = dict(env or {})
        self.unpack_button = UNPACK  # the caption of the unpacking button
        self._drive_labels = {}

    def __enter__(self):
        super().__enter__()
        self.env.update(self.extra_env)
        return self

    def _lay_out_medium(self):
        self.medium.parent.mkdir(parents=True, exist_ok=True)
        super()._lay_out_medium()
        if UNZIP not in self.missing:
            self.place_program(UNZIP, STAND_IN)
        self._place(ARCHIVE, winetest.RECORDER.read_bytes())

    def place_program(self, name, program):
        """Puts a test program of the launcher's build at a name on the medium."""
        self._place(name, (winetest.LAUNCHER_DIR / program).read_bytes())

    # --- what is on disk ------------------------------------------------

    def snapshot(self):
        """Every path below the run's folder but the records, with file sizes."""
        found = {}
        for folder, dirs, files in os.walk(self.work):
            for name in dirs:
                found[os.path.relpath(os.path.join(folder, name), self.work)] = "dir"
            for name in files:
                path = os.path.join(folder, name)
                if pathlib.Path(path) != self.log:
                    found[os.path.relpath(path, self.work)] = os.path.getsize(path)
        return found

    # --- the folder dialog ----------------------------------------------

    def dialog_probe(self, *args):
        """The probe's output and exit code (1: an item not found); tried again if the probe itself
        failed or hung."""
        failures = []
        for _ in range(3):
            try:
                out = subprocess.run([winetest.WINE, str(winetest.LAUNCHER_DIR / "ZukDialogProbe.exe"),
                                      *map(str, args)], env=self.env, capture_output=True, timeout=60)
            except subprocess.TimeoutExpired:
                failures.append("no answer within 60 s")
                continue
            if out.returncode in (0, 1) and out.stdout:
                return out.stdout.decode("utf-8"), out.returncode
            failures.append(f"status {out.returncode}, {out.stderr.decode('utf-8', 'replace').strip()!r}")
        raise AssertionError(f"the dialog probe {' '.join(map(str, args))} failed three times: {failures}")

    def owned_windows(self):
        """The visible windows that Form1 owns, whatever their caption."""
        return json.loads(self.dialog_probe("owned", self.main_hwnd)[0])["windows"]

    def folder_dialog(self):
        for window in self.owned_windows():
            if any(child["class"] == "SysTreeView32" for child in window["children"]):
                return window
        return None

    def open_folder_dialog(self):
        form = self.main_window()
        self.click_control(form, winetest.control_by_text(form, self.unpack_button))
        dialog = wait_until(self.folder_dialog, "the folder dialog")
        self.wait_until_mapped(dialog["caption"])
        return dialog

    def drive_label(self, dialog, drive):
        """The tree's label of a drive under My Computer, such as " (Z:)"."""
        if drive not in self._drive_labels:
            self.dialog_probe("pick", dialog["hwnd"], "Desktop", "My Computer")
            tree, _ = self.dialog_probe("tree", dialog["hwnd"])
            for line in tree.splitlines():
                depth, _, label = line.partition("\t")
                if depth == "2" and label.endswith(f"({drive})"):
                    self._drive_labels[drive] = label
        return self._drive_labels.get(drive, f"({drive})")

    def pick(self, dialog, *labels):
        """Opens the tree down to the item with these labels, then clicks it; True when it is selected."""
        out, code = self.dialog_probe("pick", dialog["hwnd"], *labels)
        if code != 0:
            return False
        # The item was selected through the tree; the click gives it the
        # keyboard focus that a disabled OK button may have dropped.
        # A long label may run past the tree's edge: the click stays inside,
        # on the item's row.
        left, top, right, bottom = json.loads(out)["rect"]
        tree = next(child for child in dialog["children"] if child["class"] == "SysTreeView32")
        x = max(tree["rect"][0] + 4, min((left + right) // 2, tree["rect"][2] - 24))
        self.click_at(dialog, x, (top + bottom) // 2)
        return True

    def choose(self, dialog, windows_path):
        """Selects a folder, given as a Windows path, in the dialog's tree; True when it is selected."""
        drive, _, rest = windows_path.partition("\\")
        labels = ["Desktop", "My Computer", self.drive_label(dialog, drive)] + [p for p in rest.split("\\") if p]
        return self.pick(dialog, *labels)

    def choose_and_confirm(self, folder):
        """Opens the dialog, selects the folder (a Linux path) and clicks OK."""
        dialog = self.open_folder_dialog()
        if not self.choose(dialog, winetest.windows_path(folder)):
            raise AssertionError(f"cannot select {folder} in the folder dialog")
        self.click_control(dialog, winetest.control_by_text(dialog, "OK"))
        return dialog

    # --- the launcher's boxes -------------------------------------------

    def wait_for_box(self):
        # A box is read once it is on the screen: before that its buttons may not be set up yet.
        boxes = wait_until(lambda: [w for w in self.other_windows() if w["visible"]], "a message box on the screen")
        if len(boxes) != 1:
            raise AssertionError(f"expected one box, found {boxes}")
        # Every window with the box's caption is mapped: the main window too where it shares it.
        self.wait_until_mapped(self.box_caption,
                               len([w for w in self.listing_of(self.box_caption)["windows"] if w["visible"]]))
        # Read again now that it is on the screen, once its message is in place: a box listed the
        # moment it was made can show no text yet.
        hwnd = boxes[0]["hwnd"]
        return wait_until(lambda: next((w for w in self.other_windows() if w["hwnd"] == hwnd and box_text(w)), None),
                          "the message box with its text")

    def button_enabled(self, caption):
        return winetest.control_by_text(self.main_window(), caption)["enabled"]


def box_text(box):
    """The box's message: its static texts, the icon's empty one left out."""
    return "".join(child["text"] for child in box["children"] if child["class"].lower() == "static")


def box_buttons(box):
    return [child["text"].replace("&", "") for child in box["children"]
            if child["class"].lower() == "button" and child["style"] & 0x10000000]  # WS_VISIBLE


def icon_pixels(wine, box):
    """RGB triples of the screen where the box's icon control sits (drawn even with no icon)."""
    icon = next(child for child in box["children"]
                if child["class"].lower() == "static" and child["style"] & SS_TYPEMASK == SS_ICON)
    left, top, right, bottom = icon["rect"]
    shot = wine.work / "box.png"
    wine.screenshot(shot)
    crop = f"{right - left}x{bottom - top}+{box['origin'][0] + left}+{box['origin'][1] + top}"
    raw = subprocess.run(["convert", str(shot), "-crop", crop, "+repage", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    shot.unlink()
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def exclamation_share(pixels):
    """How much of the icon is the warning sign's yellow; the other stock icons have none."""
    return sum(1 for r, g, b in pixels if r > 200 and g > 150 and b < 100) / len(pixels)


def coloured_share(pixels):
    """Every stock icon is coloured; the box's face and its text are grey."""
    return sum(1 for r, g, b in pixels if max(r, g, b) - min(r, g, b) > 40) / len(pixels)
