"""Menus and HUD: panels, buttons, toggles, tabs, bars, icons, banners, the lucky wheel,
victory art, joystick, boost button and the logo. UI art is authored on the game's
1920x1080 reference canvas."""

import math
from svg import Svg, fmt, mix, shade, ink, pts_d, smooth_d, tf, OUTLINE
from geom import (clip_convex, ellipse_pts, rect_pts, rot_rect, xform, star_pts, lerp, cr_sample, corner, flat,
                  Rng, rounded_rect_pts, quad_pts)
from font import draw_text
import fish
import items

COLORS = {"green": "#46c83a", "blue": "#2a9af0", "orange": "#ff9a1a", "red": "#f0403a", "purple": "#9a5af0",
          "yellow": "#ffcc1a"}


def candy(s, x, y, w, h, r, col, pressed=False, lip=10):
    """A glossy cartoon slab: dark lip underneath, gradient face, top shine, navy outline."""
    if not pressed:
        s.rect(x, y + lip, w, h - lip, rx=r, fill=shade(col, -0.45), stroke=OUTLINE, sw=5)
        face_y, face_h = y, h - lip
    else:
        s.rect(x, y + lip, w, h - lip, rx=r, fill=shade(col, -0.5), stroke=OUTLINE, sw=5)
        face_y, face_h = y + lip - 3, h - lip
        col = shade(col, -0.12)
    s.rect(x, face_y, w, face_h, rx=r, fill=s.lin([(0, shade(col, 0.35)), (0.5, col), (1, shade(col, -0.12))]),
           stroke=OUTLINE, sw=5)
    s.rect(x + 10, face_y + 7, w - 20, face_h * 0.36, rx=max(4, r - 8), fill="#ffffff", op=0.32)
    return face_y, face_h


def panel_svg(w, h):
    s = Svg(w, h)
    s.rect(8, 16, w - 16, h - 20, rx=48, fill="#000000", op=0.25)
    s.rect(4, 4, w - 8, h - 16, rx=48, fill=s.lin([(0, "#5ab8ff"), (1, "#1f6ad0")]), stroke=OUTLINE, sw=6)
    s.rect(22, 22, w - 44, h - 52, rx=34, fill=s.lin([(0, "#f4fbff"), (1, "#cfe8ff")]), stroke="#1f5aa8", sw=4)
    # a few bubbles in the corners for the underwater feel
    for x, y, r in ((44, h - 60, 8), (64, h - 44, 5), (w - 50, 48, 7), (w - 70, 34, 4)):
        s.circle(x, y, r, fill="#ffffff", op=0.7, stroke="#8ac8ff", sw=2)
    return s.text()


def header_svg():
    w, h = 680, 130
    s = Svg(w, h)
    # ribbon with folded tails
    for sgn in (-1, 1):
        cx = w / 2 + sgn * (w / 2 - 60)
        tail = [(cx - sgn * 30, 34), (cx + sgn * 56, 34), (cx + sgn * 36, 70), (cx + sgn * 56, 106), (cx - sgn * 30, 106)]
        s.poly(tail, fill="#c86a0a", stroke=OUTLINE, sw=5)
    s.rect(50, 14, w - 100, 88, rx=22, fill=s.lin([(0, "#ffd86a"), (0.5, "#ffa81a"), (1, "#e0780a")]), stroke=OUTLINE,
           sw=6)
    s.rect(64, 22, w - 128, 26, rx=12, fill="#ffffff", op=0.35)
    return s.text()


def row_svg(highlight=False):
    w, h = 900, 110
    s = Svg(w, h)
    col = "#ffe08a" if highlight else "#e8f4ff"
    s.rect(4, 10, w - 8, h - 14, rx=28, fill=shade(col, -0.25), stroke=OUTLINE, sw=4)
    s.rect(4, 4, w - 8, h - 18, rx=28, fill=s.lin([(0, shade(col, 0.4)), (1, col)]), stroke=OUTLINE, sw=4)
    return s.text()


def card_svg(kind):
    w, h = 300, 400
    s = Svg(w, h)
    if kind == "locked":
        s.rect(6, 6, w - 12, h - 18, rx=30, fill="#0a1030", op=0.55)
        lock_icon(s, w / 2, h / 2 - 20, 1.6)
        return s.text()
    gold = kind == "selected"
    s.rect(6, 16, w - 12, h - 20, rx=30, fill="#000000", op=0.25)
    edge = "#ffc82a" if gold else "#2a8ae8"
    s.rect(6, 6, w - 12, h - 18, rx=30, fill=s.lin([(0, shade(edge, 0.3)), (1, shade(edge, -0.2))]), stroke=OUTLINE, sw=5)
    s.rect(20, 20, w - 40, h - 150, rx=22, fill=s.rad([(0, "#ffffff"), (1, "#bfe2ff")], 0.5, 0.4, 0.7), stroke="#1f5aa8",
           sw=3)
    s.rect(20, h - 122, w - 40, 96, rx=20, fill="#ffffff", op=0.85, stroke="#1f5aa8", sw=3)
    if gold:
        for x, y in ((34, 34), (w - 34, 34)):
            s.poly(star_pts(x, y, 12, 4, 4, 0), fill="#ffffff")
    return s.text()


# ------------------------------------------------------------------------ buttons

def button_svg(col, pressed=False):
    w, h = 360, 140
    s = Svg(w, h)
    candy(s, 5, 5, w - 10, h - 10, 40, COLORS[col], pressed, lip=14)
    return s.text()


