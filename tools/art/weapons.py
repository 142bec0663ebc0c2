"""The 20 weapon families x 3 levels. Every blade points RIGHT; its base (the mount that sits on
the snout) is at the left-middle of the picture. Level 2 is bigger, more ornate and glows;
families 15-17 are legendary: gold, runes and an aura at every level."""

import math
from svg import Svg, fmt, mix, shade, ink, pts_d, OUTLINE
from geom import (clip_convex, ellipse_pts, rect_pts, rot_rect, xform, star_pts, lerp, cr_sample, corner, flat,
                  quad_pts, Rng)

CANVAS = [(140, 56), (180, 72), (230, 100)]
XB = [14, 18, 22]          # where the blade leaves the mount
XT = [136, 175, 224]       # tip
HW = [9.0, 11.5, 14.5]      # blade half width

STEEL = [(0, "#ffffff"), (0.42, "#dfe8f2"), (0.55, "#a9b9cc"), (1, "#6c7d94")]
GOLD = [(0, "#fffbd0"), (0.35, "#ffd84a"), (0.6, "#e8a412"), (1, "#9a6206")]
BRONZE = [(0, "#ffe2b0"), (0.4, "#d8924a"), (1, "#7a4416")]
IRON = [(0, "#b8c2cc"), (0.45, "#76828f"), (1, "#3c4550")]


class W:
    def __init__(self, fam, lvl):
        self.fam, self.lvl = fam, lvl
        self.w, self.h = CANVAS[lvl]
        self.cy = self.h / 2
        self.xb, self.xt, self.hw = XB[lvl], XT[lvl], HW[lvl]
        self.s = Svg(self.w, self.h)
        self.u = 1.0 + 0.18 * lvl   # stroke scale
        self.rng = Rng(fam * 10 + lvl + 1)

    # -------- shared pieces
    def grad(self, stops, vertical=True):
        return self.s.lin(stops, 0, 0, 0, 1) if vertical else self.s.lin(stops, 0, 0, 1, 0)

    def aura(self, col, strength=1.0, x0=None, x1=None, ry=None):
        x0 = self.xb if x0 is None else x0
        x1 = self.xt if x1 is None else x1
        cx = (x0 + x1) / 2
        rx = (x1 - x0) / 2 + 8
        ry = ry or self.h * 0.48
        self.s.ellipse(cx, self.cy, rx, ry,
                       fill=self.s.rad([(0, col, 0.55 * strength), (0.55, col, 0.25 * strength), (1, col, 0)]))

    def sparkles(self, col="#ffffff", n=3, big=1.0):
        for i in range(n):
            x = lerp(self.xb + 20, self.xt - 6, self.rng.random())
            y = self.cy + (self.rng.random() - 0.5) * self.h * 0.75
            r = (3 + 3 * self.rng.random()) * big
            self.s.poly(star_pts(x, y, r, r * 0.28, 4, 0), fill=col, op=0.95)

    def outline_poly(self, pts, fill, sw=None, col=OUTLINE):
        self.s.poly(pts, fill=fill, stroke=col, sw=(sw or 2.4) * self.u)

    def gem(self, x, y, r, col):
        s = self.s
        s.circle(x, y, r + 1.2 * self.u, fill=OUTLINE)
        s.circle(x, y, r, fill=s.rad([(0, shade(col, 0.7)), (0.45, col), (1, shade(col, -0.45))], 0.35, 0.3, 0.75))
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.3, fill="#ffffff", op=0.9)

    def collar(self, stops=IRON, h=None, w=None, x=1):
        h = h or self.hw * 2.2
        w = w or self.xb + 2 - x
        self.s.rect(x, self.cy - h / 2, w, h, rx=min(4, h / 3), fill=self.grad(stops), stroke=OUTLINE,
                    sw=2.2 * self.u)
        self.s.rect(x + 2, self.cy - h / 2 + 2, w - 4, h * 0.22, rx=1.5, fill="#ffffff", op=0.35)

    def guard(self, stops=GOLD, h=None, x=None, w=None):
        h = h or self.hw * 3.6
        w = w or 5 + self.lvl
        x = self.xb - w / 2 if x is None else x
        self.s.rect(x, self.cy - h / 2, w, h, rx=w / 2, fill=self.grad(stops, vertical=False), stroke=OUTLINE,
                    sw=2.2 * self.u)

    def blade(self, wt, wb=None, curve=None, t0=0.0, t1=1.0, x0=None, x1=None, n=28):
        wb = wb or wt
        curve = curve or (lambda t: 0.0)
        x0 = self.xb if x0 is None else x0
        x1 = self.xt if x1 is None else x1
        top, bot = [], []
        for i in range(n + 1):
            t = t0 + (t1 - t0) * i / n
            x = lerp(x0, x1, t)
            c = self.cy + curve(t)
            top.append((x, c - wt(t)))
            bot.append((x, c + wb(t)))
        return top, bot

    def draw_blade(self, top, bot, stops=STEEL, ridge=True, edge_col=OUTLINE, ridge_col="#ffffff"):
        pts = top + list(reversed(bot))
        self.s.poly(pts, fill=self.grad(stops), stroke=edge_col, sw=2.4 * self.u)
        if ridge:
            mid = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - 0.5) for a, b in zip(top, bot)][1:-3]
            self.s.poly(mid, closed=False, stroke=ridge_col, sw=1.2 * self.u, op=0.7)
        # bright top edge
        self.s.poly([(x, y + 1.6 * self.u) for x, y in top[1:-2]], closed=False, stroke="#ffffff", sw=1.1 * self.u,
                    op=0.75)
        return pts

    def runes(self, x0, x1, y, col, size=5.0, glow=True):
        shapes = [[(0, 0), (0, 1), (0, 0.35), (0.6, 0), ], [(0, 1), (0, 0), (0.6, 0.5), (0, 0.6)],
                  [(0, 0), (0.5, 1), (0.25, 0.5), (0.7, 0.3)], [(0.6, 0), (0, 0.5), (0.6, 1)],
                  [(0, 1), (0.3, 0), (0.6, 1)], [(0, 0.2), (0.6, 0.8), (0.3, 0.5), (0.6, 0.2)]]
        n = max(2, int((x1 - x0) / (size * 1.3)))
        d = []
        for i in range(n):
            sh = shapes[(i * 5 + self.fam) % len(shapes)]
            ox = lerp(x0, x1, (i + 0.5) / n) - size * 0.3
            d.append(pts_d([(ox + px * size, y - size / 2 + py * size) for px, py in sh], closed=False))
        d = "".join(d)
        if glow:
            self.s.path(d, stroke=col, sw=size * 0.6, cap="round", op=0.35)
        self.s.path(d, stroke=shade(col, 0.6), sw=size * 0.22, cap="round")


