"""Arena art: tileable map backgrounds, challenge backgrounds, terrain pieces with simple
footprints, decorations and map thumbnails. Seen from above."""

import math
from svg import Svg, fmt, mix, shade, ink, pts_d, smooth_d, tf, OUTLINE
from geom import (clip_convex, ellipse_pts, rect_pts, rot_rect, xform, star_pts, lerp, cr_sample, corner, flat,
                  Rng, bbox, rounded_rect_pts)
from items import leaf_pts

T = 1024  # background tile size (px); 10.24 world units

MAPS = ["00_green_bay", "01_atlantis", "02_deep_sea", "03_ancient_throne"]
CHALLENGES = ["00", "01", "02"]


def blob(cx, cy, r, rng, n=9, jag=0.25):
    return [(cx + r * (1 - jag / 2 + jag * rng.random()) * math.cos(2 * math.pi * i / n),
             cy + r * (1 - jag / 2 + jag * rng.random()) * math.sin(2 * math.pi * i / n)) for i in range(n)]


def wrap_positions(x, y, r):
    """Copies needed so an element of radius r drawn at x, y tiles seamlessly."""
    out = [(x, y)]
    xs = [x] + ([x + T] if x - r < 0 else []) + ([x - T] if x + r > T else [])
    ys = [y] + ([y + T] if y - r < 0 else []) + ([y - T] if y + r > T else [])
    return [(a, b) for a in xs for b in ys]


def caustics(s, col, op, rng, k=3, m=6, amp=18, sw=5):
    for j in range(m):
        y0 = j * T / m + rng.uni(0, T / m * 0.5)
        ph = rng.uni(0, 6.28)
        for dy in (0, -T, T):
            pts = [(x, y0 + dy + amp * math.sin(2 * math.pi * k * x / T + ph) + amp * 0.5 * math.sin(
                2 * math.pi * 2 * k * x / T + ph * 2)) for x in range(0, T + 1, 16)]
            if min(p[1] for p in pts) < T + sw and max(p[1] for p in pts) > -sw:
                s.poly(pts, closed=False, stroke=col, sw=sw, op=op)
    for j in range(m):
        x0 = j * T / m + rng.uni(0, T / m * 0.5)
        ph = rng.uni(0, 6.28)
        for dx in (0, -T, T):
            pts = [(x0 + dx + amp * math.sin(2 * math.pi * k * y / T + ph) + amp * 0.5 * math.sin(
                2 * math.pi * 2 * k * y / T + ph * 2), y) for y in range(0, T + 1, 16)]
            if min(p[0] for p in pts) < T + sw and max(p[0] for p in pts) > -sw:
                s.poly(pts, closed=False, stroke=col, sw=sw, op=op)


def scatter(s, rng, n, r0, r1, draw, margin=0):
    for i in range(n):
        x, y = rng.uni(0, T), rng.uni(0, T)
        r = rng.uni(r0, r1)
        a = rng.uni(0, 360)
        seed = int(rng.random() * 100000)
        for px, py in wrap_positions(x, y, r + margin):
            draw(s, px, py, r, a, Rng(seed))


# --------------------------------------------------------------- decorative drawers (top-down)

def d_pebble(col):
    def f(s, x, y, r, a, rng):
        p = blob(x, y, r, rng, 8, 0.3)
        s.smooth(p, fill=col, stroke=shade(col, -0.3), sw=2, op=0.9)
        s.ellipse(x - r * 0.25, y - r * 0.3, r * 0.4, r * 0.25, fill="#ffffff", op=0.25)
    return f


def d_patch(col, op=0.35):
    def f(s, x, y, r, a, rng):
        s.smooth(blob(x, y, r, rng, 10, 0.35), fill=col, op=op)
    return f


def d_grass(col):
    def f(s, x, y, r, a, rng):
        for i in range(7):
            ang = a + i * 360 / 7 + rng.uni(-15, 15)
            ln = r * rng.uni(0.7, 1.0)
            ex, ey = x + ln * math.cos(math.radians(ang)), y + ln * math.sin(math.radians(ang))
            cx, cy = x + ln * 0.5 * math.cos(math.radians(ang + 25)), y + ln * 0.5 * math.sin(math.radians(ang + 25))
            d = "M%s %sQ%s %s %s %s" % (fmt(x), fmt(y), fmt(cx), fmt(cy), fmt(ex), fmt(ey))
            s.path(d, stroke=shade(col, -0.35), sw=7, cap="round", op=0.9)
            s.path(d, stroke=col, sw=4, cap="round")
    return f


def d_shell(s, x, y, r, a, rng):
    pts = xform([(0, r), (-r * 0.9, -r * 0.2), (-r * 0.5, -r * 0.85), (0, -r), (r * 0.5, -r * 0.85), (r * 0.9, -r * 0.2)],
                x, y, a)
    s.smooth(pts, fill="#ffe0d0", stroke="#b86a5a", sw=2.4)
    for k in (-0.5, 0, 0.5):
        e = xform([(0, r * 0.8), (k * r * 0.9, -r * 0.8)], x, y, a)
        s.poly(e, closed=False, stroke="#d89080", sw=1.6)


