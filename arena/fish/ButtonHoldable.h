#pragma once
// The boost button: held by a pointer, by its keys (the player's boost binding) or a pad's south
// button, it boosts.
// Its two event slots are the hold button's listener lists: OnStartHold and OnReleaseHold.
#include <functional>

#include "core/KeyBindings.h"
#include "engine/input/hold_button.h"

class ButtonHoldable : public engine::HoldButton {
public:
    void Awake() override {
        KeyBindings::EnsureLoaded();
        KeyBindings::Apply(*this);
    }
    // Binds the two slots (the match HUD binds them to StartBoost and EndBoost).
    void Bind(std::function<void()> onStartHold, std::function<void()> onReleaseHold) {
        AddStartHoldListener(std::move(onStartHold));
        AddReleaseHoldListener(std::move(onReleaseHold));
    }
};
