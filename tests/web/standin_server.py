#!/usr/bin/python3
"""A stand-in for the recorder's web interface: the pages from a folder and the JSON interface
over a folder of recordings (named YYYYMMDD-HHMMSS.ext), with made-up levels and state. For
working on the pages without a recorder; the browser test can drive it with --standin.

usage: standin_server.py PAGES_DIR RECORDINGS_DIR PASSWORD   (prints "PORT <n>" when ready)
"""
import datetime
import json
import math
import os
import re
import secrets
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlparse, parse_qs

PAGES, FOLDER, PASSWORD = sys.argv[1], sys.argv[2], sys.argv[3]
TEXTS = {}
STATE = {"recording": False, "started": 0.0, "auto": True}
SESSIONS = {}
LOG = []
MIME = {".wav": "audio/wav", ".mp3": "audio/mpeg", ".ogg": "audio/ogg", ".flac": "audio/flac",
        ".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
        ".js": "text/javascript; charset=utf-8", ".svg": "image/svg+xml"}
NAME = re.compile(r"^(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)(\d\d)\.(wav|mp3|ogg|flac)$")
DURATIONS = {}


def log(text):
    LOG.append(time.strftime("%Y-%m-%d %H:%M:%S ") + "info: " + text)
    del LOG[:-200]


def iso(dt):
    return dt.astimezone().isoformat(timespec="seconds")


def duration(path):
    key = (path, os.path.getsize(path))
    if key not in DURATIONS:
        out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                             capture_output=True, text=True).stdout.strip()
        DURATIONS[key] = float(out or 0)
    return DURATIONS[key]


def records():
    out = []
    for name in sorted(os.listdir(FOLDER)):
        m = NAME.match(name)
        if not m:
            continue
        path = os.path.join(FOLDER, name)
        start = datetime.datetime(*map(int, m.groups()[:6])).astimezone()
        seconds = duration(path)
        rid = name.replace(".", "_")
        out.append({"id": rid, "file": name, "start": iso(start), "end": iso(start + datetime.timedelta(seconds=seconds)),
                    "durationMs": int(seconds * 1000), "bytes": os.path.getsize(path), "codec": m.group(7),
                    "mime": MIME["." + m.group(7)], "inProgress": False, "url": f"/api/records/{rid}/audio",
                    "download": f"/api/records/{rid}/audio?download=1", "_path": path, "_start": start,
                    "_seconds": seconds})
    return out


