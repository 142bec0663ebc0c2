#pragma once
// A circle around an object that holds a whole drawing (a fish with its blade, trail and name tag):
// while the circle lies wholly outside the camera's view, the sprite pass skips every renderable on
// the object and below it without working out where each one is. Off-screen crowds then cost no
// pose folding per sprite, and their transforms are not re-folded only to be thrown away.
//
// The radius is the owner's promise: nothing drawn under the group reaches farther from the
// object's position than that (world units). A group that is switched off culls nothing.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {

class CullingGroup : public Component {
public:
    CullingGroup() = default;
    explicit CullingGroup(float radius) : _radius(radius) {}
    CullingGroup(const CullingGroup& other) : Component(other), _radius(other._radius) {}
    ~CullingGroup() override;

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    // Whether the circle may touch the view (a world rect); worked out once per frame stamp.
    bool MayBeVisible(const Rect& view, uint64_t frame) const {
        if (_frame == frame && frame != 0) return _visible;
        return WorkOutVisible(view, frame);
    }
    // The answer of the last frame drawn (true until one was): what only shows on screen, such
    // as a swimming tail, need not be posed while this is false.
    bool SeenLastFrame() const { return _visible || !Enabled(); }

protected:
    void OnAttached() override;

private:
    bool WorkOutVisible(const Rect& view, uint64_t frame) const;
    float _radius = 5.0f;
    mutable uint64_t _frame = 0;
    mutable bool _visible = true;
};

}  // namespace engine
