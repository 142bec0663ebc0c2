#pragma once
// The boost button: held by a pointer, by its keys (the player's boost binding) or a pad's south
// button, it boosts. Its two event slots are the hold button's listener lists: OnStartHold and
// OnReleaseHold. A hold that starts while a dialog is open belongs to the dialog (the pad's south
// button pressing resume), so it boosts nothing; a release always goes through.
#include <functional>

#include "engine/input/hold_button.h"

class ButtonHoldable : public engine::HoldButton {
public:
    void Awake() override;
    void OnStartHold() override;

    // Binds the two slots (the match HUD binds them to StartBoost and EndBoost).
    void Bind(std::function<void()> onStartHold, std::function<void()> onReleaseHold) {
        AddStartHoldListener(std::move(onStartHold));
        AddReleaseHoldListener(std::move(onReleaseHold));
    }
};