# ----------------------------------------------------------------------------- families

def taper(w, start=0.8, power=0.8, base=1.0):
    def f(t):
        if t < start:
            return w * (base + (1 - base) * t / start)
        return w * max(0.0, (1 - t) / (1 - start)) ** power
    return f


def f00_sword(o):
    L = o.lvl
    if L == 2:
        o.aura("#58c8ff", 0.9)
    w = o.hw * (1.0 + 0.1 * L)
    top, bot = o.blade(taper(w, 0.8), taper(w, 0.8))
    o.draw_blade(top, bot)
    if L >= 1:
        o.s.line(o.xb + 6, o.cy, o.xb + (o.xt - o.xb) * 0.7, o.cy, "#7f93ab", sw=2.2 * o.u)
    o.collar(IRON if L == 0 else BRONZE if L == 1 else GOLD)
    if L >= 1:
        o.guard(BRONZE if L == 1 else GOLD, h=w * (3.2 + 0.5 * L))
        o.gem(o.xb, o.cy, 2.6 + L, "#ff3a4a" if L == 1 else "#3ad0ff")
    if L == 2:
        o.sparkles("#eaffff", 3)


def f01_katana(o):
    L = o.lvl
    if L == 2:
        o.aura("#ff6ac8", 0.9)
    w = o.hw * 0.9
    curve = lambda t: -w * 1.3 * t * t
    top, bot = o.blade(lambda t: w * 0.45 * (1 - t ** 6), lambda t: w * (0.75 if t < 0.88 else 0.75 * (1 - t) / 0.12),
                       curve)
    pts = o.draw_blade(top, bot, ridge=False)
    # hamon: wavy temper line near the edge
    ham = [(x, (yt + yb) / 2 + 1.2 + 1.0 * math.sin(i * 1.3)) for i, ((x, yt), (_, yb)) in enumerate(zip(top, bot))][2:-4]
    o.s.poly(ham, closed=False, stroke="#ffffff", sw=1.2 * o.u, op=0.9)
    # wrapped grip stub
    o.s.rect(1, o.cy - w * 1.1, o.xb - 2, w * 2.2, rx=3, fill="#2a2040", stroke=OUTLINE, sw=2 * o.u)
    for i in range(3):
        x = 3 + i * (o.xb - 6) / 3
        o.s.poly([(x, o.cy - w), (x + 3, o.cy), (x, o.cy + w)], closed=False, stroke="#d8c8ff", sw=1.2, op=0.8)
    if L >= 1:
        o.s.ellipse(o.xb, o.cy, 3 + L, w * 1.9, fill=o.grad(GOLD if L == 2 else BRONZE, False), stroke=OUTLINE,
                    sw=2 * o.u)
    if L == 2:
        for i in range(4):
            x = lerp(o.xb + 30, o.xt - 20, i / 3)
            y = o.cy - 20 + 36 * ((i * 7) % 5) / 5
            petal = ellipse_pts(x, y, 4, 2.4, 10, 30 + i * 40)
            o.s.poly(petal, fill="#ffb8e0", stroke="#c0407a", sw=1)


def f02_trident(o):
    L = o.lvl
    if L == 2:
        o.aura("#40ffd8", 0.9)
    teal = [(0, "#e8fffb"), (0.45, "#8fe0d8"), (1, "#2a8a88")]
    y = o.cy
    xs = lerp(o.xb, o.xt, 0.52)
    sh = 2.6 + 0.6 * L
    o.s.rect(o.xb - 2, y - sh, xs - o.xb + 4, 2 * sh, rx=sh, fill=o.grad(teal), stroke=OUTLINE, sw=2 * o.u)
    spread = o.hw * (1.6 + 0.25 * L)
    pw = 2.0 + 0.5 * L
    for k in (-1, 0, 1):
        if k == 0:
            pts = [(xs - 2, y - pw), (o.xt - 10, y - pw), (o.xt - 10, y + pw), (xs - 2, y + pw)]
            tipx = o.xt
            ty = y
        else:
            ty = y + k * spread
            pts = flat([(xs, y - pw * 1.4), (xs + 10, ty - pw), (o.xt - 22, ty - pw), (o.xt - 22, ty + pw), (xs + 8, ty + pw),
                        (xs, y + pw * 1.4)])
            pts = [(px, py) for px, py in pts]
            tipx = o.xt - 12
        o.s.poly(pts, fill=o.grad(teal), stroke=OUTLINE, sw=2 * o.u)
        # barbed head
        hb = 12 + 3 * L
        bw = 5 + 2 * L
        head = [(tipx - hb, ty - bw), (tipx, ty), (tipx - hb, ty + bw), (tipx - hb * 0.7, ty)]
        o.s.poly(head, fill=o.grad(teal), stroke=OUTLINE, sw=2 * o.u)
    o.s.rect(xs - 4, y - spread - 3, 7, 2 * spread + 6, rx=3, fill=o.grad(teal if L < 2 else GOLD, False),
             stroke=OUTLINE, sw=2 * o.u)
    o.collar(IRON if L == 0 else teal)
    if L >= 1:
        for x in (lerp(o.xb, xs, 0.4), lerp(o.xb, xs, 0.75)):
            o.s.rect(x - 2, y - sh - 1.5, 4, 2 * sh + 3, rx=1.5, fill="#ffd84a", stroke=OUTLINE, sw=1.4)
        o.gem(xs - 0.5, y, 2.5 + L, "#40ffd8")
    if L == 2:
        for i in range(4):
            o.s.circle(lerp(o.xb + 20, o.xt - 30, i / 3), y + (-1) ** i * (spread + 10), 3 + i % 2 * 2, fill="none",
                       stroke="#e8fffb", sw=1.5, op=0.9)


