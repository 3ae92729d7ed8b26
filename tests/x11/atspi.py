"""The program as an AT-SPI client (a screen reader) sees it. Runs inside a
private D-Bus session (dbus-run-session) with the accessibility bus started
here, next to a Session."""

import os
import subprocess
import time

from x11session import Failure, wait_until

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

pyatspi = None


def start_accessibility_bus(session):
    """Starts the accessibility bus for the programs of this session and connects
    this process to it."""
    global pyatspi
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        raise Failure("no D-Bus session: run under dbus-run-session")
    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    session.start_helper([BUS_LAUNCHER, "--launch-immediately"])
    # Asking for the bus's address before the launcher owns its name would have
    # D-Bus start a second launcher.
    def launcher_ready():
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            env=session.env, capture_output=True, text=True)
        return result.returncode == 0 and "boolean true" in result.stdout
    wait_until("the accessibility bus", launcher_ready)
    os.environ["DISPLAY"] = session.display
    import pyatspi as module
    pyatspi = module


def application(pid, timeout=15):
    """The accessible application object of the process pid."""
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None
    return wait_until(f"the accessible application of process {pid}", probe, timeout)


def walk(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    """All descendants with the AT-SPI role name (and the accessible name)."""
    return [node for node in walk(root)
            if node.getRoleName() == role and (name is None or node.name == name)]


def find_one(root, role, name=None, timeout=10):
    def probe():
        found = find(root, role, name)
        return found[0] if len(found) == 1 else None
    try:
        return wait_until(f"one {role} {name!r}", probe, timeout)
    except Failure:
        raise Failure(f"expected one {role} named {name!r}; the tree:\n{describe(root)}")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def describe(root, depth=0):
    """The tree below root, one node a line, for failure reports."""
    lines = []
    try:
        label = f"{root.getRoleName()} {root.name!r}"
        if "Text" in root.get_interfaces():
            label += f" text={text_of(root)!r}"
    except Exception as error:
        label = f"<gone: {error}>"
    lines.append("  " * depth + label)
    for index in range(root.childCount):
        child = root.getChildAtIndex(index)
        if child is not None:
            lines.append(describe(child, depth + 1))
    return "\n".join(lines)


def action_names(node):
    action = node.queryAction()
    return [action.getName(index) for index in range(action.nActions)]


def do_action(node, name):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == name:
            return action.doAction(index)
    raise Failure(f"{node.getRoleName()} {node.name!r} has no action {name!r}: "
                  f"{action_names(node)}")


def alerts(app):
    """The alert boxes of the application that are showing now."""
    found = []
    for index in range(app.childCount):
        child = app.getChildAtIndex(index)
        if child is not None and child.getRoleName() == "alert" and \
                child.getState().contains(pyatspi.STATE_SHOWING):
            found.append(child)
    return found


def settle(seconds=0.5):
    """Lets the program finish what it was asked; used only to be sure that
    something did not happen."""
    time.sleep(seconds)
