#!/usr/bin/env python3
"""Writes every sprite of the game into content/Sprites (and the anchor table into
tools/art/anchors.json). Deterministic: a re-run changes nothing byte for byte.

    python3 tools/art/gen.py            # write / refresh
    python3 tools/art/gen.py --check    # exit 1 if anything would change
    python3 tools/art/gen.py --prune    # also delete .svg files under Sprites it no longer makes
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fish      # noqa: E402
import bosses    # noqa: E402
import weapons   # noqa: E402
import items     # noqa: E402
import world     # noqa: E402
import flags     # noqa: E402
import ui        # noqa: E402
import ads       # noqa: E402
import screens   # noqa: E402
import tutorial  # noqa: E402
import welcome   # noqa: E402
import artdoc    # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
SPRITES = os.path.join(ROOT, "content", "Sprites")


def build():
    out = {}

    def put(rel, text):
        assert rel not in out, rel
        out[rel] = text

    anchors = {"fish": {}, "boss": {}}
    for sp in fish.SKINS:
        n = sp["name"]
        put("Fishes/%s.svg" % n, fish.fish_svg(sp))
        for part in ("body", "tail", "fin"):
            put("FishParts/%s_%s.svg" % (n, part), fish.fish_svg(sp, part))
        put("FishHeads/%s.svg" % n, fish.head_svg(sp))
        anchors["fish"][n] = fish.part_anchors(sp)
    for sp in bosses.BOSSES:
        n = sp["name"]
        put("Boss/%s.svg" % n, fish.fish_svg(sp))
        for part in ("body", "tail", "fin"):
            put("FishParts/boss_%s_%s.svg" % (n[:2], part), fish.fish_svg(sp, part))
        anchors["boss"][n] = fish.part_anchors(sp)
    for sp in bosses.FOLLOWERS:
        put("FishSmalls/%s.svg" % sp["name"], fish.fish_svg(sp, out=100))
    anchors["weapons"] = {}
    for f in range(20):
        for lvl in range(3):
            put("Weapons/%d/%d.svg" % (f, lvl), weapons.weapon_svg(f, lvl))
        anchors["weapons"][str(f)] = weapons.weapon_anchors(f)
    for i, n in enumerate(items.TRAILS):
        put("Trails/%s.svg" % n, items.trail_svg(i))
    for i, n in enumerate(items.SUSHI):
        put("Food/Sushi/%s.svg" % n, items.sushi_svg(i))
    put("Food/energy.svg", items.energy_svg())
    put("Food/bone.svg", items.bone_svg())
    put("Food/bone_fade.svg", items.bone_svg(True))
    put("Effects/blood.svg", items.blood_svg())
    for k in range(3):
        put("Effects/blood_drop_%d.svg" % k, items.drop_svg(k))
    for p in items.PARTICLES:
        put("Effects/particle_%s.svg" % p, items.particle_svg(p))
    put("Effects/shield_bubble.svg", items.shield_bubble_svg())
    put("Effects/eclipse_mask.svg", items.eclipse_svg())
    for k in ("shield", "speed", "magnet"):
        put("Buffs/%s_icon.svg" % k, items.buff_icon_svg(k))
        put("Buffs/%s_bubble.svg" % k, items.buff_bubble_svg(k))
        put("Buffs/%s_effect.svg" % k, items.buff_effect_svg(k))
    put("Hazards/monster.svg", items.monster_svg())
    put("Hazards/mine.svg", items.mine_svg())
    put("Hazards/mine_red.svg", items.mine_svg(True))
    for fr in range(4):
        put("Hazards/explosion_%d.svg" % fr, items.explosion_svg(fr))
    put("Hazards/warning_line.svg", items.warning_line_svg())
    for m in world.MAPS:
        put("Maps/%s.svg" % m, world.bg_svg(m))
        put("Maps/Thumbs/%s.svg" % m, world.thumb_svg(m))
    for c in world.CHALLENGES:
        put("Maps/Challenge/%s.svg" % c, world.bg_svg("c" + c))
    for t in world.TERRAIN:
        put("Terrain/%s.svg" % t, world.terrain_svg(t))
    put("Terrain/reef_wall.svg", world.wall_svg())
    for d in world.DECOR:
        put("Decor/%s.svg" % d, world.decor_svg(d))
    for k in flags.KEYS:
        put("Flags/%s.svg" % k, flags.flag_svg(k))
    # UI
    for i in range(3):
        put("UI/crown_%d.svg" % i, items.crown_svg(i))
    put("UI/indicator.svg", items.indicator_svg())
    put("UI/indicator_danger.svg", items.indicator_svg(True))
    put("UI/panel.svg", ui.panel_svg(1000, 680))
    put("UI/panel_small.svg", ui.panel_svg(720, 480))
    put("UI/panel_header.svg", ui.header_svg())
    put("UI/row.svg", ui.row_svg())
    put("UI/row_self.svg", ui.row_svg(True))
    for k in ("normal", "selected", "locked"):
        put("UI/card_%s.svg" % k, ui.card_svg(k))
    for c in ui.COLORS:
        put("UI/button_%s.svg" % c, ui.button_svg(c))
        put("UI/button_%s_pressed.svg" % c, ui.button_svg(c, True))
    for c in ("blue", "green", "orange", "red"):
        put("UI/button_round_%s.svg" % c, ui.round_button_svg(c))
        put("UI/button_round_%s_pressed.svg" % c, ui.round_button_svg(c, True))
    put("UI/toggle_on.svg", ui.toggle_svg(True))
    put("UI/toggle_off.svg", ui.toggle_svg(False))
    put("UI/tab.svg", ui.tab_svg("normal"))
    put("UI/tab_selected.svg", ui.tab_svg("selected"))
    put("UI/tab_mask.svg", ui.tab_svg("mask"))
    put("UI/progress_back.svg", ui.bar_svg("back"))
    put("UI/progress_fill.svg", ui.bar_svg("fill"))
    put("UI/boost_bar_back.svg", ui.bar_svg("back", 420, 44))
    put("UI/boost_bar_fill.svg", ui.bar_svg("fill", 420, 44, "#ffb21a"))
    for n in ui.ICONS:
        put("UI/icon_%s.svg" % n, ui.icon_svg(n))
    for i in range(5):
        put("UI/combo_%d.svg" % i, ui.combo_svg(i))
    for i in range(4):
        put("UI/event_%d.svg" % i, ui.event_svg(i))
    put("UI/Wheel/wheel.svg", ui.wheel_svg())
    put("UI/Wheel/wheel_frame.svg", ui.wheel_frame_svg())
    put("UI/Wheel/wheel_pointer.svg", ui.wheel_pointer_svg())
    put("UI/Wheel/wheel_hub.svg", ui.wheel_hub_svg())
    put("UI/Wheel/gift.svg", ui.wheel_gift_svg())
    put("UI/Wheel/heads_15.svg", ui.wheel_heads_svg(15))
    put("UI/victory.svg", ui.victory_svg())
    put("UI/stage_complete.svg", ui.stage_complete_svg())
    put("UI/joystick_base.svg", ui.joystick_base_svg())
    put("UI/joystick_handle.svg", ui.joystick_handle_svg())
    put("UI/boost_button.svg", ui.boost_svg())
    put("UI/boost_button_pressed.svg", ui.boost_svg(True))
    put("UI/logo.svg", ui.logo_svg())
    for k in ui.HUD:
        put("UI/hud_%s.svg" % k, ui.hud_svg(k))
    # house advertisements
    for i, a in enumerate(ads.ADS):
        put("Ads/card_%s.svg" % a[0], ads.card_svg(i))
        put("Ads/banner_%s.svg" % a[0], ads.banner_svg(i))
    put("Ads/ad_tag.svg", ads.ad_tag_svg())
    for rel, draw in screens.SPRITES.items():
        put(rel, draw())
    for rel, draw in tutorial.SPRITES.items():
        put(rel, draw())
    welcome.build(put)
    return out, anchors


def _round(o):
    if isinstance(o, float):
        return round(o, 3)
    if isinstance(o, (list, tuple)):
        return [_round(v) for v in o]
    if isinstance(o, dict):
        return {k: _round(v) for k, v in o.items()}
    return o


def main(argv):
    check = "--check" in argv
    prune = "--prune" in argv
    files, anchors = build()
    files_abs = {os.path.join(SPRITES, k): v for k, v in files.items()}
    files_abs[os.path.join(HERE, "anchors.json")] = json.dumps(_round(anchors), indent=1, sort_keys=True) + "\n"
    files_abs[os.path.join(ROOT, "content", "ART.md")] = artdoc.build(_round(anchors))
    changed = 0
    for path in sorted(files_abs):
        text = files_abs[path]
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        changed += 1
        if check:
            print("would change:", os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    stale = []
    for dp, _, fns in os.walk(SPRITES):
        for fn in fns:
            p = os.path.join(dp, fn)
            if fn.endswith(".svg") and p not in files_abs:
                stale.append(p)
    for p in sorted(stale):
        if prune and not check:
            os.remove(p)
            print("removed stale", os.path.relpath(p, ROOT))
        else:
            print("not generated (left alone):", os.path.relpath(p, ROOT))
    total = sum(len(v.encode()) for v in files.values())
    print("%d sprites, %d changed, %.1f KiB" % (len(files), changed, total / 1024.0))
    return 1 if (check and changed) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