def f03_saw(o):
    L = o.lvl
    if L == 2:
        o.aura("#ff5030", 0.8)
    bone = [(0, "#fff6e0"), (0.5, "#e8d2a8"), (1, "#a88a5a")]
    w = o.hw * 0.9
    top, bot = o.blade(lambda t: w * (1 - 0.35 * t), lambda t: w * (1 - 0.35 * t), x1=o.xt - 4)
    pts = top + list(reversed(bot))
    # teeth
    n = 6 + 2 * L
    tc = "#fffaf0" if L < 2 else "#ff6a4a"
    for i in range(n):
        t = (i + 0.6) / (n + 0.4)
        x = lerp(o.xb, o.xt - 8, t)
        ww = w * (1 - 0.35 * t)
        th = 6 + 2 * L
        for sgn in (-1, 1):
            tri = [(x - 3.5, o.cy + sgn * (ww - 1)), (x + 3.5, o.cy + sgn * (ww - 1)), (x - 2.5, o.cy + sgn * (ww + th))]
            o.s.poly(tri, fill=tc, stroke=OUTLINE, sw=1.5 * o.u)
    o.s.poly(pts, fill=o.grad(bone), stroke=OUTLINE, sw=2.4 * o.u)
    o.s.ellipse(o.xt - 4, o.cy, 4, w * 0.65, fill=o.grad(bone), stroke=OUTLINE, sw=2 * o.u)
    o.s.line(o.xb + 4, o.cy, o.xt - 8, o.cy, "#b8a070", sw=1.4 * o.u, op=0.8)
    if L >= 1:
        for i in range(2 + L):
            x = lerp(o.xb + 10, o.xt - 20, (i + 0.5) / (2 + L))
            o.s.ellipse(x, o.cy, 2.5, w * 0.45, fill="#8a6a3a", op=0.5)
    o.collar(IRON if L == 0 else BRONZE if L == 1 else GOLD)
    if L == 2:
        o.gem(o.xb - 4, o.cy, 4, "#ff4a30")


def f04_narwhal(o):
    L = o.lvl
    if L == 2:
        o.aura("#9fe8ff", 1.0)
    ivory = [(0, "#ffffff"), (0.5, "#f2ead8"), (1, "#b8a888")]
    w = o.hw * (1.05 + 0.1 * L)
    top, bot = o.blade(lambda t: w * (1 - t) ** 0.9, lambda t: w * (1 - t) ** 0.9)
    pts = top + list(reversed(bot))
    o.s.poly(pts, fill=o.grad(ivory), stroke=OUTLINE, sw=2.4 * o.u)
    # spiral grooves
    n = 8 + 3 * L
    for i in range(n):
        t = (i + 0.3) / n
        x = lerp(o.xb, o.xt, t)
        ww = w * (1 - t) ** 0.9
        seg = [(x - ww * 0.5, o.cy - ww + 0.5), (x + ww * 0.5, o.cy + ww - 0.5)]
        q = clip_convex(rot_rect(x, o.cy, 1.6, ww * 2.6, -28), pts)
        if q:
            o.s.poly(q, fill="#a8967a", op=0.8)
    o.s.poly([(x, y + 1.5) for x, y in top[1:-3]], closed=False, stroke="#ffffff", sw=1.2 * o.u, op=0.8)
    o.collar(IRON if L == 0 else GOLD, h=w * 2.4)
    if L >= 1:
        o.s.rect(o.xb - 1, o.cy - w * 1.05, 4, w * 2.1, rx=2, fill=o.grad(GOLD, False), stroke=OUTLINE, sw=1.5)
    if L == 2:
        o.sparkles("#e0fbff", 4)
        o.gem(o.xb - 6, o.cy, 3.5, "#5ad8ff")


def f05_coral(o):
    L = o.lvl
    if L == 2:
        o.aura("#ff7ab0", 0.9)
    pink = "#ff6f91"
    y = o.cy
    th = 4.5 + L
    main = [(o.xb - 2, y), (lerp(o.xb, o.xt, 0.35), y + 2), (lerp(o.xb, o.xt, 0.7), y - 2), (o.xt - 3, y)]
    branches = [(0.25, -1, 0.55), (0.42, 1, 0.5), (0.58, -1, 0.45), (0.72, 1, 0.4)]
    branches += [(0.33, 1, 0.35), (0.5, -1, 0.35)] * (1 if L >= 1 else 0)
    branches += [(0.85, -1, 0.3), (0.15, 1, 0.4)] * (1 if L == 2 else 0)
    strokes = []
    for t, sgn, ln in branches:
        x = lerp(o.xb, o.xt, t)
        bl = o.hw * 2.2 * ln * (1 + 0.2 * L)
        strokes.append([(x, y), (x + bl * 0.5, y + sgn * bl * 0.8), (x + bl * 0.9, y + sgn * bl * 1.1)])
    ds = [pts_d(cr_sample(main, False, 6), False)] + [pts_d(b, False) for b in strokes]
    d = "".join(ds)
    o.s.path(d, stroke=OUTLINE, sw=th * 2 + 2.4 * o.u, cap="round")
    o.s.path(d, stroke=pink, sw=th * 2, cap="round")
    o.s.path(d, stroke="#ffb0c4", sw=th * 0.7, cap="round", op=0.8)
    # spear point
    tip = [(o.xt - 16, y - th * 1.4), (o.xt, y), (o.xt - 16, y + th * 1.4), (o.xt - 12, y)]
    o.s.poly(tip, fill=o.grad([(0, "#fff0f4"), (1, "#ff4a78")]), stroke=OUTLINE, sw=2 * o.u)
    o.collar([(0, "#ffe0b0"), (1, "#c07a3a")] if L == 0 else BRONZE if L == 1 else GOLD)
    if L >= 1:
        for t, sgn, ln in branches[:2 + 2 * L]:
            x = lerp(o.xb, o.xt, t)
            bl = o.hw * 2.2 * ln * (1 + 0.2 * L)
            o.s.circle(x + bl * 0.9, y + sgn * bl * 1.1, 2.4 + 0.6 * L, fill=o.s.rad([(0, "#ffffff"), (1, "#d8d0f0")]),
                       stroke=OUTLINE, sw=1)
    if L == 2:
        o.sparkles("#fff4c0", 3)


