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
  - every journey of tests/journeys/ (its runs in order on one fresh data
    folder, as tests/journeys/JourneysTest.cpp plays them),
and writes one state file per run with the script's snapshots beside it
(plus the screenshot where the run makes one, and `NAME.run` with the exit
status and the run's stderr). Wall-clock
fields (ISO 8601 times and dates of the analytics records, reminders,
leaderboards, the profile) and the fresh profile's random pseudonym are masked, so two recordings of the same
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
# A fresh profile's pseudonym is drawn at random ("Player 0691").
PLAYER_RE = re.compile(rb'Player \d{4}\b')


def mask(data: bytes) -> bytes:
    return PLAYER_RE.sub(b"Player <n>", TIME_RE.sub(b'"<time>"', data))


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


def journeys():
    """Every journey of tests/journeys/: a file of "runs", played in order on one
    data folder (each run a separate start of the game, as JourneysTest plays them)."""
    folder = os.path.join(ROOT, "tests", "journeys")
    found = []
    if not os.path.isdir(folder):
        return found
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                journey = json.load(f)
        except (ValueError, OSError):
            continue
        if isinstance(journey, dict) and isinstance(journey.get("runs"), list):
            found.append(("journey_" + name[:-5], journey["runs"]))
    return found


def play_journey(binary, out, tmp, name, runs):
    work = os.path.join(tmp, name)
    os.makedirs(os.path.join(work, "data"), exist_ok=True)
    statuses = []
    for r, run in enumerate(runs):
        stem = "%s.run%d" % (name, r + 1)
        script = os.path.join(work, stem + ".input.json")
        with open(script, "w", encoding="utf-8") as f:
            json.dump({"events": run.get("events", [])}, f)
        words = ["--headless", "--data-dir", "D", "--input", script, "--state-out", "S"]
        if "frames" in run:
            words += ["--frames", str(run["frames"])]
        words += [str(a) for a in run.get("args", [])]
        _, rc = run_one(binary, out, tmp, stem, words, data=os.path.join(work, "data"))
        statuses.append(rc)
    return name, max(statuses) if statuses else 0


def run_one(binary, out, tmp, name, words, data=None):
    data = data or os.path.join(tmp, name + ".data")
    os.makedirs(data, exist_ok=True)
    state = os.path.join(out, name + ".json")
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
    # The state file and the script's snapshots beside it (STATE.name.json).
    for written in os.listdir(out):
        if written.startswith(name + ".") and written.endswith(".json"):
            path = os.path.join(out, written)
            with open(path, "rb") as f:
                raw = f.read()
            with open(path, "wb") as f:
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
        runs = example_runs() + level_runs(scripts)
        trips = journeys()
        jobs = int(os.environ.get("RECORD_JOBS", "4"))
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = [pool.submit(run_one, binary, out, tmp, n, w) for n, w in runs]
            futures += [pool.submit(play_journey, binary, out, tmp, n, r) for n, r in trips]
            for fut in futures:
                name, rc = fut.result()
                if rc != 0:
                    print("%s: exit status %d" % (name, rc), file=sys.stderr)
        with open(os.path.join(out, "runs.txt"), "w", encoding="utf-8") as f:
            for n, w in runs:
                f.write(n + " " + " ".join(shlex.quote(x.replace(tmp, "<tmp>").replace(ROOT, "<root>")) for x in w) + "\n")
            for n, r in trips:
                f.write("%s: %d runs of tests/journeys/%s.json\n" % (n, len(r), n[len("journey_"):]))
    print("recorded %d runs and %d journeys into %s" % (len(runs), len(trips), out))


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
            # Masked again, so recordings made before a mask was added still compare.
            if mask(fa.read()) != mask(fb.read()):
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
