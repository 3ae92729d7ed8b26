"""The controls and the error box as a screen reader sees them through AT-SPI,
and the window driven through it.

usage: dbus-run-session -- atspi_test.py PROGRAM [unittest arguments]"""

import os
import re
import shutil
import sys
import tempfile
import unittest

import atspi
from x11session import Session, wait_until

PROGRAM = None
CAPTIONS = ["a", "b", "c", "d", " Середнє арифм."]
EDIT_NAMES = ["a", "b", "c", "d", "Середнє арифм."]
BUTTON = "Обчислення"


class ScreenReader(unittest.TestCase):
    # The client joins the accessibility bus once, so one X server and one bus
    # serve every case; each case runs its own copy of the program.
    @classmethod
    def setUpClass(cls):
        cls.session = Session().__enter__()
        try:
            atspi.start_accessibility_bus(cls.session)
        except BaseException:
            cls.session.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def setUp(self):
        self.program = self.session.run(PROGRAM)
        self.addCleanup(self.program.end)
        self.window = self.program.wait_window("Form1")
        self.app = atspi.application(self.program.pid)
        self.frame = atspi.find_one(self.app, "frame", "Form1")
        self.button = atspi.find_one(self.frame, "push button", BUTTON)
        self.edits = atspi.find(self.frame, "text")

    def close_window(self):
        self.session.key(self.window, "alt+F4")
        self.program.expect_exit(0)

    def texts(self):
        return [atspi.text_of(edit) for edit in self.edits]

    def expect_one_error_box(self, text):
        """The one error box the last press raised, captioned with the title."""
        wait_until("an error box", lambda: atspi.alerts(self.app))
        boxes = atspi.alerts(self.app)
        self.assertEqual(len(boxes), 1, atspi.describe(self.app))
        box = boxes[0]
        self.assertEqual(box.name, "mean")
        self.assertEqual([label.name for label in atspi.find(box, "label")], [text])
        self.assertEqual([button.name for button in atspi.find(box, "push button")], ["OK"])
        return box

    def close_error_box(self, key):
        box_window = wait_until("the error box's window", lambda: [
            w for w in self.program.windows() if w != self.window])[0]
        self.session.key(box_window, key)
        wait_until("the error box to close", lambda: not atspi.alerts(self.app))
        # A second click from the same press would raise a second box now.
        atspi.settle()
        self.assertEqual(atspi.alerts(self.app), [], "one press raised a second error box")

    def test_program_named_by_its_title(self):
        self.assertEqual(self.app.name, "mean")
        self.close_window()

    def test_copies_under_other_names_heard_by_their_titles(self):
        self.close_window()
        folder = tempfile.mkdtemp(prefix="mean-name-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for name, title in (("Äpfel.Birnen.exe", "Äpfel"), (".hidden", "")):
            with self.subTest(name=name):
                path = os.path.join(folder, name)
                shutil.copy(PROGRAM, path)
                program = self.session.run(path)
                self.addCleanup(program.end)
                window = program.wait_window("Form1")
                app = atspi.application(program.pid)
                self.assertEqual(app.name, title)
                atspi.do_action(atspi.find_one(app, "push button", BUTTON), "Press")
                box = wait_until("an error box", lambda: atspi.alerts(app))[0]
                # Qt names an alert without a caption by its message.
                self.assertEqual(box.name, title or "'' is not a valid integer value.")
                box_window = wait_until("the error box's window", lambda: [
                    w for w in program.windows() if w != window])[0]
                self.session.key(box_window, "Return")
                wait_until("the error box to close", lambda: not atspi.alerts(app))
                self.session.key(window, "alt+F4")
                program.expect_exit(0)

    def test_controls_read_by_their_captions(self):
        labels = [label.name for label in atspi.find(self.frame, "label")]
        for caption in CAPTIONS:
            self.assertEqual(labels.count(caption), 1, f"label {caption!r} among {labels}")
        self.assertEqual([edit.name for edit in self.edits], EDIT_NAMES,
                         atspi.describe(self.frame))
        self.assertEqual(self.texts(), [""] * 5)
        self.assertIn("Press", atspi.action_names(self.button))
        self.close_window()

    def test_picture_name_read_from_its_label(self):
        left, top, _, _ = self.session.client_geometry(self.window)
        # The middle of Image1.
        self.session.xdotool("mousemove", str(left + 74), str(top + 92), "click", "1")
        wait_until("Label3 to read portret",
                   lambda: "portret" in [l.name for l in atspi.find(self.frame, "label")])
        self.close_window()

    def test_typed_values_and_press_give_the_mean(self):
        for edit, value in zip(self.edits, ["1", "2", "3", "4"]):
            self.assertTrue(edit.queryEditableText().setTextContents(value))
        self.assertEqual(self.texts()[:4], ["1", "2", "3", "4"])
        atspi.do_action(self.button, "Press")
        wait_until("the mean in Edit5", lambda: atspi.text_of(self.edits[4]) == "2.5")
        self.assertEqual(atspi.alerts(self.app), [])
        self.close_window()

    def test_press_action_and_space_each_raise_one_error_box(self):
        atspi.do_action(self.button, "Press")
        self.expect_one_error_box("'' is not a valid integer value.")
        self.close_error_box("Return")
        self.assertEqual(atspi.text_of(self.edits[4]), "")

        atspi.do_action(self.button, "SetFocus")
        wait_until("the button to hold the focus",
                   lambda: self.button.getState().contains(atspi.pyatspi.STATE_FOCUSED))
        self.session.key(self.window, "space")
        self.expect_one_error_box("'' is not a valid integer value.")
        self.close_error_box("Escape")
        self.assertIsNone(self.program.process.poll())
        self.close_window()

    def sensitive(self, node):
        states = node.getState()
        return states.contains(atspi.pyatspi.STATE_SENSITIVE) and \
            states.contains(atspi.pyatspi.STATE_ENABLED)

    def test_controls_take_no_input_while_a_box_is_up(self):
        self.edits[0].queryEditableText().setTextContents("abc")
        atspi.do_action(self.button, "Press")
        self.expect_one_error_box("'abc' is not a valid integer value.")
        controls = [self.button] + self.edits
        wait_until("the controls to report themselves not sensitive",
                   lambda: not any(self.sensitive(control) for control in controls))
        self.assertEqual(atspi.action_names(self.button), [])
        for edit in self.edits:
            self.assertEqual(atspi.action_names(edit), [])
        # Whatever a screen reader still sends is refused.
        try:
            self.button.queryAction().doAction(0)
        except Exception:
            pass  # refused outright
        self.edits[1].queryEditableText().setTextContents("7")
        self.edits[0].queryEditableText().insertText(0, "9", 1)
        atspi.settle()
        self.assertEqual(len(atspi.alerts(self.app)), 1, atspi.describe(self.app))
        self.assertEqual(self.texts(), ["abc", "", "", "", ""])
        self.close_error_box("Return")
        wait_until("the controls to take input again",
                   lambda: all(self.sensitive(control) for control in controls))
        self.assertIn("Press", atspi.action_names(self.button))
        self.close_window()

    def test_long_error_text_fits_the_screen(self):
        entry = "9" * 30000
        self.assertTrue(self.edits[0].queryEditableText().setTextContents(entry))
        atspi.do_action(self.button, "Press")
        text = f"'{entry}' is not a valid integer value."
        box = self.expect_one_error_box(text)
        self.assertEqual(len(atspi.find(box, "scroll bar")), 1, atspi.describe(box))
        box_window = wait_until("the error box's window", lambda: [
            w for w in self.program.windows() if w != self.window])[0]
        screen = tuple(int(v) for v in re.search(
            r"dimensions:\s*(\d+)x(\d+)", self.session.x("xdpyinfo")).groups())
        outer = wait_until("the box's frame", lambda: self.session.outer_geometry(box_window))
        x, y, width, height = outer
        self.assertTrue(x >= 0 and y >= 0 and x + width <= screen[0] and
                        y + height <= screen[1], f"box frame {outer} on a screen of {screen}")
        self.close_error_box("Return")
        self.close_window()

    def test_error_box_names_the_bad_text(self):
        self.edits[1].queryEditableText().setTextContents("abc")
        self.edits[0].queryEditableText().setTextContents("1")
        atspi.do_action(self.button, "Press")
        self.expect_one_error_box("'abc' is not a valid integer value.")
        self.close_error_box("Return")
        self.close_window()


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:], warnings="ignore")