def f06_scimitar(o):
    L = o.lvl
    if L == 2:
        o.aura("#ff9a2a", 0.9)
    w = o.hw * 0.7
    curve = lambda t: w * 1.2 * t * t
    top, bot = o.blade(lambda t: w * (0.6 + 0.5 * t) * (1 if t < 0.8 else max(0, (1 - t) / 0.2) ** 0.6) + w * 0.0,
                       lambda t: w * (0.6 + 0.9 * t) * (1 if t < 0.86 else max(0, (1 - t) / 0.14) ** 0.5), curve)
    o.draw_blade(top, bot, ridge=False)
    o.s.poly([(x, (yt + yb) / 2 - 1) for (x, yt), (_, yb) in zip(top[1:-5], bot[1:-5])], closed=False,
             stroke="#8a9cb2", sw=1.4 * o.u)
    o.collar([(0, "#8a4ab8"), (1, "#3a1a5a")] if L else IRON)
    if L >= 1:
        c = GOLD if L == 2 else BRONZE
        pts = [(o.xb - 3, o.cy - w * 3.2), (o.xb + 3, o.cy - w * 2.6), (o.xb + 2, o.cy + w * 2.6), (o.xb - 3, o.cy + w * 3.2)]
        o.s.poly(pts, fill=o.grad(c, False), stroke=OUTLINE, sw=2 * o.u)
        o.gem(o.xb, o.cy, 2.4 + L, "#2ad06a")
    if L == 2:
        o.sparkles("#fff0b0", 3)


def f07_laser(o):
    L = o.lvl
    col = ["#3aff6a", "#3ad8ff", "#ff3ad0"][L]
    x0 = o.xb + 4
    bw = o.hw * (0.75 + 0.1 * L)
    o.s.rect(x0 - bw * 1.8, o.cy - bw * 2.6, o.xt - x0 + bw * 3.2, bw * 5.2, rx=bw * 2.6, fill=col,
             op=0.12 + 0.08 * L)
    o.s.rect(x0 - bw, o.cy - bw * 1.6, o.xt - x0 + bw * 1.6, bw * 3.2, rx=bw * 1.6, fill=col, op=0.35)
    o.s.rect(x0, o.cy - bw, o.xt - x0, bw * 2, rx=bw, fill=col)
    o.s.rect(x0 + 2, o.cy - bw * 0.45, o.xt - x0 - 6, bw * 0.9, rx=bw * 0.45, fill="#ffffff")
    # emitter hilt
    o.s.rect(1, o.cy - o.hw * 1.05, o.xb + 4, o.hw * 2.1, rx=3, fill=o.grad(IRON), stroke=OUTLINE, sw=2 * o.u)
    for i in range(2 + L):
        o.s.rect(4 + i * 4, o.cy - o.hw * 1.05, 2, o.hw * 2.1, fill="#2a2f3a", op=0.7)
    o.s.circle(o.xb - 2, o.cy - o.hw * 0.4, 1.8 + 0.3 * L, fill=col, stroke=OUTLINE, sw=1)
    if L == 2:
        o.sparkles("#ffffff", 3, 0.8)


def f08_ice(o):
    L = o.lvl
    if L == 2:
        o.aura("#8ff0ff", 1.0)
    ice_hi, ice, ice_lo = "#f0feff", "#9ae8ff", "#3aa8e0"
    w = o.hw * (1.0 + 0.1 * L)
    tip = (o.xt, o.cy)
    # side shards behind
    n = 2 + 2 * L
    for i in range(n):
        t = 0.2 + 0.6 * i / max(1, n - 1)
        x = lerp(o.xb, o.xt, t)
        sgn = -1 if i % 2 == 0 else 1
        ln = w * (1.6 + 0.4 * ((i * 3) % 2))
        sh = [(x - 5, o.cy + sgn * w * 0.3), (x + ln * 0.9, o.cy + sgn * (w + ln * 0.45)), (x + 7, o.cy + sgn * w * 0.2)]
        o.s.poly(sh, fill=o.grad([(0, ice_hi), (1, ice)]), stroke="#1a4a80", sw=1.8 * o.u)
    top = [(o.xb, o.cy - w * 0.8), (lerp(o.xb, o.xt, 0.35), o.cy - w * 1.1), (lerp(o.xb, o.xt, 0.75), o.cy - w * 0.8), tip]
    bot = [(o.xb, o.cy + w * 0.8), (lerp(o.xb, o.xt, 0.4), o.cy + w * 1.1), (lerp(o.xb, o.xt, 0.8), o.cy + w * 0.7), tip]
    o.s.poly(top + list(reversed(bot))[1:], fill=ice, stroke="#1a4a80", sw=2.4 * o.u)
    # facets: light upper half, dark lower half
    o.s.poly(top + [(o.xb, o.cy)], fill=o.grad([(0, "#ffffff"), (1, ice_hi)]), op=0.9)
    o.s.poly(bot + [(o.xb, o.cy)], fill=ice_lo, op=0.55)
    o.s.poly([(o.xb + 3, o.cy), tip], closed=False, stroke="#ffffff", sw=1.2 * o.u)
    o.s.poly(top + list(reversed(bot))[1:], stroke="#1a4a80", sw=2.4 * o.u)
    o.collar([(0, "#e0f8ff"), (1, "#4a90c0")] if L else IRON)
    if L >= 1:
        o.gem(o.xb - 3, o.cy, 2.5 + L, "#5af0ff")
    if L == 2:
        for i in range(3):
            x = lerp(o.xb + 30, o.xt - 30, i / 2)
            y = o.cy + (-1) ** i * (w + 14)
            for a in (0, 60, 120):
                dx, dy = 5 * math.cos(math.radians(a)), 5 * math.sin(math.radians(a))
                o.s.line(x - dx, y - dy, x + dx, y + dy, "#ffffff", sw=1.4)


