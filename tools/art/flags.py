"""Simplified national flags, 3:2 with rounded corners, readable at 40 px. Every piece is
clipped to the rounded frame with polygon maths (no clip paths)."""

import math
from svg import Svg, fmt, shade, OUTLINE
from geom import clip_convex, rounded_rect_pts, rect_pts, ellipse_pts, star_pts, xform, rot_rect

FW, FH, FR = 96, 64, 9
KEYS = ["DEF", "US", "GB", "FR", "DE", "IT", "ES", "PT", "NL", "SE", "NO", "FI", "DK", "PL", "CZ", "AT", "CH", "BE", "IE",
        "GR", "TR", "JP", "KR", "CN", "VN", "TH", "ID", "PH", "IN", "BR", "AR", "MX", "CA", "AU", "NZ", "ZA", "NG", "EG",
        "UA", "CO", "CL"]


class F:
    def __init__(self):
        self.s = Svg(FW, FH)
        self.frame = rounded_rect_pts(0, 0, FW, FH, FR, 5)

    def poly(self, pts, col, **kw):
        q = clip_convex(pts, self.frame)
        if q:
            self.s.poly(q, fill=col, **kw)

    def rect(self, x, y, w, h, col):
        self.poly(rect_pts(x, y, w, h), col)

    def hstripes(self, cols, weights=None):
        weights = weights or [1] * len(cols)
        tot = sum(weights)
        y = 0
        for c, w in zip(cols, weights):
            h = FH * w / tot
            self.rect(0, y - 0.3, FW, h + 0.6, c)
            y += h

    def vstripes(self, cols, weights=None):
        weights = weights or [1] * len(cols)
        tot = sum(weights)
        x = 0
        for c, w in zip(cols, weights):
            wd = FW * w / tot
            self.rect(x - 0.3, 0, wd + 0.6, FH, c)
            x += wd

    def nordic(self, bg, cross, inner=None, t=10, ti=5):
        self.rect(0, 0, FW, FH, bg)
        cx = FW * 0.36
        self.rect(cx - t / 2, 0, t, FH, cross)
        self.rect(0, FH / 2 - t / 2, FW, t, cross)
        if inner:
            self.rect(cx - ti / 2, 0, ti, FH, inner)
            self.rect(0, FH / 2 - ti / 2, FW, ti, inner)

    def star(self, cx, cy, r, col, rot=-90, n=5):
        self.s.poly(star_pts(cx, cy, r, r * 0.4, n, rot), fill=col)

    def circle(self, cx, cy, r, col):
        self.s.circle(cx, cy, r, fill=col)

    def union_jack(self, x, y, w, h):
        # drawn inside the box x,y,w,h, everything clipped to it and to the frame
        box = rect_pts(x, y, w, h)

        def put(p, col):
            q = clip_convex(clip_convex(p, box), self.frame)
            if q:
                self.s.poly(q, fill=col)
        put(box, "#1a3a8a")
        ang = math.degrees(math.atan2(h, w))
        diag = math.hypot(w, h) * 1.2
        for a in (ang, -ang):
            put(rot_rect(x + w / 2, y + h / 2, diag, h * 0.2, a), "#ffffff")
            put(rot_rect(x + w / 2, y + h / 2, diag, h * 0.07, a), "#d8202a")
        put(rect_pts(x + w / 2 - w * 0.1, y, w * 0.2, h), "#ffffff")
        put(rect_pts(x, y + h / 2 - h * 0.17, w, h * 0.34), "#ffffff")
        put(rect_pts(x + w / 2 - w * 0.06, y, w * 0.12, h), "#d8202a")
        put(rect_pts(x, y + h / 2 - h * 0.1, w, h * 0.2), "#d8202a")

    def finish(self):
        s = self.s
        s.poly(rounded_rect_pts(2, 2, FW - 4, FH * 0.42, FR - 2, 4), fill="#ffffff", op=0.14)
        s.poly(self.frame, stroke=OUTLINE, sw=2.4, op=0.85)
        return s.text()


