"""The classic look and the layout on a real X server with openbox: the focused
button's heavier frame, and what each of Qt's scale settings and the X
resolution make of the window.

usage: scale_test.py PROGRAM [unittest arguments, e.g. ButtonFrame]"""

import subprocess
import sys
import time
import unittest

from x11session import Failure, Session, wait_until

PROGRAM = None
BLACK = (0, 0, 0)
YELLOW = (255, 255, 0)


def set_x_resolution(session, dpi):
    """Xft.dpi in the root window's resources, where Qt reads the resolution."""
    session.x("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
              f"Xft.dpi:\t{dpi}\n")


def ring(left, top, right, bottom):
    """The pixels of a one-pixel frame around the inside of a rectangle
    (right and bottom exclusive)."""
    for x in range(left, right):
        yield x, top
        yield x, bottom - 1
    for y in range(top + 1, bottom - 1):
        yield left, y
        yield right - 1, y


class ButtonFrame(unittest.TestCase):
    """While Button1 holds the focus, is held down, and while an error box is up
    after it was clicked, its black frame runs round the whole button."""

    # Button1 in client pixels, right and bottom exclusive: at 120 dots per inch
    # the layout grows by 16/13 through the edges.
    BUTTONS = {96: (392, 224, 489, 257), 120: (482, 276, 602, 316)}

    def wait_framed(self, session, window, dpi, what):
        x, y, _, _ = session.client_geometry(window)
        left, top, right, bottom = self.BUTTONS[dpi]

        def unframed():
            image = session.screen_image()
            return {(px, py): image.pixel(x + px, y + py)
                    for px, py in ring(left, top, right, bottom)
                    if image.pixel(x + px, y + py) != BLACK}
        try:
            wait_until(what, lambda: not unframed(), timeout=5)
        except Failure:
            missing = unframed()
            raise Failure(f"{what}: {len(missing)} pixels of Button1's frame are not black, "
                          f"e.g. {sorted(missing.items())[:4]}")

    def check(self, dpi):
        with Session("1280x1024") as session:
            program = session.run(PROGRAM, QT_FONT_DPI=str(dpi))
            window = program.wait_window("Form1")
            wait_until("the window to be framed",
                       lambda: session.outer_geometry(window) == (192, 114, 696, 480),
                       timeout=10)
            session.key(window, "Tab", "Tab", "Tab", "Tab", "Tab")
            self.wait_framed(session, window, dpi, "with the keyboard focus")

            x, y, _, _ = session.client_geometry(window)
            left, top, right, bottom = self.BUTTONS[dpi]
            centre = (x + (left + right) // 2, y + (top + bottom) // 2)
            session.xdotool("mousemove", str(centre[0]), str(centre[1]), "mousedown", "1")
            self.wait_framed(session, window, dpi, "held down")
            # Released: Edit1 is empty, which is no whole number, and a box reports it.
            session.xdotool("mouseup", "1")
            box = program.wait_window("mean")
            session.xdotool("windowmove", "--sync", str(box), "900", "700")
            time.sleep(0.3)
            self.wait_framed(session, window, dpi, "while the error box is up")
            # A click on the blocked window changes nothing.
            session.xdotool("mousemove", str(centre[0]), str(centre[1]), "click", "1")
            time.sleep(0.3)
            self.wait_framed(session, window, dpi, "clicked while the error box is up")
            session.key(box, "Return")
            wait_until("the error box to close", lambda: box not in program.windows(), timeout=5)
            self.wait_framed(session, window, dpi, "with the focus back")
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_at_96_dpi(self):
        self.check(96)

    def test_at_120_dpi(self):
        self.check(120)


class ScaleSettings(unittest.TestCase):
    """Qt's scale settings enlarge the window drawn at scale 1; the X resolution
    goes to the window's own resolution rule instead."""

    def portrait(self, session, window, scale):
        """The extent of what is not yellow in the top-left corner of the client
        area, where the portrait is the only thing drawn: its left, top, width
        and height in device pixels. `scale` is how much larger than designed
        that corner is expected to be."""
        x, y, width, height = session.client_geometry(window)
        image = session.screen_image()
        columns = range(min(134 * scale, width))
        rows = range(min(230 * scale, height))
        drawn = [(px, py) for py in rows for px in columns
                 if image.pixel(x + px, y + py) != YELLOW]
        if not drawn:
            return None
        xs = [px for px, _ in drawn]
        ys = [py for _, py in drawn]
        return (min(xs), min(ys), max(xs) + 1 - min(xs), max(ys) + 1 - min(ys))

    def shown(self, session, dpi, environment):
        """The window, maximised on a screen that holds the largest layout
        whole, so that the focus on Edit1 scrolls nothing."""
        if dpi is not None:
            set_x_resolution(session, dpi)
        program = session.run(PROGRAM, MEAN_SHOW_COMMAND="3", **environment)
        window = program.wait_window("Form1")
        wait_until("the window to be maximised",
                   lambda: session.client_geometry(window)[2] > 2000, timeout=10)
        time.sleep(1.0)
        return program, window

    def check(self, scale, portrait, dpi=None, **environment):
        with Session("2400x1800") as session:
            program, window = self.shown(session, dpi, environment)
            self.assertEqual(self.portrait(session, window, scale), portrait)
            session.key(window, "alt+F4")
            program.expect_exit(0)

    # Without the focus and empty: no caret blinks and no text is drawn in them.
    EDITS = [("Edit2", (448, 64, 57, 21)), ("Edit5", (440, 176, 65, 21))]

    def edits(self, scale, **environment):
        """Each edit's device pixels, row by row."""
        with Session("2400x1800") as session:
            program, window = self.shown(session, None, environment)
            x, y, _, _ = session.client_geometry(window)
            image = session.screen_image()
            pixels = {name: [[image.pixel(x + scale * left + i, y + scale * top + j)
                              for i in range(scale * width)] for j in range(scale * height)]
                      for name, (left, top, width, height) in self.EDITS}
            session.key(window, "alt+F4")
            program.expect_exit(0)
            return pixels

    def test_scale_factor_2_draws_the_scale_1_edits_enlarged(self):
        # Each line of the sunken edge two pixels wide, and none of the form's
        # yellow between them.
        plain = self.edits(1)
        doubled = self.edits(2, QT_SCALE_FACTOR="2")
        for name, _ in self.EDITS:
            with self.subTest(edit=name):
                enlarged = [[pixel for pixel in row for _ in range(2)]
                            for row in plain[name] for _ in range(2)]
                differing = [(i, j, doubled[name][j][i], enlarged[j][i])
                             for j in range(len(enlarged)) for i in range(len(enlarged[j]))
                             if doubled[name][j][i] != enlarged[j][i]]
                self.assertEqual(differing[:3], [], f"{name}: device pixel, drawn, expected")

    def test_at_scale_1(self):
        self.check(1, (24, 16, 100, 150))

    def test_scale_factor_2(self):
        self.check(2, (48, 32, 200, 300), QT_SCALE_FACTOR="2")

    def test_screen_scale_factor_2(self):
        # Qt divides the resolution it reports by the screen's factor; the rule
        # must not shrink the layout that Qt then enlarges.
        self.check(2, (48, 32, 200, 300), QT_SCREEN_SCALE_FACTORS="2")

    def test_screen_scale_factors_in_screen_order(self):
        # The first factor Qt can read is the first screen's: the others, and
        # an entry it cannot read, change nothing here.
        self.check(2, (48, 32, 200, 300), QT_SCREEN_SCALE_FACTORS="none;2;3")

    def test_x_resolution_192(self):
        # The window font becomes -22, line height 25: the layout grows by 25/13
        # by the window's own rule, and Qt scales nothing.
        self.check(2, (46, 31, 192, 288), dpi=192)

    def test_x_resolution_192_and_scale_factor_2(self):
        # Both at once: the rule's layout for 192 dots per inch, enlarged by Qt
        # to twice its size, as Qt's own scaling would enlarge it twice too.
        self.check(4, (92, 62, 384, 576), dpi=192, QT_SCALE_FACTOR="2")


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
