#!/usr/bin/env python3
"""The pack's ramp as docs/levels.md shows it, from levelcheck --json.

    build/release/levelcheck --json assets/levels | tools/levelcheck/ramp_table.py

Prints the Markdown table (level, pegs, difficulty, par, teaches) and the
Spearman rank correlation of difficulty with level number (ties share the mean
rank). A level whose solver answer is not exact (analysed false) is marked.
"""
import json
import sys


def ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    out = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            out[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return out


def spearman(xs, ys):
    rx, ry = ranks(xs), ranks(ys)
    n = len(xs)
    mx, my = sum(rx) / n, sum(ry) / n
    cov = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    vx = sum((a - mx) ** 2 for a in rx) ** 0.5
    vy = sum((b - my) ** 2 for b in ry) ** 0.5
    return cov / (vx * vy) if vx and vy else 0.0


def main():
    levels = json.load(sys.stdin)
    numbers, difficulties = [], []
    print("| level | pegs | difficulty | par | teaches |")
    print("|---|---|---|---|---|")
    for entry in levels:
        if "error" in entry:
            print(entry["file"] + ": " + entry["error"], file=sys.stderr)
            return 1
        name = entry["file"]
        number = int(name[6:9]) if name.startswith("level_") and name[6:9].isdigit() else len(numbers) + 1
        mark = "" if entry.get("analysed", True) else " *"
        print(f"| {number} | {entry['pegs']} | {entry['difficulty']:.2f}{mark} | {entry['par']:.3f}{mark} | "
              f"{', '.join(entry.get('teaches', []))} |")
        numbers.append(number)
        difficulties.append(entry["difficulty"])
    print()
    print(f"Spearman rank correlation of difficulty with level number: {spearman(numbers, difficulties):.2f} "
          f"({len(numbers)} levels)")
    if any(not e.get("analysed", True) for e in levels):
        print("(* estimated: the solver's second pass did not weigh every winning order)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
