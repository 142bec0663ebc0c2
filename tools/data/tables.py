"""The four JSON tables the game reads at start: bot roster, behaviour tiers, shop, challenges."""

FISH_NAMES = [
    "bluefin", "clownfish", "pufferfish", "angelfish", "mackerel", "piranha", "tang", "lanternfish",
    "goldfish", "barracuda", "koi", "betta", "grouper", "flyingfish", "lionfish", "mandarin",
    "sunfish", "swordtail", "goldenshark", "anglerfish",
]
TRAIL_NAMES = [
    "bubbles", "stardust", "ribbon", "flame", "ice", "rainbow", "hearts", "lightning", "ink",
    "leaves", "neon", "gold", "shadow",
]
FLAG_KEYS = [
    "DEF", "US", "GB", "FR", "DE", "IT", "ES", "PT", "NL", "SE", "NO", "FI", "DK", "PL", "CZ", "AT",
    "CH", "BE", "IE", "GR", "TR", "JP", "KR", "CN", "VN", "TH", "ID", "PH", "IN", "BR", "AR", "MX",
    "CA", "AU", "NZ", "ZA", "NG", "EG", "UA", "CO", "CL",
]

# ---------------------------------------------------------------------------------------------
# Bot roster: gamer tags and first names; ASCII only so name lengths count the same everywhere.
BOTS = [
    ("Mateo", "AR"), ("xXSharkBaitXx", "US"), ("Yuki", "JP"), ("KimchiLord", "KR"), ("Luca", "IT"),
    ("Sofia", "ES"), ("NoScopeNemo", "GB"), ("Jannik", "DE"), ("Camille", "FR"), ("Thiago", "BR"),
    ("Priya", "IN"), ("Aroha", "NZ"), ("Olivia", "AU"), ("Liam", "CA"), ("Sipho", "ZA"),
    ("Chidi", "NG"), ("Omar", "EG"), ("Oksana", "UA"), ("Valentina", "CO"), ("Benja", "CL"),
    ("ElTiburon", "MX"), ("Linh", "VN"), ("Somchai", "TH"), ("Putri", "ID"), ("Jomar", "PH"),
    ("WeiWei", "CN"), ("Tomas", "PT"), ("Daan", "NL"), ("Elsa", "SE"), ("KrakenKing", "NO"),
    ("Aino", "FI"), ("Freja", "DK"), ("Kuba", "PL"), ("Ondra", "CZ"), ("Lukas", "AT"),
    ("Noemi", "CH"), ("Lotte", "BE"), ("Saoirse", "IE"), ("Nikos", "GR"), ("Emre", "TR"),
    ("Haruto", "JP"), ("Minji", "KR"), ("FinFury", "DE"), ("ReefRaider", "AU"), ("Bubbles99", "BR"),
    ("SaltyTuna", "GB"), ("GillGrinder", "US"), ("SashimiSam", "CA"), ("CoralQueen", "PH"),
    ("Marlin_Pro", "ES"), ("Zhenya", "UA"), ("Kaito", "JP"), ("Arjun", "IN"), ("Blub_Blub", "PL"),
    ("DeepDiver", "NL"), ("Capitaine", "FR"), ("Santi", "MX"), ("Ikaika", "US"),
]


def bot_info():
    return {"listBotInfo": [{"name": n, "nation": k, "imgPath": "", "score": 0, "level": 0} for n, k in BOTS]}


# ---------------------------------------------------------------------------------------------
# Behaviour tiers, gentlest first. Event cycles never repeat a value: the arena steps to the
# element after the first occurrence, so a repeated value would hide whatever follows it. An
# eclipse lasts about as long as the gap between events, so two never come in a row.
# Arena events: 0 boss, 1 monster, 2 sea mines, 3 eclipse.
TIERS = [
    # start, targetPlayer, rotateMul, pop, allowBoost, boostAtPlayer, events, coolDownMul
    (0, False, 1.6, 6, False, False, [3, 0], 2.0),
    (3, False, 1.35, 8, False, False, [0, 3, 2], 1.6),
    (7, True, 1.2, 9, True, False, [0, 2, 3, 1], 1.35),
    (12, True, 1.05, 10, True, False, [2, 0, 1, 3], 1.15),
    (18, True, 0.95, 11, True, True, [1, 0, 2, 3], 1.0),
    (25, True, 0.85, 12, True, True, [0, 1, 2, 3], 0.85),
    (32, True, 0.75, 12, True, True, [1, 2, 0, 3], 0.7),
]


def bot_behaviour():
    rows = []
    for start, target, rot, pop, boost, boost_player, events, cool in TIERS:
        rows.append({
            "startLevel": start, "targetPlayer": target, "rotateDamplingMultiply": rot, "popLimit": pop,
            "allowBoost": boost, "boostAtPlayer": boost_player, "events": events,
            "killCoolDownMultiply": cool,
        })
    return {"listBotBehavior": rows}


