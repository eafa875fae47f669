#!/usr/bin/env python3
"""Draws the game's icon: three pegs on the navy board with the cream rope closed
round them. Writes packaging/icons/kaveli.svg and kaveli-{64,128,256}.png.
Standard library only; run it from anywhere: python3 tools/icons/make_icons.py"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "packaging", "icons")

# Layout on a unit square, y down (as in SVG).
CORNER = 0.22
TOP, BOTTOM = (0x26, 0x2B, 0x48), (0x12, 0x15, 0x21)
CORAL, MUSTARD, CREAM = (0xF2, 0x73, 0x59), (0xED, 0xC7, 0x61), (0xF5, 0xE8, 0xCC)
PEG_R = 0.105
ROPE_W = 0.045
PEGS = [((0.30, 0.68), CORAL), ((0.50, 0.30), MUSTARD), ((0.72, 0.66), MUSTARD)]
ROPE_R = PEG_R + ROPE_W / 2


def rounded_box_sdf(x, y):
    qx, qy = abs(x - 0.5) - (0.5 - CORNER), abs(y - 0.5) - (0.5 - CORNER)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - CORNER


def triangle_sdf(px, py, a, b, c):
    # Signed distance to a triangle (negative inside).
    def seg(p, v0, v1):
        ex, ey = v1[0] - v0[0], v1[1] - v0[1]
        wx, wy = p[0] - v0[0], p[1] - v0[1]
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t)

    p = (px, py)
    d = min(seg(p, a, b), seg(p, b, c), seg(p, c, a))

    def side(v0, v1):
        return (v1[0] - v0[0]) * (py - v0[1]) - (v1[1] - v0[1]) * (px - v0[0])

    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def mix(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(3))


def shade(x, y):
    """Colour and coverage (0..1) of one sample."""
    if rounded_box_sdf(x, y) > 0:
        return (0, 0, 0), 0.0
    col = mix(TOP, BOTTOM, y)
    centres = [p for p, _ in PEGS]
    # Rope: the outline of the three pegs' hull, at the rope's own radius.
    d = triangle_sdf(x, y, *centres) - ROPE_R
    if abs(d) < ROPE_W / 2:
        col = CREAM
    for (cx, cy), peg in PEGS:
        r = math.hypot(x - cx, y - cy)
        if r < PEG_R + 0.02 and r >= PEG_R:
            col = mix(col, (0, 0, 0), 0.35)  # soft shadow ring
        if r < PEG_R:
            col = peg
            if r < PEG_R * 0.38:
                col = mix(peg, (255, 255, 255), 0.25)
    return col, 1.0


def png(size, path):
    ss = 4
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0.0
            for sj in range(ss):
                for si in range(ss):
                    x = (i + (si + 0.5) / ss) / size
                    y = (j + (sj + 0.5) / ss) / size
                    c, a = shade(x, y)
                    for k in range(3):
                        acc[k] += c[k] * a
                    cover += a
            n = ss * ss
            if cover > 0:
                row += bytes(int(round(acc[k] / cover)) for k in range(3))
            else:
                row += b"\0\0\0"
            row.append(int(round(255 * cover / n)))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def hexc(c):
    return "#%02X%02X%02X" % c


def svg(path):
    s = 256.0
    centres = [p for p, _ in PEGS]
    # The hull outline: a tangent segment along each side, an arc round each peg.
    n = len(centres)
    pts = []
    for k in range(n):
        (ax, ay), (bx, by) = centres[k], centres[(k + 1) % n]
        dx, dy = bx - ax, by - ay
        ln = math.hypot(dx, dy)
        nx, ny = dy / ln, -dx / ln  # outward for a clockwise (screen) triangle
        pts.append(((ax + nx * ROPE_R, ay + ny * ROPE_R), (bx + nx * ROPE_R, by + ny * ROPE_R)))
    # Orientation: flip normals if they point inwards.
    gx = sum(c[0] for c in centres) / n
    gy = sum(c[1] for c in centres) / n
    (p0, _), c0 = pts[0], centres[0]
    if (p0[0] - c0[0]) * (c0[0] - gx) + (p0[1] - c0[1]) * (c0[1] - gy) < 0:
        pts = [((2 * centres[k][0] - a[0], 2 * centres[k][1] - a[1]),
                (2 * centres[(k + 1) % n][0] - b[0], 2 * centres[(k + 1) % n][1] - b[1])) for k, (a, b) in enumerate(pts)]
    d = "M %.2f %.2f" % (pts[0][0][0] * s, pts[0][0][1] * s)
    for k in range(n):
        a, b = pts[k]
        nxt = pts[(k + 1) % n][0]
        d += " L %.2f %.2f" % (b[0] * s, b[1] * s)
        cross = (b[0] - centres[(k + 1) % n][0]) * (nxt[1] - centres[(k + 1) % n][1]) - \
                (b[1] - centres[(k + 1) % n][1]) * (nxt[0] - centres[(k + 1) % n][0])
        d += " A %.2f %.2f 0 0 %d %.2f %.2f" % (ROPE_R * s, ROPE_R * s, 1 if cross > 0 else 0, nxt[0] * s, nxt[1] * s)
    d += " Z"
    pegs = ""
    for (cx, cy), c in PEGS:
        pegs += ('  <circle cx="%.2f" cy="%.2f" r="%.2f" fill="#000" fill-opacity="0.35"/>\n'
                 '  <circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>\n'
                 '  <circle cx="%.2f" cy="%.2f" r="%.2f" fill="#FFF" fill-opacity="0.25"/>\n') % (
            cx * s, cy * s, (PEG_R + 0.02) * s, cx * s, cy * s, PEG_R * s, hexc(c), cx * s, cy * s, PEG_R * 0.38 * s)
    text = f'''<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="board" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{hexc(TOP)}"/>
      <stop offset="1" stop-color="{hexc(BOTTOM)}"/>
    </linearGradient>
  </defs>
  <rect width="256" height="256" rx="{CORNER * s:.2f}" fill="url(#board)"/>
  <path d="{d}" fill="none" stroke="{hexc(CREAM)}" stroke-width="{ROPE_W * s:.2f}" stroke-linejoin="round"/>
{pegs}</svg>
'''
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    svg(os.path.join(OUT, "kaveli.svg"))
    for size in (64, 128, 256):
        png(size, os.path.join(OUT, "kaveli-%d.png" % size))
    print("icons written to", os.path.normpath(OUT))
