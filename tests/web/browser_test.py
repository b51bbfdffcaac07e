#!/usr/bin/python3
"""The web pages in a real browser (headless Chromium through Selenium) against the real
corvelled: sign in, live meters, start of a recording from the Control panel, today's
timeline, playback from a clicked moment (with the Range request it causes), a download,
sign out.

The test starts every peer itself: a private PulseAudio with a null sink and a tone playing
into it, a home of its own for corvelled, a logging proxy between the browser and the
program, and the browser. It ends only the processes it started, by their ids.

usage: browser_test.py --corvelled PATH [--screenshots DIR] [--keep]
       browser_test.py --standin [--screenshots DIR]  (the pages over tests/web/standin_server.py)
Exit codes: 0 passed, 1 failed, 77 skipped (no Chromium, chromedriver or Selenium).
"""
import argparse
import datetime
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import traceback

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
PASSWORD = "open sesame 7"

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.action_chains import ActionChains
except ImportError:
    webdriver = None


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=10.0, step=0.05):
    """Polls probe() until it gives something true; that value, or a Failure at the deadline."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Failure:
            raise
        except Exception as e:  # the page may be between two states
            last = e
        if last and not isinstance(last, Exception):
            return last
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for %s (last: %r)" % (what, last))
        time.sleep(step)


class Processes:
    """The processes this test started, ended in reverse order by their own ids."""

    def __init__(self):
        self.started = []

    def start(self, name, argv, **kw):
        kw.setdefault("stdin", subprocess.DEVNULL)
        p = subprocess.Popen(argv, start_new_session=False, **kw)
        self.started.append((name, p))
        return p

    def stop(self, p, timeout=10):
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def stop_all(self):
        for _, p in reversed(self.started):
            self.stop(p)
        self.started = []


class RangeProxy:
    """A TCP relay between the browser and the program that notes each request's line and
    Range header. Requests are read off the browser's side of each connection (keep-alive
    included); the answers pass through untouched, so event streams flow as they come."""

    def __init__(self, target_port):
        self.target = target_port
        self.requests = []  # (method, path, range or None)
        self.lock = threading.Lock()
        self.server = socket.socket()
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(64)
        self.port = self.server.getsockname()[1]
        self.closed = False
        threading.Thread(target=self.accept, daemon=True).start()

    def close(self):
        self.closed = True
        self.server.close()

    def accept(self):
        while not self.closed:
            try:
                client, _ = self.server.accept()
            except OSError:
                return
            try:
                upstream = socket.create_connection(("127.0.0.1", self.target))
            except OSError:
                client.close()
                continue
            threading.Thread(target=self.requests_of, args=(client, upstream), daemon=True).start()
            threading.Thread(target=self.pipe, args=(upstream, client), daemon=True).start()

    def pipe(self, src, dst):
        try:
            while True:
                data = src.recv(65536)
                if not data:
                    break
                dst.sendall(data)
        except OSError:
            pass
        for s in (src, dst):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def requests_of(self, client, upstream):
        buffer = b""
        body_left = 0
        try:
            while True:
                data = client.recv(65536)
                if not data:
                    break
                upstream.sendall(data)
                buffer += data
                while True:
                    if body_left:
                        taken = min(body_left, len(buffer))
                        buffer = buffer[taken:]
                        body_left -= taken
                        if body_left:
                            break
                    end = buffer.find(b"\r\n\r\n")
                    if end < 0:
                        break
                    head = buffer[:end].decode("latin-1").split("\r\n")
                    buffer = buffer[end + 4:]
                    method, path = (head[0].split(" ") + ["", ""])[:2]
                    headers = {}
                    for line in head[1:]:
                        k, _, v = line.partition(":")
                        headers[k.strip().lower()] = v.strip()
                    body_left = int(headers.get("content-length", "0") or 0)
                    with self.lock:
                        self.requests.append((method, path, headers.get("range")))
        except OSError:
            pass
        for s in (client, upstream):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def seen(self, predicate):
        with self.lock:
            return [r for r in self.requests if predicate(r)]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Pulse:
    """A private PulseAudio: a null sink and a virtual microphone on its monitor, nothing in
    the user's home touched."""

    def __init__(self, procs, root):
        self.root = root
        run = os.path.join(root, "run")
        os.makedirs(os.path.join(run, "pulse"), exist_ok=True)
        os.makedirs(os.path.join(root, "home"), exist_ok=True)
        os.makedirs(os.path.join(root, "state"), exist_ok=True)
        os.chmod(run, 0o700)
        os.chmod(os.path.join(run, "pulse"), 0o700)
        self.env = {
            "XDG_RUNTIME_DIR": run,
            "PULSE_RUNTIME_PATH": os.path.join(run, "pulse"),
            "PULSE_STATE_PATH": os.path.join(root, "state"),
            "PULSE_SERVER": "unix:" + os.path.join(run, "pulse", "native"),
            "PULSE_COOKIE": os.path.join(root, "home", "cookie"),
        }
        env = dict(os.environ, HOME=os.path.join(root, "home"), **self.env)
        log = open(os.path.join(root, "pulse.log"), "wb")
        # norewinds: the monitor starts at once and evenly; exit-idle-time -1: stay up.
        self.process = procs.start("pulseaudio", [
            "pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
            "--load=module-native-protocol-unix auth-anonymous=1",
            "--load=module-null-sink sink_name=web_sink norewinds=1 sink_properties=device.description=Studio_Output",
            "--load=module-remap-source master=web_sink.monitor source_name=web_mic "
            "source_properties=device.description=Studio_Input"], env=env, stdout=log, stderr=log)
        wait_for("the sound server", lambda: subprocess.run(
            ["pactl", "info"], env=env, capture_output=True).returncode == 0, 10)
        for cmd in (["pactl", "set-default-sink", "web_sink"], ["pactl", "set-default-source", "web_mic"]):
            subprocess.run(cmd, env=env, check=True, capture_output=True)

    def environment(self):
        return dict(self.env)


