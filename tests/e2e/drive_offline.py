#!/usr/bin/python3
"""Tidewell without a network, end to end: the real program, the stand-in backend (started,
stopped and started again on its port by this driver), the accessibility bus and the latency
proxy, under the Xvfb and D-Bus session offline.sh gives it.

1. Online: today's brief is shown and kept in the data folder.
2. The backend stopped, the program started again: the kept brief is in its first frame (its
   announcement comes before the first frame is flushed), marked as an offline copy, with the
   banner's 重试 once the backend is found unreachable; a card opens, its read mark waits.
3. The backend started again: the brief refreshes by itself within the first wait of the
   retries, and the read mark reaches the backend exactly once.
4. An e-mail account registered (its brief kept), then signed out: its folder is gone, the
   device account's stays.
5. A start behind the latency proxy (150 ms round trip): the kept brief is announced before
   the proxy has passed the first byte of an answer back (from the proxy's own log).

    drive_offline.py SOURCE_DIR BUILD_DIR RUN_DIR
"""
import glob
import json
import os
import re
import subprocess
import sys
import threading
import time

import pyatspi

from atspi_driver import application, fail, find, press, screenshot, text_fields, wait_for, window

src, build, run = sys.argv[1:4]
bin_dir = os.path.join(build, "bin")
data = os.path.join(os.environ["XDG_DATA_HOME"], "Tidewell")
STORED = re.compile(r"^tidewell: stored brief shown \((\d+) items of (\d{4}-\d\d-\d\d)\)$")
FETCHED = "tidewell: today's brief shown"
OFFLINE = r"网络不可用，显示离线副本 · \d\d:\d\d 更新"
QUIET = r"离线副本 · \d\d:\d\d 更新"
EMAIL = "offline-reader@example.com"


class Backend:
    """The stand-in backend; started again on the port it first had."""

    def __init__(self):
        self.port = 0
        self.process = None

    def start(self):
        log = open(os.path.join(run, "backend.log"), "a", encoding="utf-8")
        self.process = subprocess.Popen(
            [os.path.join(bin_dir, "tidewell-backend"), "--listen", "127.0.0.1:%d" % self.port,
             "--data", os.path.join(run, "backend-data"), "--tls-cert", os.path.join(run, "certs/server.pem"),
             "--tls-key", os.path.join(run, "certs/server.key"), "--deployment", os.path.join(run, "deployment.json"),
             "--access-log"], stdout=subprocess.PIPE, stderr=log, text=True)
        line = self.process.stdout.readline()
        match = re.match(r"tidewell-backend listening on https://127\.0\.0\.1:(\d+)", line)
        if not match:
            fail("the backend did not start: %r (see backend.log)" % line)
        self.port = int(match.group(1))

    def stop(self):
        self.process.terminate()
        self.process.wait(10)

    def requests(self, pattern):
        with open(os.path.join(run, "backend.log"), encoding="utf-8", errors="replace") as log:
            return [line.strip() for line in log if re.match(pattern, line)]


