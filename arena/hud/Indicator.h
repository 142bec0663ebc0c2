#pragma once
// The arrow at the edge of the view that points at a fish (or a hazard) off screen.
#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.h"

class CameraFollow;
namespace engine {
class Collider2D;
class RectTransform;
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

// Gap between a turned arrow's tip and the screen's edge, in arrow sizes.
constexpr float TIP_GAP = 0.12f;

// Places an off-screen arrow: shown only while the collider's nearest point to the view's centre is
// out of view, clamped to the view's edge, and (when turn is set) turned by the edge or corner it
// sits on. The picture stays wholly inside the view: a turned arrow hangs inwards from its tip at
// that point, one that does not turn sits inside the edge; either slides along its edge off the HUD
// rects given below. Returns whether the marked object is in the camera's view test (true without a
// camera, which hides it).
bool PlaceIndicator(engine::GameObject* indicator, const engine::Collider2D* collider,
                    const CameraFollow* camera, bool turn);

// The HUD's plates and buttons the arrows keep clear of (the last list given holds).
void SetIndicatorKeepOut(std::vector<engine::RectTransform*> hud);