def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y"] + list(args), check=True)


def make_recordings(folder, now):
    """A WAV and an MP3 of today, earlier than now where the day allows it. Returns
    {name: (start, seconds)}."""
    midnight = now.replace(hour=0, minute=0, second=0, microsecond=0)
    first = max(midnight + datetime.timedelta(minutes=1), now - datetime.timedelta(minutes=50))
    first = first.replace(second=0, microsecond=0)
    second = first + datetime.timedelta(minutes=12)
    made = {}
    wav = first.strftime("%Y%m%d-%H%M%S") + ".wav"
    # Long enough (19 MB) that the browser fetches it in ranges rather than whole.
    ffmpeg("-f", "lavfi", "-i", "sine=f=440:r=16000:d=600", "-ac", "1", os.path.join(folder, wav))
    made[wav] = (first, 600)
    mp3 = second.strftime("%Y%m%d-%H%M%S") + ".mp3"
    ffmpeg("-f", "lavfi", "-i", "sine=f=660:r=22050:d=120", "-c:a", "libmp3lame", "-b:a", "32k",
           os.path.join(folder, mp3))
    made[mp3] = (second, 120)
    return made


class Corvelled:
    """The real program in a home of its own, web interface on a free port of 127.0.0.1. It
    starts without a password; set_password() stops it, stores one through
    --set-web-password and starts it again on the same port."""

    def __init__(self, procs, program, root, pulse_env, folder):
        self.procs = procs
        self.program = os.path.abspath(program)
        self.root = root
        self.log_path = os.path.join(root, "program.log")
        for d in ("home", "tmp", "config/Penmarrow", "data", "cache", "state", "run"):
            os.makedirs(os.path.join(root, d), exist_ok=True)
        os.chmod(os.path.join(root, "run"), 0o700)
        self.env = dict(os.environ, **pulse_env)
        self.env.update({
            "HOME": os.path.join(root, "home"),
            "TMPDIR": os.path.join(root, "tmp"),
            "XDG_CONFIG_HOME": os.path.join(root, "config"),
            "XDG_DATA_HOME": os.path.join(root, "data"),
            "XDG_CACHE_HOME": os.path.join(root, "cache"),
            "XDG_STATE_HOME": os.path.join(root, "state"),
            "XDG_RUNTIME_DIR": os.path.join(root, "run"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })
        self.port = free_port()
        self.settings = os.path.join(root, "config", "Penmarrow", "Corvelle.conf")
        with open(self.settings, "w") as f:
            f.write("\n".join([
                "[format]", "codec=mp3", "bitrate=64", "sampleRate=44100", "channels=1",
                "[output]", "folder=" + folder, "splitMinutes=0",
                "[updates]", "checkAtStartup=false",
                "[housekeeping]", "enabled=false",
                # Manual mode: the recording starts when the test presses Start.
                "[state]", "auto=false",
                "[web]", "enabled=true", "address=127.0.0.1", "port=%d" % self.port, ""]))
        os.chmod(self.settings, 0o600)
        self.process = None
        self.start()

    def start(self):
        log = open(self.log_path, "ab")
        self.process = self.procs.start("corvelled", [self.program], env=self.env, stdout=log,
                                        stderr=log, cwd=self.root)

        def listening():
            check(self.process.poll() is None,
                  "corvelled ended (%s):\n%s" % (self.process.returncode, self.log()))
            with socket.socket() as s:
                return s.connect_ex(("127.0.0.1", self.port)) == 0
        wait_for("corvelled's web interface", listening, 20)

    def stop(self):
        """Ends the program in order; it must exit with 0 (a sanitizer report would not)."""
        self.procs.stop(self.process, 30)
        check(self.process.returncode == 0,
              "corvelled exited with %s:\n%s" % (self.process.returncode, self.log()))

    def set_password(self):
        self.stop()
        setter = subprocess.run([self.program, "--set-web-password"], input=PASSWORD + "\n",
                                text=True, env=self.env, capture_output=True, timeout=30)
        check(setter.returncode == 0,
              "--set-web-password failed (%d): %s" % (setter.returncode, setter.stderr))
        self.start()

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()[-4000:]
        except OSError:
            return ""


class Standin:
    """The stand-in server over the same folder, for working on the pages alone."""

    def __init__(self, procs, root, folder, texts):
        env = dict(os.environ)
        if texts:
            env["STANDIN_TEXTS"] = texts
        self.process = procs.start("standin", [sys.executable, os.path.join(HERE, "standin_server.py"),
                                              os.path.join(SOURCE, "resources", "web"), folder, PASSWORD],
                                   env=env, stdout=subprocess.PIPE, stderr=open(os.path.join(root, "standin.log"), "wb"),
                                   text=True)
        line = self.process.stdout.readline()
        check(line.startswith("PORT "), "stand-in did not start: %r" % line)
        self.port = int(line.split()[1])

    def set_password(self):
        pass

    def stop(self):
        pass

    def log(self):
        return ""


# A key shown where its text belongs: a text missing from /api/texts, or not applied.
TEXT_KEY = re.compile(r"\b(?:app|nav|login|common|status|control|archive)\.[a-z][A-Za-z]*\b")


def shows_no_keys(driver, page):
    keys = TEXT_KEY.findall(driver.execute_script("return document.body.innerText + ' ' + document.title"))
    check(not keys, "the %s page shows keys instead of texts: %s" % (page, sorted(set(keys))))


def browser(download_dir):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,900",
              "--autoplay-policy=no-user-gesture-required", "--disable-extensions",
              "--no-first-run", "--password-store=basic", "--disable-features=Translate"):
        options.add_argument(a)
    options.add_experimental_option("prefs", {
        "download.default_directory": download_dir,
        "download.prompt_for_download": False,
        "safebrowsing.enabled": False,
    })
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": download_dir})
    return driver