def round_button_svg(col, pressed=False):
    w = 150
    s = Svg(w, w)
    c = COLORS[col]
    off = 8 if pressed else 0
    s.circle(75, 81, 68, fill=shade(c, -0.5), stroke=OUTLINE, sw=5)
    cc = shade(c, -0.12) if pressed else c
    s.circle(75, 73 + off, 66, fill=s.lin([(0, shade(cc, 0.35)), (0.55, cc), (1, shade(cc, -0.15))]), stroke=OUTLINE, sw=5)
    s.ellipse(75, 42 + off, 44, 20, fill="#ffffff", op=0.32)
    return s.text()


def toggle_svg(on):
    w, h = 200, 100
    s = Svg(w, h)
    col = "#46c83a" if on else "#8a94a8"
    s.rect(6, 14, w - 12, h - 22, rx=(h - 22) / 2, fill=shade(col, -0.4), stroke=OUTLINE, sw=5)
    s.rect(6, 8, w - 12, h - 22, rx=(h - 22) / 2, fill=s.lin([(0, shade(col, -0.2)), (1, col)]), stroke=OUTLINE, sw=5)
    kx = w - 50 if on else 50
    s.circle(kx, 46, 34, fill=s.lin([(0, "#ffffff"), (1, "#d0dcea")]), stroke=OUTLINE, sw=5)
    s.ellipse(kx - 8, 34, 14, 8, fill="#ffffff")
    if on:
        s.path("M30 46L44 60L70 30", stroke="#ffffff", sw=9, cap="round")
    else:
        s.path("M136 32L164 60M164 32L136 60", stroke="#ffffff", sw=8, cap="round")
    return s.text()


def tab_svg(kind):
    w, h = 320, 116
    s = Svg(w, h)
    pts = rounded_rect_pts(4, 4, w - 8, h + 40, 32, 6)
    frame = rect_pts(0, 0, w, h - 2)
    q = clip_convex(pts, frame)
    if kind == "mask":
        s.poly(q, fill="#0a1030", op=0.45)
        return s.text()
    col = "#ffb21a" if kind == "selected" else "#3a9af0"
    s.poly(q, fill=s.lin([(0, shade(col, 0.35)), (1, col)]), stroke=OUTLINE, sw=5)
    s.rect(18, 12, w - 36, 26, rx=12, fill="#ffffff", op=0.3)
    return s.text()


def bar_svg(part, w=640, h=60, col="#46c83a"):
    s = Svg(w, h)
    if part == "back":
        s.rect(3, 3, w - 6, h - 6, rx=(h - 6) / 2, fill="#1a2a50", stroke=OUTLINE, sw=5)
        s.rect(10, 10, w - 20, h - 20, rx=(h - 20) / 2, fill="#0c1634")
    else:
        s.rect(10, 10, w - 20, h - 20, rx=(h - 20) / 2, fill=s.lin([(0, shade(col, 0.45)), (0.5, col), (1, shade(col, -0.25))]))
        s.rect(22, 14, w - 44, (h - 20) * 0.3, rx=6, fill="#ffffff", op=0.45)
        for i in range(int(w / 60)):
            x = 30 + i * 60
            s.poly([(x, h - 12), (x + 14, 12), (x + 30, 12), (x + 16, h - 12)], fill="#ffffff", op=0.12)
    return s.text()


# ------------------------------------------------------------------------ icons (112 px)

def glyph(s, d, sw=10, fill=None):
    """White glyph with a navy outline: reads on any button colour."""
    if fill:
        s.path(d, fill=fill, stroke=OUTLINE, sw=sw + 8)
        s.path(d, fill=fill)
    else:
        s.path(d, stroke=OUTLINE, sw=sw + 8, cap="round")
        s.path(d, stroke="#ffffff", sw=sw, cap="round")


def lock_icon(s, cx, cy, k=1.0):
    s.path("M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %s" % (fmt(cx - 20 * k), fmt(cy), fmt(cx - 20 * k), fmt(cy - 14 * k),
                                                     fmt(20 * k), fmt(20 * k), fmt(cx + 20 * k), fmt(cy - 14 * k),
                                                     fmt(cx + 20 * k), fmt(cy)), stroke=OUTLINE, sw=16 * k)
    s.path("M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %s" % (fmt(cx - 20 * k), fmt(cy), fmt(cx - 20 * k), fmt(cy - 14 * k),
                                                     fmt(20 * k), fmt(20 * k), fmt(cx + 20 * k), fmt(cy - 14 * k),
                                                     fmt(cx + 20 * k), fmt(cy)), stroke="#d8e2ee", sw=8 * k)
    s.rect(cx - 32 * k, cy - 6 * k, 64 * k, 50 * k, rx=10 * k, fill=s.lin([(0, "#fff2a0"), (0.5, "#ffc21a"), (1, "#c07a0a")]),
           stroke=OUTLINE, sw=5 * k)
    s.circle(cx, cy + 14 * k, 7 * k, fill=OUTLINE)
    s.rect(cx - 3 * k, cy + 16 * k, 6 * k, 14 * k, rx=2 * k, fill=OUTLINE)
    s.rect(cx - 26 * k, cy - 1 * k, 52 * k, 10 * k, rx=5 * k, fill="#ffffff", op=0.4)


def check_d(cx, cy, k=1.0):
    return "M%s %sL%s %sL%s %s" % (fmt(cx - 22 * k), fmt(cy + 2 * k), fmt(cx - 6 * k), fmt(cy + 18 * k), fmt(cx + 24 * k),
                                   fmt(cy - 16 * k))


