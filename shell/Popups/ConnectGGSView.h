#pragma once
// The games-services sign-in offer. Its connect button and spinning light come with the small
// dialogs.
#include "shell/Popup.h"

class ConnectGGSView : public Popup {
public:
    void OnClickHide() override {
        if (!_isAllowClick) return;
        PlayButtonSound();
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};
