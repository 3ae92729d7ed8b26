"""The main window on a real X server with openbox: where and how large its
frame is, how it starts, how it closes, and what the task bar sees.

usage: window_test.py PROGRAM [unittest arguments, e.g. Geometry]"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from x11session import Failure, Session, wait_until

PROGRAM = None
APP_ID = "io.github.meanapp.Mean"
DESIGNED_FRAME = (192, 114, 696, 480)
MAXIMISED = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}


def wait_designed_frame(session, window):
    """The outer frame settles at its designed place and size once the window
    manager has framed the window and the program has fitted its client."""
    def probe():
        outer = session.outer_geometry(window)
        return outer == DESIGNED_FRAME and outer
    try:
        wait_until("the designed outer frame", probe, timeout=10)
    except Failure:
        raise Failure(f"outer frame {session.outer_geometry(window)} "
                      f"(frame window {session.frame_window_geometry(window)}, "
                      f"client {session.client_geometry(window)}, extents "
                      f"{session.window_property(window, '_NET_FRAME_EXTENTS')}), "
                      f"expected {DESIGNED_FRAME}")
    return session.outer_geometry(window)


def wait_state(session, window, what, accept):
    def probe():
        return accept(session.wm_state(window), session.net_wm_state(window))
    try:
        wait_until(what, probe, timeout=10)
    except Failure:
        raise Failure(f"window not {what}: WM_STATE {session.wm_state(window)}, "
                      f"_NET_WM_STATE {sorted(session.net_wm_state(window))}")


def is_normal(wm_state, net_state):
    return wm_state == "Normal" and not (net_state & (MAXIMISED | {"_NET_WM_STATE_HIDDEN"}))


def is_maximised(wm_state, net_state):
    return wm_state == "Normal" and MAXIMISED <= net_state and \
        "_NET_WM_STATE_HIDDEN" not in net_state


def is_iconic(wm_state, net_state):
    return wm_state == "Iconic" or "_NET_WM_STATE_HIDDEN" in net_state


def unmaximise(session, window):
    """A double click on the title bar, once openbox has finished animating the
    frame (clicks during the animation are lost)."""
    screen = tuple(int(v) for v in re.search(
        r"dimensions:\s*(\d+)x(\d+)", session.x("xdpyinfo")).groups())
    wait_until("the frame to cover the screen",
               lambda: session.frame_window_geometry(window)[2:] == screen, timeout=5)
    for attempt in range(2):
        session.xdotool("mousemove", "200", "8", "click", "--repeat", "2", "--delay", "80", "1")
        try:
            wait_state(session, window, "normal", is_normal)
            return
        except Failure:
            if attempt == 1 or not is_maximised(session.wm_state(window),
                                                session.net_wm_state(window)):
                raise


class Geometry(unittest.TestCase):
    def check_frame(self, screen):
        with Session(screen) as session:
            program = session.run(PROGRAM)
            window = program.wait_window("Form1")
            wait_designed_frame(session, window)
            frame = session.frame_window_geometry(window)
            self.assertEqual(frame, DESIGNED_FRAME,
                             f"the window manager's frame window stands at {frame}")
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_frame_at_designed_place_and_size(self):
        self.check_frame("1024x768")

    def test_frame_kept_when_partly_off_screen(self):
        # 192 + 696 and 114 + 480 both lie beyond a 640 x 480 screen.
        self.check_frame("640x480")


class Names(unittest.TestCase):
    def test_title_bar_and_task_bar_texts(self):
        with Session() as session:
            program = session.run(PROGRAM)
            window = program.wait_window()
            self.assertEqual(session.text_property(window, "_NET_WM_NAME"), "Form1")
            icon_name = session.text_property(window, "_NET_WM_ICON_NAME") or \
                session.text_property(window, "WM_ICON_NAME")
            self.assertEqual(icon_name, "mean", "the task bar text is the application title")
            icon = session.x("xprop", "-id", str(window), "_NET_WM_ICON")
            self.assertIn("Icon (32 x 32)", icon, "the program icon is given to the task bar")
            # The shell finds the desktop entry by the class.
            self.assertEqual(session.window_property(window, "WM_CLASS"),
                             ['"mean"', f'"{APP_ID}"'])
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_empty_title_gives_the_error_box_no_caption(self):
        folder = tempfile.mkdtemp(prefix="mean-name-")
        try:
            path = os.path.join(folder, ".hidden")
            shutil.copy(PROGRAM, path)
            with Session() as session:
                program = session.run(path)
                window = program.wait_window("Form1")
                wait_designed_frame(session, window)
                x, y, _, _ = session.client_geometry(window)
                # Button1, with every box empty.
                session.xdotool("mousemove", str(x + 440), str(y + 240), "click", "1")
                box = wait_until("the error box", lambda: [
                    w for w in program.windows() if w != window])[0]
                for name in ("_NET_WM_NAME", "WM_NAME"):
                    self.assertEqual(session.text_property(box, name), "", name)
                self.assertEqual(session.window_property(box, "WM_CLASS"),
                                 ['".hidden"', f'"{APP_ID}"'])
                self.assertEqual(session.text_property(window, "_NET_WM_NAME"), "Form1")
                session.key(box, "Return")
                wait_until("the box to close", lambda: program.windows() == [window])
                session.key(window, "alt+F4")
                program.expect_exit(0)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


    def test_file_name_outside_ascii(self):
        # The task bar text is made from the file name as the file system
        # spells it (UTF-8), by the same rules as an ASCII name.
        cases = [("ПРОГРАМА.bin", "Програма"), ("Äpfel.Birnen.exe", "Äpfel"), ("日本語", "日本語")]
        folder = tempfile.mkdtemp(prefix="mean-name-")
        try:
            with Session() as session:
                for name, title in cases:
                    with self.subTest(name=name):
                        path = os.path.join(folder, name)
                        shutil.copy(PROGRAM, path)
                        program = session.run(path)
                        window = program.wait_window("Form1")
                        self.assertEqual(session.text_property(window, "_NET_WM_ICON_NAME"), title)
                        self.assertEqual(session.window_property(window, "WM_CLASS")[1:],
                                         [f'"{APP_ID}"'])
                        session.key(window, "alt+F4")
                        program.expect_exit(0)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


class Closing(unittest.TestCase):
    def test_alt_f4_ends_with_zero(self):
        with Session() as session:
            program = session.run(PROGRAM)
            window = program.wait_window("Form1")
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_two_copies_side_by_side(self):
        with Session() as session:
            first = session.run(PROGRAM)
            first_window = first.wait_window("Form1")
            second = session.run(PROGRAM)
            second_window = second.wait_window("Form1")
            self.assertNotEqual(first_window, second_window)
            entries = session.client_list()
            for window in (first_window, second_window):
                self.assertIn(window, entries, session.describe_windows())
                self.assertNotIn("_NET_WM_STATE_SKIP_TASKBAR", session.net_wm_state(window))
                self.assertEqual(session.text_property(window, "_NET_WM_ICON_NAME"), "mean")
            self.assertEqual(len(first.windows()), 1, session.describe_windows())
            self.assertEqual(len(second.windows()), 1, session.describe_windows())
            wait_designed_frame(session, second_window)
            session.key(second_window, "alt+F4")
            second.expect_exit(0)
            self.assertIsNone(first.process.poll(), "closing one copy ended the other")
            session.key(first_window, "alt+F4")
            first.expect_exit(0)


class StartRequest(unittest.TestCase):
    def test_maximised(self):
        with Session() as session:
            program = session.run(PROGRAM, MEAN_SHOW_COMMAND="3")
            window = program.wait_window("Form1")
            wait_state(session, window, "maximised", is_maximised)
            wait_until("the maximised window to be active",
                       lambda: session.active_window() == window, timeout=5)
            # Minimised and restored, it comes back maximised.
            session.xdotool("windowminimize", "--sync", str(window))
            wait_state(session, window, "minimised", is_iconic)
            session.activate(window)
            wait_state(session, window, "maximised again", is_maximised)
            # Leaving the maximised state gives the designed frame.
            unmaximise(session, window)
            wait_designed_frame(session, window)
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_minimised_then_restored_normal(self):
        with Session() as session:
            program = session.run(PROGRAM, MEAN_SHOW_COMMAND="7")
            window = program.wait_window("Form1")
            wait_state(session, window, "minimised", is_iconic)
            self.assertNotEqual(session.active_window(), window,
                                "a window started minimised must not be active")
            session.activate(window)
            wait_state(session, window, "normal", is_normal)
            wait_designed_frame(session, window)
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_other_requests_start_normal(self):
        for request in ("", "1", "2", "abc"):
            with self.subTest(request=request), Session() as session:
                program = session.run(PROGRAM, MEAN_SHOW_COMMAND=request)
                window = program.wait_window("Form1")
                wait_state(session, window, "normal", is_normal)
                wait_designed_frame(session, window)
                session.key(window, "alt+F4")
                program.expect_exit(0)

    def test_minimise_and_restore_normal_window(self):
        with Session() as session:
            program = session.run(PROGRAM)
            window = program.wait_window("Form1")
            wait_designed_frame(session, window)
            session.xdotool("windowminimize", "--sync", str(window))
            wait_state(session, window, "minimised", is_iconic)
            session.activate(window)
            wait_state(session, window, "normal", is_normal)
            wait_designed_frame(session, window)
            session.key(window, "alt+F4")
            program.expect_exit(0)


class Arguments(unittest.TestCase):
    # Options Qt would read from its arguments, each with what it would change:
    # the direction of the whole layout, the window's place and size, the
    # platform (offscreen: no window on the display, and no end), the first
    # window's title, the window class.
    QT_OPTIONS = [["-reverse"], ["-qwindowgeometry", "300x200+10+10"],
                  ["-platform", "offscreen"], ["-qwindowtitle", "Other"], ["-name", "other"]]

    def shown(self, session, program):
        """The window once settled: its class and what its left part shows."""
        window = program.wait_window("Form1")
        wait_designed_frame(session, window)
        last = [None]
        def settled():
            previous, last[0] = last[0], client_pixels(session, window)
            return previous == last[0]
        wait_until("the window's pictures to settle", settled, timeout=10, interval=0.3)
        return window, session.window_property(window, "WM_CLASS"), last[0]

    def test_the_window_is_the_same_whatever_the_arguments(self):
        with Session() as session:
            plain = session.run(PROGRAM)
            window, window_class, pixels = self.shown(session, plain)
            session.key(window, "alt+F4")
            plain.expect_exit(0)
            for arguments in self.QT_OPTIONS + [["anything", "--help"]]:
                with self.subTest(arguments=arguments):
                    program = session.run(PROGRAM, *arguments)
                    window, other_class, other_pixels = self.shown(session, program)
                    self.assertEqual(other_class, window_class)
                    self.assertTrue(other_pixels == pixels, "the window's content differs")
                    session.key(window, "alt+F4")
                    program.expect_exit(0)

    def test_no_display_ends_even_when_offscreen_is_asked_for(self):
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        result = subprocess.run([PROGRAM, "-platform", "offscreen"], env=environment,
                                capture_output=True, text=True, timeout=20)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("cannot open a display", result.stderr)


class Keys(unittest.TestCase):
    def test_no_key_scrolls_the_window(self):
        # Shrunk so that both scroll bars show; the focus scrolls each control into
        # view, and from there no key may move the content: the left part of the
        # client area, away from the focused control's caret, stays as it was.
        with Session() as session:
            program = session.run(PROGRAM)
            window = program.wait_window("Form1")
            wait_designed_frame(session, window)
            session.xdotool("windowsize", "--sync", str(window), "300", "110")
            for focus, moves, keys in (
                    ("Edit3", ["Tab", "Tab"], ["Up", "Down", "Page_Up", "Page_Down",
                                              "shift+Up", "shift+Page_Down"]),
                    ("Button1", ["Tab", "Tab", "Tab"], ["Page_Up", "Page_Down"])):
                session.key(window, *moves)
                time.sleep(0.5)
                before = client_pixels(session, window)
                for key in keys:
                    session.key(window, key)
                    time.sleep(0.3)
                    self.assertTrue(client_pixels(session, window) == before,
                                    f"{key} in {focus} moved the window's content")
            session.key(window, "alt+F4")
            program.expect_exit(0)


class Pictures(unittest.TestCase):
    def test_tall_pictures_fill_their_boxes_at_line_height_11(self):
        # At 84 dots per inch the window font's line height is 11: the tall boxes
        # become 85 x 129, and 129 x 2/3 lies just below 86, so each picture is
        # drawn 85 x 129 with no row of the yellow background below it.
        with Session() as session:
            program = session.run(PROGRAM, QT_FONT_DPI="84")
            window = program.wait_window("Form1")
            wait_designed_frame(session, window)
            time.sleep(0.5)
            x, y, _, _ = session.client_geometry(window)
            for name, left in (("Image1", 20), ("Image4", 223)):
                column = x + left + 42
                self.assertNotEqual(pixel(session, column, y + 14 + 128), YELLOW,
                                    f"the last row of {name}'s box is not drawn")
                self.assertEqual(pixel(session, column, y + 14 + 129), YELLOW,
                                 f"{name} is drawn beyond its box")
            session.key(window, "alt+F4")
            program.expect_exit(0)


YELLOW = b"\xff\xff\x00"


def pixel(session, x, y):
    return subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                           "rgb:-"],
                          env=session.env, capture_output=True, check=True,
                          timeout=20).stdout


def client_pixels(session, window):
    """The left 150 columns of the client area, without the scroll bars."""
    x, y, width, height = session.client_geometry(window)
    crop = f"150x{height - 20}+{x}+{y}"
    return subprocess.run(["import", "-window", "root", "-crop", crop, "rgb:-"],
                          env=session.env, capture_output=True, check=True,
                          timeout=20).stdout


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