def d_star(col):
    def f(s, x, y, r, a, rng):
        p = cr_sample(star_pts(x, y, r, r * 0.42, 5, a), True, 3)
        s.poly(p, fill=col, stroke=shade(col, -0.4), sw=2.4)
        for i in range(5):
            ang = math.radians(a + 72 * i)
            s.circle(x + r * 0.5 * math.cos(ang), y + r * 0.5 * math.sin(ang), r * 0.08, fill="#ffffff", op=0.7)
    return f


def d_glow(col):
    def f(s, x, y, r, a, rng):
        s.circle(x, y, r * 2.2, fill=s.rad([(0, col, 0.45), (1, col, 0)]))
        s.circle(x, y, r * 0.4, fill="#ffffff", op=0.9)
    return f


def d_tile_crack(col):
    def f(s, x, y, r, a, rng):
        pts = [(x, y)]
        ang = a
        for i in range(4):
            ang += rng.uni(-40, 40)
            px, py = pts[-1]
            pts.append((px + r / 3 * math.cos(math.radians(ang)), py + r / 3 * math.sin(math.radians(ang))))
        s.poly(pts, closed=False, stroke=col, sw=3, op=0.5)
    return f


def d_coral_fan(col):
    def f(s, x, y, r, a, rng):
        for i in range(5):
            ang = math.radians(a + i * 72 + rng.uni(-10, 10))
            ex, ey = x + r * math.cos(ang), y + r * math.sin(ang)
            s.line(x, y, ex, ey, shade(col, -0.4), sw=9)
            s.line(x, y, ex, ey, col, sw=5)
            s.circle(ex, ey, 6, fill=shade(col, 0.3), stroke=shade(col, -0.4), sw=2)
    return f


def d_kelp(col):
    def f(s, x, y, r, a, rng):
        for i in range(3):
            ang = a + i * 120
            p = [(x, y)]
            for k in range(1, 5):
                aa = math.radians(ang + 20 * math.sin(k * 1.3))
                p.append((x + r * k / 4 * math.cos(aa), y + r * k / 4 * math.sin(aa)))
            d = smooth_d(p, closed=False)
            s.path(d, stroke=shade(col, -0.4), sw=14, cap="round")
            s.path(d, stroke=col, sw=9, cap="round")
            for k in (2, 3):
                lx, ly = p[k]
                s.poly(leaf_pts(lx, ly, 12, ang + 60), fill=shade(col, 0.15), stroke=shade(col, -0.4), sw=1.5)
    return f


def d_vent_crack(s, x, y, r, a, rng):
    pts = [(x, y)]
    ang = a
    for i in range(5):
        ang += rng.uni(-35, 35)
        px, py = pts[-1]
        pts.append((px + r / 4 * math.cos(math.radians(ang)), py + r / 4 * math.sin(math.radians(ang))))
    s.poly(pts, closed=False, stroke="#ff7a1a", sw=14, op=0.25)
    s.poly(pts, closed=False, stroke="#ffb84a", sw=5, op=0.8)
    s.poly(pts, closed=False, stroke="#fff2b0", sw=1.6)


# --------------------------------------------------------------- backgrounds

