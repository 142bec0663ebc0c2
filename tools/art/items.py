"""Arena items: trails, food, effects, hazards, buffs, crowns and indicators."""

import math
from svg import Svg, fmt, mix, shade, ink, pts_d, smooth_d, tf, OUTLINE
from geom import (clip_convex, ellipse_pts, rect_pts, rot_rect, xform, star_pts, lerp, cr_sample, corner, flat,
                  quad_pts, cubic_pts, Rng, bbox)
import fish
from font import draw_text


def heart_pts(cx, cy, r, rot=0.0, n=24):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((x / 17 * r, y / 17 * r))
    return xform(pts, cx, cy, rot)


def leaf_pts(cx, cy, r, rot):
    pts = [(-r, 0), (-r * 0.3, -r * 0.5), (r * 0.5, -r * 0.35), (r, 0), (r * 0.5, r * 0.35), (-r * 0.3, r * 0.5)]
    return xform(cr_sample(pts, True, 5), cx, cy, rot)


def bolt_pts(cx, cy, r, rot=0.0):
    pts = [(-0.1, -1), (0.45, -1), (0.1, -0.2), (0.5, -0.2), (-0.25, 1), (0.0, 0.1), (-0.4, 0.1)]
    return xform([(x * r, y * r) for x, y in pts], cx, cy, rot)


# ------------------------------------------------------------------------- trails

TRAILS = ["00_bubbles", "01_stardust", "02_ribbon", "03_flame", "04_ice", "05_rainbow", "06_hearts", "07_lightning",
          "08_ink", "09_leaves", "10_neon", "11_gold", "12_shadow"]


def _curve(n=24):
    return cubic_pts((24, 128), (62, 146), (72, 46), (126, 40), n)


def _tangent(pts, i):
    a = pts[max(0, i - 1)]
    b = pts[min(len(pts) - 1, i + 1)]
    return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))


def _streak(s, pts, col, w0, w1, op=0.5):
    """A tapered band along pts, thin at the tail (start) and wide at the head."""
    n = len(pts)
    top, bot = [], []
    for i, (x, y) in enumerate(pts):
        a = math.radians(_tangent(pts, i) + 90)
        w = lerp(w0, w1, i / (n - 1))
        top.append((x + math.cos(a) * w, y + math.sin(a) * w))
        bot.append((x - math.cos(a) * w, y - math.sin(a) * w))
    s.poly(top + list(reversed(bot)), fill=col, op=op)


