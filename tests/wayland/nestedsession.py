"""A desktop's own Wayland compositor, nested in a private X server: the
compositor's output covers the X screen from its top-left corner, so xdotool's
pointer and keys reach the compositor's seat and the X screen shows what it
composites. Each session has its own runtime directory, socket name and D-Bus
session. Everything started here is ended here, also when a check fails."""

import os
import shutil
import subprocess
import tempfile
import time

from pixels import parse_ppm, read_image
from westonsession import WaylandProgram
from x11session import DEFAULT_TIMEOUT, Failure, ProcessOwner, Session as XSession, \
    _end_group, read_reported_line, wait_until

_sockets = 0


class NestedCompositor(ProcessOwner):
    """The base of the sessions: the X server, the D-Bus session and the
    environment; a subclass names the compositor's command and when it is up."""

    program_class = WaylandProgram
    name = "compositor"

    def __init__(self, size=(1024, 768)):
        super().__init__()
        self.size = size
        self.x = None
        self.bus = None
        self.compositor = None
        self.runtime = tempfile.mkdtemp(prefix=f"mean-{self.name}-")
        os.chmod(self.runtime, 0o700)
        global _sockets
        _sockets += 1
        self.socket = f"mean-{self.name}-{os.getpid()}-{_sockets}"
        self.log = os.path.join(self.runtime, f"{self.name}.log")
        self.env = dict(os.environ)
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "WAYLAND_SOCKET",
                         "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(variable, None)
        self.env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                        XDG_CONFIG_HOME=os.path.join(self.runtime, "config"),
                        XDG_DATA_HOME=os.path.join(self.runtime, "data"),
                        XDG_CACHE_HOME=os.path.join(self.runtime, "cache"),
                        QT_QPA_PLATFORM="wayland", LC_ALL="C.UTF-8")

    def __enter__(self):
        try:
            width, height = self.size
            self.x = XSession(f"{width}x{height}", window_manager=False).__enter__()
            self._start_bus()
            env = dict(self.env, DISPLAY=self.x.display)
            with open(self.log, "w") as log:
                self.compositor = subprocess.Popen(
                    self.command(), env=dict(env, **self.compositor_environment()),
                    stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
            try:
                wait_until(f"{self.name} to start", self._ready, timeout=30)
            except Failure as failure:
                raise Failure(f"{failure}\n{self.compositor_log()}")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        self.end_processes()
        _end_group(self.compositor)
        _end_group(self.bus)
        if self.x:
            self.x.__exit__(None, None, None)
        shutil.rmtree(self.runtime, ignore_errors=True)
        return False

    def _start_bus(self):
        read_end, write_end = os.pipe()
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             f"--address=unix:path={os.path.join(self.runtime, 'bus')}",
             f"--print-address={write_end}"],
            pass_fds=(write_end,), env=self.env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_reported_line(
            read_end, self.bus, "dbus-daemon", "its address")

    def _ready(self):
        if self.compositor.poll() is not None:
            raise Failure(f"{self.name} ended with {self.compositor.returncode}")
        return os.path.exists(os.path.join(self.runtime, self.socket)) and self.is_up()

    def compositor_log(self):
        try:
            with open(self.log, errors="replace") as file:
                return file.read()[-4000:]
        except OSError:
            return "(no log)"

    def command(self):
        raise NotImplementedError

    def compositor_environment(self):
        return {}

    def is_up(self):
        return True

    def run(self, path, protocol=True, **environment):
        if protocol:
            environment["WAYLAND_DEBUG"] = "1"
        return super().run(path, **environment)

    def describe_windows(self):
        return "(see the screenshot)"

    def screenshot(self, keep_as=None):
        """The X screen, which shows the compositor's output, in pixels; kept
        as a PNG file only when asked (encoding one takes a second)."""
        if keep_as:
            self.x.screenshot(keep_as)
            return read_image(keep_as)
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                             env=self.x.env, capture_output=True, check=True,
                             timeout=DEFAULT_TIMEOUT).stdout
        return parse_ppm(ppm)

    # Input through the X server's pointer and keyboard ---------------------

    def xdotool(self, *arguments):
        return self.x.xdotool(*arguments)

    def point_at(self, x, y):
        # Not --sync: that waits for a motion, and there is none when the
        # pointer is there already.
        self.xdotool("mousemove", str(x), str(y))
        time.sleep(0.1)

    def click(self, x, y):
        # A press and a release apart, as a hand makes them: a frame's button
        # under KWin takes no click whose release comes with its press.
        self.point_at(x, y)
        self.xdotool("mousedown", "1")
        time.sleep(0.05)
        self.xdotool("mouseup", "1")

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "30", "--", text)

    def settle(self, seconds=0.3):
        time.sleep(seconds)


class Mutter(NestedCompositor):
    """GNOME's compositor, mutter, nested: the window manager GNOME runs, without
    its shell. Qt draws its own title bars here."""

    name = "mutter"

    def command(self):
        return ["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display", self.socket]

    def compositor_environment(self):
        width, height = self.size
        return {"MUTTER_DEBUG_DUMMY_MODE_SPECS": f"{width}x{height}"}


class KWin(NestedCompositor):
    """KDE's compositor, KWin, nested, with its Breeze frames: it draws the
    title bars itself (server-side decorations). The installed binary carries
    a file capability that a container may refuse; a plain copy runs, under its
    own name, which KWin's own Qt platform plugin checks."""

    name = "kwin"

    def __enter__(self):
        folder = os.path.join(self.runtime, "bin")
        os.makedirs(folder)
        self.binary = os.path.join(folder, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), self.binary)
        os.chmod(self.binary, 0o755)
        return super().__enter__()

    def command(self):
        width, height = self.size
        return [self.binary, "--x11-display", self.x.display, "--width", str(width),
                "--height", str(height), "--socket", self.socket, "--no-lockscreen"]

    def compositor_environment(self):
        return {"KWIN_COMPOSE": "Q", "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1"}


def colour_box(shot, colour, area=None, in_row=1, in_column=1):
    """The bounding rectangle (x1, y1, x2, y2) of the rows holding at least
    in_row pixels of a colour and, among them, the columns holding at least
    in_column, inside area (the whole screen when None); None when none does."""
    x1, y1, x2, y2 = area or (0, 0, shot.width, shot.height)
    part = shot.crop(x1, y1, x2 - x1, y2 - y1)
    stride = 3 * part.width
    matches = {}
    for y in range(part.height):
        row = part.rgb[y * stride:(y + 1) * stride]
        found = [x for x, pixel in enumerate(zip(row[0::3], row[1::3], row[2::3]))
                 if pixel == colour]
        if len(found) >= in_row:
            matches[y] = found
    counts = {}
    for found in matches.values():
        for x in found:
            counts[x] = counts.get(x, 0) + 1
    columns = sorted(x for x, count in counts.items() if count >= in_column)
    if not columns:
        return None
    return (x1 + columns[0], y1 + min(matches), x1 + columns[-1] + 1, y1 + max(matches) + 1)
