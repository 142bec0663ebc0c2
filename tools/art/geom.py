"""Polygon helpers. Clipping is convex (Sutherland-Hodgman): the clip shape must be convex,
the subject may be any simple polygon. This replaces <clipPath>, which the game's rasterizer lacks."""

import math


def area2(poly):
    a = 0.0
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        a += x1 * y2 - x2 * y1
    return a


def clip_convex(subject, clip):
    if not subject or not clip:
        return []
    if area2(clip) < 0:
        clip = list(reversed(clip))
    out = list(subject)
    n = len(clip)
    for i in range(n):
        ax, ay = clip[i]
        bx, by = clip[(i + 1) % n]
        inp = out
        out = []
        if not inp:
            break

        def side(p):
            return (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax)

        prev = inp[-1]
        sp = side(prev)
        for cur in inp:
            sc = side(cur)
            if sc >= 0:
                if sp < 0:
                    out.append(_isect(prev, cur, sp, sc))
                out.append(cur)
            elif sp >= 0:
                out.append(_isect(prev, cur, sp, sc))
            prev, sp = cur, sc
    if len(out) < 3 or abs(area2(out)) < 1.0:
        return []
    return out


def _isect(p, q, sp, sq):
    t = sp / (sp - sq)
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def ellipse_pts(cx, cy, rx, ry, n=28, rot=0.0, a0=0.0, a1=None):
    pts = []
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    full = a1 is None
    if full:
        a1 = a0 + 360.0
    cnt = n if full else n + 1
    for i in range(cnt):
        a = math.radians(a0 + (a1 - a0) * i / n)
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def rect_pts(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def rot_rect(cx, cy, w, h, rot):
    return xform([(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)], cx, cy, rot)


def rounded_rect_pts(x, y, w, h, r, n=6):
    r = min(r, w / 2, h / 2)
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
                       (x + r, y + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90.0 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def xform(pts, tx=0.0, ty=0.0, rot=0.0, sx=1.0, sy=None):
    if sy is None:
        sy = sx
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for x, y in pts:
        x, y = x * sx, y * sy
        out.append((tx + x * c - y * s, ty + x * s + y * c))
    return out


def star_pts(cx, cy, ro, ri, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def bbox(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def inside(poly, p):
    x, y = p
    c = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xi = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if x < xi:
                c = not c
    return c


def lerp(a, b, t):
    return a + (b - a) * t


def quad_pts(p0, p1, p2, n=10):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
    return out


def cubic_pts(p0, p1, p2, p3, n=12):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


class Rng:
    """Deterministic generator (xorshift), independent of Python's random module versions."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def random(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uni(self, a, b):
        return a + (b - a) * self.random()

    def pick(self, seq):
        return seq[int(self.random() * len(seq)) % len(seq)]


def cr_sample(pts, closed=False, n=8):
    """Dense polyline along a Catmull-Rom spline through pts. A point given three times in a
    row (see corner()) becomes a sharp corner."""
    m = len(pts)
    if m < 3:
        return list(pts)
    out = []
    segs = range(m) if closed else range(m - 1)
    for i in segs:
        p0 = pts[(i - 1) % m] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % m]
        p3 = pts[(i + 2) % m] if (closed or i + 2 < m) else pts[m - 1]
        if p1 == p2:
            continue
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        seg = cubic_pts(p1, c1, c2, p2, n)
        out.extend(seg[:-1])
    if not closed:
        out.append(pts[-1])
    return out


def corner(p):
    return [p, p, p]


def flat(seq):
    """Flattens point lists where corner() groups were used."""
    out = []
    for s in seq:
        if isinstance(s, list):
            out.extend(s)
        else:
            out.append(s)
    return out