# ---------------------------------------------------------------------------------------------
# Shop. Levels 6, 16 and 27 carry no item: they open maps 1, 2 and 3.
MAP_LEVELS = [6, 16, 27]

FISH_SHOP = [
    ("Bluefin", "A steady all-rounder. Every legend starts here."),
    ("Clownfish", "Small, cheeky and quick on the turn."),
    ("Pufferfish", "Puffs up a shield after every Triple Kill."),
    ("Angelfish", "Graceful turns and a longer shield."),
    ("Mackerel", "Soaks up boost energy faster than most."),
    ("Piranha", "Bites first: starts every match with 1 head."),
    ("Tang", "Bright, nimble and quick to turn."),
    ("Lanternfish", "Glows with power: a shield after every 8 sushi."),
    ("Goldfish", "Lucky charm: starts every match with 2 heads."),
    ("Barracuda", "Long and lean: the sharpest turner of the reef."),
    ("Koi", "Grows faster with every sushi it eats."),
    ("Betta", "Born fighter: a shield after every Quadra Kill."),
    ("Grouper", "Big and tough: shrugs off one blade hit (1 extra life)."),
    ("Flyingfish", "Boost energy galore from every pick-up."),
    ("Lionfish", "Venomous spines: starts with 3 heads on the blade."),
    ("Mandarin", "Boss hunter: every boss kill brings a shield."),
    ("Sunfish", "Huge and hardy: 1 extra life and fast growth."),
    ("Swordtail", "Duelist: a shield after every Double Kill."),
    ("Golden Shark", "Leaderboard legend: 1 extra life and 2 starting heads."),
    ("Anglerfish", "Master of the deep: 3 starting heads, shield on Triple Kills and boss kills."),
]

WEAPON_SHOP = [
    ("Steel Sword", "A trusty blade for every new hunter."),
    ("Katana", "A thin blade folded a thousand times."),
    ("Trident", "Three prongs, three times the trouble."),
    ("Saw Bill", "Jagged teeth like a sawfish's snout."),
    ("Narwhal Horn", "A spiral horn from the frozen north."),
    ("Coral Spear", "Grown, not forged, on the living reef."),
    ("Scimitar", "A broad crescent that slices wide."),
    ("Laser Blade", "A humming beam of pure light."),
    ("Ice Blade", "Clear as ice and just as cold."),
    ("Fire Blade", "Burns hot even at the bottom of the sea."),
    ("Bone Fang", "Carved from the tooth of an ancient beast."),
    ("Kraken Tentacle", "Grabs, whips and never lets go."),
    ("Jousting Lance", "A long lance for the charge. Full speed ahead!"),
    ("Rapier", "Slim and precise, made for the duel."),
    ("Anchor", "A ship's anchor swung like a hammer."),
    ("Poseidon's Trident", "Legendary: the reward of the first challenge."),
    ("Dragon Fang", "Legendary: the reward of the second challenge."),
    ("Abyss Blade", "Legendary: the reward of the third challenge."),
    ("Eel Bolt", "Crackles with the shock of an electric eel."),
    ("Pirate Cutlass", "The pirate king's own blade."),
]

TRAIL_SHOP = [
    ("Bubbles", "A playful stream of bubbles."),
    ("Stardust", "Sparkles like a shooting star."),
    ("Ribbon", "A silky ribbon that flows behind you."),
    ("Flame", "Leave the sea burning in your wake."),
    ("Ice", "Frosty crystals that chill your rivals."),
    ("Rainbow", "All the colours of the reef. Lucky wheel prize."),
    ("Hearts", "Spread the love, then slice. Lucky wheel prize."),
    ("Lightning", "Crackling sparks at full speed. Lucky wheel prize."),
    ("Ink", "A dark cloud of squid ink."),
    ("Leaves", "Kelp leaves swirling in the current."),
    ("Neon", "A glowing neon streak. Lucky wheel prize."),
    ("Gold", "Glittering gold dust. Lucky wheel prize."),
    ("Shadow", "A trail of living shadow. Lucky wheel prize."),
]

# Reserved items: no level unlocks them and they all carry level 0.
RESERVED_FISH = {18}           # leaderboard reward
RESERVED_WEAPONS = {15, 16, 17}  # challenge rewards, in challenge order
WHEEL_TRAILS = {5, 6, 7, 10, 11, 12}

