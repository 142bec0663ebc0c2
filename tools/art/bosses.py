"""Bosses (big and menacing) and the small follower fish, built on the fish generator."""

import math
from svg import fmt, shade, ink, mix
from geom import clip_convex, ellipse_pts, rot_rect, cr_sample, corner, flat, lerp, inside, rounded_rect_pts
import fish
from fish import S


def scars(spots):
    def post(s, sp, body, u):
        for t, v, ln, rot in spots:
            x, y = body.at(t, v)
            dx, dy = math.cos(math.radians(rot)) * ln * u / 2, math.sin(math.radians(rot)) * ln * u / 2
            if not (inside(body.poly, (x - dx, y - dy)) and inside(body.poly, (x + dx, y + dy))):
                continue
            s.line(x - dx, y - dy, x + dx, y + dy, "#e9a0a8", sw=4 * u)
            s.line(x - dx, y - dy, x + dx, y + dy, "#b8505e", sw=1.6 * u)
            for k in (-0.3, 0, 0.3):
                cx, cy = x + dx * k * 2, y + dy * k * 2
                px, py = -dy / (ln * u / 2) * 4 * u, dx / (ln * u / 2) * 4 * u
                s.line(cx - px, cy - py, cx + px, cy + py, "#8a3040", sw=1.4 * u)
    return post


def hammer(s, sp, body, u):
    # the hammer seen a little from the front: a tall lobe across the snout with an eye at each end
    x = body.xs - 22 * u
    cy = body.cy + body.dy(1)
    pts = [(x - 12 * u, cy - 22 * u), (x + 4 * u, cy - 44 * u), (x + 17 * u, cy - 42 * u), (x + 15 * u, cy - 16 * u),
           (x + 22 * u, cy), (x + 15 * u, cy + 14 * u), (x + 17 * u, cy + 38 * u), (x + 4 * u, cy + 40 * u),
           (x - 12 * u, cy + 22 * u)]
    edge = cr_sample(pts, closed=True, n=6)
    s.poly(edge, fill=s.lin([(0, sp["back"]), (0.5, sp["side"]), (1, shade(sp["side"], 0.4))], 0, 0, 1, 0),
           stroke=ink(sp["back"]), sw=4 * u)
    s.poly(cr_sample([(x + 2 * u, cy - 34 * u), (x + 11 * u, cy - 22 * u), (x + 8 * u, cy - 8 * u)], False, 6),
           closed=False, stroke="#ffffff", sw=3 * u, op=0.35)
    for ey in (cy - 35 * u, cy + 31 * u):
        fish.eye(s, x + 10 * u, ey, 6.5 * u, u, "angry", "#ff2a2a", lid=sp["back"])
    # grin under the hammer
    mx, my = x - 2 * u, cy + 16 * u
    s.path("M%s %sQ%s %s %s %s" % (fmt(mx + 14 * u), fmt(my), fmt(mx), fmt(my + 12 * u), fmt(mx - 22 * u),
                                    fmt(my + 2 * u)), fill="#4a0f20", stroke=ink(sp["back"]), sw=3 * u)
    for i in range(5):
        tx = mx + 10 * u - i * 7 * u
        ty = my + 1 * u + 8 * u * math.sin(math.pi * (i + 0.5) / 5)
        s.poly([(tx - 2.4 * u, ty - 4 * u), (tx + 2.4 * u, ty - 4 * u), (tx, ty + 2 * u)], fill="#ffffff",
               stroke=ink(sp["back"]), sw=1 * u)


def jaws_of(wd=54, dp=26, back=12):
    def post(s, sp, body, u):
        _jaws(s, sp, body, u, wd, dp, back)
    return post