def f09_fire(o):
    L = o.lvl
    if L == 2:
        o.aura("#ff6a1a", 1.0)
    w = o.hw * 0.85
    n = 4 + 2 * L
    # flames trail backwards along both edges
    for layer, col, k in ((0, "#ff4a1a", 1.0), (1, "#ffb21a", 0.65), (2, "#fff2a0", 0.35)):
        for i in range(n):
            t = 0.15 + 0.75 * i / (n - 1)
            x = lerp(o.xb, o.xt, t)
            for sgn in (-1, 1):
                hgt = (w * 1.5 + 2 * L) * k * (0.8 + 0.4 * ((i + (sgn > 0)) % 2))
                fl = [(x + 6 * k, o.cy + sgn * w * 0.5), (x - 2, o.cy + sgn * (w + hgt * 0.5)),
                      (x - 10 * k, o.cy + sgn * (w + hgt)), (x - 4, o.cy + sgn * (w + hgt * 0.3)), (x - 4 * k, o.cy + sgn * w * 0.4)]
                o.s.smooth(fl, fill=col, op=0.95)
    top, bot = o.blade(taper(w, 0.78), taper(w, 0.78))
    o.draw_blade(top, bot, stops=[(0, "#fff0b0"), (0.4, "#ff8a2a"), (1, "#a81a0a")], ridge_col="#fff6c0")
    o.collar([(0, "#6a6a72"), (1, "#1e1e26")])
    if L >= 1:
        o.guard([(0, "#ff9a4a"), (1, "#7a1a0a")], h=w * 3.4)
        o.gem(o.xb, o.cy, 2.6 + L, "#ffd21a")


def f10_bone(o):
    L = o.lvl
    if L == 2:
        o.aura("#7aff8a", 0.8)
    ivory = [(0, "#ffffff"), (0.5, "#f0e6cc"), (1, "#b0a078")]
    w = o.hw
    # a huge curved fang
    curve = lambda t: -w * 0.9 * t * t
    top, bot = o.blade(lambda t: w * 0.9 * (1 - t) ** 0.7, lambda t: w * 0.9 * (1 - t) ** 0.7, curve)
    o.draw_blade(top, bot, stops=ivory, ridge=False)
    for i in range(2 + L):
        t = (i + 1) / (3 + L)
        x = lerp(o.xb, o.xt, t)
        o.s.line(x, o.cy + curve(t) - w * 0.7 * (1 - t), x - 2, o.cy + curve(t) + w * 0.7 * (1 - t), "#a8987a", sw=1.3,
                 op=0.8)
    # knobbly bone mount
    for dy in (-w * 0.8, w * 0.8):
        o.s.circle(2 + w * 0.75, o.cy + dy, w * 0.75, fill=o.grad(ivory), stroke=OUTLINE, sw=2 * o.u)
    o.s.rect(4, o.cy - w * 0.7, o.xb - 2, w * 1.4, fill=o.grad(ivory), stroke=OUTLINE, sw=2 * o.u)
    o.s.rect(5, o.cy - w * 0.6, o.xb - 4, w * 1.2, fill=o.grad(ivory))
    if L >= 1:
        for i in range(2 + L):
            t = 0.2 + 0.22 * i
            x = lerp(o.xb, o.xt, t)
            y = o.cy + curve(t) + w * 0.9 * (1 - t) ** 0.7
            o.s.poly([(x - 3, y - 1), (x + 3, y - 1), (x + 1, y + 5 + L)], fill="#fff8e8", stroke=OUTLINE, sw=1.3)
    if L == 2:
        # skull on the mount
        sx, sy = o.xb + 2, o.cy
        o.s.ellipse(sx, sy - 1, 8, 7.5, fill=o.grad(ivory), stroke=OUTLINE, sw=2)
        o.s.rect(sx - 4.5, sy + 4, 9, 5, rx=2, fill=o.grad(ivory), stroke=OUTLINE, sw=1.6)
        o.s.circle(sx - 3, sy - 1, 2.4, fill="#2aff6a")
        o.s.circle(sx + 3, sy - 1, 2.4, fill="#2aff6a")
        o.sparkles("#c8ffd0", 3)


def f11_tentacle(o):
    L = o.lvl
    if L == 2:
        o.aura("#c05aff", 0.9)
    w = o.hw * 1.05
    curve = lambda t: w * 0.9 * math.sin(2 * math.pi * 0.9 * t) * (0.4 + t)
    top, bot = o.blade(lambda t: w * (1 - t) ** 0.8, lambda t: w * (1 - t) ** 0.8, curve, x1=o.xt - 8)
    pts = top + list(reversed(bot))
    o.s.poly(pts, fill=o.grad([(0, "#e07ad8"), (0.6, "#9a2a9a"), (1, "#5a1a6a")]), stroke=OUTLINE, sw=2.4 * o.u)
    # curled tip
    ex, ey = top[-1]
    o.s.path("M%s %sQ%s %s %s %s" % (fmt(ex - 2), fmt(ey), fmt(ex + 10), fmt(ey - 2), fmt(ex + 6), fmt(ey - 8)),
             stroke=OUTLINE, sw=3.4 * o.u, cap="round")
    o.s.path("M%s %sQ%s %s %s %s" % (fmt(ex - 2), fmt(ey), fmt(ex + 10), fmt(ey - 2), fmt(ex + 6), fmt(ey - 8)),
             stroke="#7a2a8a", sw=1.6 * o.u, cap="round")
    n = 6 + 2 * L
    sc = "#ffd0f0" if L < 2 else "#6af8ff"
    for i in range(n):
        t = 0.08 + 0.8 * i / n
        x = lerp(o.xb, o.xt - 8, t)
        wy = w * (1 - t) ** 0.8
        y = o.cy + curve(t) + wy * 0.5
        r = max(1.2, wy * 0.38)
        o.s.circle(x, y, r, fill=sc, stroke="#5a1a6a", sw=1.1)
        o.s.circle(x, y, r * 0.4, fill="#8a2a8a")
    o.s.poly([(x, y + 1.5) for x, y in top[1:-4]], closed=False, stroke="#ffd0ff", sw=1.2 * o.u, op=0.7)
    o.collar([(0, "#c89aff"), (1, "#4a2a7a")] if L else IRON)
    if L >= 1:
        o.gem(o.xb - 3, o.cy, 2.4 + L, "#ffd21a")


