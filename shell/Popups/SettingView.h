#pragma once
// The settings of the home screen. Its three switches come with the small dialogs.
#include "shell/Popup.h"

class SettingView : public Popup {
public:
    // The time scale is left alone: the home screen is never paused.
    void OnClickHide() override {
        if (!_isAllowClick) return;
        PlayButtonSound();
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};
