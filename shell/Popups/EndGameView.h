#pragma once
// The arena results. A scene object rather than a created dialog; its rank, kills, heads and level
// bar come with the results.
#include "shell/Popup.h"

class EndGameView : public Popup {
public:
    // Fills the dialog; called right after it opens.
    void ShowPlayerResult() {}

    void OnClickHide() override {
        if (!_isAllowClick) return;
        PlayButtonSound();
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};