def bg_svg(kind):
    s = Svg(T, T)
    rng = Rng(hash_str(kind))
    if kind == "00_green_bay":
        s.rect(0, 0, T, T, fill="#4cb8ae")
        scatter(s, rng, 10, 90, 170, d_patch("#e8dc9a", 0.3))
        scatter(s, rng, 8, 60, 120, d_patch("#2f9a90", 0.35))
        caustics(s, "#e6fff8", 0.16, rng, k=3, m=6, amp=20, sw=6)
        scatter(s, rng, 26, 7, 16, d_pebble("#9ad0b8"))
        scatter(s, rng, 12, 30, 46, d_grass("#5ad070"), 6)
        scatter(s, rng, 6, 12, 18, d_shell)
        scatter(s, rng, 4, 18, 26, d_star("#ff8a5a"))
    elif kind == "01_atlantis":
        s.rect(0, 0, T, T, fill="#3f8ac8")
        step = T / 8
        for i in range(8):
            for j in range(8):
                x, y = i * step, j * step
                tone = ["#4a96d2", "#4490cc", "#5aa0d8"][(i * 3 + j * 5) % 3]
                s.rect(x + 4, y + 4, step - 8, step - 8, rx=10, fill=tone, stroke="#2f6aa0", sw=3, op=0.9)
        # mosaic rings every other tile
        for i in range(0, 8, 2):
            for j in range(0, 8, 2):
                cx, cy = (i + 1) * step, (j + 1) * step
                for px, py in wrap_positions(cx, cy, 60):
                    s.circle(px, py, 52, fill="none", stroke="#8fd0f0", sw=6, op=0.45)
                    s.circle(px, py, 30, fill="none", stroke="#ffe08a", sw=4, op=0.4)
                    s.poly(star_pts(px, py, 18, 7, 8, 0), fill="#ffe08a", op=0.35)
        scatter(s, rng, 14, 50, 90, d_tile_crack("#1f4a7a"))
        caustics(s, "#eaf8ff", 0.14, rng, k=2, m=5, amp=22, sw=7)
        scatter(s, rng, 8, 16, 30, d_grass("#4ac8a0"), 6)
    elif kind == "02_deep_sea":
        s.rect(0, 0, T, T, fill="#1f3670")
        scatter(s, rng, 10, 100, 180, d_patch("#16285a", 0.55))
        scatter(s, rng, 8, 80, 140, d_patch("#2a4a88", 0.35))
        caustics(s, "#7ab8ff", 0.07, rng, k=2, m=4, amp=26, sw=8)
        scatter(s, rng, 20, 8, 18, d_pebble("#2a3f78"))
        scatter(s, rng, 26, 3, 6, d_glow("#6af0ff"), 14)
        scatter(s, rng, 10, 3, 5, d_glow("#c87aff"), 12)
    elif kind == "03_ancient_throne":
        s.rect(0, 0, T, T, fill="#5e4f92")
        step = T / 4
        for i in range(4):
            for j in range(4):
                x, y = i * step, j * step
                tone = ["#6a5a9e", "#64549a", "#7262a8"][(i + j * 2) % 3]
                s.rect(x + 6, y + 6, step - 12, step - 12, rx=16, fill=tone, stroke="#3f3270", sw=4)
                s.rect(x + 30, y + 30, step - 60, step - 60, rx=10, fill="none", stroke="#e8c05a", sw=3, op=0.35)
        for i in range(4):
            for j in range(4):
                cx, cy = (i + 0.5) * step, (j + 0.5) * step
                s.poly(star_pts(cx, cy, 34, 12, 4, 45), fill="#e8c05a", op=0.3)
        scatter(s, rng, 16, 60, 110, d_tile_crack("#2f2460"))
        caustics(s, "#f0e8ff", 0.1, rng, k=2, m=5, amp=22, sw=7)
        scatter(s, rng, 12, 4, 7, d_glow("#ffd86a"), 14)
    # challenge backgrounds
    elif kind == "c00":  # coral reef
        s.rect(0, 0, T, T, fill="#3fb0c0")
        scatter(s, rng, 10, 90, 160, d_patch("#f0e0b0", 0.3))
        caustics(s, "#f0fffc", 0.15, rng, k=3, m=6, amp=20, sw=6)
        scatter(s, rng, 10, 30, 50, d_coral_fan("#ff7a9a"), 10)
        scatter(s, rng, 8, 28, 44, d_coral_fan("#ffb84a"), 10)
        scatter(s, rng, 18, 6, 14, d_pebble("#9ad0c8"))
        scatter(s, rng, 6, 18, 24, d_star("#ffd23a"))
    elif kind == "c01":  # kelp forest
        s.rect(0, 0, T, T, fill="#3a9a7a")
        scatter(s, rng, 10, 80, 150, d_patch("#2a7a5a", 0.45))
        caustics(s, "#e8ffe0", 0.13, rng, k=3, m=5, amp=22, sw=6)
        scatter(s, rng, 14, 50, 80, d_kelp("#6ac83a"), 20)
        scatter(s, rng, 20, 6, 12, d_pebble("#8ab89a"))
    else:  # c02 volcanic vents
        s.rect(0, 0, T, T, fill="#5a3a4a")
        scatter(s, rng, 10, 90, 160, d_patch("#3a2230", 0.5))
        scatter(s, rng, 12, 80, 140, d_vent_crack, 20)
        caustics(s, "#ffd0b0", 0.07, rng, k=2, m=4, amp=22, sw=7)
        scatter(s, rng, 22, 8, 16, d_pebble("#6a4a5a"))
        scatter(s, rng, 14, 3, 5, d_glow("#ffb84a"), 12)
    return s.text()


def hash_str(t):
    h = 7
    for c in t:
        h = (h * 31 + ord(c)) & 0xFFFFFF
    return h


# --------------------------------------------------------------- terrain (with colliders)

# name: (canvas w, h, collider) — collider in world units around the picture centre
TERRAIN = {
    "rock_0": (200, 200, ("circle", 0.8)),
    "rock_1": (280, 280, ("circle", 1.15)),
    "rock_2": (140, 140, ("circle", 0.55)),
    "rock_3": (300, 200, ("box", 2.6, 1.5)),
    "coral_0": (200, 200, ("circle", 0.78)),
    "coral_1": (240, 240, ("circle", 0.95)),
    "coral_2": (180, 180, ("circle", 0.7)),
    "coral_3": (300, 180, ("box", 2.6, 1.3)),
}


