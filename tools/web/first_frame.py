#!/usr/bin/env python3
"""The browser build's first frame on a slow phone, measured (a benchmark, not a test):
headless Chromium with its DevTools network emulation (default 9 Mbit/s down, 85 ms
latency) and CPU throttling (default 4 x slower), cache off, opens the page as an
upright phone and times it from the navigation to the game's first drawn frame (the
page's `kaveli:first-frame` mark, set when the first frame has been drawn and the
cover goes).

  tools/web/first_frame.py SITE_DIR [SITE_DIR...] [--runs N] [--mbit 9] [--latency-ms 85] [--cpu 4]
                           [--plain] [--breakdown] [--cpu-profile OUT.cpuprofile]

Several sites are compared: their runs take turns, so a shared machine's load
falls on each alike (compare a copy of build/web/site from before a change with
the one after).
--plain serves the files without their compressed copies, for comparison.
--breakdown prints, for the median run, each file's request, first byte and end,
and each start-up mark's median over the runs with the time since the mark before
(the page's: code and data in, runtime started, save read, wasm compiled,
instantiated; the game's: main, session built, first frame), in ms from the
navigation.
--cpu-profile writes Chromium's CPU profile of the last run up to the first frame
(open it in DevTools' Performance panel); function names need a build linked with
--profiling-funcs (cmake -DKAVELI_WEB_PROFILING=ON).
Prints the median of the runs and the bytes that arrived before the first frame."""
import argparse
import json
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
        if a.cpu_profile:
            b.call("Profiler.enable")
            b.call("Profiler.setSamplingInterval", {"interval": 250})
            b.call("Profiler.start")
        b.call("Page.navigate", {"url": url})
        shown = "performance.getEntriesByName('kaveli:first-frame').length > 0"
        if not b.wait_for(shown, 120):
            raise RuntimeError("the game never drew its first frame")
        if a.cpu_profile:
            with open(a.cpu_profile, "w") as f:
                json.dump(b.call("Profiler.stop")["profile"], f)
        seconds = b.evaluate("performance.getEntriesByName('kaveli:first-frame')[0].startTime") / 1000
        files = b.evaluate("performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
                           ".map(function (r) { return [r.name.split('/').pop() || 'index.html', r.startTime, "
                           "r.responseStart, r.responseEnd, r.transferSize]; })")
        marks = b.evaluate("performance.getEntriesByType('mark').map(function (m) { return [m.name, m.startTime]; })")
        return seconds, files, marks
    finally:
        b.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site_dir", nargs="+", help="one site, or several to compare (their runs take turns)")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--mbit", type=float, default=9)
    ap.add_argument("--latency-ms", type=float, default=85)
    ap.add_argument("--cpu", type=float, default=4)
    ap.add_argument("--plain", action="store_true")
    ap.add_argument("--breakdown", action="store_true")
    ap.add_argument("--cpu-profile", default="")
    a = ap.parse_args()
    chromium = browser_test.find_chromium()
    if not chromium:
        print("first_frame: no chromium on PATH")
        return 1
    servers, urls = [], []
    for d in a.site_dir:
        site = os.path.abspath(d)
        if a.plain:
            import functools
            httpd = serve.http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                          functools.partial(PlainHandler, directory=site))
        else:
            httpd = serve.make_server(site, 0, quiet=True)
        threading.Thread(target=httpd.serve_forever, daemon=True).start()
        servers.append(httpd)
        urls.append("http://127.0.0.1:%d/index.html" % httpd.server_address[1])
    # On a shared machine the load changes from minute to minute: sites being
    # compared take turns, run by run, so each sees the same conditions.
    results = [[] for _ in urls]
    try:
        for _ in range(a.runs):
            for i, url in enumerate(urls):
                results[i].append(one_run(chromium, url, a))
    finally:
        for httpd in servers:
            httpd.shutdown()
    for d, runs in zip(a.site_dir, results):
        times = [r[0] for r in runs]
        median = sorted(runs, key=lambda r: r[0])[len(runs) // 2]
        # What arrived before the first frame (the music comes after it).
        before = sum(f[4] for f in median[1] if f[3] <= median[0] * 1000)
        print("%sfirst frame: median %.2f s (runs: %s), %.2f MB sent before it, %g Mbit/s, %g ms, CPU / %g%s" %
              (d + ": " if len(a.site_dir) > 1 else "", statistics.median(times), ", ".join("%.2f" % t for t in times),
               before / 1e6, a.mbit, a.latency_ms, a.cpu, ", uncompressed" if a.plain else ""))
        if a.breakdown:
            print("  the median run's files, ms from the navigation:")
            for name, start, first_byte, end, size in median[1]:
                print("    %-14s requested %6.0f  first byte %6.0f  done %6.0f  %8d bytes sent" %
                      (name, start, first_byte, end, size))
            # Each mark's median over the runs, and the median time from the mark before.
            names = [name for name, _ in median[2]]
            print("  marks, median over the runs (ms from the navigation, ms since the mark before):")
            for k, name in enumerate(names):
                at = [dict(r[2]).get(name) for r in runs]
                steps = [dict(r[2]).get(name) - dict(r[2]).get(names[k - 1]) for r in runs if k > 0]
                print("    %-26s %6.0f  %6s" % (name, statistics.median(t for t in at if t is not None),
                                              "%+.0f" % statistics.median(steps) if steps else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
