#!/usr/bin/env python3
"""Writes the game's data: the four tables in content/Data, the template descriptors in
content/Models and the sound descriptions in content/Sounds.

    python3 tools/data/gen_content.py          # write everything
    python3 tools/data/gen_content.py --check  # exit 1 if a file would change

Deterministic: a re-run with the same art in content/Sprites writes the same bytes. Run it again
after the art changes, since colliders and slots follow the picture sizes.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import jsonfmt  # noqa: E402
import models  # noqa: E402
import sounds  # noqa: E402
import tables  # noqa: E402

CONTENT = models.CONTENT
OWNED = ["Data", "Models", "Sounds"]

# How a match reads on screen. A new fish is about 0.8 units long (base scale 0.4), so a camera of
# half height 3.4 makes it a tenth of the screen's height; the scenery is brought down to go with
# it. The layouts are made for this camera (the spawn rings just off screen are checked against it),
# so it is set before any layout is drawn.
CAMERA_ORTHO_SIZE = 3.4
DECOR_SCALE = 0.4     # on top of each decoration's own random scale
TERRAIN_SCALE = 0.65  # rocks and corals, colliders included; they keep their places
models.CAMERA = dict(models.CAMERA, orthoSize=CAMERA_ORTHO_SIZE)


# The values the local remote configuration serves unless --remote-config names another file: the
# challenge, lucky-wheel and leaderboard buttons on, the rest at the game's own defaults.
REMOTE_CONFIG = {
    "ad_interval": 30,
    "enabled_rating": True,
    "enabled_offline_play": True,
    "enabled_challenge": True,
    "enabled_daily_reward": True,
    "enabled_leader_board": True,
    "enabled_noti_4h": True,
    "enabled_noti_24h": True,
    "resume_ads": False,
}


def r3(x):
    return round(x, 3)


def scaled_layout(d):
    """A map descriptor with its scenery brought to the camera's scale. Pieces only shrink where
    they stand, so the water kept free around the destination points and the centre only grows."""
    for piece in d["decor"]:
        piece["scale"] = r3(piece["scale"] * DECOR_SCALE)
    for piece in d["terrain"]:
        piece["scale"] = r3(piece["scale"] * TERRAIN_SCALE)
        piece["size"] = [r3(v * TERRAIN_SCALE) for v in piece["size"]]
        c = piece["collider"]
        if c["shape"] == "circle":
            c["radius"] = r3(c["radius"] * TERRAIN_SCALE)
        else:
            c["size"] = [r3(v * TERRAIN_SCALE) for v in c["size"]]
    return d


def build():
    """{relative path: value} for every file this tool owns."""
    out = {}

    def put(rel, value):
        assert rel not in out, rel
        out[rel] = value

    put("Data/BotInfo.json", tables.bot_info())
    put("Data/BotBehaviour.json", tables.bot_behaviour())
    put("Data/ShopConfig.json", tables.shop_config())
    put("Data/ChallengeConfig.json", tables.challenge_config())
    put("Data/RemoteConfig.json", REMOTE_CONFIG)

    for i, name in enumerate(tables.FISH_NAMES):
        stem, d = models.fish_descriptor(i, name)
        put(f"Models/Fishes/{stem}.json", d)
    for i, (name, size, favor, tuning) in enumerate(models.BOSSES):
        stem, d = models.boss_descriptor(i, name, size, favor, tuning)
        put(f"Models/Boss/{stem}.json", d)
    for i, (name, size) in enumerate(models.SMALLS):
        stem, d = models.small_descriptor(i, name, size)
        put(f"Models/FishSmalls/{stem}.json", d)
    for f in range(20):
        for level in range(3):
            put(f"Models/Weapons/{f}/{level}.json", models.weapon_descriptor(f, level))
    for i, trail in enumerate(models.trail_defs()):
        stem, d = models.trail_descriptor(i, trail)
        put(f"Models/Trails/{stem}.json", d)

    for i, name in enumerate(models.SUSHI):
        stem, d = models.sushi_descriptor(i, name)
        put(f"Models/Food/Sushi/{stem}.json", d)
    energy, bones = models.food_misc()
    put("Models/Food/energy.json", energy)
    put("Models/Food/bones.json", bones)
    for i, (name, kind, extra) in enumerate(models.BUFFS):
        stem, d = models.buff_descriptor(i, name, kind, extra)
        put(f"Models/Buffs/{stem}.json", d)
    monster, mine, explosion = models.hazards(models.ARENA)
    put("Models/Hazards/monster.json", monster)
    put("Models/Hazards/mine.json", mine)
    put("Models/Hazards/explosion.json", explosion)
    blood, indicator, eclipse = models.effects()
    put("Models/Effects/blood.json", blood)
    put("Models/Effects/indicator.json", indicator)
    put("Models/Effects/eclipse.json", eclipse)
    put("Models/Effects/fish_head.json", models.fish_head())

    rocks, corals = models.terrain_kinds()
    for sprite in rocks + corals:
        d = models.terrain_descriptor(sprite)
        put(f"Models/Terrain/{d['name']}.json", d)
    for i, (stem, title, seed) in enumerate(models.MAPS):
        bg = f"Sprites/Maps/{i:02d}_{stem}"
        put(f"Models/Maps/{i:02d}_{stem}.json",
            scaled_layout(models.map_descriptor(i, stem, title, seed, bg, 14 + 2 * i)))
    for i, (stem, title, seed) in enumerate(models.CHALLENGE_MAPS):
        bg = f"Sprites/Maps/Challenge/{i:02d}"
        put(f"Models/ChallengeMaps/{i:02d}_{stem}.json",
            scaled_layout(models.map_descriptor(i, stem, title, seed, bg, 12 + 2 * i)))

    for name, d in sounds.all_sounds().items():
        put(f"Sounds/{name}.json", d)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="report files that differ, write nothing")
    args = ap.parse_args()
    files = build()
    changed = []
    for rel, value in sorted(files.items()):
        path = os.path.join(CONTENT, rel)
        text = jsonfmt.dumps(value)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        changed.append(rel)
        if not args.check:
            written = []
            jsonfmt.write(path, value, written)
    # Files this tool wrote earlier that it no longer makes (the art dropped a terrain piece, say):
    # catalogue folders are loaded whole, so a stale file would shift every item after it.
    stale = []
    for folder in OWNED:
        for dirpath, _, names in os.walk(os.path.join(CONTENT, folder)):
            for n in names:
                rel = os.path.relpath(os.path.join(dirpath, n), CONTENT).replace(os.sep, "/")
                if n.endswith(".json") and rel not in files:
                    stale.append(rel)
    for rel in sorted(stale):
        print(("stale: " if args.check else "removed: ") + rel)
        if not args.check:
            os.remove(os.path.join(CONTENT, rel))
    for rel in changed:
        print(("differs: " if args.check else "wrote: ") + rel)
    changed += stale
    print(f"{len(files)} files, {len(changed)} {'differ' if args.check else 'written'}")
    return 1 if (args.check and changed) else 0


if __name__ == "__main__":
    sys.exit(main())
