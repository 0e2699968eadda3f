#!/usr/bin/python3
"""Drives the running Tidewell's reading aloud from the keyboard and over the accessibility bus:
Ctrl+Shift+Space reads the brief on screen (朗读全部) without moving the keyboard focus, the
player bar appears with the first card's title and that card is marked; "下一条" moves the
reading and the mark to the second card; Ctrl+Shift+. stops and the bar goes. Keeps screenshots.

    drive_read_aloud.py SCREENSHOT_DIR
"""
import subprocess
import sys

import pyatspi

from atspi_driver import application, fail, find, press, screenshot, wait_for, walk

shots = sys.argv[1]
# The mark of the card being read: a bar of the accent colour along the card's left edge.
ACCENT = (0x1A, 0x73, 0xE8)

app = wait_for("application on the accessibility bus", application)


def cards():
    return [n for n in walk(app) if n.getRole() == pyatspi.ROLE_LIST_ITEM and "\n" in n.name
            and n.getState().contains(pyatspi.STATE_SHOWING)]


def title_of(card):
    return card.name.split("\n")[0]


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def bar():
    return find(app, pyatspi.ROLE_FRAME, name="朗读播放条") or find(app, pyatspi.ROLE_PANEL, name="朗读播放条")


def bar_says(title):
    shown = bar()
    return shown is not None and find(shown, pyatspi.ROLE_LABEL, name=title) is not None


def focused():
    return [n for n in walk(app) if n.getState().contains(pyatspi.STATE_FOCUSED)]


def marked(card, path):
    """Whether the card's left edge is painted in the accent colour on the screenshot."""
    extents = card.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + 2, extents.y + min(40, extents.height // 2)
    pixel = subprocess.run(["convert", path, "-format", "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]",
                            "-crop", "1x1+%d+%d" % (x, y), "info:"], check=True, capture_output=True, text=True)
    colour = tuple(int(c) for c in pixel.stdout.strip().split(","))
    return all(abs(a - b) <= 12 for a, b in zip(colour, ACCENT))


first, second = wait_for("two cards", lambda: cards()[:2] if len(cards()) >= 2 else None)
read_all = wait_for("朗读全部 enabled", lambda: (lambda b: b if b and b.getState().contains(pyatspi.STATE_ENABLED)
                                                            else None)(find(app, pyatspi.ROLE_PUSH_BUTTON, name="朗读全部")))
print("the toolbar offers 朗读全部; cards offer %s" % [
    first.queryAction().getName(i) for i in range(first.queryAction().nActions)])
if "朗读" not in [first.queryAction().getName(i) for i in range(first.queryAction().nActions)]:
    fail("a card has no 朗读 action for screen readers")

# Without a window manager the window is not active until it is given the keyboard.
subprocess.run(["xdotool", "search", "--name", "^Tidewell$", "windowfocus"], check=True)
focus_before = wait_for("the keyboard in the window", lambda: focused())
keys("ctrl+shift+space")
wait_for("the player bar with the first card's title", lambda: bar_says(title_of(first)))
if focused() != focus_before:
    fail("starting to read moved the focus from %s to %s" % ([n.name for n in focus_before],
                                                             [n.name for n in focused()]))
screenshot(shots + "/reading_first.png")
if not marked(first, shots + "/reading_first.png") or marked(second, shots + "/reading_first.png"):
    fail("the first card is not the one marked as being read")
print("Ctrl+Shift+Space reads the brief: the bar shows %r and the first card is marked" % title_of(first))

press(wait_for("下一条", lambda: find(bar(), pyatspi.ROLE_PUSH_BUTTON, pattern=r"下一条.*")))
wait_for("the player bar with the second card's title", lambda: bar_says(title_of(second)))
second = wait_for("the second card", lambda: [c for c in cards() if title_of(c) == title_of(second)] or None)[0]
first = wait_for("the first card", lambda: [c for c in cards() if title_of(c) == title_of(first)] or None)[0]
screenshot(shots + "/reading_second.png")
if not marked(second, shots + "/reading_second.png") or marked(first, shots + "/reading_second.png"):
    fail("after 下一条 the mark did not move to the second card")
print("下一条 reads %r and moves the mark" % title_of(second))

keys("ctrl+shift+period")
wait_for("the player bar gone", lambda: bar() is None)
screenshot(shots + "/stopped.png")
print("Ctrl+Shift+. stops the reading and the bar goes")
