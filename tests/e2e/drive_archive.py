#!/usr/bin/python3
"""Drives the running Tidewell over the accessibility bus as a screen-reader user would: looks
back at a past day through the history and back to today, then searches the archive and loads
one more page. Keeps screenshots of both dialogs.

    drive_archive.py SCREENSHOT_DIR QUERY
"""
import re
import subprocess
import sys
import time

import pyatspi

shots, query = sys.argv[1], sys.argv[2]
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


def wait_for(what, probe, seconds=DEADLINE):
    """Polls the tree until probe() gives something."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes under the walk
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("no " + what + " within %d s" % seconds)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "tidewell":
            return app
    return None


def find(root, role, name=None, pattern=None, showing=True):
    for node in walk(root):
        if node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if pattern is not None and not re.fullmatch(pattern, node.name):
            continue
        if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        return node
    return None


def find_all(root, role, pattern):
    return [n for n in walk(root) if n.getRole() == role and re.fullmatch(pattern, n.name)
            and n.getState().contains(pyatspi.STATE_SHOWING)]


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in ("Press", "press", "click"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    fail("%r has no press action (%s)" % (node.name, names))


def screenshot(name):
    subprocess.run(["import", "-window", "root", "%s/%s" % (shots, name)], check=True)


def window(app, pattern):
    return find(app, pyatspi.ROLE_DIALOG, pattern=pattern) or find(app, pyatspi.ROLE_FRAME, pattern=pattern) \
        or find(app, pyatspi.ROLE_WINDOW, pattern=pattern)


app = wait_for("application on the accessibility bus", application)

# History: choose the first day that is not today, see its banner, go back to today.
press(wait_for("历史 button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="历史")))
history = wait_for("history dialog", lambda: window(app, r"历史日报 · 近 \d+ 天"))
days = wait_for("day cards", lambda: find_all(history, pyatspi.ROLE_PUSH_BUTTON, r"\d{4}-\d\d-\d\d，.*"))
if len(days) < 2:
    fail("expected several days, got %d" % len(days))
time.sleep(0.3)  # let the dialog paint before the picture
screenshot("history.png")
day = days[1].name.split("，")[0]
press(days[1])
banner = "正在查看 %s 的日报" % day
wait_for("banner " + banner, lambda: find(app, pyatspi.ROLE_LABEL, name=banner))
wait_for("cards of " + day, lambda: find(app, pyatspi.ROLE_LIST_ITEM, pattern=r"(?s).+"))
press(wait_for("回到今天", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="回到今天")))
wait_for("today again", lambda: find(app, pyatspi.ROLE_LABEL, name=banner) is None)
print("history: looked at %s and came back to today" % day)

# Cloud search: type the query into the filter, press the cloud button, load one more page.
field = wait_for("filter field", lambda: next(
    (n for n in walk(app) if n.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT)
     and n.getState().contains(pyatspi.STATE_EDITABLE) and n.getState().contains(pyatspi.STATE_SHOWING)), None))
field.queryEditableText().setTextContents(query)
press(wait_for("cloud button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="云端搜索全部历史")))
search = wait_for("search dialog", lambda: window(app, re.escape("云端搜索 · " + query)))
counter = wait_for("first page", lambda: find(search, pyatspi.ROLE_LABEL, pattern=r"已显示 \d+ / \d+ 条"))
first = int(re.match(r"已显示 (\d+)", counter.name).group(1))
if first != 20:
    fail("first page shows %d hits" % first)
time.sleep(0.3)
screenshot("cloud_search.png")
press(wait_for("加载更多", lambda: find(search, pyatspi.ROLE_PUSH_BUTTON, name="加载更多")))
more = wait_for("second page", lambda: find(search, pyatspi.ROLE_LABEL,
                                            pattern=r"已显示 (2[1-9]|[3-9]\d) / \d+ 条"))
print("cloud search: %s after one more page" % more.name)
time.sleep(0.3)
screenshot("cloud_search_more.png")
press(find(search, pyatspi.ROLE_PUSH_BUTTON, name="关闭"))
wait_for("search dialog closed", lambda: window(app, re.escape("云端搜索 · " + query)) is None)
