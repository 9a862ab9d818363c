#!/usr/bin/python3
"""Setup reads its pictures with QtGui's own readers: starting it loads no
image plugin (nor the libraries behind them), which would slow the start.

The dynamic loader reports every library it opens (LD_DEBUG=files); Setup
runs on Qt's offscreen platform until its window is up and is then ended.

usage: no_image_plugins.py <Setup>
"""
import os
import subprocess
import sys
import tempfile

SHOWN_AFTER_S = 3


def main() -> int:
    setup = sys.argv[1]
    with tempfile.TemporaryDirectory() as runtime:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LD_DEBUG="files", XDG_RUNTIME_DIR=runtime)
        process = subprocess.Popen([setup], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            _, report = process.communicate(timeout=SHOWN_AFTER_S)
            print(f"Setup ended by itself (status {process.returncode}):\n{report[-2000:]}")
            return 1
        except subprocess.TimeoutExpired:
            process.kill()
            _, report = process.communicate()
    opened = {line.split("file=", 1)[1].split()[0] for line in report.splitlines() if "file=" in line}
    if not any("platforms/libqoffscreen" in name for name in opened):
        print("the report does not show Setup's own start (no platform plugin opened):\n" + report[-2000:])
        return 1
    plugins = sorted(name for name in opened if "/imageformats/" in name)
    for name in plugins:
        print(f"Setup opened the image plugin {name}")
    return 1 if plugins else 0


if __name__ == "__main__":
    sys.exit(main())
