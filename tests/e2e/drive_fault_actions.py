#!/usr/bin/python3
"""Drives the running Tidewell against the stand-in backend (started with --fault-injection)
through every step that changes something at the backend, while the backend misbehaves on
purpose: marking an item read, switching, subscribing, adding and deleting topics, saving a
preference, the update check, registering, signing in, changing the password, and the device
sign-in that follows a rejected token. For each step and each fast fault the screen must show
the message made for that case, lose nothing (a switch goes back, a topic stays, a preference
rolls back, the dialog keeps its texts), keep answering, and the same step must succeed once the
fault is cleared. Writes the table to RUN_DIR/../e2e-faults/actions.md.

    drive_fault_actions.py RUN_DIR

A hang before the head is met once, by a topic switch: it costs the program's 20 s limit.
"""
import json
import re
import subprocess
import sys
import time
import urllib.error
import urllib.request

import pyatspi

from atspi_driver import application, fail, find, find_all, poll, press, text_fields, wait_for, walk
from fault_matrix import (FAST_FAULTS, FAULTS, PASSWORD_MAY_HAVE_CHANGED, TIME_LIMIT, FaultMatrix, expected_text,
                          focus_moves, sent_once_text, settled)

run = sys.argv[1]
matrix = FaultMatrix(run, "actions.md")
EMAIL = "faults-%d@example.com"
SIGN_IN_EMAIL = "faults-sign-in@example.com"
PASSWORDS = ["tidewell123", "tidewell456"]


def post_credentials(path, email, password):
    """Sends an e-mail and a password to the backend's path over the API: None when accepted,
    else the HTTP status of the refusal."""
    body = json.dumps({"email": email, "password": password}).encode()
    request = urllib.request.Request(matrix.origin + "/api/v1" + path, data=body, method="POST",
                                     headers={"content-type": "application/json"})
    try:
        urllib.request.urlopen(request, context=matrix.tls, timeout=10).read()
        return None
    except urllib.error.HTTPError as error:
        return error.code


def register_directly(email, password):
    """An account for the sign-in cells, made over the API (an existing one is fine)."""
    refused = post_credentials("/auth/register", email, password)
    if refused not in (None, 409):
        fail("registering %s over the API: HTTP %d" % (email, refused))


def api_signs_in(email, password):
    return post_credentials("/auth/login", email, password) is None


app = wait_for("application on the accessibility bus", application)
subprocess.run(["xdotool", "search", "--name", "^Tidewell$", "windowfocus"], check=True)
frame = wait_for("main window", lambda: find(app, pyatspi.ROLE_FRAME, name="Tidewell"))


def top(pattern):
    """A shown window of the program (a dialog) whose name matches: dialogs are children of
    the application on the bus, so the main window's tree is not walked."""
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and re.fullmatch(pattern, child.name) and child.getState().contains(pyatspi.STATE_SHOWING):
            return child
    return None


def button(name, root=None, seconds=30):
    return wait_for(name, lambda: find(root or frame, pyatspi.ROLE_PUSH_BUTTON, name=name), seconds)


def go_to(label):
    press(wait_for(label + " in the rail", lambda: find(frame, pyatspi.ROLE_PAGE_TAB, name=label)))


def bar_text():
    """The text of the message bar while it shows, else None. The bar is a child of the window."""
    for i in range(frame.childCount):
        child = frame.getChildAtIndex(i)
        if child is not None and child.getRole() == pyatspi.ROLE_ALERT and child.getState().contains(pyatspi.STATE_SHOWING):
            return child.name
    return None


def new_message(before, prefix, seconds):
    """The first message of the bar that starts with prefix and differs from before."""
    return poll(lambda: (lambda t: t if t and t.startswith(prefix) and t != before else None)(bar_text()), seconds)


