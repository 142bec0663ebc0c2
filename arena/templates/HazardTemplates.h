#pragma once
// The templates of the arena's food, buffs, followers and hazards, built from the descriptors under
// content/Models (Food, Buffs, FishSmalls, Hazards), and the off-screen arrow rule the hazards share. Like
// the fish factories, every builder takes a parsed descriptor (anything but an object counts as empty), logs
// fields of the wrong kind and builds a working template whatever it was given.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/engine.h"

class ArenaManager;
class Catalogues;
class CameraFollow;
namespace engine {
class Collider2D;
class PhysicsWorld;
}  // namespace engine

namespace HazardTemplates {

engine::GameObject* BuildEnergy(const nlohmann::json& d, engine::GameObject* parent, std::string_view source);
engine::GameObject* BuildSushi(const nlohmann::json& d, engine::GameObject* parent, std::string_view source);
engine::GameObject* BuildFishSlices(const nlohmann::json& d, engine::GameObject* parent,
                                    std::string_view source);
engine::GameObject* BuildFishSmall(const nlohmann::json& d, engine::GameObject* parent,
                                   std::string_view source);
// Shield, speed or magnet by the descriptor's buffType.
engine::GameObject* BuildBuff(const nlohmann::json& d, engine::GameObject* parent, std::string_view source);
engine::GameObject* BuildMonster(const nlohmann::json& d, engine::GameObject* parent,
                                 std::string_view source);
engine::GameObject* BuildBomb(const nlohmann::json& d, engine::GameObject* parent, std::string_view source);
engine::GameObject* BuildExplosion(const nlohmann::json& d, engine::GameObject* parent,
                                   std::string_view source);
// Scene objects (not templates): the monster's warning line and the eclipse mask, both hidden.
engine::GameObject* BuildWarningLine(const nlohmann::json& monster, engine::GameObject* parent);
engine::GameObject* BuildEclipseMask(const nlohmann::json& d, engine::GameObject* camera);

// Adds a ShieldGain to a fish template from its descriptor's "shieldGain" (nothing without one).
void AddShieldGain(engine::GameObject* model, const nlohmann::json& d, std::string_view source);
// Followers from Models/FishSmalls into the catalogue, and the shield skill onto the skins whose
// descriptors carry one. Both leave what is already there alone.
void LoadFishSmalls(Catalogues& catalogues);
void AddShieldGains(Catalogues& catalogues);

// Everything the arena's food, buffs and events need, in one call at the end of the scene build:
// the layers, ArenaFood / ArenaBuffs / ArenaEvents on the orchestrator's object (added when
// missing), their templates under an inactive node below templateParent, the warning line under
// world, the eclipse mask on the arena camera (also handed to the orchestrator, which hides them at
// match start and end), the follower catalogue and the shield skills.
void InstallArenaParts(ArenaManager& arena, engine::GameObject* templateParent, engine::GameObject* world);

}  // namespace HazardTemplates
