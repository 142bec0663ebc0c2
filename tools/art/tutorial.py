"""The tutorial's pieces: the glowing ring that points at the control to use, and the slash of the
intro, where one little fish cuts the other. Authored on the game's 1920x1080 reference canvas."""

import math
from svg import Svg

RING = 360   # drawn around the stick's base (280) and the boost button (230)
SLASH = (360, 300)


def ring_svg():
    s = Svg(RING, RING)
    c = RING / 2
    # a soft halo, then a bright gold ring with a white sheen on its top
    s.circle(c, c, c - 6, fill=s.rad([(0, "#ffe27a", 0), (0.7, "#ffe27a", 0), (0.86, "#ffd23a", 0.55),
                                      (1, "#ffd23a", 0)]))
    s.circle(c, c, c - 34, fill="none", stroke="#1a1c3a", sw=18, op=0.55)
    s.circle(c, c, c - 34, fill="none", stroke="#ffd23a", sw=12)
    s.circle(c, c, c - 34, fill="none", stroke="#ffffff", sw=4, op=0.8)
    for a in range(0, 360, 45):
        x = c + (c - 12) * math.cos(math.radians(a))
        y = c + (c - 12) * math.sin(math.radians(a))
        s.circle(x, y, 7, fill="#ffffff", op=0.9)
    return s.text()


def slash_svg():
    w, h = SLASH
    s = Svg(w, h)

    # a swoosh from the lower left to the upper right, bulging down, thick in the middle and sharp
    # at both ends
    def band(width, n=28):
        top, bottom = [], []
        for i in range(n + 1):
            u = i / n
            x = 24 + (w - 48) * u
            y = h - 40 - (h - 80) * u + 70 * math.sin(math.pi * u)
            # the band's normal, from the curve's slope
            dx = (w - 48) / n
            dy = -(h - 80) / n + 70 * math.pi / n * math.cos(math.pi * u)
            k = math.hypot(dx, dy)
            nx, ny = -dy / k, dx / k
            t = width * math.sin(math.pi * u) ** 0.8
            top.append((x + nx * t, y + ny * t))
            bottom.append((x - nx * t, y - ny * t))
        return top + bottom[::-1]

    s.poly(band(30), fill="#ff3a3a", op=0.4)
    s.poly(band(15), fill="#ffffff", stroke="#1a1c3a", sw=3)
    for (x, y, r) in ((w * 0.62, h * 0.22, 7), (w * 0.78, h * 0.42, 5), (w * 0.36, h * 0.36, 6)):
        s.circle(x, y, r, fill="#ffffff", op=0.9)
    return s.text()


SPRITES = {
    "UI/tutorial_ring.svg": ring_svg,
    "Effects/slash.svg": slash_svg,
}