# The level road: level -> items unlocked there, (kind, index). Where two share a level the fish
# comes first and is the one the level-up offers; the other waits in the shop as claimable.
LEVEL_ROAD = {
    1: [(0, 1)], 2: [(1, 1)], 3: [(2, 1)], 4: [(0, 2)], 5: [(1, 2)],
    7: [(0, 3), (1, 3)], 8: [(2, 2)], 9: [(0, 4)], 10: [(1, 4)], 11: [(0, 5), (1, 5)],
    12: [(2, 3)], 13: [(0, 6)], 14: [(1, 6)], 15: [(0, 7), (1, 7)], 17: [(2, 4)],
    18: [(0, 8)], 19: [(1, 8)], 20: [(0, 9), (1, 9)], 21: [(2, 8)], 22: [(0, 10)], 23: [(1, 10)],
    24: [(0, 11), (1, 11)], 25: [(2, 9)], 26: [(0, 12)], 28: [(1, 12)], 29: [(0, 13), (1, 13)],
    30: [(0, 14)], 31: [(1, 14)], 32: [(0, 15)], 33: [(1, 18)], 34: [(0, 16)], 35: [(1, 19)],
    36: [(0, 17)], 37: [(0, 19)],
}


def _levels():
    level = {}
    for lv, items in LEVEL_ROAD.items():
        for item in items:
            assert item not in level, item
            level[item] = lv
    return level


def shop_config():
    level = _levels()
    sections = []
    for kind, names in ((0, FISH_SHOP), (1, WEAPON_SHOP), (2, TRAIL_SHOP)):
        reserved = (RESERVED_FISH, RESERVED_WEAPONS, WHEEL_TRAILS)[kind]
        items = []
        for i, (name, info) in enumerate(names):
            lock = i in reserved
            if lock or i == 0:
                lv = 0
            else:
                lv = level[(kind, i)]
            items.append({"itemIndex": i, "itemType": kind, "levelRequire": lv, "isLock": lock,
                          "itemName": name, "itemInfo": info})
        sections.append({"listItem": items})
    return {"listShopConfig": sections}


# ---------------------------------------------------------------------------------------------
# Challenges: 3 x 10 stages. One objective per stage; the other counters stay 0.
# (kind, target, popLimit, time, events); kinds: F fish, B boss, C combo, T time.
CHALLENGES = [
    [  # Reef Trials: learning the ropes
        ("F", 3, 5, 60, [2, 3]),
        ("T", 45, 5, 45, [3, 2]),
        ("C", 2, 6, 60, [0, 3]),
        ("F", 5, 6, 75, [2, 3]),
        ("B", 1, 6, 90, [0, 3]),
        ("T", 60, 7, 60, [2]),
        ("C", 3, 7, 75, [3, 2]),
        ("F", 8, 8, 90, [3, 2, 0]),
        ("B", 1, 8, 90, [2, 0, 3]),
        ("T", 90, 9, 90, [2, 1, 3]),
    ],
    [  # Open Water: busier seas, the monster joins in
        ("F", 6, 7, 75, [3, 2]),
        ("C", 3, 8, 75, [2, 3]),
        ("T", 60, 8, 60, [1, 2]),
        ("B", 1, 8, 90, [0, 2]),
        ("F", 10, 9, 90, [2, 0, 3]),
        ("C", 4, 9, 90, [3, 1]),
        ("T", 75, 10, 75, [1, 2, 0]),
        ("B", 2, 10, 100, [0, 1]),
        ("F", 12, 10, 100, [1, 2, 3, 0]),
        ("C", 5, 11, 100, [2, 3, 1]),
    ],
    [  # Abyss Gauntlet: a full arena and every hazard
        ("F", 10, 9, 90, [2, 1]),
        ("B", 2, 10, 100, [0, 2]),
        ("T", 90, 10, 90, [1, 2, 3, 0]),
        ("C", 4, 10, 90, [1, 3, 2]),
        ("F", 14, 11, 110, [0, 1, 2]),
        ("B", 2, 11, 100, [0, 1, 2]),
        ("T", 110, 11, 110, [1, 2, 0, 3]),
        ("C", 6, 12, 100, [2, 1, 3]),
        ("B", 3, 12, 120, [0]),
        ("F", 18, 12, 120, [1, 2, 0, 3]),
    ],
]

COMBO_NAMES = {2: "Double Kill", 3: "Triple Kill", 4: "Quadra Kill", 5: "Penta Kill", 6: "Unstoppable"}


def _info(kind, target):
    if kind == "F":
        return f"Kill {target} fish"
    if kind == "B":
        return "Kill the boss" if target == 1 else f"Kill {target} bosses"
    if kind == "C":
        return f"Reach a x{target} combo ({COMBO_NAMES[target]})"
    return f"Survive for {target} seconds"


def challenge_config():
    out = []
    for c, stages in enumerate(CHALLENGES):
        rows = []
        for s, (kind, target, pop, time, events) in enumerate(stages):
            if kind == "T":
                assert target == time
            rows.append({
                "challengeIndex": c, "stageIndex": s, "popLimit": pop, "time": time,
                "botKill": target if kind == "F" else 0,
                "bossKill": target if kind == "B" else 0,
                "killCombo": target if kind == "C" else 0,
                "events": events, "info": _info(kind, target),
            })
        out.append({"listStage": rows})
    return {"listChallengeConfig": out}
