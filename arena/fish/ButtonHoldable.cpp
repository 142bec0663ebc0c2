/*
 * Applies the key bindings once loaded, and filters hold starts by whether a dialog is open.
 */
#include "arena/fish/ButtonHoldable.h"

#include "core/KeyBindings.h"
#include "shell/UIManager.h"

void ButtonHoldable::Awake() {
    KeyBindings::EnsureLoaded();
    KeyBindings::Apply(*this);
}

void ButtonHoldable::OnStartHold() {
    if (const UIManager* ui = UIManager::Find(); ui && ui->TopmostDialog()) return;
    engine::HoldButton::OnStartHold();
}