def rock(s, cx, cy, rx, ry, rng, col="#8a8fa8", moss="#5ab86a", n=11):
    pts = [(cx + rx * (0.85 + 0.15 * rng.random()) * math.cos(2 * math.pi * i / n),
            cy + ry * (0.85 + 0.15 * rng.random()) * math.sin(2 * math.pi * i / n)) for i in range(n)]
    sh = [(x + 8, y + 10) for x, y in pts]
    s.smooth(sh, fill="#000000", op=0.22)
    s.smooth(pts, fill=s.rad([(0, shade(col, 0.45)), (0.6, col), (1, shade(col, -0.35))], 0.35, 0.3, 0.8),
             stroke=ink(col), sw=4)
    # facets and cracks
    for i in range(3):
        a = rng.uni(0, 6.28)
        r0 = rng.uni(0.1, 0.4)
        p0 = (cx + rx * r0 * math.cos(a), cy + ry * r0 * math.sin(a))
        p1 = (cx + rx * 0.75 * math.cos(a + 0.3), cy + ry * 0.75 * math.sin(a + 0.3))
        s.line(p0[0], p0[1], p1[0], p1[1], shade(col, -0.4), sw=2.4, op=0.6)
    s.ellipse(cx - rx * 0.3, cy - ry * 0.35, rx * 0.35, ry * 0.2, fill="#ffffff", op=0.25)
    if moss:
        for i in range(4):
            a = rng.uni(3.3, 5.6)
            x, y = cx + rx * 0.55 * math.cos(a), cy + ry * 0.55 * math.sin(a)
            s.smooth(blob(x, y, min(rx, ry) * 0.2, rng, 7, 0.4), fill=moss, stroke=shade(moss, -0.35), sw=2)


def terrain_svg(name):
    w, h, col = TERRAIN[name]
    s = Svg(w, h)
    rng = Rng(hash_str(name))
    cx, cy = w / 2, h / 2
    if name == "rock_0":
        rock(s, cx, cy, 88, 84, rng)
    elif name == "rock_1":
        rock(s, cx + 10, cy + 8, 118, 108, rng, "#7f86a0")
        rock(s, cx - 62, cy - 58, 52, 48, rng, "#9096b0", None)
    elif name == "rock_2":
        rock(s, cx, cy, 60, 56, rng, "#9a8f88", "#7ac86a")
    elif name == "rock_3":
        pts = rounded_rect_pts(14, 16, w - 28, h - 32, 34, 4)
        sh = [(x + 8, y + 10) for x, y in pts]
        s.poly(sh, fill="#000000", op=0.22)
        col3 = "#8a90a8"
        s.poly(pts, fill=s.rad([(0, shade(col3, 0.4)), (0.7, col3), (1, shade(col3, -0.3))], 0.35, 0.3, 0.8),
               stroke=ink(col3), sw=4)
        s.line(60, 60, 150, 110, shade(col3, -0.4), sw=3, op=0.6)
        s.line(150, 110, 230, 80, shade(col3, -0.4), sw=3, op=0.6)
        s.ellipse(90, 50, 50, 12, fill="#ffffff", op=0.25)
        for x, y in ((40, 150), (250, 46), (260, 150)):
            s.smooth(blob(x, y, 16, rng, 7, 0.4), fill="#5ab86a", stroke="#2f7a3a", sw=2)
    elif name == "coral_0":  # brain coral
        s.circle(cx + 8, cy + 10, 84, fill="#000000", op=0.2)
        s.smooth(blob(cx, cy, 84, rng, 12, 0.12), fill=s.rad([(0, "#ffc0d0"), (0.7, "#ff7a9a"), (1, "#c03a6a")], 0.4, 0.35, 0.75),
                 stroke="#7a1a40", sw=4)
        for k in range(5):
            r = 70 - k * 14
            pts = [(cx + (r + 5 * math.sin(a * 6 + k)) * math.cos(a), cy + (r + 5 * math.sin(a * 6 + k)) * math.sin(a))
                   for a in [2 * math.pi * i / 40 for i in range(40)]]
            s.poly(pts, stroke="#b83a6a", sw=3, op=0.7)
        s.ellipse(cx - 28, cy - 32, 26, 12, fill="#ffffff", op=0.3)
    elif name == "coral_1":  # staghorn cluster
        s.circle(cx + 8, cy + 10, 100, fill="#000000", op=0.18)
        for i in range(9):
            a = 2 * math.pi * i / 9 + 0.2
            ln = rng.uni(70, 105)
            ex, ey = cx + ln * math.cos(a), cy + ln * math.sin(a)
            mx, my = cx + ln * 0.55 * math.cos(a + 0.25), cy + ln * 0.55 * math.sin(a + 0.25)
            for d, c, wdt in ((None, "#8a3a10", 20), (None, "#ff9a3a", 13)):
                s.path(smooth_d([(cx, cy), (mx, my), (ex, ey)], False), stroke=c, sw=wdt, cap="round")
            bx, by = mx + 30 * math.cos(a - 0.8), my + 30 * math.sin(a - 0.8)
            s.line(mx, my, bx, by, "#8a3a10", sw=16)
            s.line(mx, my, bx, by, "#ff9a3a", sw=9)
            s.circle(ex, ey, 7, fill="#ffe0a0")
            s.circle(bx, by, 5, fill="#ffe0a0")
        s.circle(cx, cy, 26, fill="#ff9a3a", stroke="#8a3a10", sw=4)
        s.circle(cx - 6, cy - 8, 8, fill="#ffd0a0", op=0.7)
    elif name == "coral_2":  # table coral
        s.circle(cx + 8, cy + 10, 76, fill="#000000", op=0.2)
        s.smooth(blob(cx, cy, 78, rng, 14, 0.14), fill=s.rad([(0, "#c0f0ff"), (0.6, "#6ad0e0"), (1, "#2a8aa8")], 0.4, 0.35, 0.75),
                 stroke="#1a5a7a", sw=4)
        for i in range(24):
            a = 2 * math.pi * i / 24
            s.line(cx, cy, cx + 70 * math.cos(a), cy + 70 * math.sin(a), "#2a9ab8", sw=2, op=0.6)
        for i in range(30):
            a, r = rng.uni(0, 6.28), rng.uni(10, 66)
            s.circle(cx + r * math.cos(a), cy + r * math.sin(a), 2.4, fill="#e8fcff", op=0.8)
    elif name == "coral_3":  # tube coral bed
        pts = rounded_rect_pts(14, 14, w - 28, h - 28, 50, 4)
        s.poly([(x + 8, y + 10) for x, y in pts], fill="#000000", op=0.2)
        s.poly(pts, fill="#6a3a8a", stroke="#3a1a5a", sw=4)
        for i in range(22):
            x = rng.uni(40, w - 40)
            y = rng.uni(36, h - 36)
            r = rng.uni(12, 20)
            col3 = ["#c07aff", "#ff7ad8", "#8a5aff"][i % 3]
            s.circle(x, y, r, fill=col3, stroke="#3a1a5a", sw=3)
            s.circle(x, y, r * 0.5, fill="#2a0a3a")
            s.circle(x - r * 0.4, y - r * 0.4, r * 0.25, fill="#ffffff", op=0.5)
    return s.text()


