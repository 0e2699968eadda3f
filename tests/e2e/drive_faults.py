#!/usr/bin/python3
"""Drives the running Tidewell against the stand-in backend while the backend misbehaves on
purpose (its /__faults rules, the backend started with --fault-injection): for every screen
that reads from the backend and every kind of fault, the screen must show the message made for
that case, the window must keep answering, and a retry after the fault is cleared must bring the
content back. Writes the outcome as a table to RUN_DIR/../e2e-faults/matrix.md (the build
folder) and keeps screenshots in RUN_DIR.

    drive_faults.py RUN_DIR QUERY

The two faults that run into the program's 20 s limit (a hang before the head, an answer later
than the limit) are each met once, on screens whose requests can wait side by side: the hang by
the topics page (its topics and presets requests at once), the late answer by the history
dialog. Every other fault is met by every screen.
"""
import re
import subprocess
import sys
import time

import pyatspi

from atspi_driver import (application, fail, find, find_all, poll, press, screen_pixels, text_fields, wait_for, walk,
                          window)
from fault_matrix import FAST_FAULTS, FAULTS, TIME_LIMIT, FaultMatrix, focus_moves, settled

run, query = sys.argv[1], sys.argv[2]
matrix = FaultMatrix(run, "matrix.md")
add_fault, clear_faults, rules_left = matrix.add_fault, matrix.clear_faults, matrix.rules_left
device_sign_ins, shot, record = matrix.device_sign_ins, matrix.shot, matrix.record
only, rows, problems = matrix.only, matrix.rows, matrix.problems


# ---- the screens -------------------------------------------------------------------------

app = wait_for("application on the accessibility bus", application)
# No window manager here: the window gets the keyboard only when told, and a focus move inside
# it is reported only then.
subprocess.run(["xdotool", "search", "--name", "^Tidewell$", "windowfocus"], check=True)


def rail_entry(label):
    return (find(app, pyatspi.ROLE_CHECK_BOX, name=label) or find(app, pyatspi.ROLE_PUSH_BUTTON, name=label)
            or find(app, pyatspi.ROLE_PAGE_TAB, name=label))


def go_to(label):
    press(wait_for(label + " in the rail", lambda: rail_entry(label)))


def failure_message(root, heading, seconds):
    """The message under a failure heading: the label shown beside it that is not the heading."""
    def probe():
        if not find(root, pyatspi.ROLE_LABEL, name=heading):
            return None
        texts = [n.name for n in walk(root) if n.getRole() == pyatspi.ROLE_LABEL and n.name
                 and n.name != heading and n.getState().contains(pyatspi.STATE_SHOWING)
                 and ("Exception" in n.name or any(FAULTS[f][2] and FAULTS[f][2][:4] in n.name for f in FAULTS))]
        return texts[0] if texts else None
    return poll(probe, seconds)


class Topics:
    """The topics page: its topics and its presets are asked for when it is shown."""
    name = "topics page"
    text_form = True

    def __init__(self, path):
        self.path = path
        self.endpoint = "GET " + path

    def open(self):
        go_to("订阅")

    def message(self, seconds):
        return failure_message(app, "订阅暂时没加载出来", seconds)

    def retry_button(self):
        return find(app, pyatspi.ROLE_PUSH_BUTTON, name="再试一次")

    def content(self):
        return find(app, pyatspi.ROLE_LABEL, pattern=r"已订阅 \d+ / \d+")

    def focus_target(self):
        return rail_entry("我的")

    def close(self):
        go_to("日报")
        wait_for("today's brief", lambda: find(app, pyatspi.ROLE_LIST_ITEM, pattern=r"\d{4}-\d\d-\d\d · .*"))