def icon_svg(name):
    s = Svg(112, 112)
    c = 56
    if name == "ads":
        s.rect(10, 24, 92, 66, rx=14, fill=s.lin([(0, "#ffd86a"), (1, "#ff8a1a")]), stroke=OUTLINE, sw=6)
        s.poly([(46, 40), (74, 57), (46, 74)], fill="#ffffff", stroke=OUTLINE, sw=5)
        s.rect(18, 30, 76, 14, rx=6, fill="#ffffff", op=0.3)
    elif name == "lock":
        lock_icon(s, c, c - 2, 1.0)
    elif name == "check":
        s.circle(c, c, 46, fill=s.lin([(0, "#8ae86a"), (1, "#2a9a2a")]), stroke=OUTLINE, sw=6)
        s.path(check_d(c, c), stroke="#ffffff", sw=12, cap="round")
    elif name == "selected":
        s.circle(c, c, 46, fill=s.lin([(0, "#ffe88a"), (1, "#f0a01a")]), stroke=OUTLINE, sw=6)
        s.circle(c, c, 36, fill="none", stroke="#ffffff", sw=3, op=0.7)
        s.path(check_d(c, c), stroke=OUTLINE, sw=18, cap="round")
        s.path(check_d(c, c), stroke="#ffffff", sw=10, cap="round")
    elif name == "close":
        s.circle(c, c, 46, fill=s.lin([(0, "#ff8a7a"), (1, "#c8201a")]), stroke=OUTLINE, sw=6)
        s.path("M38 38L74 74M74 38L38 74", stroke="#ffffff", sw=12, cap="round")
        s.ellipse(c, 28, 26, 10, fill="#ffffff", op=0.3)
    elif name == "home":
        glyph(s, "M18 56L56 22L94 56L84 56L84 92L64 92L64 70L48 70L48 92L28 92L28 56Z", fill="#ffffff")
    elif name == "replay":
        glyph(s, "M82 40A32 32 0 1 0 88 64", sw=11)
        s.poly([(66, 34), (94, 22), (92, 52)], fill="#ffffff", stroke=OUTLINE, sw=5)
    elif name == "map":
        d = "M16 26L40 18L72 28L96 20L96 86L72 94L40 84L16 92Z"
        glyph(s, d, fill="#ffffff")
        s.line(40, 18, 40, 84, OUTLINE, sw=4)
        s.line(72, 28, 72, 94, OUTLINE, sw=4)
        for x, y in ((28, 70), (38, 58), (50, 52), (62, 58), (72, 50)):
            s.circle(x, y, 2.6, fill="#f0403a")
        s.path("M80 36L88 48M88 36L80 48", stroke="#f0403a", sw=4, cap="round")
    elif name == "shop":
        glyph(s, "M22 44L90 44L84 94L28 94Z", fill="#ffffff")
        s.path("M38 50L38 36A18 18 0 0 1 74 36L74 50", stroke=OUTLINE, sw=14)
        s.path("M38 50L38 36A18 18 0 0 1 74 36L74 50", stroke="#ffffff", sw=7)
        s.poly(star_pts(56, 70, 13, 5.5, 5), fill="#ffc21a", stroke=OUTLINE, sw=3)
    elif name == "settings":
        pts = []
        for i in range(16):
            r = 44 if i % 2 == 0 else 34
            a = 2 * math.pi * (i - 0.5) / 16
            a2 = 2 * math.pi * (i + 0.5) / 16
            pts += [(c + r * math.cos(a), c + r * math.sin(a)), (c + r * math.cos(a2), c + r * math.sin(a2))]
        s.poly(pts, fill="#ffffff", stroke=OUTLINE, sw=7)
        s.poly(pts, fill="#ffffff")
        s.circle(c, c, 14, fill=OUTLINE)
    elif name == "pause":
        for x in (36, 64):
            s.rect(x - 9, 26, 18, 60, rx=7, fill="#ffffff", stroke=OUTLINE, sw=6)
    elif name == "play":
        pts = cr_sample(flat([corner((36, 22)), corner((92, 56)), corner((36, 90))]), True, 4)
        s.poly([(36, 22), (92, 56), (36, 90)], fill="#ffffff", stroke=OUTLINE, sw=7)
    elif name in ("sound", "sound_off"):
        glyph(s, "M16 44L34 44L58 24L58 88L34 68L16 68Z", fill="#ffffff")
        if name == "sound":
            glyph(s, "M70 42Q80 56 70 70", sw=7)
            glyph(s, "M80 30Q98 56 80 82", sw=7)
    elif name in ("music", "music_off"):
        glyph(s, "M40 80L40 28L86 18L86 70", sw=9)
        for x, y in ((30, 80), (76, 70)):
            s.ellipse(x, y, 14, 11, fill="#ffffff", stroke=OUTLINE, sw=5)
        glyph(s, "M40 40L86 30", sw=7)
    elif name in ("vibration", "vibration_off"):
        s.rect(36, 16, 40, 80, rx=10, fill="#ffffff", stroke=OUTLINE, sw=6)
        s.rect(44, 26, 24, 52, rx=4, fill="#8ac8ff")
        for sgn in (-1, 1):
            x = c + sgn * 34
            glyph(s, "M%s 36L%s 46L%s 56L%s 66L%s 76" % (fmt(x), fmt(x + sgn * 6), fmt(x), fmt(x + sgn * 6), fmt(x)), sw=5)
    elif name == "leaderboard":
        for x, h, col in ((22, 40, "#d8e2ec"), (44, 60, "#ffd23a"), (66, 30, "#e0944a")):
            s.rect(x, 94 - h, 24, h, rx=5, fill=col, stroke=OUTLINE, sw=5)
        s.poly(star_pts(56, 22, 12, 5, 5), fill="#ffffff", stroke=OUTLINE, sw=4)
    elif name == "wheel":
        s.circle(c, c, 44, fill="#ffffff", stroke=OUTLINE, sw=7)
        for i, col in enumerate(("#f0403a", "#2a9af0", "#46c83a", "#ffcc1a")):
            a0, a1 = i * 90 - 135, i * 90 - 45
            p = [(c, c)] + [(c + 38 * math.cos(math.radians(a)), c + 38 * math.sin(math.radians(a))) for a in
                            range(a0, a1 + 1, 9)]
            s.poly(p, fill=col)
        s.circle(c, c, 9, fill="#ffffff", stroke=OUTLINE, sw=4)
        s.poly([(46, 4), (66, 4), (56, 22)], fill="#f0403a", stroke=OUTLINE, sw=4)
    elif name == "challenge":
        # two crossed blades over a shield: the challenge mode
        sh = cr_sample([(56, 30), (84, 38), (80, 70), (56, 92), (32, 70), (28, 38)], True, 5)
        s.poly(sh, fill=s.lin([(0, "#ff8a7a"), (1, "#c8201a")]), stroke=OUTLINE, sw=6)
        for rot in (45, -45):
            blade = xform([(-44, -6), (30, -6), (44, 0), (30, 6), (-44, 6)], 56, 54, rot)
            s.poly(blade, fill=s.lin([(0, "#ffffff"), (1, "#a8b8cc")]), stroke=OUTLINE, sw=5)
            guard = xform([(-30, -14), (-24, -14), (-24, 14), (-30, 14)], 56, 54, rot)
            s.poly(guard, fill="#ffc21a", stroke=OUTLINE, sw=4)
        s.poly(star_pts(56, 54, 9, 4, 5), fill="#ffd23a", stroke=OUTLINE, sw=3)
    elif name == "trophy":
        s.path("M30 18L82 18L80 44A24 24 0 0 1 32 44Z", fill=s.lin([(0, "#fff2a0"), (1, "#e09a10")]), stroke=OUTLINE, sw=6)
        s.path("M30 26Q12 26 16 40Q20 52 34 52M82 26Q100 26 96 40Q92 52 78 52", stroke=OUTLINE, sw=6)
        s.rect(48, 66, 16, 14, fill="#e09a10", stroke=OUTLINE, sw=5)
        s.rect(30, 80, 52, 16, rx=5, fill=s.lin([(0, "#fff2a0"), (1, "#e09a10")]), stroke=OUTLINE, sw=5)
        s.poly(star_pts(56, 36, 11, 4.5, 5), fill="#ffffff")
    elif name == "gift":
        gift_icon(s, c, c + 4, 1.0)
    elif name == "fishhead":
        fish.draw_head(s, fish.SKINS[1], c, c, 108, grow=True)
    elif name == "skull":
        s.circle(c, 48, 34, fill="#ffffff", stroke=OUTLINE, sw=6)
        s.rect(38, 66, 36, 28, rx=8, fill="#ffffff", stroke=OUTLINE, sw=6)
        s.rect(40, 60, 32, 14, fill="#ffffff")
        s.circle(43, 48, 9, fill=OUTLINE)
        s.circle(69, 48, 9, fill=OUTLINE)
        for x in (48, 56, 64):
            s.line(x, 80, x, 92, OUTLINE, sw=3)
    elif name == "star":
        s.poly(cr_sample(star_pts(c, c + 3, 50, 22, 5), True, 2), fill=s.lin([(0, "#fff2a0"), (1, "#ffb21a")]),
               stroke=OUTLINE, sw=6)
        s.ellipse(46, 42, 10, 6, fill="#ffffff", op=0.7)
    elif name == "clock":
        s.circle(c, c, 44, fill="#ffffff", stroke=OUTLINE, sw=7)
        glyph(s, "M56 30L56 58L74 68", sw=0.1)
        s.path("M56 30L56 58L74 68", stroke=OUTLINE, sw=7, cap="round")
    elif name in ("arrow_left", "arrow_right"):
        pts = [(30, 56), (66, 20), (66, 40), (88, 40), (88, 72), (66, 72), (66, 92)]
        if name == "arrow_right":
            pts = [(112 - x, y) for x, y in pts]
        s.poly(pts, fill=s.lin([(0, "#ffe88a"), (1, "#ff9a1a")]), stroke=OUTLINE, sw=6)
    elif name in ("wifi", "wifi_off"):
        for r, sw in ((44, 10), (29, 10), (14, 9)):
            glyph(s, "M%s %sA%s %s 0 0 1 %s %s" % (c - r, 80 - r * 0.55, r, r, c + r, 80 - r * 0.55), sw=sw)
        s.circle(c, 84, 8, fill="#ffffff", stroke=OUTLINE, sw=4)
    elif name == "spinner":
        for i in range(8):
            a = 2 * math.pi * i / 8
            s.circle(c + 36 * math.cos(a), c + 36 * math.sin(a), 6 + i * 0.9, fill="#ffffff", stroke=OUTLINE, sw=3,
                     op=0.35 + 0.08 * i)
    elif name == "fullscreen":
        # four corners pushed out to the screen's edges
        for d in ("M18 42L18 18L42 18", "M70 18L94 18L94 42", "M94 70L94 94L70 94", "M42 94L18 94L18 70"):
            glyph(s, d, sw=10)
        s.rect(40, 40, 32, 32, rx=5, fill="#ffffff", stroke=OUTLINE, sw=5)
    elif name == "windowed":
        # a window with its title bar
        s.rect(16, 24, 80, 64, rx=9, fill="#ffffff", stroke=OUTLINE, sw=6)
        s.rect(22, 40, 68, 42, rx=5, fill="#8ac8ff")
        for x in (26, 38, 50):
            s.circle(x, 32, 3.5, fill=OUTLINE)
    if name.endswith("_off"):
        s.path("M20 20L92 92", stroke=OUTLINE, sw=16, cap="round")
        s.path("M20 20L92 92", stroke="#f0403a", sw=8, cap="round")
    return s.text()


