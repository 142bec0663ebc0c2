"""Template descriptors: fish skins, weapons, trails, bosses, followers, food, buffs, hazards,
effects and arena layouts. Sizes are world units at model scale 1 (100 SVG px = 1 unit).

Where the art for an item exists, its picture size is read from the SVG so colliders and slots
follow the drawing; otherwise the planned size below is used.
"""
import json
import math
import os
import re
import sys

from tables import FISH_NAMES, TRAIL_NAMES, WEAPON_SHOP, RESERVED_WEAPONS

CONTENT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content"))

# ---------------------------------------------------------------------------------------------
# Art lookups


def svg_size(resource):
    """(width, height) in world units of content/<resource>.svg, or None when it is not there."""
    path = os.path.join(CONTENT, resource + ".svg")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        head = f.read(4000)
    tag = re.search(r"<svg\b[^>]*>", head, re.S)
    if not tag:
        return None
    tag = tag.group(0)

    def attr(name):
        m = re.search(r'\b' + name + r'\s*=\s*"([^"]*)"', tag)
        return m.group(1) if m else None

    w, h = attr("width"), attr("height")
    try:
        if w and h:
            return float(re.sub(r"px$", "", w)) / 100.0, float(re.sub(r"px$", "", h)) / 100.0
        vb = attr("viewBox")
        if vb:
            parts = [float(x) for x in re.split(r"[ ,]+", vb.strip())]
            return parts[2] / 100.0, parts[3] / 100.0
    except ValueError:
        return None
    return None


def art_files(folder, pattern):
    """Resource paths of the art files in a folder matching a regex on the file stem, sorted."""
    path = os.path.join(CONTENT, folder)
    if not os.path.isdir(path):
        return []
    stems = sorted(f[:-4] for f in os.listdir(path) if f.endswith(".svg") and re.fullmatch(pattern, f[:-4]))
    return [folder + "/" + s for s in stems]


_ART = {}


def art_module(name):
    """A module of the art generator (tools/art/<name>.py), which knows how its pictures are laid out:
    where a fish has its snout, tail joint and fin root, where a blade leaves its mount. None when it
    is not there or does not load; the planned sizes below stand in then."""
    if name not in _ART:
        _ART[name] = None
        art = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "art"))
        if os.path.exists(os.path.join(art, name + ".py")):
            sys.path.insert(0, art)
            try:
                _ART[name] = __import__(name)
            except Exception as e:  # the art tool is someone else's; fall back to planned sizes
                print(f"note: tools/art/{name}.py did not load ({e}); using planned sizes")
            finally:
                sys.path.remove(art)
    return _ART[name]


_ANCHORS = None


def art_anchors():
    """tools/art/anchors.json: where the art put the snout, tail joint, fin root, body and top of every
    fish and boss, and the mount, tip and hit box of every blade (world units, picture frame)."""
    global _ANCHORS
    if _ANCHORS is None:
        path = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "art", "anchors.json"))
        _ANCHORS = {}
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                _ANCHORS = json.load(f)
    return _ANCHORS


def _art_species(stem):
    """The art tool's design record of a fish, boss or follower, or None."""
    lists = []
    fish = art_module("fish")
    if fish is not None:
        lists.append(getattr(fish, "SKINS", []))
    bosses = art_module("bosses")
    if bosses is not None:
        lists += [getattr(bosses, "BOSSES", []), getattr(bosses, "FOLLOWERS", [])]
    for items in lists:
        for item in items:
            if isinstance(item, dict) and item.get("name") == stem:
                return item
    return None


def fish_geometry(stem):
    """Geometry of a drawn fish in world units (picture frame), or None: trunk centre and size, snout
    (where the blade mounts), tail joint, tail tip x, fin root, top of the fish with its fins."""
    anchors = art_anchors()
    a = anchors.get("fish", {}).get(stem) or anchors.get("boss", {}).get(stem)
    if a:
        try:
            sx, sy = a["snout"]
            sp = _art_species(stem) or {}
            sx += sp.get("bill", 0) / 100  # a marlin's bill carries the blade at its point
            hx, hy = a["bodyHalfExtents"]
            return {"canvas": a["canvas"][0] / 100, "trunkCenter": tuple(a["bodyCenter"]), "trunk": (2 * hx, 2 * hy),
                    "snout": (sx, sy), "joint": tuple(a["tailJoint"]), "tailTip": a["tailTip"][0],
                    "fin": tuple(a["finRoot"]), "top": a["bodyCenter"][1] + hy, "finTop": a["topY"]}
        except (KeyError, TypeError, ValueError, IndexError) as e:
            print(f"note: anchors of {stem} unreadable ({e}); using planned sizes")
            return None
    # followers are not in the anchor table: measure them from the design record
    sp = _art_species(stem)
    fish = art_module("fish")
    if sp is None or fish is None:
        return None
    try:
        body = fish.Body(sp)
        edge, (jx, jy) = fish.tail_geom(sp, body)
        c = sp["size"] / 2
        sx, sy = body.snout()
        return {"canvas": sp["size"] / 100, "trunkCenter": (0, 0), "trunk": ((sx - jx) / 100, 0.5),
                "snout": ((sx - c) / 100, (c - sy) / 100), "joint": ((jx - c) / 100, (c - jy) / 100),
                "tailTip": (jx + min(x for x, _ in edge) - c) / 100, "fin": (0, 0), "top": 0.25, "finTop": 0.25}
    except Exception as e:
        print(f"note: no geometry for {stem} from the art tool ({e})")
        return None