def _jaws(s, sp, body, u, wd, dp, back):
    # wide open jaws with two rows of teeth
    sx, sy = body.snout()
    x0 = sx - back * u
    top = sy + 4 * u
    W, D = wd * u, dp * u
    up = [(x0, top)] + [(x0 - W * a, top + 4 * u * math.sin(math.pi * a)) for a in [i / 10 for i in range(1, 11)]]
    lo = [(x0 - W * a, top + D * math.sin(math.pi * (1 - a) ** 0.9) * 0.95 + 4 * u) for a in [i / 10 for i in range(10, 0, -1)]]
    lo = [(x0 - W, top + 4 * u)] + [(x0 - W * a, top + 4 * u + D * math.sin(math.pi * a) * (1 - 0.25 * a))
                                    for a in [i / 10 for i in range(9, 0, -1)]] + [(x0 - 2 * u, top + 8 * u)]
    mouth = up + lo
    s.poly(mouth, fill="#4a0a1c", stroke=ink(sp["back"]), sw=3.5 * u)
    s.ellipse(x0 - W * 0.5, top + D * 0.55, W * 0.28, D * 0.22, fill="#c23a56")
    for row, k in ((0, 1.0), (1, 0.7)):
        n = 8 - row * 2
        for i in range(n):
            a = (i + 0.5) / n
            x = x0 - W * a * 0.95
            y = top + 4 * u * math.sin(math.pi * a) + row * 5 * u
            h = (8 - row * 2) * u
            s.poly([(x - 3.2 * u * k, y), (x + 3.2 * u * k, y), (x, y + h)], fill="#ffffff", stroke=ink(sp["back"]), sw=1 * u)
            yb = top + 4 * u + D * math.sin(math.pi * a) * (1 - 0.25 * a) - row * 5 * u
            s.poly([(x - 3.2 * u * k, yb), (x + 3.2 * u * k, yb), (x, yb - h)], fill="#ffffff", stroke=ink(sp["back"]),
                   sw=1 * u)


def bill(s, sp, body, u):
    sx, sy = body.snout()
    L = sp["bill"]
    pts = [(sx - 10 * u, sy - 7 * u), (sx + L * 0.6, sy - 3 * u), (sx + L, sy + 0.5 * u), (sx + L * 0.6, sy + 2.5 * u),
           (sx - 10 * u, sy + 6 * u)]
    s.poly(pts, fill=s.lin([(0, "#2a3a9a"), (0.5, "#5c7ae8"), (1, "#1a2470")], 0, 0, 0, 1), stroke=ink(sp["back"]),
           sw=3 * u)
    s.line(sx, sy - 3 * u, sx + L * 0.75, sy - 1 * u, "#ffffff", sw=1.6 * u, op=0.5)


def eel_fangs(s, sp, body, u):
    sx, sy = body.snout()
    for dx in (10, 18):
        x = sx - dx * u
        s.poly([(x - 2.5 * u, sy - 3 * u), (x + 2.5 * u, sy - 3 * u), (x + 1 * u, sy + 9 * u)], fill="#ffffff",
               stroke=ink(sp["back"]), sw=1.2 * u)


