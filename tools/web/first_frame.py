#!/usr/bin/env python3
"""The browser build's first frame on a slow phone, measured (a benchmark, not a test):
headless Chromium with its DevTools network emulation (default 9 Mbit/s down, 85 ms
latency) and CPU throttling (default 4 x slower), cache off, opens the page as an
upright phone and times it from the request to the game's first shown frame.

  tools/web/first_frame.py SITE_DIR [--runs N] [--mbit 9] [--latency-ms 85] [--cpu 4] [--plain]

--plain serves the files without their compressed copies, for comparison.
Prints the median of the runs and the bytes sent."""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
import serve  # noqa: E402


class PlainHandler(serve.Handler):
    def send_head(self):
        return serve.http.server.SimpleHTTPRequestHandler.send_head(self)

    def log_message(self, *args):
        pass


def one_run(chromium, url, a):
    profile = tempfile.mkdtemp(prefix="kaveli-first-frame-")
    b = browser_test.Browser(chromium, profile)
    try:
        target = b.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        b.session = b.call("Target.attachToTarget", {"targetId": target, "flatten": True}, session=False)["sessionId"]
        b.call("Runtime.enable")
        b.call("Page.enable")
        b.call("Network.enable")
        b.call("Network.setCacheDisabled", {"cacheDisabled": True})
        b.call("Network.emulateNetworkConditions",
               {"offline": False, "latency": a.latency_ms, "downloadThroughput": a.mbit * 1e6 / 8,
                "uploadThroughput": a.mbit * 1e6 / 8 / 4})
        b.call("Emulation.setCPUThrottlingRate", {"rate": a.cpu})
        b.set_screen(browser_test.WIDTH, browser_test.HEIGHT, "portraitPrimary", 0)
        b.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        t0 = time.time()
        b.call("Page.navigate", {"url": url})
        started = "!!(window.Module && Module.calledRun && (document.getElementById('cover') || {classList: " \
                  "{contains: function () { return true; }}}).classList.contains('gone'))"
        if not b.wait_for(started, 120):
            raise RuntimeError("the game never started")
        seconds = time.time() - t0
        sent = sum(e["params"].get("encodedDataLength", 0) for e in b.events
                   if e.get("method") == "Network.loadingFinished")
        return seconds, sent
    finally:
        b.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site_dir")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--mbit", type=float, default=9)
    ap.add_argument("--latency-ms", type=float, default=85)
    ap.add_argument("--cpu", type=float, default=4)
    ap.add_argument("--plain", action="store_true")
    a = ap.parse_args()
    chromium = browser_test.find_chromium()
    if not chromium:
        print("first_frame: no chromium on PATH")
        return 1
    site = os.path.abspath(a.site_dir)
    if a.plain:
        import functools
        httpd = serve.http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(PlainHandler, directory=site))
    else:
        httpd = serve.make_server(site, 0, quiet=True)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % httpd.server_address[1]
    results = []
    try:
        for _ in range(a.runs):
            results.append(one_run(chromium, url, a))
    finally:
        httpd.shutdown()
    times = [r[0] for r in results]
    print("first frame: median %.2f s (runs: %s), %.2f MB sent, %g Mbit/s, %g ms, CPU / %g%s" %
          (statistics.median(times), ", ".join("%.2f" % t for t in times), results[-1][1] / 1e6, a.mbit,
           a.latency_ms, a.cpu, ", uncompressed" if a.plain else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