class Program:
    """One start of tidewell; its standard error is read as it comes, each line with the
    monotonic time it arrived."""

    def __init__(self, deployment, name, watchers=()):
        env = dict(os.environ, TIDEWELL_DEPLOYMENT=deployment, TIDEWELL_ANNOUNCE_BRIEF_SHOWN="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_LOGGING_RULES="qt.widgets.painting=true")
        self.lines = []
        self.log = open(os.path.join(run, name + ".log"), "w", encoding="utf-8")
        self.process = subprocess.Popen([os.path.join(bin_dir, "tidewell")], env=env, stderr=subprocess.PIPE,
                                        text=True, errors="replace")
        self.watchers = list(watchers)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stderr:
            arrived = time.monotonic()
            self.log.write(line)
            self.log.flush()
            for watcher in list(self.watchers):
                watcher(line.rstrip("\n"), arrived)
            self.lines.append((arrived, line.rstrip("\n")))

    def line(self, pattern, seconds=30):
        found = wait_for("a line %r from the program" % pattern,
                         lambda: next(((t, l) for t, l in self.lines if re.search(pattern, l)), None), seconds)
        return found

    def index(self, pattern):
        return next((i for i, (_, l) in enumerate(self.lines) if re.search(pattern, l)), None)

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def deployment_for(port, name):
    path = os.path.join(run, name)
    subprocess.run([os.path.join(src, "scripts/make-dev-deployment.sh"), path, "https://127.0.0.1:%d" % port,
                    os.path.join(run, "certs/ca.pem")], check=True)
    return path


def account_folders():
    return sorted(os.path.dirname(p) for p in glob.glob(os.path.join(data, "briefs", "*", "today")))


def label(app, pattern):
    return find(app, pyatspi.ROLE_LABEL, pattern=pattern)


def cards(app):
    listing = find(app, pyatspi.ROLE_LIST, name="日报条目")
    return [n for n in (listing.getChildAtIndex(i) for i in range(listing.childCount)) if n is not None
            and n.getRole() == pyatspi.ROLE_LIST_ITEM and "\n" in n.name
            and n.getState().contains(pyatspi.STATE_SHOWING)] if listing else []


def button(app, name, root=None):
    return wait_for(name, lambda: find(root or app, pyatspi.ROLE_PUSH_BUTTON, name=name))


def check_first_frame(program, what):
    """The stored brief was put in the window before its first frame was flushed."""
    stored = program.index(STORED.pattern)
    flushed = program.index(r"qt\.widgets\.painting.*Flushing|^Flushing")
    if stored is None:
        fail(what + ": no stored brief announced")
    if flushed is not None and flushed < stored:
        fail(what + ": the first frame was flushed before the stored brief was in it")


subprocess.run([os.path.join(src, "scripts/make-dev-certs.sh"), os.path.join(run, "certs")], check=True,
               stdout=subprocess.DEVNULL)
deployment_for(1, "deployment.json")  # the backend reads only the accounts from it
backend = Backend()
backend.start()
deployment = deployment_for(backend.port, "deployment.json")

# 1. Online: today's brief shown and kept.
program = Program(deployment, "online")
program.line(re.escape(FETCHED))
device_folder = wait_for("today's brief kept", lambda: (account_folders() or [None])[0])
entries = glob.glob(os.path.join(device_folder, "*.brief"))
if len(entries) != 1 or os.stat(entries[0]).st_mode & 0o077 or os.stat(device_folder).st_mode & 0o077:
    fail("expected one owner-only entry in an owner-only folder: %s" % entries)
program.stop()
print("online: today's brief shown and kept in %s" % os.path.relpath(device_folder, data))

# 2. The backend stopped: the kept brief in the first frame, the banner, a card read.
backend.stop()
program = Program(deployment, "offline")
stored_at, stored_line = program.line(STORED.pattern)
check_first_frame(program, "offline start")
app = wait_for("application on the accessibility bus", application)
banner = wait_for("the offline banner", lambda: label(app, OFFLINE))
retry = button(app, "重试")
screenshot(run + "/offline.png")
unread = wait_for("an unread card", lambda: next((c for c in cards(app) if c.name.split("\n")[1] == "未读"), None))
title = unread.name.split("\n")[0]
press(unread)
detail = wait_for("details of " + title, lambda: window(app, re.escape(title)))
press(button(app, "关闭", detail))
wait_for("details closed", lambda: window(app, re.escape(title)) is None)
queue_file = os.path.join(device_folder, "read_marks.json")
queued = wait_for("the read mark kept", lambda: os.path.exists(queue_file) and json.load(open(queue_file))["item_ids"])
if len(queued) != 1:
    fail("expected one waiting read mark, found %s" % queued)
mark = "PUT /api/v1/articles/%s/read" % queued[0]
print("offline: %s; banner %r with 重试; %r opened, its read mark waits" % (stored_line, banner.name, title))

# 3. The backend back: the brief refreshes by itself, the mark goes out once.
backend.start()
program.line(re.escape(FETCHED), 75)  # the first retry comes 30 s after the failure
wait_for("the offline banner gone", lambda: label(app, OFFLINE) is None and label(app, QUIET) is None, 10)
wait_for("the read mark sent", lambda: backend.requests(re.escape(mark)), 10)
wait_for("the waiting mark forgotten", lambda: not os.path.exists(queue_file), 10)
fetches = len(backend.requests(r"GET /api/v1/daily-brief "))
press(button(app, "刷新日报"))
wait_for("a refresh", lambda: len(backend.requests(r"GET /api/v1/daily-brief ")) > fetches, 20)
sent = backend.requests(re.escape(mark))
if len(sent) != 1 or not sent[0].endswith(" 200"):
    fail("the read mark reached the backend %d times: %s" % (len(sent), sent))
screenshot(run + "/back-online.png")
print("back online: refreshed by itself; %s reached the backend once" % mark)

# 4. An e-mail account's store goes when it signs out.
press(wait_for("我的 in the rail", lambda: find(app, pyatspi.ROLE_PAGE_TAB, name="我的")))
press(button(app, "登录 / 注册"))
dialog = wait_for("sign-in dialog", lambda: window(app, "登录账号"))
press(button(app, "没有账号？去注册", dialog))
wait_for("register mode", lambda: window(app, "注册账号"))
fields = wait_for("three fields", lambda: len(text_fields(dialog)) == 3 and text_fields(dialog))
fields[0].queryEditableText().setTextContents(EMAIL)
fields[1].queryEditableText().setTextContents("tidewell123")
fields[2].queryEditableText().setTextContents("离线读者")
press(button(app, "注册并登录", dialog))
email_folder = wait_for("the e-mail account's brief kept",
                        lambda: next((f for f in account_folders() if f != device_folder), None), 30)
press(button(app, "退出登录"))
confirm = wait_for("confirmation", lambda: window(app, "退出登录"))
press(button(app, "退出登录", confirm))
wait_for("the e-mail account's store removed", lambda: not os.path.exists(email_folder), 20)
if not os.path.exists(os.path.join(device_folder, "today")):
    fail("signing out removed the device account's store too")
program.stop()
print("signed out: %s removed, the device account's store kept" % os.path.relpath(email_folder, data))

# 5. Behind the latency proxy: the kept brief before the first answer.
proxy_log = os.path.join(run, "proxy.log")
proxy = subprocess.Popen([os.path.join(src, "scripts/latency-proxy.py"), "--listen", "127.0.0.1:0", "--target",
                          "127.0.0.1:%d" % backend.port, "--delay-ms", "75", "--log", proxy_log],
                         stdout=subprocess.PIPE, text=True)
proxy_port = int(re.search(r":(\d+)$", proxy.stdout.readline().strip()).group(1))
answers_when_announced = []


def on_line(line, _):
    if STORED.match(line):
        # What the proxy had passed back to the program when the announcement arrived.
        with open(proxy_log, encoding="ascii") as log:
            answers_when_announced.append(sum(1 for entry in log if entry.split()[3] == "s2c"))


program = Program(deployment_for(proxy_port, "deployment-proxy.json"), "latency", [on_line])
program.line(STORED.pattern)
program.line(re.escape(FETCHED))
program.stop()
proxy.terminate()
proxy.wait(10)
with open(proxy_log, encoding="ascii") as log:
    chunks = [line.split() for line in log]
if not answers_when_announced or answers_when_announced[0] != 0:
    fail("the stored brief was announced after %s chunks of answers" % answers_when_announced)
if not any(c[3] == "s2c" for c in chunks):
    fail("the proxy passed no answer back")
check_first_frame(program, "start behind the proxy")
print("behind the proxy (150 ms): the stored brief announced before any of the %d answer chunks"
      % sum(1 for c in chunks if c[3] == "s2c"))
backend.stop()
