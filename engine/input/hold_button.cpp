#include "engine/input/hold_button.h"

#include "engine/input/input.h"

namespace engine {

void HoldButton::Update() {
    if (!_keyboard) return;
    const Input& in = Input::Instance();
    // Each source reports its own presses, so a key and a finger together start twice and end twice,
    // exactly as their events come.
    for (KeyCode k : _keys) {
        if (k == KeyCode::Unknown) continue;
        if (in.GetKeyDown(k)) OnStartHold();
        if (in.GetKeyUp(k)) OnReleaseHold();
    }
    if (in.GetGamepadButtonDown(GamepadButton::South)) OnStartHold();
    if (in.GetGamepadButtonUp(GamepadButton::South)) OnReleaseHold();
}

void HoldButton::OnPointerDown(PointerEventData& e) {
    if (_heldPointer != NONE) return;  // a second finger on a held button changes nothing
    _heldPointer = e.pointerId;
    OnStartHold();
}

void HoldButton::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != _heldPointer) return;
    _heldPointer = NONE;
    OnReleaseHold();
}

void HoldButton::OnPointerInside(bool inside) {
    if (inside || !_releaseOnExit || _heldPointer == NONE) return;
    _heldPointer = NONE;
    OnReleaseHold();
}

void HoldButton::Run(const std::vector<Action>& actions) {
    std::vector<Action> copy = actions;
    for (auto& fn : copy)
        if (fn) fn();
}

void HoldButton::OnStartHold() {
    Run(_startHold);
}
void HoldButton::OnReleaseHold() {
    Run(_releaseHold);
}

}  // namespace engine
