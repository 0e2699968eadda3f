#!/usr/bin/python3
"""Drives the running Tidewell over the accessibility bus as a screen-reader user would: looks
back at a past day through the history and back to today, then searches the archive and loads
one more page. Keeps screenshots of both dialogs.

    drive_archive.py SCREENSHOT_DIR QUERY
"""
import re
import sys

import pyatspi

from atspi_driver import application, fail, find, find_all, press, screenshot, text_fields, wait_for, window

shots, query = sys.argv[1], sys.argv[2]

app = wait_for("application on the accessibility bus", application)

# History: choose the first day that is not today, see its banner, go back to today.
press(wait_for("历史 button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="历史")))
history = wait_for("history dialog", lambda: window(app, r"历史日报 · 近 \d+ 天"))
days = wait_for("day cards", lambda: find_all(history, pyatspi.ROLE_PUSH_BUTTON, r"\d{4}-\d\d-\d\d，.*"))
if len(days) < 2:
    fail("expected several days, got %d" % len(days))
screenshot(shots + "/history.png")
day = days[1].name.split("，")[0]
press(days[1])
banner = "正在查看 %s 的日报" % day
wait_for("banner " + banner, lambda: find(app, pyatspi.ROLE_LABEL, name=banner))
wait_for("cards of " + day, lambda: find(app, pyatspi.ROLE_LIST_ITEM, pattern=r"(?s).+"))
press(wait_for("回到今天", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="回到今天")))
wait_for("today again", lambda: find(app, pyatspi.ROLE_LABEL, name=banner) is None)
print("history: looked at %s and came back to today" % day)

# Cloud search: type the query into the filter, press the cloud button, load one more page.
field = wait_for("filter field", lambda: (text_fields(app) or [None])[0])
field.queryEditableText().setTextContents(query)
press(wait_for("cloud button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="云端搜索全部历史")))
search = wait_for("search dialog", lambda: window(app, re.escape("云端搜索 · " + query)))
counter = wait_for("first page", lambda: find(search, pyatspi.ROLE_LABEL, pattern=r"已显示 \d+ / \d+ 条"))
first = int(re.match(r"已显示 (\d+)", counter.name).group(1))
if first != 20:
    fail("first page shows %d hits" % first)
screenshot(shots + "/cloud_search.png")
press(wait_for("加载更多", lambda: find(search, pyatspi.ROLE_PUSH_BUTTON, name="加载更多")))
more = wait_for("second page", lambda: find(search, pyatspi.ROLE_LABEL,
                                            pattern=r"已显示 (2[1-9]|[3-9]\d) / \d+ 条"))
print("cloud search: %s after one more page" % more.name)
screenshot(shots + "/cloud_search_more.png")
press(find(search, pyatspi.ROLE_PUSH_BUTTON, name="关闭"))
wait_for("search dialog closed", lambda: window(app, re.escape("云端搜索 · " + query)) is None)
