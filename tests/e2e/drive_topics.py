#!/usr/bin/python3
"""Drives the running Tidewell over the accessibility bus through the topics page (订阅):
subscribes to a preset, adds a custom topic with Chinese keywords, switches it off and deletes
it; the refreshed brief is personalised. Then every topic is switched off: the brief stays as
it was until it is refreshed, and is no longer personalised after that. Keeps screenshots of
the page.

    drive_topics.py SCREENSHOT_DIR
"""
import re
import sys

import pyatspi

from atspi_driver import application, fail, find, find_all, press, screenshot, text_fields, wait_for, walk, window

shots = sys.argv[1]
COUNT = r"已订阅 (\d+) / \d+"


def subscribed(app):
    label = find(app, pyatspi.ROLE_LABEL, pattern=COUNT)
    return int(re.fullmatch(COUNT, label.name).group(1)) if label else None


def wait_for_count(app, count):
    wait_for("%d topics" % count, lambda: subscribed(app) == count)


app = wait_for("application on the accessibility bus", application)
HEADER = r"\d{4}-\d\d-\d\d · \d+ 条 · 已核实 \d+"


def personalised(app):
    """Whether the brief's header row says so; none while no header is shown."""
    row = find(app, pyatspi.ROLE_LIST_ITEM, pattern=HEADER + "( · 已按订阅个性化)?")
    return None if row is None else row.name.endswith("已按订阅个性化")


def go_to(label):
    press(wait_for(label + " in the rail", lambda: find(app, pyatspi.ROLE_CHECK_BOX, name=label)
                   or find(app, pyatspi.ROLE_PUSH_BUTTON, name=label) or find(app, pyatspi.ROLE_PAGE_TAB, name=label)))


def header_personalised():
    """Waits for the brief's header row and tells whether it says the brief is personalised."""
    return wait_for("the brief's header", lambda: [personalised(app)] if personalised(app) is not None else None)[0]


def refresh_brief(expect):
    header_personalised()
    press(wait_for("refresh", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="刷新日报")))
    wait_for("a brief %spersonalised" % ("" if expect else "no longer "), lambda: personalised(app) is expect)


header_personalised()
go_to("订阅")
wait_for("the topics", lambda: subscribed(app) is not None)
start = subscribed(app)

# A preset chip subscribes to its industry; its chip goes and its card comes.
chips = wait_for("preset chips", lambda: [n for n in walk(find(app, pyatspi.ROLE_PANEL, name="预设行业")
                                                             or find(app, pyatspi.ROLE_FILLER, name="预设行业"))
                                           if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name])
preset = chips[0].name
press(chips[0])
wait_for_count(app, start + 1)
wait_for("switch of " + preset, lambda: find(app, pyatspi.ROLE_CHECK_BOX, name=preset + " 已开启"))
print("subscribed to the preset " + preset)

# A custom topic with keywords separated the Chinese way.
press(wait_for("自定义订阅", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="自定义订阅")))
dialog = wait_for("custom topic dialog", lambda: window(app, "自定义订阅"))
fields = wait_for("its two fields", lambda: len(text_fields(dialog)) == 2 and text_fields(dialog))
fields[0].queryEditableText().setTextContents("固态电池")
fields[1].queryEditableText().setTextContents(" 固态电池，半固态、硫化物  锂 ")
screenshot(shots + "/custom_topic_dialog.png")
press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, name="添加"))
wait_for_count(app, start + 2)
card = wait_for("the custom topic's subtitle",
                lambda: find(app, pyatspi.ROLE_LABEL, name="固态电池 · 半固态 · 硫化物 · 锂"))
screenshot(shots + "/topics.png")
print("added 固态电池 with four keywords")

# Switched off, then deleted after confirming.
press(wait_for("switch of 固态电池", lambda: find(app, pyatspi.ROLE_CHECK_BOX, name="固态电池 已开启")))
wait_for("固态电池 switched off", lambda: find(app, pyatspi.ROLE_CHECK_BOX, name="固态电池 已关闭"))
press(wait_for("delete button of 固态电池", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="删除 固态电池")))
confirm = wait_for("confirmation", lambda: window(app, "删除订阅"))
screenshot(shots + "/delete_confirmation.png")
press(find(confirm, pyatspi.ROLE_PUSH_BUTTON, name="删除"))
wait_for_count(app, start + 1)
print("switched 固态电池 off and deleted it")
screenshot(shots + "/topics_after.png")

# The brief follows the topics at its next load.
go_to("日报")
refresh_brief(True)
print("the refreshed brief is personalised")

# Every topic off: the brief shown stays as it is until the next load.
go_to("订阅")
wait_for("the topics", lambda: subscribed(app) is not None)
for switch in wait_for("switches", lambda: find_all(app, pyatspi.ROLE_CHECK_BOX, r".+ 已开启")):
    topic = switch.name[: -len(" 已开启")]
    press(switch)
    wait_for(topic + " switched off", lambda: find(app, pyatspi.ROLE_CHECK_BOX, name=topic + " 已关闭"))
go_to("日报")
if not header_personalised():
    fail("the brief changed before it was loaded again")
refresh_brief(False)
print("with every topic off, the refreshed brief is no longer personalised")
