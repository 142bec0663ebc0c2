"""The pieces of the screens between the home screen and a match: the map chooser's cards, lock and
marker, the avatar chooser's tiles and highlight, and the matchmaking rows. Authored on the game's
1920x1080 reference canvas, in the look of the other dialogs."""

from svg import Svg, shade, OUTLINE
from geom import star_pts
from ui import lock_icon, check_d

# map card: the 320x200 thumbnail sits in its window, the map's name on the plate below
MAP_CARD = (360, 262)
MAP_THUMB = (320, 200)
MAP_THUMB_Y = 18       # the window's centre above the card's centre (canvas units, y up)
MAP_NAME_Y = -106      # the name plate's centre
MAP_MARKER = (392, 294)
AVATAR_TILE = (108, 78)
AVATAR_HIGHLIGHT = (128, 98)
MM_ROW = (440, 68)


def map_card_svg():
    w, h = MAP_CARD
    s = Svg(w, h)
    s.rect(6, 14, w - 12, h - 16, rx=30, fill="#000000", op=0.25)
    edge = "#2a8ae8"
    s.rect(6, 6, w - 12, h - 16, rx=30, fill=s.lin([(0, shade(edge, 0.3)), (1, shade(edge, -0.2))]), stroke=OUTLINE,
           sw=5)
    # the thumbnail's window, a little larger than the picture
    tw, th = MAP_THUMB
    cy = h / 2 - MAP_THUMB_Y
    s.rect(w / 2 - tw / 2 - 6, cy - th / 2 - 6, tw + 12, th + 12, rx=26, fill="#0a1a40", stroke="#1f5aa8", sw=3)
    # the name plate
    ny = h / 2 - MAP_NAME_Y
    s.rect(22, ny - 20, w - 44, 40, rx=18, fill="#ffffff", op=0.92, stroke="#1f5aa8", sw=3)
    s.rect(14, 12, w - 28, 14, rx=7, fill="#ffffff", op=0.3)
    return s.text()


def map_locked_svg():
    w, h = MAP_THUMB
    s = Svg(w, h)
    s.rect(0, 0, w, h, rx=22, fill="#0a1030", op=0.62)
    s.circle(w / 2, h / 2, 58, fill="#0a1030", op=0.55)
    lock_icon(s, w / 2, h / 2 - 8, 1.25)
    return s.text()


def map_marker_svg():
    w, h = MAP_MARKER
    s = Svg(w, h)
    # a gold frame with a soft glow around the selected card, and a check badge on its corner
    s.rect(10, 10, w - 20, h - 20, rx=36, fill="none", stroke="#fff3a0", sw=18, op=0.45)
    s.rect(12, 12, w - 24, h - 24, rx=34, fill="none", stroke="#ffc21a", sw=10)
    s.rect(12, 12, w - 24, h - 24, rx=34, fill="none", stroke=OUTLINE, sw=3)
    for x, y in ((26, 26), (26, h - 26), (w - 26, h - 26)):
        s.poly(star_pts(x, y, 14, 5, 4, 0), fill="#ffffff", stroke="#ffc21a", sw=2)
    cx, cy = w - 40, 40
    s.circle(cx, cy, 32, fill=s.lin([(0, "#ffe88a"), (1, "#f0a01a")]), stroke=OUTLINE, sw=5)
    s.path(check_d(cx, cy, 0.8), stroke=OUTLINE, sw=14, cap="round")
    s.path(check_d(cx, cy, 0.8), stroke="#ffffff", sw=8, cap="round")
    return s.text()


def avatar_tile_svg():
    w, h = AVATAR_TILE
    s = Svg(w, h)
    s.rect(3, 6, w - 6, h - 7, rx=14, fill="#000000", op=0.22)
    s.rect(3, 3, w - 6, h - 8, rx=14, fill=s.lin([(0, "#ffffff"), (1, "#cfe6ff")]), stroke="#1f5aa8", sw=3)
    return s.text()


def avatar_highlight_svg():
    w, h = AVATAR_HIGHLIGHT
    s = Svg(w, h)
    s.rect(6, 6, w - 12, h - 12, rx=18, fill="none", stroke="#fff3a0", sw=12, op=0.5)
    s.rect(7, 7, w - 14, h - 14, rx=17, fill="none", stroke="#ffc21a", sw=7)
    s.rect(7, 7, w - 14, h - 14, rx=17, fill="none", stroke=OUTLINE, sw=2.5)
    cx, cy = w - 18, 18
    s.circle(cx, cy, 15, fill=s.lin([(0, "#8ae86a"), (1, "#2a9a2a")]), stroke=OUTLINE, sw=3.5)
    s.path(check_d(cx, cy, 0.4), stroke="#ffffff", sw=5, cap="round")
    return s.text()


def mm_row_svg(own=False):
    w, h = MM_ROW
    s = Svg(w, h)
    col = "#ffe08a" if own else "#e8f4ff"
    s.rect(3, 7, w - 6, h - 9, rx=22, fill=shade(col, -0.3), stroke=OUTLINE, sw=3.5)
    s.rect(3, 3, w - 6, h - 11, rx=22, fill=s.lin([(0, shade(col, 0.45)), (1, col)]), stroke=OUTLINE, sw=3.5)
    # the flag's slot on the left
    s.rect(18, 10, 76, 46, rx=8, fill="#0a1a40", op=0.18)
    s.rect(14, 8, w - 28, 12, rx=6, fill="#ffffff", op=0.35)
    return s.text()


SPRITES = {
    "UI/map_card.svg": map_card_svg,
    "UI/map_locked.svg": map_locked_svg,
    "UI/map_marker.svg": map_marker_svg,
    "UI/avatar_tile.svg": avatar_tile_svg,
    "UI/avatar_highlight.svg": avatar_highlight_svg,
    "UI/mm_row.svg": mm_row_svg,
    "UI/mm_row_self.svg": lambda: mm_row_svg(True),
}
