#!/usr/bin/env python3
"""The browser build played in a real browser: headless Chromium, with its normal
autoplay policy, opens the page as an upright phone (390 x 844 CSS pixels at a
pixel ratio of 3, touch, a notch's safe area), served the way ./run web --serve
serves it (pre-compressed copies). It checks that

- the page's files, as sent compressed, add up to under 3 MB, and none is missing;
- the canvas has 3 x its CSS size in pixels, keeps inside the safe area, and
  follows the screen turned to landscape and back;
- the canvas shows the palette (navy board, coral and mustard pegs, cream rope);
- one tap starts the sound: the AudioContext runs and its output is not silent;
- dragging round level 1 wins it, and after a reload (with IndexedDB answering
  late) the game resumes on level 2;
- nothing was logged as an error on the way.

  tools/web/browser_test.py SITE_DIR [--screenshot OUT.png] [--timings]

Exit status 0 when every check passed. Talks to Chromium over its DevTools
protocol on a pipe, so it needs nothing beyond Python's standard library."""
import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402  (the same server as ./run web --serve)

# An upright phone: CSS pixels, pixel ratio, and the notch's and home bar's insets.
WIDTH, HEIGHT, SCALE = 390, 844, 3
SAFE_TOP, SAFE_BOTTOM = 47, 34
GZIP_LIMIT = 3 * 1000 * 1000
# The palette as LOOK.md has it, and how many pixels of each the start of level 1
# shows at the least (in the screenshot at CSS size).
PALETTE = {"navy board": ((0x1A, 0x1E, 0x33), 18, 20000), "coral first peg": ((0xF2, 0x73, 0x59), 10, 300),
           "mustard peg": ((0xED, 0xC7, 0x61), 10, 300), "cream rope": ((0xF5, 0xE8, 0xCC), 10, 300)}
# Wraps the page's audio output in an analyser, so the test can hear it, and
# counts the page's reads of pixels back from WebGL (a stall of the GPU each).
PAGE_PROBES = """
(function () {
  window.kaveliReadPixels = 0;
  [window.WebGLRenderingContext, window.WebGL2RenderingContext].forEach(function (k) {
    if (!k) return;
    var read = k.prototype.readPixels;
    k.prototype.readPixels = function () { window.kaveliReadPixels++; return read.apply(this, arguments); };
  });
  var connect = AudioNode.prototype.connect;
  window.kaveliAudioPeak = 0;
  AudioNode.prototype.connect = function (target) {
    var out = connect.apply(this, arguments);
    if (typeof AudioDestinationNode !== 'undefined' && target instanceof AudioDestinationNode) {
      var ctx = this.context, analyser = ctx.createAnalyser(), buf = new Float32Array(2048);
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      window.kaveliAudioContext = ctx;
      setInterval(function () {
        analyser.getFloatTimeDomainData(buf);
        for (var i = 0; i < buf.length; ++i) window.kaveliAudioPeak = Math.max(window.kaveliAudioPeak, Math.abs(buf[i]));
      }, 20);
    }
    return out;
  };
})();
"""
# Makes every IndexedDB open answer 1.5 s late, as on a slow phone: the game
# must still start on the stored save, never on a fresh one written over it.
SLOW_SAVE_READ = """
(function () {
  var open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function () {
    var req = open.apply(this, arguments), handler = null;
    Object.defineProperty(req, 'onsuccess', { configurable: true,
      get: function () { return handler; }, set: function (f) { handler = f; } });
    req.addEventListener('success', function (e) {
      setTimeout(function () { if (handler) handler.call(req, e); }, 1500);
    });
    return req;
  };
})();
"""
# Level 1: the rope end rests beside the first peg A (0, 2.2); round B (0, -1.8) and back.
LEVEL_ONE_DRAG = [(0.6, 1.3), (1.3, -1.8), (1.0, -3.0), (-0.3, -3.2), (-1.3, -1.8), (-1.2, 0.5), (0, 2.2)]


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return os.environ.get("CHROMIUM")


