#!/usr/bin/env python3
"""Record the headless state files of a built game, and compare two recordings.

A restructuring that should not change behaviour is checked like this:

    git stash / checkout the parent, build release, then
    tests/tools/record_states.py record build/release/kaveli /tmp/before
    (back on the change, build release)
    tests/tools/record_states.py record build/release/kaveli /tmp/after
    tests/tools/record_states.py compare /tmp/before /tmp/after

`record` runs the game headless over
  - every command line of docs/headless.md that writes a state file or a
    screenshot (the documented examples),
  - every shipped level twice: key S (the solution search wins it) and its
    hint lines played as a finger drag (the drag the level checker plays),
  - every whole-game journey script in tests/journeys/ (an input script
    `NAME.json` holding "events"; optional `NAME.args` beside it holds extra
    command-line words, one run per file, on a fresh data folder),
and writes one state file per run (plus the screenshot where the run makes
one, and `NAME.run` with the exit status and the run's stderr). Wall-clock
fields (ISO 8601 times and dates of the analytics records, reminders,
leaderboards, the profile) are masked, so two recordings of the same
behaviour are byte-identical. `compare` lists the files that differ and exits
1 when any does.

Runs use fresh data folders under a temporary directory; the player's own
profile is never touched. Needs only python3.
"""
import concurrent.futures
import json
import math
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TIME_RE = re.compile(rb'"\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2}(\.\d+)?)?Z?)?"')


def mask(data: bytes) -> bytes:
    return TIME_RE.sub(b'"<time>"', data)


# ---------------------------------------------------------------- the runs

