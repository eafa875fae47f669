#!/usr/bin/env python3
"""Draws the marks that tell the kinds of pegs apart by shape, not only by hue,
into assets/sprites/ (white on clear; the game tints them; the PNG writer is
make_sprites.py's):

    python3 tools/make_peg_marks.py

peg_start.png    a ring inside the peg: the first peg, where the rope is tied
peg_wrapped.png  a dot in the middle: a peg the rope is wrapped round
peg_hatch.png    diagonal stripes clipped to the peg: a solid peg
peg_sibling.png  a dashed ring (drawn inside the peg, within its rim): a peg with siblings
"""
import math
import os

from make_sprites import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
SIZE = 128
SS = 4  # samples per pixel side


def draw(inside):
    """inside(x, y) -> bool on the unit square centred at 0 (x, y in -0.5..0.5)."""
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            hit = 0
            for sj in range(SS):
                for si in range(SS):
                    x = (i + (si + 0.5) / SS) / SIZE - 0.5
                    y = (j + (sj + 0.5) / SS) / SIZE - 0.5
                    hit += inside(x, y)
            row.append(hit / (SS * SS))
        rows.append(row)
    return rows


def start(x, y):
    r = math.hypot(x, y)
    return 0.25 <= r <= 0.33


def wrapped(x, y):
    return math.hypot(x, y) <= 0.14


def hatch(x, y):
    if math.hypot(x, y) > 0.49:
        return False
    return ((x + y) / 0.17) % 1.0 < 0.42


def sibling(x, y):
    r = math.hypot(x, y)
    if not 0.43 <= r <= 0.49:
        return False
    return (math.atan2(y, x) / (2 * math.pi) * 12) % 1.0 < 0.6


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, f in (("peg_start", start), ("peg_wrapped", wrapped), ("peg_hatch", hatch), ("peg_sibling", sibling)):
        rows = [[(1, 1, 1, a) for a in row] for row in draw(f)]
        write_png(os.path.join(OUT, name + ".png"), SIZE, SIZE, rows)
    print("peg marks written to", os.path.normpath(OUT))