def r3(v):
    return round(v, 3)


def vec(x, y):
    return [r3(x), r3(y)]


# ---------------------------------------------------------------------------------------------
# Fish skins

# Planned picture sizes (length along the body, height) at model scale 1.
FISH_SIZE = {
    "bluefin": (1.8, 0.8), "clownfish": (1.5, 0.85), "pufferfish": (1.3, 1.2), "angelfish": (1.4, 1.6),
    "mackerel": (1.9, 0.6), "piranha": (1.5, 1.0), "tang": (1.5, 1.1), "lanternfish": (1.5, 0.8),
    "goldfish": (1.5, 1.1), "barracuda": (2.3, 0.5), "koi": (1.9, 0.75), "betta": (1.6, 1.2),
    "grouper": (2.0, 1.1), "flyingfish": (1.8, 0.6), "lionfish": (1.6, 1.3), "mandarin": (1.5, 0.9),
    "sunfish": (1.7, 1.7), "swordtail": (1.8, 0.7), "goldenshark": (2.2, 0.9), "anglerfish": (1.7, 1.2),
}

# Per-skin tuning that differs from the defaults (keys are the game's names without "_").
FISH_TUNING = {
    "bluefin": {},
    "clownfish": {"rotateDampling": 0.085, "normalSpeed": 4.2, "animScale": 1.15},
    "pufferfish": {"normalSpeed": 3.6, "boostSpeed": 5.6, "animScale": 0.85},
    "angelfish": {"rotateDampling": 0.08, "maxShieldTime": 6.5, "animScale": 0.9},
    "mackerel": {"enegyGain": 0.15, "normalSpeed": 4.3, "boostSpeed": 6.4},
    "piranha": {"fishHeadStart": 1, "accuracyError": 2.4, "killCoolDownDuration": 4, "animScale": 1.2},
    "tang": {"rotateDampling": 0.08, "directionDampling": 0.17, "animScale": 1.1},
    "lanternfish": {"animScale": 0.95},
    "goldfish": {"fishHeadStart": 2, "normalSpeed": 3.8, "animScale": 1.1},
    "barracuda": {"rotateDampling": 0.065, "normalSpeed": 4.6, "boostSpeed": 6.8, "accuracyError": 2.2,
                  "correctionTime": 1.2},
    "koi": {"growthSpeed": 0.0095, "animScale": 0.9},
    "betta": {"maxShieldTime": 5.5, "animScale": 1.05},
    "grouper": {"life": 1, "normalSpeed": 3.7, "boostSpeed": 5.6, "growthSpeed": 0.0085, "animScale": 0.8},
    "flyingfish": {"enegyGain": 0.18, "boostSpeed": 7.0, "animScale": 1.2},
    "lionfish": {"fishHeadStart": 3, "killCoolDownDuration": 4.5, "animScale": 0.9},
    "mandarin": {"maxShieldTime": 6, "animScale": 1.1},
    "sunfish": {"life": 1, "growthSpeed": 0.009, "normalSpeed": 3.5, "boostSpeed": 5.4, "animScale": 0.7},
    "swordtail": {"maxShieldTime": 4, "rotateDampling": 0.085, "animScale": 1.1},
    "goldenshark": {"life": 1, "fishHeadStart": 2, "normalSpeed": 4.4, "boostSpeed": 6.6, "maxShieldTime": 6,
                    "animScale": 0.9},
    "anglerfish": {"fishHeadStart": 3, "enegyGain": 0.12, "animScale": 0.85},
}

# The shield special skill; absent = the skin has none.
FISH_SHIELD = {
    "pufferfish": {"comboType": 3, "sushiRequire": 0, "bossRequire": 0},
    "lanternfish": {"comboType": 0, "sushiRequire": 8, "bossRequire": 0},
    "betta": {"comboType": 4, "sushiRequire": 0, "bossRequire": 0},
    "mandarin": {"comboType": 0, "sushiRequire": 0, "bossRequire": 1},
    "swordtail": {"comboType": 2, "sushiRequire": 0, "bossRequire": 0},
    "anglerfish": {"comboType": 3, "sushiRequire": 0, "bossRequire": 1},
}

# Defaults every template starts from (the README lists the same values).
TUNING_DEFAULTS = {
    "killCoolDownDuration": 5, "maxTimeToKillDuration": 3, "maxShieldTime": 5, "respawnTime": 2,
    "directionDampling": 0.2, "rotateDampling": 0.1, "normalSpeed": 4, "boostSpeed": 6, "accuracyError": 3,
    "correctionTime": 1.5, "moveCorectionTime": 1.5, "growthSpeed": 0.0075, "enegyGain": 0.1, "animScale": 1,
    "favorWeapon": 0, "fishHeadStart": 0, "life": 0,
}

CROWNS = ["Sprites/UI/crown_0", "Sprites/UI/crown_1", "Sprites/UI/crown_2"]
SHIELD_SPRITE = "Sprites/Effects/shield_bubble"

# Round bodies get a circle, long ones a box.
ROUND_LIMIT = 1.45


def planned_geometry(length, height):
    """Stand-in geometry when the art tool is not there: a trunk of 70 % of the length, the tail
    behind it, centred in its picture."""
    trunk = 0.72 * length
    snout = length / 2
    joint = snout - trunk
    return {"canvas": max(length, height) + 0.2, "trunkCenter": (snout - trunk / 2, 0), "trunk": (trunk, height),
            "snout": (snout, 0), "joint": (joint, 0), "tailTip": -length / 2,
            "fin": (snout - 0.45 * trunk, -0.1 * height), "top": height / 2}


