#pragma once
// The arrow at the edge of the view that points at a fish (or a hazard) off screen.
#include <array>
#include <string>

#include "engine/core/engine.h"

namespace engine {
class SpriteRenderer;
}

class Indicator : public engine::Component {
public:
    std::array<std::string, 2> _listSprite;  // 0: an ordinary fish, 1: a danger
    engine::Ref<engine::SpriteRenderer> _img;

    Indicator() = default;
    Indicator(const Indicator&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void SetInfoIndicator(int type);
};
