"""mean.exe as Windows itself sees it, under Wine on a private X desktop: each
show command a launcher can give, the one task bar entry with the title that
owns the form, the window rectangle, the system colours at start, and the line
on standard error when Qt's windows platform plugin is missing.
window_probe.exe starts the program through CreateProcess and reads and drives
it through the Windows API. (A change of colours while it runs is
system_colours_test's: Wine hands a change to another process's GetSysColor
only when that process starts.)

usage: windows_program_test.py WINDOW_PROBE MEAN_EXE WINE_RUN [ITS ARGUMENTS ...]"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from x11session import Session, wait_until  # noqa: E402

WINE_RUN = None
PROBE = None
MEAN_EXE = None
# The outer rectangle of the window description, at 96 dots per inch.
DESIGNED = "192,114,696,480"
# Client-area points inside an edit's text area and on the button's face.
EDIT1_INSIDE = (500, 40)
BUTTON1_FACE = (400, 250)
YELLOW_POINT = (8, 200)
# A dark high-contrast scheme: GetSysColor indexes and colours.
COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT = 5, 8, 15, 18
HIGH_CONTRAST = {COLOR_WINDOW: (0, 0, 0), COLOR_WINDOWTEXT: (255, 255, 255),
                 COLOR_BTNFACE: (0, 0, 128), COLOR_BTNTEXT: (255, 255, 0)}
REGISTRY_NAMES = {COLOR_WINDOW: "Window", COLOR_WINDOWTEXT: "WindowText",
                  COLOR_BTNFACE: "ButtonFace", COLOR_BTNTEXT: "ButtonText"}
COLORS_KEY = r"HKCU\Control Panel\Colors"


def wine_environment(session):
    """As a user starts it: no Qt settings of the test session's own."""
    env = {name: value for name, value in session.env.items() if not name.startswith("QT_")}
    env["MEAN_WINE_DISPLAY"] = session.display
    return env


def parse_report(line):
    report = {}
    for item in shlex.split(line):
        name, _, value = item.partition("=")
        report[name] = value
    return report


class ProbeRun:
    """One window_probe.exe run; its reports as dictionaries."""

    def __init__(self, session, show, actions=(), desktop=None):
        env = wine_environment(session)
        command = [PROBE, str(show), MEAN_EXE, *actions]
        if desktop:
            # Wine's own desktop with its task bar; explorer takes Windows paths.
            command = ["explorer", f"/desktop=shell,{desktop}",
                       *["Z:" + part.replace("/", "\\") if os.path.isabs(part) else part
                         for part in command]]
        self.process = subprocess.Popen(
            [*WINE_RUN, *command], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
            start_new_session=True)
        self.lines = []

    def next_line(self, prefix):
        """The next line of the probe's that begins with prefix (the program's
        own output comes in between), or "" once the probe has ended."""
        while True:
            line = self.process.stdout.readline()
            if not line:
                return ""
            self.lines.append(line.rstrip("\n"))
            if line.startswith(prefix):
                return line.rstrip("\n")

    def finish(self, timeout=240):
        try:
            rest, _ = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, 9)
            rest, _ = self.process.communicate()
        self.lines += rest.splitlines()
        return self

    def reports(self):
        return [parse_report(line) for line in self.lines if line.startswith("form_visible=")]

    def exit_code(self):
        for line in self.lines:
            if line.startswith("exit="):
                return int(line[5:])
        return None

    def output(self):
        return "\n".join(self.lines)


def pixel(session, x, y):
    data = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                           "rgb:-"], env=session.env, capture_output=True, check=True).stdout
    return tuple(data[:3])


def client_pixel(session, report, point):
    x, y = (int(v) for v in report["form_client"].split(","))
    return pixel(session, x + point[0], y + point[1])