# --------------------------------------------------------------- arena wall

WALL_W, WALL_H = 512, 256  # px: 5.12 x 2.56 units, seamless along x
WALL_EDGE = 220  # px from the top: the line the arena's colliders stop fish at


def wall_svg():
    """A strip of reef wall seen from above, for the top of the arena (the water is below it). Tiles
    seamlessly along x; the game turns it for the other three sides. Rocks and coral reach a little
    past the edge line into the water, the way a reef's foot spreads."""
    w, h = WALL_W, WALL_H
    s = Svg(w, h)
    rng = Rng(hash_str("reef_wall"))
    base = "#5d6784"
    # the wall's body: dark rock from the back to a wavy front, its shade deepening outwards
    n = 16
    front = [(w * i / n, WALL_EDGE - 46 + 14 * math.sin(2 * math.pi * i / n * 3) + 8 * math.sin(2 * math.pi * i / n * 5))
             for i in range(n + 1)]
    body = [(0, 0)] + front + [(w, 0)]
    s.poly(body, fill=s.lin([(0, shade(base, -0.45)), (0.7, base), (1, shade(base, 0.15))]))
    # boulders heaped behind the front, darker the further back
    for depth, (y0, col) in enumerate(((WALL_EDGE - 150, shade(base, -0.3)), (WALL_EDGE - 95, shade(base, -0.12)))):
        x = rng.uni(0, 30)
        while x < w:
            r = rng.uni(30, 44)
            seed = rng.s
            cy = y0 + rng.uni(-12, 12)
            for dx in (-w, 0, w):
                if -r * 1.3 < x + dx < w + r * 1.3:
                    rock(s, x + dx, cy, r * 1.2, r, Rng(seed), col, None)
            x += r * rng.uni(1.5, 1.9)
    # rocks along the front, with copies across the seam so the strip repeats without a join
    row = []
    x = 0.0
    while x < w:
        r = rng.uni(34, 52)
        row.append((x + r * 0.5, WALL_EDGE - rng.uni(18, 34), r * 1.15, r, rng.s))
        x += r * rng.uni(1.25, 1.6)
    for cx, cy, rx, ry, seed in row:
        for dx in (-w, 0, w):
            if -rx * 1.3 < cx + dx < w + rx * 1.3:
                rock(s, cx + dx, cy, rx, ry, Rng(seed), rng_col(seed), "#5ab86a")
    # coral tufts between the rocks, reaching past the edge line
    for i in range(6):
        cx = (i + 0.5) * w / 6 + rng.uni(-14, 14)
        cy = WALL_EDGE + rng.uni(-6, 8)
        col = ["#ff7a9a", "#ff9a3a", "#c07aff"][i % 3]
        for dx in (-w, 0, w):
            x0 = cx + dx
            if -30 < x0 < w + 30:
                s.smooth(blob(x0, cy, 16, Rng(int(cx * 7) + i), 8, 0.35), fill=col, stroke=shade(col, -0.5), sw=3)
                s.circle(x0 - 4, cy - 5, 4.5, fill="#ffffff", op=0.45)
    # pebbles on the sand at the foot
    for i in range(10):
        cx = rng.uni(0, w)
        cy = WALL_EDGE + rng.uni(10, 30)
        for dx in (-w, 0, w):
            if -10 < cx + dx < w + 10:
                s.ellipse(cx + dx, cy, 6, 4, fill="#c8c2b0", stroke="#6a6452", sw=2)
    return s.text()


def rng_col(seed):
    return ["#8a8fa8", "#7f86a0", "#9096b0", "#868ca0"][seed % 4]


# --------------------------------------------------------------- decorations (no colliders)

DECOR = ["seaweed_0", "seaweed_1", "seaweed_2", "shell_0", "shell_1", "starfish_0", "starfish_1", "anemone_0",
         "pebbles_0", "column_0", "column_1", "amphora_0", "chest_0", "skull_0", "crystal_0", "crystal_1", "throne_0",
         "bubbles_0", "urchin_0", "lamp_0"]


