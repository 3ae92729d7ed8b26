"""The program and its error box under the compositors desktop users run: GNOME's
mutter and KDE's KWin, each nested in its own X server, and weston with a seat.
Input comes from xdotool, what the program asked and was told from its own
protocol log (WAYLAND_DEBUG), what the user sees from screenshots.

usage: desktop_test.py PROGRAM APP_ID [unittest arguments]
MEAN_SCREENSHOTS=folder keeps the screenshots there for a person to look at."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))

from nestedsession import KWin as KWinSession, Mutter as MutterSession, colour_box  # noqa: E402
from westonsession import Weston  # noqa: E402
from x11session import Failure, wait_until  # noqa: E402

PROGRAM = None
APP_ID = None
DESIGNED_SIZE = (696, 480)
YELLOW = (255, 255, 0)
# The classic look's face colour: the error box's whole client area.
FACE = (192, 192, 192)
# Breeze's title bar, as KWin draws it around each window.
BREEZE_TITLE = (239, 240, 241)
# Buttons of KWin's Breeze frame, from the frame's top-right corner.
BREEZE_CLOSE = (-18, 18)
BREEZE_MINIMISE = (-48, 18)
# Buttons of Qt's own title bar, from the frame's top-right corner, and its
# frame around the client area (left, top, right, bottom).
QT_CLOSE = (-18, 14)
QT_MAXIMISE = (-41, 14)
QT_MARGINS = (3, 30, 3, 3)


def keep_screenshot(name):
    folder = os.environ.get("MEAN_SCREENSHOTS")
    return os.path.join(folder, name) if folder else None


def sent(program, interface, name, object_id=None, after=0):
    """The requests the program sent, from message index `after` on."""
    return [m for m in program.messages()[after:] if m.sent and m.interface == interface and
            m.name == name and (object_id is None or m.id == object_id)]


class DesktopCase(unittest.TestCase):
    """One compositor for the class; one copy of the program per test."""

    session_class = None

    @classmethod
    def setUpClass(cls):
        cls.session = cls.session_class().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def start(self):
        self.program = self.session.run(PROGRAM, protocol=True)
        self.addCleanup(self.program.end)
        wait_until("the main window's title", lambda: self.program.toplevel("Form1"))
        self.client = wait_until("the main window on the screen", self.main_client_area,
                                 timeout=10)
        return self.program

    def main_client_area(self):
        """Form1's client area on the screen: its yellow."""
        if self.program.process.poll() is not None:
            raise Failure(f"the program ended with {self.program.process.returncode}:\n"
                          f"{self.program.output()[-3000:]}")
        return colour_box(self.session.screenshot(), YELLOW, in_row=100)

    def box_over_the_window(self, keep_as=None):
        """The error box's client area where it lies over Form1's; None when none does."""
        shot = self.session.screenshot(keep_as)
        return colour_box(shot, FACE, area=self.client, in_row=150, in_column=30)

    def open_error_box(self):
        """Types a text that is no number into the first box and asks for the mean."""
        x1, y1, x2, y2 = self.client
        self.session.click(x2 - 20, y2 - 20)
        self.session.type("abc")
        self.session.key("Tab", "Tab", "Tab", "Tab", "Tab", "Return")
        self.box = wait_until("the error box's title", lambda: self.program.toplevel("mean"))
        self.box_opened_at = len(self.program.messages())
        wait_until("the error box to take the keyboard", self.box_has_keyboard)

    def keyboard_focus(self):
        entered = [m for m in self.program.messages() if m.interface == "wl_keyboard" and
                   m.name in ("enter", "leave")]
        if not entered or entered[-1].name == "leave":
            return None
        return int(re.search(r"wl_surface@(\d+)", entered[-1].arguments).group(1))

    def box_has_keyboard(self):
        return self.keyboard_focus() == self.box[2]

    def box_closed(self):
        return sent(self.program, "xdg_toplevel", "destroy", self.box[0], after=self.box_opened_at)

    def click_main_window(self):
        """A click on a bare spot of the blocked main window. A compositor that
        knows the box is modal may keep the click to itself."""
        x1, y1, x2, y2 = self.client
        self.session.click(x2 - 20, y2 - 20)
        self.session.settle(0.5)

    def assert_box_closes_with_return(self):
        self.session.key("Return")
        wait_until("Return to close the error box", self.box_closed, timeout=10)
        self.assertIsNone(self.program.process.poll())

    def check_keyboard_after_a_click_on_the_window(self):
        self.start()
        self.open_error_box()
        self.click_main_window()
        wait_until("the error box to have the keyboard back", self.box_has_keyboard, timeout=10)
        self.assert_box_closes_with_return()


