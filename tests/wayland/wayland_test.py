"""The program in a Wayland session, on weston: its window as the compositor
sees it, its pictures and edits on a plain and on a doubled output, the start requests,
and, on a compositor with a seat, typing, the mean, the error box and closing.

usage: [dbus-run-session --] wayland_test.py PROGRAM ASSETS APP_ID [unittest arguments]
(the Seat cases need the D-Bus session); MEAN_SCREENSHOTS=folder keeps the
screenshots there for a person to look at."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))

from pixels import decode_jpeg, read_image  # noqa: E402
from westonsession import Weston  # noqa: E402
from x11session import Failure, Session, wait_until  # noqa: E402

PROGRAM = None
ASSETS = None
APP_ID = None
DESIGNED_SIZE = (696, 480)
YELLOW = (255, 255, 0)
# Box, photograph, the box in client coordinates, the picture's rectangle in it.
PICTURES = [
    ("Image1", "portrait", (24, 16, 100, 153), (100, 150)),
    ("Image2", "crystals", (144, 16, 100, 153), (100, 150)),
    ("Image4", "penguins", (264, 16, 100, 153), (100, 150)),
    ("Image3", "computer", (48, 248, 100, 97), (100, 75)),
]
# Where Qt's own title bar (its "bradient" decoration) has its buttons, from the
# frame's top-right corner.
CLOSE_BUTTON = (-18, 14)
MAXIMISE_BUTTON = (-41, 14)
# A click the program was not told of within this time is taken as lost and made
# again: long enough for a program slowed by load (or by the sanitizers) to read
# its events, so that a late click is never doubled.
CLICK_TIMEOUT = 5
CLICK_ATTEMPTS = 3


def keep_screenshot(name):
    """Where a screenshot is kept for a person to look at, if anywhere."""
    folder = os.environ.get("MEAN_SCREENSHOTS")
    return os.path.join(folder, name) if folder else None


def client_origin(view):
    """The client area's top-left: the window's opaque part, inside Qt's decoration."""
    if view.opaque is None:
        raise Failure(f"the window reports no opaque client area: {view}")
    return view.opaque[:2]


def wait_gone(program, what):
    """Until the program has no toplevel the compositor shows."""
    wait_until(what, lambda: not [v for v in program.views() if v.role == "xdg_toplevel"],
               timeout=10)


def wayland_client_pixels(weston, name):
    """A screenshot of the program on weston, its client's origin and its view."""
    program = weston.run(PROGRAM)
    scale = weston.output()[4]

    def painted():
        view = program.wait_view("Form1")
        if view.opaque is None:
            return None
        shot = weston.screenshot(keep_as=keep_screenshot(name))
        x, y = client_origin(view)
        return shot.pixel(scale * x + 2, scale * y + 2) == YELLOW and (shot, (x, y), view)
    return wait_until("a full paint", painted, timeout=10)


class Window(unittest.TestCase):
    def test_caption_app_id_and_outer_size(self):
        with Weston() as weston:
            program = weston.run(PROGRAM)
            view = program.wait_view("Form1")
            self.assertEqual(view.app_id, APP_ID, "the app id names the desktop entry")
            self.assertEqual(view.size, DESIGNED_SIZE, f"outer frame {view.box}")
            self.assertIsNotNone(view.opaque)
            left, top = client_origin(view)
            self.assertTrue(view.box[0] <= left and view.box[1] < top,
                            f"client {view.opaque} inside the frame {view.box}")


