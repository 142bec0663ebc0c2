"""The tutorial's pieces: the glowing ring that points at the control to use, and the slash of the
intro, where one little fish cuts the other. Authored on the game's 1920x1080 reference canvas."""

import math
from svg import Svg

RING = 360   # drawn around the stick's base (280) and the boost button (230)
SLASH = (420, 260)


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
    # a crescent streak, thick in the middle and sharp at both ends, on a red glow
    def arc(r_out, r_in, cx, cy, a0, a1, n=24):
        outer = [(cx + r_out * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                  cy + r_out * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
        inner = [(cx + r_in * math.cos(math.radians(a1 - (a1 - a0) * i / n)) + 0,
                  cy + r_in * math.sin(math.radians(a1 - (a1 - a0) * i / n)) + 26 * math.sin(math.pi * i / n))
                 for i in range(n + 1)]
        return outer + inner
    glow = arc(236, 210, w / 2, h + 110, 208, 332)
    s.poly(glow, fill="#ff3a3a", op=0.45)
    core = arc(226, 214, w / 2, h + 110, 214, 326)
    s.poly(core, fill="#ffffff", stroke="#1a1c3a", sw=3)
    return s.text()


SPRITES = {
    "UI/tutorial_ring.svg": ring_svg,
    "Effects/slash.svg": slash_svg,
}
