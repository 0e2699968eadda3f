#!/usr/bin/python3
"""Reads every screen of the running Tidewell over the accessibility bus as a screen reader
does, and fails when a control that takes the keyboard has no name, when a card does not say
its title, read state and verification status, when the rail does not say which page is
shown, when more than one object claims the focus, or when a message is not an alert.

Screens: the brief page and an item's details, the history and cloud-search dialogs, the
topics page (订阅), the settings page (我的) and the dialogs it opens without an account. Writes the
brief page's tree (role and name) to RUN_DIR/brief-tree.txt.

    drive_accessibility.py RUN_DIR QUERY
"""
import re
import subprocess
import sys
import time

import pyatspi

import atspi_driver
from atspi_driver import application, find, press, screenshot, text_fields, wait_for, walk, window

run, query = sys.argv[1], sys.argv[2]
STATUSES = ("已核实·多信源", "单信源·待复核", "存疑", "待确认")
PAGE_TITLES = {"日报": "今日日报", "订阅": "订阅管理", "我的": "我的"}
problems = []


def stop(message):
    """Ends the run, saying first what was found before it could not go on."""
    for problem in problems:
        print("problem: " + problem, file=sys.stderr)
    original_fail(message)


original_fail = atspi_driver.fail
atspi_driver.fail = stop
app = wait_for("application on the accessibility bus", application)


def state(node, which):
    return node.getState().contains(which)


def shown_nodes(root):
    """The objects on screen under root; what a hidden parent holds is not walked."""
    yield root
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is not None and state(child, pyatspi.STATE_SHOWING):
            yield from shown_nodes(child)


def tree_text(root, depth=0):
    lines = ["  " * depth + "%s %r" % (root.getRoleName(), root.name)]
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is not None and state(child, pyatspi.STATE_SHOWING):
            lines.extend(tree_text(child, depth + 1))
    return lines


def check_names(screen, root):
    """Every control on screen that takes the keyboard has a name."""
    nodes = list(shown_nodes(root))
    for node in nodes:
        if state(node, pyatspi.STATE_FOCUSABLE) and not node.name.strip():
            problems.append("%s: a focusable %s has no name" % (screen, node.getRoleName()))
    focused = [n for n in nodes if state(n, pyatspi.STATE_FOCUSED)]
    if len(focused) > 1:
        problems.append("%s: %d objects claim the focus: %s" % (
            screen, len(focused), ", ".join("%s %r" % (n.getRoleName(), n.name[:30]) for n in focused)))
    print("%s: %d objects read" % (screen, len(nodes)))
    return nodes


def button(name, root=None):
    return wait_for(name, lambda: find(root or app, pyatspi.ROLE_PUSH_BUTTON, name=name))


