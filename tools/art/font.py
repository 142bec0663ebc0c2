"""A chunky rounded stroke font for banners and the logo.

Glyphs are polylines on a cap-height-1 grid (y down). They are drawn as thick round-capped
strokes, several times over (outline, colour, shine), which gives bubbly cartoon letters
without <text>."""

import math
from svg import fmt, pts_d


def _arc(cx, cy, rx, ry, a0, a1, n=14):
    # angles in degrees, 0 = +x, 90 = up (screen y is flipped)
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return out


def _glyphs():
    g = {}
    w = 0.62
    g["A"] = (w, [[(0, 1), (w / 2, 0), (w, 1)], [(w * 0.2, 0.64), (w * 0.8, 0.64)]])
    g["B"] = (w, [[(0, 0), (0, 1)],
                  [(0, 0)] + _arc(w * 0.58, 0.245, w * 0.38, 0.245, 90, -90) + [(0, 0.49)],
                  [(0, 0.49)] + _arc(w * 0.6, 0.745, w * 0.4, 0.255, 90, -90) + [(0, 1)]])
    g["C"] = (w, [_arc(w / 2, 0.5, w / 2, 0.5, 48, 312, 20)])
    g["D"] = (w, [[(0, 1), (0, 0)] + _arc(w * 0.25, 0.5, w * 0.75, 0.5, 90, -90, 18) + [(0, 1)]])
    g["E"] = (w * 0.86, [[(w * 0.86, 0), (0, 0), (0, 1), (w * 0.86, 1)], [(0, 0.5), (w * 0.7, 0.5)]])
    g["F"] = (w * 0.86, [[(w * 0.86, 0), (0, 0), (0, 1)], [(0, 0.5), (w * 0.7, 0.5)]])
    g["G"] = (w, [_arc(w / 2, 0.5, w / 2, 0.5, 48, 340, 20) + [(w * 0.97, 0.56), (w * 0.58, 0.56)]])
    g["H"] = (w, [[(0, 0), (0, 1)], [(w, 0), (w, 1)], [(0, 0.5), (w, 0.5)]])
    g["I"] = (0.0, [[(0, 0), (0, 1)]])
    g["J"] = (w * 0.8, [[(w * 0.8, 0)] + _arc(w * 0.4, 0.66, w * 0.4, 0.34, 0, -180, 12)])
    g["K"] = (w * 0.9, [[(0, 0), (0, 1)], [(w * 0.9, 0), (0.02, 0.58)], [(w * 0.3, 0.38), (w * 0.9, 1)]])
    g["L"] = (w * 0.82, [[(0, 0), (0, 1), (w * 0.82, 1)]])
    g["M"] = (0.8, [[(0, 1), (0, 0), (0.4, 0.62), (0.8, 0), (0.8, 1)]])
    g["N"] = (w, [[(0, 1), (0, 0), (w, 1), (w, 0)]])
    g["O"] = (0.7, [_arc(0.35, 0.5, 0.35, 0.5, 0, 360, 26)])
    g["P"] = (w, [[(0, 1), (0, 0)] + _arc(w * 0.56, 0.27, w * 0.44, 0.27, 90, -90) + [(0, 0.54)]])
    g["Q"] = (0.7, [_arc(0.35, 0.5, 0.35, 0.5, 0, 360, 26), [(0.42, 0.7), (0.72, 1.02)]])
    g["R"] = (w, [[(0, 1), (0, 0)] + _arc(w * 0.56, 0.27, w * 0.44, 0.27, 90, -90) + [(0, 0.54)],
                  [(w * 0.42, 0.54), (w, 1)]])
    up = _arc(w * 0.5, 0.26, w * 0.48, 0.26, 30, 270, 12)
    lo = _arc(w * 0.5, 0.75, w * 0.5, 0.25, 90, -150, 12)
    g["S"] = (w, [up + lo[1:]])
    g["T"] = (w, [[(0, 0), (w, 0)], [(w / 2, 0), (w / 2, 1)]])
    g["U"] = (w, [[(0, 0)] + _arc(w / 2, 0.62, w / 2, 0.38, 180, 360, 14) + [(w, 0)]])
    g["V"] = (w, [[(0, 0), (w / 2, 1), (w, 0)]])
    g["W"] = (0.9, [[(0, 0), (0.2, 1), (0.45, 0.36), (0.7, 1), (0.9, 0)]])
    g["X"] = (w, [[(0, 0), (w, 1)], [(w, 0), (0, 1)]])
    g["Y"] = (w, [[(0, 0), (w / 2, 0.52), (w, 0)], [(w / 2, 0.52), (w / 2, 1)]])
    g["Z"] = (w, [[(0, 0), (w, 0), (0, 1), (w, 1)]])
    g["0"] = (w, [_arc(w / 2, 0.5, w / 2, 0.5, 0, 360, 24)])
    g["1"] = (w * 0.6, [[(0, 0.22), (w * 0.5, 0), (w * 0.5, 1)], [(0.02, 1), (w * 0.6 + 0.02, 1)]])
    g["2"] = (w, [_arc(w / 2, 0.28, w / 2, 0.28, 160, -30, 10) + [(0, 1), (w, 1)]])
    g["3"] = (w, [_arc(w / 2, 0.25, w * 0.46, 0.25, 150, -90, 10) + _arc(w / 2, 0.74, w / 2, 0.26, 90, -150, 10)[1:]])
    g["4"] = (w, [[(w * 0.72, 1), (w * 0.72, 0), (0, 0.7), (w, 0.7)]])
    g["5"] = (w, [[(w * 0.92, 0), (w * 0.1, 0), (0.02, 0.46)] + _arc(w / 2, 0.66, w / 2, 0.34, 130, -150, 12)[1:]])
    g["6"] = (w, [_arc(w / 2, 0.5, w / 2, 0.5, 60, 180, 8) + _arc(w / 2, 0.7, w / 2, 0.3, 180, 540, 20)[1:]])
    g["7"] = (w, [[(0, 0), (w, 0), (w * 0.35, 1)]])
    g["8"] = (w, [_arc(w / 2, 0.25, w * 0.44, 0.25, -90, 270, 16), _arc(w / 2, 0.74, w / 2, 0.26, 90, 450, 18)])
    g["9"] = (w, [_arc(w / 2, 0.3, w / 2, 0.3, 0, 360, 18), _arc(w / 2, 0.5, w / 2, 0.5, 0, -120, 8)])
    g["!"] = (0.0, [[(0, 0), (0, 0.62)], [(0, 0.97), (0, 1.0)]])
    g["."] = (0.0, [[(0, 0.97), (0, 1.0)]])
    g["+"] = (w, [[(0, 0.5), (w, 0.5)], [(w / 2, 0.2), (w / 2, 0.8)]])
    g["-"] = (w * 0.6, [[(0, 0.55), (w * 0.6, 0.55)]])
    g["x"] = (w * 0.8, [[(0, 0.35), (w * 0.8, 1)], [(w * 0.8, 0.35), (0, 1)]])
    g[" "] = (0.3, [])
    return g


