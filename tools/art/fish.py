"""Parametric cartoon fish: skins, body parts, heads, bosses and followers.

Every fish faces RIGHT (snout at +x, back up). A fish is described in a design space whose
canvas is `size` px square with the model's pivot at its centre; body outline, fins, tail and
patterns are built from a few numbers per species."""

import math
from svg import Svg, fmt, mix, shade, ink, pts_d, smooth_d, tf
from geom import (clip_convex, ellipse_pts, rect_pts, rot_rect, xform, star_pts, bbox, inside, lerp,
                  quad_pts, cubic_pts, cr_sample, corner, flat, Rng)


class Body:
    """Outline of the trunk from the tail joint (t=0) to the snout (t=1)."""

    def __init__(self, sp):
        self.sp = sp
        self.xj, self.xs, self.cy = sp["xj"], sp["xs"], sp.get("cy", sp["size"] / 2)
        self.Ht, self.Hb = sp["Ht"], sp["Hb"]
        self.p, self.ped = sp.get("p", 0.5), sp.get("ped", 0.2)
        self.n, self.m = sp.get("n", 2.0), sp.get("m", 2.0)
        self.k, self.m2 = sp.get("k", 2.0), sp.get("m2", 1.0)
        self.ndy = sp.get("nose_dy", 0.0)
        self.hump = sp.get("hump", 0.0)
        N = sp.get("samples", 40)
        ts = [(1 - math.cos(math.pi * i / N)) / 2 for i in range(N + 1)]
        self.top = [(self.x(t), self.ytop(t)) for t in ts]
        self.bot = [(self.x(t), self.ybot(t)) for t in ts]
        self.poly = self.top + list(reversed(self.bot))[1:-1]

    def g(self, t):
        t = min(1.0, max(0.0, t))
        if t >= self.p:
            u = (t - self.p) / (1 - self.p)
            return max(0.0, 1 - u ** self.n) ** (1 / self.m)
        u = (self.p - t) / self.p
        return self.ped + (1 - self.ped) * max(0.0, 1 - u ** self.k) ** (1 / self.m2)

    def dy(self, t):
        w = self.sp.get("wave")
        d = self.ndy * t ** 3 - self.hump * math.sin(math.pi * t) ** 2
        if w:
            amp, freq = w
            d += amp * math.sin(2 * math.pi * freq * t) * (1 - t) ** 0.8
        return d

    def x(self, t):
        return self.xj + (self.xs - self.xj) * t

    def t_of(self, x):
        return (x - self.xj) / (self.xs - self.xj)

    def ytop(self, t):
        return self.cy - self.Ht * self.g(t) + self.dy(t) - (self.hump * 0 if True else 0)

    def ybot(self, t):
        return self.cy + self.Hb * self.g(t) + self.dy(t) + self.hump * math.sin(math.pi * t) ** 2

    def at(self, t, v):
        """Point at length fraction t and relative height v (0 top edge, 1 bottom edge)."""
        return (self.x(t), lerp(self.ytop(t), self.ybot(t), v))

    def joint(self):
        return (self.xj, (self.ytop(0) + self.ybot(0)) / 2)

    def snout(self):
        return (self.xs, (self.ytop(1) + self.ybot(1)) / 2)


# --------------------------------------------------------------------- drawing helpers

def fin_shape(base_r, outer, base_f):
    """Closed fill polyline and open stroke polyline for a fin whose base runs R..F."""
    edge = cr_sample([base_r] + outer + [base_f], closed=False, n=8)
    return edge, edge


