#!/usr/bin/env python3
"""Draws the interface's button icons into assets/ui/icons/.

White shapes on transparent, drawn from signed distance functions with the
standard library only (the PNG writer and shape helpers are make_sprites.py's),
so the game tints them and they can be remade or changed in one place:

    python3 tools/make_ui_icons.py

home, close, restart, hint, arrow_left, arrow_right, leaderboard, speaker,
slash (the muted mark), slash_outline (its dark edge), play, settings,
back (an arrow with a shaft, the way to the main menu), unwrap (a rope coming
off its peg), star and star_outline (a star won and a star still to win, drawn
larger than the rest: the win shows them big).
"""
import math
import os

from make_sprites import capsule, round_box, smooth, write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "icons")
SIZE = 144          # twice the 72 px the icons are drawn at on the reference canvas
STROKE = 0.055      # half the stroke width, in icon units (about 8 px at 72 px)


def union(*ds):
    return min(ds)


def polyline(x, y, pts, r=STROKE):
    return min(capsule(x, y, ax, ay, bx, by, r) for (ax, ay), (bx, by) in zip(pts, pts[1:]))


def disc(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def triangle(px, py, a, b, c):
    """Signed distance to a triangle, negative inside."""
    def seg(p, q):
        dx, dy = q[0] - p[0], q[1] - p[1]
        t = max(0.0, min(1.0, ((px - p[0]) * dx + (py - p[1]) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - p[0] - t * dx, py - p[1] - t * dy)

    d = min(seg(a, b), seg(b, c), seg(c, a))

    def side(p, q):
        return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])

    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def arc(x, y, cx, cy, r, a0, a1, w=STROKE):
    """A stroke along the circle from angle a0 to a1 (radians, y down, a0 < a1), round ends."""
    ang = math.atan2(y - cy, x - cx)
    while ang < a0:
        ang += 2 * math.pi
    if ang <= a1:
        return abs(math.hypot(x - cx, y - cy) - r) - w
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
    return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w


def home(x, y):
    roof = polyline(x, y, [(0.16, 0.50), (0.50, 0.19), (0.84, 0.50)])
    body = polyline(x, y, [(0.27, 0.45), (0.27, 0.82), (0.73, 0.82), (0.73, 0.45)])
    door = round_box(x, y, 0.50, 0.72, 0.075, 0.11, 0.03)
    return union(roof, body, door)


def close(x, y):
    return union(capsule(x, y, 0.27, 0.27, 0.73, 0.73, STROKE * 1.1), capsule(x, y, 0.73, 0.27, 0.27, 0.73, STROKE * 1.1))


def restart(x, y):
    # Three quarters of a circle, the open end at the top with the arrowhead turning clockwise.
    cx, cy, r = 0.5, 0.53, 0.27
    start, end = math.radians(-70), math.radians(200)
    ring = arc(x, y, cx, cy, r, start, end)
    tip = (cx + r * math.cos(start), cy + r * math.sin(start))
    # Tangent at the start, pointing backwards along the arc (counter to its growth).
    tx, ty = math.sin(start), -math.cos(start)
    nx, ny = math.cos(start), math.sin(start)
    head = triangle(x, y, (tip[0] + tx * 0.17, tip[1] + ty * 0.17),
                    (tip[0] + nx * 0.14, tip[1] + ny * 0.14), (tip[0] - nx * 0.14, tip[1] - ny * 0.14))
    return union(ring, head - 0.01)


def hint(x, y):
    bulb = disc(x, y, 0.5, 0.40, 0.25)
    neck = round_box(x, y, 0.5, 0.62, 0.12, 0.08, 0.03)
    base1 = capsule(x, y, 0.40, 0.76, 0.60, 0.76, 0.045)
    base2 = capsule(x, y, 0.44, 0.87, 0.56, 0.87, 0.04)
    glass = union(bulb, neck)
    # A cut-out filament keeps it from reading as a plain disc.
    filament = polyline(x, y, [(0.42, 0.46), (0.47, 0.38), (0.53, 0.46), (0.58, 0.38)], 0.025)
    return union(max(glass, -filament), base1, base2)


def chevron(points):
    return lambda x, y: polyline(x, y, points, STROKE * 1.25)


def leaderboard(x, y):
    left = round_box(x, y, 0.24, 0.68, 0.10, 0.16, 0.035)
    mid = round_box(x, y, 0.50, 0.56, 0.10, 0.28, 0.035)
    right = round_box(x, y, 0.76, 0.74, 0.10, 0.10, 0.035)
    star = disc(x, y, 0.50, 0.16, 0.065)
    return union(left, mid, right, star)


def speaker(x, y):
    box = round_box(x, y, 0.26, 0.50, 0.09, 0.12, 0.03)
    cone = triangle(x, y, (0.27, 0.50), (0.52, 0.20), (0.52, 0.80)) - 0.02
    waves = union(arc(x, y, 0.50, 0.50, 0.16, math.radians(-50), math.radians(50), 0.045),
                  arc(x, y, 0.50, 0.50, 0.31, math.radians(-50), math.radians(50), 0.045))
    return union(box, cone, waves)


def slash(x, y):
    return capsule(x, y, 0.18, 0.18, 0.82, 0.82, 0.055)


def slash_outline(x, y):
    return capsule(x, y, 0.18, 0.18, 0.82, 0.82, 0.095)


def settings(x, y):
    # Three sliders with their knobs: reads as "settings" without words.
    lines = union(*(capsule(x, y, 0.18, cy, 0.82, cy, STROKE * 0.8) for cy in (0.28, 0.50, 0.72)))
    knobs = union(disc(x, y, 0.36, 0.28, 0.09), disc(x, y, 0.66, 0.50, 0.09), disc(x, y, 0.46, 0.72, 0.09))
    return union(lines, knobs)


def play(x, y):
    return triangle(x, y, (0.34, 0.22), (0.34, 0.78), (0.80, 0.50)) - 0.03


def back(x, y):
    shaft = capsule(x, y, 0.26, 0.50, 0.78, 0.50, STROKE * 1.15)
    head = polyline(x, y, [(0.50, 0.24), (0.24, 0.50), (0.50, 0.76)], STROKE * 1.15)
    return union(shaft, head)


def unwrap(x, y):
    # A peg with the rope half round it, the free end pulled away to the right.
    cx, cy, r = 0.36, 0.58, 0.25
    peg = disc(x, y, cx, cy, 0.15)
    wrap = arc(x, y, cx, cy, r, math.radians(100), math.radians(270))
    top = cy - r
    rope = capsule(x, y, cx, top, 0.70, top, STROKE)
    head = triangle(x, y, (0.86, top), (0.68, top - 0.12), (0.68, top + 0.12)) - 0.01
    return union(peg, wrap, rope, head)


def polygon(px, py, pts):
    """Signed distance to a closed polygon, negative inside (even-odd)."""
    d = min(capsule(px, py, ax, ay, bx, by, 0.0) for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]))
    inside = False
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return -d if inside else d