class Browser:
    """One headless Chromium driven over --remote-debugging-pipe (fd 3 in, fd 4 out)."""

    def __init__(self, chromium, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--remote-debugging-pipe", "--user-data-dir=" + profile,
                # WebGL on the CPU, so the page draws as with a GPU (the glow on render targets).
                "--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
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
        self.errors = []
        self.responses = {}  # request id -> (url, status, content-encoding)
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
        method, params = m.get("method"), m.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append(text)
            if params.get("type") in ("error", "assert"):
                self.errors.append("console: " + text)
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            self.errors.append("exception: " + str(d.get("exception", {}).get("description", d.get("text"))))
        elif method == "Log.entryAdded":
            e = params.get("entry", {})
            if e.get("level") == "error":
                self.errors.append("browser: %s %s" % (e.get("text"), e.get("url", "")))
        elif method == "Network.responseReceived":
            r = params["response"]
            headers = {k.lower(): v for k, v in r.get("headers", {}).items()}
            self.responses[params["requestId"]] = (r["url"], r["status"], headers.get("content-encoding", ""))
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
        self.call("Log.enable")
        self.call("Network.enable")
        self.call("Page.addScriptToEvaluateOnNewDocument", {"source": PAGE_PROBES})
        self.set_screen(WIDTH, HEIGHT, "portraitPrimary", 0)
        try:
            self.call("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": SAFE_TOP, "bottom": SAFE_BOTTOM}})
            self.safe_area = True
        except RuntimeError:
            self.safe_area = False  # an older Chromium: the safe area is not checked
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        self.call("Page.navigate", {"url": url})

    def set_screen(self, w, h, orientation, angle):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": w, "height": h, "deviceScaleFactor": SCALE, "mobile": True,
                   "screenOrientation": {"type": orientation, "angle": angle}})

    def reload(self):
        self.call("Page.reload", {"ignoreCache": False})

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def screenshot_png(self, css_scale=False):
        params = {"format": "png"}
        if css_scale:  # one pixel per CSS pixel, small enough to look at in Python
            params["clip"] = {"x": 0, "y": 0, "width": WIDTH, "height": HEIGHT, "scale": 1.0 / SCALE}
        return base64.b64decode(self.call("Page.captureScreenshot", params)["data"])

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(self.screenshot_png())

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    pos, chunks, w, h, kind = 8, [], 0, 0, 0
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, kind = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big"), body[9]
        elif tag == b"IDAT":
            chunks.append(body)
        pos += 12 + n
    bpp = 4 if kind == 6 else 3
    raw, stride, rows, prev = zlib.decompress(b"".join(chunks)), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            c = prev[i - bpp] if i >= bpp else 0
            b = prev[i]
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return w, h, rows


def palette_counts(png):
    _, _, rows = decode_png(png)
    counts = {name: 0 for name in PALETTE}
    for row in rows:
        for px in row:
            for name, (colour, tolerance, _) in PALETTE.items():
                if all(abs(p - c) <= tolerance for p, c in zip(px, colour)):
                    counts[name] += 1
    return counts


def compressed_total(site, urls):
    """The bytes of the files the page asked for, as the smallest copy a server would send."""
    total, missing = 0, []
    for url in urls:
        name = url.split("?")[0].rsplit("/", 1)[-1] or "index.html"
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            missing.append(name)
            continue
        gz = path + ".gz"
        total += os.path.getsize(gz if os.path.isfile(gz) else path)
    return total, missing


def canvas_box(b):
    return b.evaluate("(function(){var c=document.getElementById('canvas'),r=c.getBoundingClientRect();"
                      "return [c.width,c.height,r.left,r.top,r.width,r.height];})()")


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