def body_collider(g):
    length, height = g["trunk"]
    cx, cy = g["trunkCenter"]
    if length / height < ROUND_LIMIT:
        return {"shape": "circle", "radius": r3(min(0.22 * (length + height), 0.5 * min(length, height))),
                "offset": vec(cx, cy)}
    return {"shape": "box", "size": vec(0.86 * length, 0.8 * height), "offset": vec(cx, cy)}


def swim_for(g):
    """Swim animation amplitudes: long fish wave their tail wider, round ones paddle their fins."""
    length, height = g["trunk"]
    ratio = length / height
    tail = 14 + min(12, 4 * ratio)
    fin = 24 if ratio < ROUND_LIMIT else 16
    return (2.5, 0.02, round(tail, 1), fin)


def fish_parts(prefix, g, swing):
    """Body, tail and fin parts. The body is drawn on the whole fish's canvas; the tail and fin
    pictures are centred on their joints, so their offset is also their pivot."""
    parts = {}
    places = {"body": (0.0, 0.0), "tail": g["joint"], "fin": g["fin"]}
    for part in ("body", "tail", "fin"):
        sprite = f"Sprites/FishParts/{prefix}_{part}"
        pos = vec(*places[part])
        parts[part] = {"sprite": sprite, "offset": pos, "pivot": pos}
        size = svg_size(sprite)
        if size:
            parts[part]["size"] = vec(*size)
    parts["body"].update({"swingDegrees": swing[0], "bob": swing[1]})
    parts["tail"]["swingDegrees"] = swing[2]
    parts["fin"]["swingDegrees"] = swing[3]
    return parts


def fish_slots(g):
    sx, sy = g["snout"]
    top = g["top"]
    return {
        "weapon": vec(sx - 0.02, sy),
        "trail": vec(g["tailTip"], g["joint"][1]),
        "crown": vec(g["trunkCenter"][0], g.get("finTop", top) + 0.25),
        "nameTag": vec(g["trunkCenter"][0], g.get("finTop", top) + 0.7),
        "headColumn": vec(sx + 0.3, sy),
    }


def fish_body(stem, prefix, sprite, planned):
    """The parts of a descriptor every fish-shaped template shares."""
    g = fish_geometry(stem) or planned_geometry(*planned)
    size = svg_size(sprite) or (g["canvas"], g["canvas"])
    return g, {
        "size": vec(*size),
        "length": r3(g["snout"][0] - g["tailTip"]),
        "parts": fish_parts(prefix, g, swim_for(g)),
        "collider": body_collider(g),
        "slots": fish_slots(g),
        "shield": {"sprite": SHIELD_SPRITE,
                   "radius": r3(0.5 * max(g["snout"][0] - g["tailTip"], 2 * g["top"]) + 0.12),
                   "offset": vec((g["snout"][0] + g["tailTip"]) / 2, g["trunkCenter"][1])},
        "crownSprites": CROWNS,
    }


def fish_descriptor(index, name):
    stem = f"{index:02d}_{name}"
    sprite = f"Sprites/Fishes/{stem}"
    _, body = fish_body(stem, stem, sprite, FISH_SIZE[name])
    d = {"index": index, "name": name, "sprite": sprite, "head": f"Sprites/FishHeads/{stem}"}
    d.update(body)
    d["swimCycle"] = 1.8
    tuning = FISH_TUNING[name]
    for key, value in tuning.items():  # only real overrides of known values go into a descriptor
        assert key in TUNING_DEFAULTS and value != TUNING_DEFAULTS[key], (name, key)
    d["tuning"] = tuning
    if name in FISH_SHIELD:
        d["shieldGain"] = FISH_SHIELD[name]
    return stem, d


# ---------------------------------------------------------------------------------------------
# Bosses: the map picks one (map 0 -> boss 2, 1 -> 0, 2 -> 3, 3 -> 1).
BOSSES = [
    ("hammerhead", (3.4, 1.5), 14, {"normalSpeed": 4.3, "boostSpeed": 6.4, "accuracyError": 2.2}),
    ("greatwhite", (3.6, 1.6), 15, {"normalSpeed": 4.5, "boostSpeed": 6.8, "accuracyError": 1.8,
                                    "maxShieldTime": 6}),
    ("marlin", (3.8, 1.1), 12, {"normalSpeed": 4.4, "boostSpeed": 7.0, "accuracyError": 2.5,
                               "rotateDampling": 0.12}),
    ("moray", (4.0, 0.8), 18, {"normalSpeed": 4.2, "boostSpeed": 6.2, "accuracyError": 2.0,
                              "directionDampling": 0.25}),
]


def boss_descriptor(index, name, planned, favor, tuning):
    stem = f"{index:02d}_{name}"
    sprite = f"Sprites/Boss/{stem}"
    t = {"favorWeapon": favor, "killCoolDownDuration": 4, "maxTimeToKillDuration": 4, "correctionTime": 1.2}
    t.update(tuning)
    _, body = fish_body(stem, f"boss_{index:02d}", sprite, planned)
    d = {"index": index, "name": name, "sprite": sprite}
    d.update(body)
    d["swimCycle"] = 2.2
    d["tuning"] = t
    return stem, d


