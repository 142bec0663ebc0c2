#pragma once
// The factories that turn the descriptors of content/Models into template object trees: the code
// equivalent of prefabs. Every builder takes a parsed descriptor (an object; anything else counts as
// empty), fills what it says over the template defaults, logs fields of the wrong kind and builds a
// working template whatever it was given, so item numbers never shift because of one bad file.
//
// Frames: art faces right (+x is the snout); a fish model's own frame faces up (heading 0), so the
// art sits under a "Body" node turned a quarter turn. Sizes are world units at model scale 1.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace Templates {

// The descriptor at a resource path ("Models/Fishes/07_lanternfish"), or nothing (logged) when the
// file is missing or is not a JSON object.
std::optional<nlohmann::json> ReadDescriptor(std::string_view resourcePath);

// A fish skin or a boss: PlayerModel on the root, body art with the swim animation, the body
// collider (tag and layer "Model"), the weapon, trail and crown slots, and the shield bubble.
engine::GameObject* BuildFishModel(const nlohmann::json& d, engine::GameObject* parent,
                                   std::string_view source);
// One level of a weapon family: Weapon and its trigger (layer "Weapon") on the root, the picture,
// and the head column node.
engine::GameObject* BuildWeapon(const nlohmann::json& d, engine::GameObject* parent, std::string_view source);
// A trail: Trail on the root with a normal and (for particle trails) a boost emitter.
engine::GameObject* BuildTrail(const nlohmann::json& d, engine::GameObject* parent, std::string_view source);
// The collected head: FishHead with one picture per skin.
engine::GameObject* BuildFishHead(const nlohmann::json& d, engine::GameObject* parent,
                                  std::string_view source);
// A blood splash: a burst of drops and a stain that fades.
engine::GameObject* BuildBlood(const nlohmann::json& d, engine::GameObject* parent, std::string_view source);
// The off-screen arrow: Indicator with its two pictures.
engine::GameObject* BuildIndicator(const nlohmann::json& d, engine::GameObject* parent,
                                   std::string_view source);

// The name tag a fish carries (not turned with the model): ItemPlayerInfo, its name and flag.
engine::GameObject* BuildNameTag(engine::GameObject* fish, bool isBoss);
// The player's own fish: rigid body, Player (set as the player's), PlayerController and name tag.
// The controller's scene references (joystick, arrow, boost bar) are wired by the scene builder.
engine::GameObject* BuildPlayerFish(engine::GameObject* parent, float normalSpeed, float boostSpeed);

}  // namespace Templates
