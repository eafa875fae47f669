#!/usr/bin/env python3
"""The browser build played in a real browser: headless Chromium opens the page as
an upright phone (1080 x 1920, touch), drags the rope round level 1, checks the win
from the game's own state, takes a screenshot, reloads, and checks that the game
resumes on level 2 from the progress the browser kept.

  tools/web/browser_test.py BUILD_WEB_DIR [--screenshot OUT.png] [--timings]

Exit status 0 when every check passed. Talks to Chromium over its DevTools
protocol on a pipe, so it needs nothing beyond Python's standard library."""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

WIDTH, HEIGHT = 1080, 1920
# Level 1: the rope end rests beside the first peg A (0, 2.2); round B (0, -1.8) and back.
LEVEL_ONE_DRAG = [(0.6, 1.3), (1.3, -1.8), (1.0, -3.0), (-0.3, -3.2), (-1.3, -1.8), (-1.2, 0.5), (0, 2.2)]


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return os.environ.get("CHROMIUM")


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


class Browser:
    """One headless Chromium driven over --remote-debugging-pipe (fd 3 in, fd 4 out)."""

    def __init__(self, chromium, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--remote-debugging-pipe", "--user-data-dir=" + profile, "--autoplay-policy=no-user-gesture-required"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to start as root otherwise

        def fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(args + ["about:blank"], preexec_fn=fds, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buf = b""
        self.next_id = 0
        self.events = []
        self.console = []
        self.session = None

    def _read_message(self, timeout):
        deadline = time.time() + timeout
        while b"\0" not in self.buf:
            import select
            left = deadline - time.time()
            if left <= 0:
                raise TimeoutError("no answer from the browser")
            r, _, _ = select.select([self.from_browser], [], [], left)
            if r:
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise RuntimeError("the browser went away")
                self.buf += chunk
        msg, self.buf = self.buf.split(b"\0", 1)
        return json.loads(msg)

    def call(self, method, params=None, session=True, timeout=120):
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(msg).encode() + b"\0")
        while True:
            m = self._read_message(timeout)
            if m.get("id") == self.next_id:
                if "error" in m:
                    raise RuntimeError(method + ": " + json.dumps(m["error"]))
                return m.get("result", {})
            self._event(m)

    def _event(self, m):
        if m.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in m["params"]["args"])
            self.console.append(text)
        self.events.append(m)

    def evaluate(self, expr, timeout=120):
        r = self.call("Runtime.evaluate", {"expression": expr, "returnByValue": True, "awaitPromise": True},
                      timeout=timeout)
        if "exceptionDetails" in r:
            raise RuntimeError(expr + ": " + json.dumps(r["exceptionDetails"])[:400])
        return r["result"].get("value")

    def wait_for(self, expr, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if self.evaluate(expr):
                    return True
            except RuntimeError:
                pass  # the page is still loading
            time.sleep(0.05)
        return False

    def open_phone_page(self, url):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.set_screen(WIDTH, HEIGHT, "portraitPrimary", 0)
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        self.call("Page.navigate", {"url": url})

    def set_screen(self, w, h, orientation, angle):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": w, "height": h, "deviceScaleFactor": 1, "mobile": True,
                   "screenOrientation": {"type": orientation, "angle": angle}})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def state(b):
    return json.loads(b.evaluate("Module.ccall('KaveliStateJson', 'string', [], [])"))


def page_point(b, x, y):
    return (b.evaluate("Module.ccall('KaveliWorldToPageX', 'number', ['number','number'], [%r, %r])" % (x, y)),
            b.evaluate("Module.ccall('KaveliWorldToPageY', 'number', ['number','number'], [%r, %r])" % (x, y)))


