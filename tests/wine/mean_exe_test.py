"""mean.exe under Wine, as a user meets it: the window Form1 with its four
photographs, a mean typed in and computed, a wrong entry refused in the error
box, and closing with exit code 0. Wine draws on a private Xvfb with openbox.

usage: mean_exe_test.py MEAN_EXE WINE_RUN [ITS ARGUMENTS ...]"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from x11session import Failure, Session, wait_until  # noqa: E402

WINE_RUN = None
MEAN_EXE = None
# Under Wine the first window of a fresh server takes a few seconds.
START_TIMEOUT = 60
YELLOW = (255, 255, 0)
# Client-area rectangles from the window description (left, top, width, height).
PICTURES = {"Image1": (24, 16, 100, 153), "Image2": (144, 16, 100, 153),
            "Image4": (264, 16, 100, 153), "Image3": (48, 248, 100, 97)}
EDITS = [(448, 24, 57, 21), (448, 64, 57, 21), (448, 104, 57, 21), (448, 144, 57, 21)]
EDIT5 = (440, 176, 65, 21)
BUTTON1 = (392, 224, 97, 33)


def centre(rectangle):
    left, top, width, height = rectangle
    return left + width // 2, top + height // 2


class MeanExe:
    """One mean.exe under Wine on the session's display."""

    def __init__(self, session, locale, maximised=False, program=None, arguments=()):
        self.session = session
        self.log = tempfile.TemporaryFile(mode="w+")
        # As a user starts it: no Qt settings of the test session's own.
        env = {name: value for name, value in session.env.items()
               if not name.startswith("QT_")}
        env.update(MEAN_WINE_DISPLAY=session.display, LC_ALL=locale, LANG=locale)
        # Wine's start passes /max on as the show command of the start-up
        # information, as Explorer does for a shortcut set to run maximised;
        # /wait hands the program's exit code back.
        program = program or MEAN_EXE
        command = WINE_RUN + [program, *arguments]
        if maximised:
            command = WINE_RUN + ["start", "/wait", "/max", "/unix", os.path.abspath(program)]
        self.process = subprocess.Popen(command, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def window(self, name, timeout=15.0, owner=None):
        """The first managed window with this title (and owned by owner). Wine's
        windows carry Wine's process id, not the launcher's, so the title is
        what tells them apart; the error box has the task bar entry's title."""
        def probe():
            if self.process.poll() is not None:
                raise Failure(f"mean.exe ended with {self.process.returncode} before "
                              f"showing {name!r}; output:\n{self.output()}")
            for window in self.session.client_list():
                if self.session.text_property(window, "_NET_WM_NAME") != name:
                    continue
                owners = [int(w, 16) for w in
                          self.session.window_property(window, "WM_TRANSIENT_FOR")]
                if owner is None or int(owner) in owners:
                    return window
            return None
        return wait_until(f"a window {name!r}", probe, timeout)

    def end(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, 15)
            self.process.wait()
        self.log.close()


class Screen:
    """The root window's pixels, read once."""

    def __init__(self, session):
        self.width, self.height = (int(v) for v in session.x(
            "xdpyinfo").split("dimensions:")[1].split()[0].split("x"))
        self.pixels = subprocess.run(
            ["import", "-window", "root", "-depth", "8", "rgb:-"], env=session.env,
            capture_output=True, check=True).stdout

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 3])

    def region(self, left, top, width, height):
        return [self.pixel(x, y) for y in range(top, top + height)
                for x in range(left, left + width)]


