#!/usr/bin/python3
"""The x86_64 twin's window, for the i686 set to compare with: the x86_64
Setup.exe under this machine's 64-bit Wine, in the Wine suite's prefix, on a
display of the same size. Writes the screen to SHOT and prints one line of
JSON: the window as the probe describes it, and how its process ran its image
(which shows the check of tests/wine_i686 telling the two builds apart).

usage: twin_window.py SHOT   (with the Wine suite's environment)
"""

import json
import os
import pathlib
import sys

os.environ["ZUK_WINE_ARCH"] = "x86_64"
os.environ.pop("ZUK_WINE_USERLAND_COMMANDS", None)
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "wine"))

import images  # noqa: E402
import winetest  # noqa: E402


def main():
    shot = pathlib.Path(sys.argv[1])
    with winetest.WineRun("i686_twin") as wine:
        window = wine.start_setup()
        wine.xdotool("mousemove", "0", "0")
        wine.screenshot(shot)
        ran = images.what_ran(wine.medium / "Setup.exe", None)
    print(json.dumps({"window": window, "ran": ran}))


if __name__ == "__main__":
    main()