class History:
    name = "history dialog"
    text_form = True
    endpoint = "GET /api/v1/daily-brief/history"
    path = "/api/v1/daily-brief/history"

    def open(self):
        press(wait_for("历史 button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="历史")))
        self.dialog = wait_for("history dialog", lambda: window(app, r"历史日报 · 近 \d+ 天"))

    def message(self, seconds):
        return failure_message(self.dialog, "历史日报没加载出来", seconds)

    def retry_button(self):
        return find(self.dialog, pyatspi.ROLE_PUSH_BUTTON, name="重试")

    def content(self):
        return find(self.dialog, pyatspi.ROLE_PUSH_BUTTON, pattern=r"\d{4}-\d\d-\d\d，.*")

    def focus_target(self):
        return find(self.dialog, pyatspi.ROLE_PUSH_BUTTON, name="关闭")

    def close(self):
        press(find(self.dialog, pyatspi.ROLE_PUSH_BUTTON, name="关闭"))
        wait_for("history dialog closed", lambda: window(app, r"历史日报 · 近 \d+ 天") is None)


class PastDay:
    """A past day chosen in the history: the same path as today's brief, with its date."""
    name = "past day"
    text_form = True
    endpoint = "GET /api/v1/daily-brief?date="
    path = "/api/v1/daily-brief"

    def open(self):
        press(wait_for("历史 button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="历史")))
        dialog = wait_for("history dialog", lambda: window(app, r"历史日报 · 近 \d+ 天"))
        days = wait_for("day cards", lambda: find_all(dialog, pyatspi.ROLE_PUSH_BUTTON, r"\d{4}-\d\d-\d\d，.*"))
        self.day = days[1].name.split("，")[0]
        press(days[1])

    def message(self, seconds):
        return failure_message(app, "这天的日报没加载出来", seconds)

    def retry_button(self):
        return find(app, pyatspi.ROLE_PUSH_BUTTON, name="重试")

    def content(self):
        return (find(app, pyatspi.ROLE_LABEL, name="正在查看 %s 的日报" % self.day)
                and find(app, pyatspi.ROLE_LIST_ITEM, pattern=r"(?s).+"))

    def close(self):
        press(wait_for("回到今天", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="回到今天")))
        wait_for("today again", lambda: find(app, pyatspi.ROLE_LABEL, name="正在查看 %s 的日报" % self.day) is None)


class Search:
    name = "cloud search"
    text_form = False  # the search dialog shows the bare message
    endpoint = "GET /api/v1/search"
    path = "/api/v1/search"
    title = re.escape("云端搜索 · " + query)

    def open(self):
        field = wait_for("filter field", lambda: (text_fields(app) or [None])[0])
        field.queryEditableText().setTextContents(query)
        press(wait_for("cloud button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="云端搜索全部历史")))
        self.dialog = wait_for("search dialog", lambda: window(app, self.title))

    def message(self, seconds):
        return failure_message(self.dialog, "搜索失败", seconds)

    def retry_button(self):
        return find(self.dialog, pyatspi.ROLE_PUSH_BUTTON, name="重试")

    def content(self):
        return find(self.dialog, pyatspi.ROLE_LABEL, pattern=r"已显示 \d+ / \d+ 条")

    def close(self):
        press(find(self.dialog, pyatspi.ROLE_PUSH_BUTTON, name="关闭"))
        wait_for("search dialog closed", lambda: window(app, self.title) is None)
        field = wait_for("filter field", lambda: (text_fields(app) or [None])[0])
        field.queryEditableText().setTextContents("")


def wanted(screen, fault):
    return only.search(screen.endpoint + " / " + fault) is not None


def meet(screen, fault, paths, seconds, watch_painting=False):
    """Opens the screen with the fault on its paths; gives what it showed, whether the window
    kept answering and whether a retry after clearing the fault brought the content back."""
    # A 401 sets off a new device sign-in and a reload of today's brief: the rule meets only
    # the screen's own request, not the reload behind it (today's brief shares the past day's path).
    for path in paths:
        add_fault(path, FAULTS[fault][0], times=1 if fault == "401" else None)
    sign_ins = device_sign_ins()
    kind = "hang" if FAULTS[fault][0].get("hang") else "late"
    waiting = matrix.fault_lines(kind)
    screen.open()
    responsive = True
    if watch_painting:
        # While the requests wait at the backend: the bus answers, a focus move is reflected
        # and the window keeps painting (the busy ring turns).
        wait_for("the requests waiting at the backend", lambda: matrix.fault_lines(kind) >= waiting + len(paths))
        shot("waiting")
        before = screen_pixels()
        painting = poll(lambda: screen_pixels() != before, 5) is not None
        target = screen.focus_target()
        focusing = target is not None and focus_moves(target)
        if not (painting and focusing):
            print("while waiting: painting=%s focus moved=%s" % (painting, focusing))
        responsive = painting and focusing
    observed = screen.message(seconds)
    if fault == "401" and poll(lambda: device_sign_ins() > sign_ins, 10) is None:
        problems.append("%s / 401: the program did not sign in again" % screen.endpoint)
    shot("%s_%s" % (screen.name.replace(" ", "_"), fault.replace(" ", "_")))
    if observed is not None:
        retry = screen.retry_button()
        responsive = responsive and retry is not None and focus_moves(retry)
    clear_faults()
    recovered = False
    retry = poll(screen.retry_button, 5)
    if retry is not None:
        press(retry)
        recovered = poll(screen.content, 30) is not None
    screen.close()
    return observed, responsive, recovered


topics, presets = Topics("/api/v1/topics"), Topics("/api/v1/topics/presets")
presets.endpoint = "GET /api/v1/topics/presets"
screens = [topics, presets, History(), PastDay(), Search()]
started = time.monotonic()
clear_faults()

# The hang, on both requests of the topics page at once.
if wanted(topics, "hang before head"):
    observed, responsive, recovered = meet(topics, "hang before head", [topics.path, presets.path],
                                           TIME_LIMIT + 15, watch_painting=True)
    for screen in (topics, presets):
        record(screen.endpoint, "hang before head", observed, True, responsive, recovered)

# The late answer, on the history.
history = screens[2]
if wanted(history, "latency past the limit"):
    observed, responsive, recovered = meet(history, "latency past the limit", [history.path], TIME_LIMIT + 15,
                                           watch_painting=True)
    record(history.endpoint, "latency past the limit", observed, True, responsive, recovered)

for screen in screens:
    for fault in FAST_FAULTS:
        if not wanted(screen, fault):
            continue
        observed, responsive, recovered = meet(screen, fault, [screen.path], 15)
        record(screen.endpoint, fault, observed, screen.text_form, responsive, recovered)

# Today's brief: while a brief is on screen a failed refresh keeps it and says nothing.
for fault in FAST_FAULTS:
    if only.search("GET /api/v1/daily-brief (refresh) / " + fault) is None:
        continue
    add_fault("/api/v1/daily-brief", FAULTS[fault][0], times=1)
    press(wait_for("refresh", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="刷新日报")))
    reached = poll(lambda: not rules_left(), 15) is not None
    # The window answers a focus move after the answer reached it: an error would be up by
    # then, or (rightly) not.
    refresh = find(app, pyatspi.ROLE_PUSH_BUTTON, name="刷新日报")
    responsive = refresh is not None and settled(lambda: device_sign_ins(), refresh)
    clear_faults()
    errors = [n.name for n in walk(app) if n.getRole() == pyatspi.ROLE_LABEL and n.getState().contains(pyatspi.STATE_SHOWING)
              and ("Exception" in n.name or "没加载出来" in n.name)]
    header = poll(lambda: find(app, pyatspi.ROLE_LIST_ITEM, pattern=r"\d{4}-\d\d-\d\d · .*"), 30)
    press(refresh)
    recovered = poll(lambda: find(app, pyatspi.ROLE_LIST_ITEM, pattern=r"\d{4}-\d\d-\d\d · .*"), 30) is not None
    observed = "(brief kept, no message)" if reached and header and not errors else repr(errors)
    ok = observed == "(brief kept, no message)"
    rows.append(("GET /api/v1/daily-brief (refresh)", fault, observed, ok, responsive, recovered))
    print("today's brief          %-22s %s" % (fault, observed))
    if not ok or not responsive or not recovered:
        problems.append("today's brief / %s: %s responsive=%s recovered=%s" % (fault, observed, responsive, recovered))

matrix.write(time.monotonic() - started)
if problems:
    fail("; ".join(problems))
