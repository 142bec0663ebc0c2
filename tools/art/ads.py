"""House advertisements: full-screen cards and banner strips promoting the game's own features,
and the small "AD" tag. The card leaves its left half for a picture the game places (a fish, the
wheel, a blade) and its right half for a line of text and the action button."""

from svg import Svg, shade, OUTLINE
from font import draw_text
from ui import rays

CARD_W, CARD_H = 1400, 760
BANNER_W, BANNER_H = 1100, 130

# name, card title, banner text, top colour, bottom colour
ADS = [
    ("challenge", "CHALLENGE MODE", "PLAY THE CHALLENGE MODE!", "#ff8a3a", "#c0282a"),
    ("wheel", "LUCKY WHEEL", "SPIN THE LUCKY WHEEL!", "#b06aff", "#4a2ac0"),
    ("blades", "NEW BLADES", "NEW BLADES IN THE SHOP!", "#3ad0ff", "#1a5ad0"),
]


def _bubbles(s, pts):
    for x, y, r in pts:
        s.circle(x, y, r, fill="#ffffff", op=0.35, stroke="#ffffff", sw=2)


def card_svg(i):
    name, title, _, top, bottom = ADS[i]
    s = Svg(CARD_W, CARD_H)
    s.rect(10, 18, CARD_W - 20, CARD_H - 22, rx=56, fill="#000000", op=0.3)
    s.rect(4, 4, CARD_W - 8, CARD_H - 14, rx=56, fill=s.lin([(0, top), (1, bottom)]), stroke=OUTLINE, sw=8)
    # light behind the picture on the left
    s.circle(380, 420, 330, fill=s.rad([(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))
    rays(s, 380, 420, 360, 14, "#ffffff", 0.12)
    # the text panel on the right
    s.rect(664, 262, 672, 412, rx=40, fill=shade(bottom, -0.35), op=0.35)
    s.rect(660, 252, 672, 412, rx=40, fill=s.lin([(0, "#f4fbff"), (1, "#d4e8ff")]), stroke=OUTLINE, sw=6)
    g = s.lin([(0, "#ffffff"), (0.6, "#fff2a0"), (1, "#ffc21a")], 0, 0, 0, 1)
    draw_text(s, title, CARD_W / 2, 132, 104, g, max_width=1060)
    _bubbles(s, ((70, 640, 14), (104, 690, 8), (1330, 120, 12), (1300, 84, 7), (640, 700, 9)))
    return s.text()


def banner_svg(i):
    name, _, text, top, bottom = ADS[i]
    s = Svg(BANNER_W, BANNER_H)
    s.rect(4, 8, BANNER_W - 8, BANNER_H - 10, rx=28, fill="#000000", op=0.3)
    s.rect(4, 4, BANNER_W - 8, BANNER_H - 12, rx=28, fill=s.lin([(0, top), (1, bottom)]), stroke=OUTLINE, sw=5)
    s.rect(18, 10, BANNER_W - 36, 30, rx=14, fill="#ffffff", op=0.25)
    draw_text(s, text, BANNER_W / 2 + 40, 62, 50, "#ffffff", max_width=880)
    # the tag on the left end
    s.rect(22, 34, 96, 54, rx=14, fill="#ffd23a", stroke=OUTLINE, sw=4)
    draw_text(s, "AD", 70, 61, 30, "#1a1c3a", outline="#ffffff", shadow=False, shine=False)
    return s.text()


def ad_tag_svg():
    s = Svg(110, 60)
    s.rect(4, 4, 102, 52, rx=16, fill="#ffd23a", stroke=OUTLINE, sw=5)
    draw_text(s, "AD", 55, 31, 30, "#1a1c3a", outline="#ffffff", shadow=False, shine=False)
    return s.text()