def cell(endpoint, fault, path, method, act, observe, kept, target, retry, text_form=True, expected=None,
         resigns=True, times=None):
    """One cell: the fault on path, the step (act), the message (observe(before)), what must be
    kept (kept() gives a problem or None), a focus move to target(), the fault cleared and the
    step again (retry() gives whether it succeeded). resigns: whether a 401 here must set off a
    new device sign-in (None: not looked at). times: how many requests the rule meets (default:
    every one, a 401 only the step's own)."""
    if not matrix.wanted(endpoint, fault):
        return
    before, sign_ins = bar_text(), matrix.device_sign_ins()
    # A 401 meets only the step's own request, not the re-sign-in and reload behind it.
    matrix.add_fault(path, FAULTS[fault][0], times=times or (1 if fault == "401" else None), method=method)
    act()
    observed = observe(before)
    problem = kept()
    if fault == "401" and resigns is not None:
        # The re-sign-in comes before the error reaches the screen.
        if (matrix.device_sign_ins() > sign_ins) != resigns:
            problem = (problem + "; " if problem else "") + (
                "the program did not sign in again" if resigns else "a 401 here must not sign in again")
    if problem or not matrix.as_expected(fault, observed, text_form, expected):
        matrix.shot(re.sub(r"\W+", "_", endpoint + "_" + fault))
    responsive = focus_moves(target())
    matrix.clear_faults()
    recovered = bool(retry())
    matrix.record(endpoint, fault, observed, text_form, responsive, recovered, expected=expected, problem=problem)


started = time.monotonic()
matrix.clear_faults()
HEADER = r"\d{4}-\d\d-\d\d · .*"

# ---- marking an item read: quiet on failure, the card stays unread ----------------------

READ = "PUT /api/v1/articles/{id}/read"


def cards():
    listing = find(frame, pyatspi.ROLE_LIST, name="日报条目")
    return [n for n in (listing.getChildAtIndex(i) for i in range(listing.childCount)) if n is not None
            and n.getRole() == pyatspi.ROLE_LIST_ITEM and "\n" in n.name
            and n.getState().contains(pyatspi.STATE_SHOWING)] if listing else []


def unread_card(title):
    return next((c for c in cards() if c.name.split("\n")[:2] == [title, "未读"]), None)


def open_details(title):
    press(wait_for("card " + title, lambda: unread_card(title)))
    return wait_for("details of " + title, lambda: top(re.escape(title)))


def close_details(dialog, title):
    press(button("关闭", dialog))
    wait_for("details closed", lambda: top(re.escape(title)) is None)


def read_marks():
    """How many read marks the backend has taken."""
    with open(run + "/backend.log", encoding="utf-8", errors="replace") as log:
        return sum(1 for line in log if line.startswith("PUT /api/v1/articles/") and line.rstrip().endswith(" 200"))


wait_for("today's brief", lambda: find(frame, pyatspi.ROLE_LIST_ITEM, pattern=HEADER))
titles = [c.name.split("\n")[0] for c in wait_for("two unread cards", lambda: (lambda u: u if len(u) >= 2 else None)(
    [c for c in cards() if c.name.split("\n")[1] == "未读"]))]
# The read flag shows only once the brief is fetched again: one card meets the faults that
# leave the brief alone (each opening of a card still unread on screen sends the mark again),
# a second the 401, whose re-sign-in reloads the brief.
for fault in FAST_FAULTS:
    title = titles[1] if fault == "401" else titles[0]
    state = {}

    def act():
        state["drops"] = matrix.fault_lines("dropped")
        state["dialog"] = open_details(title)

    def observe(before):
        # The request is answered (or cut) and the program says nothing about it. Qt sends a
        # request whose connection is dropped again a few times first: the window answers
        # until no more drops come, and a message would be up by then.
        if fault == "drop":
            reached = poll(lambda: matrix.fault_lines("dropped") > state["drops"], 10) is not None
        else:
            reached = poll(lambda: not matrix.rules_left(), 10) is not None
        settled(lambda: matrix.fault_lines("dropped"), button("关闭", state["dialog"]))
        close_details(state["dialog"], title)
        if fault == "401":  # the re-sign-in reloads the brief under the dialog
            wait_for("the brief again", lambda: find(frame, pyatspi.ROLE_LIST_ITEM, pattern=HEADER))
        shown = bar_text()
        if not reached:
            return "(the request did not reach the backend)"
        return shown if shown and shown != before else "(no message, card unread)"

    def kept():
        return None if poll(lambda: unread_card(title), 10) else "the card no longer reads unread"

    def retry():
        marks = read_marks()
        close_details(open_details(title), title)
        return poll(lambda: read_marks() > marks, 10)

    cell(READ, fault, "/api/v1/articles/*", "PUT", act, observe, kept, lambda: button("刷新日报"), retry,
         expected=("(no message, card unread)", False), times=None if fault == "drop" else 1)