class Pictures(unittest.TestCase):
    def x11_client_pixels(self):
        """A screenshot of the program on X11 with openbox, and its client's origin."""
        with Session() as session:
            program = session.run(PROGRAM)
            window = program.wait_window("Form1")
            path = keep_screenshot("x11.png") or os.path.join(session.config_home, "x11.png")

            def painted():
                session.screenshot(path)
                x, y, _, _ = session.client_geometry(window)
                shot = read_image(path)
                return shot.pixel(x + 2, y + 2) == YELLOW and (shot, (x, y))
            return wait_until("a full paint on X11", painted, timeout=10)

    def test_pixels_equal_to_the_x11_run(self):
        x11_shot, (x11_x, x11_y) = self.x11_client_pixels()
        with Weston() as weston:
            shot, (x, y), _ = wayland_client_pixels(weston, "wayland-scale1.png")
        for box, photo, (left, top, width, height), _ in PICTURES:
            with self.subTest(box=box):
                ours = shot.crop(x + left, y + top, width, height)
                theirs = x11_shot.crop(x11_x + left, x11_y + top, width, height)
                self.assertIsNone(ours.first_difference(theirs),
                                  f"{box} ({photo}): Wayland against X11")

    def test_device_pixels_at_scale_2(self):
        with Weston(scale=2) as weston:
            shot, (x, y), view = wayland_client_pixels(weston, "wayland-scale2.png")
        # Logical geometry as on a plain output.
        self.assertEqual(view.size, DESIGNED_SIZE)
        for box, photo, (left, top, width, height), (drawn_w, drawn_h) in PICTURES:
            with self.subTest(box=box):
                bitmap = decode_jpeg(os.path.join(ASSETS, f"{photo}.jpg"))
                expected = bitmap.nearest_samples(2 * drawn_w, 2 * drawn_h)
                drawn = shot.crop(2 * (x + left), 2 * (y + top), 2 * drawn_w, 2 * drawn_h)
                self.assertIsNone(
                    drawn.first_difference(expected),
                    f"{box} ({photo}): device pixels against the bitmap's nearest samples "
                    f"at {2 * drawn_w}x{2 * drawn_h}")
                uncovered = shot.crop(2 * (x + left), 2 * (y + top + drawn_h),
                                      2 * width, 2 * (height - drawn_h))
                self.assertEqual(set(uncovered.pixel(i, j) for j in range(uncovered.height)
                                     for i in range(uncovered.width)), {YELLOW},
                                 f"{box}: the rows below the picture")


class Edits(unittest.TestCase):
    # Without the focus and empty, so that no caret blinks and no text is drawn
    # (text is drawn sharper at scale 2, not enlarged).
    EDITS = [("Edit2", (448, 64, 57, 21)), ("Edit3", (448, 104, 57, 21)),
             ("Edit4", (448, 144, 57, 21)), ("Edit5", (440, 176, 65, 21))]

    def test_scale_2_draws_the_scale_1_edits_enlarged(self):
        # Each line of the sunken edge two device pixels wide, and nothing of
        # the form's yellow between them.
        with Weston() as weston:
            plain, (plain_x, plain_y), _ = wayland_client_pixels(weston,
                                                                 "wayland-edits-scale1.png")
        with Weston(scale=2) as weston:
            doubled, (x, y), _ = wayland_client_pixels(weston, "wayland-edits-scale2.png")
        for name, (left, top, width, height) in self.EDITS:
            with self.subTest(edit=name):
                expected = plain.crop(plain_x + left, plain_y + top, width, height) \
                    .nearest_samples(2 * width, 2 * height)
                drawn = doubled.crop(2 * (x + left), 2 * (y + top), 2 * width, 2 * height)
                self.assertIsNone(drawn.first_difference(expected),
                                  f"{name} at scale 2 against scale 1 enlarged")


