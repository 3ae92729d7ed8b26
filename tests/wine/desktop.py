"""Runs one command with a private X desktop for Wine: Xvfb on a display it
picks itself, with openbox managing it, named to the command in
MEAN_WINE_DISPLAY (tools/windows/wine-run reads it). Wine hands window
activation to the window manager; without one, every window waits about two
seconds to become active.

usage: desktop.py COMMAND [ARGUMENTS ...]   (exits with the command's code)"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from x11session import run_on_desktop  # noqa: E402


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    return run_on_desktop(argv[1:], "1280x1024", display_variable="MEAN_WINE_DISPLAY")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