# ---------------------------------------------------------------------------------------------
# Followers
SMALLS = [("minnow", (0.9, 0.4)), ("guppy", (0.8, 0.45)), ("sardine", (1.0, 0.35)), ("neon", (0.85, 0.35)),
          ("anchovy", (0.95, 0.3))]


def small_descriptor(index, name, planned):
    stem = f"{index:02d}_{name}"
    sprite = f"Sprites/FishSmalls/{stem}"
    g = fish_geometry(stem)
    size = svg_size(sprite)
    if g and size:
        length = (g["snout"][0] - g["tailTip"]) * size[0] / g["canvas"]  # drawn smaller than its design canvas
    else:
        size, length = size or planned, planned[0]
    return stem, {
        "index": index, "name": name, "sprite": sprite, "size": vec(*size), "length": r3(length),
        "swim": {"wiggleDegrees": 10, "cycle": 0.6},
        "rotateDamplingRange": [0.35, 0.5],
    }


# ---------------------------------------------------------------------------------------------
# Weapons. Every family shares the blade layout of its level (the art draws all families of a level
# on one canvas, base at the left-middle, blade from XB to the tip XT), so blades of one level cut
# alike and families differ in looks only. Planned values stand in when the art tool is not there.
PLANNED_BLADES = {"CANVAS": [(140, 56), (180, 72), (230, 100)], "XB": [14, 18, 22], "XT": [136, 175, 224],
                  "HW": [9.0, 11.5, 14.5]}
MIN_LAYOUT_Y = 0.15
MAX_CHILD = 3
DEF_DISTANCE = 1.0


def blade_layout(family, level):
    """(width, height, where the blade leaves the mount, tip, hit box) in the blade's frame (origin at
    the mount). From the art's anchors when there, else the planned per-level layout."""
    a = art_anchors().get("weapons", {}).get(str(family))
    if a and len(a) > level:
        w = a[level]
        mx = w["mount"][0]
        cx, cy = w["hitBox"]["center"]
        bw, bh = w["hitBox"]["size"]
        return (w["canvas"][0] / 100, w["canvas"][1] / 100, cx - bw / 2 - mx, w["tip"][0] - mx,
                {"center": (cx - mx, cy - w["mount"][1]), "size": (bw, bh)})
    src = PLANNED_BLADES
    width, height = src["CANVAS"][level][0] / 100, src["CANVAS"][level][1] / 100
    xb, xt, hw = src["XB"][level] / 100, src["XT"][level] / 100, src["HW"][level] / 100
    return width, height, xb, xt, {"center": ((xb + xt) / 2, 0), "size": (xt - xb, 2 * hw)}


def head_spacing(max_layout_y):
    """The column spacing the game derives from _maxLayoutY (whole number, clamped to [0.45, 1])."""
    whole = math.floor((max_layout_y - MIN_LAYOUT_Y + 1) / MAX_CHILD)
    return min(max(whole, 0.45), DEF_DISTANCE)


def weapon_descriptor(family, level):
    sprite = f"Sprites/Weapons/{family}/{level}"
    width, height, xb, xt, hit = blade_layout(family, level)
    head_origin = xb + 0.06  # the first head sits just past the mount
    max_layout = min(2.1, r3(xt - head_origin))
    (cx, cy), (bw, bh) = hit["center"], hit["size"]
    return {
        "family": family,
        "level": level,
        "name": WEAPON_SHOP[family][0],
        "legendary": family in RESERVED_WEAPONS,
        "sprite": sprite,
        "size": vec(width, height),
        "spriteOffset": vec(width / 2, 0),
        "mount": vec(-0.04, 0),
        # the drawn blade, never thinner than 0.22: a rapier stays fair, and no small fish slips past
        # a blade between two physics steps
        "collider": {"shape": "box", "size": vec(bw, max(bh, 0.22)), "offset": vec(cx, cy),
                     "isTrigger": True, "layer": "Weapon"},
        "headLayout": vec(head_origin, 0),
        "minLayoutY": MIN_LAYOUT_Y,
        "maxLayoutY": max_layout,
        "maxChild": MAX_CHILD,
        "defDistance": DEF_DISTANCE,
        "headSpacing": head_spacing(max_layout),
        "headScale": 0.8,
    }


# ---------------------------------------------------------------------------------------------
# Trails

def particles(rate, life, size, speed, colors, spread=40, sprite="Sprites/Effects/particle_soft",
              gravity=0.0, spin=0.0):
    return {"sprite": sprite, "emissionRate": rate, "lifetime": life, "size": size, "speed": speed,
            "colors": colors, "spread": spread, "gravity": gravity, "spin": spin}