class StartRequest(unittest.TestCase):
    def test_maximised(self):
        with Weston() as weston:
            program = weston.run(PROGRAM, MEAN_SHOW_COMMAND="3")
            screen = weston.output()[:4]
            wait_until("the window to cover the output",
                       lambda: program.wait_view("Form1").box == screen, timeout=10)

    def test_minimised_once_its_first_frame_is_out(self):
        with Weston() as weston:
            program = weston.run(PROGRAM, protocol=True, MEAN_SHOW_COMMAND="7")
            wait_until("the minimise request",
                       lambda: any(m.name == "set_minimized" for m in program.messages()))
            toplevel, xdg_surface, surface = wait_until(
                "the window's title", lambda: program.toplevel("Form1"))
            order = []
            for message in program.messages():
                if message.sent and message.interface == "xdg_surface" and \
                        message.id == xdg_surface and message.name == "ack_configure":
                    order.append("configured")
                elif message.sent and message.interface == "wl_surface" and \
                        message.id == surface and message.name == "attach" and \
                        message.arguments.startswith("wl_buffer@"):
                    order.append("frame")
                elif message.sent and message.interface == "xdg_toplevel" and \
                        message.id == toplevel and message.name == "set_minimized":
                    order.append("minimised")
            self.assertEqual(order.count("minimised"), 1, order)
            self.assertLess(order.index("configured"), order.index("frame"), order)
            self.assertLess(order.index("frame"), order.index("minimised"), order)
            wait_gone(program, "the window to leave the screen")
            shot = weston.screenshot(keep_as=keep_screenshot("wayland-minimised.png"))
            self.assertNotIn(bytes(YELLOW), {shot.rgb[i:i + 3] for i in range(0, len(shot.rgb), 3)},
                             "no part of the window is on the screen")
            self.assertIsNone(program.process.poll())

    def test_other_requests_start_normal(self):
        for request in ("", "1", "abc"):
            with self.subTest(request=request), Weston() as weston:
                program = weston.run(PROGRAM, protocol=True, MEAN_SHOW_COMMAND=request)
                view = program.wait_view("Form1")
                self.assertEqual(view.size, DESIGNED_SIZE)
                self.assertFalse([m for m in program.messages()
                                  if m.name in ("set_minimized", "set_maximized")])


