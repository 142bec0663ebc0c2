#pragma once
// One card of the challenge list: the challenge's progress bar and percentage, its lock and its
// completion mark; tapping it starts the challenge's next stage, or says why it cannot.
#include <string>

#include "engine/scene/scene.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class SelectChallengeView;

class ItemChallenge : public engine::Component {
public:
    static constexpr const char* TOAST_LOCKED = "Unlock when you have completed the previous challenge";
    static constexpr const char* TOAST_COMPLETED = "Already completed this challenge";

    engine::Ref<engine::GameObject> _icCompleted;  // completion mark
    engine::Ref<engine::GameObject> _icLock;       // lock mark
    engine::Ref<engine::Image> _progressBar;       // fill 0-1
    engine::Ref<engine::Text> _textProgressBar;    // "30 %"
    int _challengeId = 0;
    engine::Ref<SelectChallengeView> _selectChallengeView;
    engine::Ref<engine::Button> _button;  // the card itself; wired to OnClickChallenge

    ItemChallenge() = default;
    ItemChallenge(const ItemChallenge&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Stages done in this challenge (0-10).
    int GetState() const;
    void UpdateChallengeInfo();
    void OnClickChallenge();

    // "30 %" for progress 3.
    static std::string PercentText(int progress);
};