if any(matrix.wanted(READ, f) for f in FAST_FAULTS):
    press(button("刷新日报"))
    for title in titles[:2]:
        if not poll(lambda: next((c for c in cards() if c.name.split("\n")[:2] == [title, "已读"]), None), 15):
            matrix.shot("read_marks_after_refresh")
            matrix.problems.append("%s: %s does not read 已读 after the retries and a refresh: %s" % (
                READ, title, [c.name.split("\n")[:2] for c in cards()]))

# ---- the topics page ---------------------------------------------------------------------

COUNT = r"已订阅 (\d+) / \d+"


def subscribed():
    label = find(frame, pyatspi.ROLE_LABEL, pattern=COUNT)
    return int(re.fullmatch(COUNT, label.name).group(1)) if label else None


def chips():
    area = find(frame, pyatspi.ROLE_PANEL, name="预设行业") or find(frame, pyatspi.ROLE_FILLER, name="预设行业")
    return [n for n in walk(area) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name] if area else []


def chip(name):
    return next((c for c in chips() if c.name == name and c.getState().contains(pyatspi.STATE_ENABLED)), None)


def switch(topic, on):
    return find(frame, pyatspi.ROLE_CHECK_BOX, name=topic + (" 已开启" if on else " 已关闭"))


go_to("订阅")
wait_for("the topics", lambda: subscribed() is not None)


def again(fault, step, done_message):
    """The step once more after the fault, until its message. An answer cut mid-body came after
    the backend had made the change: a second try would be refused (the topic is there, or
    gone), so the page is loaded afresh instead and must show the change."""
    if fault == "drop mid-body":
        go_to("日报")
        go_to("订阅")
        return poll(lambda: subscribed() is not None, 15)
    step()
    return new_message(None, done_message, 15)


def subscribe_cells():
    for fault in FAST_FAULTS:
        preset = wait_for("a preset chip", chips)[0].name
        count = subscribed()
        cell("POST /api/v1/topics (preset)", fault, "/api/v1/topics", "POST",
             act=lambda: press(chip(preset)),
             observe=lambda before: new_message(before, "订阅失败：", 15),
             kept=lambda: None if poll(lambda: chip(preset), 5) and subscribed() == count
             else "the chip is gone or the count changed",
             target=lambda: chip(preset),
             retry=lambda: again(fault, lambda: press(chip(preset)), "已订阅「" + preset + "」")
             and poll(lambda: switch(preset, True) and not chip(preset), 10),
             expected=("订阅失败：" + sent_once_text(fault, True)[0], sent_once_text(fault, True)[1]))


def custom_cells():
    for n, fault in enumerate(FAST_FAULTS, 1):
        name = "故障主题%d" % n
        count = subscribed()

        def add():
            press(button("自定义订阅"))
            dialog = wait_for("custom topic dialog", lambda: top("自定义订阅"))
            fields = wait_for("its two fields", lambda: len(text_fields(dialog)) == 2 and text_fields(dialog))
            fields[0].queryEditableText().setTextContents(name)
            fields[1].queryEditableText().setTextContents("电池，储能")
            press(button("添加", dialog))

        cell("POST /api/v1/topics (custom)", fault, "/api/v1/topics", "POST", act=add,
             observe=lambda before: new_message(before, "添加失败：", 15),
             kept=lambda: None if subscribed() == count else "the count changed",
             target=lambda: button("自定义订阅"),
             retry=lambda: again(fault, add, "已添加「" + name + "」") and poll(lambda: switch(name, True), 10),
             expected=("添加失败：" + sent_once_text(fault, True)[0], sent_once_text(fault, True)[1]))


def toggle_cells(topic):
    faults = (["hang before head"] if matrix.wanted("PATCH /api/v1/topics/{id}", "hang before head") else []) + FAST_FAULTS
    for fault in faults:
        on = switch(topic, True) is not None
        hangs = matrix.fault_lines("hang")

        def observe(before):
            seconds = TIME_LIMIT + 10 if fault == "hang before head" else 15
            if fault == "hang before head":
                # While the request waits at the backend the window answers; the switch waits
                # behind its ring.
                wait_for("the switch's request at the backend", lambda: matrix.fault_lines("hang") > hangs)
                if not focus_moves(button("自定义订阅")):
                    return "(no focus move while waiting)"
            return new_message(before, "保存失败：", seconds)

        cell("PATCH /api/v1/topics/{id}", fault, "/api/v1/topics/*", "PATCH",
             act=lambda: press(wait_for("switch of " + topic, lambda: switch(topic, on))),
             observe=observe,
             kept=lambda: None if poll(lambda: switch(topic, on), 5) else "the switch did not go back",
             target=lambda: switch(topic, on),
             retry=lambda: (press(switch(topic, on)), poll(lambda: switch(topic, not on), 10))[1],
             expected=("保存失败：" + expected_text(fault, True)[0], expected_text(fault, True)[1]))


