#pragma once
// The challenge list. Its cards come with the challenge screens.
#include "shell/Popup.h"

class SelectChallengeView : public Popup {
public:
    void OnClickHide() override {
        if (!_isAllowClick) return;
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};