def trail_svg(idx):
    s = Svg(160, 160)
    # drawn on a slightly tighter curve and enlarged, so thumbnails read at card size
    s.group("translate(80 80) scale(1.1) translate(-77 -84)")
    c = _curve()
    n = len(c)
    rng = Rng(idx + 7)
    name = TRAILS[idx]
    if idx == 0:  # bubbles
        _streak(s, c, "#bff4ff", 1, 7, 0.35)
        for i in range(0, n, 2):
            x, y = c[i]
            r = 3 + 9 * i / n
            x += (rng.random() - 0.5) * 10
            y += (rng.random() - 0.5) * 10
            s.circle(x, y, r, fill=s.rad([(0, "#ffffff", 0.1), (0.8, "#8fe8ff", 0.35), (1, "#e8fbff", 0.9)]),
                     stroke="#2a8ac8", sw=1.6)
            s.circle(x - r * 0.35, y - r * 0.35, r * 0.28, fill="#ffffff")
    elif idx == 1:  # stardust
        _streak(s, c, "#fff4b0", 1, 9, 0.5)
        _streak(s, c, "#ffffff", 0.5, 3, 0.7)
        for i in range(1, n, 2):
            x, y = c[i]
            r = 3 + 8 * i / n
            x += (rng.random() - 0.5) * 16
            y += (rng.random() - 0.5) * 16
            col = ["#fff36a", "#ffffff", "#ffd0f0", "#b8f0ff"][i % 4]
            s.poly(star_pts(x, y, r, r * 0.45, 5, -90 + i * 11), fill=col, stroke="#b8781a", sw=1.2)
    elif idx == 2:  # ribbon
        for k, col in ((0, "#ff4a8a"), (1, "#ffd0e4")):
            pts = []
            for i, (x, y) in enumerate(c):
                a = math.radians(_tangent(c, i) + 90)
                off = 7 * math.sin(i / n * math.pi * 3) * (0.3 + i / n)
                pts.append((x + math.cos(a) * off, y + math.sin(a) * off))
            w1 = 10 if k == 0 else 4
            _streak(s, pts, col, 1.5, w1, 1.0)
        s.poly(c, closed=False, stroke="#a0104a", sw=1.2, op=0.5)
    elif idx == 3:  # flame
        for col, k in (("#ff3a1a", 1.0), ("#ff9a1a", 0.7), ("#fff2a0", 0.4)):
            _streak(s, c, col, 1, 16 * k, 1.0)
            for i in range(3, n, 3):
                x, y = c[i]
                a = _tangent(c, i)
                r = (4 + 10 * i / n) * k
                fl = xform([(0, -r), (-r * 1.8, -r * 1.4), (-r * 0.6, 0), (-r * 1.8, r * 1.4), (0, r), (r * 0.8, 0)], x, y, a)
                s.smooth(fl, fill=col)
    elif idx == 4:  # ice
        _streak(s, c, "#bff4ff", 1, 10, 0.6)
        _streak(s, c, "#ffffff", 0.5, 4, 0.9)
        for i in range(2, n, 4):
            x, y = c[i]
            r = 4 + 8 * i / n
            x += (rng.random() - 0.5) * 14
            y += (rng.random() - 0.5) * 14
            for a in (0, 60, 120):
                dx, dy = r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
                s.line(x - dx, y - dy, x + dx, y + dy, "#2a8ac8", sw=3.4)
                s.line(x - dx, y - dy, x + dx, y + dy, "#ffffff", sw=1.6)
    elif idx == 5:  # rainbow
        cols = ["#ff3a3a", "#ff9a1a", "#ffe02a", "#3ad85a", "#3aa0ff", "#9a5aff"]
        for k, col in enumerate(cols):
            off = (k - 2.5) * 4.2
            pts = []
            for i, (x, y) in enumerate(c):
                a = math.radians(_tangent(c, i) + 90)
                o = off * (0.15 + 0.85 * i / (n - 1))
                pts.append((x + math.cos(a) * o, y + math.sin(a) * o))
            s.poly(pts, closed=False, stroke=col, sw=1 + 4.2 * 1.0, cap="round")
        s.poly(c[n // 2:], closed=False, stroke="#ffffff", sw=2, op=0.5, cap="round")
    elif idx == 6:  # hearts
        _streak(s, c, "#ffb0d0", 1, 6, 0.4)
        for i in range(1, n, 3):
            x, y = c[i]
            r = 4 + 10 * i / n
            x += (rng.random() - 0.5) * 10
            y += (rng.random() - 0.5) * 10
            s.poly(heart_pts(x, y, r, (rng.random() - 0.5) * 40), fill=["#ff3a7a", "#ff7ab0", "#ff5a5a"][i % 3],
                   stroke="#8a1040", sw=1.6)
            s.circle(x - r * 0.35, y - r * 0.3, r * 0.18, fill="#ffffff", op=0.9)
    elif idx == 7:  # lightning
        pts = []
        for i in range(0, n, 3):
            x, y = c[i]
            a = math.radians(_tangent(c, i) + 90)
            o = (8 if (i // 3) % 2 else -8) * (0.3 + i / n)
            pts.append((x + math.cos(a) * o, y + math.sin(a) * o))
        pts.append(c[-1])
        s.poly(pts, closed=False, stroke="#7af0ff", sw=12, op=0.35)
        s.poly(pts, closed=False, stroke=OUTLINE, sw=7)
        s.poly(pts, closed=False, stroke="#fff36a", sw=4.5)
        s.poly(pts, closed=False, stroke="#ffffff", sw=1.6)
        for i in (2, 5):
            x, y = pts[i]
            s.poly([(x, y), (x + 8, y + 10), (x + 3, y + 12), (x + 10, y + 22)], closed=False, stroke="#fff36a", sw=2)
    elif idx == 8:  # ink
        for i in range(0, n, 2):
            x, y = c[i]
            r = 3 + 11 * i / n
            x += (rng.random() - 0.5) * 12
            y += (rng.random() - 0.5) * 12
            blob = [(x + r * (0.8 + 0.3 * rng.random()) * math.cos(a), y + r * (0.8 + 0.3 * rng.random()) * math.sin(a))
                    for a in [2 * math.pi * k / 7 for k in range(7)]]
            s.smooth(blob, fill=["#2a1a3a", "#3a2a5a", "#1a1028"][i % 3], op=0.9)
        for i in range(4, n, 6):
            x, y = c[i]
            s.circle(x - 3, y - 3, 2.5, fill="#8a7aaa", op=0.8)
    elif idx == 9:  # leaves
        _streak(s, c, "#b8f08a", 1, 5, 0.4)
        for i in range(1, n, 3):
            x, y = c[i]
            r = 5 + 9 * i / n
            x += (rng.random() - 0.5) * 14
            y += (rng.random() - 0.5) * 14
            rot = rng.random() * 360
            col = ["#3ac85a", "#8ae03a", "#1a9a4a"][i % 3]
            lp = leaf_pts(x, y, r, rot)
            s.poly(lp, fill=col, stroke="#0f5a2a", sw=1.5)
            a = math.radians(rot)
            s.line(x - r * 0.8 * math.cos(a), y - r * 0.8 * math.sin(a), x + r * 0.8 * math.cos(a), y + r * 0.8 * math.sin(a),
                   "#0f5a2a", sw=1, op=0.8)
    elif idx == 10:  # neon
        for col, off in (("#ff2ad8", -5), ("#2af8ff", 5)):
            pts = []
            for i, (x, y) in enumerate(c):
                a = math.radians(_tangent(c, i) + 90)
                o = off * (0.2 + 0.8 * i / (n - 1))
                pts.append((x + math.cos(a) * o, y + math.sin(a) * o))
            s.poly(pts, closed=False, stroke=col, sw=11, op=0.25, cap="round")
            s.poly(pts, closed=False, stroke=col, sw=5, cap="round")
            s.poly(pts, closed=False, stroke="#ffffff", sw=1.8, cap="round")
    elif idx == 11:  # gold
        _streak(s, c, "#ffe27a", 1, 9, 0.55)
        for i in range(2, n, 3):
            x, y = c[i]
            r = 3 + 7 * i / n
            x += (rng.random() - 0.5) * 12
            y += (rng.random() - 0.5) * 12
            s.ellipse(x, y, r, r * 0.9, fill=s.lin([(0, "#fff6b0"), (0.5, "#ffc62a"), (1, "#c0780a")]), stroke="#7a4a06",
                      sw=1.4)
            s.ellipse(x, y, r * 0.55, r * 0.5, fill="none", stroke="#a86a0a", sw=1, op=0.8)
        for i in (8, 16, 22):
            x, y = c[i]
            s.poly(star_pts(x + 8, y - 10, 5, 1.5, 4, 0), fill="#ffffff")
    elif idx == 12:  # shadow
        for i in range(0, n, 2):
            x, y = c[i]
            r = 4 + 12 * i / n
            x += (rng.random() - 0.5) * 8
            y += (rng.random() - 0.5) * 8
            s.circle(x, y, r, fill=s.rad([(0, "#5a2a8a", 0.8), (0.6, "#2a1040", 0.6), (1, "#120818", 0)]))
        _streak(s, c, "#1a0c28", 1, 6, 0.8)
        for i in (10, 18):
            x, y = c[i]
            s.circle(x + 4, y + 6, 2, fill="#d08aff")
    s.end()
    return s.text()


# ------------------------------------------------------------------------- food

SUSHI = ["00_salmon_nigiri", "01_tuna_nigiri", "02_maki", "03_tamago", "04_ebi", "05_ikura", "06_onigiri"]


def _rice(s, cx, cy, w, h):
    s.ellipse(cx, cy, w, h, fill=s.lin([(0, "#ffffff"), (1, "#e4e0d4")]), stroke=OUTLINE, sw=3)
    for i in range(7):
        a = i * 0.9
        s.ellipse(cx + math.cos(a) * w * 0.6, cy + math.sin(a) * h * 0.5, 3, 1.8, fill="#d0ccc0", op=0.8)


def sushi_svg(idx):
    s = Svg(100, 100)
    s.ellipse(50, 80, 38, 8, fill="#000000", op=0.18)
    if idx in (0, 1, 4):
        _rice(s, 50, 62, 36, 16)
        if idx == 0:
            top, lines = "#ff8a5a", "#ffd0b8"
        elif idx == 1:
            top, lines = "#e8304a", "#ff8a9a"
        else:
            top, lines = "#ff7a4a", "#ffffff"
        pts = [(12, 56), (20, 38), (50, 30), (80, 34), (90, 50), (82, 60), (50, 56), (20, 62)]
        s.smooth(pts, fill=s.lin([(0, shade(top, 0.25)), (1, shade(top, -0.1))]), stroke=OUTLINE, sw=3)
        for k in range(4):
            x = 26 + k * 15
            s.path("M%s %sQ%s %s %s %s" % (fmt(x), fmt(38), fmt(x + 6), fmt(46), fmt(x + 2), fmt(56)), stroke=lines, sw=3,
                   cap="round", op=0.9)
        if idx == 4:  # shrimp tail
            s.poly([(84, 42), (98, 30), (96, 46), (92, 52)], fill="#ff5a2a", stroke=OUTLINE, sw=2.5)
        s.ellipse(40, 38, 12, 4, fill="#ffffff", op=0.4)
    elif idx == 2:  # maki roll
        s.ellipse(50, 64, 34, 18, fill="#1f3a28", stroke=OUTLINE, sw=3)
        s.rect(16, 40, 68, 24, fill="#1f3a28")
        s.line(16, 40, 16, 64, OUTLINE, sw=3)
        s.line(84, 40, 84, 64, OUTLINE, sw=3)
        s.ellipse(50, 40, 34, 18, fill="#2a4a34", stroke=OUTLINE, sw=3)
        s.ellipse(50, 40, 27, 13, fill="#ffffff")
        s.ellipse(50, 40, 12, 6.5, fill="#ff7a4a")
        s.circle(44, 38, 3.2, fill="#5ac85a")
        s.circle(57, 42, 2.6, fill="#ffe04a")
    elif idx == 3:  # tamago
        _rice(s, 50, 64, 36, 15)
        s.rect(14, 34, 72, 24, rx=6, fill=s.lin([(0, "#fff4a0"), (1, "#ffc82a")]), stroke=OUTLINE, sw=3)
        s.line(18, 44, 82, 44, "#e8a81a", sw=2, op=0.7)
        s.rect(42, 30, 16, 38, rx=2, fill="#1f3a28", stroke=OUTLINE, sw=2.5)
    elif idx == 5:  # ikura gunkan
        s.ellipse(50, 66, 34, 16, fill="#1f3a28", stroke=OUTLINE, sw=3)
        s.rect(16, 44, 68, 22, fill="#1f3a28")
        s.line(16, 44, 16, 66, OUTLINE, sw=3)
        s.line(84, 44, 84, 66, OUTLINE, sw=3)
        s.ellipse(50, 44, 34, 16, fill="#2a4a34", stroke=OUTLINE, sw=3)
        for i, (x, y) in enumerate([(36, 42), (48, 38), (60, 41), (42, 48), (55, 48), (66, 46), (30, 47), (50, 44)]):
            s.circle(x, y - 4, 6, fill=s.rad([(0, "#ffd0a0"), (0.5, "#ff6a1a"), (1, "#c0300a")], 0.35, 0.35, 0.7),
                     stroke="#8a200a", sw=1.2)
            s.circle(x - 2, y - 6, 1.6, fill="#ffffff")
    elif idx == 6:  # onigiri
        tri = cr_sample([(50, 16), (86, 74), (14, 74)], True, 8)
        s.poly(tri, fill=s.lin([(0, "#ffffff"), (1, "#e4e0d4")]), stroke=OUTLINE, sw=3)
        s.rect(34, 56, 32, 22, rx=3, fill="#1f3a28", stroke=OUTLINE, sw=2.5)
        s.circle(42, 46, 2.4, fill=OUTLINE)
        s.circle(58, 46, 2.4, fill=OUTLINE)
        s.path("M46 51Q50 55 54 51", stroke=OUTLINE, sw=2, cap="round")
        s.ellipse(37, 50, 3.5, 2, fill="#ff8aa0", op=0.7)
        s.ellipse(63, 50, 3.5, 2, fill="#ff8aa0", op=0.7)
    return s.text()


def energy_svg():
    s = Svg(120, 120)
    s.circle(60, 60, 58, fill=s.rad([(0, "#fff7a0", 0.9), (0.45, "#38e0ff", 0.45), (1, "#38e0ff", 0)]))
    s.circle(60, 60, 30, fill=s.rad([(0, "#ffffff"), (0.5, "#8ff4ff"), (1, "#1a9ae8")], 0.4, 0.35, 0.7),
             stroke="#0a3a7a", sw=3.5)
    s.poly(bolt_pts(61, 60, 20, 8), fill=s.lin([(0, "#ffffff"), (1, "#ffd21a")]), stroke="#7a4a06", sw=2.4)
    s.ellipse(50, 45, 10, 5, fill="#ffffff", op=0.55, )
    for a in (20, 140, 260):
        x, y = 60 + 44 * math.cos(math.radians(a)), 60 + 44 * math.sin(math.radians(a))
        s.poly(star_pts(x, y, 6, 1.6, 4, 0), fill="#ffffff")
    return s.text()


def bone_svg(fade=False):
    s = Svg(200, 100)
    if fade:
        # the fish's ghost drifting up as the remains fade
        sp = dict(fish.SKINS[0])
        body = fish.Body(dict(sp, xj=58, xs=186, cy=50, Ht=30, Hb=28))
        s.poly(body.poly, fill=s.lin([(0, "#ffffff", 0.9), (1, "#bfe8ff", 0.5)]), stroke="#ffffff", sw=3, op=0.8)
        s.poly([(60, 50), (22, 22), (34, 50), (22, 78)], fill="#e8f8ff", stroke="#ffffff", sw=3, op=0.7)
        s.circle(160, 42, 6, fill="#3a5a8a", op=0.7)
        s.circle(150, 41, 6, fill="#3a5a8a", op=0.7)
        s.path("M146 60Q153 56 160 60", stroke="#3a5a8a", sw=2.4, cap="round", op=0.7)
        return s.text()
    bone, boned = "#fbf6ea", "#b8ab90"
    # spine
    s.line(40, 50, 150, 50, OUTLINE, sw=9)
    s.line(40, 50, 150, 50, bone, sw=5)
    for i in range(7):
        x = 58 + i * 13
        h = 24 - abs(i - 3) * 2.5
        for sgn in (-1, 1):
            d = "M%s 50Q%s %s %s %s" % (fmt(x), fmt(x - 2), fmt(50 + sgn * h * 0.6), fmt(x - 8), fmt(50 + sgn * h))
            s.path(d, stroke=OUTLINE, sw=7, cap="round")
            s.path(d, stroke=bone, sw=3.4, cap="round")
    # tail
    s.poly([(44, 50), (14, 26), (24, 50), (14, 74)], fill=bone, stroke=OUTLINE, sw=3)
    s.line(40, 50, 22, 36, boned, sw=1.5)
    s.line(40, 50, 22, 64, boned, sw=1.5)
    # skull
    sk = cr_sample([(146, 30), (176, 32), (194, 50), (178, 68), (146, 70), (138, 50)], True, 6)
    s.poly(sk, fill=s.lin([(0, "#ffffff"), (1, "#e0d6c0")]), stroke=OUTLINE, sw=3.5)
    s.circle(168, 46, 8, fill=OUTLINE)
    s.path("M163 41L173 51M173 41L163 51", stroke="#fbf6ea", sw=2.4, cap="round")
    s.path("M182 60L192 56", stroke=OUTLINE, sw=2.4, cap="round")
    s.path("M150 36Q144 50 150 64", stroke=boned, sw=2.4, cap="round")
    return s.text()


# ------------------------------------------------------------------------- effects

def blood_svg():
    s = Svg(200, 200)
    rng = Rng(99)
    red = s.rad([(0, "#ff4a5a"), (0.6, "#d81a2e"), (1, "#8a0a1a")], 0.4, 0.4, 0.7)
    pts = []
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 52 if i % 2 == 0 else 34 + 8 * rng.random()
        pts.append((100 + r * math.cos(a), 100 + r * math.sin(a)))
    s.smooth(pts, fill=red, stroke="#5a0410", sw=3)
    for i in range(9):
        a = 2 * math.pi * (i + 0.3) / 9
        r = 66 + 22 * rng.random()
        x, y = 100 + r * math.cos(a), 100 + r * math.sin(a)
        rr = 5 + 7 * rng.random()
        s.circle(x, y, rr, fill=red, stroke="#5a0410", sw=2.4)
        s.circle(x - rr * 0.3, y - rr * 0.3, rr * 0.3, fill="#ffffff", op=0.5)
    s.ellipse(84, 82, 18, 9, fill="#ffffff", op=0.35, )
    return s.text()


def drop_svg(k):
    s = Svg(40, 40)
    if k == 0:
        s.circle(20, 20, 14, fill=s.rad([(0, "#ff5a6a"), (1, "#a80a1a")], 0.4, 0.4, 0.7), stroke="#5a0410", sw=2)
    elif k == 1:
        pts = cr_sample([(20, 4), (32, 24), (20, 36), (8, 24)], True, 6)
        s.poly(pts, fill=s.rad([(0, "#ff5a6a"), (1, "#a80a1a")], 0.4, 0.55, 0.7), stroke="#5a0410", sw=2)
    else:
        pts = [(20 + (14 if i % 2 == 0 else 9) * math.cos(2 * math.pi * i / 10),
                20 + (14 if i % 2 == 0 else 9) * math.sin(2 * math.pi * i / 10)) for i in range(10)]
        s.smooth(pts, fill=s.rad([(0, "#ff5a6a"), (1, "#a80a1a")], 0.4, 0.4, 0.7), stroke="#5a0410", sw=2)
    s.circle(15, 15, 3.5, fill="#ffffff", op=0.6)
    return s.text()


def particle_svg(kind):
    """White particle sprites; the particle system tints them."""
    s = Svg(64, 64)
    if kind == "soft":
        s.circle(32, 32, 31, fill=s.rad([(0, "#ffffff", 1), (0.5, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    elif kind == "bubble":
        s.circle(32, 32, 26, fill=s.rad([(0, "#ffffff", 0.05), (0.8, "#ffffff", 0.25), (1, "#ffffff", 0.9)]),
                 stroke="#ffffff", sw=3)
        s.ellipse(23, 22, 7, 4.5, fill="#ffffff", op=0.9)
    elif kind == "star":
        s.poly(star_pts(32, 33, 29, 12, 5), fill="#ffffff")
    elif kind == "spark":
        s.poly(star_pts(32, 32, 30, 6, 4, 0), fill="#ffffff")
        s.circle(32, 32, 10, fill=s.rad([(0, "#ffffff"), (1, "#ffffff", 0)]))
    elif kind == "heart":
        s.poly(heart_pts(32, 34, 28), fill="#ffffff")
    elif kind == "smoke":
        for x, y, r in ((24, 36, 18), (40, 34, 17), (32, 24, 16)):
            s.circle(x, y, r, fill=s.rad([(0, "#ffffff", 0.9), (1, "#ffffff", 0)]))
    elif kind == "ring":
        s.circle(32, 32, 26, fill="none", stroke="#ffffff", sw=6)
    elif kind == "leaf":
        s.poly(leaf_pts(32, 32, 28, -30), fill="#ffffff")
    elif kind == "flake":
        for a in (0, 60, 120):
            dx, dy = 27 * math.cos(math.radians(a)), 27 * math.sin(math.radians(a))
            s.line(32 - dx, 32 - dy, 32 + dx, 32 + dy, "#ffffff", sw=6)
    elif kind == "coin":
        s.ellipse(32, 32, 24, 26, fill="#ffffff")
        s.ellipse(32, 32, 14, 16, fill="none", stroke="#d8d8d8", sw=3)
    elif kind == "bolt":
        s.poly(bolt_pts(32, 32, 28, 10), fill="#ffffff")
    return s.text()


PARTICLES = ["soft", "bubble", "star", "spark", "heart", "smoke", "ring", "leaf", "flake", "coin", "bolt"]


def shield_bubble_svg():
    s = Svg(260, 260)
    s.circle(130, 130, 124, fill=s.rad([(0, "#8ff4ff", 0.05), (0.72, "#5ad8ff", 0.16), (0.93, "#8ff4ff", 0.55),
                                        (1, "#e8fdff", 0.9)]))
    s.circle(130, 130, 124, fill="none", stroke="#c8faff", sw=4, op=0.9)
    s.circle(130, 130, 118, fill="none", stroke="#2ab0e8", sw=2, op=0.6)
    s.path("M52 96A86 86 0 0 1 118 44", stroke="#ffffff", sw=10, cap="round", op=0.85)
    s.circle(60, 120, 6, fill="#ffffff", op=0.8)
    s.path("M208 170A86 86 0 0 1 170 208", stroke="#ffffff", sw=5, cap="round", op=0.5)
    return s.text()


def eclipse_svg():
    # A quarter of the screen: nothing but a smooth gradient, it is stretched to the screen as sharp.
    s = Svg(480, 270)
    g = s.rad([(0, "#050410", 0), (0.28, "#050410", 0), (0.5, "#050410", 0.75), (0.75, "#050410", 0.94),
               (1, "#050410", 0.97)], 240, 135, 275, user=True)
    s.rect(0, 0, 480, 270, fill=g)
    return s.text()


# ------------------------------------------------------------------------- hazards

def mine_svg(red=False):
    s = Svg(120, 120)
    body = ["#e8eef4", "#a8b4c2", "#5a6676"] if not red else ["#ffd0c0", "#ff4a2a", "#8a0a0a"]
    # chain stub
    for i in range(8):
        a = 2 * math.pi * i / 8
        x, y = 60 + 44 * math.cos(a), 60 + 44 * math.sin(a)
        x1, y1 = 60 + 30 * math.cos(a), 60 + 30 * math.sin(a)
        s.line(x1, y1, x, y, OUTLINE, sw=9, cap="round")
        s.line(x1, y1, x, y, body[1], sw=5, cap="round")
        s.circle(x, y, 6, fill=s.lin([(0, body[0]), (1, body[2])]), stroke=OUTLINE, sw=2.5)
    s.circle(60, 60, 34, fill=s.rad([(0, body[0]), (0.55, body[1]), (1, body[2])], 0.38, 0.35, 0.75),
             stroke=OUTLINE, sw=3.5)
    s.ellipse(60, 60, 34, 8, fill="none", stroke=OUTLINE, sw=2, op=0.5)
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.3
        s.circle(60 + 24 * math.cos(a), 60 + 8 * math.sin(a), 2, fill=OUTLINE, op=0.6)
    s.ellipse(48, 46, 11, 6, fill="#ffffff", op=0.6)
    light = "#ffe04a" if not red else "#ffffff"
    if red:
        s.circle(60, 60, 58, fill=s.rad([(0, "#ff2a1a", 0), (0.6, "#ff2a1a", 0), (0.85, "#ff2a1a", 0.35), (1, "#ff2a1a", 0)]))
    s.circle(60, 60, 7, fill=s.rad([(0, "#ffffff"), (1, light)]), stroke=OUTLINE, sw=2)
    return s.text()


def explosion_svg(frame):
    s = Svg(500, 500)
    c = 250
    rng = Rng(40 + frame)
    R = [90, 170, 225, 240][frame]
    if frame <= 2:
        s.circle(c, c, R * 1.1, fill=s.rad([(0, "#ffffff", 0.9), (0.35, "#fff07a", 0.8), (0.7, "#ff8a1a", 0.5),
                                            (1, "#ff3a1a", 0)]))
        n = 12
        pts = []
        for i in range(2 * n):
            a = 2 * math.pi * i / (2 * n)
            r = R * (0.95 if i % 2 == 0 else 0.68 + 0.1 * rng.random())
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
        s.smooth(pts, fill=s.rad([(0, "#ffffff"), (0.3, "#fff07a"), (0.65, "#ffa01a"), (1, "#e8401a")]),
                 stroke="#8a1a0a" if frame else None, sw=5)
        inner = [(c + (p[0] - c) * 0.55, c + (p[1] - c) * 0.55) for p in pts]
        s.smooth(inner, fill=s.rad([(0, "#ffffff"), (0.6, "#fff6b0"), (1, "#ffd23a")]))
    if frame >= 2:
        # smoke puffs ring
        k = 1.0 if frame == 2 else 1.15
        for i in range(10):
            a = 2 * math.pi * (i + 0.5 * frame) / 10
            r = R * 0.8 * (1.0 if frame == 2 else 0.95)
            x, y = c + r * math.cos(a), c + r * math.sin(a)
            pr = (30 if frame == 2 else 34) + 8 * rng.random()
            if frame == 2:
                s.circle(x, y, pr, fill=s.rad([(0, "#8a7a8a"), (0.7, "#5a4a5a"), (1, "#3a2a3a")], 0.4, 0.35, 0.7),
                         stroke="#2a1a2a", sw=4, op=0.9)
            else:
                s.circle(x, y, pr * 1.3, fill=s.rad([(0, "#b0a0b0", 0.8), (0.6, "#7a6a7a", 0.5), (1, "#5a4a5a", 0)]))
    if frame == 3:
        s.circle(c, c, R * 0.95, fill="none", stroke="#fff6b0", sw=8, op=0.6)
        s.circle(c, c, R * 0.5, fill=s.rad([(0, "#ffb84a", 0.6), (1, "#ff6a1a", 0)]))
    if frame in (1, 2):
        for i in range(8):
            a = 2 * math.pi * (i + 0.25) / 8
            r0, r1 = R * 0.95, R * (1.1 + 0.1 * frame)
            s.poly([(c + r0 * math.cos(a - 0.05), c + r0 * math.sin(a - 0.05)), (c + r1 * math.cos(a), c + r1 * math.sin(a)),
                    (c + r0 * math.cos(a + 0.05), c + r0 * math.sin(a + 0.05))], fill="#fff07a", stroke="#8a1a0a", sw=3)
    return s.text()


def warning_line_svg():
    W, H = 2000, 64
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.lin([(0, "#ff2a2a", 0), (0.3, "#ff2a2a", 0.35), (0.5, "#ff4a3a", 0.55),
                                   (0.7, "#ff2a2a", 0.35), (1, "#ff2a2a", 0)]))
    s.rect(0, 12, W, 4, fill="#ffe0d0", op=0.8)
    s.rect(0, H - 16, W, 4, fill="#ffe0d0", op=0.8)
    for i in range(50):
        x = i * 40
        s.poly([(x + 4, 44), (x + 20, 20), (x + 32, 20), (x + 16, 44)], fill="#ffffff", op=0.55)
    for i in range(10):
        x = 100 + i * 200
        s.rect(x - 4, 16, 8, 22, rx=4, fill="#ffffff")
        s.circle(x, 46, 4.5, fill="#ffffff")
    return s.text()


def monster_svg():
    """The ancient monster: a giant leviathan, drawn facing LEFT (the way its template swims)."""
    W, H = 1000, 440
    sp = fish.S(name="monster", size=500, xj=230, xs=990, cy=246, Ht=140, Hb=160, p=0.62, ped=0.28, n=2.4, m=2.4,
                m2=1.3, nose_dy=-10,
                back="#1e2a40", side="#34506a", belly="#7a9a9a", fin="#2a3a52",
                tail=dict(kind="forked", L=90, H=68, col="#243248"),
                dorsal=[dict(kind="spiny", t0=0.05, t1=0.7, h=30, col="#3a4a66", n=9)],
                anal=[dict(kind="round", t0=0.1, t1=0.3, h=24, col="#2a3a52")],
                pect=dict(kind="fan", L=90, H=70, t=0.5, v=0.62, col="#2f4460"),
                pattern=[("spots", 30, "#4a6a80", 4, 9, 0.05, 0.95, 0.1, 0.55, 0.45),
                         ("spots", 10, "#8aa8a8", 3, 6, 0.2, 0.8, 0.08, 0.3, 0.35)],
                eye=dict(t=0.82, v=0.28, r=18, style="glow", iris="#ff3a1a"), mouth=None, gill=0.66)
    body = fish.Body(sp)
    u = 2.5
    s = Svg(W, H)
    s.group("translate(%d 0) scale(-1 1)" % W)
    jx, jy = body.joint()
    fish.draw_tail(s, sp, body, jx, jy)
    fish.draw_body_fins(s, sp, body, None, u)
    fish.body_items(s, sp, body, u)
    # gaping jaws full of teeth
    sx, sy = body.snout()
    x0, top = sx + 2, sy - 6
    Wm, D = 300, 120
    mouth = [(x0, top - 30)] + [(x0 - Wm * a, top - 30 + (D * 0.15) * math.sin(math.pi * a)) for a in
                                [i / 12 for i in range(1, 13)]]
    mouth += [(x0 - Wm * a, top + D * math.sin(math.pi * a ** 0.7) * (1 - 0.3 * a)) for a in [i / 12 for i in range(12, 0, -1)]]
    s.poly(mouth, fill="#3a0614", stroke=OUTLINE, sw=8)
    s.ellipse(x0 - Wm * 0.45, top + D * 0.45, Wm * 0.22, D * 0.25, fill="#9a1a34")
    for i in range(11):
        a = (i + 0.5) / 11
        x = x0 - Wm * a * 0.95
        y = top - 30 + (D * 0.15) * math.sin(math.pi * a)
        s.poly([(x - 9, y), (x + 9, y), (x, y + 28)], fill="#fffbea", stroke=OUTLINE, sw=3)
        yb = top + D * math.sin(math.pi * a ** 0.7) * (1 - 0.3 * a)
        if i % 2 == 0:
            s.poly([(x - 8, yb), (x + 8, yb), (x + 2, yb - 24)], fill="#fffbea", stroke=OUTLINE, sw=3)
    # barnacles and glowing runes of age
    for t, v in ((0.3, 0.2), (0.45, 0.15), (0.38, 0.32), (0.56, 0.1)):
        x, y = body.at(t, v)
        s.circle(x, y, 12, fill="#c8c0a8", stroke=OUTLINE, sw=3)
        s.circle(x, y, 5, fill="#5a5040")
    for t in (0.22, 0.3, 0.38):
        x, y = body.at(t, 0.42)
        s.path("M%s %sQ%s %s %s %s" % (fmt(x - 8), fmt(y - 40), fmt(x + 14), fmt(y), fmt(x - 8), fmt(y + 40)),
               stroke=OUTLINE, sw=5, cap="round", op=0.5)
    ex, ey = body.at(0.82, 0.28)
    s.circle(ex, ey, 70, fill=s.rad([(0, "#ff3a1a", 0.5), (1, "#ff3a1a", 0)]))
    fish.eye(s, ex, ey, 34, u, "angry", "#ff3a1a", lid=sp["back"])
    _, (rx, ry) = fish.pect_geom(sp, body)
    fish.draw_pect(s, sp, body, rx, ry)
    s.end()
    return s.text()


# ------------------------------------------------------------------------- buffs

BUFF_COL = {"shield": "#3ab0ff", "speed": "#ffd21a", "magnet": "#ff4a5a"}


def buff_icon_svg(kind):
    s = Svg(96, 96)
    if kind == "shield":
        pts = cr_sample([(48, 8), (82, 20), (78, 56), (48, 88), (18, 56), (14, 20)], True, 6)
        s.poly(pts, fill=s.lin([(0, "#8fe8ff"), (0.5, "#2a8ae8"), (1, "#1a3aa8")]), stroke=OUTLINE, sw=4)
        inner = [(48 + (x - 48) * 0.72, 48 + (y - 48) * 0.72 - 1) for x, y in pts]
        s.poly(inner, fill="none", stroke="#e8fbff", sw=3, op=0.8)
        s.poly(star_pts(48, 46, 17, 7, 5), fill=s.lin([(0, "#ffffff"), (1, "#ffd84a")]), stroke="#7a4a06", sw=2)
    elif kind == "speed":
        for i, y in enumerate((30, 48, 66)):
            s.line(8 + i * 4, y, 30 + i * 2, y, "#ffffff", sw=5, op=0.85)
            s.line(8 + i * 4, y, 30 + i * 2, y, OUTLINE, sw=1, op=0.0)
        s.poly(bolt_pts(56, 48, 38, 12), fill=s.lin([(0, "#fff9c0"), (0.5, "#ffd21a"), (1, "#ff8a1a")]), stroke=OUTLINE,
               sw=4)
        s.poly(bolt_pts(53, 44, 16, 12), fill="#ffffff", op=0.5)
    elif kind == "magnet":
        d = "M22 18L22 52A26 26 0 0 0 74 52L74 18"
        s.path(d, stroke=OUTLINE, sw=26, cap="butt")
        s.path(d, stroke="#ff3a4a", sw=19, cap="butt")
        s.path("M26 24L26 52A22 22 0 0 0 34 68", stroke="#ff9aa0", sw=4, cap="round", op=0.8)
        for x in (22, 74):
            s.rect(x - 12.5, 8, 25, 16, rx=2, fill=s.lin([(0, "#ffffff"), (1, "#a8b4c2")]), stroke=OUTLINE, sw=3.5)
        for ang in (-60, -90, -120):
            pass
    return s.text()


def buff_bubble_svg(kind):
    col = BUFF_COL[kind]
    s = Svg(160, 160)
    s.circle(80, 80, 76, fill=s.rad([(0, col, 0.12), (0.7, col, 0.25), (0.92, col, 0.6), (1, shade(col, 0.6), 0.95)]))
    s.circle(80, 80, 76, fill="none", stroke=shade(col, 0.7), sw=4)
    s.circle(80, 80, 71, fill="none", stroke=shade(col, -0.3), sw=2, op=0.6)
    s.path("M30 62A54 54 0 0 1 70 28", stroke="#ffffff", sw=8, cap="round", op=0.85)
    s.circle(34, 80, 5, fill="#ffffff", op=0.8)
    return s.text()


def buff_effect_svg(kind):
    col = BUFF_COL[kind]
    if kind == "shield":
        # a burst of light as the shield snaps on
        s = Svg(260, 260)
        s.circle(130, 130, 126, fill=s.rad([(0, col, 0), (0.6, col, 0.1), (0.85, "#bff4ff", 0.7), (1, "#bff4ff", 0)]))
        for i in range(12):
            a = 2 * math.pi * i / 12
            s.poly([(130 + 96 * math.cos(a - 0.04), 130 + 96 * math.sin(a - 0.04)),
                    (130 + 126 * math.cos(a), 130 + 126 * math.sin(a)),
                    (130 + 96 * math.cos(a + 0.04), 130 + 96 * math.sin(a + 0.04))], fill="#ffffff", op=0.8)
        for i in range(6):
            a = 2 * math.pi * (i + 0.5) / 6
            s.poly(star_pts(130 + 108 * math.cos(a), 130 + 108 * math.sin(a), 9, 2.5, 4, 0), fill="#ffffff")
        return s.text()
    if kind == "speed":
        # wind streaks streaming back from the fish (fish faces right, centred)
        s = Svg(260, 260)
        for i, (y, x0, ln, w) in enumerate(((70, 60, 90, 5), (100, 20, 110, 6), (130, 0, 120, 7), (160, 24, 104, 6),
                                            (190, 64, 86, 5))):
            s.line(x0, y, x0 + ln, y, col, sw=w + 6, op=0.35)
            s.line(x0, y, x0 + ln, y, "#ffffff", sw=w, op=0.9)
        s.path("M150 40Q230 130 150 220", stroke=col, sw=6, cap="round", op=0.6)
        s.path("M170 60Q236 130 170 200", stroke="#ffffff", sw=3, cap="round", op=0.7)
        return s.text()
    # magnet: field rings pulling inward
    s = Svg(400, 400)
    for r, op in ((190, 0.35), (150, 0.5), (110, 0.65)):
        s.dashed_circle(200, 200, r, 22, 16, stroke=col, sw=5, op=op)
    s.circle(200, 200, 196, fill=s.rad([(0, col, 0), (0.75, col, 0.06), (1, col, 0.2)]))
    for i in range(8):
        a = 2 * math.pi * i / 8
        x, y = 200 + 170 * math.cos(a), 200 + 170 * math.sin(a)
        tri = xform([(-10, -8), (6, 0), (-10, 8)], x, y, math.degrees(a) + 180)
        s.poly(tri, fill="#ffffff", stroke=col, sw=2, op=0.85)
    return s.text()


# ------------------------------------------------------------------------- crowns, indicators

CROWN = [("gold", [(0, "#fffbd0"), (0.4, "#ffd23a"), (1, "#b87a08")], "#ff3a4a"),
         ("silver", [(0, "#ffffff"), (0.4, "#d8e2ec"), (1, "#7a8898")], "#3ab0ff"),
         ("bronze", [(0, "#ffe0c0"), (0.4, "#e0944a"), (1, "#8a4a18")], "#3ad870")]


def crown_svg(i):
    _, stops, gemc = CROWN[i]
    s = Svg(80, 64)
    pts = flat([(10, 54), corner((6, 18)), (22, 32), corner((30, 10)), (40, 28), corner((50, 10)), (58, 32),
                corner((74, 18)), (70, 54)])
    s.poly(pts, fill=s.lin(stops), stroke=OUTLINE, sw=3.5)
    s.rect(8, 46, 64, 12, rx=4, fill=s.lin(stops), stroke=OUTLINE, sw=3)
    for x, y in ((6, 18), (30, 10), (50, 10), (74, 18)):
        s.circle(x, y, 4.5, fill=s.lin(stops), stroke=OUTLINE, sw=2.5)
    for x in (24, 40, 56):
        s.circle(x, 52, 3.4, fill=gemc if x == 40 else "#ffffff", stroke=OUTLINE, sw=1.5)
    s.path("M14 40L24 34", stroke="#ffffff", sw=3, cap="round", op=0.7)
    if i == 0:
        s.poly(star_pts(40, 34, 6, 2.5, 5), fill="#ffffff", op=0.9)
    return s.text()


def indicator_svg(danger=False):
    """Off-screen arrow, pointing UP (+y is the game's rotation 0)."""
    s = Svg(64, 64)
    col = ["#3ad0ff", "#1a6ac8"] if not danger else ["#ff5a4a", "#b8100a"]
    pts = cr_sample(flat([corner((32, 4)), (58, 44), (48, 54), (32, 44), (16, 54), (6, 44)]), True, 6)
    s.poly(pts, fill=s.lin([(0, shade(col[0], 0.35)), (1, col[1])]), stroke=OUTLINE, sw=4)
    if danger:
        s.rect(29, 18, 6, 14, rx=3, fill="#ffffff")
        s.circle(32, 38, 3.4, fill="#ffffff")
    else:
        s.path("M22 30L32 16", stroke="#ffffff", sw=4, cap="round", op=0.7)
    return s.text()