ICONS = ["ads", "lock", "check", "selected", "home", "replay", "map", "shop", "settings", "pause", "play", "sound",
         "sound_off", "music", "music_off", "vibration", "vibration_off", "leaderboard", "wheel", "challenge", "close",
         "gift", "fishhead", "skull", "star", "trophy", "clock", "arrow_left", "arrow_right", "spinner",
         "wifi", "wifi_off", "fullscreen", "windowed"]


def gift_icon(s, cx, cy, k):
    s.rect(cx - 40 * k, cy - 18 * k, 80 * k, 56 * k, rx=6 * k, fill=s.lin([(0, "#ff7ab0"), (1, "#c81a6a")]), stroke=OUTLINE,
           sw=5 * k)
    s.rect(cx - 46 * k, cy - 34 * k, 92 * k, 22 * k, rx=6 * k, fill=s.lin([(0, "#ff9ac8"), (1, "#e03a84")]), stroke=OUTLINE,
           sw=5 * k)
    s.rect(cx - 9 * k, cy - 34 * k, 18 * k, 72 * k, fill="#ffd23a", stroke=OUTLINE, sw=4 * k)
    for sgn in (-1, 1):
        s.path("M%s %sQ%s %s %s %sQ%s %s %s %s" % (fmt(cx), fmt(cy - 34 * k), fmt(cx + sgn * 30 * k), fmt(cy - 64 * k),
                                                  fmt(cx + sgn * 28 * k), fmt(cy - 40 * k), fmt(cx + sgn * 20 * k),
                                                  fmt(cy - 34 * k), fmt(cx), fmt(cy - 34 * k)),
               fill="#ffd23a", stroke=OUTLINE, sw=4 * k)


