"""A medium's description: the menu its launchers show, read from the TOML
file that the medium's maker writes by hand, and checked before anything is
built from it.

Every fault is a DescriptionError that names the file and the line of the key
(or table) at fault, in the maker's terms. The checks that need the medium's
files (a file a button names, an archive's program) run against the content
folder, or against the assembled medium where the build makes some of them.
"""

import dataclasses
import pathlib
import re
import shutil
import subprocess
import tomllib
import zipfile

# Window styles of a start, as Windows numbers them (SW_*).
SHOW_STATES = {"normal": 1, "minimized": 2, "maximized": 3}

# The system's programs a document can be opened with, and the command line
# each takes on Windows. The Linux launcher maps both to the desktop's opener.
SYSTEM_PROGRAMS = {
    # Notepad, found by Windows along its own search path.
    "notepad": ([("L", "notepad.exe")], "none"),
    # The web browser under "ProgramFiles"; a doubled backslash that an
    # empty or slash-ended value would leave is collapsed.
    "browser": ([("E", "ProgramFiles"), ("L", "\\Internet Explorer\\iexplore.exe")], "collapse"),
}

# The medium's own unzip tool, which the build puts on every medium with an
# unpacking button (Utils\unzip.exe and its Linux twin Utils/unzip).
UNZIP_TOOL = "Utils/unzip.exe"

# The default column of buttons, in twips, when a button has no place of its own.
COLUMN_DEFAULTS = {"width": 3015, "height": 495, "gap": 105}

KEYS = {
    "medium": {"name", "volume", "content", "action"},
    "window": {"title", "caption", "width", "height", "picture", "picture_place", "icon", "stacking", "column"},
    "window.column": {"left", "top", "width", "height", "gap"},
    "version": {"product", "version"},
    "button": {"name", "text", "key", "place", "kind", "program", "document", "show",
               "archive", "folder", "prompt", "question", "warning", "program_show"},
}
KIND_KEYS = {
    "system-document": {"program", "document", "show"},
    "medium-document": {"program", "document", "show"},
    "program": {"program", "show"},
    "unpack": {"archive", "folder", "program", "prompt", "question", "warning", "show", "program_show"},
}
REQUIRED_KIND_KEYS = {
    "system-document": ("program", "document"),
    "medium-document": ("program", "document"),
    "program": ("program",),
    "unpack": ("archive", "folder", "program", "prompt", "question", "warning"),
}
TOP_TABLES = {"medium", "window", "version", "button"}

# Characters Windows refuses in a file name, beside the control characters.
WINDOWS_NAME_FORBIDDEN = set('<>:"|?*\\')
ISO_VOLUME = re.compile(r"^[A-Z0-9_]{1,32}$")
# What the build puts on every medium beside the content; a content that
# brought its own would meet it on the medium.
MADE_BY_THE_BUILD = ["Setup.exe", "Setup", "autorun.inf", "autorun.sh", "qt.conf", "lib", "Licenças",
                     "Utils/show-message", "Utils/unzip.exe", "Utils/unzip"]


class DescriptionError(Exception):
    def __init__(self, file, line, text):
        super().__init__(f"{file}:{line}: {text}" if line else f"{file}: {text}")
        self.file = file
        self.line = line
        self.text = text


@dataclasses.dataclass
class Button:
    name: str
    text: str
    key: str
    place: tuple  # left, top, width, height in twips
    kind: str
    show: int
    pieces: list = dataclasses.field(default_factory=list)  # for the launches that start one program
    rewriting: str = "none"
    files: list = dataclasses.field(default_factory=list)  # (role, path on the medium, key) the button needs
    unpack: dict = dataclasses.field(default_factory=dict)
    line: int = 0


@dataclasses.dataclass
class Description:
    path: pathlib.Path
    name: str
    volume: str
    action: str
    content: pathlib.Path
    title: str
    caption: str
    width: int
    height: int
    picture: pathlib.Path
    picture_place: tuple
    icon: pathlib.Path
    product: str
    version: str
    version_numbers: tuple
    buttons: list
    stacking: list  # control names, front to back, the picture last
    lines: object = None

    @property
    def has_unpack(self):
        return any(b.kind == "unpack" for b in self.buttons)


