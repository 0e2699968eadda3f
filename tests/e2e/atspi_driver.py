"""What the end-to-end drivers share: finding the running Tidewell and its controls on the
accessibility bus, waiting for what should appear, pressing, and screenshots."""
import re
import subprocess
import sys
import time

import pyatspi

DEADLINE = 30


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def poll(probe, seconds):
    """What probe() gives within the time, or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes under the walk
            found = None
        if found:
            return found
        time.sleep(0.1)
    return None


def wait_for(what, probe, seconds=DEADLINE):
    """Polls the tree until probe() gives something."""
    found = poll(probe, seconds)
    if not found:
        fail("no " + what + " within %d s" % seconds)
    return found


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "tidewell":
            return app
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name=None, pattern=None):
    for node in walk(root):
        if node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if pattern is not None and not re.fullmatch(pattern, node.name):
            continue
        if showing(node):
            return node
    return None


def find_all(root, role, pattern):
    return [n for n in walk(root) if n.getRole() == role and re.fullmatch(pattern, n.name) and showing(n)]


def text_fields(root):
    return [n for n in walk(root) if n.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT)
            and n.getState().contains(pyatspi.STATE_EDITABLE) and showing(n)]


def window(app, pattern):
    for role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
        found = find(app, role, pattern=pattern)
        if found:
            return found
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "click", "Toggle", "toggle"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    fail("%r has no press action (%s)" % (node.name, names))


def screen_pixels():
    """The screen's pixels (without a file's time stamps), to compare."""
    return subprocess.run(["import", "-window", "root", "ppm:-"], check=True, capture_output=True).stdout


def settled_screen(seconds=5):
    """Waits until two pictures of the screen in a row are the same: the last change has been
    painted. A screen that keeps moving (a ring turning) is taken as it is after the time."""
    end = time.monotonic() + seconds
    previous = None
    while time.monotonic() < end:
        picture = screen_pixels()
        if picture == previous:
            return
        previous = picture


def screenshot(path):
    settled_screen()
    subprocess.run(["import", "-window", "root", path], check=True)