class Seat(unittest.TestCase):
    """weston on its X11 back end: xdotool's keys and clicks reach the program
    through the compositor's seat. Edits are read through AT-SPI."""

    @classmethod
    def setUpClass(cls):
        import atspi
        cls.atspi = atspi
        cls.weston = Weston(backend="x11").__enter__()
        try:
            atspi.start_accessibility_bus(cls.weston)
        except BaseException:
            cls.weston.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.weston.__exit__(None, None, None)

    def start(self, **environment):
        self.program = self.weston.run(PROGRAM, protocol=True, **environment)
        self.addCleanup(self.program.end)
        return self.program

    def edits(self):
        app = self.atspi.application(self.program.pid)
        frame = self.atspi.find_one(app, "frame", "Form1")
        return app, self.atspi.find(frame, "text")

    def wait_texts(self, edits, expected):
        wait_until(f"the edits to read {expected}",
                   lambda: [self.atspi.text_of(edit) for edit in edits] == expected, timeout=10)

    def pointer_buttons(self):
        """How many button presses and releases the program was told of."""
        return sum(1 for m in self.program.messages()
                   if not m.sent and m.interface == "wl_pointer" and m.name == "button")

    def click_title_bar(self, view, button):
        """Clicks a button of Qt's title bar until the program is told of the
        click. Now and then, under load, weston's X11 back end loses one: the
        pointer enters the button and no wl_pointer.button follows."""
        dx, dy = button
        for attempt in range(1, CLICK_ATTEMPTS + 1):
            before = self.pointer_buttons()
            self.weston.click(view.box[2] + dx, view.box[1] + dy)
            try:
                wait_until("the click to reach the program",
                           lambda: self.pointer_buttons() > before, timeout=CLICK_TIMEOUT)
                return
            except Failure:
                if attempt == CLICK_ATTEMPTS:
                    raise

    def close_by_title_bar(self, view):
        self.click_title_bar(view, CLOSE_BUTTON)
        self.program.expect_exit(0)

    def test_typing_and_the_mean(self):
        self.start()
        view = self.program.wait_view("Form1")
        _, edits = self.edits()
        self.weston.point_at(view.box[0] + 10, view.box[3] - 10)
        self.weston.type("1")
        self.weston.key("Tab")
        self.weston.type("2")
        self.weston.key("Tab")
        self.weston.type("$A")
        self.weston.key("Tab")
        self.weston.type("-4")
        self.weston.key("Tab", "Tab", "Return")
        self.wait_texts(edits, ["1", "2", "$A", "-4", "2.25"])
        self.weston.screenshot(keep_as=keep_screenshot("wayland-mean.png"))
        self.close_by_title_bar(view)

    def test_empty_title_gives_the_error_box_no_caption(self):
        folder = tempfile.mkdtemp(prefix="mean-name-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        path = os.path.join(folder, ".hidden")
        shutil.copy(PROGRAM, path)
        self.program = self.weston.run(path, protocol=True)
        self.addCleanup(self.program.end)
        view = self.program.wait_view("Form1")
        self.weston.point_at(view.box[0] + 10, view.box[3] - 10)
        def keyboard_entries():
            return len([m for m in self.program.messages()
                        if m.interface == "wl_keyboard" and m.name == "enter"])
        wait_until("the window to have the keyboard", keyboard_entries)
        entries = keyboard_entries()
        # Button1, with every box empty.
        self.weston.key("Tab", "Tab", "Tab", "Tab", "Tab", "Return")
        def titles():
            return [m.arguments for m in self.program.messages()
                    if m.sent and m.interface == "xdg_toplevel" and m.name == "set_title"]
        wait_until("the error box's title", lambda: len(titles()) >= 2)
        self.assertEqual(titles(), ['"Form1"', '""'])
        # Enter closes the box once the box has the keyboard, not before.
        wait_until("the box to have the keyboard", lambda: keyboard_entries() > entries)
        self.weston.key("Return")
        wait_until("the box to close", lambda: len(
            [v for v in self.program.views() if v.role == "xdg_toplevel"]) == 1, timeout=10)
        self.close_by_title_bar(view)

    def test_error_box_is_a_child_of_the_window(self):
        self.start()
        view = self.program.wait_view("Form1")
        app, edits = self.edits()
        self.weston.point_at(view.box[0] + 10, view.box[3] - 10)
        self.weston.type("abc")
        self.weston.key("Tab", "Tab", "Tab", "Tab", "Tab", "Return")
        box = self.program.wait_view("mean")
        self.assertEqual(box.app_id, APP_ID)
        main_toplevel = self.program.toplevel("Form1")[0]
        box_toplevel = wait_until("the box's title", lambda: self.program.toplevel("mean"))[0]
        parents = [m.arguments for m in self.program.messages()
                   if m.sent and m.name == "set_parent" and m.id == box_toplevel]
        self.assertEqual(parents, [f"xdg_toplevel@{main_toplevel}"],
                         "the error box is a transient child of the main window")
        self.weston.screenshot(keep_as=keep_screenshot("wayland-error-box.png"))
        self.weston.key("Return")
        wait_until("the box to close", lambda: not [
            v for v in self.program.views() if v.title == "mean"], timeout=10)
        self.wait_texts(edits, ["abc", "", "", "", ""])
        self.close_by_title_bar(view)

    def test_started_minimised_comes_back_normal(self):
        self.start(MEAN_SHOW_COMMAND="7")
        wait_until("the minimise request",
                   lambda: any(m.name == "set_minimized" for m in self.program.messages()))
        wait_gone(self.program, "the window to leave the screen")
        def keyboard_focus_gone():
            focus = [m.name for m in self.program.messages()
                     if m.interface == "wl_keyboard" and m.name in ("enter", "leave")]
            return focus[-1:] in ([], ["leave"])
        wait_until("minimised, the window to lose the keyboard focus", keyboard_focus_gone)
        # weston's window switcher (Super+Tab) brings minimised windows back.
        self.weston.xdotool("keydown", "super", "key", "Tab", "keyup", "super")
        view = self.program.wait_view("Form1")
        self.assertEqual(view.size, DESIGNED_SIZE)
        _, edits = self.edits()
        self.weston.point_at(view.box[0] + 10, view.box[3] - 10)
        self.weston.type("7")
        self.wait_texts(edits, ["7", "", "", "", ""])
        self.close_by_title_bar(view)

    def test_started_maximised_comes_back_at_designed_size(self):
        self.start(MEAN_SHOW_COMMAND="3")
        screen = self.weston.output()[:4]
        view = wait_until("the window to cover the output",
                          lambda: (v := self.program.wait_view("Form1")).box == screen and v)
        self.click_title_bar(view, MAXIMISE_BUTTON)
        view = wait_until("the designed size", lambda: (
            v := self.program.wait_view("Form1")).size == DESIGNED_SIZE and v, timeout=10)
        self.close_by_title_bar(view)


if __name__ == "__main__":
    PROGRAM, ASSETS, APP_ID = sys.argv[1:4]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[4:])
