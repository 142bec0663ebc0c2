#pragma once
// The three seconds before an arena match. The rows of opponents and the hand-over to the arena
// come with the matchmaking screen.
#include "shell/Popup.h"

class MatchMakingView : public Popup {
public:
    // Fills the rows and starts the hand-over; called before the dialog opens.
    void StartMatchMaking() {}

    void OnClickHide() override {
        if (!_isAllowClick) return;
        OnFadeOut([this] { AllowClickAndHide(); });
    }
};
