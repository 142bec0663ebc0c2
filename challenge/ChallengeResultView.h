#pragma once
// The result of a challenge stage: won or failed, the objective, the challenge's progress and its
// reward weapon; the next stage, a replay, a skip for a rewarded ad (never for the last two
// stages), the shop, the challenge list and home.
//
// Every button waits while the dialog opens or closes, so a double tap on play prepares one stage.
// A close that only hid the dialog would leave the player on an idle arena: it goes home as well.
#include <array>
#include <string>

#include "engine/ui/graphic.h"
#include "shell/Popup.h"

class ChallengeResultView : public Popup {
public:
    static constexpr const char* TEXT_WON = "Stage Completed";
    static constexpr const char* TEXT_FAILED = "Stage Failed";
    static constexpr const char* TOAST_SKIPPED = "Stage skipped!";
    // A failed stage below this progress may be skipped: the last two never are.
    static constexpr int LAST_SKIPPABLE = 7;

    engine::Ref<engine::Button> _btnChallengeSelect;
    engine::Ref<engine::Button> _btnReplay;
    engine::Ref<engine::Button> _btnNextStage;
    engine::Ref<engine::Button> _btnSkip;
    engine::Ref<engine::Button> _btnShop;
    engine::Ref<engine::Button> _btnHome;
    engine::Ref<engine::Text> _textObjective;
    std::array<std::string, 2> _listFrameResult;  // frame pictures: 0 failed, 1 won
    engine::Ref<engine::Image> _icResult;         // the frame shown
    engine::Ref<engine::Image> _imgReward;        // the challenge's reward weapon
    engine::Ref<engine::Image> _progressBar;      // fill 0-1
    engine::Ref<engine::Text> _textProgress;      // "3/10"
    engine::Ref<engine::Text> _textResult;        // the title

    ChallengeResultView() = default;
    ChallengeResultView(const ChallengeResultView&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Called before the dialog opens.
    void SetChallengeState(bool isWin);
    void OnFadeIn() override;

    void OnClickPlay(bool isReplay);
    void OnClickSkip();
    void OnClickShop();
    void OnClickChallenge();
    void OnClickHome();
    void OnClickHide() override;

    bool IsWin() const { return _isWin; }

private:
    void Close();
    bool _isWin = false;
};
