#pragma once
// The settings of the home screen: the three mute switches the pause dialog also carries.
#include "shell/Popups/SwitchesView.h"

class SettingView : public SwitchesView {
public:
    // The time scale is left alone: the home screen is never paused.
    void OnClickHide() override {
        if (!_isAllowClick) return;
        PlayButtonSound();
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};
