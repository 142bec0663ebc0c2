#pragma once
// The 3-2-1 overlay after a revive by advertisement: the game stands still (time scale 0) while it
// counts down in real time, then runs again and the overlay goes away. Deactivated early, it stops
// counting and leaves the time scale as it was.
#include "engine/scene/scene.h"

namespace engine {
class Text;
}

class ResumeBlock : public engine::Component {
public:
    static constexpr int COUNT_FROM = 3;
    static constexpr float STEP = 1.0f;  // real seconds per number

    engine::Ref<engine::Text> _textTime;  // the countdown label

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

    engine::Routine StartCountDown();
};
