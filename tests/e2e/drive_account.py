#!/usr/bin/python3
"""Drives the running Tidewell over the accessibility bus through the settings page (我的),
across two starts of the program on the same data folder (E2E_RUN is 1, then 2).

First start: the welcome tutorial shows and is put off; an e-mail account is registered and
the brief is loaded again for it; the push time and the voice are changed; the update check
finds the newer build the backend announces (NEWER_VERSION). Second start: no tutorial; still signed in, with
the push time and the voice kept; the password is changed; signing out goes back to the
device account.

    drive_account.py RUN_DIR NEWER_VERSION
"""
import os
import re
import subprocess
import sys

import pyatspi

from atspi_driver import application, fail, find, press, screenshot, text_fields, wait_for, window

run, newer = sys.argv[1], sys.argv[2]
start = int(os.environ["E2E_RUN"])
EMAIL = "reader@example.com"
ACCOUNT = EMAIL + " 已登录 · 订阅、已读与偏好会跨端同步"
DEVICE = "设备账号（未登录） 登录后可跨端同步订阅、已读与偏好"

app = wait_for("application on the accessibility bus", application)


def button(name, root=None):
    return wait_for(name, lambda: find(root or app, pyatspi.ROLE_PUSH_BUTTON, name=name))


def account_row(name):
    """The account row cannot be tapped: screen readers read it as text."""
    return find(app, pyatspi.ROLE_STATIC, name=name) or find(app, pyatspi.ROLE_LABEL, name=name)


def label(name):
    return wait_for(name, lambda: find(app, pyatspi.ROLE_LABEL, name=name))


def frame_on_screen():
    """Whether the screen shows the rail's background (#F7F9FC): the window has put a frame
    on it."""
    pixels = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], check=True,
                            capture_output=True).stdout
    return b"\xf7\xf9\xfc" * 8 in pixels


def shown_windows():
    """How many windows of the program are on the screen (a popup menu is one of them)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "tidewell"], capture_output=True,
                           text=True)
    return len(found.stdout.split())


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def backend_requests():
    with open(os.path.join(run, "backend.log"), encoding="utf-8") as log:
        return [line.split()[:2] for line in log if line.startswith(("GET ", "POST ", "PUT "))]


if start == 1:
    later = button("稍后再看")
    screenshot(run + "/welcome.png")
    press(later)
    wait_for("the tutorial closed", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="稍后再看") is None)
else:
    # The tutorial would open just after the first frame. Once the window is on the screen,
    # the program answers the bus only after that moment: a look at its windows would find it.
    wait_for("the window on the screen", frame_on_screen)
    if find(app, pyatspi.ROLE_PUSH_BUTTON, name="稍后再看"):
        fail("the tutorial showed again on the second start")

press(wait_for("我的 in the rail", lambda: find(app, pyatspi.ROLE_PAGE_TAB, name="我的")))

if start == 1:
    # Register: the account card follows, and the brief is loaded again for the account.
    press(button("登录 / 注册"))
    dialog = wait_for("sign-in dialog", lambda: window(app, "登录账号"))
    press(button("没有账号？去注册", dialog))
    wait_for("register mode", lambda: window(app, "注册账号"))
    fields = wait_for("three fields", lambda: len(text_fields(dialog)) == 3 and text_fields(dialog))
    fields[0].queryEditableText().setTextContents(" " + EMAIL + " ")
    fields[1].queryEditableText().setTextContents("tidewell123")
    fields[2].queryEditableText().setTextContents("读者")
    screenshot(run + "/register.png")
    press(button("注册并登录", dialog))
    wait_for("the account card", lambda: account_row(ACCOUNT))
    label("已登录，订阅、已读与偏好将跨端同步")
    requests = backend_requests()
    registered = requests.index(["POST", "/api/v1/auth/register"])
    if ["GET", "/api/v1/daily-brief"] not in requests[registered:]:
        fail("the brief was not loaded again after signing in")
    print("registered " + EMAIL + "; the brief was loaded again")

    # The push time through the picker, the voice through its menu (by keyboard).
    press(wait_for("push time row", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, pattern=r"推送时间 每日推送日报的时间 .*")))
    picker = wait_for("time picker", lambda: window(app, "推送时间"))
    time_field = wait_for("its field", lambda: find(picker, pyatspi.ROLE_SPIN_BUTTON) or (text_fields(picker) or [None])[0])
    time_field.queryEditableText().setTextContents("09:30")
    press(button("确定", picker))
    wait_for("09:30", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="推送时间 每日推送日报的时间 09:30"))
    windows = shown_windows()
    press(wait_for("voice choice", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, pattern=r"朗读音色 .+")))
    # The menu has the keyboard once it shows.
    wait_for("the voice menu", lambda: shown_windows() > windows)
    keys("Down", "Down", "Down", "Return")
    wait_for("英文女声 saved", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="朗读音色 英文女声"))
    screenshot(run + "/settings.png")
    print("push time 09:30 and voice 英文女声 saved")

    # The backend announces a newer build.
    press(wait_for("update row", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, pattern=r"检查更新 当前版本 .*")))
    update = wait_for("update dialog", lambda: window(app, "发现新版本 " + re.escape(newer)))
    screenshot(run + "/update.png")
    press(button("稍后", update))
    print("the update check found " + newer)
else:
    # Still signed in after the restart, with the preferences kept.
    wait_for("the account card", lambda: account_row(ACCOUNT))
    wait_for("09:30 kept", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="推送时间 每日推送日报的时间 09:30"))
    wait_for("英文女声 kept", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, name="朗读音色 英文女声"))
    print("after a restart: still signed in, 09:30 and 英文女声 kept")

    press(wait_for("change password row", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON,
                                                         name="修改密码 修改当前邮箱账号的登录密码")))
    dialog = wait_for("change-password dialog", lambda: window(app, "修改密码"))
    fields = wait_for("three fields", lambda: len(text_fields(dialog)) == 3 and text_fields(dialog))
    fields[0].queryEditableText().setTextContents("tidewell123")
    fields[1].queryEditableText().setTextContents("tidewell456")
    fields[2].queryEditableText().setTextContents("tidewell456")
    press(button("确认修改", dialog))
    label("密码已修改")
    print("password changed")

    press(button("退出登录"))
    confirm = wait_for("confirmation", lambda: window(app, "退出登录"))
    press(button("退出登录", confirm))
    wait_for("the device account", lambda: account_row(DEVICE))
    label("已退出登录")
    screenshot(run + "/signed_out.png")
    print("signed out to the device account")
