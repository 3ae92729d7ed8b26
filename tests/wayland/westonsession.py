"""A private Wayland compositor, weston from Debian, and the program's windows as
weston sees them: headless for what needs no input, or on weston's X11 back end
inside a private X server, whose seat xdotool reaches. Everything started here
is ended here, also when a check fails."""

import os
import re
import shutil
import subprocess
import tempfile
import time
from dataclasses import dataclass, field

from pixels import read_image
from x11session import DEFAULT_TIMEOUT, Failure, Program, ProcessOwner, Session as XSession, \
    _end_group, wait_until

# No panel, no screen lock, no on-screen keyboard popping up over the window when
# an edit takes the focus: the desktop shell's plain workspace.
WESTON_INI = """\
[core]
idle-time=0

[shell]
panel-position=none
background-color=0xff204060
locking=false

[input-method]
path=
"""

_sockets = 0
OFF_OUTPUT_STRIP = 16


@dataclass
class View:
    """One surface view in weston's scene graph, in global logical coordinates."""
    layer: int
    role: str
    pid: int
    title: str = None
    app_id: str = None
    box: tuple = None        # (x1, y1, x2, y2)
    opaque: tuple = None     # the opaque region's extents, or None

    @property
    def size(self):
        return (self.box[2] - self.box[0], self.box[3] - self.box[1])


@dataclass
class SceneGraph:
    outputs: list = field(default_factory=list)   # (x1, y1, x2, y2, scale)
    views: list = field(default_factory=list)


_VIEW = re.compile(r"^\tView \d+ \(role (\S+), PID (-?\d+), surface ID \d+, (.*), "
                   r"(?:0x[0-9a-f]+|\(nil\))\):$")
_LABEL = re.compile(r"^top-level window(?: '(.*?)')?(?: of (.*))?$")
_BOX = r"\((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)"


def parse_scene_graph(text):
    graph = SceneGraph()
    layer = None
    view = None
    output = None
    for line in text.splitlines():
        if match := re.match(r"^Output \d+ ", line):
            output = {}
        elif output is not None and (match := re.match(r"^\tposition: " + _BOX, line)):
            output["box"] = tuple(int(v) for v in match.groups())
        elif output is not None and (match := re.match(r"^\tscale: (\d+)", line)):
            graph.outputs.append(output["box"] + (int(match.group(1)),))
            output = None
        elif match := re.match(r"^Layer (\d+) ", line):
            layer = int(match.group(1))
        elif match := _VIEW.match(line):
            role, pid, label = match.group(1), int(match.group(2)), match.group(3)
            view = View(layer, role, pid)
            if label_match := _LABEL.match(label):
                view.title, view.app_id = label_match.groups()
            graph.views.append(view)
        elif view is not None and (match := re.match(r"^\t\tposition: " + _BOX, line)):
            view.box = tuple(int(v) for v in match.groups())
        elif view is not None and (match := re.match(r"^\t\t\[opaque: " + _BOX, line)):
            view.opaque = tuple(int(v) for v in match.groups())
    return graph


# One line of the client's protocol log (WAYLAND_DEBUG=1): a request sent ("->")
# or an event received.
_MESSAGE = re.compile(r"^\[\s*[\d.]+\]\s+(-> )?(\w+)@(\d+)\.(\w+)\((.*)\)$")


@dataclass
class Message:
    sent: bool
    interface: str
    id: int
    name: str
    arguments: str


class WaylandProgram(Program):
    """One copy of the program on the compositor; with protocol=True its output
    holds its Wayland protocol log."""

    def views(self):
        return [view for view in self.session.scene_graph().views if view.pid == self.pid]

    def wait_view(self, title="Form1", timeout=DEFAULT_TIMEOUT):
        """The view of this copy's toplevel with the given title, once mapped."""
        def probe():
            if self.process.poll() is not None:
                raise Failure(f"{self.path} ended with {self.process.returncode} before "
                              f"showing a window; output:\n{self.output()[-4000:]}")
            for view in self.views():
                if view.role == "xdg_toplevel" and view.title == title:
                    return view
            return None
        return wait_until(f"a window {title!r} of {self.path}", probe, timeout)

    def messages(self):
        found = []
        for line in self.output().splitlines():
            if match := _MESSAGE.match(line.strip()):
                sent, interface, number, name, arguments = match.groups()
                found.append(Message(sent is not None, interface, int(number), name, arguments))
        return found

    def toplevel(self, title):
        """The ids of the toplevel that was given this title: its xdg_toplevel,
        xdg_surface and wl_surface, as the program created them; None when the
        log has none (yet). The program's threads write the log side by side, so
        a line may come out garbled: the ids that depend on one are None."""
        messages = self.messages()
        surfaces = {}   # xdg_surface id -> wl_surface id
        toplevels = {}  # xdg_toplevel id -> xdg_surface id
        for message in messages:
            if message.sent and message.name == "get_xdg_surface":
                ids = [int(n) for n in re.findall(r"@(\d+)", message.arguments)]
                surfaces[ids[0]] = ids[1]
            elif message.sent and message.name == "get_toplevel":
                toplevels[int(re.search(r"@(\d+)", message.arguments).group(1))] = message.id
            elif message.sent and message.interface == "xdg_toplevel" and \
                    message.name == "set_title" and message.arguments == f'"{title}"':
                xdg_surface = toplevels.get(message.id)
                return message.id, xdg_surface, surfaces.get(xdg_surface)
        return None