def trail_defs():
    P = "Sprites/Effects/particle_"
    return [
        ("bubbles", "particles", ["#BFEFFF", "#FFFFFF"],
         particles(14, 0.9, [0.12, 0.22], [0.3, 0.8], ["#E6FAFFDD", "#BFEFFF00"], 50, P + "bubble", 0.6),
         particles(40, 0.7, [0.14, 0.28], [0.8, 1.8], ["#FFFFFFEE", "#9FE6FF00"], 60, P + "bubble", 0.8)),
        ("stardust", "particles", ["#FFF3A6", "#FFFFFF", "#B8A6FF"],
         particles(18, 0.6, [0.14, 0.04], [0.2, 0.6], ["#FFF7C2FF", "#B8A6FF00"], 60, P + "star", 0, 90),
         particles(55, 0.5, [0.2, 0.05], [0.6, 1.6], ["#FFFFFFFF", "#FFE06600"], 70, P + "star", 0, 180)),
        ("ribbon", "ribbon", ["#FF7BB0", "#FFD1E3"], None, None),
        ("flame", "particles", ["#FFB020", "#FF5A1F", "#FFE680"],
         particles(26, 0.45, [0.26, 0.06], [0.4, 1.0], ["#FFE680FF", "#FF3A1000"], 30, P + "soft", 0.4),
         particles(70, 0.4, [0.36, 0.08], [1.0, 2.2], ["#FFF2B0FF", "#FF2A0000"], 36, P + "soft", 0.5)),
        ("ice", "particles", ["#A8E8FF", "#FFFFFF", "#5FC8F0"],
         particles(16, 0.8, [0.16, 0.06], [0.2, 0.6], ["#FFFFFFEE", "#7FD8FF00"], 50, P + "flake", -0.2, 60),
         particles(48, 0.6, [0.22, 0.06], [0.6, 1.6], ["#FFFFFFFF", "#5FC8F000"], 60, P + "flake", -0.2, 120)),
        ("rainbow", "ribbon", ["#FF4D4D", "#FFB030", "#FFE640", "#4DD96B", "#3FA9FF", "#9B5CFF"], None, None),
        ("hearts", "particles", ["#FF5C8A", "#FF9EBB"],
         particles(10, 0.9, [0.18, 0.1], [0.2, 0.5], ["#FF7AA0FF", "#FFC2D500"], 50, P + "heart", 0.3, 20),
         particles(32, 0.7, [0.26, 0.12], [0.6, 1.4], ["#FF4D80FF", "#FFC2D500"], 60, P + "heart", 0.4, 40)),
        ("lightning", "particles", ["#FFF56B", "#8FE3FF", "#FFFFFF"],
         particles(20, 0.25, [0.22, 0.08], [0.6, 1.4], ["#FFFFFFFF", "#8FE3FF00"], 90, P + "spark", 0, 0),
         particles(60, 0.22, [0.32, 0.1], [1.4, 3.0], ["#FFF9A8FF", "#6FD0FF00"], 110, P + "bolt", 0, 0)),
        ("ink", "particles", ["#2B2440", "#4A3F6B"],
         particles(16, 1.0, [0.16, 0.4], [0.1, 0.3], ["#3A3258CC", "#2B244000"], 30, P + "smoke", 0),
         particles(44, 0.9, [0.22, 0.55], [0.3, 0.9], ["#2B2440DD", "#1A162800"], 40, P + "smoke", 0)),
        ("leaves", "particles", ["#5FCB4A", "#A6E05A", "#2E9E5B"],
         particles(10, 1.1, [0.2, 0.14], [0.2, 0.5], ["#7FDC5AFF", "#2E9E5B00"], 60, P + "leaf", -0.2, 120),
         particles(30, 0.9, [0.26, 0.16], [0.6, 1.4], ["#A6E05AFF", "#2E9E5B00"], 70, P + "leaf", -0.2, 220)),
        ("neon", "ribbon", ["#39FFD7", "#FF3DF2"], None, None),
        ("gold", "particles", ["#FFD447", "#FFF1A8", "#E8A317"],
         particles(20, 0.7, [0.12, 0.04], [0.2, 0.6], ["#FFF1A8FF", "#E8A31700"], 50, P + "spark", 0.2, 90),
         particles(60, 0.6, [0.18, 0.05], [0.6, 1.8], ["#FFFFFFFF", "#FFD44700"], 60, P + "coin", 0.2, 180)),
        ("shadow", "particles", ["#3B2A5C", "#120B20", "#7A4DB8"],
         particles(14, 0.9, [0.24, 0.5], [0.1, 0.3], ["#4B3A6ECC", "#120B2000"], 30, P + "smoke", 0.1),
         particles(40, 0.8, [0.3, 0.65], [0.4, 1.0], ["#7A4DB8CC", "#120B2000"], 40, P + "smoke", 0.1)),
    ]


RIBBONS = {
    "ribbon": {"width": [0.34, 0.04], "lifetime": 0.45, "colors": ["#FF7BB0FF", "#FFD1E300"]},
    "rainbow": {"width": [0.42, 0.1], "lifetime": 0.55, "colors": ["#FF4D4DFF", "#FFB030FF", "#FFE640FF",
                                                                   "#4DD96BFF", "#3FA9FFFF", "#9B5CFF00"]},
    "neon": {"width": [0.26, 0.06], "lifetime": 0.4, "colors": ["#39FFD7FF", "#FF3DF200"]},
}


def trail_descriptor(index, trail):
    name, kind, colors, normal, boost = trail
    stem = f"{index:02d}_{name}"
    d = {"index": index, "name": name, "thumbnail": f"Sprites/Trails/{stem}", "kind": kind,
         "isParticle": kind == "particles", "colors": colors}
    if kind == "particles":
        d["normal"] = normal
        d["boost"] = boost
    else:
        d["ribbon"] = RIBBONS[name]
    return stem, d


# ---------------------------------------------------------------------------------------------
# Food, buffs, hazards, effects

# Sushi kinds in drop order (the art's names); a big fish drops the first five.
SUSHI = ["salmon_nigiri", "tuna_nigiri", "maki", "tamago", "ebi", "ikura", "onigiri"]


