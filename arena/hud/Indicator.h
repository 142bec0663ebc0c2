#pragma once
// The arrow at the edge of the view that points at a fish (or a hazard) off screen.
#include <array>
#include <string>

#include "engine/core/engine.h"

class CameraFollow;
namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

class Indicator : public engine::Component {
public:
    std::array<std::string, 2> _listSprite;  // 0: an ordinary fish, 1: a danger
    engine::Ref<engine::SpriteRenderer> _img;

    Indicator() = default;
    Indicator(const Indicator&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void SetInfoIndicator(int type);
};

// Places an off-screen arrow: shown only while the collider's nearest point to the camera centre is
// out of view, clamped to the view's edge, and (when turn is set) turned by the edge or corner it
// sits on. Returns whether the marked object is in view (true without a camera, which hides it).
bool PlaceIndicator(engine::GameObject* indicator, const engine::Collider2D* collider,
                    const CameraFollow* camera, bool turn);