def flag_svg(k):
    f = F()
    R, W_, B, G, Y, K = "#d8202a", "#ffffff", "#1a3a8a", "#1a8a3a", "#ffcc1a", "#1a1a1a"
    if k == "DEF":
        f.rect(0, 0, FW, FH, "#2a8ad8")
        f.rect(0, FH * 0.62, FW, FH * 0.38, "#1a6ab8")
        f.s.poly([(22, 30), (12, 20), (12, 40)], fill="#ffffff")
        f.s.ellipse(40, 30, 20, 12, fill="#ffffff")
        f.s.circle(50, 27, 2.6, fill="#2a8ad8")
        f.s.line(58, 30, 84, 30, "#ffd23a", sw=4, cap="round")
        for x in (24, 44, 66):
            f.s.circle(x, 50, 3, fill="#ffffff", op=0.6)
    elif k == "US":
        for i in range(13):
            f.rect(0, i * FH / 13 - 0.2, FW, FH / 13 + 0.4, R if i % 2 == 0 else W_)
        f.rect(0, 0, FW * 0.42, FH * 7 / 13, "#2a3a8a")
        for j in range(4):
            for i in range(5 - j % 2):
                f.star(5 + i * 8 + (j % 2) * 4, 5 + j * 7.5, 2.4, W_)
    elif k == "GB":
        f.union_jack(0, 0, FW, FH)
    elif k == "FR":
        f.vstripes(["#1a3a9a", W_, R])
    elif k == "DE":
        f.hstripes([K, "#e0201a", "#ffcc1a"])
    elif k == "IT":
        f.vstripes(["#1a9a4a", W_, R])
    elif k == "ES":
        f.hstripes([R, Y, R], [1, 2, 1])
        f.s.rect(22, 24, 10, 16, rx=3, fill=R, stroke="#8a5a10", sw=1.4)
    elif k == "PT":
        f.vstripes(["#1a7a3a", R], [2, 3])
        f.s.circle(FW * 0.4, FH / 2, 11, fill=Y, stroke="#8a5a10", sw=1.4)
        f.s.rect(FW * 0.4 - 5, FH / 2 - 6, 10, 12, rx=3, fill=W_, stroke=R, sw=2)
    elif k == "NL":
        f.hstripes(["#c0202a", W_, "#1a4aa0"])
    elif k == "SE":
        f.nordic("#1a5aa8", "#ffcc1a", t=11)
    elif k == "NO":
        f.nordic("#d0202a", W_, "#1a2a7a", t=14, ti=7)
    elif k == "FI":
        f.nordic(W_, "#1a3a8a", t=13)
    elif k == "DK":
        f.nordic("#c8102e", W_, t=11)
    elif k == "PL":
        f.hstripes([W_, "#d8143a"])
    elif k == "CZ":
        f.hstripes([W_, "#d0202a"])
        f.poly([(0, 0), (FW * 0.5, FH / 2), (0, FH)], "#1a4a9a")
    elif k == "AT":
        f.hstripes(["#d8202a", W_, "#d8202a"])
    elif k == "CH":
        f.rect(0, 0, FW, FH, "#e0201a")
        f.rect(FW / 2 - 6, FH / 2 - 20, 12, 40, W_)
        f.rect(FW / 2 - 20, FH / 2 - 6, 40, 12, W_)
    elif k == "BE":
        f.vstripes([K, "#ffd21a", "#e0302a"])
    elif k == "IE":
        f.vstripes(["#1a9a5a", W_, "#ff8a2a"])
    elif k == "GR":
        for i in range(9):
            f.rect(0, i * FH / 9 - 0.2, FW, FH / 9 + 0.4, "#1a5ab8" if i % 2 == 0 else W_)
        f.rect(0, 0, FH * 5 / 9, FH * 5 / 9, "#1a5ab8")
        c = FH * 5 / 18
        f.rect(c - FH / 18, 0, FH / 9, FH * 5 / 9, W_)
        f.rect(0, c - FH / 18, FH * 5 / 9, FH / 9, W_)
    elif k == "TR":
        f.rect(0, 0, FW, FH, "#e0101a")
        f.circle(38, 32, 15, W_)
        f.circle(42, 32, 12, "#e0101a")
        f.star(58, 32, 7, W_, rot=180)
    elif k == "JP":
        f.rect(0, 0, FW, FH, W_)
        f.circle(48, 32, 17, "#c8102e")
    elif k == "KR":
        f.rect(0, 0, FW, FH, W_)
        f.s.path("M34 32A14 14 0 0 1 62 32Z", fill="#c8102e")
        f.s.path("M34 32A14 14 0 0 0 62 32Z", fill="#1a3a8a")
        f.s.circle(41, 32, 7, fill="#c8102e")
        f.s.circle(55, 32, 7, fill="#1a3a8a")
        for cx, cy, a in ((16, 14, -33), (80, 14, 33), (16, 50, 33), (80, 50, -33)):
            for d in (-4, 0, 4):
                p = rot_rect(cx + d * math.cos(math.radians(a)), cy + d * math.sin(math.radians(a)), 2.6, 13, a)
                f.s.poly(p, fill=K)
    elif k == "CN":
        f.rect(0, 0, FW, FH, "#de2910")
        f.star(18, 17, 10, "#ffde00")
        for x, y, r in ((34, 7, 3.4), (40, 14, 3.4), (40, 23, 3.4), (34, 30, 3.4)):
            f.star(x, y, r, "#ffde00", rot=-60)
    elif k == "VN":
        f.rect(0, 0, FW, FH, "#da251d")
        f.star(48, 33, 19, "#ffff00")
    elif k == "TH":
        f.hstripes(["#d8202a", W_, "#2a2a6a", W_, "#d8202a"], [1, 1, 2, 1, 1])
    elif k == "ID":
        f.hstripes(["#e0202a", W_])
    elif k == "PH":
        f.hstripes(["#1a3aa8", "#d8202a"])
        f.poly([(0, 0), (FW * 0.45, FH / 2), (0, FH)], W_)
        f.circle(13, 32, 6, "#ffd21a")
        for a in range(0, 360, 45):
            x, y = 13 + 9.5 * math.cos(math.radians(a)), 32 + 9.5 * math.sin(math.radians(a))
            f.s.line(13, 32, x, y, "#ffd21a", sw=1.8)
        for x, y in ((5, 7), (5, 57), (31, 32)):
            f.star(x, y, 2.6, "#ffd21a")
    elif k == "IN":
        f.hstripes(["#ff9a2a", W_, "#1a8a3a"])
        f.s.circle(48, 32, 8, fill="none", stroke="#1a2a8a", sw=2)
        for a in range(0, 360, 30):
            f.s.line(48, 32, 48 + 8 * math.cos(math.radians(a)), 32 + 8 * math.sin(math.radians(a)), "#1a2a8a", sw=1)
    elif k == "BR":
        f.rect(0, 0, FW, FH, "#1a9a3a")
        f.s.poly([(48, 6), (88, 32), (48, 58), (8, 32)], fill="#ffdf00")
        f.s.circle(48, 32, 14, fill="#1a3a8a")
        f.s.path("M35 29Q48 26 61 35", stroke=W_, sw=2.6)
    elif k == "AR":
        f.hstripes(["#74acdf", W_, "#74acdf"])
        f.s.circle(48, 32, 7, fill="#f6b40e", stroke="#8a5a10", sw=1.2)
    elif k == "MX":
        f.vstripes(["#1a7a4a", W_, "#ce1126"])
        f.s.ellipse(48, 32, 8, 7, fill="#8a5a2a")
        f.s.ellipse(48, 38, 10, 3, fill="#1a7a4a", op=0.8)
    elif k == "CA":
        f.vstripes(["#d8202a", W_, "#d8202a"], [1, 2, 1])
        leaf = [(48, 13), (52, 21), (57, 19), (55, 29), (62, 25), (64, 29), (60, 33), (62, 37), (52, 37), (51, 46), (45, 46),
                (44, 37), (34, 37), (36, 33), (32, 29), (34, 25), (41, 29), (39, 19), (44, 21)]
        f.s.poly(leaf, fill="#d8202a")
    elif k in ("AU", "NZ"):
        f.rect(0, 0, FW, FH, "#1a2a7a")
        f.union_jack(0, 0, FW / 2, FH / 2)
        if k == "AU":
            f.star(24, 48, 7, W_, n=7)
            for x, y, r in ((72, 12, 4), (62, 30, 4), (84, 26, 4), (72, 52, 4.5), (77, 38, 2.4)):
                f.star(x, y, r, W_, n=7 if r > 3 else 5)
        else:
            for x, y, r in ((72, 14, 4.6), (62, 30, 4.2), (82, 27, 4.2), (72, 52, 5)):
                f.star(x, y, r + 1.4, W_)
                f.star(x, y, r, "#d8202a")
    elif k == "ZA":
        f.rect(0, 0, FW, FH / 2, "#e0302a")
        f.rect(0, FH / 2, FW, FH / 2, "#1a2a8a")
        f.poly([(0, -8), (44, 26), (FW + 2, 26), (FW + 2, 38), (44, 38), (0, 72)], W_)
        f.poly([(0, 0), (38, 28), (FW, 28), (FW, 36), (38, 36), (0, 64)], "#1a7a4a")
        f.poly([(0, 8), (30, 32), (0, 56)], "#ffb81a")
        f.poly([(0, 14), (24, 32), (0, 50)], K)
    elif k == "NG":
        f.vstripes(["#1a8a4a", W_, "#1a8a4a"])
    elif k == "EG":
        f.hstripes(["#ce1126", W_, K])
        f.s.ellipse(48, 32, 5, 7, fill="#c09a2a")
    elif k == "UA":
        f.hstripes(["#1a5ac8", "#ffd500"])
    elif k == "CO":
        f.hstripes(["#fcd116", "#1a3a9a", "#ce1126"], [2, 1, 1])
    elif k == "CL":
        f.hstripes([W_, "#d8202a"])
        f.rect(0, 0, FH / 2, FH / 2, "#1a3aa8")
        f.star(FH / 4, FH / 4, 8, W_)
    else:
        raise ValueError(k)
    return f.finish()