class KeyLines:
    """Where each key of the file stands: TOML readers keep no lines, so the
    file is walked once more for its table headers and the first line of
    each key. Tables of an array ([[button]]) are told apart by their place."""

    HEADER = re.compile(r"^\s*(\[\[?)\s*([A-Za-z0-9_.\- ]+?)\s*\]\]?")
    KEY = re.compile(r"^\s*([A-Za-z0-9_\-]+|\"[^\"]*\")\s*=")

    def __init__(self, text):
        self.lines = {}  # (table path, index, key or None) -> line
        counts = {}
        table, index = "", 0
        in_string = None
        for number, line in enumerate(text.splitlines(), start=1):
            if in_string:
                if line.count(in_string) % 2 == 1:
                    in_string = None
                continue
            header = self.HEADER.match(line)
            if header:
                name = header.group(2).replace(" ", "")
                if header.group(1) == "[[":
                    counts[name] = counts.get(name, -1) + 1
                    table, index = name, counts[name]
                else:
                    parent = name.split(".")[0]
                    table = name
                    index = counts.get(parent, 0) if parent in counts else 0
                self.lines.setdefault((table, index, None), number)
                continue
            key = self.KEY.match(line)
            if key:
                self.lines.setdefault((table, index, key.group(1).strip('"')), number)
            for quote in ('"""', "'''"):
                if line.count(quote) % 2 == 1:
                    in_string = quote
                    break

    def of(self, table, index=0, key=None):
        return self.lines.get((table, index, key)) or self.lines.get((table, index, None)) or 0