def run(args, root):
    procs = Processes()
    driver = None
    proxy = None
    server = None
    try:
        now = datetime.datetime.now()
        folder = os.path.join(root, "rec")
        os.makedirs(folder)
        made = make_recordings(folder, now)

        pulse = Pulse(procs, os.path.join(root, "pulse"))
        # A tone whose loudness swings, so that two reads of a meter differ.
        tone = os.path.join(root, "tone.wav")
        ffmpeg("-f", "lavfi", "-i", "sine=f=1000:r=44100:d=120", "-af", "volume=0.5,tremolo=f=1.3:d=0.9",
               "-ac", "2", tone)
        procs.start("paplay", ["paplay", "-d", "web_sink", "--latency-msec=20", tone],
                    env=dict(os.environ, **pulse.environment()), stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)

        if args.standin:
            server = Standin(procs, root, folder, args.texts)
        else:
            server = Corvelled(procs, args.corvelled, os.path.join(root, "home"), pulse.environment(), folder)
        proxy = RangeProxy(server.port)
        base = "http://127.0.0.1:%d" % proxy.port

        downloads = os.path.join(root, "downloads")
        os.makedirs(downloads)
        driver = browser(downloads)
        js = driver.execute_script
        by_id = lambda i: driver.find_element(By.ID, i)

        # No password yet: the sign-in page says so, and how to set one.
        if not args.standin:
            driver.get(base + "/login")
            wait_for("the no-password notice", lambda: by_id("no-password").is_displayed())
            check("--set-web-password" in by_id("no-password").text, "the notice does not say how to set a password")
            check(not by_id("login-submit").is_enabled(), "signing in is offered without a password")
            server.set_password()

        # Unsigned: the status page sends the browser to sign in.
        driver.get(base + "/")
        wait_for("the sign-in page", lambda: driver.current_url.endswith("/login") and by_id("password"))
        wait_for("the texts", lambda: js("return document.body.classList.contains('ready')"))
        shows_no_keys(driver, "sign-in")
        check(not by_id("no-password").is_displayed(), "a password is set, yet the page says none is")
        by_id("password").send_keys("not it")
        by_id("login-submit").click()
        wait_for("the wrong password's message", lambda: by_id("login-error").is_displayed())
        by_id("password").clear()
        by_id("password").send_keys(PASSWORD)
        by_id("login-submit").click()
        wait_for("the status page", lambda: re.search(r"/$", driver.current_url) and by_id("meter-left"))
        wait_for("the status", lambda: by_id("codec").text.strip() != "")
        shows_no_keys(driver, "status")

        # Control: start a recording (the program captures only while it records); the display
        # follows.
        wait_for("the Start button", lambda: by_id("start").is_enabled())
        by_id("start").click()
        wait_for("the recording state", lambda: by_id("state").get_attribute("data-state") == "recording", 15)
        wait_for("the elapsed time to run", lambda: by_id("elapsed").text not in ("0:00:00", ""), 5)
        wait_for("the log", lambda: by_id("log").text.strip() != "", 5)
        # Live meters: the level of the tone changes between two reads.
        first = wait_for("a level above silence", lambda: (lambda v: v if float(v) > -100 else None)(
            by_id("meter-left").get_attribute("data-db")), 15)
        wait_for("the level to move", lambda: by_id("meter-left").get_attribute("data-db") != first, 5)
        wait_for("the meter's bar to show a level", lambda: js(
            "const m = document.getElementById('meter-left');"
            "return parseFloat(m.dataset.db) > -39 && !m.querySelector('.fill').style.clipPath.includes(' 100%')"), 5)

        if args.screenshots:
            try:
                wait_for("a second log line", lambda: len(by_id("log").text.splitlines()) > 1, 3)
            except Failure:
                pass  # the picture is right without it
            driver.save_screenshot(os.path.join(args.screenshots, "web-status.png"))

        # Stop: the display goes idle, and what the program recorded is in the folder.
        by_id("stop").click()
        wait_for("the idle state", lambda: by_id("state").get_attribute("data-state") == "idle", 15)
        recorded = [n for n in os.listdir(folder) if n not in made and re.search(r"\.(mp3|wav)$", n)]
        check(args.standin or recorded, "the program recorded nothing into %s" % folder)

        # Archive: today's timeline with the files made above.
        driver.get(base + "/archive")
        today = now.strftime("%Y-%m-%d")
        wait_for("today's day view", lambda: by_id("timeline").get_attribute("data-loaded") == today)
        names = [e.text for e in driver.find_elements(By.CSS_SELECTOR, "#files button.link")]
        shows_no_keys(driver, "archive")
        for name in list(made) + recorded:
            check(name in names, "%s not in the day's files: %s" % (name, names))
        check(driver.find_elements(By.CSS_SELECTOR, "#timeline .rec"), "no recorded stretch on the timeline")
        check(driver.find_elements(By.CSS_SELECTOR, "#timeline .gap"), "no gap on the timeline")

        # Hovering over a gap tells why nothing was recorded then, as the server explains it.
        if not args.standin:
            gaps = driver.find_elements(By.CSS_SELECTOR, "#timeline .gap[data-reason]")
            check(gaps, "the timeline's gaps carry no reason")
            widest = max(gaps, key=lambda g: g.size["width"])
            reason = widest.get_attribute("data-reason")
            texts = js("return fetch('/api/days/%s/timeline').then(r => r.json())"
                       ".then(o => o.segments.filter(s => s.reason === arguments[0]).map(s => s.reasonText))" % today, reason)
            check(texts, "the timeline has no %s gap" % reason)
            ActionChains(driver).move_to_element(widest).perform()
            shown = wait_for("the gap's reason on hover", lambda: (lambda t: t if texts[0] in t else None)(
                by_id("timeline-hover").text), 5)
            check(by_id("timeline").get_attribute("title") == shown, "the hover text is not the line's tooltip")

        # Click a moment: the day's line plays from about there (a file not loaded yet), then
        # the hour's close-up from the very second (the same file, already loaded).
        wav = next(n for n in made if n.endswith(".wav"))
        start, length = made[wav]
        start_seconds = start.hour * 3600 + start.minute * 60 + start.second
        player = by_id("player")

        def click_at(element_id, fraction):
            el = by_id(element_id)
            width = el.size["width"]
            x = int(round(fraction * width - width / 2))
            ActionChains(driver).move_to_element_with_offset(el, x, 0).click().perform()
            return el.size["width"]

        def plays_from(wanted, span, previous):
            """Waits for the player to start at the offset the page chose for the click, and to
            go on from there; checks that offset against the clicked moment."""
            offset = float(wait_for("the player to take the click", lambda: (
                lambda o: o if o and o != previous else None)(player.get_attribute("data-offset"))))
            check(abs(offset - wanted) <= span + 1,
                  "clicked %.1f s into %s, the player starts at %.1f s" % (wanted, wav, offset))
            t1 = wait_for("playback from the clicked moment", lambda: (
                lambda t: t if offset - 0.05 <= t and not js("return arguments[0].paused", player) else None)(
                    js("return arguments[0].currentTime", player)), 10)
            check(t1 < offset + 3, "playback is at %.2f s, far past the chosen %.2f s" % (t1, offset))
            wait_for("the playing time to advance",
                     lambda: js("return arguments[0].currentTime", player) > t1 + 0.25, 5)
            return offset

        # The rough moment lies in the exact one's hour, far enough from the hour's and the
        # file's ends that a pixel of the day's line (over a minute) cannot leave them.
        exact = start_seconds + 300
        hour = exact // 3600 * 3600
        rough = exact + 150 if exact - hour < 250 else exact - 150
        width = click_at("timeline", (rough + 0.5) / 86400)
        first_offset = plays_from(rough - start_seconds, 86400.0 / width, None)
        ticks = driver.find_elements(By.CSS_SELECTOR, "#hour-ticks span")
        check(ticks and ticks[0].text == "%02d:00" % (hour // 3600),
              "the close-up shows another hour: %s" % [t.text for t in ticks])
        previous = player.get_attribute("data-offset")
        width = click_at("hour-line", (exact - hour + 0.5) / 3600)
        offset = plays_from(exact - start_seconds, 3600.0 / width, previous)
        check(abs(offset - first_offset) > 1, "the close-up's click did not move the player")
        audio_url = js("return new URL(arguments[0].src).pathname", by_id("player"))
        wav_link = next(e for e in driver.find_elements(By.CSS_SELECTOR, "#files a.download")
                        if e.get_attribute("download") == wav)
        check(js("return new URL(arguments[0].href).pathname", wav_link) == audio_url,
              "the player plays %s, not %s" % (audio_url, wav))
        t1 = wait_for("playback from the clicked moment", lambda: (lambda t: t if t >= offset - 0.05 and not js(
            "return arguments[0].paused", by_id("player")) else None)(js("return arguments[0].currentTime", by_id("player"))), 10)
        check(t1 < offset + 3, "playback is at %.2f s, far past the chosen %.2f s" % (t1, offset))
        wait_for("the playing time to advance", lambda: js("return arguments[0].currentTime", by_id("player")) > t1 + 0.3, 5)
        ranges = wait_for("a Range request for the file", lambda: proxy.seen(
            lambda r: r[1].split("?")[0] == audio_url and r[2] and r[2].startswith("bytes=")), 5)
        if args.screenshots:
            driver.save_screenshot(os.path.join(args.screenshots, "web-archive.png"))

        # Download: the bytes that arrive are the recording's.
        mp3 = next(n for n in made if n.endswith(".mp3"))
        link = next(e for e in driver.find_elements(By.CSS_SELECTOR, "#files a.download")
                    if e.get_attribute("download") == mp3)
        driver.execute_script("arguments[0].scrollIntoView()", link)
        link.click()
        saved = os.path.join(downloads, mp3)
        wait_for("the download", lambda: os.path.exists(saved) and not any(
            n.endswith(".crdownload") for n in os.listdir(downloads)), 15)
        with open(saved, "rb") as a, open(os.path.join(folder, mp3), "rb") as b:
            check(a.read() == b.read(), "the downloaded file differs from the recording")

        # Sign out: back at sign-in, and the pages are closed again.
        by_id("sign-out").click()
        wait_for("the sign-in page after signing out", lambda: "/login" in driver.current_url and by_id("login-message").is_displayed())
        driver.get(base + "/archive")
        wait_for("the sign-in page for the archive", lambda: "/login" in driver.current_url)

        # The pages ran within the server's content policy and without a script error.
        faults = [e["message"] for e in driver.get_log("browser")
                  if re.search(r"Content Security Policy|Refused to|Uncaught", e.get("message", ""))]
        check(not faults, "the browser reported:\n  " + "\n  ".join(faults))

        server.stop()
        print("ok: signed in, meters moved (%s -> ...), recording started, played %s from %.1f s "
              "(Range %s), downloaded %s, signed out; recorded %s" % (first, wav, offset, ranges[-1][2], mp3, recorded))
        return 0
    except Failure as e:
        print("FAIL:", e, file=sys.stderr)
        if driver:
            for entry in driver.get_log("browser")[-20:]:
                print("  browser:", entry.get("message"), file=sys.stderr)
            try:
                driver.save_screenshot(os.path.join(root, "failure.png"))
                print("  screenshot:", os.path.join(root, "failure.png"), file=sys.stderr)
            except Exception:
                pass
        if server:
            print("  program log:\n" + server.log(), file=sys.stderr)
        return 1
    finally:
        if driver:
            driver.quit()
        if proxy:
            proxy.close()
        procs.stop_all()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--corvelled")
    parser.add_argument("--standin", action="store_true")
    parser.add_argument("--texts", help="stand-in only: a JSON file of the texts")
    parser.add_argument("--screenshots", help="folder for web-status.png and web-archive.png")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    args = parser.parse_args()
    if not args.corvelled and not args.standin:
        parser.error("--corvelled PATH or --standin")
    missing = [p for p in (CHROMIUM, CHROMEDRIVER) if not os.access(p, os.X_OK)]
    if webdriver is None:
        missing.append("python3-selenium")
    for tool in ("pulseaudio", "pactl", "paplay", "ffmpeg"):
        if not shutil.which(tool):
            missing.append(tool)
    if missing:
        print("SKIP: not installed: " + ", ".join(missing))
        return SKIP
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    root = tempfile.mkdtemp(prefix="corvelle-browser-")
    began = time.monotonic()
    code = 1
    try:
        code = run(args, root)
    except Exception:
        traceback.print_exc()
    finally:
        print("wall time %.1f s" % (time.monotonic() - began))
        if args.keep or code != 0:
            print("kept:", root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
