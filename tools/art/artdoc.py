"""Writes content/ART.md: what the art set holds, its conventions and every anchor the
templates need. Generated with the sprites so the numbers never drift."""

import fish
import bosses
import weapons
import world


def _p(v):
    return "(%s, %s)" % (v[0], v[1])


HEAD = """# Bladefin art set

Every sprite under `content/Sprites` is drawn by a generator, `tools/art/gen.py` (Python 3, standard
library only, deterministic: a re-run changes nothing byte for byte). Edit the generator, never the
SVGs. Also written: `tools/art/anchors.json` (the anchor tables below, machine-readable) and this file.

    python3 tools/art/gen.py           # regenerate
    python3 tools/art/gen.py --check   # exit 1 if the committed output is stale
    tools/art/contact_sheet.sh [dir]   # contact sheets -> /tmp/contact_*.png (rsvg-convert + montage)
    tools/art/nanosvg_check.sh [dir]   # load every sprite through SDL_image, PNGs -> /tmp/nanosvg

## Style

Bright cartoon underwater look: saturated fills with soft vertical gradients (light from the top),
one white sheen, and a thick dark outline (navy `#1a1c3a`, or a dark shade of the fill). Maps are
calmer and lower in contrast than the fish, so fish always pop. Text in banners and the logo is drawn
as stroked paths with a built-in bubble font (`tools/art/font.py`), never `<text>`.

## Rasterizer rules (SDL_image / nanosvg)

Only paths, basic shapes, groups with transforms and linear/radial gradients are used; no `<text>`,
`<filter>`, `<mask>`, `<clipPath>`, `<pattern>`, `<use>`. Two nanosvg quirks the generator works
around: bounding-box gradient coordinates are written as percentages (nanosvg ignores plain
fractions), and there is no `stroke-dasharray` (nanosvg draws stray segments on dashed closed
shapes). All files were loaded with `IMG_Load` (SDL_image 2.6.3) and compared with librsvg.
Each SVG's width/height is its natural pixel size; rasterize at 2x (`IMG_LoadSizedSVG_RW`) when a
sprite is drawn larger than that on screen.

## Units and orientation

- 100 px = 1 world unit at scale 1. A skin is about 1.8 units long; models are shown at scale
  0.4 to 1.1.
- Fish, bosses, followers and heads face **RIGHT** (snout +x, back up); weapons point RIGHT with
  their mount at the left-middle. The pivot of every fish/boss/follower/head/buff/effect picture
  is its centre.
- The game's heading frame faces +y at rotation 0 (angles counter-clockwise), so the model's
  sprite child needs a base rotation of +90 degrees: the art's +x becomes the model's +y, and a fish
  with heading 270 faces right on screen. Blades go the same way (+90 inside the weapon template).
- UI angles written for up-facing pictures (shop and unlock dialog rotate fish and weapon pictures
  by -90, legendary weapons by -45) become +90 larger with this art: fish and weapons 0, legendary
  weapons +45; trails and maps stay 0.
- The off-screen indicators point UP (rotation 0 = up, as the indicator rule expects).
- The monster (`Hazards/monster.svg`) faces **LEFT**: its template enters on the right and swims
  left unturned, and is turned 180 degrees about the vertical axis otherwise.

## Catalogue (file order = item number)

| Folder / files | Canvas px | Notes |
|---|---|---|
| `Fishes/NN_name.svg` (20) | 200x200 | whole fish; centre = model pivot |
| `FishParts/NN_name_body.svg` | 200x200 | same frame as the whole fish, without tail and pectoral fin (draw tail, body, fin in that order) |
| `FishParts/NN_name_tail.svg` | see table | canvas CENTRE = tail joint (rotate about the sprite centre to wag); the tail reaches left |
| `FishParts/NN_name_fin.svg` | see table | canvas CENTRE = fin root; the fin reaches back-left |
| `FishHeads/NN_name.svg` (20) | 100x100 | front of each skin with a torn cut, centred, same scale as the skin (mounted at 0.8) |
| `Boss/NN_name.svg` (4) + `FishParts/boss_NN_{body,tail,fin}.svg` | 400x400 | same conventions as skins; bosses are about 3 units long |
| `FishSmalls/NN_name.svg` (5) | 100x100 | followers, about 0.9 units long at scale 1 |
| `Weapons/<f>/<level>.svg` (20x3) | L0 140x56, L1 180x72, L2 230x100 | mount = left-middle; see table |
| `Trails/NN_name.svg` (13) | 160x160 | shop/unlock thumbnails |
| `Food/Sushi/NN_name.svg` (7) | 100x100 | 00 salmon nigiri, 01 tuna nigiri, 02 maki, 03 tamago, 04 ebi, 05 ikura, 06 onigiri |
| `Food/energy.svg` | 120x120 | glowing boost orb |
| `Food/bone.svg`, `Food/bone_fade.svg` | 200x100 | skeleton, and the ghost that drifts up and fades |
| `Effects/blood.svg` | 200x200 | kill splash; `blood_drop_0..2.svg` 40x40 particle blobs |
| `Effects/particle_*.svg` | 64x64 | WHITE sprites for tinting: soft, bubble, star, spark, heart, smoke, ring, leaf, flake, coin, bolt |
| `Effects/shield_bubble.svg` | 260x260 | around a fish at model scale, centred on the model pivot |
| `Effects/eclipse_mask.svg` | 480x270 | dark overlay with a soft clear hole in the middle, a smooth gradient kept small; stretch to the screen |
| `Buffs/<kind>_icon.svg` | 96x96 | the pick-up's first child, centred in its bubble |
| `Buffs/<kind>_bubble.svg` | 160x160 | the pick-up's `_bubble` (1.6 units across) |
| `Buffs/shield_effect.svg` | 260x260 | flash when a shield snaps on |
| `Buffs/speed_effect.svg` | 260x260 | wind streaks behind a right-facing fish, centred on the model |
| `Buffs/magnet_effect.svg` | 400x400 | field rings; scale to the magnet area's radius (picture radius 2 units) |
| `Hazards/mine.svg`, `mine_red.svg` | 120x120 | the mine is pale steel so the fuse tint reads; `mine_red` is the armed look |
| `Hazards/explosion_0..3.svg` | 500x500 | flash, fireball, full blast, smoke; scale 2 to cover the 5-unit blast radius |
| `Hazards/warning_line.svg` | 2000x64 | uniform along x: stretch it across the arena |
| `Hazards/monster.svg` | 1000x440 | faces LEFT (see above) |
| `Maps/NN_name.svg` (4) | 1024x1024 | seamless tiles (10.24 units): 00 Green Bay, 01 Atlantis, 02 Deep Sea, 03 Ancient Throne |
| `Maps/Challenge/NN.svg` (3) | 1024x1024 | seamless tiles: 00 coral reef, 01 kelp forest, 02 volcanic vents |
| `Maps/Thumbs/NN_name.svg` (4) | 320x200 | map chooser / unlock pictures |
| `Terrain/rock_N.svg`, `coral_N.svg` | see table | seen from above, with colliders below |
| `Terrain/reef_wall.svg` | 512x256 | the arena's wall for its top side, seamless along x; its edge line (where fish stop) 220 px from the top; turned for the other sides |
| `Decor/*.svg` | varies | no colliders: %(decor)s |
| `Flags/<KEY>.svg` (41) | 96x64 | 3:2, rounded corners; `DEF` is the default avatar |
| `UI/...` | 1920x1080 reference | see UI below |

## Fish skins (world units, y up, from the picture centre, scale 1)

`bodyHalfExtents` is the trunk without fins and tail (a circle of radius about the larger half-extent
times 0.8, or a box of that size, makes a fair body collider). `topY` is the highest point including
the dorsal fin (put the crown and name tag above it).

| Skin | snout (weapon mount) | tail joint | tail tip (trail) | fin root | body centre | body half extents | topY | tail px | fin px |
|---|---|---|---|---|---|---|---|---|---|
"""


