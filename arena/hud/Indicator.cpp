#include "arena/hud/Indicator.h"

#include <algorithm>

#include "arena/hud/CameraFollow.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;

void Indicator::OnCloned(const engine::CloneMap& map) {
    map.Remap(_img);
}

void Indicator::SetInfoIndicator(int type) {
    if (_img) _img->SetSprite(_listSprite[type != 0 ? 1 : 0]);
}

bool PlaceIndicator(GameObject* indicator, const engine::Collider2D* collider, const CameraFollow* camera,
                    bool turn) {
    if (!indicator) return true;
    if (!collider) {
        Log::Info("No Collider");
        return true;
    }
    if (!camera) {
        indicator->SetActive(false);
        return true;
    }
    const Vec2 c = camera->GetTransform().Position().xy();
    Vec2 p = collider->ClosestPoint(c);
    const bool visible = camera->CheckIsEnterCamera(p, 0);
    indicator->SetActive(!visible);
    const float w = camera->_camWidth, h = camera->_camHeight;
    p.x = std::clamp(p.x, c.x - w, c.x + w);
    p.y = std::clamp(p.y, c.y - h, c.y + h);
    engine::Transform& t = indicator->GetTransform();
    t.SetPosition({p.x, p.y, 0});
    if (!turn) return visible;
    const bool right = p.x == c.x + w, left = p.x == c.x - w;
    const bool top = p.y == c.y + h, bottom = p.y == c.y - h;
    if (right && top)
        t.SetRotation(-45);
    else if (right && bottom)
        t.SetRotation(-135);
    else if (left && top)
        t.SetRotation(45);
    else if (left && bottom)
        t.SetRotation(135);
    else if (right)
        t.SetRotation(-90);
    else if (left)
        t.SetRotation(90);
    else if (top)
        t.SetRotation(0);
    else if (bottom)
        t.SetRotation(180);
    return visible;
}