def sushi_descriptor(index, name):
    stem = f"{index:02d}_{name}"
    sprite = f"Sprites/Food/Sushi/{stem}"
    w, h = svg_size(sprite) or (0.9, 0.7)
    # the trigger covers most of the piece; the game shows sushi at half size
    return stem, {"index": index, "name": name, "sprite": sprite, "size": vec(w, h),
                  "collider": {"shape": "circle", "radius": r3(0.42 * max(w, h)), "isTrigger": True},
                  "scale": 0.5, "dropSpread": 1.5, "dropTime": 0.5, "magnetSpeed": 20}


def food_misc():
    energy_size = svg_size("Sprites/Food/energy") or (0.9, 0.9)
    energy = {"sprite": "Sprites/Food/energy", "size": vec(*energy_size),
              "collider": {"shape": "circle", "radius": r3(0.45 * max(energy_size)), "isTrigger": True},
              "scale": 0.4, "scatter": 7, "maxPerPoint": 3, "pulse": {"scale": 0.12, "cycle": 1.2}}
    bones = {"bone": "Sprites/Food/bone", "boneFade": "Sprites/Food/bone_fade", "delay": 0.2,
             "drift": {"time": 3, "boneY": -0.5, "fadeY": 0.5, "fadeScale": 0.8}, "fadeOut": 1}
    return energy, bones


BUFFS = [
    ("shield", 0, {}),
    ("speed", 1, {"speedMultiply": 1.5, "duration": 10}),
    ("magnet", 2, {"duration": 10, "magnetRadius": 4.5}),
]


def buff_descriptor(index, name, kind, extra):
    stem = f"{index:02d}_{name}"
    d = {"index": index, "name": name, "buffType": kind,
         "icon": f"Sprites/Buffs/{name}_icon", "bubble": f"Sprites/Buffs/{name}_bubble",
         "effect": f"Sprites/Buffs/{name}_effect",
         "collider": {"shape": "circle", "radius": 0.7, "isTrigger": True},
         "popTime": 0.6, "bob": {"height": 0.15, "cycle": 1.6}}
    d.update(extra)
    return stem, d


def hazards(arena):
    hw, hh = arena["halfWidth"], arena["halfHeight"]
    msize = svg_size("Sprites/Hazards/monster") or (9.0, 4.0)
    monster = {
        "sprite": "Sprites/Hazards/monster", "size": vec(*msize), "facing": "left",
        "collider": {"shape": "box", "size": vec(0.85 * msize[0], 0.7 * msize[1]), "offset": vec(0, 0),
                     "isTrigger": True},
        "startX": [r3(-(hw + msize[0] / 2 + 2)), r3(hw + msize[0] / 2 + 2)],
        "duration": 15, "warningTime": 3,
        "warningLine": {"sprite": "Sprites/Hazards/warning_line", "width": r3(2 * hw + 8), "height": 0.6,
                        "blink": 0.25},
        "name": "Ancient Monster",
    }
    spacing = 2 * (hw - 7) / 7
    mine = {
        "sprite": "Sprites/Hazards/mine", "spriteRed": "Sprites/Hazards/mine_red",
        "size": vec(*(svg_size("Sprites/Hazards/mine") or (1.2, 1.2))),
        "collider": {"shape": "circle", "radius": 0.5, "isTrigger": True},
        "scale": 0.75,
        "xRange": [r3(-(hw - 7) + i * spacing) for i in range(8)],
        "yRange": r3(hh - 6), "dropY": 30, "dropSpeed": 5, "bobDepth": 3, "bobTime": 10,
        "fuse": 10, "timeColorChange": 5, "colorRange": ["#FFFFFF", "#FF3B30"],
        "name": "Sea Mine",
    }
    frames = ["Sprites/Hazards/explosion_%d" % i for i in range(4)]
    explosion = {"frames": frames, "frameTime": 0.09, "radius": 5, "size": vec(10, 10), "lifetime": 0.8,
                 "layerMask": ["Model"], "name": "Sea Mine"}
    return monster, mine, explosion


def effects():
    blobs = art_files("Sprites/Effects", r"blood_drop_\d+") or ["Sprites/Effects/blood_drop_%d" % i for i in range(3)]
    blood = {"sprite": "Sprites/Effects/blood", "splashScale": [0.6, 1.0], "lifetime": 1.2,
             "particles": {"sprites": blobs, "count": 10, "lifetime": 0.6, "size": [0.18, 0.05],
                           "speed": [1.5, 4.0], "colors": ["#E8223BFF", "#8C0F2200"]}}
    indicator = {"sprites": ["Sprites/UI/indicator", "Sprites/UI/indicator_danger"], "scale": 2,
                 "edgeMargin": 0.8}
    eclipse = {"sprite": "Sprites/Effects/eclipse_mask", "fadeIn": 2, "hold": 10, "fadeOut": 2}
    return blood, indicator, eclipse


def fish_head():
    return {"sprites": [f"Sprites/FishHeads/{i:02d}_{n}" for i, n in enumerate(FISH_NAMES)], "scale": 0.8,
            "sortingBase": 2}


# ---------------------------------------------------------------------------------------------
# Arena layouts

ARENA = {"halfWidth": 40.0, "halfHeight": 24.0}
CAMERA = {"orthoSize": 7.0, "aspect": [16, 9], "idle": [0, -12.5, -200]}
BORDER_THICKNESS = 6.0
BACKGROUND_TILE = 10.24  # the map pictures are tiles this many units wide, repeated over the arena