# ------------------------------------------------------------------------ banners

COMBO = [("DOUBLE KILL", "#5ad8ff", "#1a6ae0"), ("TRIPLE KILL", "#8aff5a", "#1a9a2a"),
         ("QUADRA KILL", "#ffd23a", "#ff7a0a"), ("PENTA KILL", "#ff7a9a", "#d0102a"),
         ("UNSTOPPABLE", "#ffe8ff", "#9a2ae8")]
EVENTS = [("BOSS FIGHT!", "#ff8a6a", "#c8101a"), ("MONSTER!", "#9affd8", "#0a8a6a"), ("ECLIPSE!", "#e0c8ff", "#5a2ac8"),
          ("SEA MINES!", "#ffe06a", "#e0500a")]


def burst(s, cx, cy, rx, ry, col, n=18, inner=0.78):
    pts = []
    for i in range(2 * n):
        a = math.pi * i / n
        r = 1.0 if i % 2 == 0 else inner
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    s.poly(pts, fill=col, stroke=OUTLINE, sw=6)


def combo_svg(i):
    text, hi, lo = COMBO[i]
    w, h = 1000, 280
    s = Svg(w, h)
    burst(s, w / 2, h / 2, 460, 125, s.lin([(0, shade(lo, 0.2)), (1, shade(lo, -0.3))]), n=22 + 2 * i, inner=0.8)
    burst(s, w / 2, h / 2, 410, 100, s.lin([(0, shade(lo, 0.45)), (1, lo)]), n=22 + 2 * i, inner=0.86)
    g = s.lin([(0, "#ffffff"), (0.45, hi), (1, shade(hi, -0.25))], 0, 0, 0, 1)
    draw_text(s, text, w / 2, h / 2, 104, g, skew=0.16, arc=-16, max_width=w - 150)
    for x, y, r in ((90, 60, 22), (920, 70, 18), (140, 230, 14), (870, 220, 20)):
        s.poly(star_pts(x, y, r, r * 0.4, 5), fill="#ffffff", stroke=OUTLINE, sw=3)
    if i == 4:  # flames for the top streak
        for k in range(7):
            x = 230 + k * 90
            s.smooth([(x - 24, 58), (x - 10, 20), (x, 0 + 6), (x + 6, 28), (x + 22, 14), (x + 24, 58)], fill="#ffb21a",
                     stroke=OUTLINE, sw=4)
        draw_text(s, text, w / 2, h / 2, 104, g, skew=0.16, arc=-16, max_width=w - 150)
    return s.text()


def event_svg(i):
    text, hi, lo = EVENTS[i]
    w, h = 1100, 280
    s = Svg(w, h)
    # hazard ribbon
    s.poly([(40, 70), (1060, 50), (1040, 230), (60, 214)], fill=shade(lo, -0.35), stroke=OUTLINE, sw=6)
    s.poly([(50, 60), (1050, 40), (1034, 216), (66, 204)], fill=s.lin([(0, shade(lo, 0.3)), (1, lo)]), stroke=OUTLINE, sw=6)
    for k in range(14):
        x = 60 + k * 72
        q = clip_convex([(x, 40), (x + 30, 40), (x - 10, 240), (x - 40, 240)], [(50, 60), (1050, 40), (1034, 216), (66, 204)])
        if q:
            s.poly(q, fill="#000000", op=0.12)
    g = s.lin([(0, "#ffffff"), (0.5, hi), (1, shade(hi, -0.2))], 0, 0, 0, 1)
    draw_text(s, text, 610, 130, 96, g, skew=0.12, max_width=760)
    # warning badge on the left
    tri = cr_sample(flat([corner((140, 36)), corner((228, 196)), corner((52, 196))]), True, 3)
    s.poly([(140, 30), (234, 200), (46, 200)], fill="#ffd23a", stroke=OUTLINE, sw=7)
    s.rect(131, 80, 18, 66, rx=8, fill=OUTLINE)
    s.circle(140, 172, 11, fill=OUTLINE)
    return s.text()


# ------------------------------------------------------------------------ lucky wheel

