#pragma once
// The revive offer after the player's fish was killed: a few seconds to watch a rewarded ad and
// come back into the same match. The ring empties and turns from the start colour to the end
// colour as the time runs out; the decline button only appears for the last seconds. In the arena
// the dialog names the killer ("Revenge!!!"); in a challenge it just offers to continue.
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "shell/Popup.h"

namespace engine {
class Button;
}

class ReviveView : public Popup {
public:
    static constexpr float NO_THANKS_TIME = 2.5f;  // the decline button shows from here on
    static constexpr const char* TEXT_CONTINUE = "Continue";
    static constexpr const char* TEXT_REVENGE = "Revenge!!!";

    float _timeLeft = 0;
    engine::Ref<engine::Text> _lbTime;        // the seconds shown
    engine::Ref<engine::Text> _lbKiller;      // the killer's name
    engine::Ref<engine::Image> _imgFlag;      // the killer's flag
    engine::Ref<engine::Image> _rectFill;     // the ring that empties
    engine::Ref<engine::GameObject> _layout;  // the row of flag and name
    bool _isCountDown = false;
    float _totalTime = 0;
    engine::Color _startColor{0.35f, 0.85f, 0.30f, 1};  // full time
    engine::Color _endColor{0.92f, 0.20f, 0.18f, 1};    // no time
    engine::Ref<engine::GameObject> _btnNoThanks;       // the decline button
    engine::Ref<engine::Text> _lbBtnRevive;             // the revive button's label
    engine::Ref<engine::GameObject> _textSlayer;        // the slayer line, arena only
    engine::Ref<engine::Button> _btnRevive;             // wired to OnClickRevive

    // Opens the offer for `time` seconds.
    void StartTimer(float time);
    void OnClickRevive();
    // The time ran out or the player declined: the match is lost.
    void OnTimeOut();
    // Fades out; clicks come back once it is hidden.
    void OnClickHide() override;

    void Awake() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

    // start..end by t, channel by channel in 8 bits, as the ring shows it.
    static engine::Color BlendColor(engine::Color start, engine::Color end, float t);

private:
    void ShowFill(float ratio);
    void SetSlayerLine();
    // The rewarded ad paid out: back into the match.
    void OnRevived();

    bool _isOfferOpen = false;  // between StartTimer and the decision, which is taken once
};
