#include "arena/match/ArenaBorder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/hud/CameraFollow.h"
#include "core/GameLog.h"
#include "engine/render/sprite_renderer.h"

using engine::GameObject;
using engine::Vec2;
using nlohmann::json;

namespace ArenaBorder {

namespace {

float Num(const json& d, const char* key, float def) {
    auto it = d.find(key);
    return it != d.end() && it->is_number() ? it->get<float>() : def;
}

bool Pair(const json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
}

// One side: tiles along the edge line, turned so the picture's water side faces the arena. `along`
// runs over [from, to]; `inward` is the unit direction into the arena.
void LaySide(GameObject* root, const std::string& name, Vec2 onEdge, Vec2 along, Vec2 inward, float from,
             float to, float rotation) {
    auto& eng = engine::Engine::Current();
    GameObject* side = eng.CreateGameObject(name, root);
    const int count = std::max(1, static_cast<int>(std::ceil((to - from) / TILE_LENGTH)));
    const float step = (to - from) / static_cast<float>(count);
    // The picture's centre lies this far outside the edge line.
    const float out = EDGE_LINE - TILE_DEPTH * 0.5f;
    for (int i = 0; i < count; ++i) {
        const float s = from + step * (static_cast<float>(i) + 0.5f);
        const Vec2 at = onEdge + along * s - inward * out;
        GameObject* tile = eng.CreateGameObject("Wall", side);
        tile->GetTransform().SetPosition({at.x, at.y, 0});
        tile->GetTransform().SetLocalRotation(rotation);
        auto* sr = tile->AddComponent<engine::SpriteRenderer>(std::string(WALL_SPRITE));
        // A hair longer than the step, so no seam opens between tiles.
        sr->SetSize({step + 0.02f, TILE_DEPTH});
        sr->SetSortingOrder(SORTING_ORDER);
    }
}

}  // namespace

Edges ReadEdges(const json& map) {
    Edges e;
    const json arena = map.value("arena", json::object());
    const float hw = std::fabs(Num(arena, "halfWidth", 40)), hh = std::fabs(Num(arena, "halfHeight", 24));
    e = {-hw, hw, -hh, hh};
    for (const json& b : map.value("borders", json::array())) {
        if (!b.is_object() || !Pair(b.value("center", json())) || !Pair(b.value("size", json()))) continue;
        const float cx = b["center"][0].get<float>(), cy = b["center"][1].get<float>();
        const float sx = std::fabs(b["size"][0].get<float>()), sy = std::fabs(b["size"][1].get<float>());
        if (sx >= sy) {  // runs along x: the top or the bottom
            if (cy > 0)
                e.top = cy - sy * 0.5f;
            else
                e.bottom = cy + sy * 0.5f;
        } else if (cx > 0) {
            e.right = cx - sx * 0.5f;
        } else {
            e.left = cx + sx * 0.5f;
        }
    }
    if (!(e.left < e.right) || !(e.bottom < e.top)) {
        GameLog::Warning("Arena border: the map's borders leave no room inside; its arena size is used");
        e = {-hw, hw, -hh, hh};
    }
    return e;
}

GameObject* Build(GameObject* parent, const json& map, CameraFollow* camera) {
    const Edges e = ReadEdges(map);
    GameObject* root = engine::Engine::Current().CreateGameObject("ArenaBorder", parent);
    // The sides first, the top and bottom over them; each reaches across the corners.
    const float reach = EDGE_LINE;
    LaySide(root, "Left", {e.left, 0}, {0, 1}, {1, 0}, e.bottom - reach, e.top + reach, 90);
    LaySide(root, "Right", {e.right, 0}, {0, 1}, {-1, 0}, e.bottom - reach, e.top + reach, -90);
    LaySide(root, "Bottom", {0, e.bottom}, {1, 0}, {0, 1}, e.left - reach, e.right + reach, 180);
    LaySide(root, "Top", {0, e.top}, {1, 0}, {0, -1}, e.left - reach, e.right + reach, 0);
    if (camera) camera->_borderReveal = REVEAL;
    return root;
}

}  // namespace ArenaBorder