def decor_svg(name):
    rng = Rng(hash_str(name))
    if name.startswith("seaweed"):
        k = int(name[-1])
        s = Svg(160, 160)
        col = ["#4ac85a", "#2ab08a", "#8ad03a"][k]
        d_grass(col)(s, 80, 80, 70, k * 20, rng) if k != 1 else d_kelp(col)(s, 80, 80, 70, 30, rng)
        return s.text()
    if name.startswith("shell"):
        s = Svg(80, 80)
        if name == "shell_0":
            d_shell(s, 40, 40, 32, 10, rng)
        else:
            pts = [(40 + r * math.cos(a), 40 + r * math.sin(a)) for a, r in
                   [(t * 0.5, 4 + t * 1.35) for t in range(0, 26)]]
            s.circle(40, 40, 32, fill=s.rad([(0, "#fff0d0"), (1, "#e0a070")]), stroke="#8a4a2a", sw=3)
            s.poly(pts, closed=False, stroke="#8a4a2a", sw=3)
        return s.text()
    if name.startswith("starfish"):
        s = Svg(100, 100)
        d_star("#ff7a4a" if name.endswith("0") else "#ffd23a")(s, 50, 50, 44, -90 + (15 if name.endswith("1") else 0), rng)
        return s.text()
    if name == "anemone_0":
        s = Svg(140, 140)
        for i in range(16):
            a = 2 * math.pi * i / 16
            ex, ey = 70 + 60 * math.cos(a), 70 + 60 * math.sin(a)
            s.line(70, 70, ex, ey, "#a81a5a", sw=13, cap="round")
            s.line(70, 70, ex, ey, "#ff6ab0", sw=8, cap="round")
            s.circle(ex, ey, 5, fill="#ffd0e8")
        s.circle(70, 70, 22, fill="#ff9ad0", stroke="#a81a5a", sw=3)
        s.circle(70, 70, 8, fill="#6a0a3a")
        return s.text()
    if name == "pebbles_0":
        s = Svg(160, 120)
        for i in range(9):
            d_pebble(["#c8c0b0", "#a8b8c0", "#d8c8a8"][i % 3])(s, rng.uni(24, 136), rng.uni(24, 96), rng.uni(9, 18), 0, rng)
        return s.text()
    if name.startswith("column"):
        s = Svg(200, 200)
        stone = "#dfe4ec"
        if name == "column_0":
            s.rect(32, 34, 152, 152, rx=18, fill="#000000", op=0.2)  # standing column seen from above: capital
            s.rect(24, 24, 152, 152, rx=18, fill=s.lin([(0, "#ffffff"), (1, "#b8c0d0")]), stroke="#5a6478", sw=4)
            s.circle(100, 100, 58, fill=s.rad([(0, "#ffffff"), (1, "#c0c8d8")], 0.4, 0.4, 0.7), stroke="#5a6478", sw=4)
            for i in range(16):
                a = 2 * math.pi * i / 16
                s.line(100 + 40 * math.cos(a), 100 + 40 * math.sin(a), 100 + 56 * math.cos(a), 100 + 56 * math.sin(a),
                       "#8a94a8", sw=3)
            s.circle(100, 100, 22, fill="none", stroke="#e8c05a", sw=4)
        else:  # fallen broken drum
            s.rect(38, 70, 140, 80, rx=10, fill="#000000", op=0.2)
            s.rect(30, 60, 140, 80, rx=10, fill=s.lin([(0, "#ffffff"), (0.5, stone), (1, "#8a94a8")]), stroke="#5a6478", sw=4)
            for y in (76, 92, 108, 124):
                s.line(36, y, 164, y, "#9aa4b8", sw=2.4)
            s.poly([(150, 60), (170, 60), (170, 140), (150, 140), (160, 110), (146, 96)], fill="#b8c0d0", stroke="#5a6478", sw=3)
            s.smooth(blob(48, 132, 16, rng, 7, 0.4), fill="#5ab86a", stroke="#2f7a3a", sw=2)
        return s.text()
    if name == "amphora_0":
        s = Svg(120, 120)
        s.ellipse(64, 66, 46, 30, fill="#000000", op=0.2)
        s.ellipse(58, 60, 44, 28, fill=s.lin([(0, "#ffc890"), (1, "#b8622a")]), stroke="#6a3010", sw=4)
        s.rect(92, 50, 22, 20, rx=6, fill="#d8824a", stroke="#6a3010", sw=3)
        s.ellipse(114, 60, 5, 11, fill="#3a1a08", stroke="#6a3010", sw=2)
        s.path("M40 48Q58 40 76 48", stroke="#6a3010", sw=3, op=0.7)
        s.path("M40 72Q58 80 76 72", stroke="#6a3010", sw=3, op=0.7)
        return s.text()
    if name == "chest_0":
        s = Svg(160, 130)
        s.rect(26, 34, 116, 84, rx=8, fill="#000000", op=0.2)
        s.rect(18, 26, 116, 84, rx=8, fill=s.lin([(0, "#c8864a"), (1, "#7a4418")]), stroke="#3a1a08", sw=4)
        for x in (40, 112):
            s.rect(x - 6, 26, 12, 84, fill=s.lin([(0, "#fff0a0"), (1, "#c08a1a")], 0, 0, 1, 0), stroke="#3a1a08", sw=2.5)
        s.rect(18, 58, 116, 10, fill="#5a300e")
        s.rect(66, 52, 20, 22, rx=4, fill=s.lin([(0, "#fff0a0"), (1, "#c08a1a")]), stroke="#3a1a08", sw=2.5)
        for x, y in ((60, 20), (80, 16), (100, 22)):
            s.circle(x, y, 8, fill=s.lin([(0, "#fff6b0"), (1, "#e0a01a")]), stroke="#7a4a06", sw=2)
        s.poly(star_pts(120, 16, 8, 2.4, 4, 0), fill="#ffffff")
        return s.text()
    if name == "skull_0":
        s = Svg(120, 100)
        from items import bone_svg  # noqa: F401 (style reference)
        sk = cr_sample([(30, 30), (80, 26), (108, 50), (84, 76), (30, 74), (16, 50)], True, 6)
        s.poly([(x + 6, y + 8) for x, y in sk], fill="#000000", op=0.2)
        s.poly(sk, fill=s.lin([(0, "#ffffff"), (1, "#d8ccb0")]), stroke="#5a4a30", sw=4)
        s.circle(70, 46, 12, fill="#3a3020")
        s.path("M92 62L104 56", stroke="#5a4a30", sw=3, cap="round")
        s.path("M36 38Q26 50 36 64", stroke="#b8a888", sw=3, cap="round")
        return s.text()
    if name.startswith("crystal"):
        s = Svg(140, 140)
        col = "#6af0ff" if name.endswith("0") else "#c87aff"
        s.circle(70, 70, 66, fill=s.rad([(0, col, 0.45), (1, col, 0)]))
        for i in range(5):
            a = 2 * math.pi * i / 5 + 0.4
            ln = 40 + 12 * (i % 2)
            p = xform([(0, -9), (ln, -5), (ln + 14, 0), (ln, 5), (0, 9)], 70, 70, math.degrees(a))
            s.poly(p, fill=s.lin([(0, "#ffffff"), (0.5, col), (1, shade(col, -0.4))]), stroke=shade(col, -0.6), sw=2.5)
        s.circle(70, 70, 12, fill="#ffffff", stroke=shade(col, -0.6), sw=2.5)
        return s.text()
    if name == "throne_0":
        # the throne dais at the heart of the Ancient Throne arena, seen from above
        s = Svg(600, 600)
        c = 300
        s.circle(c + 12, c + 14, 280, fill="#000000", op=0.22)
        for r, col, sc in ((280, "#8a7ab8", "#3f3270"), (230, "#a898d0", "#3f3270"), (170, "#c0b2e0", "#3f3270")):
            pts = [(c + r * math.cos(2 * math.pi * i / 8 + math.pi / 8), c + r * math.sin(2 * math.pi * i / 8 + math.pi / 8))
                   for i in range(8)]
            s.poly(pts, fill=col, stroke=sc, sw=6)
        for i in range(8):
            a = 2 * math.pi * i / 8
            s.poly(star_pts(c + 252 * math.cos(a), c + 252 * math.sin(a), 16, 6, 4, 45), fill="#ffd86a", stroke="#7a5a10", sw=2)
        s.circle(c, c, 110, fill="none", stroke="#ffd86a", sw=8, op=0.8)
        # the throne itself: high back to the top
        s.rect(c - 80, c - 110, 160, 60, rx=14, fill=s.lin([(0, "#fff0a0"), (1, "#c08a1a")]), stroke="#5a3a08", sw=6)
        s.rect(c - 70, c - 60, 140, 130, rx=16, fill=s.lin([(0, "#d04a6a"), (1, "#7a1a3a")]), stroke="#5a3a08", sw=6)
        for x in (c - 92, c + 72):
            s.rect(x, c - 60, 20, 130, rx=8, fill=s.lin([(0, "#fff0a0"), (1, "#c08a1a")], 0, 0, 1, 0), stroke="#5a3a08", sw=5)
        s.poly(star_pts(c, c - 80, 20, 8, 5), fill="#ffffff", op=0.9)
        for a in (0.3, 2.2, 4.1):
            s.smooth(blob(c + 200 * math.cos(a), c + 200 * math.sin(a), 22, rng, 7, 0.4), fill="#5ab86a", stroke="#2f7a3a", sw=3)
        return s.text()
    if name == "bubbles_0":
        s = Svg(100, 100)
        for x, y, r in ((50, 60, 16), (30, 34, 10), (64, 24, 8), (76, 52, 6), (38, 80, 5)):
            s.circle(x, y, r, fill=s.rad([(0, "#ffffff", 0.05), (0.8, "#bff4ff", 0.3), (1, "#ffffff", 0.9)]), stroke="#e8fcff",
                     sw=2)
            s.circle(x - r * 0.35, y - r * 0.35, r * 0.3, fill="#ffffff")
        return s.text()
    if name == "urchin_0":
        s = Svg(120, 120)
        for i in range(20):
            a = 2 * math.pi * i / 20
            s.line(60, 60, 60 + 54 * math.cos(a), 60 + 54 * math.sin(a), "#1a0a2a", sw=4)
            s.line(60, 60, 60 + 50 * math.cos(a), 60 + 50 * math.sin(a), "#7a3aa8", sw=2)
        s.circle(60, 60, 24, fill=s.rad([(0, "#c07aff"), (1, "#3a1a5a")], 0.4, 0.35, 0.7), stroke="#1a0a2a", sw=3)
        return s.text()
    if name == "lamp_0":
        s = Svg(120, 120)
        s.circle(60, 60, 58, fill=s.rad([(0, "#fff2a0", 0.6), (1, "#ffd23a", 0)]))
        s.circle(60, 60, 22, fill=s.lin([(0, "#fff0a0"), (1, "#c08a1a")]), stroke="#5a3a08", sw=4)
        s.circle(60, 60, 11, fill="#fffbe0")
        return s.text()
    raise ValueError(name)


