"""A private X server with a window manager, and the program's windows as the
window manager sees them. Everything started here is ended here, also when a
check fails. The one virtual desktop of the project: the tests import it, and
the scripts run a command on one with

    x11session.py [--screen WIDTHxHEIGHTxDEPTH] [--display-variable NAME] -- COMMAND ...

which starts Xvfb (default 1024x768x24) with openbox, runs COMMAND with the
display named in NAME (default DISPLAY), ends both, and exits with COMMAND's
code; a screen Xvfb refuses ends it with an error."""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEFAULT_TIMEOUT = 15.0


class Failure(AssertionError):
    pass


def wait_until(what, probe, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls probe() until it returns something true; fails with the last value seen."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}; last seen: {last!r}")
        time.sleep(interval)


def read_reported_line(read_end, process, name, what, log_tail=lambda: ""):
    """The one line a starting server writes on the pipe it was given (Xvfb's
    display number, dbus-daemon's address); closes the pipe."""
    line = b""
    deadline = time.monotonic() + DEFAULT_TIMEOUT
    try:
        while not line.endswith(b"\n"):
            if not select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))[0]:
                raise Failure(f"{name} did not report {what}")
            chunk = os.read(read_end, 256)
            if not chunk:
                raise Failure(f"{name} ended with {process.wait()} without {what}:\n{log_tail()}")
            line += chunk
    finally:
        os.close(read_end)
    return line.decode().strip()


def _end_group(process, grace=3.0):
    """Ends a process started in its own session, with everything it started."""
    if process is None or process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class Program:
    """One running copy of the program, its output kept for the report."""

    def __init__(self, session, path, environment, arguments=()):
        self.session = session
        self.path = path
        self.log = tempfile.TemporaryFile(mode="w+")
        env = dict(session.env)
        env.update(environment)
        self.process = subprocess.Popen(
            [path, *arguments], env=env, stdout=self.log, stderr=subprocess.STDOUT,
            start_new_session=True)
        self.pid = self.process.pid

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.path} still running after {timeout} s; "
                          f"windows: {self.session.describe_windows()}\n"
                          f"output:\n{self.output()}")

    def expect_exit(self, code, timeout=DEFAULT_TIMEOUT):
        status = self.wait_exit(timeout)
        if status != code:
            raise Failure(f"{self.path} ended with {status}, expected {code}; "
                          f"output:\n{self.output()}")

    def windows(self):
        return [w for w in self.session.client_list() if self.session.pid_of(w) == self.pid]

    def wait_window(self, name=None, timeout=DEFAULT_TIMEOUT):
        """The client window of this copy (with the given title), once the window
        manager manages it."""
        def probe():
            if self.process.poll() is not None:
                raise Failure(f"{self.path} ended with {self.process.returncode} before "
                              f"showing a window; output:\n{self.output()}")
            for window in self.windows():
                if name is None or self.session.text_property(window, "_NET_WM_NAME") == name:
                    return window
            return None
        return wait_until(f"a window {name!r} of {self.path}", probe, timeout)

    def end(self):
        _end_group(self.process)
        self.log.close()


class ProcessOwner:
    """The copies of the program and the helpers started for a session in its
    environment (self.env), ended in the reverse order."""

    program_class = Program

    def __init__(self):
        self.programs = []
        self.helpers = []

    def start_helper(self, command, **kwargs):
        helper = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self.helpers.append(helper)
        return helper

    def run(self, path, *arguments, **environment):
        program = self.program_class(self, path, environment, arguments)
        self.programs.append(program)
        return program

    def end_processes(self):
        for program in reversed(self.programs):
            program.end()
        for helper in reversed(self.helpers):
            _end_group(helper)


