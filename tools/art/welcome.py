"""The screens a player meets first and between matches: the loading screen's sea, the shade behind
the home screen's buttons and the light that turns behind the leaderboard offer. Authored on the
1920x1080 reference canvas like the rest of the UI."""

import math
from svg import Svg, shade, OUTLINE
from geom import Rng, cr_sample
from ui import rays


def loading_bg_svg():
    w, h = 1920, 1080
    s = Svg(w, h)
    s.rect(0, 0, w, h, fill=s.lin([(0, "#3aa8f0"), (0.35, "#1a78c8"), (0.75, "#0c4a8a"), (1, "#072a5a")]))
    # sunlight falling through the surface
    s.circle(960, -260, 900, fill=s.rad([(0, "#ffffff", 0.35), (1, "#ffffff", 0)]))
    for i, (x, spread, op) in enumerate(((560, 140, 0.10), (820, 110, 0.13), (1080, 150, 0.11), (1360, 120, 0.09),
                                          (300, 100, 0.07), (1640, 100, 0.07))):
        s.poly([(x - 40, 0), (x + 40, 0), (x + spread + 220, h), (x - spread + 160, h)], fill="#ffffff", op=op)
    # a wavy surface line
    d = "M0 34" + "".join("Q%d %d %d 34" % (x + 60, 14 if (x // 120) % 2 else 54, x + 120) for x in range(0, w, 120))
    s.path(d + "L1920 0L0 0Z", fill="#bff0ff", op=0.35)
    # far reef silhouettes, then the near sand and rocks
    far = [(0, 880), (140, 820), (260, 850), (420, 780), (560, 830), (700, 800), (860, 850), (1000, 790),
           (1160, 840), (1300, 770), (1460, 830), (1620, 800), (1780, 850), (1920, 810), (1920, 1080), (0, 1080)]
    s.poly(cr_sample(far[:-2], False, 6) + far[-2:], fill="#0a3a72", op=0.85)
    near = [(0, 960), (180, 930), (380, 965), (600, 935), (820, 970), (1040, 940), (1260, 972), (1480, 938),
            (1700, 966), (1920, 945), (1920, 1080), (0, 1080)]
    s.poly(cr_sample(near[:-2], False, 6) + near[-2:],
           fill=s.lin([(0, "#e8c890"), (1, "#b08a50")]), stroke=shade("#b08a50", -0.35), sw=5)
    rng = Rng(1807)
    for x, y, rx, ry, col in ((130, 930, 110, 70, "#6a7a9a"), (1790, 925, 130, 80, "#7a6a9a"),
                              (1520, 955, 70, 44, "#6a8a9a"), (420, 960, 60, 36, "#7a7a8a")):
        s.ellipse(x, y, rx, ry, fill=s.lin([(0, shade(col, 0.25)), (1, shade(col, -0.25))]), stroke=OUTLINE, sw=5)
        s.ellipse(x - rx * 0.3, y - ry * 0.45, rx * 0.35, ry * 0.2, fill="#ffffff", op=0.25)
    # seaweed swaying up from the sand
    for x0, height, col in ((250, 300, "#3ab86a"), (300, 220, "#2a9a5a"), (1650, 330, "#3ab86a"),
                            (1700, 240, "#2a9a5a"), (1000, 180, "#46c87a"), (760, 150, "#2a9a5a")):
        pts = [(x0 + 18 * math.sin(k * 0.9 + x0), 960 - k * height / 8) for k in range(9)]
        d = "M%.1f %.1f" % pts[0] + "".join("L%.1f %.1f" % p for p in pts[1:])
        s.path(d, stroke=OUTLINE, sw=22, cap="round")
        s.path(d, stroke=col, sw=14, cap="round")
    # bubbles rising on both sides
    for k in range(26):
        x = (120 + rng.uni(0, 260)) if k % 2 else (1540 + rng.uni(0, 260))
        y = rng.uni(120, 860)
        r = rng.uni(6, 20)
        s.circle(x, y, r, fill="#ffffff", op=0.35, stroke="#d8f4ff", sw=2)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.3, fill="#ffffff", op=0.7)
    return s.text()


def home_shade_svg():
    """Darker water from the top edge down to nothing: the home screen flips it for the bottom."""
    w, h = 1920, 300
    s = Svg(w, h)
    s.rect(0, 0, w, h, fill=s.lin([(0, "#061a3a", 0.62), (0.6, "#061a3a", 0.25), (1, "#061a3a", 0)]))
    return s.text()


def light_rays_svg():
    s = Svg(420, 420)
    s.circle(210, 210, 205, fill=s.rad([(0, "#fff6b0", 0.85), (0.55, "#ffe06a", 0.35), (1, "#ffd23a", 0)]))
    rays(s, 210, 210, 205, 12, "#fff6b0", 0.35)
    return s.text()


def build(put):
    put("UI/loading_bg.svg", loading_bg_svg())
    put("UI/home_shade.svg", home_shade_svg())
    put("UI/light_rays.svg", light_rays_svg())