def actions(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def act(node, name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        stop("%s %r has no %s action (%s)" % (node.getRoleName(), node.name[:30], name, names))
    action.doAction(names.index(name))


def close(dialog, title_pattern, button_name):
    press(button(button_name, dialog))
    wait_for(title_pattern + " closed", lambda: window(app, title_pattern) is None)


def choose_page(label):
    tab = wait_for(label + " tab", lambda: find(app, pyatspi.ROLE_PAGE_TAB, name=label))
    if "Press" not in actions(tab):
        problems.append("rail: %s cannot be pressed (%s)" % (label, actions(tab)))
    press(tab)
    title = PAGE_TITLES[label]
    wait_for("app-bar title " + title, lambda: find(app, pyatspi.ROLE_LABEL, name=title))

    def rail_follows():
        tabs = [find(app, pyatspi.ROLE_PAGE_TAB, name=name) for name in PAGE_TITLES]
        return all(tabs) and [state(t, pyatspi.STATE_SELECTED) for t in tabs] == [
            name == label for name in PAGE_TITLES]
    if not wait_for_quietly(rail_follows):
        problems.append("rail: %s is shown but the tabs' selected states do not say so" % label)


def wait_for_quietly(probe, seconds=5):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            if probe():
                return True
        except Exception:
            pass
        time.sleep(0.1)
    return False


def enclosing_window(node):
    while node.parent is not None and node.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME,
                                                             pyatspi.ROLE_WINDOW):
        node = node.parent
    return node


frame = wait_for("main window", lambda: find(app, pyatspi.ROLE_FRAME, name="Tidewell"))

# The brief page and its cards.
cards = wait_for("cards", lambda: [n for n in walk(frame) if n.getRole() == pyatspi.ROLE_LIST_ITEM
                                   and state(n, pyatspi.STATE_SHOWING) and "\n" in n.name])
choose_page("日报")
with open(run + "/brief-tree.txt", "w", encoding="utf-8") as out:
    out.write("\n".join(tree_text(frame)) + "\n")
check_names("brief page", frame)
title = find(frame, pyatspi.ROLE_LABEL, name="今日日报")
if not title.description:
    problems.append("brief page: the app-bar title does not say it is the page's title")
for card in cards:
    lines = card.name.split("\n")
    if not lines[0].strip():
        problems.append("card %r: no title first" % card.name[:30])
    if len(lines) < 2 or lines[1] not in ("已读", "未读"):
        problems.append("card %r: no read state after the title" % lines[0])
    if not any(status in lines for status in STATUSES):
        problems.append("card %r: no verification status" % lines[0])
    if not re.search(r"置信度", card.description):
        problems.append("card %r: its description does not explain the badges" % lines[0])
    if "Press" not in actions(card):
        problems.append("card %r: no press action to open it (%s)" % (lines[0], actions(card)))
print("brief page: %d cards read" % len(cards))

# The current card is focused only while the list has the focus.
first = cards[0]


def focused_rows():
    return [n.name.split("\n")[0] for n in walk(frame) if n.getRole() == pyatspi.ROLE_LIST_ITEM
            and state(n, pyatspi.STATE_FOCUSED)]


field = wait_for("filter field", lambda: (text_fields(frame) or [None])[0])
if "SetFocus" in actions(first):
    # Without a window manager the window is not active until it is given the keyboard.
    subprocess.run(["xdotool", "search", "--name", "^Tidewell$", "windowfocus"], check=True)
    act(first, "SetFocus")
    wait_for("the first card focused", lambda: state(first, pyatspi.STATE_FOCUSED))
    field.queryComponent().grabFocus()
    wait_for("the filter field focused", lambda: state(field, pyatspi.STATE_FOCUSED))
    if focused_rows():
        problems.append("brief page: rows still focused after the focus moved on: %s" % focused_rows())
else:
    problems.append("card %r: cannot be given the focus (%s)" % (first.name.split("\n")[0], actions(first)))

# An item's details, opened by the card's press action: the title the card said, its badges
# named and explained.
card_title = first.name.split("\n")[0]
card_status = [s for s in STATUSES if s in first.name.split("\n")]
act(first, "Press")
detail = wait_for("details of " + card_title, lambda: window(app, re.escape(card_title)))
check_names("item details", detail)
badge = find(detail, pyatspi.ROLE_STATIC, pattern="|".join(STATUSES)) or find(
    detail, pyatspi.ROLE_LABEL, pattern="|".join(STATUSES))
if badge is None:
    problems.append("item details: the verification badge is not read as text")
else:
    if [badge.name] != card_status:
        problems.append("item details: status %r, the card said %r" % (badge.name, card_status))
    if not badge.description:
        problems.append("item details: the status badge does not explain itself")
confidence = find(detail, pyatspi.ROLE_STATIC, pattern=r"置信度 \d+%") or find(
    detail, pyatspi.ROLE_LABEL, pattern=r"置信度 \d+%")
if confidence is None or not confidence.description:
    problems.append("item details: the confidence badge is missing or unexplained")
for node in shown_nodes(detail):
    if node.getRole() == pyatspi.ROLE_FILLER and re.fullmatch("|".join(STATUSES) + r"|置信度 \d+%|重要", node.name):
        problems.append("item details: the badge %r is a filler" % node.name)
    if node.getRole() == pyatspi.ROLE_TEXT and not node.name:
        problems.append("item details: a text block has no name")
screenshot(run + "/details.png")
close(detail, re.escape(card_title), "关闭")

# History.
press(button("历史", frame))
history = wait_for("history dialog", lambda: window(app, r"历史日报 · 近 \d+ 天"))
wait_for("days", lambda: find(history, pyatspi.ROLE_PUSH_BUTTON, pattern=r"\d{4}-\d\d-\d\d，.*"))
check_names("history dialog", history)
close(history, r"历史日报 · 近 \d+ 天", "关闭")

# Cloud search, with rows that open.
field.queryEditableText().setTextContents(query)
press(button("云端搜索全部历史", frame))
title_pattern = re.escape("云端搜索 · " + query)
search = wait_for("search dialog", lambda: window(app, title_pattern))
hits = wait_for("hits", lambda: [n for n in walk(search) if n.getRole() == pyatspi.ROLE_LIST_ITEM
                                 and state(n, pyatspi.STATE_SHOWING)])
check_names("cloud search dialog", search)
if "Press" not in actions(hits[0]):
    problems.append("cloud search: a hit has no press action (%s)" % actions(hits[0]))
screenshot(run + "/cloud_search.png")
close(search, title_pattern, "关闭")
press(button("清空", frame))

# The topics page (订阅).
choose_page("订阅")
wait_for("topics", lambda: find(frame, pyatspi.ROLE_LABEL, pattern=r"已订阅 \d+ / \d+"))
check_names("topics page", frame)
screenshot(run + "/topics.png")

# The settings page (我的) and what it opens without an account.
choose_page("我的")
wait_for("preferences", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=r"推送时间 .*"))
nodes = check_names("settings page", frame)
for node in nodes:
    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and not any(a == "Press" for a in actions(node)):
        problems.append("settings page: button %r cannot be pressed" % node.name)