def f12_lance(o):
    L = o.lvl
    if L == 2:
        o.aura("#ffe05a", 0.8)
    w = o.hw * 1.2
    top, bot = o.blade(lambda t: w * (1 - t), lambda t: w * (1 - t), x0=o.xb + 4)
    pts = top + list(reversed(bot))
    o.s.poly(pts, fill=o.grad(STEEL), stroke=OUTLINE, sw=2.4 * o.u)
    band = ["#e8343a", "#2a5ae8", "#1a9a5a"][L]
    n = 4 + L
    for i in range(n):
        x = lerp(o.xb + 10, o.xt - 20, i / n)
        q = clip_convex(rot_rect(x, o.cy, 6, w * 3, 24), pts)
        if q:
            o.s.poly(q, fill=band)
    o.s.poly(pts, stroke=OUTLINE, sw=2.4 * o.u)
    o.s.poly([(x, y + 1.5) for x, y in top[1:-3]], closed=False, stroke="#ffffff", sw=1.2 * o.u, op=0.7)
    # vamplate: the round hand guard
    vc = IRON if L == 0 else STEEL if L == 1 else GOLD
    o.s.ellipse(o.xb + 3, o.cy, 5 + L, w * (1.6 + 0.2 * L), fill=o.grad(vc, False), stroke=OUTLINE, sw=2.2 * o.u)
    o.collar(IRON)
    if L == 2:
        o.gem(o.xb + 3, o.cy, 4, "#ff3a4a")
        o.sparkles("#fff8d0", 3)


def f13_rapier(o):
    L = o.lvl
    if L == 2:
        o.aura("#b8d8ff", 0.9)
    w = o.hw * 0.5
    top, bot = o.blade(taper(w, 0.6, 1.0), taper(w, 0.6, 1.0), x0=o.xb + 2)
    o.draw_blade(top, bot, ridge=False)
    c = IRON if L == 0 else GOLD
    # swept basket guard
    gx = o.xb + 2
    for k, (a, b) in enumerate(((-1.0, 0.6), (1.0, 0.6), (-0.6, 1.0), (0.6, 1.0))):
        if k >= 2 + L * 1:
            break
        r = o.hw * (1.8 + 0.3 * L) * b
        path = [(gx - 8, o.cy), (gx + 2, o.cy + a * r), (gx + 10, o.cy + a * r * 0.3)]
        d = pts_d(cr_sample(path, False, 8), False)
        o.s.path(d, stroke=OUTLINE, sw=4.2 * o.u, cap="round")
        o.s.path(d, stroke="#ffd84a" if L else "#a8b4c0", sw=2.2 * o.u, cap="round")
    o.s.ellipse(gx, o.cy, 3 + L, o.hw * (1.1 + 0.2 * L), fill=o.grad(c, False), stroke=OUTLINE, sw=2 * o.u)
    o.collar(IRON, h=o.hw * 1.4, w=gx - 2)
    if L >= 1:
        o.gem(gx, o.cy, 2 + L, "#ff2a5a")
    if L == 2:
        o.sparkles("#ffffff", 4, 0.8)


def f14_anchor(o):
    L = o.lvl
    if L == 2:
        o.aura("#4ab8ff", 0.85)
    met = IRON if L == 0 else STEEL if L == 1 else [(0, "#e8f6ff"), (0.5, "#7ab0d8"), (1, "#2a4a78")]
    sh = 3 + 0.7 * L
    xe = o.xt - 20
    o.s.rect(o.xb - 3, o.cy - sh, xe - o.xb + 3, 2 * sh, rx=1.5, fill=o.grad(met), stroke=OUTLINE, sw=2 * o.u)
    # crown of the anchor: a point with two arms curling back to spade flukes
    ar = o.hw * (1.7 + 0.2 * L)
    o.s.poly([(xe - 8, o.cy - sh * 1.3), (o.xt - 10, o.cy - sh * 1.3), corner((o.xt, o.cy))[0], (o.xt - 10, o.cy + sh * 1.3),
              (xe - 8, o.cy + sh * 1.3)], fill=o.grad(met), stroke=OUTLINE, sw=2.2 * o.u)
    for sgn in (-1, 1):
        arm = [(o.xt - 8, o.cy), (o.xt - 14, o.cy + sgn * ar * 0.75), (xe - 8, o.cy + sgn * ar)]
        d = pts_d(quad_pts(arm[0], arm[1], arm[2], 10), False)
        o.s.path(d, stroke=OUTLINE, sw=2 * sh + 2.4 * o.u, cap="round")
        o.s.path(d, stroke="#9aa8b8" if L < 2 else "#8ac0e8", sw=2 * sh, cap="round")
        fx, fy = xe - 8, o.cy + sgn * ar
        fl = [(fx + 8, fy - sgn * 2), (fx - 6, fy + sgn * 5), (fx - 3, fy - sgn * 6)]
        o.s.poly(fl, fill=o.grad(met), stroke=OUTLINE, sw=2 * o.u)
    o.s.line(xe - 4, o.cy - 1, o.xt - 6, o.cy - 1, "#ffffff", sw=1.2, op=0.7)
    # stock (cross bar) near the mount and a chain wrapped round the shank
    o.s.rect(o.xb + 4, o.cy - ar * 0.9, 5 + L, ar * 1.8, rx=2.5, fill=o.grad(met if L < 2 else GOLD, False),
             stroke=OUTLINE, sw=2 * o.u)
    if L >= 1:
        n = 3 + 2 * L
        for i in range(n):
            x = lerp(o.xb + 16, xe - 10, i / (n - 1))
            o.s.ellipse(x, o.cy, 3.2, sh + 2.5, fill="none", stroke=OUTLINE, sw=3 * o.u)
            o.s.ellipse(x, o.cy, 3.2, sh + 2.5, fill="none", stroke="#ffd84a" if L == 2 else "#c8d0d8", sw=1.4 * o.u)
    o.collar(met)
    if L == 2:
        o.gem(xe - 4, o.cy, 3.5, "#3ad0ff")
        o.sparkles("#e8f8ff", 3)


# -------------------------------------------------------------- legendary families

