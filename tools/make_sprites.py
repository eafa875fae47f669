#!/usr/bin/env python3
"""Draws the game's effect and tutorial sprites into assets/sprites/.

Everything is drawn here from signed distance functions, with nothing but the
standard library, so the pictures can be remade and changed in one place:

    python3 tools/make_sprites.py

hand.png     a light pointing hand with a soft shadow, fingertip at the top centre (the
             tutorial and reminder hand)
arrow.png    a curved arrow over the top of a circle, turning counter-clockwise
aura.png     a soft glowing ring (the pulse around a wrapped peg)
sparkle.png  a four-pointed star with a soft glow (win sparkles)
vignette.png clear in the middle, white towards the edges (tinted by the vignette colour)
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


def write_png(path, w, h, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) floats in 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def round_box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def hand_sdf(x, y):
    """Unit square, y down; the index fingertip touches (0.5, 0.04)."""
    index = capsule(x, y, 0.47, 0.12, 0.47, 0.52, 0.085)
    palm = round_box(x, y, 0.56, 0.70, 0.21, 0.20, 0.11)
    knuckles = min(capsule(x, y, 0.60, 0.48, 0.62, 0.56, 0.075),
                   capsule(x, y, 0.71, 0.50, 0.72, 0.58, 0.07),
                   capsule(x, y, 0.80, 0.54, 0.80, 0.62, 0.06))
    thumb = capsule(x, y, 0.40, 0.72, 0.26, 0.55, 0.075)
    cuff = round_box(x, y, 0.58, 0.93, 0.17, 0.06, 0.03)
    return min(index, palm, knuckles, thumb, cuff)


def hand_creases(x, y):
    """Distance to the lines inside the hand that tell the fingers apart."""
    best = 1.0
    # The left side of each folded finger, where it meets its neighbour.
    for ax, ay, bx, by, r in ((0.60, 0.48, 0.62, 0.56, 0.075), (0.71, 0.50, 0.72, 0.58, 0.07),
                              (0.80, 0.54, 0.80, 0.62, 0.06)):
        d = abs(capsule(x, y, ax, ay, bx, by, r))
        if x < ax + 0.01 and 0.47 < y < by + r * 0.6:
            best = min(best, d)
        # The finger's tip curls under: a short arc at its bottom.
        if y > by and abs(x - bx) < r * 0.7:
            best = min(best, d)
    # The thumb's edge against the palm.
    d = abs(capsule(x, y, 0.40, 0.72, 0.26, 0.55, 0.075))
    if x > 0.33 and 0.55 < y < 0.76:
        best = min(best, d)
    return best


def hand(size=256):
    """Near white (the game tints it cream) with a thin warm outline, soft warm
    creases between the fingers and a soft shadow below and to the right, so it
    reads as a light hand over the dark board and over the pegs alike."""
    outline = 0.022
    ink = (0.36, 0.28, 0.26)
    crease = (0.74, 0.62, 0.56)
    shadow_ink = (0.03, 0.04, 0.08)
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            # 3x3 supersampling keeps the outline smooth at any scale the game draws it.
            fill = line = creased = 0.0
            for sy in (-1, 0, 1):
                for sx in (-1, 0, 1):
                    x = (i + 0.5 + sx / 3) / size
                    y = (j + 0.5 + sy / 3) / size
                    d = hand_sdf(x, y)
                    inside = d < 0
                    fill += inside
                    creased += inside and hand_creases(x, y) < 0.008
                    line += d < outline
            fill /= 9
            line /= 9
            creased /= 9
            x = (i + 0.5) / size
            y = (j + 0.5) / size
            # The shadow: the hand's outline moved down and right, its edge blurred.
            shadow = 0.5 * smooth(0.05, -0.02, hand_sdf(x - 0.025, y - 0.04))
            a = line + (1 - line) * shadow
            if a <= 0:
                row.append((0, 0, 0, 0))
                continue
            # Inside the outline: white with warm creases; the ring outside the fill is ink.
            inner = [1.0 + (crease[k] - 1.0) * (creased / max(fill, 1e-6)) for k in range(3)]
            f = fill / max(line, 1e-6)
            top = [ink[k] + (inner[k] - ink[k]) * f for k in range(3)]
            c = [(top[k] * line + shadow_ink[k] * (a - line)) / a for k in range(3)]
            row.append((c[0], c[1], c[2], a))
        rows.append(row)
    write_png(os.path.join(OUT, "hand.png"), size, size, rows)


def arrow(size=256):
    """An arc over the top, from the right (30 degrees) to the left (150), with its head on the left."""
    cx, cy, R, half = 0.5, 0.58, 0.36, 0.045
    a0, a1 = math.radians(30), math.radians(147)
    hx, hy = cx + R * math.cos(math.radians(150)), cy - R * math.sin(math.radians(150))
    # The head points along the counter-clockwise tangent at 150 degrees.
    tx, ty = -math.sin(math.radians(150)), -math.cos(math.radians(150))
    nx, ny = -ty, tx
    tip = (hx + tx * 0.17, hy + ty * 0.17)
    b1 = (hx + nx * 0.12 - tx * 0.01, hy + ny * 0.12 - ty * 0.01)
    b2 = (hx - nx * 0.12 - tx * 0.01, hy - ny * 0.12 - ty * 0.01)

    def arc(px, py):
        ang = math.atan2(cy - py, px - cx)
        if a0 <= ang <= a1:
            return abs(math.hypot(px - cx, py - cy) - R) - half
        p0 = (cx + R * math.cos(a0), cy - R * math.sin(a0))
        p1 = (cx + R * math.cos(a1), cy - R * math.sin(a1))
        return min(math.hypot(px - p0[0], py - p0[1]), math.hypot(px - p1[0], py - p1[1])) - half

    def inside_tri(px, py):
        def s(p, q):
            return (px - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (py - q[1])
        d1, d2, d3 = s(tip, b1), s(b1, b2), s(b2, tip)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)

    outline = 0.025
    ink = (0.10, 0.11, 0.18)
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            fill = line = 0.0
            for sy in (-1, 0, 1):
                for sx in (-1, 0, 1):
                    x = (i + 0.5 + sx / 3) / size
                    y = (j + 0.5 + sy / 3) / size
                    d = arc(x, y)
                    inner = d < 0 or inside_tri(x, y)
                    # The outline: the same shapes grown by `outline` (the head by sampling around it).
                    outer = d < outline or inner or any(
                        inside_tri(x + outline * math.cos(k * math.pi / 4), y + outline * math.sin(k * math.pi / 4))
                        for k in range(8))
                    fill += inner
                    line += outer
            fill /= 9
            line /= 9
            if line <= 0:
                row.append((0, 0, 0, 0))
                continue
            t = fill / line
            row.append(tuple(ink[k] + (1 - ink[k]) * t for k in range(3)) + (line,))
        rows.append(row)
    write_png(os.path.join(OUT, "arrow.png"), size, size, rows)


def radial(name, size, alpha_of_r):
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            r = math.hypot((i + 0.5) / size - 0.5, (j + 0.5) / size - 0.5) * 2
            row.append((1, 1, 1, max(0.0, min(1.0, alpha_of_r(r)))))
        rows.append(row)
    write_png(os.path.join(OUT, name), size, size, rows)


def sparkle(size=128):
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x = ((i + 0.5) / size - 0.5) * 2
            y = ((j + 0.5) / size - 0.5) * 2
            r = math.hypot(x, y)
            # A four-pointed star: thin where |x| and |y| are both large, bright on the axes.
            star = max(0.0, 1 - (abs(x) ** 0.5 + abs(y) ** 0.5) / 1.0)
            glow = math.exp(-(r * r) / 0.08) * 0.8
            a = max(0.0, min(1.0, star * 1.6 + glow)) * smooth(1.0, 0.85, r)
            row.append((1, 1, 1, a))
        rows.append(row)
    write_png(os.path.join(OUT, "sparkle.png"), size, size, rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    hand()
    arrow()
    # Peak at 80 % of the radius, soft on both sides, a faint fill inside.
    radial("aura.png", 256, lambda r: math.exp(-((r - 0.8) / 0.09) ** 2) + 0.12 * smooth(0.9, 0.4, r))
    sparkle()
    radial("vignette.png", 256, lambda r: smooth(0.55, 1.45, r) ** 1.5)
    print("sprites written to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