class Session(ProcessOwner):
    """Xvfb on a free display with openbox managing it (or with no window
    manager, for a nested compositor that takes the whole screen)."""

    def __init__(self, screen="1024x768", depth=24, window_manager=True):
        super().__init__()
        self.screen = screen
        self.depth = depth
        self.window_manager = window_manager
        self.xvfb = None
        self.config_home = tempfile.mkdtemp(prefix="mean-x11-")
        self.env = dict(os.environ)
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"):
            self.env.pop(variable, None)
        # The window manager reads only its system-wide settings.
        self.env["XDG_CONFIG_HOME"] = self.config_home
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.env["LC_ALL"] = "C.UTF-8"

    def __enter__(self):
        try:
            self._start_server()
            if self.window_manager:
                self._start_window_manager()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        self.end_processes()
        _end_group(self.xvfb)
        if self.xvfb is not None:
            self.xvfb_log.close()
        shutil.rmtree(self.config_home, ignore_errors=True)
        return False

    def _start_server(self):
        # Xvfb picks a free display itself and tells which on the pipe, so tests
        # running side by side never race for a number.
        read_end, write_end = os.pipe()
        self.xvfb_log = tempfile.TemporaryFile(mode="w+")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.screen}x{self.depth}",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=self.xvfb_log,
            start_new_session=True)
        os.close(write_end)

        def log_tail():
            self.xvfb_log.seek(0)
            return self.xvfb_log.read()[-2000:]
        number = read_reported_line(read_end, self.xvfb, "Xvfb", "a display", log_tail)
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

    def _start_window_manager(self):
        # openbox announces itself on the root window before it grabs its keys;
        # the startup command runs only once it is fully up.
        ready = os.path.join(self.config_home, "openbox-ready")
        self.start_helper(["openbox", "--sm-disable", "--startup", f"touch {ready}"])
        wait_until("openbox to start", lambda: os.path.exists(ready))
        # The first synthetic key switches the server to the test device's key
        # map, and the window manager re-grabs its keys on that news; a key
        # pressed meanwhile would be lost. Spend that first key here.
        self.xdotool("key", "shift")
        self.x("xdpyinfo")

    # X queries -------------------------------------------------------------

    def x(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                timeout=DEFAULT_TIMEOUT)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def _xprop(self, window, name):
        target = ["-root"] if window == "root" else ["-id", str(window)]
        return self.x("xprop", *target, name, check=False)

    def window_property(self, window, name):
        """The values of a window property as a list of strings; empty when unset."""
        text = self._xprop(window, name)
        match = re.match(r"^[^=:]*(?:\([^)]*\))?\s*(?:=|:)\s*(.*)$", text.strip(), re.S)
        if not match or "not found" in text or "no such atom" in text:
            return []
        value = match.group(1).strip()
        if value.startswith("window id #"):
            value = value[len("window id #"):]
        return [part.strip() for part in value.split(",") if part.strip()]

    def text_property(self, window, name):
        text = self._xprop(window, name)
        match = re.search(r'=\s*"(.*)"\s*$', text.strip(), re.S)
        if match:
            return match.group(1)
        # xprop shows an empty text as nothing after the equals sign.
        return "" if re.fullmatch(r"[^=]*\)\s*=", text.strip()) else None

    def client_list(self):
        return [int(w, 16) for w in self.window_property("root", "_NET_CLIENT_LIST")]

    def pid_of(self, window):
        values = self.window_property(window, "_NET_WM_PID")
        return int(values[0]) if values else None

    def net_wm_state(self, window):
        return set(self.window_property(window, "_NET_WM_STATE"))

    def wm_state(self, window):
        """Normal, Iconic or Withdrawn, as ICCCM WM_STATE says."""
        match = re.search(r"window state:\s*(\w+)", self._xprop(window, "WM_STATE"))
        return match.group(1) if match else None

    def active_window(self):
        values = self.window_property("root", "_NET_ACTIVE_WINDOW")
        return int(values[0], 16) if values else None

    def client_geometry(self, window):
        """Absolute position and size of the client window."""
        info = self.x("xwininfo", "-id", str(window))
        def field(label):
            return int(re.search(label + r":\s*(-?\d+)", info).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def outer_geometry(self, window):
        """The frame's outer rectangle: the client grown by _NET_FRAME_EXTENTS."""
        extents = self.window_property(window, "_NET_FRAME_EXTENTS")
        if len(extents) != 4:
            return None
        left, right, top, bottom = (int(v) for v in extents)
        x, y, width, height = self.client_geometry(window)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def frame_window_geometry(self, window):
        """Position and size of the window manager's frame around the client."""
        tree = self.x("xwininfo", "-tree", "-id", str(window))
        parent = re.search(r"Parent window id:\s*(0x[0-9a-f]+)", tree).group(1)
        info = self.x("xwininfo", "-id", parent)
        def field(label):
            return int(re.search(label + r":\s*(-?\d+)", info).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def describe_windows(self):
        lines = []
        for window in self.client_list():
            lines.append(f"0x{window:x} pid={self.pid_of(window)} "
                         f"name={self.text_property(window, '_NET_WM_NAME')!r} "
                         f"state={self.wm_state(window)} net={sorted(self.net_wm_state(window))}")
        return "; ".join(lines) or "none"

    # Input -----------------------------------------------------------------

    def xdotool(self, *arguments):
        return self.x("xdotool", *arguments)

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", str(window))

    def key(self, window, *keys):
        self.xdotool("windowactivate", "--sync", str(window), "key", "--clearmodifiers", *keys)

    def screenshot(self, path):
        self.x("import", "-window", "root", path)

    def screen_image(self):
        """The whole screen as the eye sees it, through the colour maps."""
        result = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                                capture_output=True, timeout=DEFAULT_TIMEOUT, check=True)
        return ScreenImage(result.stdout)


class ScreenImage:
    """A binary PPM (P6, 8 bits per sample) read into rows of (r, g, b)."""

    def __init__(self, data):
        fields = []
        position = 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            if data[position:position + 1] == b"#":
                position = data.index(b"\n", position)
                continue
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise Failure(f"not an 8-bit PPM: {fields}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[position + 1:]

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 3])

    def colours(self, left, top, width, height):
        """The set of colours in a rectangle."""
        return {self.pixel(x, y) for y in range(top, top + height)
                for x in range(left, left + width)}


def run_on_desktop(command, screen="1024x768", depth=24, display_variable="DISPLAY"):
    """Runs command on a session of its own, the display named to it in
    display_variable; returns its exit code."""
    with Session(screen, depth) as session:
        env = dict(os.environ)
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"):
            env.pop(variable, None)
        env[display_variable] = session.display
        return subprocess.run(command, env=env).returncode


def main(argv):
    parser = argparse.ArgumentParser(description="Runs a command on a private X desktop.")
    parser.add_argument("--screen", default="1024x768x24", help="WIDTHxHEIGHTxDEPTH")
    parser.add_argument("--display-variable", default="DISPLAY")
    parser.add_argument("command", nargs="+")
    options = parser.parse_args(argv)
    match = re.fullmatch(r"(\d+x\d+)x(\d+)", options.screen)
    if not match:
        parser.error(f"the screen is WIDTHxHEIGHTxDEPTH, not {options.screen!r}")
    try:
        return run_on_desktop(options.command, match.group(1), int(match.group(2)),
                              options.display_variable)
    except Failure as failure:
        print(f"x11session.py: {failure}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
