#pragma once
// The victory picture when the match clock runs out: it pops open, plays its animation for four
// seconds of real time, shrinks away, and after an interstitial hands over to the results.
#include "engine/scene/routine.h"
#include "shell/Popup.h"

namespace engine {
class SkeletalAnimation;
}

class WinView : public Popup {
public:
    static constexpr const char* ANIMATION = "anim 1";
    static constexpr float ANIMATION_DELAY = 0.3f;  // real seconds
    static constexpr float SHOW_TIME = 4.0f;

    engine::Ref<engine::SkeletalAnimation> _animation;

    WinView() = default;
    WinView(const WinView&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnShow() override;
    engine::Routine ShowWinEffect();
};