def build(anchors):
    out = [HEAD % {"decor": ", ".join(world.DECOR)}]
    for sp in fish.SKINS:
        a = anchors["fish"][sp["name"]]
        out.append("| %s | %s | %s | %s | %s | %s | %s | %s | %dx%d | %dx%d |\n" % (
            sp["name"], _p(a["snout"]), _p(a["tailJoint"]), _p(a["tailTip"]), _p(a["finRoot"]), _p(a["bodyCenter"]),
            _p(a["bodyHalfExtents"]), a["topY"], a["tailCanvas"][0], a["tailCanvas"][1], a["finCanvas"][0],
            a["finCanvas"][1]))
    out.append("\nShapes: 02 round puffer (spiny), 03 tall angelfish, 09 long barracuda, 11 betta and 08 goldfish "
               "with huge flowing fins, 16 sunfish disc with blade fins, 13 flying fish with wing fins, 14 lionfish "
               "spines, 17 swordtail's sword, 18 golden shark (leaderboard prize, gold with sparkles), 19 anglerfish "
               "with its lure (part of the body sprite; topY includes it).\n")
    out.append("\n## Bosses\n\n| Boss | weapon mount | tail joint | tail tip | fin root | body centre | "
               "body half extents | topY | tail px | fin px |\n|---|---|---|---|---|---|---|---|---|---|\n")
    for sp in bosses.BOSSES:
        a = anchors["boss"][sp["name"]]
        out.append("| %s | %s | %s | %s | %s | %s | %s | %s | %dx%d | %dx%d |\n" % (
            sp["name"], _p(a["weaponMount"]), _p(a["tailJoint"]), _p(a["tailTip"]), _p(a["finRoot"]), _p(a["bodyCenter"]),
            _p(a["bodyHalfExtents"]), a["topY"], a["tailCanvas"][0], a["tailCanvas"][1], a["finCanvas"][0],
            a["finCanvas"][1]))
    out.append("\nThe hammerhead's hammer, the great white's jaws and the marlin's bill are part of the body "
               "sprite; the marlin's weapon mount is the tip of its bill.\n")
    out.append("""
## Weapons

Levels grow in size and detail: level 0 plain, level 1 adds guard, gems and detail, level 2 is the
biggest, adds gold and a glow aura. Families 15 (Poseidon's trident), 16 (dragon fang) and 17 (abyss
blade) are legendary: gold, runes and an aura at every level.

Per level (world units from the picture centre): canvas, mount point (left-middle, where the blade
meets the snout), tip, and a hit box for the blade trigger (centre and size).

| Level | canvas px | mount | tip | hit box centre | hit box length |
|---|---|---|---|---|---|
""")
    a0 = anchors["weapons"]["0"]
    for lvl in range(3):
        a = a0[lvl]
        out.append("| %d | %dx%d | %s | %s | %s | %s |\n" % (lvl, a["canvas"][0], a["canvas"][1], _p(a["mount"]),
                                                        _p(a["tip"]), _p(a["hitBox"]["center"]),
                                                        a["hitBox"]["size"][0]))
    out.append("\nHit box height per family and level (units):\n\n| Family | name | L0 | L1 | L2 |\n|---|---|---|---|---|\n")
    for f in range(20):
        a = anchors["weapons"][str(f)]
        out.append("| %d | %s | %s | %s | %s |\n" % (f, weapons.NAMES[f], a[0]["hitBox"]["size"][1],
                                                  a[1]["hitBox"]["size"][1], a[2]["hitBox"]["size"][1]))
    out.append("\n## Terrain colliders (world units, centred on the picture)\n\n| Piece | canvas px | collider |\n"
               "|---|---|---|\n")
    for name, (w, h, col) in world.TERRAIN.items():
        if col[0] == "circle":
            c = "circle r %s" % col[1]
        else:
            c = "box %s x %s" % (col[1], col[2])
        out.append("| %s | %dx%d | %s |\n" % (name, w, h, c))
    out.append("""
Colliders are a little inside the drawn outline so fish can brush the edge.
`Decor/throne_0.svg` (600x600) is the dais for the middle of the Ancient Throne arena; it has no
collider of its own (add a circle of 2.4 if it should block).

## UI (1920x1080 reference canvas)

- Panels: `panel.svg` 1000x680, `panel_small.svg` 720x480 (corners are round: scale, do not
  stretch much), `panel_header.svg` 680x130 title ribbon, `row.svg` / `row_self.svg` 900x110 list rows,
  `card_normal.svg` / `card_selected.svg` 300x400 shop cards (picture area at the top, label box at
  the bottom), `card_locked.svg` the lock overlay for a card.
- Buttons 360x140: `button_<colour>.svg` and `button_<colour>_pressed.svg` for green, blue, orange,
  red, purple, yellow; round buttons 150x150 `button_round_<blue|green|orange|red>[_pressed].svg`
  (put an icon on them). The pressed face sits 8-11 px lower.
- `toggle_on.svg` / `toggle_off.svg` 200x100; `tab.svg`, `tab_selected.svg` and `tab_mask.svg`
  (the dark overlay shown on tabs that are not selected) 320x116.
- Bars: `progress_back.svg` / `progress_fill.svg` 640x60, `boost_bar_back.svg` / `boost_bar_fill.svg`
  420x44; the fill is the full-length picture, cut by the image fill amount.
- Icons 112x112 `icon_<name>.svg`: %(icons)s.
  `sound_off`, `music_off`, `vibration_off` are the struck-out states.
- Combo banners 1000x280: `combo_0..4.svg` = "Double kill", "Triple kill", "Quadra kill", "Penta kill",
  "Unstoppable" (banner id = combo multiplier - 2).
- Event banners 1100x280 in banner-id order: `event_0` boss, `event_1` monster, `event_2` eclipse,
  `event_3` sea mines.
- Lucky wheel (`UI/Wheel/`): `wheel.svg` is the 800x800 rotor. Unturned, sector 0 (gift) is at the
  top under the pointer, sector 1 (10 heads) at the left, sector 2 (gift) at the bottom, sector 3
  (10 heads) at the right, so rotor angles 0, -90, -180, -270 put sectors 0..3 under the pointer.
  The 10-head sectors carry their art; the gift sectors have a dashed ring at 250 px from the centre
  (straight up and straight down) where the gift picture (`gift.svg`, 160x160) or the 15-head picture
  (`heads_15.svg`, 160x160) go, as children of the rotor (the bottom one turned 180 degrees).
  `wheel_frame.svg` 880x880 is the fixed rim with bulbs, `wheel_pointer.svg` 130x170 points down
  and sits at the top, `wheel_hub.svg` 220x220 covers the centre.
- `victory.svg` 1200x640, `stage_complete.svg` 1200x520, `logo.svg` 1200x460 ("BLADEFIN").
- `joystick_base.svg` 320x320 and `joystick_handle.svg` 150x150; `boost_button.svg` and
  `boost_button_pressed.svg` 240x240.
- HUD: `hud_board.svg` 440x480 leaderboard back, `hud_timer.svg` 260x96 and `hud_kills.svg` 240x96
  (icon on the left, text goes right of x 90), `hud_toast.svg` 720x110, `hud_avatar_frame.svg`
  170x170, `hud_highlight.svg` 190x190 (the avatar highlight), `hud_level_badge.svg` 150x150.
- Screens: `loading_bg.svg` 1920x1080 (the loading screen's sea, slid away at its end),
  `home_shade.svg` 1920x300 (darker water from the top edge down to clear; flipped for the bottom
  of the home screen), `light_rays.svg` 420x420 (the light turning behind the leaderboard offer).
- Crowns `crown_0..2.svg` 80x64: gold, silver, bronze (places 1, 2, 3). Indicators
  `indicator.svg` / `indicator_danger.svg` 64x64, pointing up.
""" % {"icons": ", ".join(__import__("ui").ICONS)})
    return "".join(out)