def page_tap(b, x, y):
    b.touch("touchStart", x, y)
    time.sleep(0.1)
    b.touch("touchEnd", 0, 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site_dir")
    ap.add_argument("--screenshot", default="")
    ap.add_argument("--timings", action="store_true")
    a = ap.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("browser test: no chromium on PATH (apt-get install chromium)")
        return 1
    site = os.path.abspath(a.site_dir)
    httpd = serve.make_server(site, 0, quiet=True)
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
        # The music is fetched after the first frame; the playlist starts once it is in.
        if not b.wait_for("!!(JSON.parse(Module.ccall('KaveliStateJson','string',[],[])).audio || {}).music", 20):
            failures.append("the music never started: it comes after the first frame, and the playlist should "
                            "take it then (state: %r)" % state(b).get("audio"))

        # What was sent: every file there, compressed, under the limit.
        sent = list(b.responses.values())
        for u, status, _ in sent:
            if status >= 400:
                failures.append("%s answered %d" % (u, status))
        total, missing = compressed_total(site, [u for u, _, _ in sent if u.startswith("http://127.0.0.1")])
        if missing:
            failures.append("the page asked for files the site does not have: %s" % ", ".join(missing))
        if total >= GZIP_LIMIT:
            failures.append("the page's files add up to %.2f MB compressed (limit 3 MB)" % (total / 1e6))
        for u, _, encoding in sent:
            if u.endswith((".wasm", ".data", ".js")) and encoding not in ("gzip", "br"):
                failures.append("%s was sent without compression" % u.rsplit("/", 1)[-1])

        # Sharp on the phone's screen and inside its safe area.
        px_w, px_h, left, top, css_w, css_h = canvas_box(b)
        if (px_w, px_h) != (round(css_w * SCALE), round(css_h * SCALE)):
            failures.append("at a pixel ratio of %d the canvas should have %dx%d pixels for its %gx%g CSS box, got %dx%d"
                            % (SCALE, round(css_w * SCALE), round(css_h * SCALE), css_w, css_h, px_w, px_h))
        if b.safe_area:
            if (left, top, css_w, css_h) != (0, SAFE_TOP, WIDTH, HEIGHT - SAFE_TOP - SAFE_BOTTOM):
                failures.append("the canvas should keep inside the safe area (0, %d, %d x %d), got %r"
                                % (SAFE_TOP, WIDTH, HEIGHT - SAFE_TOP - SAFE_BOTTOM, (left, top, css_w, css_h)))
        else:
            print("browser test: this Chromium cannot emulate a safe area; that check is skipped")

        # The palette on the canvas: not a black or blank page.
        counts = palette_counts(b.screenshot_png(css_scale=True))
        for name, (colour, _, least) in PALETTE.items():
            if counts[name] < least:
                failures.append("the canvas shows %d pixels of the %s's #%02X%02X%02X (at least %d expected)"
                                % (counts[name], name, colour[0], colour[1], colour[2], least))

        # The glow stays on the GPU: no frame reads its pixels back.
        reads = b.evaluate("window.kaveliReadPixels")
        if reads:
            failures.append("the page read pixels back from WebGL %d times (the glow should stay on the GPU)" % reads)

        # One tap on an empty part of the board starts the sound.
        page_tap(b, WIDTH * 0.12, HEIGHT * 0.62)
        if not b.wait_for("!!(window.kaveliAudioContext && kaveliAudioContext.state === 'running')", 5):
            ctx = b.evaluate("window.kaveliAudioContext ? kaveliAudioContext.state : 'none'")
            failures.append("after one tap the page's audio should be running, it is %r" % ctx)
        else:
            b.evaluate("window.kaveliAudioPeak = 0")
            if not b.wait_for("window.kaveliAudioPeak > 0.001", 5):
                failures.append("after one tap the audio runs but is silent (peak %r)" % b.evaluate("kaveliAudioPeak"))

        # Turned on its side and back, the canvas follows the screen.
        b.set_screen(HEIGHT, WIDTH, "landscapePrimary", 90)
        time.sleep(0.5)
        turned = canvas_box(b)
        if turned[0] <= turned[1]:
            failures.append("turned to landscape, the canvas should be wider than high, got %r" % turned[:2])
        b.set_screen(WIDTH, HEIGHT, "portraitPrimary", 0)
        time.sleep(0.5)
        drag(b, LEVEL_ONE_DRAG, step_px=6)
        if not b.wait_for("JSON.parse(Module.ccall('KaveliStateJson','string',[],[])).won === true", 10):
            failures.append("dragging round level 1 did not win it; state: " + json.dumps(state(b))[:300])
        time.sleep(1.0)
        if a.screenshot:
            b.screenshot(a.screenshot)
        timings = frame_ms(b) if a.timings else None
        # The win's tap moves on and raises the level reached; the save must outlive the page.
        page_tap(b, *page_point(b, 0, 0))
        b.wait_for("JSON.parse(Module.ccall('KaveliStateJson','string',[],[])).level === 2", 10)
        time.sleep(1.0)  # the store's flush reaches IndexedDB a moment later
        b.evaluate("window.kaveliOldPage = true")
        b.call("Page.addScriptToEvaluateOnNewDocument", {"source": SLOW_SAVE_READ})
        b.reload()
        if not b.wait_for("!window.kaveliOldPage && " + started, 180):
            raise RuntimeError("the game did not start again after a reload")
        b.wait_for("JSON.parse(Module.ccall('KaveliStateJson','string',[],[])).level >= 1", 20)
        s = state(b)
        if s.get("level") != 2:
            failures.append("after a reload the game should resume on level 2, got %r" % s.get("level"))
        time.sleep(0.5)
        for e in b.errors:
            failures.append("logged: " + e[:300])
        if a.timings:
            print("browser: first frame %.2f s after the page was opened; the game's frame %.2f ms; "
                  "%.2f MB compressed" % (first_frame, timings, total / 1e6))
    except Exception as e:  # the browser's own failures are test failures too
        failures.append(str(e))
    finally:
        b.close()
        httpd.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    for f in failures:
        print("browser test: " + f)
    if not failures:
        print("browser test: sound after one tap, the palette at 3x, level 1 won, and a reload resumed on level 2")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