class Mutter(DesktopCase):
    """GNOME's compositor: Qt draws the title bars, the compositor places windows."""

    session_class = MutterSession

    def test_outer_size_and_app_id(self):
        self.start()
        toplevel, xdg_surface, _ = self.program.toplevel("Form1")
        geometry = sent(self.program, "xdg_surface", "set_window_geometry", xdg_surface)
        self.assertEqual(geometry[-1].arguments, "0, 0, 696, 480", "the outer size")
        app_ids = sent(self.program, "xdg_toplevel", "set_app_id", toplevel)
        self.assertEqual([m.arguments for m in app_ids], [f'"{APP_ID}"'])
        left, top, right, bottom = QT_MARGINS
        x1, y1, x2, y2 = self.client
        self.assertEqual((x2 - x1 + left + right, y2 - y1 + top + bottom), DESIGNED_SIZE,
                         f"the client area {self.client} inside Qt's frame")
        self.session.screenshot(keep_screenshot("mutter.png"))

    def test_error_box_opens_over_its_owner(self):
        self.start()
        self.open_error_box()
        wait_until("the error box over the main window", lambda: self.box_over_the_window(
            keep_screenshot("mutter-error-box.png")), timeout=10)
        self.assert_box_closes_with_return()

    def test_error_box_keeps_the_keyboard(self):
        self.check_keyboard_after_a_click_on_the_window()


class KWin(DesktopCase):
    """KDE's compositor: KWin draws the frames (server-side decorations)."""

    session_class = KWinSession

    def frame_top_right(self):
        """The top-right corner of KWin's frame around Form1: its title bar sits
        right above the client area."""
        x1, y1, x2, y2 = self.client
        title = colour_box(self.session.screenshot(), BREEZE_TITLE, area=(x1, 0, x2, y1),
                           in_row=300)
        self.assertIsNotNone(title, "KWin's title bar above the client area")
        return x2, title[1]

    def test_frame_is_kwin_s_around_the_designed_client_area(self):
        self.start()
        toplevel, xdg_surface, _ = self.program.toplevel("Form1")
        modes = [m.arguments for m in self.program.messages()
                 if not m.sent and m.interface == "zxdg_toplevel_decoration_v1" and
                 m.name == "configure"]
        self.assertEqual(modes[-1:], ["2"], "KWin draws the frame (server side)")
        geometry = sent(self.program, "xdg_surface", "set_window_geometry", xdg_surface)
        self.assertEqual(geometry[-1].arguments, "0, 0, 696, 480")
        x1, y1, x2, y2 = self.client
        self.assertEqual((x2 - x1, y2 - y1), DESIGNED_SIZE, "the client area on the screen")
        right, top = self.frame_top_right()
        self.assertLess(top, y1, "KWin's title bar above the client area")
        self.session.screenshot(keep_screenshot("kwin.png"))

    def test_blocked_window_stays_open(self):
        self.start()
        self.open_error_box()
        right, top = self.frame_top_right()
        self.session.click(right + BREEZE_CLOSE[0], top + BREEZE_CLOSE[1])
        wait_until("the close request", lambda: any(
            not m.sent and m.interface == "xdg_toplevel" and m.name == "close"
            for m in self.program.messages()[self.box_opened_at:]))
        self.session.settle(0.5)
        self.assertIsNone(self.program.process.poll(), "the program goes on")
        self.assertFalse(self.box_closed())
        wait_until("the error box to have the keyboard", self.box_has_keyboard, timeout=10)
        self.assert_box_closes_with_return()
        self.session.click(right + BREEZE_CLOSE[0], top + BREEZE_CLOSE[1])
        self.program.expect_exit(0)

    def test_error_box_keeps_the_keyboard(self):
        self.check_keyboard_after_a_click_on_the_window()

    def test_minimised_error_box_comes_back(self):
        self.start()
        self.open_error_box()
        box = wait_until("the error box over the main window", lambda: self.box_over_the_window(
            keep_screenshot("kwin-error-box.png")), timeout=10)
        title = colour_box(self.session.screenshot(), BREEZE_TITLE,
                           area=(box[0], self.client[1], box[2], box[1]), in_row=100)
        self.assertIsNotNone(title, "the error box's title bar")
        opened_at = len(self.program.messages())
        self.session.click(title[2] + BREEZE_MINIMISE[0], title[1] + BREEZE_MINIMISE[1])
        wait_until("the minimised box to lose the keyboard", lambda: any(
            m.interface == "wl_keyboard" and m.name == "leave" and
            m.arguments.endswith(f"wl_surface@{self.box[2]}")
            for m in self.program.messages()[opened_at:]), timeout=10)
        self.click_main_window()
        wait_until("the error box back on the screen", self.box_over_the_window, timeout=10)
        wait_until("the error box to have the keyboard", self.box_has_keyboard, timeout=10)
        self.assert_box_closes_with_return()