def drag(b, world_points, step_px=18):
    pts = [page_point(b, x, y) for x, y in world_points]
    b.touch("touchStart", *pts[0])
    time.sleep(0.1)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = max(1, int(((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5 / step_px))
        for i in range(1, n + 1):
            b.touch("touchMove", x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n)
            time.sleep(1 / 60)
    time.sleep(0.2)
    b.touch("touchEnd", 0, 0)


def frame_ms(b):
    # Mean time of the game's own frame (input, update, drawing) over two seconds.
    b.evaluate("Module.ccall('KaveliMeanFrameMs', 'number', [], [])")
    time.sleep(2)
    return b.evaluate("Module.ccall('KaveliMeanFrameMs', 'number', [], [])")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("web_dir")
    ap.add_argument("--screenshot", default="")
    ap.add_argument("--timings", action="store_true")
    a = ap.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("browser test: no chromium on PATH (apt-get install chromium)")
        return 1
    handler = functools.partial(Quiet, directory=os.path.abspath(a.web_dir))
    httpd = socketserver.TCPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % httpd.server_address[1]
    profile = tempfile.mkdtemp(prefix="kaveli-browser-")
    b = Browser(chromium, profile)
    failures = []
    try:
        t0 = time.time()
        b.open_phone_page(url)
        started = "!!(window.Module && Module.ccall && Module.calledRun && " \
                  "document.getElementById('cover').classList.contains('gone'))"
        if not b.wait_for(started, 180):
            raise RuntimeError("the game never started; console: " + " | ".join(b.console[-10:]))
        first_frame = time.time() - t0
        # Let the rope fall and settle, as a player would wait to see the board.
        b.wait_for("JSON.parse(Module.ccall('KaveliStateJson','string',[],[])).level === 1", 20)
        time.sleep(1.5)
        s = state(b)
        if s.get("level") != 1:
            failures.append("a fresh page should open level 1, got %r" % s.get("level"))
        canvas = b.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
        if canvas != [WIDTH, HEIGHT]:
            failures.append("the canvas should fill the 1080x1920 page, got %r" % canvas)
        # Turned on its side and back, the canvas follows the screen.
        b.set_screen(HEIGHT, WIDTH, "landscapePrimary", 90)
        time.sleep(0.5)
        turned = b.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
        if turned != [HEIGHT, WIDTH]:
            failures.append("turned to landscape, the canvas should be 1920x1080, got %r" % turned)
        b.set_screen(WIDTH, HEIGHT, "portraitPrimary", 0)
        time.sleep(0.5)
        drag(b, LEVEL_ONE_DRAG)
        if not b.wait_for("JSON.parse(Module.ccall('KaveliStateJson','string',[],[])).won === true", 10):
            failures.append("dragging round level 1 did not win it; state: " + json.dumps(state(b))[:300])
        time.sleep(1.0)
        if a.screenshot:
            b.screenshot(a.screenshot)
        timings = frame_ms(b) if a.timings else None
        # The win's tap moves on and raises the level reached; the save must outlive the page.
        mid = page_point(b, 0, 0)
        b.touch("touchStart", *mid)
        time.sleep(0.1)
        b.touch("touchEnd", 0, 0)
        b.wait_for("JSON.parse(Module.ccall('KaveliStateJson','string',[],[])).level === 2", 10)
        time.sleep(1.0)  # the store's flush reaches IndexedDB a moment later
        b.evaluate("window.kaveliOldPage = true")
        b.reload()
        if not b.wait_for("!window.kaveliOldPage && " + started, 180):
            raise RuntimeError("the game did not start again after a reload")
        b.wait_for("JSON.parse(Module.ccall('KaveliStateJson','string',[],[])).level >= 1", 20)
        s = state(b)
        if s.get("level") != 2:
            failures.append("after a reload the game should resume on level 2, got %r" % s.get("level"))
        if a.timings:
            print("browser: first frame %.2f s after the page was opened; the game's frame %.2f ms" %
                  (first_frame, timings))
    except Exception as e:  # the browser's own failures are test failures too
        failures.append(str(e))
    finally:
        b.close()
        httpd.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    for f in failures:
        print("browser test: " + f)
    if not failures:
        print("browser test: level 1 won in the browser, and a reload resumed on level 2")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
