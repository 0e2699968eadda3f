"""What the fault-matrix drivers share: the kinds of fault the stand-in backend injects (its
/__faults rules, the backend started with --fault-injection; they are sent with the admin token
the backend writes to RUN_DIR/backend-data/fault-admin-token), the messages the program makes of
them, the rules themselves, and the table of cells each driver fills in and writes.

A regular expression over "ENDPOINT / FAULT" in E2E_FAULT_CELLS picks the cells to run
(default: all)."""
import json
import os
import re
import ssl
import subprocess
import time
import urllib.request

import pyatspi

from atspi_driver import poll

SLOW = "网络有点慢，稍等一会儿再试一次"
TIME_LIMIT = 20  # the program's wait for a response head

# Each fault: the rule's fields, the message the program makes of it, and whether the message
# is matched whole or as a prefix (a dropped connection ends with the system's own words).
FAULTS = {
    "hang before head": ({"hang": True}, "NetworkException", SLOW, False),
    "latency past the limit": ({"latency_ms": (TIME_LIMIT + 8) * 1000}, "NetworkException", SLOW, False),
    "drop": ({"drop": True}, "NetworkException", "连接中断：", True),
    # Past the head only the error's text form is shown, whatever the screen.
    "drop mid-body": ({"drop_mid_body": True}, "TransportException", "", True),
    "500 with envelope": ({"status": 500}, "ApiException(500/50000)", "故障注入：HTTP 500", False),
    "500 without envelope": ({"status": 500, "body": ""}, "ApiException(500/-1)", "响应为空", False),
    "non-JSON body": ({"status": 502, "body": "<html><body>502 Bad Gateway</body></html>"},
                      "ApiException(502/-1)", "响应不是 JSON（HTTP 502）：<html><body>502 Bad Gateway</body></html>", False),
    "401": ({"status": 401}, "ApiException(401/40100)", "故障注入：HTTP 401", False),
}
FAST_FAULTS = ["drop", "drop mid-body", "500 with envelope", "500 without envelope", "non-JSON body", "401"]


def expected_text(fault, text_form):
    """The message a screen shows for the fault: the bare message, or the error's text form
    (always the text form past the head, where the error has no message of its own). Gives
    the text and whether it is a prefix."""
    _, kind, message, prefix = FAULTS[fault]
    if not text_form and message:
        return message, prefix
    return kind + ": " + message, prefix


UNKNOWN = "连接在请求发出后中断，无法确认是否已生效"
PASSWORD_MAY_HAVE_CHANGED = "连接在请求发出后中断，密码可能已经修改成功；下次登录请使用新密码"


def sent_once_text(fault, text_form, unknown=UNKNOWN):
    """The message for a request that may reach the backend only once (a POST): a connection
    dropped before the answer leaves its outcome unknown, and the program says so instead of
    sending it again."""
    if fault == "drop":
        return ("NetworkException: " + unknown if text_form else unknown), False
    return expected_text(fault, text_form)


def focus_moves(node):
    """Gives the keyboard to node over the bus and sees the window report it."""
    if node is None:
        return False
    node.queryComponent().grabFocus()
    return poll(lambda: node.getState().contains(pyatspi.STATE_FOCUSED), 5) is not None


