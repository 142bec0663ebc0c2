#pragma once
// The arena's visible edge: a reef wall along each side of the playable area, laid out from a map's
// border colliders (the faces that stop the fish), and the camera let to show a strip of it.
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

class CameraFollow;

namespace ArenaBorder {

constexpr const char* WALL_SPRITE = "Sprites/Terrain/reef_wall";
// The wall picture, in world units: its length along the wall, its depth, and the distance from its
// outer side to the edge line its rocks and coral spill over.
constexpr float TILE_LENGTH = 5.12f;
constexpr float TILE_DEPTH = 2.56f;
constexpr float EDGE_LINE = 2.2f;
// How much wall the view shows past the edge line when the fish swims against it.
constexpr float REVEAL = 1.4f;
// Over the sea floor's scenery, under food, trails and fish.
constexpr int SORTING_ORDER = -2;

// The playable rectangle: the inner faces of the map's borders, or its arena half extents (40 x 24
// without them) for the sides no border closes.
struct Edges {
    float left = -40, right = 40, bottom = -24, top = 24;
};
Edges ReadEdges(const nlohmann::json& map);

// Lays the wall around the map's playable rectangle under parent and tells the camera how far past
// the borders it may show. Returns the wall's root.
engine::GameObject* Build(engine::GameObject* parent, const nlohmann::json& map, CameraFollow* camera);

}  // namespace ArenaBorder