def draw_fin(s, edge, col, u, rays=True, op=0.95, base=None, edge_col=None, ray_col=None):
    fill = s.lin([(0, shade(col, 0.25)), (1, col)], 0, 0, 0, 1)
    s.poly(edge, closed=True, fill=fill, op=op)
    if rays and base is not None and len(edge) > 6:
        rc = ray_col or shade(col, -0.35)
        n = max(3, len(edge) // 6)
        for i in range(1, n):
            b = base[min(len(base) - 1, int(i / n * (len(base) - 1)))]
            e = edge[int(i / n * (len(edge) - 1))]
            p = (lerp(b[0], e[0], 0.82), lerp(b[1], e[1], 0.82))
            s.line(b[0], b[1], p[0], p[1], rc, sw=1.3 * u, op=0.55)
    s.poly(edge, closed=False, stroke=edge_col or ink(col), sw=2.6 * u, join="round", cap="round")


def eye(s, x, y, r, u, style="cute", iris="#1d2440", lid=None):
    oc = OUT
    if style == "glow":
        s.circle(x, y, r * 1.9, fill=s.rad([(0, iris, 0.7), (1, iris, 0)]))
    s.circle(x, y, r + 1.6 * u, fill=oc)
    s.circle(x, y, r, fill=s.rad([(0, "#ffffff"), (0.75, "#ffffff"), (1, "#d9e2f2")], 0.4, 0.35, 0.7))
    if style in ("angry", "boss"):
        pr = r * 0.6
        s.circle(x + r * 0.22, y + r * 0.1, pr, fill=iris)
        s.circle(x + r * 0.28, y + r * 0.12, pr * 0.5, fill="#0b0b18")
        s.circle(x + r * 0.05, y - r * 0.15, pr * 0.28, fill="#ffffff")
        # lid and heavy brow slanting down towards the snout
        lc = lid or "#2a2a40"
        a, b = (x - r * 1.2, y - r * 0.75), (x + r * 1.2, y - r * 0.05)
        cut = [a, b, (b[0], y - r * 3), (a[0], y - r * 3)]
        q = clip_convex(ellipse_pts(x, y, r + 1.6 * u, r + 1.6 * u, 24), cut)
        if q:
            s.poly(q, fill=lc)
        s.line(a[0] - r * 0.1, a[1] - r * 0.25, b[0] + r * 0.1, b[1] - r * 0.05, oc, sw=max(3 * u, r * 0.42))
    elif style == "tiny":
        s.circle(x + r * 0.2, y, r * 0.55, fill=iris)
        s.circle(x + r * 0.05, y - r * 0.2, r * 0.2, fill="#ffffff")
    else:
        pr = r * 0.62
        s.circle(x + r * 0.25, y + r * 0.05, pr, fill=iris)
        s.circle(x + r * 0.3, y + r * 0.08, pr * 0.55, fill="#07081a")
        s.circle(x + r * 0.05, y - r * 0.25, pr * 0.42, fill="#ffffff")
        s.circle(x + r * 0.5, y + r * 0.3, pr * 0.18, fill="#ffffff", op=0.9)


OUT = "#1a1c3a"


# --------------------------------------------------------------------- tails

def tail_outer(kind, Lt, Ht, ph, extra=None):
    """Outer points of a tail in joint space (joint at 0,0, tail towards -x), top base to bottom base."""
    e = extra or {}
    tb, bb = (8, -ph), (8, ph)
    if kind == "forked":
        return tb, flat([(-Lt * 0.35, -ph * 1.1 - Ht * 0.15), corner((-Lt, -Ht)), (-Lt * 0.62, -Ht * 0.3),
                         corner((-Lt * 0.45, 0)), (-Lt * 0.62, Ht * 0.3), corner((-Lt, Ht)),
                         (-Lt * 0.35, ph * 1.1 + Ht * 0.15)]), bb
    if kind == "lunate":
        return tb, flat([(-Lt * 0.3, -ph - Ht * 0.2), (-Lt * 0.7, -Ht * 0.75), corner((-Lt, -Ht)),
                         (-Lt * 0.62, -Ht * 0.45), (-Lt * 0.42, 0), (-Lt * 0.62, Ht * 0.45), corner((-Lt, Ht)),
                         (-Lt * 0.7, Ht * 0.75), (-Lt * 0.3, ph + Ht * 0.2)]), bb
    if kind == "round":
        return tb, [(-Lt * 0.3, -Ht * 0.75), (-Lt * 0.8, -Ht * 0.85), (-Lt, -Ht * 0.35), (-Lt * 1.02, 0),
                    (-Lt, Ht * 0.35), (-Lt * 0.8, Ht * 0.85), (-Lt * 0.3, Ht * 0.75)], bb
    if kind == "truncate":
        return tb, flat([(-Lt * 0.5, -Ht * 0.8), corner((-Lt, -Ht)), (-Lt * 0.9, -Ht * 0.4), (-Lt * 0.86, 0),
                         (-Lt * 0.9, Ht * 0.4), corner((-Lt, Ht)), (-Lt * 0.5, Ht * 0.8)]), bb
    if kind == "fan":  # flowing, wavy trailing edge
        w = []
        n = 7
        for i in range(n + 1):
            a = -1 + 2 * i / n
            r = Lt * (0.82 + 0.18 * math.cos(a * math.pi * 1.5) ** 2)
            w.append((-r * math.cos(a * 0.9), Ht * a * 1.05 + (Ht * 0.08 if i % 2 else -Ht * 0.04)))
        return tb, [(-Lt * 0.25, -Ht * 0.7)] + w + [(-Lt * 0.25, Ht * 0.7)], bb
    if kind == "hetero":  # shark: long upper lobe
        return tb, flat([(-Lt * 0.45, -Ht * 0.55), corner((-Lt, -Ht * 1.15)), (-Lt * 0.6, -Ht * 0.25),
                         corner((-Lt * 0.42, Ht * 0.05)), (-Lt * 0.55, Ht * 0.35), corner((-Lt * 0.68, Ht * 0.62)),
                         (-Lt * 0.3, ph * 1.2)]), bb
    if kind == "sword":
        sl = e.get("sword", Lt * 1.8)
        return tb, flat([(-Lt * 0.5, -Ht * 0.8), corner((-Lt, -Ht)), (-Lt * 0.85, -Ht * 0.2),
                         (-Lt * 0.9, Ht * 0.3), corner((-sl, Ht * 0.55)), (-sl * 0.96, Ht * 0.78),
                         (-Lt * 0.5, Ht * 0.85), (-Lt * 0.2, ph * 1.1)]), bb
    if kind == "frill":  # ocean sunfish clavus: short scalloped rim along the whole back end
        pts = []
        n = 6
        for i in range(n + 1):
            y = -Ht + 2 * Ht * i / n
            pts.append((-Lt * (0.55 if i % 2 else 1.0), y))
        return (8, -ph), pts, (8, ph)
    if kind == "point":  # eel
        return tb, flat([(-Lt * 0.5, -ph * 0.9), corner((-Lt, 0)), (-Lt * 0.5, ph * 0.9)]), bb
    raise ValueError(kind)


# --------------------------------------------------------------------- species table

def S(**kw):
    d = dict(size=200)
    d.update(kw)
    return d


SKINS = [
    S(name="00_bluefin", xj=58, xs=192, Ht=33, Hb=29, p=0.45, ped=0.1, n=1.8, m=1.5,
      back="#1c4aa6", side="#3d8fe6", belly="#eef7ff", fin="#2f6fd0", accent="#ffd23a",
      tail=dict(kind="lunate", L=48, H=46, col="#2456b8"),
      dorsal=[dict(kind="tri", t0=0.42, t1=0.62, h=22, sweep=8, col="#2a5fc4"),
              dict(kind="finlets", t0=0.06, t1=0.34, n=5, h=7, col="#ffd23a")],
      anal=[dict(kind="tri", t0=0.3, t1=0.45, h=12, sweep=6, col="#ffd23a"),
            dict(kind="finlets", t0=0.06, t1=0.26, n=4, h=6, col="#ffd23a")],
      pect=dict(kind="long", L=34, H=9, t=0.62, v=0.55, col="#2f6fd0"),
      pattern=[("hstripe", 0.5, 0.035, "#bfe6ff", 0.8), ("spots", 7, "#ffffff", 1.6, 2.6, 0.15, 0.5, 0.62, 0.8, 0.6)],
      eye=dict(t=0.84, v=0.38, r=9), mouth="smile", gill=0.74),
    S(name="01_clownfish", xj=62, xs=184, Ht=36, Hb=33, p=0.52, ped=0.34, n=2.2, m=2.2, m2=1.4,
      back="#ff6a00", side="#ff8a1c", belly="#ffb866", fin="#ff7a10", edge="#1b1b26",
      tail=dict(kind="round", L=38, H=30, col="#ff7a10", edge="#1b1b26"),
      dorsal=[dict(kind="round", t0=0.1, t1=0.72, h=18, col="#ff7a10", edge="#1b1b26", bumps=2)],
      anal=[dict(kind="round", t0=0.12, t1=0.38, h=14, col="#ff7a10", edge="#1b1b26")],
      pect=dict(kind="paddle", L=24, H=12, t=0.6, v=0.6, col="#ff8a1c", edge="#1b1b26"),
      pattern=[("band", 0.8, 11, 0, "#ffffff", "#1b1b26", 3.5), ("band", 0.47, 13, -4, "#ffffff", "#1b1b26", 3.5),
               ("band", 0.1, 8, 0, "#ffffff", "#1b1b26", 3)],
      eye=dict(t=0.86, v=0.4, r=10), mouth="smile", gill=None),
    S(name="02_pufferfish", xj=60, xs=176, Ht=54, Hb=56, p=0.5, ped=0.22, n=2, m=2, m2=1.6,
      back="#e0a31d", side="#ffd23f", belly="#fff4c7", fin="#ffc02a",
      tail=dict(kind="round", L=28, H=20, col="#ffb21e"),
      dorsal=[dict(kind="round", t0=0.14, t1=0.3, h=12, col="#ffb21e")],
      anal=[dict(kind="round", t0=0.16, t1=0.3, h=10, col="#ffb21e")],
      pect=dict(kind="paddle", L=20, H=11, t=0.58, v=0.55, col="#ffc02a"),
      pattern=[("spots", 16, "#9a5a12", 3.0, 5.0, 0.15, 0.85, 0.06, 0.5, 0.85)],
      spikes=dict(n=22, h=9, col="#f2b640"),
      eye=dict(t=0.78, v=0.34, r=14), mouth="o", gill=None),
    S(name="03_angelfish", xj=74, xs=176, Ht=46, Hb=46, p=0.46, ped=0.2, n=1.6, m=1.25, m2=1.2, nose_dy=-2,
      back="#ffcf26", side="#ffe04d", belly="#fff3a3", fin="#2f6ee8",
      tail=dict(kind="forked", L=40, H=34, col="#2f6ee8"),
      dorsal=[dict(kind="long", t0=0.1, t1=0.66, h=54, sweep=40, col="#2f6ee8")],
      anal=[dict(kind="long", t0=0.1, t1=0.62, h=54, sweep=40, col="#2f6ee8")],
      pect=dict(kind="paddle", L=20, H=8, t=0.6, v=0.56, col="#ffe04d"),
      pattern=[("band", 0.66, 4.5, 6, "#2f6ee8", None, 0), ("band", 0.3, 6, 6, "#2f6ee8", None, 0),
               ("hstripe", 0.5, 0.02, "#fff7c0", 0.7)],
      eye=dict(t=0.82, v=0.4, r=9), mouth="small", gill=0.72),
    S(name="04_mackerel", xj=54, xs=194, Ht=24, Hb=21, p=0.5, ped=0.1, n=1.6, m=1.4,
      back="#108f7e", side="#79dcc8", belly="#f4fbff", fin="#2aa892",
      tail=dict(kind="forked", L=42, H=32, col="#1d9a86"),
      dorsal=[dict(kind="tri", t0=0.52, t1=0.66, h=14, sweep=6, col="#1d9a86"),
              dict(kind="tri", t0=0.28, t1=0.38, h=10, sweep=4, col="#1d9a86"),
              dict(kind="finlets", t0=0.05, t1=0.24, n=4, h=5, col="#9be8d8")],
      anal=[dict(kind="tri", t0=0.28, t1=0.38, h=8, sweep=4, col="#9be8d8")],
      pect=dict(kind="long", L=22, H=6, t=0.66, v=0.5, col="#2aa892"),
      pattern=[("wavybars", 10, "#0b4f4a", 0.1, 0.78)],
      eye=dict(t=0.86, v=0.4, r=7.5), mouth="smile", gill=0.78),
    S(name="05_piranha", xj=60, xs=184, Ht=40, Hb=47, p=0.56, ped=0.26, n=2.2, m=2.0, m2=1.3, nose_dy=5,
      back="#4f5d76", side="#8a99b2", belly="#ff3326", fin="#5c6b84",
      tail=dict(kind="truncate", L=34, H=30, col="#3b4760"),
      dorsal=[dict(kind="tri", t0=0.32, t1=0.52, h=18, sweep=6, col="#5c6b84")],
      anal=[dict(kind="tri", t0=0.18, t1=0.4, h=16, sweep=6, col="#ff4b30")],
      pect=dict(kind="paddle", L=20, H=9, t=0.66, v=0.62, col="#ff5a3c"),
      pattern=[("spots", 22, "#d8e0f0", 1.0, 1.8, 0.12, 0.8, 0.12, 0.55, 0.7)],
      eye=dict(t=0.83, v=0.36, r=9, style="angry", iris="#d81e1e"), mouth="underbite", gill=0.7),
    S(name="06_tang", xj=62, xs=182, Ht=45, Hb=42, p=0.56, ped=0.2, n=1.8, m=1.7, m2=1.3, nose_dy=3,
      back="#1446d6", side="#2a6cf2", belly="#4d8cff", fin="#1a4fe0", edge="#101a55",
      tail=dict(kind="lunate", L=34, H=32, col="#ffd21f"),
      dorsal=[dict(kind="low", t0=0.04, t1=0.8, h=10, col="#1a3fc0", edge="#0d1240")],
      anal=[dict(kind="low", t0=0.04, t1=0.62, h=9, col="#1a3fc0", edge="#0d1240")],
      pect=dict(kind="paddle", L=22, H=10, t=0.62, v=0.56, col="#ffd21f"),
      pattern=[("swoosh", "#101640")],
      eye=dict(t=0.84, v=0.36, r=9.5), mouth="small", gill=0.74),
    S(name="07_lanternfish", xj=56, xs=188, Ht=28, Hb=29, p=0.58, ped=0.15, n=2.4, m=2.4, m2=1.1,
      back="#141a44", side="#25306e", belly="#39478f", fin="#2a3a8a",
      tail=dict(kind="forked", L=38, H=30, col="#22307a"),
      dorsal=[dict(kind="tri", t0=0.42, t1=0.58, h=14, sweep=6, col="#2a3a8a")],
      anal=[dict(kind="tri", t0=0.18, t1=0.36, h=10, sweep=5, col="#2a3a8a")],
      pect=dict(kind="long", L=22, H=6, t=0.64, v=0.58, col="#3a52b8"),
      pattern=[("photo", "#6ff7ff")],
      eye=dict(t=0.83, v=0.38, r=12, style="glow", iris="#38e6ff"), mouth="smile", gill=0.74),
    S(name="08_goldfish", xj=76, xs=178, Ht=42, Hb=44, p=0.56, ped=0.26, n=2.0, m=2.0, m2=1.4,
      back="#ff5a0a", side="#ff8a1f", belly="#ffd27a", fin="#ff7a1a",
      tail=dict(kind="fan", L=66, H=50, col="#ff9a3a", op=0.88),
      dorsal=[dict(kind="sail", t0=0.2, t1=0.62, h=30, sweep=12, col="#ff8a2a")],
      anal=[dict(kind="round", t0=0.14, t1=0.32, h=16, col="#ff8a2a")],
      pect=dict(kind="paddle", L=22, H=11, t=0.62, v=0.6, col="#ffae4a"),
      pattern=[("scales", "#ffd08a")],
      eye=dict(t=0.82, v=0.38, r=11), mouth="o", gill=0.7),
    S(name="09_barracuda", xj=42, xs=197, Ht=17, Hb=18, p=0.45, ped=0.16, n=1.4, m=1.05, m2=1.0,
      back="#3f546b", side="#b6c6d6", belly="#f1f6fb", fin="#5c738c",
      tail=dict(kind="forked", L=32, H=26, col="#4e6480"),
      dorsal=[dict(kind="tri", t0=0.3, t1=0.4, h=12, sweep=5, col="#4e6480"),
              dict(kind="tri", t0=0.1, t1=0.18, h=9, sweep=4, col="#4e6480")],
      anal=[dict(kind="tri", t0=0.1, t1=0.18, h=8, sweep=4, col="#4e6480")],
      pect=dict(kind="long", L=18, H=5, t=0.7, v=0.55, col="#6e86a0"),
      pattern=[("bars", 9, "#2d3d52", 0.15, 0.7), ("spots", 6, "#1d2838", 2.2, 3, 0.02, 0.18, 0.55, 0.85, 0.6)],
      eye=dict(t=0.8, v=0.36, r=7, style="angry", iris="#e8c21a"), mouth="teeth", gill=0.72),
    S(name="10_koi", xj=56, xs=188, Ht=30, Hb=28, p=0.42, ped=0.18, n=2.4, m=2.6, m2=1.2,
      back="#fff6ec", side="#ffffff", belly="#fff1e2", fin="#ffffff", edge="#8a4a3a",
      tail=dict(kind="fan", L=50, H=36, col="#ffe2d2", op=0.85, edge="#8a4a3a"),
      dorsal=[dict(kind="low", t0=0.14, t1=0.56, h=13, col="#ffe7da", edge="#8a4a3a")],
      anal=[dict(kind="round", t0=0.12, t1=0.26, h=10, col="#ffe7da", edge="#8a4a3a")],
      pect=dict(kind="paddle", L=24, H=12, t=0.64, v=0.62, col="#fff0e6", edge="#8a4a3a"),
      pattern=[("patches", "#ff4422", [(0.8, 0.25, 22, 13, 10), (0.5, 0.2, 20, 16, -10), (0.22, 0.45, 16, 13, 0)]),
               ("patches", "#1e1a24", [(0.62, 0.12, 8, 6, 0), (0.36, 0.22, 6, 5, 0)]),
               ("scales", "#f4d3c4")],
      eye=dict(t=0.88, v=0.4, r=8), mouth="barbels", gill=0.78),
    S(name="11_betta", xj=86, xs=176, Ht=25, Hb=25, p=0.5, ped=0.42, n=1.8, m=1.8, m2=1.5,
      back="#5a1fb8", side="#8a2be2", belly="#c24ad8", fin="#e0358a",
      tail=dict(kind="fan", L=80, H=62, col="#ff3d7f", op=0.9),
      dorsal=[dict(kind="long", t0=0.0, t1=0.5, h=40, sweep=42, col="#d53a9a")],
      anal=[dict(kind="long", t0=0.0, t1=0.66, h=46, sweep=40, col="#b02ccf")],
      pect=dict(kind="paddle", L=20, H=8, t=0.6, v=0.6, col="#ff63a5"),
      pattern=[("scales", "#b86cf0")],
      eye=dict(t=0.8, v=0.4, r=8.5), mouth="small", gill=0.68),
    S(name="12_grouper", xj=54, xs=194, Ht=40, Hb=38, p=0.62, ped=0.22, n=2.6, m=2.6, m2=1.3, nose_dy=-2,
      back="#6b4a28", side="#b07d48", belly="#f3d9a8", fin="#8a5e34",
      tail=dict(kind="round", L=36, H=32, col="#7a5430"),
      dorsal=[dict(kind="spiny", t0=0.12, t1=0.7, h=16, col="#8a5e34", n=8)],
      anal=[dict(kind="round", t0=0.12, t1=0.32, h=14, col="#8a5e34")],
      pect=dict(kind="paddle", L=26, H=13, t=0.6, v=0.6, col="#a87444"),
      pattern=[("spots", 30, "#4a2e14", 1.8, 3.2, 0.1, 0.85, 0.1, 0.8, 0.8)],
      eye=dict(t=0.85, v=0.3, r=8), mouth="big", gill=0.74),
    S(name="13_flyingfish", xj=54, xs=190, Ht=23, Hb=21, p=0.45, ped=0.14, n=1.8, m=1.7,
      back="#1f5fcf", side="#6fb4ff", belly="#f2f9ff", fin="#8fd0ff",
      tail=dict(kind="forked", L=42, H=32, col="#2f6fd8"),
      dorsal=[dict(kind="tri", t0=0.14, t1=0.28, h=10, sweep=5, col="#2f6fd8")],
      anal=[dict(kind="wing", t0=0.3, t1=0.42, h=20, sweep=26, col="#a8dcff")],
      pect=dict(kind="wing", L=84, H=30, t=0.68, v=0.42, col="#a8dcff"),
      pattern=[("hstripe", 0.42, 0.03, "#d4ecff", 0.8)],
      eye=dict(t=0.86, v=0.38, r=8.5), mouth="smile", gill=0.78),
    S(name="14_lionfish", xj=70, xs=180, Ht=33, Hb=31, p=0.5, ped=0.26, n=2.0, m=2.0, m2=1.3,
      back="#fff0e4", side="#fff7f0", belly="#ffe8d8", fin="#ffe0d0", edge="#7a1d20",
      tail=dict(kind="round", L=32, H=26, col="#ffd8c8", edge="#7a1d20", spots="#c8282a"),
      dorsal=[dict(kind="spikes", t0=0.2, t1=0.8, h=44, col="#c8282a", n=9)],
      anal=[dict(kind="round", t0=0.14, t1=0.32, h=14, col="#ffd8c8", edge="#7a1d20")],
      pect=dict(kind="fan", L=52, H=40, t=0.62, v=0.55, col="#ffd0c0", edge="#7a1d20", stripes="#c8282a"),
      pattern=[("stripes", 8, "#c8282a", "#7a1d20")],
      eye=dict(t=0.84, v=0.38, r=8, iris="#6a1a10"), mouth="smile", gill=None),
    S(name="15_mandarin", xj=66, xs=184, Ht=31, Hb=30, p=0.5, ped=0.3, n=2.2, m=2.2, m2=1.4,
      back="#0a6fd6", side="#14a0ee", belly="#27c8c0", fin="#ff7a1c",
      tail=dict(kind="round", L=34, H=28, col="#ff7a1c", lines="#17a0f0"),
      dorsal=[dict(kind="round", t0=0.4, t1=0.62, h=22, col="#ff7a1c"),
              dict(kind="round", t0=0.05, t1=0.36, h=14, col="#1a8ee8")],
      anal=[dict(kind="round", t0=0.05, t1=0.4, h=12, col="#ff7a1c")],
      pect=dict(kind="paddle", L=22, H=12, t=0.62, v=0.58, col="#ffa640"),
      pattern=[("wavy", "#ff8a22", 6, 2.6), ("wavy_edge", "#ffd24a")],
      eye=dict(t=0.84, v=0.36, r=9.5, iris="#b8321a"), mouth="small", gill=None),
    S(name="16_sunfish", xj=74, xs=176, Ht=50, Hb=50, p=0.42, ped=0.78, n=2.0, m=1.9, m2=1.2,
      back="#6f88aa", side="#a9bdd6", belly="#eef3fa", fin="#7f98ba",
      tail=dict(kind="frill", L=20, H=36, col="#90a8c8"),
      dorsal=[dict(kind="blade", t0=0.08, t1=0.28, h=58, sweep=14, col="#7f98ba")],
      anal=[dict(kind="blade", t0=0.08, t1=0.28, h=58, sweep=14, col="#7f98ba")],
      pect=dict(kind="paddle", L=16, H=8, t=0.66, v=0.5, col="#9ab0cc"),
      pattern=[("spots", 14, "#ffffff", 2.0, 4.0, 0.15, 0.8, 0.15, 0.8, 0.35)],
      eye=dict(t=0.84, v=0.4, r=9), mouth="o", gill=0.76),
    S(name="17_swordtail", xj=80, xs=190, Ht=26, Hb=24, p=0.5, ped=0.26, n=1.8, m=1.8, m2=1.2,
      back="#1f9a3c", side="#4fd262", belly="#d8ff9a", fin="#ff8a1a",
      tail=dict(kind="sword", L=34, H=26, col="#ff8a1a", sword=74, edge="#1b1b26"),
      dorsal=[dict(kind="sail", t0=0.3, t1=0.6, h=22, sweep=8, col="#ffa02a")],
      anal=[dict(kind="tri", t0=0.2, t1=0.36, h=10, sweep=5, col="#4fd262")],
      pect=dict(kind="paddle", L=18, H=8, t=0.62, v=0.58, col="#8ae870"),
      pattern=[("hstripe", 0.5, 0.07, "#ff4a1a", 1.0), ("spots", 10, "#16702c", 1.4, 2.2, 0.05, 0.7, 0.1, 0.35, 0.9)],
      eye=dict(t=0.84, v=0.4, r=8.5), mouth="smile", gill=0.76),
    S(name="18_goldenshark", xj=60, xs=195, Ht=30, Hb=25, p=0.42, ped=0.12, n=1.5, m=1.25, nose_dy=-5,
      back="#c27c08", side="#ffc42e", belly="#fff3c2", fin="#f0a81a",
      tail=dict(kind="hetero", L=50, H=40, col="#e89a12"),
      dorsal=[dict(kind="shark", t0=0.42, t1=0.64, h=34, sweep=14, col="#e89a12"),
              dict(kind="tri", t0=0.08, t1=0.14, h=8, sweep=3, col="#e89a12")],
      anal=[dict(kind="tri", t0=0.1, t1=0.17, h=8, sweep=3, col="#e89a12")],
      pect=dict(kind="shark", L=36, H=18, t=0.66, v=0.72, col="#d48a06"),
      pattern=[("hstripe", 0.6, 0.02, "#fff6d0", 0.9), ("sparkles", "#ffffff")],
      eye=dict(t=0.82, v=0.4, r=7.5, iris="#2a1a08"), mouth="shark", gill=0.7, gills=4),
    S(name="19_anglerfish", xj=64, xs=182, Ht=42, Hb=50, p=0.62, ped=0.24, n=2.6, m=3.0, m2=1.4, nose_dy=2,
      back="#2c2350", side="#4a3c80", belly="#6f5fa6", fin="#3a2f6a",
      tail=dict(kind="round", L=30, H=24, col="#3a2f6a"),
      dorsal=[dict(kind="round", t0=0.12, t1=0.34, h=14, col="#3a2f6a")],
      anal=[dict(kind="round", t0=0.12, t1=0.3, h=12, col="#3a2f6a")],
      pect=dict(kind="paddle", L=22, H=12, t=0.55, v=0.62, col="#52449a"),
      pattern=[("spots", 12, "#7d6cc0", 1.6, 3.2, 0.1, 0.55, 0.1, 0.6, 0.6)],
      eye=dict(t=0.7, v=0.26, r=7, style="tiny", iris="#ffe14a"), mouth="angler", gill=None,
      lure=dict(t=0.78, col="#fff36a")),
]


def _u(sp):
    return sp["size"] / 200.0


# --------------------------------------------------------------------- fins

def build_fin(body, f, side, u):
    """Returns (edge polyline, base polyline) for a dorsal (side=-1) or anal (side=+1) fin."""
    kind = f["kind"]
    t0, t1 = f["t0"], f["t1"]
    h = f.get("h", 10) * u
    sweep = f.get("sweep", 0) * u
    yb = body.ytop if side < 0 else body.ybot
    inset = 5 * u

    def B(t):
        return (body.x(t), yb(t) - side * inset)

    def O(t, d):  # point d px outside the outline at t
        return (body.x(t), yb(t) + side * d)

    R, F = B(t0), B(t1)
    base = [B(t0 + (t1 - t0) * i / 8) for i in range(9)]
    if kind == "finlets":
        return None, base
    if kind == "tri":
        A = O(t0 + (t1 - t0) * 0.3, h)
        A = (A[0] - sweep, A[1])
        outer = flat([(lerp(R[0], A[0], 0.6) + 2 * u, lerp(R[1], A[1], 0.45)), corner(A),
                      (lerp(A[0], F[0], 0.45), lerp(A[1], F[1], 0.4) + side * 0.5 * u)])
    elif kind in ("round", "low"):
        bumps = f.get("bumps", 1)
        outer = []
        n = 6 * bumps
        for i in range(1, n):
            t = t0 + (t1 - t0) * i / n
            a = math.sin(math.pi * i / n) ** 0.7
            if bumps > 1:
                a *= 0.75 + 0.25 * math.cos(2 * math.pi * bumps * i / n) * -1
            outer.append(O(t, h * a))
    elif kind in ("sail", "long", "wing", "blade", "shark"):
        tip_t = {"sail": 0.25, "long": 0.0, "wing": 0.1, "blade": 0.4, "shark": 0.35}[kind]
        A = O(t0 + (t1 - t0) * tip_t, h)
        A = (A[0] - sweep, A[1])
        if kind == "long":
            outer = [(lerp(R[0], A[0], 0.5) + 4 * u, lerp(R[1], A[1], 0.55)), A,
                     (lerp(A[0], F[0], 0.3), lerp(A[1], F[1], 0.15)),
                     (lerp(A[0], F[0], 0.7), lerp(A[1], F[1], 0.62))]
        elif kind == "sail":
            outer = [(lerp(R[0], A[0], 0.6), lerp(R[1], A[1], 0.7)), A,
                     (lerp(A[0], F[0], 0.5), A[1] - side * h * 0.05),
                     (lerp(A[0], F[0], 0.85), lerp(A[1], F[1], 0.6))]
        elif kind == "shark":
            outer = flat([(lerp(R[0], A[0], 0.7) + 3 * u, lerp(R[1], A[1], 0.5)), corner(A),
                           (lerp(A[0], F[0], 0.35) + 2 * u, lerp(A[1], F[1], 0.35)),
                           (lerp(A[0], F[0], 0.75) + 1 * u, lerp(A[1], F[1], 0.82))])
        elif kind == "blade":
            outer = flat([(lerp(R[0], A[0], 0.4) - 2 * u, lerp(R[1], A[1], 0.5)), corner(A),
                          (lerp(A[0], F[0], 0.55) + 3 * u, lerp(A[1], F[1], 0.55))])
        else:  # wing (pelvic of the flying fish)
            outer = [(lerp(R[0], A[0], 0.5), lerp(R[1], A[1], 0.6)), A, (lerp(A[0], F[0], 0.5), lerp(A[1], F[1], 0.3))]
    elif kind == "spiny":
        n = f.get("n", 8)
        outer = []
        for i in range(n):
            ta = t0 + (t1 - t0) * (i + 0.5) / n
            tb = t0 + (t1 - t0) * (i + 1) / n
            env = 0.65 + 0.35 * math.sin(math.pi * (i + 0.5) / n)
            outer += corner(O(ta - (t1 - t0) * 0.02, h * env))
            if i < n - 1:
                outer.append(O(tb, h * env * 0.55))
    elif kind == "spikes":
        n = f.get("n", 9)
        outer = []
        for i in range(n):
            ta = t0 + (t1 - t0) * (i + 0.5) / n
            env = 0.55 + 0.45 * math.sin(math.pi * (i + 0.8) / (n + 0.6))
            tip = O(ta, h * env)
            tip = (tip[0] - 6 * u, tip[1])
            outer += corner(tip)
            if i < n - 1:
                outer.append(O(t0 + (t1 - t0) * (i + 1) / n, h * 0.16))
    else:
        raise ValueError(kind)
    edge = cr_sample([R] + outer + [F], closed=False, n=8)
    return edge, base


def draw_body_fins(s, sp, body, which, u):
    for side, key in ((-1, "dorsal"), (1, "anal")):
        for f in sp.get(key, []):
            edge, base = build_fin(body, f, side, u)
            col = f["col"]
            ec = f.get("edge") or ink(col)
            if f["kind"] == "finlets":
                n = f["n"]
                for i in range(n):
                    t = f["t0"] + (f["t1"] - f["t0"]) * (i + 0.5) / n
                    yb = body.ytop if side < 0 else body.ybot
                    x, y = body.x(t), yb(t)
                    h = f["h"] * u
                    pts = [(x - 3 * u, y - side * 3 * u), (x + 3 * u, y - side * 3 * u), (x - 3.5 * u, y + side * h)]
                    s.poly(pts, fill=col, stroke=ink(col), sw=1.6 * u)
                continue
            if f["kind"] == "spikes":
                # membrane first, then long spines
                s.poly(edge, fill=s.lin([(0, shade(f["col"], 0.55)), (1, shade(f["col"], 0.25))], 0, 0, 0, 1),
                       op=0.9)
                s.poly(edge, closed=False, stroke=ec, sw=2.2 * u)
                n = f["n"]
                for i in range(n):
                    t = f["t0"] + (f["t1"] - f["t0"]) * (i + 0.5) / n
                    env = 0.55 + 0.45 * math.sin(math.pi * (i + 0.8) / (n + 0.6))
                    x, y = body.x(t), body.ytop(t) + 4 * u
                    tx, ty = x - 6 * u, body.ytop(t) - f["h"] * u * env
                    s.line(x, y, tx, ty, ec, sw=3.4 * u)
                    s.line(x, y, tx, ty, "#fff3ea", sw=1.4 * u)
                continue
            draw_fin(s, edge, col, u, base=base, edge_col=ec, op=f.get("op", 0.95))


# --------------------------------------------------------------------- body + patterns

def body_items(s, sp, body, u, clip=None):
    """Fill, patterns, highlight and outline of the trunk. clip: convex polygon (heads)."""
    poly = body.poly if clip is None else clip_convex(body.poly, clip)
    if not poly:
        return
    grad = s.lin([(0, sp["back"]), (0.5, sp["side"]), (1, sp["belly"])], 0, 0, 0, 1)
    s.poly(poly, fill=grad)
    rng = Rng(sum(ord(c) for c in sp["name"]))

    def put(p, fill, op=1.0, **kw):
        q = clip_convex(poly, p)
        if q:
            s.poly(q, fill=fill, op=op, **kw)

    for pat in sp.get("pattern", []):
        k = pat[0]
        if k == "band":
            _, t, hw, tilt, col, ec, ew = pat
            x = body.x(t)
            if ec:
                put(ellipse_pts(x, body.cy, (hw + ew) * u, 90 * u, 28, tilt), ec)
            put(ellipse_pts(x, body.cy, hw * u, 90 * u, 28, tilt), col)
        elif k == "hstripe":
            _, v, th, col, op = pat
            pts = []
            ts = [i / 30 for i in range(31)]
            for t in ts:
                pts.append(body.at(t, v - th))
            for t in reversed(ts):
                pts.append(body.at(t, v + th))
            q = pts
            if clip is not None:
                q = clip_convex(pts, clip)
            if q:
                s.poly(q, fill=col, op=op)
        elif k == "spots":
            _, n, col, r0, r1, ta, tb, va, vb, op = pat
            for i in range(n):
                t = rng.uni(ta, tb)
                v = rng.uni(va, vb)
                r = rng.uni(r0, r1) * u
                x, y = body.at(t, v)
                put(ellipse_pts(x, y, r, r, 12), col, op)
        elif k == "bars":
            _, n, col, ta, tb = pat
            for i in range(n):
                t = ta + (tb - ta) * i / max(1, n - 1)
                x, y = body.at(t, 0.0)
                put(rot_rect(x, y + 8 * u, 4 * u, 26 * u, -14), col, 0.85)
        elif k == "wavybars":
            _, n, col, ta, tb = pat
            for i in range(n):
                t = ta + (tb - ta) * i / max(1, n - 1)
                x0, y0 = body.at(t, 0.0)
                # two short tilted dashes per bar read as the mackerel's wavy tiger lines
                put(rot_rect(x0, y0 + 6 * u, 3.4 * u, 16 * u, 24), col, 0.9)
                x1, y1 = body.at(t + 0.02, 0.38)
                put(rot_rect(x1, y1, 3.0 * u, 10 * u, -24), col, 0.8)
        elif k == "stripes":
            _, n, col, dark = pat
            for i in range(n):
                t = 0.06 + 0.86 * i / (n - 1)
                w = (4.5 if i % 2 == 0 else 2.5) * u
                x = body.x(t)
                put(ellipse_pts(x, body.cy, w, 80 * u, 24, 8), col)
        elif k == "patches":
            _, col, lst = pat
            for t, v, rx, ry, rot in lst:
                x, y = body.at(t, v)
                put(ellipse_pts(x, y, rx * u, ry * u, 24, rot), col)
        elif k == "scales":
            col = pat[1]
            for row in range(4):
                v = 0.25 + row * 0.17
                for i in range(9):
                    t = 0.12 + i * 0.085 + (0.04 if row % 2 else 0)
                    if t > 0.78:
                        continue
                    x, y = body.at(t, v)
                    if clip is not None and not inside(poly, (x, y)):
                        continue
                    arc = [(x + 4.5 * u * math.cos(a), y + 5.5 * u * math.sin(a))
                           for a in [math.radians(d) for d in range(-80, 81, 20)]]
                    s.poly(arc, closed=False, stroke=col, sw=1.4 * u, op=0.8)
        elif k == "swoosh":
            col = pat[1]
            # the tang's dark "palette": a band along the upper flank that hooks back to the tail
            pts = []
            for i in range(21):
                t = 0.06 + 0.72 * i / 20
                pts.append(body.at(t, 0.16 + 0.1 * math.sin(math.pi * i / 20)))
            for i in range(21):
                t = 0.78 - 0.72 * i / 20
                pts.append(body.at(t, 0.32 + 0.26 * math.sin(math.pi * (1 - i / 20)) ** 0.6))
            q = pts if clip is None else clip_convex(pts, clip)
            if q:
                s.poly(q, fill=col, op=0.92)
            put(ellipse_pts(*body.at(0.56, 0.38), 13 * u, 6 * u, 18, -8), sp["side"])
        elif k == "photo":
            col = pat[1]
            for row, v in ((0, 0.78), (1, 0.58)):
                for i in range(9 - 3 * row):
                    t = 0.12 + i * 0.085 + row * 0.1
                    x, y = body.at(t, v)
                    if clip is not None and not inside(poly, (x, y)):
                        continue
                    s.circle(x, y, 5 * u, fill=s.rad([(0, col, 0.9), (1, col, 0)]))
                    s.circle(x, y, 1.8 * u, fill="#ffffff")
        elif k == "wavy":
            _, col, n, th = pat
            for j in range(n):
                v = 0.14 + 0.72 * j / (n - 1)
                pts = []
                for i in range(31):
                    t = 0.03 + 0.82 * i / 30
                    x, y = body.at(t, v)
                    amp = (body.ybot(t) - body.ytop(t)) * 0.05
                    pts.append((x, y + amp * math.sin(i * 0.9 + j * 1.7)))
                if clip is not None:
                    pts = [p for p in pts if inside(poly, p)]
                if len(pts) > 1:
                    s.poly(pts, closed=False, stroke=col, sw=th * u, cap="round")
        elif k == "wavy_edge":
            pass
        elif k == "sparkles":
            col = pat[1]
            for t, v, r in ((0.62, 0.3, 5), (0.35, 0.45, 3.5), (0.2, 0.3, 2.5), (0.78, 0.62, 3)):
                x, y = body.at(t, v)
                if clip is not None and not inside(poly, (x, y)):
                    continue
                s.poly(star_pts(x, y, r * u, r * 0.3 * u, 4, 0), fill=col, op=0.9)
    # light from the upper left, shade underneath
    hx, hy = body.at(0.62, 0.2)
    put(ellipse_pts(hx, hy, (body.xs - body.xj) * 0.3, max(5 * u, body.Ht * 0.22), 24, -4), "#ffffff", 0.32)
    bx, by = body.at(0.5, 1.0)
    put(ellipse_pts(bx, by + 2 * u, (body.xs - body.xj) * 0.55, max(4 * u, body.Hb * 0.3), 28), "#000000", 0.1)
    # outline without the joint edge (the tail sits there)
    ec = sp.get("edge") or ink(sp["back"])
    if clip is None:
        s.path(pts_d(body.top, False) + pts_d(body.bot, False), stroke=ec, sw=4 * u)
    else:
        top = [p for p in body.top if inside(clip, p)]
        bot = [p for p in body.bot if inside(clip, p)]
        s.path(pts_d(top, False) + pts_d(bot, False), stroke=ec, sw=4 * u)


def spikes(s, sp, body, u):
    d = sp.get("spikes")
    if not d:
        return
    n = d["n"]
    for i in range(n):
        t = 0.14 + 0.78 * i / (n - 1)
        for side in (-1, 1):
            if side > 0 and i % 2:
                continue
            yb = body.ytop if side < 0 else body.ybot
            x, y = body.x(t), yb(t)
            dx = body.x(t + 0.02) - x
            dy = yb(t + 0.02) - y
            ln = math.hypot(dx, dy) or 1
            nx, ny = -dy / ln * side * -1, dx / ln * side * -1
            if side < 0:
                nx, ny = dy / ln, -dx / ln
            else:
                nx, ny = -dy / ln, dx / ln
            h = d["h"] * u
            w = 3.2 * u
            tip = (x + nx * h - 2 * u, y + ny * h)
            s.poly([(x - dx / ln * w - nx * 2 * u, y - dy / ln * w - ny * 2 * u),
                    (x + dx / ln * w - nx * 2 * u, y + dy / ln * w - ny * 2 * u), tip],
                   fill=d["col"], stroke=ink(sp["back"]), sw=1.6 * u)


def face(s, sp, body, u, clip=None):
    e = sp["eye"]
    # gill line
    gt = sp.get("gill")
    ec = sp.get("edge") or ink(sp["back"])
    if gt:
        pts = []
        for i in range(9):
            v = 0.2 + 0.6 * i / 8
            x, y = body.at(gt, v)
            pts.append((x + 5 * u * math.sin(math.pi * i / 8), y))
        s.poly(pts, closed=False, stroke=ec, sw=2.4 * u, op=0.55)
    for k in range(sp.get("gills", 0)):
        x, y = body.at(gt - 0.03 - k * 0.035, 0.5)
        s.line(x, y - 7 * u, x + 2 * u, y + 7 * u, ec, sw=2 * u, op=0.6)
    if sp.get("mouth"):
        mouth(s, sp, body, u)
    if e["r"] >= 1:
        ex, ey = body.at(e["t"], e["v"])
        eye(s, ex, ey, e["r"] * u, u, e.get("style", "cute"), e.get("iris", "#1d2440"), lid=sp["back"])
    if sp.get("lure"):
        lure(s, sp, body, u)


def mouth(s, sp, body, u):
    m = sp.get("mouth", "smile")
    sx, sy = body.snout()
    ec = sp.get("edge") or ink(sp["back"])
    if m == "smile":
        s.path("M%s %sQ%s %s %s %s" % (fmt(sx - 1 * u), fmt(sy + 1 * u), fmt(sx - 7 * u), fmt(sy + 6 * u),
                                        fmt(sx - 13 * u), fmt(sy + 3 * u)), stroke=ec, sw=2.6 * u, cap="round")
    elif m == "small":
        s.line(sx - 1 * u, sy + 1 * u, sx - 7 * u, sy + 3 * u, ec, sw=2.4 * u)
    elif m == "o":
        s.ellipse(sx - 2 * u, sy + 1 * u, 4 * u, 4.5 * u, fill="#ff7d8a", stroke=ec, sw=2.2 * u)
        s.ellipse(sx - 2 * u, sy + 1 * u, 1.6 * u, 2 * u, fill="#7a1f33")
    elif m == "barbels":
        s.line(sx - 1 * u, sy + 1 * u, sx - 8 * u, sy + 3 * u, ec, sw=2.4 * u)
        s.path("M%s %sQ%s %s %s %s" % (fmt(sx - 4 * u), fmt(sy + 3 * u), fmt(sx + 2 * u), fmt(sy + 12 * u),
                                        fmt(sx - 6 * u), fmt(sy + 17 * u)), stroke="#e8a890", sw=2.4 * u, cap="round")
        s.path("M%s %sQ%s %s %s %s" % (fmt(sx - 8 * u), fmt(sy + 4 * u), fmt(sx - 6 * u), fmt(sy + 12 * u),
                                        fmt(sx - 14 * u), fmt(sy + 14 * u)), stroke="#e8a890", sw=2 * u, cap="round")
    elif m in ("teeth", "underbite", "shark", "big", "angler"):
        if m == "shark":
            sx, sy = sx - 9 * u, sy + 7 * u
        big = {"teeth": 16, "underbite": 18, "shark": 22, "big": 24, "angler": 44}[m] * u
        depth = {"teeth": 5, "underbite": 9, "shark": 6, "big": 10, "angler": 26}[m] * u
        top_y = sy - (depth * 0.2 if m != "angler" else depth * 0.45)
        # mouth opening
        pts = [(sx + 1 * u, top_y)]
        for i in range(1, 9):
            a = i / 8
            pts.append((sx + 1 * u - big * a, top_y + depth * math.sin(math.pi * a) * (1 - 0.3 * a)))
        pts.append((sx - big, top_y))
        if m == "angler":
            pts = [(sx + 2 * u, top_y - 6 * u)]
            for i in range(1, 11):
                a = i / 10
                pts.append((sx + 2 * u - big * a, top_y + depth * math.sin(math.pi * a ** 0.8)))
            pts.append((sx - big * 0.9, top_y - 4 * u))
        s.poly(pts, fill="#5a1026", stroke=ec, sw=2.6 * u)
        if m in ("big", "angler"):
            cx = sum(p[0] for p in pts) / len(pts)
            cy = sum(p[1] for p in pts) / len(pts)
            s.ellipse(cx, cy + depth * 0.15, big * 0.25, depth * 0.25, fill="#b8304a", op=0.8)
        # teeth along the jaws
        nt = {"teeth": 5, "underbite": 4, "shark": 6, "big": 0, "angler": 9}[m]
        for i in range(nt):
            a = (i + 0.5) / nt
            x = sx + 1 * u - big * a * 0.95
            th = (3.6 if m != "angler" else 6.5) * u
            tw = (2.0 if m != "angler" else 2.8) * u
            s.poly([(x - tw, top_y), (x + tw, top_y), (x, top_y + th)], fill="#ffffff", stroke=ec, sw=1 * u)
            if m in ("underbite", "angler", "shark"):
                yb = top_y + depth * math.sin(math.pi * a) * (1 - 0.3 * a) if m != "angler" else \
                    top_y + depth * math.sin(math.pi * a ** 0.8)
                if m == "underbite" or i % 2 == 0 or m == "angler":
                    s.poly([(x - tw, yb), (x + tw, yb), (x + 0.5 * u, yb - th * 1.1)], fill="#ffffff", stroke=ec,
                           sw=1 * u)


def lure(s, sp, body, u):
    L = sp["lure"]
    x0, y0 = body.at(L["t"], 0.0)
    tip = (body.xs + 4 * u, y0 - 36 * u)
    c = (x0 + 4 * u, y0 - 44 * u)
    s.path("M%s %sQ%s %s %s %s" % (fmt(x0), fmt(y0 + 2 * u), fmt(c[0]), fmt(c[1]), fmt(tip[0]), fmt(tip[1])),
           stroke=ink(sp["back"]), sw=4.5 * u, cap="round")
    s.path("M%s %sQ%s %s %s %s" % (fmt(x0), fmt(y0 + 2 * u), fmt(c[0]), fmt(c[1]), fmt(tip[0]), fmt(tip[1])),
           stroke=sp["side"], sw=2 * u, cap="round")
    s.circle(tip[0], tip[1] + 5 * u, 16 * u, fill=s.rad([(0, L["col"], 0.85), (0.4, L["col"], 0.35), (1, L["col"], 0)]))
    s.circle(tip[0], tip[1] + 5 * u, 6.5 * u, fill=s.rad([(0, "#ffffff"), (0.5, L["col"]), (1, "#ffb21a")]),
             stroke=ink("#ffb21a"), sw=1.8 * u)


# --------------------------------------------------------------------- tail and pectoral fin

def tail_geom(sp, body):
    u = _u(sp)
    t = sp["tail"]
    jx, jy = body.joint()
    ph = (body.ybot(0) - body.ytop(0)) / 2 + 2 * u
    tb, outer, bb = tail_outer(t["kind"], t["L"] * u, t["H"] * u, ph, t)
    edge = cr_sample([tb] + outer + [bb], closed=False, n=8)
    return edge, (jx, jy)


def draw_tail(s, sp, body, ox, oy):
    """Tail drawn with the joint at (ox, oy)."""
    u = _u(sp)
    t = sp["tail"]
    edge, _ = tail_geom(sp, body)
    col = t["col"]
    ec = t.get("edge") or ink(col)
    e = [(x + ox, y + oy) for x, y in edge]
    fill = s.lin([(0, shade(col, 0.3)), (1, col)], 1, 0, 0, 0)
    s.poly(e, fill=fill, op=t.get("op", 1))
    # rays fan out from the joint
    n = 9 if t["kind"] != "frill" else 6
    for i in range(1, n):
        p = e[int(i / n * (len(e) - 1))]
        s.line(ox + 2 * u, oy + (p[1] - oy) * 0.15, lerp(ox, p[0], 0.85), lerp(oy, p[1], 0.85),
               t.get("lines") or shade(col, -0.3), sw=1.4 * u, op=0.5)
    if t.get("spots"):
        for i in range(5):
            p = e[int((i + 0.5) / 5 * (len(e) - 1))]
            s.circle(lerp(ox, p[0], 0.6), lerp(oy, p[1], 0.6), 2.6 * u, fill=t["spots"])
    s.poly(e, closed=True, stroke=ec, sw=3 * u)


def pect_geom(sp, body):
    u = _u(sp)
    f = sp["pect"]
    rx, ry = body.at(f["t"], f["v"])
    L, H = f["L"] * u, f["H"] * u
    k = f["kind"]
    if k == "long":
        outer = [(-L * 0.35, -H * 0.9), corner((-L, H * 0.5))[0], (-L, H * 0.5), (-L * 0.5, H * 1.1)]
    elif k == "paddle":
        outer = [(-L * 0.3, -H), (-L * 0.85, -H * 0.6), (-L, H * 0.1), (-L * 0.7, H * 0.9), (-L * 0.25, H * 0.8)]
    elif k == "wing":
        outer = flat([(-L * 0.3, -H * 0.5), (-L * 0.75, -H * 0.55), corner((-L, -H * 0.2)), (-L * 0.8, H * 0.15),
                      (-L * 0.55, H * 0.2), (-L * 0.3, H * 0.55), (-L * 0.1, H * 0.35)])
    elif k == "fan":
        outer = []
        for i in range(9):
            a = math.radians(150 + 80 * i / 8)
            r = L * (1.0 if i % 2 == 0 else 0.8)
            outer.append((r * math.cos(a), -r * math.sin(a) * 0.85))
    elif k == "shark":
        outer = flat([(-L * 0.1, -H * 0.7), corner((-L * 0.9, H * 1.4)), (-L * 0.4, H * 0.55)])
    else:
        raise ValueError(k)
    base = [(4 * u, -3 * u)]
    edge = cr_sample(base + outer + [(4 * u, 3 * u)], closed=False, n=8)
    return edge, (rx, ry)


def draw_pect(s, sp, body, ox, oy):
    u = _u(sp)
    f = sp["pect"]
    edge, _ = pect_geom(sp, body)
    e = [(x + ox, y + oy) for x, y in edge]
    col = f["col"]
    ec = f.get("edge") or ink(col)
    op = 0.85 if f["kind"] in ("wing", "fan") else 1
    s.poly(e, fill=s.lin([(0, shade(col, 0.35)), (1, col)], 1, 0, 0, 0), op=op)
    n = 7 if f["kind"] in ("wing", "fan") else 4
    for i in range(1, n):
        p = e[int(i / n * (len(e) - 1))]
        s.line(ox, oy, lerp(ox, p[0], 0.88), lerp(oy, p[1], 0.88), f.get("stripes") or shade(col, -0.35),
               sw=(2.6 if f.get("stripes") else 1.3) * u, op=0.6)
    s.poly(e, closed=True, stroke=ec, sw=2.6 * u)


# --------------------------------------------------------------------- assembly

def extras_under(s, sp, body, u):
    spikes(s, sp, body, u)


def draw_body_part(s, sp, body):
    u = _u(sp)
    draw_body_fins(s, sp, body, None, u)
    extras_under(s, sp, body, u)
    body_items(s, sp, body, u)
    face(s, sp, body, u)
    for fn in sp.get("post", []):
        fn(s, sp, body, u)


def fish_svg(sp, part="full", out=None):
    size = sp["size"]
    body = Body(sp)
    u = _u(sp)
    if part == "full" and out:
        s = Svg(out, out)
        s.group(tf(sx=out / size))
        jx, jy = body.joint()
        draw_tail(s, sp, body, jx, jy)
        draw_body_part(s, sp, body)
        _, (rx, ry) = pect_geom(sp, body)
        draw_pect(s, sp, body, rx, ry)
        s.end()
        return s.text()
    if part == "full":
        s = Svg(size, size)
        jx, jy = body.joint()
        draw_tail(s, sp, body, jx, jy)
        draw_body_part(s, sp, body)
        _, (rx, ry) = pect_geom(sp, body)
        draw_pect(s, sp, body, rx, ry)
        return s.text()
    if part == "body":
        s = Svg(size, size)
        draw_body_part(s, sp, body)
        return s.text()
    if part == "tail":
        edge, (jx, jy) = tail_geom(sp, body)
        x0, y0, x1, y1 = bbox(edge)
        hw = math.ceil(max(abs(x0), abs(x1)) + 4 * u)
        hh = math.ceil(max(abs(y0), abs(y1)) + 4 * u)
        s = Svg(2 * hw, 2 * hh)
        draw_tail(s, sp, body, hw, hh)
        return s.text()
    if part == "fin":
        edge, (rx, ry) = pect_geom(sp, body)
        x0, y0, x1, y1 = bbox(edge)
        hw = math.ceil(max(abs(x0), abs(x1)) + 4 * u)
        hh = math.ceil(max(abs(y0), abs(y1)) + 4 * u)
        s = Svg(2 * hw, 2 * hh)
        draw_pect(s, sp, body, hw, hh)
        return s.text()
    raise ValueError(part)


def part_anchors(sp):
    """Anchor points in world units (100 px = 1 unit) relative to the picture centre, y UP,
    fish facing +x at scale 1, plus the canvases of the parts."""
    body = Body(sp)
    size = sp["size"]
    u = _u(sp)
    c = size / 2

    def w(p):
        return [round((p[0] - c) / 100, 3), round((c - p[1]) / 100, 3)]

    edge_t, (jx, jy) = tail_geom(sp, body)
    edge_f, (rx, ry) = pect_geom(sp, body)
    tx0 = min(p[0] for p in edge_t)
    top = min(p[1] for p in body.top)
    for side, key in ((-1, "dorsal"), (1, "anal")):
        for f in sp.get(key, []):
            e, _ = build_fin(body, f, side, u)
            if e and side < 0:
                top = min(top, min(p[1] for p in e))
    if sp.get("lure"):
        top = min(top, body.ytop(sp["lure"]["t"]) - 38 * u)
    tb = bbox(edge_t)
    fb = bbox(edge_f)
    tw = 2 * math.ceil(max(abs(tb[0]), abs(tb[2])) + 4 * u)
    th = 2 * math.ceil(max(abs(tb[1]), abs(tb[3])) + 4 * u)
    fw = 2 * math.ceil(max(abs(fb[0]), abs(fb[2])) + 4 * u)
    fh = 2 * math.ceil(max(abs(fb[1]), abs(fb[3])) + 4 * u)
    x0, y0, x1, y1 = bbox(body.poly)
    sx, sy = body.snout()
    return dict(canvas=[size, size], snout=w(body.snout()), weaponMount=w((sx + sp.get("bill", 0), sy)), tailJoint=w((jx, jy)), tailTip=w((jx + tx0, jy)),
                finRoot=w((rx, ry)), bodyCenter=w(((x0 + x1) / 2, (y0 + y1) / 2)),
                bodyHalfExtents=[round((x1 - x0) / 200, 3), round((y1 - y0) / 200, 3)],
                topY=round((c - top) / 100, 3), tailCanvas=[tw, th], finCanvas=[fw, fh])


def head_svg(sp, out=100):
    """The cut-off front of a fish: its trophy on a blade."""
    s = Svg(out, out)
    draw_head(s, sp, out / 2, out / 2, out)
    return s.text()


def draw_head(s, sp, ox, oy, box, grow=False):
    """Draws the head centred on (ox, oy) fitting a box px square (never enlarged unless grow)."""
    body = Body(sp)
    u = _u(sp)
    L = body.xs - body.xj
    frac = sp.get("head_frac", 0.4)
    xc = body.xs - L * frac
    clip = [(xc, -1000), (4000, -1000), (4000, 4000), (xc, 4000)]
    poly = clip_convex(body.poly, clip)
    x0, y0, x1, y1 = bbox(poly)
    extra_top = 0
    if sp.get("lure"):
        extra_top = 40 * u
    y0 -= extra_top
    x1 += 6 * u
    w, h = x1 - x0 + 14 * u, y1 - y0 + 10 * u
    k = (box - 8) / max(w, h)
    if not grow:
        k = min(1.0, k)
    cx, cy = (x0 + x1) / 2 - 4 * u, (y0 + y1) / 2
    s.group(tf(ox, oy) + " " + tf(sx=k) + " " + tf(-cx, -cy))
    body_items(s, sp, body, u, clip=clip)
    # the cut: raw flesh with a jagged rim and the spine
    strip = clip_convex(poly, [(xc - 1, -1000), (xc + 6 * u, -1000), (xc + 6 * u, 4000), (xc - 1, 4000)])
    if strip:
        yt, yb = bbox(strip)[1], bbox(strip)[3]
        n = max(3, int((yb - yt) / (8 * u)))
        for i in range(n):
            ya = yt + (yb - yt) * i / n
            yb2 = yt + (yb - yt) * (i + 1) / n
            tri = [(xc + 1, ya), (xc + 1, yb2), (xc - 5 * u, (ya + yb2) / 2)]
            q = clip_convex(body.poly, tri)
            if q:
                s.poly(q, fill="#c92c48", stroke="#7a1830", sw=1.2 * u)
        s.poly(strip, fill="#e8485f")
        s.poly([(xc + 3 * u, yt + 4 * u), (xc + 3 * u, yb - 4 * u)], closed=False, stroke="#ff9aac", sw=2 * u,
               cap="round")
        s.circle(xc + 2.5 * u, (yt + yb) / 2, 3.4 * u, fill="#fff6e8", stroke="#8a2030", sw=1.4 * u)
    face(s, sp, body, u)
    s.end()
