#pragma once
// The banner over the frozen arena when a challenge stage is won: it pops open on real time, plays
// its animation, and fades out by itself 3.4 s later.
#include "engine/scene/routine.h"
#include "shell/Popup.h"

namespace engine {
class SkeletalAnimation;
}

class StageCompleteView : public Popup {
public:
    static constexpr const char* ANIMATION = "animation";
    static constexpr float ANIMATION_DELAY = 0.4f;  // real seconds
    static constexpr float SHOW_TIME = 3.0f;

    engine::Ref<engine::SkeletalAnimation> _animation;

    StageCompleteView() = default;
    StageCompleteView(const StageCompleteView&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnShow() override;
    engine::Routine ShowWinEffect();
    void OnClickHide() override;
};