GLYPHS = _glyphs()


def layout(text, size, sw, skew=0.0, spacing=0.14):
    """Polylines (in px) for text of cap height `size` with its top-left at 0,0;
    returns (strokes, width). sw = stroke width in px (advance leaves room for it)."""
    strokes = []
    x = 0.0
    gap = sw + spacing * size
    for i, ch in enumerate(text):
        gw, lines = GLYPHS.get(ch, GLYPHS[" "])
        for ln in lines:
            strokes.append([(x + px * size + (1 - py) * size * skew, py * size) for px, py in ln])
        x += gw * size + gap
    return strokes, x - gap


def text_d(text, cx, cy, size, sw, skew=0.0, spacing=0.14, arc=0.0):
    """Path data for text centred on (cx, cy). arc bends the baseline (px of sag at the ends)."""
    strokes, width = layout(text, size, sw, skew, spacing)
    ox = cx - width / 2 - size * skew / 2
    oy = cy - size / 2
    parts = []
    for s in strokes:
        pts = []
        for x, y in s:
            px = ox + x
            u = (px - cx) / max(1.0, width / 2)
            pts.append((px, oy + y + arc * u * u))
        parts.append(pts_d(pts, closed=False))
    return "".join(parts), width


def draw_text(svg, text, cx, cy, size, fill, outline="#1a1c3a", sw=None, skew=0.0, arc=0.0,
              shine=True, shadow=True, max_width=None, spacing=0.14, outline_w=None):
    """Bubbly letters: drop shadow, dark outline, coloured body (colour or gradient), shine."""
    if sw is None:
        sw = size * 0.24
    _, width = layout(text, size, sw, skew, spacing)
    if max_width and width + sw > max_width:
        k = max_width / (width + sw)
        size *= k
        sw *= k
    ow = outline_w if outline_w is not None else sw * 0.5
    d, width = text_d(text, cx, cy, size, sw, skew, spacing, arc)
    if shadow:
        d2, _ = text_d(text, cx + size * 0.04, cy + size * 0.09, size, sw, skew, spacing, arc)
        svg.path(d2, stroke="#000000", sw=sw + 2 * ow, cap="round", join="round", op=0.3)
    svg.path(d, stroke=outline, sw=sw + 2 * ow, cap="round", join="round")
    svg.path(d, stroke=fill, sw=sw, cap="round", join="round")
    if shine:
        d3, _ = text_d(text, cx - sw * 0.12, cy - sw * 0.18, size, sw, skew, spacing, arc)
        svg.path(d3, stroke="#ffffff", sw=sw * 0.28, cap="round", join="round", op=0.45)
    return width + sw + 2 * ow, size
