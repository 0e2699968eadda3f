#!/usr/bin/python3
"""Drives the running Tidewell over the accessibility bus through its reading comfort, across two
starts on one data folder (E2E_RUN is 1, then 2), with a desktop portal of the test's own on the
session bus (test_portal.py) that starts out light.

First start: Ctrl+= three times makes a card taller on screen, Ctrl+0 gives it its height
back; Ctrl+= three times again, then 外观 → 深色 turns the window's background dark (sampled
from a screenshot). Second start: the card has the size of before and the window is dark from
the start; with 外观 → 跟随系统 it follows the portal's colour scheme as it changes.

    drive_comfort.py RUN_DIR
"""
import json
import os
import re
import subprocess
import sys

import dbus
import pyatspi

from atspi_driver import application, fail, find, find_all, poll, press, screenshot, wait_for, window

run = sys.argv[1]
start = int(os.environ["E2E_RUN"])
PREFS = os.path.join(run, "home", "share", "Tidewell", "appearance.json")
HEIGHT = os.path.join(run, "card-height.txt")
HEADER = r"\d{4}-\d\d-\d\d · \d+ 条 · 已核实 \d+( · 已按订阅个性化)?"
# The page backgrounds of the two looks (style/palette.cpp): the light #F5F8FC, the dark #161B22.
LIGHT = (0xF5, 0xF8, 0xFC)
DARK = (0x16, 0x1B, 0x22)
LOOKS = ["跟随系统", "浅色", "深色"]

app = wait_for("application on the accessibility bus", application)


def keys(*names, focus=True):
    # Without a window manager the keyboard goes to the window given the X focus.
    if focus:
        subprocess.run(["xdotool", "search", "--name", "^Tidewell$", "windowfocus"], check=True)
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)


def shown_windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "."], capture_output=True, text=True)
    return set(found.stdout.split())


def frame():
    return wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME))


def first_card():
    """The first card of the brief on screen (a list item that is not the header)."""
    cards = [n for n in find_all(app, pyatspi.ROLE_LIST_ITEM, r"(?s).+") if not re.fullmatch(HEADER, n.name)]
    return cards[0] if cards else None


def card_height():
    card = wait_for("a card of the brief", first_card)
    return card.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height


def wait_for_height(what, test):
    """Waits until the first card's height passes `test` (the cards are measured in batches)."""
    return wait_for(what, lambda: [h for h in [card_height()] if test(h)])[0]


def background(name):
    """The colour of the app bar's empty middle (the page background) in a screenshot."""
    path = os.path.join(run, name + ".png")
    screenshot(path)
    box = frame().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + 6
    text = subprocess.run(["convert", path, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                          check=True, capture_output=True, text=True).stdout
    values = re.findall(r"\d+(?:\.\d+)?%?", text)
    if len(values) < 3:
        fail("cannot read the colour %r" % text)
    return tuple(round(float(v[:-1]) * 2.55) if v.endswith("%") else int(float(v)) for v in values[:3])


def near(colour, expected):
    return all(abs(a - b) <= 3 for a, b in zip(colour, expected))


def wait_for_background(what, expected, name):
    found = poll(lambda: near(background(name), expected), 15)
    if not found:
        fail("the window is not %s: %s" % (what, background(name)))


def choose_look(option):
    press(wait_for("我的 in the rail", lambda: find(app, pyatspi.ROLE_PAGE_TAB, name="我的")))
    choice = wait_for("the 外观 choice", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, pattern="外观 .+"))
    before = shown_windows()
    press(choice)
    # Its menu is a window of its own that takes the keyboard; the entries are in the page's order.
    wait_for("the 外观 menu", lambda: shown_windows() - before)
    keys(*(["Down"] * (LOOKS.index(option) + 1)), "Return", focus=False)
    wait_for("外观 %s" % option, lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="外观 " + option))
    press(wait_for("日报 in the rail", lambda: find(app, pyatspi.ROLE_PAGE_TAB, name="日报")))


def stored():
    try:
        with open(PREFS, encoding="utf-8") as prefs:
            return json.load(prefs)
    except (OSError, ValueError):
        return None


def portal(value):
    bus = dbus.SessionBus()
    bus.get_object("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop").SetColorScheme(
        dbus.UInt32(value), dbus_interface="org.tidewell.TestPortal")


if start == 1:
    wait_for_background("light at first (the portal is light)", LIGHT, "light")
    normal = card_height()
    keys("ctrl+equal", "ctrl+equal", "ctrl+equal")
    larger = wait_for_height("a taller card", lambda h: h > normal * 1.15)
    print("Ctrl+= three times: the first card %d -> %d px" % (normal, larger))
    screenshot(os.path.join(run, "text130.png"))
    keys("ctrl+0")
    wait_for_height("the card's height back", lambda h: abs(h - normal) <= 1)
    print("Ctrl+0: %d px again" % normal)

    keys("ctrl+equal", "ctrl+equal", "ctrl+equal")
    kept = wait_for_height("the taller card again", lambda h: h > normal * 1.15)
    choose_look("深色")
    wait_for_background("dark after 外观 → 深色", DARK, "dark")
    wait_for("the choice written down", lambda: stored() == {"look": "dark", "text_percent": 130})
    with open(HEIGHT, "w", encoding="utf-8") as out:
        out.write(str(kept))
    print("外观 → 深色: the window is dark; kept in appearance.json")
else:
    with open(HEIGHT, encoding="utf-8") as saved:
        kept = int(saved.read())
    if not near(background("dark_at_start"), DARK):
        fail("the second start is not dark from the first screenshot")
    wait_for_height("the card at the size of before", lambda h: abs(h - kept) <= 1)
    print("second start: dark at once, the first card %d px as before" % kept)

    choose_look("跟随系统")
    wait_for_background("light, following the light portal", LIGHT, "follow_light")
    portal(1)
    wait_for_background("dark once the portal says dark", DARK, "follow_dark")
    portal(2)
    wait_for_background("light once the portal says light", LIGHT, "follow_light_again")
    print("跟随系统: the window followed the portal to dark and back")