class WindowsProgramTest(unittest.TestCase):
    def setUp(self):
        self.session = Session("1024x768").__enter__()

    def tearDown(self):
        self.session.__exit__(None, None, None)

    def probe(self, show, *actions):
        run = ProbeRun(self.session, show, actions).finish()
        reports = run.reports()
        self.assertTrue(reports, run.output())
        self.assertEqual(run.exit_code(), 0, run.output())
        return reports, run.output()

    def assert_normal(self, report, output):
        self.assertEqual(report["form_visible"], "1", output)
        self.assertEqual(report["form_iconic"], "0", output)
        self.assertEqual(report["form_zoomed"], "0", output)
        self.assertEqual(report["form_rect"], DESIGNED, output)
        self.assertEqual(report["button_iconic"], "0", output)

    def test_show_commands_that_start_the_normal_window(self):
        # Hidden (0) and minimised (2, 6) too: only 3 and 7 are start requests.
        for show in ["none", 0, 1, 2, 4, 5, 6, 8, 9, 10]:
            with self.subTest(show=show):
                reports, output = self.probe(show)
                self.assert_normal(reports[0], output)

    def test_show_command_3_maximises(self):
        reports, output = self.probe(3)
        self.assertEqual(reports[0]["form_visible"], "1", output)
        self.assertEqual(reports[0]["form_zoomed"], "1", output)

    def test_show_command_7_minimises_and_restores_to_the_designed_size(self):
        reports, output = self.probe(7, "restore-entry")
        started, restored = reports
        self.assertEqual(started["button_iconic"], "1", output)
        self.assertEqual(started["form_visible"], "0", output)
        self.assert_normal(restored, output)

    # Wine answers WM_GETICON from another process with no icon, for any
    # window: task_bar_entry_test reads the entry's icons from inside.
    def test_one_task_bar_entry_with_the_title_owns_the_form(self):
        reports, output = self.probe("none", "minimise-entry", "restore-entry", "minimise-form",
                                     "restore-entry")
        started, minimised, restored, form_minimised, back = reports
        for report in reports:
            self.assertEqual(report["buttons"], "1", output)
            self.assertEqual(report["button_title"], "mean", output)
            self.assertEqual(report["button_owns_form"], "1", output)
        self.assert_normal(started, output)
        # Pressing the button minimises the application and brings it back.
        self.assertEqual(minimised["button_iconic"], "1", output)
        self.assertEqual(minimised["form_visible"], "0", output)
        self.assert_normal(restored, output)
        self.assertEqual(restored["form_active"], "1", output)
        # The form's own minimise button minimises the application, never the form alone.
        self.assertEqual(form_minimised["button_iconic"], "1", output)
        self.assertEqual(form_minimised["form_visible"], "0", output)
        self.assertEqual(form_minimised["form_iconic"], "0", output)
        self.assert_normal(back, output)

    def test_window_rectangle_at_120_dots_per_inch(self):
        # The controls follow the resolution; the window keeps its outer size and place.
        key = r"HKCU\Control Panel\Desktop"
        self.registry("add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", "120", "/f")
        try:
            reports, output = self.probe("none")
        finally:
            self.registry("delete", key, "/v", "LogPixels", "/f")
        self.assert_normal(reports[0], output)

    def registry(self, *arguments):
        subprocess.run([*WINE_RUN, "reg", *arguments], env=wine_environment(self.session), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def test_task_bar_button_in_wines_desktop_minimises_and_restores(self):
        run = ProbeRun(self.session, "none", ["press-button", "press-button"],
                       desktop="1000x700").finish()
        reports, output = run.reports(), run.output()
        self.assertEqual(len(reports), 3, output)
        started, pressed, pressed_again = reports
        self.assert_normal(started, output)
        self.assertEqual(pressed["button_iconic"], "1", output)
        self.assertEqual(pressed["form_visible"], "0", output)
        self.assert_normal(pressed_again, output)
        self.assertEqual(pressed_again["form_active"], "1", output)
        self.assertEqual(run.exit_code(), 0, output)

    def test_system_colours_at_start(self):
        saved = {}
        for index, name in REGISTRY_NAMES.items():
            result = subprocess.run([*WINE_RUN, "reg", "query", COLORS_KEY, "/v", name],
                                    env=wine_environment(self.session), capture_output=True,
                                    text=True)
            saved[name] = result.stdout.split("REG_SZ")[-1].strip()
        try:
            for index, colour in HIGH_CONTRAST.items():
                self.registry("add", COLORS_KEY, "/v", REGISTRY_NAMES[index], "/t", "REG_SZ",
                              "/d", " ".join(map(str, colour)), "/f")
            run = ProbeRun(self.session, "none", ["wait=6000"])
            report = parse_report(run.next_line("form_visible="))
            self.assertTrue(report, run.output())
            time.sleep(2)
            self.assert_scheme(report, HIGH_CONTRAST, run)
            run.finish()
            self.assertEqual(run.exit_code(), 0, run.output())
        finally:
            for name, value in saved.items():
                if value:
                    self.registry("add", COLORS_KEY, "/v", name, "/t", "REG_SZ", "/d", value,
                                  "/f")

    def assert_scheme(self, report, scheme, run):
        self.assertEqual(client_pixel(self.session, report, EDIT1_INSIDE), scheme[COLOR_WINDOW],
                         run.output())
        self.assertEqual(client_pixel(self.session, report, BUTTON1_FACE), scheme[COLOR_BTNFACE],
                         run.output())
        # The form's own colour is the description's, whatever the scheme.
        self.assertEqual(client_pixel(self.session, report, YELLOW_POINT), (255, 255, 0),
                         run.output())

    def test_start_failure_without_the_platform_plugin(self):
        folder = tempfile.mkdtemp(prefix="mean-noplugin-")
        try:
            source = os.path.dirname(os.path.abspath(MEAN_EXE))
            for name in os.listdir(source):
                if name.lower().endswith(".dll") or name == os.path.basename(MEAN_EXE):
                    shutil.copy(os.path.join(source, name), folder)
            program = os.path.join(folder, os.path.basename(MEAN_EXE))
            process = subprocess.Popen([*WINE_RUN, program], env=wine_environment(self.session),
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                       start_new_session=True)
            # Qt's own box says that the platform plugin is missing; OK closes it.
            box = wait_until("Qt's box", lambda: next(
                (w for w in self.session.client_list()
                 if self.session.text_property(w, "_NET_WM_NAME") == "mean"), None), 60)
            # A key that comes before the box takes the focus is lost: pressed
            # again until the box is gone.
            def closed():
                if process.poll() is None and box in self.session.client_list():
                    self.session.key(box, "Return")
                return process.poll() is not None
            wait_until("the box to close and the program to end", closed, 60, interval=2)
            _, stderr = process.communicate(timeout=60)
            result = subprocess.CompletedProcess(process.args, process.returncode, "", stderr)
            self.assertEqual(result.returncode, 1, result.stderr)
            lines = [line for line in result.stderr.splitlines() if "platform plugin" in line]
            self.assertEqual(lines, ["mean.exe: cannot load Qt's windows platform plugin "
                                     "(platforms\\qwindows.dll beside the program), so no "
                                     "window can be shown"], result.stderr)
            self.assertNotIn("DISPLAY", result.stderr)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    PROBE, MEAN_EXE, WINE_RUN = sys.argv[1], sys.argv[2], sys.argv[3:]
    unittest.main(argv=[sys.argv[0]], verbosity=2)