def delete_cells(topics):
    for fault, topic in zip(FAST_FAULTS, topics):
        count = subscribed()

        def delete():
            press(button("删除 " + topic))
            confirm = wait_for("confirmation", lambda: top("删除订阅"))
            press(button("删除", confirm))

        cell("DELETE /api/v1/topics/{id}", fault, "/api/v1/topics/*", "DELETE", act=delete,
             observe=lambda before: new_message(before, "删除失败：", 15),
             kept=lambda: None if subscribed() == count and find(frame, pyatspi.ROLE_PUSH_BUTTON, name="删除 " + topic)
             else "the topic left the list",
             target=lambda: button("删除 " + topic),
             retry=lambda: again(fault, delete, "已删除「" + topic + "」")
             and poll(lambda: subscribed() == count - 1 and not find(frame, pyatspi.ROLE_PUSH_BUTTON,
                                                                     name="删除 " + topic), 10),
             expected=("删除失败：" + expected_text(fault, True)[0], expected_text(fault, True)[1]))


subscribed_presets = [c.name for c in chips()][:len(FAST_FAULTS)]
subscribe_cells()
custom_cells()
topic_names = [n.name[: -len(" 已开启")] for n in find_all(frame, pyatspi.ROLE_CHECK_BOX, r".+ 已开启")]
if topic_names:
    toggle_cells(topic_names[-1])
    delete_cells(topic_names[: len(FAST_FAULTS)])

matrix.shot("topics")

# ---- the settings page (我的): a preference, the update check ----------------------------

go_to("我的")
PUSH = r"推送时间 每日推送日报的时间 (\d\d:\d\d)"


def push_time():
    row = find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=PUSH)
    return re.fullmatch(PUSH, row.name).group(1) if row else None


def pick_time(value):
    press(wait_for("push time row", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=PUSH)))
    picker = wait_for("time picker", lambda: top("推送时间"))
    field = wait_for("its field", lambda: find(picker, pyatspi.ROLE_SPIN_BUTTON) or (text_fields(picker) or [None])[0])
    field.queryEditableText().setTextContents(value)
    press(button("确定", picker))


wait_for("the preferences", push_time)
for n, fault in enumerate(FAST_FAULTS, 1):
    previous, wanted_time = push_time(), "06:%02d" % n
    cell("PUT /api/v1/auth/me/settings", fault, "/api/v1/auth/me/settings", "PUT",
         act=lambda: pick_time(wanted_time),
         observe=lambda before: new_message(before, "保存失败：", 15),
         kept=lambda: None if poll(lambda: push_time() == previous, 5) else "the push time did not roll back",
         target=lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=PUSH),
         retry=lambda: (pick_time(wanted_time), poll(lambda: push_time() == wanted_time, 10))[1],
         expected=("保存失败：" + expected_text(fault, True)[0], expected_text(fault, True)[1]))

# The update check has a client of its own: no envelope, its own messages.
UNREACHABLE = "暂时连不上更新服务器，请检查网络"
UPDATE_MESSAGES = {"drop": UNREACHABLE, "drop mid-body": UNREACHABLE,
                   "500 with envelope": "更新清单不可用（HTTP 500）", "500 without envelope": "更新清单不可用（HTTP 500）",
                   "non-JSON body": "更新清单不可用（HTTP 502）", "401": "更新清单不可用（HTTP 401）"}
update_row = wait_for("update row", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, pattern=r"检查更新 当前版本 .*"))
for fault in FAST_FAULTS:
    cell("GET /download/windows-version.json", fault, "/download/windows-version.json", "GET",
         act=lambda: press(update_row),
         observe=lambda before: new_message(before, "", 15),
         kept=lambda: None, target=lambda: update_row,
         retry=lambda: (press(update_row), new_message(None, "已是最新版本", 15))[1],
         expected=(UPDATE_MESSAGES[fault], False), resigns=False)