def wheel_svg():
    """Rotor, 800 px. Unturned, sector 0 (gift) is at the top under the pointer, sector 1 (10 heads)
    at the left, sector 2 (gift) at the bottom, sector 3 (10 heads) at the right; turning the rotor
    clockwise by 90 deg brings the left sector under the pointer."""
    W = 800
    c = W / 2
    R = 380
    s = Svg(W, W)
    s.circle(c, c + 10, R + 6, fill="#000000", op=0.25)
    cols = {0: ("#ff5a8a", "#c81a5a"), 1: ("#4ab8ff", "#1a6ad0"), 2: ("#ffb21a", "#e0700a"), 3: ("#5ad85a", "#1a9a3a")}
    centres = {0: -90, 1: 180, 2: 90, 3: 0}      # screen angles (degrees, y down)
    for sec, ang in centres.items():
        hi, lo = cols[sec]
        pts = [(c, c)] + [(c + R * math.cos(math.radians(a)), c + R * math.sin(math.radians(a)))
                          for a in [ang - 45 + k * 3 for k in range(31)]]
        s.poly(pts, fill=s.rad([(0, shade(hi, 0.5)), (0.6, hi), (1, lo)], c, c, R, user=True), stroke=OUTLINE, sw=6)
        # stripes of light
        for k in (-22, 22):
            a = math.radians(ang + k)
            s.line(c + 120 * math.cos(a), c + 120 * math.sin(a), c + (R - 30) * math.cos(a), c + (R - 30) * math.sin(a),
                   "#ffffff", sw=6, op=0.25)
    for sec in (1, 3):
        ang = centres[sec]
        cx, cy = c + 240 * math.cos(math.radians(ang)), c + 240 * math.sin(math.radians(ang))
        rot = ang + 90  # letters stand with their feet towards the hub
        s.group(tf(cx, cy, rot))
        fish.draw_head(s, fish.SKINS[1], 0, -46, 140, grow=True)
        draw_text(s, "x10", 0, 58, 64, "#ffffff", max_width=220)
        s.end()
    for sec in (0, 2):
        ang = centres[sec]
        cx, cy = c + 250 * math.cos(math.radians(ang)), c + 250 * math.sin(math.radians(ang))
        s.circle(cx, cy, 86, fill="#ffffff", op=0.22)
        s.dashed_circle(cx, cy, 86, 14, 10, stroke="#ffffff", sw=4, op=0.6)
    s.circle(c, c, R, fill="none", stroke=OUTLINE, sw=10)
    s.circle(c, c, R - 10, fill="none", stroke="#ffffff", sw=4, op=0.5)
    return s.text()


def wheel_frame_svg():
    W = 880
    c = W / 2
    s = Svg(W, W)
    s.circle(c, c, 430, fill="none", stroke=OUTLINE, sw=16)
    s.circle(c, c, 416, fill="none", stroke=s.lin([(0, "#fff2a0"), (0.5, "#ffb21a"), (1, "#c0700a")]), sw=36)
    s.circle(c, c, 398, fill="none", stroke=OUTLINE, sw=6)
    for i in range(24):
        a = 2 * math.pi * i / 24
        x, y = c + 416 * math.cos(a), c + 416 * math.sin(a)
        col = "#ffffff" if i % 2 == 0 else "#ff5a5a"
        s.circle(x, y, 11, fill=s.rad([(0, "#ffffff"), (1, col)]), stroke=OUTLINE, sw=3)
    return s.text()


def wheel_pointer_svg():
    s = Svg(130, 170)
    pts = cr_sample(flat([(65, 8), (118, 40), (106, 80), corner((65, 162)), (24, 80), (12, 40)]), True, 6)
    s.poly(pts, fill=s.lin([(0, "#ff8a7a"), (1, "#c8101a")]), stroke=OUTLINE, sw=6)
    s.circle(65, 52, 20, fill=s.lin([(0, "#fff2a0"), (1, "#e09a10")]), stroke=OUTLINE, sw=5)
    s.ellipse(48, 30, 16, 8, fill="#ffffff", op=0.4)
    return s.text()


def wheel_hub_svg():
    s = Svg(220, 220)
    s.circle(110, 116, 100, fill="#000000", op=0.25)
    s.circle(110, 110, 100, fill=s.lin([(0, "#fff2a0"), (0.5, "#ffb21a"), (1, "#c0700a")]), stroke=OUTLINE, sw=8)
    s.circle(110, 110, 76, fill=s.lin([(0, "#ff8a7a"), (1, "#c8101a")]), stroke=OUTLINE, sw=5)
    s.ellipse(110, 76, 50, 20, fill="#ffffff", op=0.35)
    return s.text()


def wheel_gift_svg():
    s = Svg(160, 160)
    s.circle(80, 80, 76, fill=s.rad([(0, "#ffffff", 0.8), (1, "#ffffff", 0)]))
    gift_icon(s, 80, 90, 1.2)
    s.poly(star_pts(128, 30, 12, 3.5, 4, 0), fill="#ffffff")
    return s.text()


def wheel_heads_svg(n):
    s = Svg(160, 160)
    s.circle(80, 80, 76, fill=s.rad([(0, "#ffffff", 0.7), (1, "#ffffff", 0)]))
    fish.draw_head(s, fish.SKINS[8], 52, 60, 80, grow=True)
    fish.draw_head(s, fish.SKINS[1], 100, 56, 80, grow=True)
    draw_text(s, "x%d" % n, 80, 124, 44, "#ffffff", max_width=150)
    return s.text()


# ------------------------------------------------------------------------ big art

def rays(s, cx, cy, r, n, col, op):
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n
        s.poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
               fill=col, op=op)