def star_points(cx=0.5, cy=0.535, outer=0.40, inner=0.20):
    pts = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        r = outer if k % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


STAR = star_points()


def star(x, y):
    # Rounded points: a softer star, in keeping with the round pegs.
    return polygon(x, y, STAR) - 0.035


def star_outline(x, y):
    return abs(star(x, y) + 0.035) - 0.035


ICONS = {
    "home": home,
    "close": close,
    "restart": restart,
    "hint": hint,
    "arrow_left": chevron([(0.60, 0.22), (0.36, 0.50), (0.60, 0.78)]),
    "arrow_right": chevron([(0.40, 0.22), (0.64, 0.50), (0.40, 0.78)]),
    "leaderboard": leaderboard,
    "speaker": speaker,
    "slash": slash,
    "slash_outline": slash_outline,
    "play": play,
    "settings": settings,
    "back": back,
    "unwrap": unwrap,
    "star": star,
    "star_outline": star_outline,
}

# Drawn at sizes of their own: the win shows its stars larger than an icon.
SIZES = {"star": 256, "star_outline": 256}


def draw(name, sdf, size=SIZE):
    px = 1.0 / size
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            d = sdf((i + 0.5) / size, (j + 0.5) / size)
            row.append((1, 1, 1, smooth(px, -px, d)))
        rows.append(row)
    write_png(os.path.join(OUT, name + ".png"), size, size, rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, sdf in ICONS.items():
        draw(name, sdf, SIZES.get(name, SIZE))
    print("icons written to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