MAPS = [
    ("green_bay", "Green Bay", 11),
    ("atlantis", "Atlantis", 23),
    ("deep_sea", "Deep Sea", 37),
    ("ancient_throne", "Ancient Throne", 53),
]
CHALLENGE_MAPS = [("reef_trials", "Reef Trials", 61), ("open_water", "Open Water", 71),
                  ("abyss_gauntlet", "Abyss Gauntlet", 83)]


class Lcg:
    """Tiny deterministic generator so layouts never change between runs."""

    def __init__(self, seed):
        self.s = seed & 0x7FFFFFFF or 1

    def next(self):
        self.s = (1103515245 * self.s + 12345) & 0x7FFFFFFF
        return self.s / 0x7FFFFFFF

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def borders():
    hw, hh, t = ARENA["halfWidth"], ARENA["halfHeight"], BORDER_THICKNESS
    return [
        {"name": "top", "center": vec(0, hh + t / 2), "size": vec(2 * hw + 2 * t, t)},
        {"name": "bottom", "center": vec(0, -hh - t / 2), "size": vec(2 * hw + 2 * t, t)},
        {"name": "left", "center": vec(-hw - t / 2, 0), "size": vec(t, 2 * hh + 2 * t)},
        {"name": "right", "center": vec(hw + t / 2, 0), "size": vec(t, 2 * hh + 2 * t)},
    ]


# Views the layout must serve: the camera's half height and the screen shapes from 4:3 to 21:9.
VIEW_ASPECTS = [4 / 3, 16 / 9, 19.5 / 9, 21 / 9]
NEAR_RING = (1.5, 6.0)  # spawn "near the player": off the view by more than 1.5, within 6
MIN_NEAR_POINTS = 2


def near_ring_count(points, cx, cy, cw, ch):
    lo, hi = NEAR_RING
    n = 0
    for x, y in points:
        dx, dy = abs(x - cx), abs(y - cy)
        if not (dx < cw + lo and dy < ch + lo) and dx < cw + hi and dy < ch + hi:
            n += 1
    return n


def camera_sweep(steps=80):
    """Camera centres over the whole range the camera can take, for every view shape."""
    ch = CAMERA["orthoSize"]
    for aspect in VIEW_ASPECTS:
        cw = ch * aspect
        mx, my = ARENA["halfWidth"] - cw, ARENA["halfHeight"] - ch
        for i in range(steps + 1):
            for j in range(steps + 1):
                yield -mx + 2 * mx * i / steps, -my + 2 * my * j / steps, cw, ch


def destination_points(rng):
    """A staggered grid (9 and 8 points in alternate rows, 7 rows) inset 7 units from the borders,
    so the energy scattered up to 7 units around a point mostly stays inside the arena; staggering
    keeps a point in every strip half a spacing wide. Then, wherever the camera can stand, the ring
    just off screen where bots spawn near the player must hold at least two points: places short of
    that get a point in the middle of the ring on the side with the most room."""
    hw, hh = ARENA["halfWidth"] - 7, ARENA["halfHeight"] - 7
    cols, rows = 9, 7
    sx = 2 * hw / (cols - 1)
    pts = []
    for j in range(rows):
        y = -hh + 2 * hh * j / (rows - 1)
        odd = j % 2 == 1
        for i in range(cols - 1 if odd else cols):
            x = -hw + i * sx + (sx / 2 if odd else 0)
            jx = rng.uniform(-0.5, 0.5) if 0 < i < cols - 1 else 0
            jy = rng.uniform(-0.4, 0.4) if 0 < j < rows - 1 else 0
            pts.append(vec(x + jx, y + jy))
    limit_x, limit_y = ARENA["halfWidth"] - 3, ARENA["halfHeight"] - 3
    mid = sum(NEAR_RING) / 2
    for cx, cy, cw, ch in camera_sweep():
        while near_ring_count(pts, cx, cy, cw, ch) < MIN_NEAR_POINTS:
            sides = [(cx - cw - mid, cy), (cx + cw + mid, cy), (cx, cy - ch - mid), (cx, cy + ch + mid)]
            inside = [(x, y) for x, y in sides if abs(x) <= limit_x and abs(y) <= limit_y]
            # shift along the side a little each time so two added points never coincide
            best = max(inside, key=lambda q: min(math.hypot(q[0] - p[0], q[1] - p[1]) for p in pts))
            if abs(best[1] - cy) < 1e-9:
                best = (best[0], max(-limit_y, min(limit_y, best[1] + rng.uniform(-ch, ch))))
            else:
                best = (max(-limit_x, min(limit_x, best[0] + rng.uniform(-cw, cw))), best[1])
            pts.append(vec(*best))
    return pts


def _art_terrain():
    world = art_module("world")
    table = getattr(world, "TERRAIN", None) if world else None
    return table if isinstance(table, dict) else None


def terrain_kinds():
    table = _art_terrain()
    names = sorted(table) if table else [f"rock_{i}" for i in range(4)] + [f"coral_{i}" for i in range(4)]
    rocks = ["Sprites/Terrain/" + n for n in names if n.startswith("rock")]
    corals = ["Sprites/Terrain/" + n for n in names if n.startswith("coral")]
    return rocks, corals