class WestonTitleBar(unittest.TestCase):
    """weston with a seat: the buttons of Qt's own title bar on the error box."""

    def click_until(self, weston, x, y, what, probe, tries=3):
        """Clicks until probe() holds: weston's X11 back end now and then
        loses a click of xdotool's."""
        for _ in range(tries - 1):
            weston.click(x, y)
            try:
                return wait_until(what, probe, timeout=3)
            except Failure:
                pass
        weston.click(x, y)
        return wait_until(what, probe, timeout=10)

    def test_maximise_leaves_the_box_as_it_is(self):
        with Weston(backend="x11") as weston:
            program = weston.run(PROGRAM, protocol=True)
            view = program.wait_view("Form1")
            weston.point_at(view.box[0] + 10, view.box[3] - 10)
            weston.type("abc")
            weston.key("Tab", "Tab", "Tab", "Tab", "Tab", "Return")
            box = program.wait_view("mean")
            toplevel = wait_until("the box's title", lambda: program.toplevel("mean"))[0]
            self.click_until(weston, box.box[2] + QT_MAXIMISE[0], box.box[1] + QT_MAXIMISE[1],
                             "the maximise request",
                             lambda: sent(program, "xdg_toplevel", "set_maximized", toplevel))
            weston.settle(0.5)
            self.assertEqual([v.box for v in program.views() if v.title == "mean"], [box.box],
                             "the box keeps its place and size")
            # A click on OK repaints the button before the box closes.
            self.click_until(weston, (box.box[0] + box.box[2]) // 2, box.box[3] - 20,
                             "OK to close the box", lambda: program.process.poll() is not None or
                             sent(program, "xdg_toplevel", "destroy", toplevel))
            self.assertIsNone(program.process.poll(), program.output()[-2000:])
            self.assertNotIn("fatal error", program.output())
            self.assertEqual([v for v in program.views() if v.title == "mean"], [])
            self.click_until(weston, view.box[2] + QT_CLOSE[0], view.box[1] + QT_CLOSE[1],
                             "the close button to end the program",
                             lambda: program.process.poll() is not None)
            program.expect_exit(0)


if __name__ == "__main__":
    PROGRAM, APP_ID = sys.argv[1:3]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
