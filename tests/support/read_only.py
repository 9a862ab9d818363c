"""A folder that no one may write into while a block runs, for the unzip
tools' tests on both systems."""

import os
import shutil
import subprocess


class read_only:
    """A folder that no one may write into while the block runs: without
    write permission, or for root, who ignores that, marked immutable."""

    def __init__(self, folder):
        self.folder = folder
        self.how = None

    def __enter__(self):
        if os.geteuid() != 0:
            self.folder.chmod(0o555)
            self.how = "chmod"
        elif shutil.which("chattr") and subprocess.run(["chattr", "+i", str(self.folder)],
                                                       capture_output=True).returncode == 0:
            self.how = "chattr"
        return self.how

    def __exit__(self, *exc):
        if os.geteuid() != 0:
            self.folder.chmod(0o755)
        elif shutil.which("chattr"):
            subprocess.run(["chattr", "-i", str(self.folder)], capture_output=True)
        return False
