#include "engine/render/culling_group.h"

#include <algorithm>
#include <cmath>

namespace engine {

CullingGroup::~CullingGroup() {
    // A group that goes with its object finds the children already gone; one removed on its own
    // hands its subtree back to the group above. A scene being torn down frees its objects in no
    // order, so nothing is walked then.
    GameObject* obj = GetGameObject();
    if (obj && obj->_ownCullGroup == this && !obj->GetScene()->TearingDown()) obj->SetOwnCullGroup(nullptr);
}

void CullingGroup::OnAttached() {
    // The first group on an object is the one that counts.
    if (!GetGameObject()->_ownCullGroup) GetGameObject()->SetOwnCullGroup(this);
}

bool CullingGroup::WorkOutVisible(const Rect& view, uint64_t frame) const {
    _frame = frame;
    if (!Enabled() || !(_radius >= 0) || !std::isfinite(_radius)) {
        _visible = true;
        return true;
    }
    const Vec2 c = GetTransform().WorldFrame().o;
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
        _visible = true;  // let the renderables' own tests decide
        return true;
    }
    // Distance from the centre to the rect, against the radius.
    const float dx = std::max({view.x - c.x, 0.0f, c.x - (view.x + view.w)});
    const float dy = std::max({view.y - c.y, 0.0f, c.y - (view.y + view.h)});
    _visible = dx * dx + dy * dy <= _radius * _radius;
    return _visible;
}

}  // namespace engine
