#pragma once
// Physics layers and tags of the arena, and who meets whom. One place, so a blade, a sensor and a
// pick-up never disagree on a number.
#include "engine/physics/physics.h"

namespace Layers {

constexpr int DEFAULT = 0;
constexpr int MODEL = 8;   // fish bodies: blades, sensors, pick-ups and hazards find fish here
constexpr int WEAPON = 9;  // blades: the danger sensor looks for them here

constexpr const char* MODEL_NAME = "Model";
constexpr const char* WEAPON_NAME = "Weapon";

constexpr const char* TAG_MODEL = "Model";
constexpr const char* TAG_TERRAIN = "Terrain";

// Names the layers and sets the matrix: fish swim through each other (bodies only meet blades, the
// scenery and triggers), blades never cross blades.
inline void Setup(engine::PhysicsWorld& world) {
    world.SetLayerName(MODEL, MODEL_NAME);
    world.SetLayerName(WEAPON, WEAPON_NAME);
    world.SetLayerCollision(MODEL, MODEL, false);
    world.SetLayerCollision(WEAPON, WEAPON, false);
    world.SetLayerCollision(WEAPON, MODEL, true);
    world.SetLayerCollision(WEAPON, DEFAULT, true);
    world.SetLayerCollision(MODEL, DEFAULT, true);
}

}  // namespace Layers
