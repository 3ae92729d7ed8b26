"""A main window that cannot be built from its description: the owner-less
"Application Error" box with its text, closed by Enter, and the exit code 1.

usage: dbus-run-session -- startup_error_test.py PROGRAM FAULT [unittest arguments]
where FAULT is a part of the message that the box must show."""

import os
import re
import sys
import unittest

import atspi
from x11session import Session, wait_until

PROGRAM = None
FAULT = None


class StartupError(unittest.TestCase):
    def test_application_error_box_then_exit_code_one(self):
        with Session() as session:
            atspi.start_accessibility_bus(session)
            program = session.run(PROGRAM)
            window = program.wait_window("Application Error")
            # Qt makes an owner-less box transient for its hidden group leader;
            # it must not belong to any window the user can see.
            owners = [int(w, 16) for w in session.window_property(window, "WM_TRANSIENT_FOR")]
            self.assertFalse(set(owners) & set(session.client_list()),
                             f"the box is owned by {owners}: {session.describe_windows()}")
            self.assertEqual(len(program.windows()), 1,
                             f"only the box is shown: {session.describe_windows()}")

            app = atspi.application(program.pid)
            box = atspi.find_one(app, "alert", "Application Error")
            texts = [label.name for label in atspi.find(box, "label")]
            self.assertEqual(len(texts), 1, atspi.describe(box))
            module = os.path.basename(PROGRAM)
            pattern = (r"Exception (\w+) in module " + re.escape(module) +
                       r" at [0-9A-F]{8}\.\n([^\n]*)\n")
            match = re.fullmatch(pattern, texts[0], re.S)
            self.assertIsNotNone(match, f"box text {texts[0]!r} does not match {pattern!r}")
            message = match.group(2)
            self.assertIn(FAULT, message, "the message names the fault")
            self.assertTrue(message.endswith("."), f"message {message!r} ends with a full stop")
            self.assertFalse(message.endswith(".."), f"message {message!r} has one full stop")
            self.assertEqual([b.name for b in atspi.find(box, "push button")], ["OK"])

            session.key(window, "Return")
            program.expect_exit(1)


if __name__ == "__main__":
    PROGRAM, FAULT = sys.argv[1:3]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:], warnings="ignore")
