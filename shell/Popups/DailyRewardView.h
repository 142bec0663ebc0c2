#pragma once
// The lucky wheel. The wheel, its spins and its prizes come with the lucky wheel.
#include "shell/Popup.h"

class DailyRewardView : public Popup {
public:
    void OnClickHide() override {
        if (!_isAllowClick) return;
        PlayButtonSound();
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};
