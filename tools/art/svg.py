"""Tiny SVG writer: only the features SDL_image's nanosvg rasterizes.

Paths, basic shapes, groups with transforms, linear/radial gradients, opacity.
No text, filters, masks, clip paths, patterns or <use>.
Numbers are rounded to one decimal so a re-run is byte-identical.
"""

import math


def fmt(v):
    """Format a number with at most one decimal, no '-0'."""
    r = round(float(v), 1)
    if r == 0:
        return "0"
    s = f"{r:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return s


def pct(v):
    """Bounding-box gradient coordinates as percentages: nanosvg only scales those."""
    return fmt(float(v) * 100) + "%"


def fmt2(v):
    """Two decimals, for opacities and gradient offsets."""
    r = round(float(v), 2)
    if r == 0:
        return "0"
    s = f"{r:.2f}".rstrip("0").rstrip(".")
    return s


# ---------------------------------------------------------------- colours

def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _to_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Blend colour a towards colour b by t (0..1)."""
    pa, pb = _hex(a), _hex(b)
    return _to_hex([pa[i] + (pb[i] - pa[i]) * t for i in range(3)])


def shade(c, f):
    """f < 0 darkens towards black, f > 0 lightens towards white."""
    return mix(c, "#000000", -f) if f < 0 else mix(c, "#ffffff", f)


def ink(c, f=0.55):
    """The cartoon outline colour for a fill: a darker, slightly navy shade."""
    return mix(shade(c, -f), "#141632", 0.35)


OUTLINE = "#1a1c3a"


# ---------------------------------------------------------------- path data

def pts_d(pts, closed=True):
    if not pts:
        return ""
    out = ["M" + fmt(pts[0][0]) + " " + fmt(pts[0][1])]
    prev = (fmt(pts[0][0]), fmt(pts[0][1]))
    for x, y in pts[1:]:
        cur = (fmt(x), fmt(y))
        if cur == prev:
            continue
        out.append("L" + cur[0] + " " + cur[1])
        prev = cur
    if closed:
        out.append("Z")
    return "".join(out)


def smooth_d(pts, closed=True, tension=1.0):
    """Catmull-Rom spline through pts as cubic Beziers."""
    n = len(pts)
    if n < 3:
        return pts_d(pts, closed)
    out = ["M" + fmt(pts[0][0]) + " " + fmt(pts[0][1])]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[n - 1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        out.append("C" + " ".join(fmt(v) for v in (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])))
    if closed:
        out.append("Z")
    return "".join(out)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.items = []
        self._n = 0

    # -- paint servers
    def _id(self):
        self._n += 1
        return "g%d" % self._n

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            a = '<stop offset="%s" stop-color="%s"' % (fmt2(off), col)
            if op != 1:
                a += ' stop-opacity="%s"' % fmt2(op)
            out.append(a + "/>")
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        gid = self._id()
        u = ' gradientUnits="userSpaceOnUse"' if user else ""
        f = fmt if user else pct
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), u, self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id()
        u = ' gradientUnits="userSpaceOnUse"' if user else ""
        f = fmt if user else pct
        foc = ""
        if fx is not None:
            foc = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), foc, u, self._stops(stops)))
        return "url(#%s)" % gid

    # -- style
    @staticmethod
    def _style(fill="none", stroke=None, sw=None, op=None, cap=None, join=None, fop=None, sop=None,
               dash=None):
        a = ' fill="%s"' % (fill if fill else "none")
        if fop is not None and fop != 1:
            a += ' fill-opacity="%s"' % fmt2(fop)
        if stroke:
            a += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw if sw is not None else 1))
            if cap:
                a += ' stroke-linecap="%s"' % cap
            a += ' stroke-linejoin="%s"' % (join or "round")
            if sop is not None and sop != 1:
                a += ' stroke-opacity="%s"' % fmt2(sop)
            if dash:
                a += ' stroke-dasharray="%s"' % " ".join(fmt(v) for v in dash)
        if op is not None and op != 1:
            a += ' opacity="%s"' % fmt2(op)
        return a

    def raw(self, s):
        self.items.append(s)

    def path(self, d, **st):
        if d:
            self.items.append('<path d="%s"%s/>' % (d, self._style(**st)))

    def poly(self, pts, closed=True, **st):
        if pts and len(pts) >= 2:
            self.path(pts_d(pts, closed), **st)

    def smooth(self, pts, closed=True, **st):
        if pts and len(pts) >= 2:
            self.path(smooth_d(pts, closed), **st)

    def circle(self, cx, cy, r, **st):
        if r > 0:
            self.items.append('<circle cx="%s" cy="%s" r="%s"%s/>' % (fmt(cx), fmt(cy), fmt(r), self._style(**st)))

    def ellipse(self, cx, cy, rx, ry, **st):
        if rx > 0 and ry > 0:
            self.items.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>'
                              % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), self._style(**st)))

    def rect(self, x, y, w, h, rx=0, **st):
        r = ' rx="%s" ry="%s"' % (fmt(rx), fmt(rx)) if rx else ""
        self.items.append('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>'
                          % (fmt(x), fmt(y), fmt(w), fmt(h), r, self._style(**st)))

    def dashed_circle(self, cx, cy, r, dash, gap, **st):
        """Dashes as separate arcs: nanosvg draws stray segments for dashed closed shapes."""
        circ = 2 * math.pi * r
        n = max(1, int(round(circ / (dash + gap))))
        step = 2 * math.pi / n
        on = step * dash / (dash + gap)
        d = []
        for i in range(n):
            a0 = i * step
            seg = [(cx + r * math.cos(a0 + on * k / 4), cy + r * math.sin(a0 + on * k / 4)) for k in range(5)]
            d.append(pts_d(seg, closed=False))
        st.setdefault("cap", "round")
        self.path("".join(d), **st)

    def line(self, x1, y1, x2, y2, stroke, sw=1, cap="round", op=None):
        self.items.append('<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>'
                          % (fmt(x1), fmt(y1), fmt(x2), fmt(y2),
                             self._style(fill=None, stroke=stroke, sw=sw, cap=cap, op=op)))

    def group(self, transform=None, op=None):
        a = ""
        if transform:
            a += ' transform="%s"' % transform
        if op is not None and op != 1:
            a += ' opacity="%s"' % fmt2(op)
        self.items.append("<g%s>" % a)

    def end(self):
        self.items.append("</g>")

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">'
                % (fmt(self.w), fmt(self.h), fmt(self.w), fmt(self.h)))
        parts = [head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts.extend(self.items)
        parts.append("</svg>")
        return "\n".join(parts) + "\n"


def tf(tx=0, ty=0, rot=0, sx=1, sy=None, rcx=None, rcy=None):
    """Transform attribute text."""
    out = []
    if tx or ty:
        out.append("translate(%s %s)" % (fmt(tx), fmt(ty)))
    if rot:
        if rcx is not None:
            out.append("rotate(%s %s %s)" % (fmt(rot), fmt(rcx), fmt(rcy)))
        else:
            out.append("rotate(%s)" % fmt(rot))
    if sy is None:
        sy = sx
    if sx != 1 or sy != 1:
        out.append("scale(%s %s)" % (fmt2(sx), fmt2(sy)))
    return " ".join(out)