class Weston(ProcessOwner):
    """weston on a private runtime directory and socket. backend "headless" has
    no seat; "x11" runs weston in its own Xvfb (no window manager), where the
    compositor's output lies at the X screen's top-left corner."""

    program_class = WaylandProgram

    def __init__(self, backend="headless", scale=1, size=(1024, 768)):
        self.backend = backend
        self.scale = scale
        self.size = size
        super().__init__()
        self.weston = None
        self.x = None
        self.runtime = tempfile.mkdtemp(prefix="mean-wayland-")
        global _sockets
        _sockets += 1
        self.socket = f"mean-{os.getpid()}-{_sockets}"
        self.env = dict(os.environ)
        for variable in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "WAYLAND_SOCKET"):
            self.env.pop(variable, None)
        self.env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket,
                        XDG_CONFIG_HOME=self.runtime, QT_QPA_PLATFORM="wayland",
                        LC_ALL="C.UTF-8")

    @property
    def display(self):
        return self.x.display if self.x else None

    def __enter__(self):
        try:
            if self.backend == "x11":
                if self.scale != 1:
                    raise Failure("the X11 back end is used at scale 1 only")
                width, height = self.size
                # A strip below weston's window, for the pointer to leave it.
                self.x = XSession(f"{width}x{height + OFF_OUTPUT_STRIP}",
                                  window_manager=False).__enter__()
            self._start_compositor()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        self.end_processes()
        _end_group(self.weston)
        if self.x:
            self.x.__exit__(None, None, None)
        shutil.rmtree(self.runtime, ignore_errors=True)
        return False

    def _start_compositor(self):
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as file:
            file.write(WESTON_INI)
        self.log = os.path.join(self.runtime, "weston.log")
        width, height = self.size
        # --debug offers the debug streams (the scene graph) and screenshots.
        command = ["weston", f"--backend={self.backend}-backend.so", "--use-pixman", "--debug",
                   f"--socket={self.socket}", f"--config={config}", f"--log={self.log}",
                   f"--width={width}", f"--height={height}", f"--scale={self.scale}"]
        # Only weston talks to the X server; the programs and helpers of the
        # session are Wayland clients (an accessibility registry with a display
        # would also take the X pointer from weston).
        env = dict(self.env)
        if self.x:
            env["DISPLAY"] = self.x.display
        self.weston = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)

        def ready():
            if self.weston.poll() is not None:
                raise Failure(f"weston ended with {self.weston.returncode}:\n{self.weston_log()}")
            if not os.path.exists(os.path.join(self.runtime, self.socket)):
                return False
            # The desktop shell is up once it has given the output its background.
            text = self._debug_stream("scene-graph", check=False)
            return text and "background for output" in text
        try:
            wait_until("weston and its desktop shell", ready, timeout=30)
        except Failure as failure:
            raise Failure(f"{failure}\n{self.weston_log()}")

    def weston_log(self):
        try:
            with open(self.log) as file:
                return file.read()[-4000:]
        except OSError:
            return "(no log)"

    def _debug_stream(self, name, check=True):
        result = subprocess.run(["weston-debug", name], env=self.env, capture_output=True,
                                text=True, timeout=DEFAULT_TIMEOUT)
        if check and result.returncode != 0:
            raise Failure(f"weston-debug {name} failed: {result.stderr.strip()}")
        return result.stdout

    def run(self, path, protocol=False, **environment):
        if protocol:
            environment["WAYLAND_DEBUG"] = "1"
        return super().run(path, **environment)

    def scene_graph(self):
        return parse_scene_graph(self._debug_stream("scene-graph"))

    def output(self):
        """The one output's rectangle in logical coordinates, and its scale."""
        outputs = self.scene_graph().outputs
        if len(outputs) != 1:
            raise Failure(f"expected one output, found {outputs}")
        return outputs[0]

    def describe_windows(self):
        views = [f"{view.role} pid={view.pid} title={view.title!r} app_id={view.app_id!r} "
                 f"layer={view.layer} box={view.box}" for view in self.scene_graph().views
                 if view.role == "xdg_toplevel"]
        return "; ".join(views) or "none"

    def screenshot(self, keep_as=None):
        """The whole output in device pixels, as weston composites it."""
        folder = tempfile.mkdtemp(dir=self.runtime)
        result = subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env,
                                capture_output=True, text=True, timeout=DEFAULT_TIMEOUT)
        shots = os.listdir(folder)
        if result.returncode != 0 or len(shots) != 1:
            raise Failure(f"weston-screenshooter gave {shots}: {result.stderr.strip()}")
        path = os.path.join(folder, shots[0])
        if keep_as:
            shutil.copyfile(path, keep_as)
        image = read_image(path)
        shutil.rmtree(folder, ignore_errors=True)
        return image

    # Input through the seat of the X11 back end ---------------------------

    def xdotool(self, *arguments):
        if self.x is None:
            raise Failure("the headless compositor has no seat")
        return self.x.xdotool(*arguments)

    def point_at(self, x, y):
        """Moves the pointer to a point of the output. weston's X11 back end
        takes the pointer's place only when it enters weston's window and adds
        up the motions after that, so the pointer always enters afresh."""
        self.xdotool("mousemove", "--sync", "0", str(self.size[1] + OFF_OUTPUT_STRIP // 2))
        self.xdotool("mousemove", "--sync", str(x), str(y))

    def click(self, x, y):
        self.point_at(x, y)
        self.xdotool("click", "1")

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "30", "--", text)

    def settle(self, seconds=0.3):
        time.sleep(seconds)
