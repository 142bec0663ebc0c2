#pragma once
// The result of a challenge stage. Its progress, reward and buttons come with the challenge
// screens; for now it shows whether the stage was won. It leaves without an animation.
#include "engine/ui/graphic.h"
#include "shell/Popup.h"
#include "shell/UIManager.h"

class ChallengeResultView : public Popup {
public:
    static constexpr const char* TEXT_WON = "Stage Completed";
    static constexpr const char* TEXT_FAILED = "Stage Failed";

    engine::Ref<engine::Text> _textResult;  // the result title

    // Called before the dialog opens.
    void SetChallengeState(bool isWin) {
        if (engine::Text* t = _textResult.Get()) t->SetText(isWin ? TEXT_WON : TEXT_FAILED);
    }

    // Hiding the result alone would leave the player on an idle arena: it goes home as well.
    void OnClickHide() override {
        if (!_isAllowClick) return;
        PlayButtonSound();
        GetGameObject()->SetActive(false);
        if (UIManager* ui = UIManager::Find()) ui->ShowMainView(true);
    }

    void OnCloned(const engine::CloneMap& map) override {
        Popup::OnCloned(map);
        map.Remap(_textResult);
    }
};