# --------------------------------------------------------------- thumbnails

def thumb_svg(kind):
    """320x200 picture of a map or challenge arena for the map chooser and unlock dialog."""
    W, H = 320, 200
    s = Svg(W, H)
    base = {"00_green_bay": "#4cb8ae", "01_atlantis": "#3f8ac8", "02_deep_sea": "#1f3670",
            "03_ancient_throne": "#5e4f92"}[kind]
    rng = Rng(hash_str(kind) + 1)
    s.rect(0, 0, W, H, rx=22, fill=s.lin([(0, shade(base, 0.25)), (1, shade(base, -0.2))]))
    frame_in = rounded_rect_pts(0, 0, W, H, 22, 6)

    def put(pts, **st):
        q = clip_convex(pts, frame_in)
        if q:
            s.poly(q, **st)

    for i in range(5):
        y = 30 + i * 36
        pts = [(x, y + 8 * math.sin(x / 30 + i)) for x in range(0, W + 1, 16)]
        s.poly(pts, closed=False, stroke="#ffffff", sw=4, op=0.12)
    if kind == "00_green_bay":
        put(ellipse_pts(90, 160, 110, 50, 28), fill="#e8dc9a", op=0.6)
        d_grass("#5ad070")(s, 60, 150, 30, 10, rng)
        d_grass("#5ad070")(s, 270, 60, 26, 40, rng)
        d_star("#ff8a5a")(s, 250, 150, 20, -90, rng)
        rock(s, 160, 70, 34, 30, rng)
    elif kind == "01_atlantis":
        for i in range(5):
            for j in range(3):
                put(rounded_rect_pts(8 + i * 64, 8 + j * 64, 56, 56, 8, 3), fill="#5aa0d8", stroke="#2f6aa0", sw=2)
        for x in (70, 250):
            s.circle(x, 100, 34, fill=s.rad([(0, "#ffffff"), (1, "#b8c0d0")], 0.4, 0.4, 0.7), stroke="#5a6478", sw=3)
            s.circle(x, 100, 14, fill="none", stroke="#e8c05a", sw=3)
    elif kind == "02_deep_sea":
        for i in range(18):
            d_glow(["#6af0ff", "#c87aff"][i % 2])(s, rng.uni(20, 300), rng.uni(20, 180), rng.uni(2, 4), 0, rng)
        rock(s, 250, 140, 40, 34, rng, "#3a4a7a", None)
        s.circle(80, 70, 30, fill=s.rad([(0, "#6af0ff", 0.5), (1, "#6af0ff", 0)]))
    else:
        for i in range(3):
            for j in range(2):
                put(rounded_rect_pts(10 + i * 104, 10 + j * 96, 96, 86, 12, 3), fill="#6a5a9e", stroke="#3f3270", sw=3)
        s.circle(160, 100, 60, fill="#a898d0", stroke="#3f3270", sw=4)
        s.rect(135, 70, 50, 56, rx=8, fill="#c0405a", stroke="#5a3a08", sw=3)
        s.rect(130, 62, 60, 18, rx=6, fill="#ffd86a", stroke="#5a3a08", sw=3)
    # a couple of little fish to say "arena"
    for x, y, col, k in ((110, 110, "#ff8a1c", 1.0), (210, 84, "#ffd23a", 0.8)):
        b = ellipse_pts(x, y, 22 * k, 12 * k, 20)
        s.poly([(x - 18 * k, y), (x - 34 * k, y - 12 * k), (x - 34 * k, y + 12 * k)], fill=col, stroke=OUTLINE, sw=2.5)
        s.poly(b, fill=col, stroke=OUTLINE, sw=2.5)
        s.circle(x + 11 * k, y - 3 * k, 4 * k, fill="#ffffff", stroke=OUTLINE, sw=1.5)
        s.circle(x + 12 * k, y - 3 * k, 2 * k, fill=OUTLINE)
        s.line(x + 22 * k, y, x + 60 * k, y, "#dfe8f2", sw=4 * k, cap="round")
    s.rect(3, 3, W - 6, H - 6, rx=20, fill="none", stroke="#ffffff", sw=6, op=0.9)
    s.rect(1, 1, W - 2, H - 2, rx=22, fill="none", stroke=OUTLINE, sw=2)
    return s.text()