def example_runs():
    """Command lines of docs/headless.md that write a state file or a screenshot."""
    runs = []
    with open(os.path.join(ROOT, "docs", "headless.md"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    seen = set()
    for line in lines:
        line = line.strip()
        if not line.startswith("kaveli --headless"):
            continue
        if "--state-out" not in line and "--screenshot" not in line:
            continue
        if line in seen or "[" in line:
            continue
        seen.add(line)
        words = shlex.split(line)[1:]
        runs.append(("example_%02d" % len(runs), words))
    return runs


def level_files():
    folder = os.path.join(ROOT, "assets", "levels")
    return sorted(n for n in os.listdir(folder) if re.match(r"level_\d{3}\.json$", n))


def carry_round(peg, frm, to, radius, out):
    tau = 6.2831853
    a0 = math.atan2(frm[1] - peg["c"][1], frm[0] - peg["c"][0])
    a1 = math.atan2(to[1] - peg["c"][1], to[0] - peg["c"][0])
    if peg["cw"]:
        while a1 > a0:
            a1 -= tau
    else:
        while a1 < a0:
            a1 += tau
    steps = max(1, int(abs(a1 - a0) / 0.15))
    for k in range(steps + 1):
        a = a0 + (a1 - a0) * k / steps
        q = (peg["c"][0] + math.cos(a) * radius, peg["c"][1] + math.sin(a) * radius)
        out.append([round(max(-2.75, min(2.75, q[0])), 4), round(max(-4.95, min(4.95, q[1])), 4)])


def hint_drag(level):
    """The level's hint lines as a finger drag: from the rope's rest round each
    peg a hint arrives at and leaves, a little outside the rope, onto the first
    peg (as the level checker plays them)."""
    circles = level.get("circles", [])
    hints = [h for h in level.get("hints", []) if len(h) >= 2]
    if not circles or not hints:
        return None

    def nearest(p):
        return min(circles, key=lambda c: abs(math.hypot(p[0] - c["x"], p[1] - c["y"]) - c["radius"]))

    def peg(at, d):
        c = nearest(at)
        centre = (c["x"], c["y"])
        cross = d[0] * (centre[1] - at[1]) - d[1] * (centre[0] - at[0])
        return {"c": centre, "r": c["radius"], "cw": cross < 0, "arrive": None, "leave": None}

    chain = []
    for i, h in enumerate(hints):
        a, b = h[0], h[-1]
        d = (h[1][0] - h[0][0], h[1][1] - h[0][1])
        end = (b[0] - h[-2][0], b[1] - h[-2][1])
        if not chain:
            p = peg(a, d)
            p["arrive"] = p["leave"] = a
            chain.append(p)
        else:
            chain[-1]["leave"] = a
        if i + 1 < len(hints):
            p = peg(b, end)
            p["arrive"] = b
            chain.append(p)
    if chain[-1]["leave"] is None:
        chain[-1]["leave"] = chain[-1]["arrive"]
    first = chain[0]
    rest = (first["c"][0] + first["r"] * (1 if first["cw"] else -1), first["c"][1] - 1.5 * first["r"])
    path = [[round(rest[0], 4), round(rest[1], 4)]]
    carry_round(first, rest, first["leave"], first["r"] + 0.35, path)
    for p in chain[1:]:
        carry_round(p, p["arrive"], p["leave"], p["r"] + 0.35, path)
    path.append([first["c"][0], first["c"][1]])
    return path


def level_runs(scripts):
    runs = []
    search = os.path.join(ROOT, "docs", "examples", "search_and_win.json")
    for name in level_files():
        n = str(int(name[6:9]))
        stem = name[:-5]
        runs.append((stem + "_search", ["--headless", "--level", n, "--input", search]))
        with open(os.path.join(ROOT, "assets", "levels", name), encoding="utf-8") as f:
            path = hint_drag(json.load(f))
        if path is None:
            continue
        script = os.path.join(scripts, stem + "_hints.json")
        with open(script, "w", encoding="utf-8") as f:
            json.dump({"events": [{"frame": 60, "drag": path, "step": 0.06}]}, f)
        runs.append((stem + "_hints", ["--headless", "--level", n, "--input", script]))
    return runs


def journey_runs():
    folder = os.path.join(ROOT, "tests", "journeys")
    runs = []
    if not os.path.isdir(folder):
        return runs
    for dirpath, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            path = os.path.join(dirpath, name)
            try:
                with open(path, encoding="utf-8") as f:
                    if "events" not in json.load(f):
                        continue
            except (ValueError, OSError):
                continue
            words = ["--headless", "--data-dir", "D", "--input", path]
            args = path[:-5] + ".args"
            if os.path.exists(args):
                with open(args, encoding="utf-8") as f:
                    words += shlex.split(f.read())
            rel = os.path.relpath(path, folder)[:-5].replace(os.sep, "_")
            runs.append(("journey_" + rel, words))
    return runs


def run_one(binary, out, tmp, name, words):
    data = os.path.join(tmp, name + ".data")
    os.makedirs(data, exist_ok=True)
    state = os.path.join(out, name + ".state.json")
    shot = os.path.join(out, name + ".png")
    args, i = [], 0
    while i < len(words):
        w = words[i]
        if w in ("--data-dir", "--state-out", "--screenshot") and i + 1 < len(words):
            args += [w, {"--data-dir": data, "--state-out": state, "--screenshot": shot}[w]]
            i += 2
            continue
        if w in ("--input", "--level-file") and i + 1 < len(words):
            script = words[i + 1]
            args += [w, script if os.path.isabs(script) else os.path.join(ROOT, script)]
            i += 2
            continue
        args.append(w)
        i += 1
    # A level or whole-game run can report its state; the demonstration board cannot.
    if "--state-out" not in args and ("--level" in args or "--level-file" in args or "--data-dir" in args):
        args += ["--state-out", state]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("KAVELI_ASSETS", None)
    p = subprocess.run([binary] + args, cwd=tmp, env=env, capture_output=True, timeout=600)
    with open(os.path.join(out, name + ".run"), "wb") as f:
        f.write(b"status %d\n" % p.returncode)
        f.write(mask(p.stderr.replace(tmp.encode(), b"<tmp>").replace(ROOT.encode(), b"<root>")))
    if os.path.exists(state):
        with open(state, "rb") as f:
            raw = f.read()
        with open(state, "wb") as f:
            f.write(mask(raw.replace(tmp.encode(), b"<tmp>").replace(ROOT.encode(), b"<root>")))
    return name, p.returncode


def record(binary, out):
    binary = os.path.abspath(binary)
    if os.path.isdir(out) and os.listdir(out):
        sys.exit("record_states.py: %s is not empty; give a new folder" % out)
    os.makedirs(out, exist_ok=True)
    out = os.path.abspath(out)
    with tempfile.TemporaryDirectory(prefix="kaveli-record-") as tmp:
        scripts = os.path.join(tmp, "scripts")
        os.makedirs(scripts)
        runs = example_runs() + level_runs(scripts) + journey_runs()
        jobs = int(os.environ.get("RECORD_JOBS", "4"))
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = [pool.submit(run_one, binary, out, tmp, n, w) for n, w in runs]
            for fut in futures:
                name, rc = fut.result()
                if rc != 0:
                    print("%s: exit status %d" % (name, rc), file=sys.stderr)
        with open(os.path.join(out, "runs.txt"), "w", encoding="utf-8") as f:
            for n, w in runs:
                f.write(n + " " + " ".join(shlex.quote(x.replace(tmp, "<tmp>").replace(ROOT, "<root>")) for x in w) + "\n")
    print("recorded %d runs into %s" % (len(runs), out))


def compare(a, b):
    names = sorted(set(os.listdir(a)) | set(os.listdir(b)))
    bad = 0
    for n in names:
        pa, pb = os.path.join(a, n), os.path.join(b, n)
        if not os.path.exists(pa) or not os.path.exists(pb):
            print("only in %s: %s" % (a if os.path.exists(pa) else b, n))
            bad += 1
            continue
        with open(pa, "rb") as fa, open(pb, "rb") as fb:
            if fa.read() != fb.read():
                print("differs: %s" % n)
                bad += 1
    print("%d of %d files differ" % (bad, len(names)))
    return 1 if bad else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "record":
        record(argv[2], argv[3])
        return 0
    if len(argv) == 4 and argv[1] == "compare":
        return compare(argv[2], argv[3])
    print("usage: record_states.py record KAVELI_BINARY OUT_DIR | compare DIR_A DIR_B", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
