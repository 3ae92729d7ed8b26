"""The program on an X screen of 8 bits per pixel with a colour map
(PseudoColor), as old displays and thin clients have: the window, its controls,
its pictures and the error box draw in their colours, and it runs and ends as
on any other screen.

usage: colour_mapped_screen_test.py PROGRAM [unittest arguments]"""

import os
import subprocess
import sys
import unittest

from x11session import Session, wait_until

PROGRAM = None
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
YELLOW = (255, 255, 0)
WHITE = (255, 255, 255)
BUTTON_FACE = (192, 192, 192)
# Client rectangles from the window description (96 dots per inch).
EDIT1 = (448, 24, 57, 21)
BUTTON1 = (392, 224, 97, 33)
PICTURES = {"Image1": (24, 16, 100, 150), "Image2": (144, 16, 100, 150),
            "Image4": (264, 16, 100, 150), "Image3": (48, 248, 100, 75)}
EMPTY_PLACE = (600, 400)


def colour_mapped_session():
    return Session("1280x1024", depth=8)


def indexed_bitmap(picture):
    """The picture as the program decodes it for this screen: libjpeg's two-pass
    quantiser to 236 colours with Floyd-Steinberg dithering, floating-point
    inverse DCT; rows of (r, g, b)."""
    ppm = subprocess.run(["djpeg", "-colors", "236", "-dither", "fs", "-dct", "float", "-ppm",
                          os.path.join(ASSETS, picture)], capture_output=True, check=True).stdout
    # djpeg writes "P6\nW H\n255\n" and the samples.
    header = ppm.split(b"\n", 3)
    width, height = (int(v) for v in header[1].split())
    samples = header[3]
    return width, height, lambda x, y: tuple(samples[3 * (y * width + x):3 * (y * width + x) + 3])


class ColourMappedScreen(unittest.TestCase):
    def shown_window(self, session, program):
        window = program.wait_window("Form1")
        left, top, _, _ = session.client_geometry(window)

        def painted():
            image = session.screen_image()
            x, y = EMPTY_PLACE
            return image.pixel(left + x, top + y) == YELLOW and image
        image = wait_until("the window's yellow background on screen", painted, timeout=10)
        return window, left, top, image

    def test_window_controls_and_pictures_draw(self):
        with colour_mapped_session() as session:
            program = session.run(PROGRAM)
            window, left, top, image = self.shown_window(session, program)
            x, y, width, height = EDIT1
            self.assertEqual(image.pixel(left + x + width // 2, top + y + height // 2), WHITE,
                             "the edit's white field")
            x, y, width, height = BUTTON1
            self.assertEqual(image.pixel(left + x + 6, top + y + height // 2), BUTTON_FACE,
                             "the button's face")
            for name, (x, y, width, height) in PICTURES.items():
                colours = image.colours(left + x, top + y, width, height)
                self.assertGreater(len(colours), 10, f"{name} shows a photograph")
                self.assertNotIn(YELLOW, colours, f"{name} covers its picture rectangle")
            self.assertIsNone(program.process.poll(), program.output())
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_each_bitmap_colour_shows_as_one_screen_colour(self):
        # The bitmap is dithered once, by the decoder; the screen then shows each
        # of its colours as one colour of the map, whichever pixel it is drawn at.
        with colour_mapped_session() as session:
            program = session.run(PROGRAM)
            window, left, top, image = self.shown_window(session, program)
            width, height, bitmap_pixel = indexed_bitmap("portrait.jpg")
            x0, y0, box_width, box_height = PICTURES["Image1"]
            shown = {}
            for y in range(box_height):
                for x in range(box_width):
                    # The bitmap pixel under the drawn pixel's centre.
                    source = bitmap_pixel((2 * x + 1) * width // (2 * box_width),
                                          (2 * y + 1) * height // (2 * box_height))
                    shown.setdefault(source, set()).add(image.pixel(left + x0 + x, top + y0 + y))
            spread = {colour: screen for colour, screen in shown.items() if len(screen) > 1}
            self.assertGreater(len(shown), 10, "the portrait's colours")
            self.assertEqual(spread, {}, f"{len(spread)} of {len(shown)} bitmap colours")
            session.key(window, "alt+F4")
            program.expect_exit(0)

    def test_error_box_draws_and_closes(self):
        with colour_mapped_session() as session:
            program = session.run(PROGRAM)
            window, left, top, _ = self.shown_window(session, program)
            session.key(window, "a", "b", "c")
            x, y, width, height = BUTTON1
            session.xdotool("mousemove", str(left + x + width // 2), str(top + y + height // 2),
                            "click", "1")
            box = program.wait_window("mean")
            box_left, box_top, box_width, box_height = session.client_geometry(box)

            def box_painted():
                colours = session.screen_image().colours(box_left, box_top, box_width,
                                                         box_height)
                return BUTTON_FACE in colours and (0, 0, 0) in colours and colours
            wait_until("the error box's face and text on screen", box_painted, timeout=10)
            session.key(box, "Return")
            wait_until("the error box to close", lambda: len(program.windows()) == 1)
            session.key(window, "alt+F4")
            program.expect_exit(0)


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