def public(r):
    return {k: v for k, v in r.items() if not k.startswith("_")}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s Range=%s\n" % (self.command, self.path, self.headers.get("Range")))

    def session(self):
        for part in (self.headers.get("Cookie") or "").split(";"):
            k, _, v = part.strip().partition("=")
            if k == "corvelle_session" and v in SESSIONS:
                return v
        return None

    def send(self, code, body=b"", mime="application/json", headers=()):
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        self.send_response(code)
        self.send_header("Content-Type", mime)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Security-Policy", "default-src 'self'")
        self.send_header("X-Content-Type-Options", "nosniff")
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def body(self):
        n = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(n) if n else b""
        try:
            return json.loads(raw or b"{}")
        except ValueError:
            return {}

    def page(self, name):
        with open(os.path.join(PAGES, name), "rb") as f:
            data = f.read()
        self.send(200, data, MIME[os.path.splitext(name)[1]])

    def do_GET(self):
        url = urlparse(self.path)
        path = url.path
        signed = self.session()
        if path in ("/", "/archive", "/login"):
            if not signed and path != "/login":
                return self.send(302, b"", "text/plain", [("Location", "/login")])
            return self.page({"/": "index.html", "/archive": "archive.html", "/login": "login.html"}[path])
        if path.startswith("/static/"):
            name = path[len("/static/"):]
            if "/" in name or not os.path.isfile(os.path.join(PAGES, "static", name)):
                return self.send(404, {"error": "not found"})
            return self.page("static/" + name)
        if path == "/api/texts":
            return self.send(200, TEXTS)
        if not signed:
            return self.send(401, {"error": "not signed in", "passwordSet": bool(PASSWORD)})
        if path == "/api/session":
            return self.send(200, {"signedIn": True, "csrf": SESSIONS[signed]})
        if path == "/api/status":
            rec = STATE["recording"]
            return self.send(200, {"recording": rec, "source": "device: Studio_Input", "codec": "mp3",
                                   "file": "now.mp3" if rec else "", "autoMode": STATE["auto"],
                                   "elapsedSeconds": int(time.time() - STATE["started"]) if rec else 0,
                                   "diskSecondsLeft": 400000, "lamps": {"silence": False, "overload": False, "trigger": rec},
                                   "schedule": [{"start": "06:00", "end": "09:00"}, {"start": "17:00", "end": "19:30"},
                                                {"start": "22:00", "end": "00:00"}],
                                   "version": "1.0.0", "station": "Studio A"})
        if path == "/api/log":
            return self.send(200, {"lines": LOG})
        if path == "/api/levels":
            self.send_response(200)
            self.send_header("Content-Type", "text/event-stream")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            try:
                while True:
                    t = time.time()
                    left = -18 + 12 * math.sin(t * 2.1)
                    self.wfile.write(("data: " + json.dumps({"left": round(left, 1), "right": round(left - 2, 1),
                                      "recording": STATE["recording"],
                                      "elapsedSeconds": int(t - STATE["started"]) if STATE["recording"] else 0})
                                      + "\n\n").encode())
                    self.wfile.flush()
                    time.sleep(0.1)
            except OSError:
                return
        if path == "/api/days":
            days = {}
            for r in records():
                d = days.setdefault(r["_start"].date().isoformat(), {"records": 0, "seconds": 0})
                d["records"] += 1
                d["seconds"] += int(r["_seconds"])
            return self.send(200, {"days": [{"date": k, **v} for k, v in sorted(days.items())]})
        m = re.match(r"^/api/days/(\d{4}-\d\d-\d\d)$", path)
        if m:
            day = datetime.date.fromisoformat(m.group(1))
            rs = [r for r in records() if r["_start"].date() == day]
            gaps, at = [], datetime.datetime.combine(day, datetime.time()).astimezone()
            for r in rs:
                if r["_start"] > at:
                    gaps.append({"start": iso(at), "end": iso(r["_start"])})
                at = max(at, r["_start"] + datetime.timedelta(seconds=r["_seconds"]))
            end = min(datetime.datetime.now().astimezone(), at.replace(hour=0, minute=0, second=0) + datetime.timedelta(days=1))
            if at < end:
                gaps.append({"start": iso(at), "end": iso(end)})
            return self.send(200, {"date": m.group(1), "records": [public(r) for r in rs], "gaps": gaps})
        m = re.match(r"^/api/records/([A-Za-z0-9_-]+)/audio$", path)
        if m:
            r = next((r for r in records() if r["id"] == m.group(1)), None)
            if not r:
                return self.send(404, {"error": "no such record"})
            with open(r["_path"], "rb") as f:
                data = f.read()
            headers = [("Accept-Ranges", "bytes")]
            if "download" in parse_qs(url.query):
                headers.append(("Content-Disposition", 'attachment; filename="%s"' % r["file"]))
            rng = re.match(r"^bytes=(\d*)-(\d*)", self.headers.get("Range") or "")
            if rng:
                a, b = rng.groups()
                if a == "":
                    a, b = max(0, len(data) - int(b)), len(data) - 1
                else:
                    a, b = int(a), min(int(b) if b else len(data) - 1, len(data) - 1)
                if a >= len(data):
                    return self.send(416, b"", "text/plain", [("Content-Range", "bytes */%d" % len(data))])
                headers.append(("Content-Range", "bytes %d-%d/%d" % (a, b, len(data))))
                return self.send(206, data[a:b + 1], r["mime"], headers)
            return self.send(200, data, r["mime"], headers)
        return self.send(404, {"error": "not found"})

    def do_POST(self):
        path = urlparse(self.path).path
        body = self.body()
        if path == "/api/login":
            if not PASSWORD:
                return self.send(401, {"error": "no password set", "passwordSet": False})
            if body.get("password") != PASSWORD:
                return self.send(401, {"error": "wrong password"})
            token, csrf = secrets.token_hex(16), secrets.token_hex(16)
            SESSIONS[token] = csrf
            return self.send(200, {"csrf": csrf}, headers=[
                ("Set-Cookie", f"corvelle_session={token}; HttpOnly; SameSite=Strict; Path=/; Max-Age=43200")])
        signed = self.session()
        if not signed:
            return self.send(401, {"error": "not signed in"})
        if self.headers.get("X-CSRF-Token") != SESSIONS[signed]:
            return self.send(403, {"error": "bad token"})
        if path == "/api/logout":
            del SESSIONS[signed]
            return self.send(200, {"ok": True})
        if path == "/api/recording/start":
            if STATE["recording"]:
                return self.send(409, {"error": "already recording"})
            STATE.update(recording=True, started=time.time())
            log("Recording started")
            return self.send(200, {"ok": True})
        if path == "/api/recording/stop":
            STATE["recording"] = False
            log("Recording stopped")
            return self.send(200, {"ok": True})
        if path == "/api/auto":
            STATE["auto"] = bool(body.get("on"))
            log("Automatic mode " + ("on" if STATE["auto"] else "off"))
            return self.send(200, {"ok": True})
        return self.send(404, {"error": "not found"})


if __name__ == "__main__":
    texts = os.environ.get("STANDIN_TEXTS")
    if texts:
        TEXTS.update(json.load(open(texts)))
    for i in range(30):
        log("Line %d of the log" % i)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT", server.server_address[1], flush=True)
    server.serve_forever()