BOSSES = [
    S(name="00_hammerhead", size=400, xj=118, xs=352, Ht=54, Hb=44, p=0.42, ped=0.1, n=1.5, m=1.3,
      back="#3c4d68", side="#72879f", belly="#e4ebf3", fin="#4a5c78",
      tail=dict(kind="hetero", L=56, H=44, col="#40526e"),
      dorsal=[dict(kind="shark", t0=0.44, t1=0.66, h=42, sweep=16, col="#40526e"),
              dict(kind="tri", t0=0.08, t1=0.14, h=9, sweep=3, col="#40526e")],
      anal=[dict(kind="tri", t0=0.1, t1=0.17, h=9, sweep=3, col="#40526e")],
      pect=dict(kind="shark", L=40, H=20, t=0.62, v=0.75, col="#3a4a66"),
      pattern=[("hstripe", 0.62, 0.015, "#f4f8ff", 0.6)],
      eye=dict(t=0.93, v=-0.1, r=0.1, style="tiny"), mouth=None, gill=0.78, gills=4,
      post=[scars([(0.5, 0.35, 40, -30), (0.3, 0.45, 26, 20)]), hammer]),
    S(name="01_greatwhite", size=400, xj=124, xs=380, Ht=62, Hb=52, p=0.45, ped=0.1, n=1.5, m=1.3, nose_dy=-10,
      back="#4d5f78", side="#8396b0", belly="#f6f8fb", fin="#55677f",
      tail=dict(kind="hetero", L=60, H=48, col="#4d5f78"),
      dorsal=[dict(kind="shark", t0=0.42, t1=0.64, h=48, sweep=18, col="#4d5f78"),
              dict(kind="tri", t0=0.08, t1=0.14, h=9, sweep=3, col="#4d5f78")],
      anal=[dict(kind="tri", t0=0.1, t1=0.17, h=9, sweep=3, col="#4d5f78")],
      pect=dict(kind="shark", L=46, H=24, t=0.58, v=0.78, col="#45566e"),
      pattern=[("hstripe", 0.6, 0.02, "#ffffff", 0.5)],
      eye=dict(t=0.86, v=0.3, r=9, style="angry", iris="#1a0a10"), mouth=None, gill=0.72, gills=4,
      post=[jaws_of(), scars([(0.55, 0.3, 44, 35), (0.7, 0.62, 24, -15), (0.35, 0.3, 30, -40)])]),
    S(name="02_marlin", size=400, xj=118, xs=318, Ht=44, Hb=40, p=0.45, ped=0.08, n=1.4, m=1.2, nose_dy=-2,
      back="#1a2a80", side="#3d6ee0", belly="#eaf2ff", fin="#2238a8", bill=76,
      tail=dict(kind="lunate", L=52, H=52, col="#1f2f90"),
      dorsal=[dict(kind="sail", t0=0.28, t1=0.86, h=54, sweep=6, col="#2646c0")],
      anal=[dict(kind="tri", t0=0.2, t1=0.34, h=18, sweep=8, col="#2238a8")],
      pect=dict(kind="long", L=44, H=8, t=0.66, v=0.62, col="#2a44b8"),
      pattern=[("band", 0.25, 2.6, 4, "#8fd6ff", None, 0), ("band", 0.38, 2.6, 4, "#8fd6ff", None, 0),
               ("band", 0.51, 2.6, 4, "#8fd6ff", None, 0), ("band", 0.64, 2.6, 4, "#8fd6ff", None, 0),
               ("hstripe", 0.58, 0.02, "#ffffff", 0.6)],
      eye=dict(t=0.8, v=0.38, r=8, style="angry", iris="#ff3a2a"), mouth="teeth", gill=0.7,
      post=[bill]),
    S(name="03_moray", size=400, xj=46, xs=380, Ht=40, Hb=38, p=0.78, ped=0.3, n=2.2, m=2.0, m2=1.0, k=1.4,
      wave=(14, 1.1), nose_dy=-4,
      back="#2f5e16", side="#6aa62a", belly="#d9ea6a", fin="#3f7a1e",
      tail=dict(kind="point", L=26, H=10, col="#3a6e1a"),
      dorsal=[dict(kind="low", t0=0.02, t1=0.74, h=9, col="#4a8a22")],
      anal=[dict(kind="low", t0=0.02, t1=0.6, h=7, col="#4a8a22")],
      pect=dict(kind="paddle", L=10, H=5, t=0.8, v=0.62, col="#5a9a2a"),
      pattern=[("spots", 46, "#e8f070", 2.0, 4.2, 0.02, 0.95, 0.08, 0.7, 0.9),
               ("spots", 20, "#1f3e0c", 1.6, 3.0, 0.02, 0.9, 0.1, 0.6, 0.7)],
      eye=dict(t=0.84, v=0.28, r=9, style="angry", iris="#ffd21a"), mouth=None, gill=None,
      post=[jaws_of(34, 16, 4), scars([(0.6, 0.4, 30, -10)])]),
]