def settled(count, node, seconds=15):
    """A focus move to node, the window reporting it over the bus, again until count() stays
    the same across one: the window has answered after the last answer count() sees reached
    it, so whatever the program makes of that answer is on screen. Gives whether the window
    answered."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        seen = count()
        if not focus_moves(node):
            return False
        if count() == seen:
            return True
    return False


class FaultMatrix:
    """The backend's fault rules and the table of cells: (endpoint, fault, observed message,
    as expected, responsive, recovered)."""

    def __init__(self, run, table_name):
        self.run = run
        self.table_path = os.path.join(os.path.dirname(run), "e2e-faults", table_name)
        with open(os.path.join(run, "deployment.json"), encoding="utf-8") as settings_file:
            settings = json.load(settings_file)
        self.origin = settings["backend_origin"]
        self.tls = ssl.create_default_context(cafile=settings["extra_ca_file"])
        with open(os.path.join(run, "backend-data", "fault-admin-token"), encoding="ascii") as token_file:
            self.admin_token = token_file.read().strip()
        self.only = re.compile(os.environ.get("E2E_FAULT_CELLS", ".*"))
        self.rows = []
        self.problems = []
        self.started = time.monotonic()

    # ---- the backend's rules ----

    def _admin(self, method, path="", body=None):
        headers = {"authorization": "Bearer " + self.admin_token}
        if body:
            headers["content-type"] = "application/json"
        request = urllib.request.Request(self.origin + "/__faults" + path, method=method, data=body,
                                         headers=headers)
        return json.load(urllib.request.urlopen(request, context=self.tls, timeout=10))

    def add_fault(self, path, fields, times=None, method="GET"):
        rule = dict(fields, path=path, method=method)
        if times:
            rule["times"] = times
        self._admin("POST", body=json.dumps(rule).encode())

    def clear_faults(self):
        self._admin("DELETE")

    def rules_left(self):
        return self._admin("GET")["data"]["rules"]

    def device_sign_ins(self):
        """How often the program has signed in as the device (the backend's access log)."""
        return self.log_lines("POST /api/v1/auth/device ")

    def log_lines(self, start):
        with open(os.path.join(self.run, "backend.log"), encoding="utf-8", errors="replace") as log:
            return sum(1 for line in log if line.startswith(start))

    def fault_lines(self, kind):
        """How many requests the backend has met with a fault of this kind: "dropped" when it
        has dropped the connection, "hang" or "late" when a request that waits has arrived."""
        with open(os.path.join(self.run, "backend.log"), encoding="utf-8", errors="replace") as log:
            return sum(1 for line in log if line.rstrip().endswith(" " + kind))

    def shot(self, name):
        path = os.path.join(self.run, name + ".png")
        subprocess.run(["import", "-window", "root", path], check=True)
        return path

    # ---- the table ----

    def wanted(self, endpoint, fault):
        return self.only.search(endpoint + " / " + fault) is not None

    @staticmethod
    def as_expected(fault, observed, text_form, expected=None):
        """Whether observed is the message for the fault. expected: (text, is a prefix), else
        the fault's message in the screen's form."""
        wanted, prefix = expected or expected_text(fault, text_form)
        return observed is not None and (observed.startswith(wanted) if prefix else observed == wanted)

    def record(self, endpoint, fault, observed, text_form, responsive, recovered, expected=None, problem=None):
        """One cell (see as_expected). problem: what else went wrong (state lost, a re-sign-in
        missing), or None."""
        wanted, prefix = expected or expected_text(fault, text_form)
        ok = self.as_expected(fault, observed, text_form, expected)
        self.rows.append((endpoint, fault, observed, ok and problem is None, responsive, recovered))
        verdict = "ok" if ok and problem is None and responsive and recovered else "WRONG"
        print("%5.1f s %-34s %-22s %s -> %r responsive=%s recovered=%s" % (
            time.monotonic() - self.started, endpoint, fault, verdict, observed, responsive, recovered), flush=True)
        if not ok:
            self.problems.append("%s / %s: shown %r, expected %r%s" % (endpoint, fault, observed, wanted,
                                                                     " ..." if prefix else ""))
        if problem:
            self.problems.append("%s / %s: %s" % (endpoint, fault, problem))
        if not responsive:
            self.problems.append("%s / %s: the window did not answer" % (endpoint, fault))
        if not recovered:
            self.problems.append("%s / %s: no recovery after the fault was cleared" % (endpoint, fault))

    def write(self, seconds):
        os.makedirs(os.path.dirname(self.table_path), exist_ok=True)
        with open(self.table_path, "w", encoding="utf-8") as out:
            out.write("| endpoint | fault | observed message | as expected | responsive | recovered |\n")
            out.write("|---|---|---|---|---|---|\n")
            for endpoint, fault, observed, ok, responsive, recovered in self.rows:
                cell = (observed or "(none)").replace("|", "\\|").replace("\n", " ")
                out.write("| %s | %s | %s | %s | %s | %s |\n" % (endpoint, fault, cell, "yes" if ok else "NO",
                                                                 "yes" if responsive else "NO",
                                                                 "yes" if recovered else "NO"))
        print("fault matrix (%d cells, %.0f s) written to %s" % (len(self.rows), seconds, self.table_path))
