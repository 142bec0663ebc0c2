#pragma once
// The pause dialog of a match. The arena sets time scale 0 before opening it; closing gives the
// match its time back before the fade, so the fade itself can run. The sound, music and vibration
// switches and the home button come with the small dialogs.
#include "engine/core/time.h"
#include "shell/Popup.h"

class PauseView : public Popup {
public:
    void OnClickHide() override {
        if (!_isAllowClick) return;
        engine::Time::SetTimeScale(1);
        PlayButtonSound();
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};