def f15_poseidon(o):
    L = o.lvl
    o.aura("#40e8ff", 0.55 + 0.25 * L)
    o.aura("#ffd84a", 0.25 + 0.2 * L, ry=o.h * 0.3)
    y = o.cy
    xs = lerp(o.xb, o.xt, 0.5)
    sh = 2.8 + 0.6 * L
    o.s.rect(o.xb - 2, y - sh, xs - o.xb + 4, 2 * sh, rx=sh, fill=o.grad(GOLD), stroke=OUTLINE, sw=2 * o.u)
    spread = o.hw * (1.6 + 0.3 * L)
    pw = 2.2 + 0.5 * L
    for k in (-1, 0, 1):
        ty = y + k * spread
        if k == 0:
            shaft = [(xs - 2, y - pw), (o.xt - 12, y - pw), (o.xt - 12, y + pw), (xs - 2, y + pw)]
            tipx = o.xt
        else:
            # wavy outer prongs
            path = [(xs, y + k * 2), (xs + 12, ty + k * 3), (lerp(xs, o.xt, 0.55), ty - k * 1.5), (o.xt - 22, ty)]
            d = pts_d(cr_sample(path, False, 8), False)
            o.s.path(d, stroke=OUTLINE, sw=2 * pw + 2.4 * o.u, cap="round")
            o.s.path(d, stroke="#ffc828", sw=2 * pw, cap="round")
            o.s.path(d, stroke="#fff6b0", sw=pw * 0.6, cap="round")
            shaft = None
            tipx = o.xt - 12
        if shaft:
            o.s.poly(shaft, fill=o.grad(GOLD), stroke=OUTLINE, sw=2 * o.u)
        hb = 14 + 4 * L
        bw = 5 + 2.5 * L
        head = flat([(tipx - hb, ty - bw), corner((tipx, ty)), (tipx - hb, ty + bw), (tipx - hb * 0.65, ty)])
        o.s.poly(head, fill=o.grad(GOLD), stroke=OUTLINE, sw=2 * o.u)
        o.s.line(tipx - hb * 0.7, ty - 0.6, tipx - 3, ty - 0.3, "#ffffff", sw=1, op=0.8)
    o.s.ellipse(xs, y, 5 + L, spread + 5, fill=o.grad(GOLD, False), stroke=OUTLINE, sw=2.2 * o.u)
    o.gem(xs, y, 3 + L, "#2ab8ff")
    o.runes(o.xb + 4, xs - 8, y, "#5af8ff", size=3.2 + 0.8 * L)
    o.collar(GOLD, h=o.hw * 2.6)
    o.gem(o.xb / 2 + 1, y, 2 + 0.6 * L, "#2ab8ff")
    o.sparkles("#ffffff", 1 + 2 * L, 0.8 + 0.2 * L)


def f16_dragon(o):
    L = o.lvl
    o.aura("#ff4a1a", 0.55 + 0.25 * L)
    o.aura("#ffd84a", 0.2 + 0.2 * L, ry=o.h * 0.28)
    w = o.hw * (1.05 + 0.1 * L)
    top, bot = o.blade(lambda t: w * (1.0 if t < 0.1 else 1.0 - 0.25 * t) * (1 if t < 0.8 else ((1 - t) / 0.2) ** 0.8),
                       lambda t: w * (0.85 + 0.3 * math.sin(math.pi * t * 0.9)) * (1 if t < 0.82 else ((1 - t) / 0.18) ** 0.7))
    # serrated back edge
    pts = o.draw_blade(top, bot, stops=[(0, "#ffd0b0"), (0.35, "#ff4a2a"), (0.7, "#b8101a"), (1, "#5a0a10")],
                       ridge_col="#ffd08a")
    for i in range(3 + L):
        t = 0.15 + 0.15 * i
        x, yt = top[int(t * (len(top) - 1))]
        o.s.poly([(x - 4, yt + 1), (x + 3, yt + 1), (x - 5, yt - 4 - L)], fill="#ffd84a", stroke=OUTLINE, sw=1.4)
    o.runes(o.xb + 12, lerp(o.xb, o.xt, 0.72), o.cy + 1, "#ffd84a", size=3.4 + 0.9 * L)
    # dragon-wing guard
    gw = o.hw * (2.2 + 0.35 * L)
    for sgn in (-1, 1):
        wing = flat([(o.xb + 3, o.cy + sgn * 2), corner((o.xb - 6, o.cy + sgn * gw)), (o.xb - 1, o.cy + sgn * gw * 0.7),
                     (o.xb + 4, o.cy + sgn * gw * 0.85), (o.xb + 5, o.cy + sgn * gw * 0.55), (o.xb + 10, o.cy + sgn * gw * 0.6),
                     (o.xb + 8, o.cy + sgn * 2)])
        o.s.poly(cr_sample(wing, True, 5), fill=o.grad(GOLD), stroke=OUTLINE, sw=2 * o.u)
    o.collar(GOLD)
    o.gem(o.xb + 3, o.cy, 3 + L, "#ff2a2a")
    o.sparkles("#fff4c0", 1 + 2 * L, 0.8 + 0.2 * L)


def f17_abyss(o):
    L = o.lvl
    o.aura("#a040ff", 0.6 + 0.25 * L)
    o.aura("#ffd84a", 0.15 + 0.15 * L, ry=o.h * 0.25)
    w = o.hw * (1.0 + 0.12 * L)
    # wavy (flame-bladed) edge
    wv = lambda t: w * (1 + 0.14 * math.sin(t * math.pi * 7)) * (1 if t < 0.8 else ((1 - t) / 0.2) ** 0.8)
    top, bot = o.blade(wv, wv, n=40)
    pts = top + list(reversed(bot))
    o.s.poly(pts, fill="#ffd84a", stroke=OUTLINE, sw=2.6 * o.u)          # gold rim
    inner_t = [(x, y + 2.2) for x, y in top[:-2]]
    inner_b = [(x, y - 2.2) for x, y in bot[:-2]]
    core = inner_t + list(reversed(inner_b))
    o.s.poly(core, fill=o.grad([(0, "#7a3ad8"), (0.5, "#2a0a5a"), (1, "#12052a")]))
    o.runes(o.xb + 10, lerp(o.xb, o.xt, 0.75), o.cy, "#d08aff", size=3.6 + 0.9 * L)
    # void orbs
    for i in range(L):
        x = lerp(o.xb + 30, o.xt - 30, i / max(1, L - 1) if L > 1 else 0.5)
        y = o.cy + (-1) ** i * (w + 12)
        o.s.circle(x, y, 5, fill=o.s.rad([(0, "#ffffff"), (0.4, "#c06aff"), (1, "#c06aff", 0)]))
    # crown guard
    gh = o.hw * (2.2 + 0.3 * L)
    crown = [(o.xb - 4, o.cy - gh), (o.xb + 1, o.cy - gh * 0.55), (o.xb + 6, o.cy - gh * 0.9), (o.xb + 6, o.cy + gh * 0.9),
             (o.xb + 1, o.cy + gh * 0.55), (o.xb - 4, o.cy + gh)]
    o.s.poly(crown, fill=o.grad(GOLD, False), stroke=OUTLINE, sw=2 * o.u)
    o.collar([(0, "#5a2a9a"), (1, "#1a0a3a")])
    o.gem(o.xb + 1, o.cy, 3 + L, "#b04aff")
    o.sparkles("#f0d8ff", 1 + 2 * L, 0.8 + 0.2 * L)