# ---- registering, signing in, changing the password --------------------------------------
# Each failure is shown under the fields; the same press of the same button succeeds once the
# fault is gone, so the dialog kept what was typed.

DEVICE = "设备账号（未登录） 登录后可跨端同步订阅、已读与偏好"


def account_row(name):
    return next((n for n in walk(frame) if n.name == name and n.getRole() in (pyatspi.ROLE_STATIC, pyatspi.ROLE_LABEL)
                 and n.getState().contains(pyatspi.STATE_SHOWING)), None)


def signed_in(email):
    return account_row(email + " 已登录 · 订阅、已读与偏好会跨端同步")


def error_under_fields(dialog, before):
    def probe():
        texts = [n.name for n in walk(dialog) if n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
                 and n.name and n.getState().contains(pyatspi.STATE_SHOWING)]
        found = [t for t in texts if t not in before]
        return found[0] if found else None
    return poll(probe, 15)


def dialog_labels(dialog):
    return {n.name for n in walk(dialog) if n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)}


def sign_out():
    before = bar_text()
    press(button("退出登录"))
    confirm = wait_for("confirmation", lambda: top("退出登录"))
    press(button("退出登录", confirm))
    # The message comes when the page is done: the brief and the preferences loaded again.
    wait_for("the device account", lambda: new_message(before, "已退出登录", 15) and account_row(DEVICE))


def auth_cells(register):
    endpoint = "POST /api/v1/auth/register" if register else "POST /api/v1/auth/login"
    for n, fault in enumerate(FAST_FAULTS, 1):
        if not matrix.wanted(endpoint, fault):
            continue
        email = EMAIL % n if register else SIGN_IN_EMAIL
        state = {}

        def open_dialog():
            press(button("登录 / 注册"))
            dialog = wait_for("sign-in dialog", lambda: top("登录账号"))
            if register:
                press(button("没有账号？去注册", dialog))
                wait_for("register mode", lambda: top("注册账号"))
            fields = wait_for("fields", lambda: len(text_fields(dialog)) == (3 if register else 2) and text_fields(dialog))
            fields[0].queryEditableText().setTextContents(email)
            fields[1].queryEditableText().setTextContents(PASSWORDS[0])
            state.update(dialog=dialog, labels=dialog_labels(dialog), fields=fields)
            press(button("注册并登录" if register else "登录", dialog))

        def kept():
            field = state["fields"][0]
            if field.queryText().getText(0, -1) != email:
                return "the e-mail field lost its text"
            return None if account_row(DEVICE) else "the device account is no longer shown"

        def retry():
            if register and fault == "drop mid-body":
                # The account was made before the answer was cut: signing in to it is the retry.
                press(button("已有账号？去登录", state["dialog"]))
            before = bar_text()
            press(button("注册并登录" if register and fault != "drop mid-body" else "登录", state["dialog"]))
            # The message comes when the page is done: the brief and the preferences loaded again.
            done = new_message(before, "已登录，订阅、已读与偏好将跨端同步", 15) and signed_in(email)
            if done:
                sign_out()
            return done

        cell(endpoint, fault, endpoint.split()[1], "POST", act=open_dialog,
             observe=lambda before: error_under_fields(state["dialog"], state["labels"]),
             kept=kept, target=lambda: state["fields"][0], retry=retry, text_form=False, resigns=False,
             expected=sent_once_text(fault, False))


auth_cells(register=True)
register_directly(SIGN_IN_EMAIL, PASSWORDS[0])
auth_cells(register=False)

# The password change needs an e-mail session.
password = [PASSWORDS[0]]
if any(matrix.wanted("POST /api/v1/auth/me/password", f) for f in FAST_FAULTS):
    press(button("登录 / 注册"))
    dialog = wait_for("sign-in dialog", lambda: top("登录账号"))
    fields = wait_for("fields", lambda: len(text_fields(dialog)) == 2 and text_fields(dialog))
    fields[0].queryEditableText().setTextContents(SIGN_IN_EMAIL)
    fields[1].queryEditableText().setTextContents(PASSWORDS[0])
    press(button("登录", dialog))
    wait_for("the e-mail account", lambda: signed_in(SIGN_IN_EMAIL))
