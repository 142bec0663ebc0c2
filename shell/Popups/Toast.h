#pragma once
// A short floating message: it pops, rises and fades, then destroys itself.
#include <string>

#include "engine/scene/scene.h"

namespace engine {
class AlphaGroup;
class Text;
}  // namespace engine

class Toast : public engine::Component {
public:
    static constexpr float POP_SCALE = 1.3f;
    static constexpr float POP_DURATION = 0.25f;
    static constexpr float FADE_DURATION = 0.5f;
    static constexpr float DESTROY_SLACK = 0.1f;

    float _duration = 3;  // seconds on screen
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::AlphaGroup> _canvasGroup;

    // Shows mess for `time` seconds of real time while the toast rises by `height` units.
    void ShowToast(const std::string& mess, float height, float time);

    void OnCloned(const engine::CloneMap& map) override;
};