def f18_eel(o):
    L = o.lvl
    if L == 2:
        o.aura("#fff04a", 0.9)
    w = o.hw * (1.0 + 0.1 * L)
    # zigzag bolt
    n = 3 + L
    zig = []
    for i in range(n + 1):
        t = i / n
        x = lerp(o.xb, o.xt - 14, t)
        zig.append((x, o.cy + (w * 0.9 if i % 2 else -w * 0.9) * (1 - 0.5 * t)))
    top = [(x, y - w * 0.55 * (1 - 0.6 * i / n)) for i, (x, y) in enumerate(zig)] + [(o.xt, o.cy)]
    bot = [(x, y + w * 0.55 * (1 - 0.6 * i / n)) for i, (x, y) in enumerate(zig)]
    pts = top + list(reversed(bot))
    o.s.poly(pts, fill="#7af0ff", op=0.45, stroke="#7af0ff", sw=6 + 2 * L)
    o.s.poly(pts, fill=o.grad([(0, "#ffffff"), (0.4, "#fff36a"), (1, "#ffb21a")]), stroke=OUTLINE, sw=2.2 * o.u)
    o.s.poly(zig, closed=False, stroke="#ffffff", sw=1.4 * o.u, op=0.9)
    # sparks
    for i in range(2 + 2 * L):
        x = lerp(o.xb + 14, o.xt - 10, (i + 0.5) / (2 + 2 * L))
        sgn = (-1) ** i
        y0 = o.cy + sgn * (w * 1.2)
        arc = [(x, y0), (x + 4, y0 + sgn * 4), (x + 1, y0 + sgn * 6), (x + 6, y0 + sgn * 10)]
        o.s.poly(arc, closed=False, stroke="#bff8ff", sw=1.4)
    o.collar([(0, "#4a5a7a"), (1, "#1a2030")])
    if L >= 1:
        o.s.rect(o.xb - 6, o.cy - w * 1.3, 4, w * 2.6, rx=2, fill="#ffd21a", stroke=OUTLINE, sw=1.6)
        o.gem(o.xb - 10, o.cy, 2.2 + L, "#5af0ff")


def f19_cutlass(o):
    L = o.lvl
    if L == 2:
        o.aura("#6aff4a", 0.8)
    w = o.hw * 0.75
    curve = lambda t: -w * 0.9 * t ** 2.2
    top, bot = o.blade(lambda t: w * 0.55 * (1 - t ** 4), lambda t: w * (0.8 + 0.7 * t) * (1 if t < 0.85 else max(0, (1 - t) / 0.15) ** 0.6),
                       curve)
    o.draw_blade(top, bot, ridge=False,
                 stops=STEEL if L < 2 else [(0, "#f0fff0"), (0.45, "#c0e8c0"), (0.6, "#7ab87a"), (1, "#3a6a3a")])
    # brass D-guard
    d = pts_d(cr_sample([(o.xb + 2, o.cy - w * 0.5), (o.xb - 4, o.cy + w * 2.2), (6, o.cy + w * 2.0), (3, o.cy + w * 0.4)],
                        False, 8), False)
    o.s.path(d, stroke=OUTLINE, sw=5 * o.u, cap="round")
    o.s.path(d, stroke="#e0a83a", sw=2.8 * o.u, cap="round")
    o.collar(BRONZE)
    o.s.ellipse(o.xb + 1, o.cy, 3.5, w * 1.7, fill=o.grad(BRONZE, False), stroke=OUTLINE, sw=2 * o.u)
    if L >= 1:
        sx, sy = lerp(o.xb, o.xt, 0.28), o.cy + curve(0.28) + w * 0.2
        o.s.ellipse(sx, sy - 0.5, 3.8 + L, 3.4 + L, fill="#f4f0e4", stroke=OUTLINE, sw=1.2)
        o.s.circle(sx - 1.4 - 0.3 * L, sy - 0.5, 1.0 + 0.3 * L, fill="#1a1a1a" if L < 2 else "#3aff3a")
        o.s.circle(sx + 1.4 + 0.3 * L, sy - 0.5, 1.0 + 0.3 * L, fill="#1a1a1a" if L < 2 else "#3aff3a")
    if L == 2:
        o.sparkles("#d8ffd0", 3)


FAMILIES = [f00_sword, f01_katana, f02_trident, f03_saw, f04_narwhal, f05_coral, f06_scimitar, f07_laser, f08_ice,
            f09_fire, f10_bone, f11_tentacle, f12_lance, f13_rapier, f14_anchor, f15_poseidon, f16_dragon, f17_abyss,
            f18_eel, f19_cutlass]

NAMES = ["steel sword", "katana", "trident", "saw bill", "narwhal horn", "coral spear", "scimitar", "laser blade",
         "ice blade", "fire blade", "bone fang", "kraken tentacle", "jousting lance", "rapier", "anchor", "Poseidon's trident",
         "dragon fang", "abyss blade", "eel bolt", "pirate cutlass"]


def weapon_svg(fam, lvl):
    o = W(fam, lvl)
    FAMILIES[fam](o)
    return o.s.text()


# half height of the blade's hit box as a multiple of the level's half width HW
HIT_WIDTH = [1.1, 0.9, 2.1, 1.3, 1.1, 1.6, 1.3, 0.9, 1.5, 1.4, 0.9, 1.3, 1.2, 0.6, 1.9, 2.3, 1.3, 1.2, 1.2, 1.1]


def weapon_anchors(fam):
    """Per level: canvas, mount and tip (world units from the picture centre, y up) and a hit box."""
    out = []
    for lvl in range(3):
        w, h = CANVAS[lvl]
        cx = w / 2
        hx0, hx1 = (XB[lvl] - cx) / 100, (XT[lvl] - cx) / 100
        hh = HW[lvl] * HIT_WIDTH[fam] / 100
        out.append(dict(canvas=[w, h], mount=[round(-cx / 100, 3), 0.0], tip=[round((XT[lvl] - cx) / 100, 3), 0.0],
                        hitBox=dict(center=[round((hx0 + hx1) / 2, 3), 0.0], size=[round(hx1 - hx0, 3), round(2 * hh, 3)])))
    return out