for fault in FAST_FAULTS:
    if not matrix.wanted("POST /api/v1/auth/me/password", fault):
        continue
    state = {}

    def change():
        press(wait_for("change password row", lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON,
                                                         name="修改密码 修改当前邮箱账号的登录密码")))
        dialog = wait_for("change-password dialog", lambda: top("修改密码"))
        fields = wait_for("three fields", lambda: len(text_fields(dialog)) == 3 and text_fields(dialog))
        new = PASSWORDS[1] if password[0] == PASSWORDS[0] else PASSWORDS[0]
        for field, text in zip(fields, (password[0], new, new)):
            field.queryEditableText().setTextContents(text)
        state.update(dialog=dialog, labels=dialog_labels(dialog), fields=fields, new=new)
        press(button("确认修改", dialog))

    def retry():
        if fault == "drop mid-body":
            # Changed before the answer was cut: the new password is in force.
            press(button("取消", state["dialog"]))
            wait_for("the dialog closed", lambda: top("修改密码") is None)
            if not api_signs_in(SIGN_IN_EMAIL, state["new"]):
                return False
        else:
            press(button("确认修改", state["dialog"]))
            # The dialog closes on success ("密码已修改" may still stand from the cell before).
            if poll(lambda: top("修改密码") is None, 15) is None or not api_signs_in(SIGN_IN_EMAIL, state["new"]):
                return False
        password[0] = state["new"]
        return True

    cell("POST /api/v1/auth/me/password", fault, "/api/v1/auth/me/password", "POST", act=change,
         observe=lambda before: error_under_fields(state["dialog"], state["labels"]),
         kept=lambda: None if signed_in(SIGN_IN_EMAIL) else "the e-mail session was dropped",
         target=lambda: state["fields"][0], retry=retry, text_form=False, resigns=False,
         expected=sent_once_text(fault, False, PASSWORD_MAY_HAVE_CHANGED))

# ---- the device sign-in after a rejected token ---------------------------------------------
# A 401 on the refresh sets off a new device sign-in; the fault meets it and the reload's.

if signed_in(SIGN_IN_EMAIL):
    sign_out()
go_to("日报")
wait_for("today's brief", lambda: find(frame, pyatspi.ROLE_LIST_ITEM, pattern=HEADER))
for fault in FAST_FAULTS:
    if not matrix.wanted("POST /api/v1/auth/device", fault):
        continue

    def refresh_with_401():
        matrix.add_fault("/api/v1/daily-brief", FAULTS["401"][0], times=1)
        press(button("刷新日报"))

    def observe(before):
        if fault == "drop mid-body":
            # Cut past the head: no message of its own; the brief stays and the sign-in waits
            # for the next load.
            reached = poll(lambda: len(matrix.rules_left()) == 1, 10) is not None
            # The window answers after the cut answer reached it: an error view would be up.
            settled(matrix.device_sign_ins, button("刷新日报"))
            errors = find(frame, pyatspi.ROLE_LABEL, name="今天的日报暂时没加载出来")
            return "(brief kept, no message)" if reached and not errors and find(
                frame, pyatspi.ROLE_LIST_ITEM, pattern=HEADER) else "(error view or no brief)"
        heading = wait_for("the brief's error view", lambda: find(frame, pyatspi.ROLE_LABEL, name="今天的日报暂时没加载出来"), 15)
        shown = [n.name for n in walk(heading.parent) if n.getRole() == pyatspi.ROLE_LABEL and n.name
                 and n.name != "今天的日报暂时没加载出来" and n.getState().contains(pyatspi.STATE_SHOWING)]
        return shown[0] if shown else None

    def retry():
        press(find(frame, pyatspi.ROLE_PUSH_BUTTON, name="再试一次") or button("刷新日报"))
        return poll(lambda: find(frame, pyatspi.ROLE_LIST_ITEM, pattern=HEADER)
                    and not find(frame, pyatspi.ROLE_LABEL, name="今天的日报暂时没加载出来"), 20)

    expected = ("(brief kept, no message)", False) if fault == "drop mid-body" else None
    cell("POST /api/v1/auth/device", fault, "/api/v1/auth/device", "POST", act=refresh_with_401,
         observe=observe, kept=lambda: None,
         target=lambda: find(frame, pyatspi.ROLE_PUSH_BUTTON, name="再试一次") or button("刷新日报"),
         retry=retry, text_form=False, expected=expected, resigns=None, times=2 if fault == "401" else None)

matrix.shot("brief_after_device_sign_in")
matrix.write(time.monotonic() - started)
if matrix.problems:
    fail("; ".join(matrix.problems))
print("every step that changes something met every fast fault")