for untappable in (r"设备账号（未登录）.*", "时区", "朗读音色", r"朗读倍速( .*)?"):
    if find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=untappable):
        problems.append("settings page: the row %s cannot be tapped but is a button" % untappable)

press(button("登录 / 注册", frame))
auth = wait_for("sign-in dialog", lambda: window(app, "登录账号"))
check_names("sign-in dialog", auth)
press(button("没有账号？去注册", auth))
wait_for("registration", lambda: find(auth, pyatspi.ROLE_PUSH_BUTTON, name="注册并登录"))
check_names("registration dialog", auth)
close(auth, "登录账号|注册账号", "取消")

press(wait_for("push time row", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=r"推送时间 .*")))
picker = wait_for("time picker", lambda: window(app, "推送时间"))
check_names("time picker", picker)
close(picker, "推送时间", "取消")

press(wait_for("tutorial row", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=r"使用教程 .*")))
later = button("稍后再看")
check_names("welcome tutorial", enclosing_window(later))
press(later)
wait_for("tutorial closed", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="稍后再看") is None)

shortcuts = find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=r"键盘快捷键.*")
if shortcuts:
    press(shortcuts)
    dialog = wait_for("shortcuts dialog", lambda: window(app, "键盘快捷键.*"))
    check_names("shortcuts dialog", dialog)
    close(dialog, "键盘快捷键.*", "关闭")

# A message in the bar is an alert that carries its text.
press(wait_for("update row", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=r"检查更新 .*")))
alert = wait_for_quietly(lambda: find(app, pyatspi.ROLE_ALERT, name="已是最新版本"), 10)
if not alert:
    problems.append("message bar: \"已是最新版本\" is not shown as an alert")
screenshot(run + "/settings.png")

if problems:
    original_fail("%d accessibility problems:\n  " % len(problems) + "\n  ".join(problems))
print("accessibility: every screen read, no problems; brief tree in %s/brief-tree.txt" % run)