class MeanExeTest(unittest.TestCase):
    def setUp(self):
        self.session = Session("1024x768").__enter__()
        self.programs = []

    def tearDown(self):
        for program in self.programs:
            program.end()
        self.session.__exit__(None, None, None)

    def start(self, locale="C.UTF-8", maximised=False, **kwargs):
        program = MeanExe(self.session, locale, maximised, **kwargs)
        self.programs.append(program)
        window = program.window("Form1", START_TIMEOUT)
        self.session.activate(window)
        # Keys sent before Wine has taken the focus for the window are lost.
        wait_until("Form1 to be active", lambda: self.session.active_window() == window)
        time.sleep(0.5)
        return program, window

    def client_point(self, window, point):
        x, y, _, _ = self.session.client_geometry(window)
        return x + point[0], y + point[1]

    def click(self, window, point):
        x, y = self.client_point(window, point)
        self.session.xdotool("mousemove", str(x), str(y), "click", "1")

    def type_into(self, window, rectangle, text):
        self.click(window, centre(rectangle))
        self.session.xdotool("key", "--clearmodifiers", "ctrl+a", "BackSpace")
        self.session.xdotool("type", "--delay", "20", "--", text)

    def copied(self, window, keys):
        """What the window puts on the clipboard for the keys (Wine hands the
        Windows clipboard to X as CLIPBOARD)."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"],
                       env=self.session.env, check=True)
        self.session.key(window, *keys)

        def probe():
            result = subprocess.run(["xclip", "-selection", "clipboard", "-o"],
                                    env=self.session.env, capture_output=True, text=True,
                                    timeout=10)
            return result.returncode == 0 and result.stdout
        return wait_until("text on the clipboard", probe, timeout=10)

    def edit5_text(self, window):
        self.click(window, centre(EDIT5))
        return self.copied(window, ["ctrl+a", "ctrl+c"]).strip()

    def compute(self, window, values):
        for rectangle, value in zip(EDITS, values):
            self.type_into(window, rectangle, value)
        self.click(window, centre(BUTTON1))

    def test_pictures_are_shown(self):
        program, window = self.start()
        screen = Screen(self.session)
        for name, (left, top, width, height) in PICTURES.items():
            x, y = self.client_point(window, (left, top))
            pixels = screen.region(x, y, width, height)
            covered = sum(1 for p in pixels if p != YELLOW) / len(pixels)
            # A photograph shrunk into its box, not an empty yellow box nor one colour.
            self.assertGreater(covered, 0.6, f"{name}: {covered:.0%} of the box is drawn")
            self.assertGreater(len(set(pixels)), 200, f"{name}: {len(set(pixels))} colours")
        corner = screen.pixel(*self.client_point(window, (8, 200)))
        self.assertEqual(corner, YELLOW, "the window's own background")

    def test_mean_written_into_edit5(self):
        program, window = self.start()
        self.compute(window, ["1", "2", "3", "4"])
        self.assertEqual(self.edit5_text(window), "2.5")
        self.compute(window, ["$10", "0x10", "-1", "x1F"])
        self.assertEqual(self.edit5_text(window), "15.5")

    def test_users_decimal_separator(self):
        program, window = self.start("uk_UA.UTF-8")
        self.compute(window, ["1", "2", "3", "4"])
        self.assertEqual(self.edit5_text(window), "2,5")

    def test_wrong_entry_shows_the_error_box(self):
        program, window = self.start()
        self.compute(window, ["1", "2", "3", "4"])
        self.compute(window, ["1", "abc", "3", "4"])
        box = program.window("mean", owner=window)
        # Ctrl+C in a Windows message box copies its caption and text.
        text = self.copied(box, ["ctrl+c"])
        self.assertIn("'abc' is not a valid integer value.", text)
        self.session.key(box, "Return")
        wait_until("the error box to close", lambda: box not in self.session.client_list())
        self.assertEqual(self.edit5_text(window), "2.5")

    def test_qt_options_change_nothing(self):
        # The layout's direction, the window's size, the first window's title.
        program, window = self.start(arguments=["-reverse", "-qwindowgeometry", "300x200+10+10",
                                                "-qwindowtitle", "Other"])
        self.assertGreater(self.session.client_geometry(window)[2], 300)
        screen = Screen(self.session)
        x, y = self.client_point(window, centre(PICTURES["Image1"]))
        self.assertNotEqual(screen.pixel(x, y), YELLOW, "Image1 is where the layout puts it")
        self.session.key(window, "alt+F4")
        self.assertEqual(program.process.wait(30), 0, program.output())

    def test_empty_title_gives_the_error_box_no_caption(self):
        # Beside mean.exe, where the libraries are.
        hidden = os.path.join(os.path.dirname(os.path.abspath(MEAN_EXE)), ".hidden.exe")
        shutil.copy(MEAN_EXE, hidden)
        self.addCleanup(os.remove, hidden)
        program, window = self.start(program=hidden)
        self.click(window, centre(BUTTON1))
        box = program.window("", owner=window)
        self.assertEqual(self.session.text_property(box, "WM_NAME"), "")
        text = self.copied(box, ["ctrl+c"])
        self.assertIn("'' is not a valid integer value.", text)
        self.session.key(box, "Return")
        wait_until("the error box to close", lambda: box not in self.session.client_list())
        self.session.key(window, "alt+F4")
        self.assertEqual(program.process.wait(30), 0, program.output())

    def test_started_maximised(self):
        program, window = self.start(maximised=True)
        wait_until("Form1 maximised", lambda: {"_NET_WM_STATE_MAXIMIZED_VERT",
                                               "_NET_WM_STATE_MAXIMIZED_HORZ"}
                   <= self.session.net_wm_state(window))
        # Maximising moves no control: the first picture keeps its place.
        screen = Screen(self.session)
        x, y = self.client_point(window, centre(PICTURES["Image1"]))
        self.assertNotEqual(screen.pixel(x, y), YELLOW)
        self.session.key(window, "alt+F4")
        self.assertEqual(program.process.wait(30), 0, program.output())

    def test_closing_ends_with_exit_code_0(self):
        program, window = self.start()
        self.session.key(window, "alt+F4")
        try:
            status = program.process.wait(30)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running after closing; windows: "
                          f"{self.session.describe_windows()}")
        self.assertEqual(status, 0, program.output())


if __name__ == "__main__":
    MEAN_EXE, WINE_RUN = sys.argv[1], sys.argv[2:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