class Reader:
    def __init__(self, path):
        self.path = pathlib.Path(path)
        self.shown = str(path)

    def fail(self, line, text):
        raise DescriptionError(self.shown, line, text)

    def read(self):
        try:
            raw = self.path.read_bytes()
        except OSError as error:
            self.fail(0, f"cannot be read: {error.strerror}")
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as error:
            line = raw[:error.start].count(b"\n") + 1
            self.fail(line, "is not UTF-8 text")
        try:
            data = tomllib.loads(text)
        except tomllib.TOMLDecodeError as error:
            found = re.search(r"\(at line (\d+), column (\d+)\)", str(error))
            reason = re.sub(r"\s*\(at line \d+, column \d+\)", "", str(error))
            self.fail(int(found.group(1)) if found else 0, f"not TOML: {reason}")
        self.lines = KeyLines(text)
        return self.check(data)

    # --- values -----------------------------------------------------------

    def line(self, table, index=0, key=None):
        return self.lines.of(table, index, key)

    def unknown_keys(self, table, values, allowed, index=0, what=None):
        for key in values:
            if key not in allowed:
                where = what or f"[{table}]"
                self.fail(self.line(table, index, key), f"unknown key \"{key}\" in {where}; "
                          f"known keys: {', '.join(sorted(allowed))}")

    def string(self, table, values, key, index=0, required=True, default=None, multiline=False):
        if key not in values:
            if required:
                self.fail(self.line(table, index), f"{self.where(table, index)} lacks \"{key}\"")
            return default
        value = values[key]
        line = self.line(table, index, key)
        if not isinstance(value, str):
            self.fail(line, f"\"{key}\" must be a text in double quotes")
        self.check_text(line, key, value, multiline)
        return value

    def check_text(self, line, key, value, multiline):
        if not value.strip():
            self.fail(line, f"\"{key}\" is empty: the window would show nothing")
        allowed = {"\n", "\r"} if multiline else set()
        for ch in value:
            if (ord(ch) < 0x20 or 0x7F <= ord(ch) < 0xA0) and ch not in allowed:
                self.fail(line, f"\"{key}\" holds the control character U+{ord(ch):04X}, "
                          "which the window cannot show" + ("" if multiline else " (a line break has no place here)"))
            if 0xD800 <= ord(ch) <= 0xDFFF or ch in "\uFFFE\uFFFF":
                self.fail(line, f"\"{key}\" holds U+{ord(ch):04X}, which is no character")

    def integer(self, table, values, key, index=0, default=None, minimum=None):
        if key not in values:
            if default is None:
                self.fail(self.line(table, index), f"{self.where(table, index)} lacks \"{key}\"")
            return default
        value = values[key]
        line = self.line(table, index, key)
        if not isinstance(value, int) or isinstance(value, bool):
            self.fail(line, f"\"{key}\" must be a whole number of twips")
        if minimum is not None and value < minimum:
            self.fail(line, f"\"{key}\" must be at least {minimum}")
        if abs(value) > 1_000_000:
            self.fail(line, f"\"{key}\" is out of range")
        return value

    def place(self, table, values, key, index=0):
        value = values[key]
        line = self.line(table, index, key)
        if (not isinstance(value, list) or len(value) != 4
                or not all(isinstance(v, int) and not isinstance(v, bool) for v in value)):
            self.fail(line, f"\"{key}\" must be [left, top, width, height] in twips")
        if value[2] <= 0 or value[3] <= 0:
            self.fail(line, f"\"{key}\" needs a width and a height above 0")
        if any(abs(v) > 1_000_000 for v in value):
            self.fail(line, f"\"{key}\" is out of range")
        return tuple(value)

    def show(self, table, values, key, index, default):
        if key not in values:
            return SHOW_STATES[default]
        value = values[key]
        if value not in SHOW_STATES:
            self.fail(self.line(table, index, key),
                      f"\"{key}\" must be one of {', '.join(SHOW_STATES)}, not {value!r}")
        return SHOW_STATES[value]

    def where(self, table, index):
        return f"button {index + 1}" if table == "button" else f"[{table}]"

    def medium_path(self, table, values, key, index=0, exe=False):
        """A path on the medium, written with "/" from its root: the form that
        command lines on both systems are made from."""
        value = self.string(table, values, key, index)
        line = self.line(table, index, key)
        if value.startswith("/") or re.match(r"^[A-Za-z]:", value) or "\\" in value:
            self.fail(line, f"\"{key}\" must be a path from the medium's root written with \"/\", "
                      f"like \"Utils/program.exe\", not {value!r}")
        parts = value.split("/")
        for part in parts:
            if part in ("", ".", ".."):
                self.fail(line, f"\"{key}\" has an empty, \".\" or \"..\" part: {value!r}")
            bad = sorted({c for c in part if c in WINDOWS_NAME_FORBIDDEN or ord(c) < 0x20})
            if bad:
                self.fail(line, f"\"{key}\" holds {' '.join(repr(c) for c in bad)}, "
                          "which no file name on a medium for Windows may hold")
            if part != part.rstrip(" ."):
                self.fail(line, f"\"{key}\": Windows drops a blank or dot at the end of a name: {part!r}")
        if exe and not value.lower().endswith(".exe"):
            self.fail(line, f"\"{key}\" must name the Windows program (.exe); the Linux launcher "
                      "starts the program of the same name without .exe beside it")
        return value

    def local_file(self, table, values, key, index=0):
        value = self.string(table, values, key, index)
        path = (self.path.parent / value)
        if not path.is_file():
            self.fail(self.line(table, index, key), f"\"{key}\": there is no file {value!r} beside the description")
        return path

    # --- the description --------------------------------------------------

    def check(self, data):
        for table, value in data.items():
            if table not in TOP_TABLES:
                self.fail(self.line(table) or self.line("", 0, table),
                          f"unknown table \"{table}\"; known tables: [medium], [window], [version], [[button]]")
            if table == "button":
                if not isinstance(value, list):
                    self.fail(self.line(table), "buttons are written as [[button]] tables")
            elif not isinstance(value, dict):
                self.fail(self.line("", 0, table), f"\"{table}\" must be a table, [{table}]")
        for table in ("medium", "window", "version"):
            if table not in data:
                self.fail(0, f"the table [{table}] is missing")
        medium, window, version = data["medium"], data["window"], data["version"]
        self.unknown_keys("medium", medium, KEYS["medium"])
        self.unknown_keys("window", window, KEYS["window"])
        self.unknown_keys("version", version, KEYS["version"])

        name = self.string("medium", medium, "name")
        if any(c in WINDOWS_NAME_FORBIDDEN or c == "/" for c in name) or name != name.strip(" ."):
            self.fail(self.line("medium", 0, "name"), "\"name\" names the disc image too: it must be usable as a "
                      f"file name, without / \\ : * ? \" < > |, not {name!r}")
        volume = medium.get("volume", re.sub(r"[^A-Z0-9_]", "_", name.upper())[:32])
        if not isinstance(volume, str) or not ISO_VOLUME.match(volume):
            self.fail(self.line("medium", 0, "volume"), "\"volume\", the disc's label, must be 1 to 32 of A-Z, 0-9 and _")
        action = self.string("medium", medium, "action", required=False, default=f"Abrir o menu de {name}")
        content_name = medium.get("content", "content")
        if not isinstance(content_name, str):
            self.fail(self.line("medium", 0, "content"), "\"content\" must be a folder's name in double quotes")
        content = self.path.parent / content_name
        if not content.is_dir():
            self.fail(self.line("medium", 0, "content"), f"there is no content folder {content_name!r} beside the description")
        for made in MADE_BY_THE_BUILD:
            if find_on_medium(content, made, any_kind=True) is not None:
                self.fail(self.line("medium", 0, "content") or self.line("medium"),
                          f"the content holds {made!r}, which the build makes for every medium: take it out")

        title = self.string("window", window, "title")
        caption = self.string("window", window, "caption", required=False, default=title)
        width = self.integer("window", window, "width", minimum=1)
        height = self.integer("window", window, "height", minimum=1)
        picture = self.local_file("window", window, "picture")
        self.check_picture(picture, self.line("window", 0, "picture"))
        # Without a place of its own the picture fills the window: its control's one-pixel frame
        # (15 twips at 96 dpi) lies just outside the client area, so that the inside, which the
        # launchers fill with the picture, is the whole window, and a picture of the window's size
        # is shown as it is, pixel for pixel, on both systems.
        picture_place = (self.place("window", window, "picture_place") if "picture_place" in window
                         else (-15, -15, width + 30, height + 30))
        icon = self.local_file("window", window, "icon")
        self.check_icon(icon, self.line("window", 0, "icon"))

        product = self.string("version", version, "product")
        version_text = self.string("version", version, "version")
        if not re.fullmatch(r"\d{1,5}(\.\d{1,5}){0,3}", version_text) or any(
                int(p) > 65535 for p in version_text.split(".")):
            self.fail(self.line("version", 0, "version"),
                      "\"version\" must be up to four numbers of 0 to 65535 parted by dots, like \"1.00\"")
        numbers = tuple(int(p) for p in version_text.split(".")) + (0, 0, 0)
        numbers = numbers[:4]

        raw_buttons = data.get("button", [])
        if not raw_buttons:
            self.fail(0, "the description has no [[button]]")
        column = window.get("column", {})
        if not isinstance(column, dict):
            self.fail(self.line("window", 0, "column"), "\"column\" must be a table, [window.column]")
        self.unknown_keys("window.column", column, KEYS["window.column"])
        buttons = self.check_buttons(raw_buttons, width, height, column)
        stacking = self.check_stacking(window, buttons)
        return Description(self.path, name, volume, action, content, title, caption, width, height, picture,
                           picture_place, icon, product, version_text, numbers, buttons, stacking, self.lines)

    def check_picture(self, path, line):
        # Read by the same program that turns it into the launchers' bitmap.
        if path.suffix.lower() not in (".gif", ".png", ".bmp"):
            self.fail(line, f"the picture must be a GIF, PNG or BMP file, not {path.name!r}")
        identify = shutil.which("identify")
        if identify is None:
            self.fail(line, "ImageMagick's identify is needed to read the picture, and is not installed")
        run = subprocess.run([identify, "-format", "%m %w %h\n", str(path)], capture_output=True, text=True)
        fields = run.stdout.split()
        if run.returncode != 0 or len(fields) < 3 or fields[0] not in ("GIF", "PNG", "BMP", "BMP3"):
            said = (run.stderr.strip().splitlines() or ["not a picture"])[0]
            self.fail(line, f"the picture {path.name!r} cannot be read: {said}")

    def check_icon(self, path, line):
        head = path.read_bytes()[:6]
        if len(head) < 6 or head[:4] != b"\0\0\1\0" or head[4:6] == b"\0\0":
            self.fail(line, f"the icon {path.name!r} is not a Windows icon file (.ico)")

    def check_buttons(self, raw_buttons, width, height, column):
        buttons = []
        names = set()
        keys = {}
        col_width = self.integer("window.column", column, "width", default=COLUMN_DEFAULTS["width"], minimum=1)
        col_height = self.integer("window.column", column, "height", default=COLUMN_DEFAULTS["height"], minimum=1)
        gap = self.integer("window.column", column, "gap", default=COLUMN_DEFAULTS["gap"], minimum=0)
        count = len(raw_buttons)
        left = self.integer("window.column", column, "left", default=(width - col_width) // 2)
        top = self.integer("window.column", column, "top",
                           default=(height - (count * col_height + (count - 1) * gap)) // 2)
        for index, values in enumerate(raw_buttons):
            line = self.line("button", index)
            if not isinstance(values, dict):
                self.fail(line, "buttons are written as [[button]] tables")
            self.unknown_keys("button", values, KEYS["button"], index, f"button {index + 1}")
            name = values.get("name", f"button{index + 1}")
            if not isinstance(name, str) or not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]{0,39}", name):
                self.fail(self.line("button", index, "name"),
                          "\"name\" must be a letter, then letters, digits or _ (40 at most)")
            if name in names or name == "Picture1":
                self.fail(self.line("button", index, "name"), f"there is already a control named \"{name}\"")
            names.add(name)
            text = self.string("button", values, "text", index)
            key = ""
            if "key" in values:
                key = self.string("button", values, "key", index)
                kline = self.line("button", index, "key")
                if len(key) != 1 or not key.isalnum():
                    self.fail(kline, "\"key\", the access key, must be one letter or digit")
                if key.casefold() not in text.casefold():
                    self.fail(kline, f"the access key {key!r} is not a letter of the text {text!r}")
                if key.casefold() in keys:
                    self.fail(kline, f"the access key {key!r} is already the key of \"{keys[key.casefold()]}\"")
                keys[key.casefold()] = name
            if "place" in values:
                place = self.place("button", values, "place", index)
            else:
                place = (left, top + index * (col_height + gap), col_width, col_height)
            pline = self.line("button", index, "place")
            l, t, w, h = place
            if l < 0 or t < 0 or l + w > width or t + h > height:
                self.fail(pline, f"button \"{name}\" at {list(place)} lies outside the window "
                          f"({width} x {height} twips)")
            for other in buttons:
                ol, ot, ow, oh = other.place
                if l < ol + ow and ol < l + w and t < ot + oh and ot < t + h:
                    self.fail(pline, f"button \"{name}\" at {list(place)} lies over button \"{other.name}\" "
                              f"at {list(other.place)}")
            kind = self.string("button", values, "kind", index)
            if kind not in KIND_KEYS:
                self.fail(self.line("button", index, "kind"),
                          f"unknown kind {kind!r}; the kinds are {', '.join(KIND_KEYS)}")
            for k in values:
                if k in KEYS["button"] - {"name", "text", "key", "place", "kind"} and k not in KIND_KEYS[kind]:
                    self.fail(self.line("button", index, k), f"\"{k}\" has no meaning for a button of kind {kind!r}")
            for k in REQUIRED_KIND_KEYS[kind]:
                if k not in values:
                    self.fail(line, f"button \"{name}\" of kind {kind!r} lacks \"{k}\"")
            button = Button(name, text, key, place, kind, 1, line=line)
            self.check_action(button, values, index)
            buttons.append(button)
        return buttons

    def check_action(self, button, values, index):
        kind = button.kind
        if kind == "system-document":
            program = values["program"]
            if program not in SYSTEM_PROGRAMS:
                self.fail(self.line("button", index, "program"),
                          f"a system-document opens with one of {', '.join(SYSTEM_PROGRAMS)}, not {program!r}")
            document = self.medium_path("button", values, "document", index)
            start, button.rewriting = SYSTEM_PROGRAMS[program]
            button.pieces = start + [("L", " "), ("Q", ""), ("F", ""), ("L", windows_path(document)), ("Q", "")]
            button.files = [("document", document, "document")]
            button.show = self.show("button", values, "show", index, "normal")
        elif kind == "medium-document":
            program = self.medium_path("button", values, "program", index, exe=True)
            document = self.medium_path("button", values, "document", index)
            button.pieces = [("F", ""), ("L", windows_path(program)), ("L", " "), ("Q", ""), ("F", ""),
                             ("L", windows_path(document)), ("Q", "")]
            button.files = [("program", program, "program"), ("document", document, "document")]
            button.show = self.show("button", values, "show", index, "normal")
        elif kind == "program":
            program = self.medium_path("button", values, "program", index, exe=True)
            button.pieces = [("F", ""), ("L", windows_path(program))]
            button.files = [("program", program, "program")]
            button.show = self.show("button", values, "show", index, "normal")
        else:
            archive = self.medium_path("button", values, "archive", index)
            folder = self.string("button", values, "folder", index)
            fline = self.line("button", index, "folder")
            if (any(c in WINDOWS_NAME_FORBIDDEN or c == "/" for c in folder) or folder in (".", "..")
                    or folder != folder.rstrip(" .")):
                self.fail(fline, f"\"folder\" must be the name of one new folder, without / \\ : * ? \" < > |, "
                          f"not {folder!r}")
            program = self.medium_path("button", values, "program", index, exe=True)
            if "/" in program:
                self.fail(self.line("button", index, "program"),
                          f"\"program\" must be a file at the top of the archive, like \"zuk.exe\", not {program!r}")
            button.unpack = {
                "tool": windows_path(UNZIP_TOOL), "archive": windows_path(archive), "folder": folder,
                "program": program.replace("/", "\\"),
                "prompt": self.string("button", values, "prompt", index),
                "question": self.string("button", values, "question", index, multiline=True),
                "warning": self.string("button", values, "warning", index, multiline=True),
                "tool_show": self.show("button", values, "show", index, "normal"),
                "program_show": self.show("button", values, "program_show", index, "maximized"),
                "program_in_archive": program,
            }
            button.show = button.unpack["tool_show"]
            button.files = [("archive", archive, "archive")]

    def check_stacking(self, window, buttons):
        names = [b.name for b in buttons]
        if "stacking" not in window:
            return names + ["Picture1"]
        line = self.line("window", 0, "stacking")
        stacking = window["stacking"]
        if not isinstance(stacking, list) or not all(isinstance(n, str) for n in stacking):
            self.fail(line, "\"stacking\" must be a list of the buttons' names, front to back")
        for n in stacking:
            if n not in names:
                self.fail(line, f"\"stacking\" names {n!r}, which is no button")
        if sorted(stacking) != sorted(names):
            missing = [n for n in names if n not in stacking] or [n for n in stacking if stacking.count(n) > 1]
            self.fail(line, f"\"stacking\" must name every button once; see {', '.join(missing)}")
        return list(stacking) + ["Picture1"]


def windows_path(medium_path):
    """A path from the medium's root as command lines on Windows write it."""
    return "\\" + medium_path.replace("/", "\\")


def read(path):
    return Reader(path).read()


def check_files(description, medium):
    """The files the buttons need, looked for on `medium` (the content folder,
    or the assembled medium), with the archive's program inside its archive."""
    medium = pathlib.Path(medium)
    shown = str(description.path)
    for index, button in enumerate(description.buttons):
        for role, path, key in button.files:
            line = description.lines.of("button", index, key)
            found = find_on_medium(medium, path)
            if found is None:
                raise DescriptionError(shown, line, f"button \"{button.name}\": the {role} {path!r} is not on the medium")
            if key == "archive":
                check_archive(shown, line, button, found)


def find_on_medium(medium, path, any_kind=False):
    """The file at `path` on the medium (or, with any_kind, a folder too), its
    names compared as Windows compares them."""
    here = medium
    for part in path.split("/"):
        if not here.is_dir():
            return None
        match = [p for p in here.iterdir() if p.name == part] or [
            p for p in here.iterdir() if p.name.casefold() == part.casefold()]
        if not match:
            return None
        here = match[0]
    return here if here.is_file() or any_kind else None


def check_archive(shown, line, button, archive):
    wanted = button.unpack["program_in_archive"]
    try:
        with zipfile.ZipFile(archive) as z:
            names = [n.rstrip("/") for n in z.namelist()]
    except (zipfile.BadZipFile, OSError) as error:
        raise DescriptionError(shown, line, f"button \"{button.name}\": the archive cannot be read: {error}")
    if wanted.casefold() not in (n.casefold() for n in names):
        raise DescriptionError(shown, line, f"button \"{button.name}\": the archive holds no {wanted!r}")