def victory_svg():
    w, h = 1200, 640
    s = Svg(w, h)
    s.circle(600, 300, 300, fill=s.rad([(0, "#fff6b0", 0.8), (1, "#ffd23a", 0)]))
    rays(s, 600, 300, 320, 16, "#ffffff", 0.18)
    # trophy
    s.path("M500 110L700 110L690 230A90 90 0 0 1 510 230Z", fill=s.lin([(0, "#fff2a0"), (0.5, "#ffc21a"), (1, "#c0780a")]),
           stroke=OUTLINE, sw=8)
    s.path("M502 136Q440 130 452 184Q464 226 516 232M698 136Q760 130 748 184Q736 226 684 232", stroke=OUTLINE, sw=9)
    s.path("M502 136Q440 130 452 184Q464 226 516 232M698 136Q760 130 748 184Q736 226 684 232", stroke="#ffc21a", sw=4)
    s.rect(574, 300, 52, 40, fill="#e09a10", stroke=OUTLINE, sw=7)
    s.rect(520, 336, 160, 40, rx=10, fill=s.lin([(0, "#fff2a0"), (1, "#c0780a")]), stroke=OUTLINE, sw=7)
    s.poly(star_pts(600, 180, 40, 16, 5), fill="#ffffff", op=0.9)
    s.ellipse(560, 140, 30, 12, fill="#ffffff", op=0.5)
    # ribbon with the word
    for sgn in (-1, 1):
        cx = 600 + sgn * 470
        s.poly([(cx - sgn * 60, 420), (cx + sgn * 90, 420), (cx + sgn * 60, 480), (cx + sgn * 90, 540), (cx - sgn * 60, 540)],
               fill="#b8101a", stroke=OUTLINE, sw=7)
    s.path("M150 400Q600 350 1050 400L1050 540Q600 490 150 540Z", fill=s.lin([(0, "#ff7a6a"), (1, "#d0102a")]),
           stroke=OUTLINE, sw=8)
    g = s.lin([(0, "#ffffff"), (0.5, "#fff2a0"), (1, "#ffc21a")], 0, 0, 0, 1)
    draw_text(s, "VICTORY!", 600, 460, 96, g, arc=-22, max_width=820)
    for x, y, r in ((200, 140, 34), (1000, 150, 30), (300, 300, 20), (900, 300, 24), (600, 40, 22)):
        s.poly(star_pts(x, y, r, r * 0.42, 5), fill="#ffe06a", stroke=OUTLINE, sw=5)
    return s.text()


def stage_complete_svg():
    w, h = 1200, 520
    s = Svg(w, h)
    rays(s, 600, 260, 340, 14, "#ffffff", 0.15)
    for i, (x, y, r) in enumerate(((420, 150, 70), (600, 110, 92), (780, 150, 70))):
        s.poly(cr_sample(star_pts(x, y, r, r * 0.45, 5), True, 2), fill=s.lin([(0, "#fff2a0"), (1, "#ffb21a")]),
               stroke=OUTLINE, sw=8)
        s.ellipse(x - r * 0.2, y - r * 0.25, r * 0.25, r * 0.14, fill="#ffffff", op=0.7)
    s.path("M110 300Q600 250 1090 300L1090 450Q600 400 110 450Z", fill=s.lin([(0, "#6ad0ff"), (1, "#1a6ad0")]),
           stroke=OUTLINE, sw=8)
    g = s.lin([(0, "#ffffff"), (1, "#d8f4ff")], 0, 0, 0, 1)
    draw_text(s, "STAGE COMPLETE!", 600, 365, 78, g, arc=-18, max_width=920)
    return s.text()


def joystick_base_svg():
    s = Svg(320, 320)
    s.circle(160, 160, 150, fill=s.rad([(0, "#ffffff", 0.05), (0.8, "#ffffff", 0.18), (1, "#ffffff", 0.35)]),
             stroke="#ffffff", sw=6, op=0.9)
    s.circle(160, 160, 150, fill="none", stroke=OUTLINE, sw=3, op=0.5)
    for a in (-90, 0, 90, 180):
        tri = xform([(-16, 0), (16, 0), (0, -18)], 160 + 122 * math.cos(math.radians(a)), 160 + 122 * math.sin(math.radians(a)),
                    a + 90)
        s.poly(tri, fill="#ffffff", op=0.7)
    return s.text()


def joystick_handle_svg():
    s = Svg(150, 150)
    s.circle(75, 80, 66, fill="#000000", op=0.25)
    s.circle(75, 75, 64, fill=s.lin([(0, "#ffffff"), (0.5, "#bfe4ff"), (1, "#6aaee8")]), stroke=OUTLINE, sw=5)
    s.circle(75, 75, 40, fill="none", stroke="#ffffff", sw=4, op=0.7)
    s.ellipse(60, 50, 24, 12, fill="#ffffff", op=0.7)
    return s.text()


def boost_svg(pressed=False):
    s = Svg(240, 240)
    off = 8 if pressed else 0
    s.circle(120, 128, 108, fill="#8a3a0a", stroke=OUTLINE, sw=6)
    col = "#ffa81a" if not pressed else "#e88a0a"
    s.circle(120, 120 + off, 104, fill=s.lin([(0, "#ffe88a"), (0.5, col), (1, "#e0600a")]), stroke=OUTLINE, sw=6)
    s.ellipse(120, 70 + off, 70, 28, fill="#ffffff", op=0.35)
    s.poly(items.bolt_pts(124, 122 + off, 62, 10), fill="#ffffff", stroke=OUTLINE, sw=6)
    for i, y in enumerate((92, 122, 152)):
        s.line(40 + i * 4, y + off, 66, y + off, "#ffffff", sw=7, op=0.8)
    return s.text()


