#pragma once
// Physics layers, tags and draw orders of the arena, and who meets whom. One place, so a blade, a
// sensor, a pick-up and a hazard never disagree on a number, and the whole matrix is set in one go.
#include "engine/physics/physics.h"

namespace Layers {

constexpr int DEFAULT = 0;  // the scenery
constexpr int MODEL = 8;    // fish bodies: blades, sensors, pick-ups and hazards find fish here
constexpr int WEAPON = 9;   // blades: the danger sensor looks for them here
// A bot's senses: each trigger hears only what it looks for, so a sensor sweeping past the scenery
// or past other sensors costs nothing.
constexpr int TARGET_SENSOR = 10;   // hears fish bodies
constexpr int DANGER_SENSOR = 11;   // hears blades and the monster
constexpr int TERRAIN_SENSOR = 12;  // hears the scenery
// Pick-ups and hazards: every one is a trigger, so only our own overlap pass ever sees them.
constexpr int ITEM = 13;     // energy and buffs: taken by fish bodies only
constexpr int SUSHI = 14;    // sushi: eaten by fish bodies, pulled by magnets
constexpr int MAGNET = 15;   // a magnet's pull area: hears sushi only
constexpr int MONSTER = 16;  // the monster: kills fish bodies, and the bots' danger sensors hear it
constexpr int MINE = 17;  // sea mines: blown by fish bodies and blades (never by the walls they fall through)

constexpr const char* MODEL_NAME = "Model";
constexpr const char* WEAPON_NAME = "Weapon";
constexpr const char* TARGET_SENSOR_NAME = "TargetSensor";
constexpr const char* DANGER_SENSOR_NAME = "DangerSensor";
constexpr const char* TERRAIN_SENSOR_NAME = "TerrainDetection";
constexpr const char* ITEM_NAME = "Item";
constexpr const char* SUSHI_NAME = "Sushi";
constexpr const char* MAGNET_NAME = "Magnet";
constexpr const char* MONSTER_NAME = "Monster";
constexpr const char* MINE_NAME = "Mine";

constexpr const char* TAG_MODEL = "Model";
constexpr const char* TAG_TERRAIN = "Terrain";

// Fish glide along walls rather than stick to them.
constexpr float WALL_FRICTION = 0.0f;

// Names the layers and sets the whole matrix: fish swim through each other (bodies only meet
// blades, the scenery and triggers), blades never cross blades, and every sensor, pick-up and
// hazard layer meets only its own kinds.
inline void Setup(engine::PhysicsWorld& world) {
    const std::pair<int, const char*> names[] = {{MODEL, MODEL_NAME},
                                                 {WEAPON, WEAPON_NAME},
                                                 {TARGET_SENSOR, TARGET_SENSOR_NAME},
                                                 {DANGER_SENSOR, DANGER_SENSOR_NAME},
                                                 {TERRAIN_SENSOR, TERRAIN_SENSOR_NAME},
                                                 {ITEM, ITEM_NAME},
                                                 {SUSHI, SUSHI_NAME},
                                                 {MAGNET, MAGNET_NAME},
                                                 {MONSTER, MONSTER_NAME},
                                                 {MINE, MINE_NAME}};
    for (auto [layer, name] : names) world.SetLayerName(layer, name);
    world.SetFriction(WALL_FRICTION);

    world.SetLayerCollision(MODEL, MODEL, false);
    world.SetLayerCollision(WEAPON, WEAPON, false);
    world.SetLayerCollision(WEAPON, MODEL, true);
    world.SetLayerCollision(WEAPON, DEFAULT, true);
    world.SetLayerCollision(MODEL, DEFAULT, true);

    for (int quiet = TARGET_SENSOR; quiet <= MINE; ++quiet)
        for (int other = 0; other < engine::PhysicsWorld::LAYER_COUNT; ++other)
            world.SetLayerCollision(quiet, other, false);
    world.SetLayerCollision(TARGET_SENSOR, MODEL, true);
    world.SetLayerCollision(DANGER_SENSOR, WEAPON, true);
    world.SetLayerCollision(TERRAIN_SENSOR, DEFAULT, true);
    world.SetLayerCollision(ITEM, MODEL, true);
    world.SetLayerCollision(SUSHI, MODEL, true);
    world.SetLayerCollision(SUSHI, MAGNET, true);
    world.SetLayerCollision(MONSTER, MODEL, true);
    world.SetLayerCollision(MONSTER, DANGER_SENSOR, true);
    world.SetLayerCollision(MINE, MODEL, true);
    world.SetLayerCollision(MINE, WEAPON, true);
}

}  // namespace Layers

// Sorting orders of the arena's sprites, bottom first (higher draws on top). The water lies under
// all of them in the background sorting layer; name tags, arrows and the eclipse mask draw in the
// foreground layer, over the whole world.
namespace DrawOrder {

constexpr int DECOR = -5;    // decor pieces, unless a map says otherwise; blood stains
constexpr int SCENERY = -3;  // terrain the fish swim around
constexpr int TRAIL = -2;    // the trail behind a boosting fish
constexpr int PICKUP =
    -1;  // energy, sushi, buffs, bones (a magnet's area one below, a buff's icon one above)
constexpr int FOLLOWER = 0;  // the small fish that follow a big one
constexpr int TAIL = 0;      // a fish's parts: tail, body and blade
constexpr int BODY = 1;
constexpr int BLADE = 1;
constexpr int HEAD = 2;  // the heads on a blade, the first of them (each further one a step higher)
constexpr int MINE = 4;
constexpr int FIN = 14;
constexpr int SHIELD = 20;
constexpr int CROWN = 21;
constexpr int WARNING = 24;  // the monster's warning line
constexpr int MONSTER = 25;
constexpr int EXPLOSION = 30;  // a mine going off; the blood drops of a kill
constexpr int OWN_TAG = 30;    // the player's own name tag, above every other tag (foreground layer)
constexpr int ECLIPSE = 40;  // over everything in the world, name tags and arrows included (foreground layer)

}  // namespace DrawOrder
