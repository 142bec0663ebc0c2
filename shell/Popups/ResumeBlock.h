#pragma once
// The 3-2-1 overlay after a revive by advertisement: the game stands still (time scale 0) while it
// counts down in real time, then runs again and the overlay goes away. Deactivated early, it stops
// counting and leaves the time scale as it was.
#include <functional>
#include <optional>

#include "engine/scene/scene.h"

namespace engine {
class Text;
}

class ResumeBlock : public engine::Component {
public:
    static constexpr int COUNT_FROM = 3;
    static constexpr float STEP = 1.0f;  // real seconds per number

    // How far from the screen's middle the words and the number stand, on the side away from the
    // revived fish (canvas units).
    static constexpr float SIDE_X = 560.0f;

    engine::Ref<engine::Text> _textTime;       // the countdown label
    engine::Ref<engine::GameObject> _content;  // the words and the label, moved as one
    // The canvas rect of what must stay in sight (the player's fish); none: the left side.
    std::function<std::optional<engine::Rect>()> _keepClear;

    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

    engine::Routine StartCountDown();
    // Puts the words and the number on the side of the screen away from the fish.
    void PlaceContent();
};
