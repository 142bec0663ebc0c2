#pragma once
// The boost button: held by a pointer, or by the space key (and a pad's south button), it boosts.
// Its two event slots are the hold button's listener lists: OnStartHold and OnReleaseHold.
#include <functional>

#include "engine/input/hold_button.h"

class ButtonHoldable : public engine::HoldButton {
public:
    // Binds the two slots (the match HUD binds them to StartBoost and EndBoost).
    void Bind(std::function<void()> onStartHold, std::function<void()> onReleaseHold) {
        AddStartHoldListener(std::move(onStartHold));
        AddReleaseHoldListener(std::move(onReleaseHold));
    }
};