FOLLOWERS = [
    S(name="00_minnow", xj=58, xs=186, Ht=28, Hb=26, p=0.5, ped=0.22, n=1.8, m=1.8,
      back="#6a8a4a", side="#b8d08a", belly="#f4f8e4", fin="#9ab86a",
      tail=dict(kind="forked", L=44, H=34, col="#8aa85a"),
      dorsal=[dict(kind="tri", t0=0.36, t1=0.54, h=18, sweep=6, col="#8aa85a")],
      anal=[dict(kind="tri", t0=0.2, t1=0.34, h=12, sweep=4, col="#8aa85a")],
      pect=dict(kind="paddle", L=22, H=9, t=0.6, v=0.6, col="#a8c87a"),
      pattern=[("hstripe", 0.48, 0.05, "#3f5a2a", 0.7)],
      eye=dict(t=0.82, v=0.4, r=15), mouth="smile", gill=None),
    S(name="01_guppy", xj=84, xs=182, Ht=26, Hb=26, p=0.5, ped=0.36, n=1.8, m=1.8,
      back="#3a8ad8", side="#8ac8f8", belly="#f2faff", fin="#ff6ab0",
      tail=dict(kind="fan", L=72, H=56, col="#ff5aa8", op=0.92, spots="#ffe24a"),
      dorsal=[dict(kind="sail", t0=0.2, t1=0.45, h=22, sweep=8, col="#ff8ac8")],
      anal=[dict(kind="tri", t0=0.15, t1=0.3, h=10, sweep=4, col="#8ac8f8")],
      pect=dict(kind="paddle", L=18, H=8, t=0.6, v=0.6, col="#b8e0ff"),
      pattern=[],
      eye=dict(t=0.8, v=0.4, r=15), mouth="smile", gill=None),
    S(name="02_sardine", xj=54, xs=190, Ht=26, Hb=24, p=0.5, ped=0.14, n=1.6, m=1.5,
      back="#2a5ab0", side="#a8c8e8", belly="#f8fcff", fin="#7aa0d0",
      tail=dict(kind="forked", L=44, H=34, col="#5a86c8"),
      dorsal=[dict(kind="tri", t0=0.4, t1=0.56, h=16, sweep=6, col="#5a86c8")],
      anal=[dict(kind="tri", t0=0.2, t1=0.32, h=10, sweep=4, col="#a8c8e8")],
      pect=dict(kind="long", L=22, H=6, t=0.66, v=0.55, col="#8ab0e0"),
      pattern=[("spots", 5, "#1a2a60", 2.6, 3.4, 0.45, 0.75, 0.3, 0.34, 0.9)],
      eye=dict(t=0.84, v=0.4, r=15), mouth="smile", gill=None),
    S(name="03_neon", xj=62, xs=186, Ht=26, Hb=26, p=0.5, ped=0.26, n=1.8, m=1.8,
      back="#3a3a6a", side="#9aa0c8", belly="#f4f4fa", fin="#c8d0f0",
      tail=dict(kind="forked", L=40, H=30, col="#c8d0f0", op=0.8),
      dorsal=[dict(kind="tri", t0=0.36, t1=0.52, h=14, sweep=5, col="#c8d0f0")],
      anal=[dict(kind="tri", t0=0.16, t1=0.36, h=12, sweep=4, col="#c8d0f0")],
      pect=dict(kind="paddle", L=16, H=7, t=0.6, v=0.62, col="#e0e4f8"),
      pattern=[("hstripe", 0.42, 0.09, "#1ae8ff", 1.0), ("hstripe", 0.72, 0.12, "#ff2a4a", 1.0)],
      eye=dict(t=0.82, v=0.4, r=15), mouth="smile", gill=None),
    S(name="04_anchovy", xj=50, xs=192, Ht=20, Hb=20, p=0.5, ped=0.14, n=1.5, m=1.4,
      back="#3f6e8a", side="#b0ccd8", belly="#f4fafc", fin="#8ab0c0",
      tail=dict(kind="forked", L=46, H=32, col="#6a98b0"),
      dorsal=[dict(kind="tri", t0=0.4, t1=0.54, h=14, sweep=5, col="#6a98b0")],
      anal=[dict(kind="tri", t0=0.2, t1=0.3, h=8, sweep=3, col="#8ab0c0")],
      pect=dict(kind="long", L=18, H=5, t=0.66, v=0.55, col="#8ab0c0"),
      pattern=[("hstripe", 0.5, 0.06, "#e8f4ff", 0.9)],
      eye=dict(t=0.84, v=0.42, r=14), mouth="smile", gill=None),
]