def terrain_collider(sprite, scale):
    """The footprint the art gives each piece (seen from above), scaled; planned lumps otherwise."""
    name = sprite.rsplit("/", 1)[-1]
    table = _art_terrain()
    if table and name in table:
        w, h, shape = table[name]
        w, h = w / 100 * scale, h / 100 * scale
        if shape[0] == "circle":
            return (w, h), {"shape": "circle", "radius": r3(shape[1] * scale), "offset": vec(0, 0)}
        return (w, h), {"shape": "box", "size": vec(shape[1] * scale, shape[2] * scale), "offset": vec(0, 0)}
    w, h = 2.2 * scale, 2.0 * scale
    return (w, h), {"shape": "circle", "radius": r3(0.4 * (w + h) / 2), "offset": vec(0, 0)}


def terrain_descriptor(sprite):
    size, collider = terrain_collider(sprite, 1.0)
    return {"name": sprite.rsplit("/", 1)[-1], "sprite": sprite, "size": vec(*size), "collider": collider,
            "tag": "Terrain"}


def terrain_piece(sprite, pos, scale):
    (w, h), collider = terrain_collider(sprite, scale)
    return {"piece": sprite.rsplit("/", 1)[-1], "sprite": sprite, "position": vec(*pos), "scale": r3(scale),
            "size": vec(w, h), "collider": collider, "tag": "Terrain"}


def _extent(piece):
    c = piece["collider"]
    if c["shape"] == "circle":
        return c["radius"]
    return 0.5 * math.hypot(*c["size"])


def terrain_layout(rng, points, count):
    """Rocks and corals spread evenly between the destination points (best of several random
    candidates: the one farthest from the pieces already placed). A piece keeps 1.5 units of water
    between its collider and every destination point, so spawns, buffs and energy are never buried,
    and stays clear of the centre, where the player starts."""
    rocks, corals = terrain_kinds()
    hw, hh = ARENA["halfWidth"] - 3, ARENA["halfHeight"] - 3
    pieces = []
    for _ in range(count):
        kinds = rocks if rng.next() < 0.55 else corals
        sprite = kinds[int(rng.next() * len(kinds)) % len(kinds)]
        scale = rng.uniform(1.1, 1.8)
        best, best_d = None, -1.0
        for _ in range(40):
            x, y = rng.uniform(-hw, hw), rng.uniform(-hh, hh)
            piece = terrain_piece(sprite, (x, y), scale)
            reach = _extent(piece)
            if math.hypot(x, y) < 8 + reach:
                continue
            if any(math.hypot(x - p[0], y - p[1]) < reach + 1.5 for p in points):
                continue
            if abs(x) + reach > ARENA["halfWidth"] or abs(y) + reach > ARENA["halfHeight"]:
                continue
            d = min([math.hypot(x - q["position"][0], y - q["position"][1]) - _extent(q) - reach for q in pieces]
                    + [1e9])
            if d > best_d:
                best, best_d = piece, d
        if best is not None and best_d > 1.0:
            pieces.append(best)
    return pieces


# Decorations that suit each arena (names from the art); unknown names are skipped.
DECOR_SETS = {
    "green_bay": ["seaweed_0", "seaweed_1", "seaweed_2", "shell_0", "shell_1", "starfish_0", "starfish_1",
                  "pebbles_0", "anemone_0", "urchin_0"],
    "atlantis": ["column_0", "column_1", "amphora_0", "chest_0", "seaweed_1", "shell_0", "pebbles_0", "anemone_0"],
    "deep_sea": ["crystal_0", "crystal_1", "lamp_0", "skull_0", "bubbles_0", "urchin_0", "pebbles_0"],
    "ancient_throne": ["throne_0", "column_0", "column_1", "amphora_0", "skull_0", "crystal_0", "chest_0"],
    "reef_trials": ["seaweed_0", "seaweed_2", "starfish_0", "shell_1", "anemone_0", "pebbles_0"],
    "open_water": ["bubbles_0", "seaweed_1", "shell_0", "starfish_1", "pebbles_0"],
    "abyss_gauntlet": ["crystal_1", "skull_0", "lamp_0", "bubbles_0", "urchin_0"],
}


def decorations(rng, stem, count):
    world = art_module("world")
    known = set(getattr(world, "DECOR", []) or []) if world else set()
    names = [n for n in DECOR_SETS.get(stem, []) if n in known]
    if not names:
        return []
    hw, hh = ARENA["halfWidth"] - 1, ARENA["halfHeight"] - 1
    out = []
    for i in range(count):
        name = names[i] if i < len(names) else names[int(rng.next() * len(names)) % len(names)]
        out.append({"sprite": "Sprites/Decor/" + name, "position": vec(rng.uniform(-hw, hw), rng.uniform(-hh, hh)),
                    "scale": r3(rng.uniform(0.8, 1.3)), "rotation": round(rng.uniform(0, 360), 1),
                    "sortingOrder": -5})
    return out


# Rocks and corals are shared by every arena; each arena's light tints them (none: as drawn).
TERRAIN_TINT = {"atlantis": "#dce8ff", "deep_sea": "#7f8ed8", "ancient_throne": "#c8b6f0"}


def map_descriptor(index, stem, title, seed, background, terrain_count):
    rng = Lcg(seed)
    points = destination_points(rng)
    d = {
        "index": index, "name": title, "background": background, "backgroundTile": BACKGROUND_TILE,
        "arena": {"halfWidth": ARENA["halfWidth"], "halfHeight": ARENA["halfHeight"]},
        "camera": CAMERA,
        "borders": borders(),
        "targetLocations": points,
        "terrain": terrain_layout(rng, points, terrain_count),
        "decor": decorations(rng, stem, 28),
    }
    if stem in TERRAIN_TINT:
        d["terrainTint"] = TERRAIN_TINT[stem]
    return d