def logo_svg():
    w, h = 1200, 460
    s = Svg(w, h)
    # a blade-nosed fish leaping above the word
    sp = dict(fish.SKINS[0])
    s.circle(600, 200, 220, fill=s.rad([(0, "#bff4ff", 0.7), (1, "#5ad8ff", 0)]))
    s.poly([(736, 142), (1040, 128), (1078, 142), (1040, 156), (736, 170)],
           fill=s.lin([(0, "#ffffff"), (0.5, "#c8d8ea"), (1, "#6a7c94")]), stroke=OUTLINE, sw=7)
    s.line(760, 146, 1030, 140, "#ffffff", sw=3, op=0.8)
    s.group(tf(420, -14) + " scale(1.6)")
    body = fish.Body(sp)
    fish.draw_tail(s, sp, body, *body.joint())
    fish.draw_body_part(s, sp, body)
    _, (rx, ry) = fish.pect_geom(sp, body)
    fish.draw_pect(s, sp, body, rx, ry)
    s.end()
    s.rect(722, 124, 26, 64, rx=10, fill=s.lin([(0, "#fff2a0"), (1, "#c0780a")]), stroke=OUTLINE, sw=6)
    for x, y, r in ((170, 120, 16), (220, 80, 10), (1060, 60, 14), (1110, 100, 8)):
        s.circle(x, y, r, fill="#ffffff", op=0.7, stroke="#5ab8ff", sw=3)
    g = s.lin([(0, "#ffffff"), (0.35, "#fff07a"), (0.7, "#ffb21a"), (1, "#ff7a0a")], 0, 0, 0, 1)
    from font import text_d
    size, sw = 136, 36
    d, _ = text_d("BLADEFIN", 600, 340, size, sw, skew=0.1, arc=-26)
    s.path(d, stroke="#1a6ad0", sw=sw + 56, cap="round")
    s.path(d, stroke=OUTLINE, sw=sw + 66, cap="round", op=0.0)
    draw_text(s, "BLADEFIN", 600, 340, size, g, sw=sw, skew=0.1, arc=-26, outline_w=14, shadow=False)
    return s.text()


# ------------------------------------------------------------------------ HUD pieces

# The match HUD's plates hide the sea behind them, so their white text reads over anything.
HUD_PLATE_OPACITY = 0.94


def hud_svg(kind):
    if kind == "board":
        w, h = 440, 480
        s = Svg(w, h)
        s.rect(4, 4, w - 8, h - 8, rx=30, fill="#0a1a40", op=0.55, stroke="#ffffff", sw=3)
        return s.text()
    if kind == "timer":
        w, h = 260, 96
        s = Svg(w, h)
        s.rect(4, 4, w - 8, h - 8, rx=40, fill="#0a1a40", op=HUD_PLATE_OPACITY, stroke="#ffffff", sw=4)
        s.circle(48, 48, 28, fill="#ffffff", stroke=OUTLINE, sw=4)
        s.path("M48 30L48 48L60 56", stroke=OUTLINE, sw=5, cap="round")
        return s.text()
    if kind == "kills":
        w, h = 240, 96
        s = Svg(w, h)
        s.rect(4, 4, w - 8, h - 8, rx=40, fill="#0a1a40", op=HUD_PLATE_OPACITY, stroke="#ffffff", sw=4)
        s.group(tf(14, 8) + " scale(0.72)")
        s.raw("")
        s.end()
        s.circle(48, 42, 24, fill="#ffffff", stroke=OUTLINE, sw=4)
        s.rect(36, 56, 24, 20, rx=6, fill="#ffffff", stroke=OUTLINE, sw=4)
        s.rect(38, 50, 20, 12, fill="#ffffff")
        s.circle(40, 42, 6.5, fill=OUTLINE)
        s.circle(56, 42, 6.5, fill=OUTLINE)
        return s.text()
    if kind in ("row", "row_self"):
        # leaderboard rows: dark enough for white text over any sea; the player's own row in
        # brighter blue with a gold rim
        w, h = 420, 56
        s = Svg(w, h)
        own = kind == "row_self"
        s.rect(3, 3, w - 6, h - 6, rx=20, fill="#14509a" if own else "#0a1a40", op=HUD_PLATE_OPACITY,
               stroke="#ffd23a" if own else "#ffffff", sw=4 if own else 2)
        return s.text()
    if kind == "toast":
        w, h = 720, 110
        s = Svg(w, h)
        s.rect(4, 4, w - 8, h - 8, rx=50, fill="#0a1a40", op=0.78, stroke="#ffffff", sw=4)
        return s.text()
    if kind == "avatar_frame":
        s = Svg(170, 170)
        s.rect(6, 6, 158, 158, rx=30, fill=s.lin([(0, "#ffffff"), (1, "#bfe4ff")]), stroke=OUTLINE, sw=6)
        s.rect(18, 18, 134, 134, rx=22, fill="none", stroke="#2a8ae8", sw=4)
        return s.text()
    if kind == "highlight":
        s = Svg(190, 190)
        s.rect(8, 8, 174, 174, rx=34, fill="none", stroke="#ffd23a", sw=14)
        s.rect(8, 8, 174, 174, rx=34, fill="none", stroke=OUTLINE, sw=3)
        for x, y in ((14, 14), (176, 14), (14, 176), (176, 176)):
            s.poly(star_pts(x, y, 12, 4, 4, 0), fill="#ffffff")
        return s.text()
    if kind == "level_badge":
        s = Svg(150, 150)
        s.poly(cr_sample(star_pts(75, 78, 70, 48, 10), True, 2), fill=s.lin([(0, "#fff2a0"), (1, "#ffa81a")]), stroke=OUTLINE,
               sw=6)
        s.circle(75, 78, 44, fill=s.lin([(0, "#6ad0ff"), (1, "#1a6ad0")]), stroke=OUTLINE, sw=5)
        return s.text()
    raise ValueError(kind)


HUD = ["board", "timer", "kills", "row", "row_self", "toast", "avatar_frame", "highlight", "level_badge"]
