/*
 * Turns pointer events and submits into a pressed or disabled look, button clicks and toggle
 * flips. Selectable keeps the press state and derives tint and scale from it after a press or
 * release and again in LateUpdate. A click or submit takes effect only while the control is active
 * and interactable. Copying a Selectable leaves the press state out, so a clone starts unpressed.
 */
#include "engine/ui/button.h"

#include "engine/ui/alpha_group.h"

namespace engine {

// ---- Selectable ----

Selectable::Selectable(const Selectable& o)
    : Component(o),
      PointerHandler(o),
      _interactable(o._interactable),
      _targetGraphic(o._targetGraphic),
      _pressedTint(o._pressedTint),
      _disabledTint(o._disabledTint),
      _pressedScale(o._pressedScale) {}

void Selectable::OnCloned(const CloneMap& map) {
    map.Remap(_targetGraphic);
}

bool Selectable::IsInteractable() const {
    return _interactable && AlphaGroup::Combined(GetGameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    _inside = true;
    ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyLook();
}

void Selectable::OnDisable() {
    _pressed = false;
    _inside = false;
    ApplyLook();
}

// Polls, because a group above can change, or the pointer can leave, without a call to ApplyLook.
void Selectable::LateUpdate() {
    ApplyLook();
}

void Selectable::ApplyLook() {
    const bool interactable = IsInteractable();
    // Disabled wins over pressed: a control turned off while held loses its pressed scale too.
    if (Graphic* g = TargetGraphic())
        g->SetStateTint(!interactable ? _disabledTint : IsPressed() ? _pressedTint : Color{});
    if (auto* rt = GetComponent<RectTransform>())
        rt->SetVisualScale(interactable && IsPressed() ? _pressedScale : 1.0f);
}

// ---- Button ----

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (_clickSound) _clickSound();
    // A listener may add or remove listeners (or destroy us): run over a copy.
    std::vector<Action> listeners = _onClick;
    for (auto& fn : listeners)
        if (fn) fn();
}

// ---- Toggle ----

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    map.Remap(_graphic);
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic.Reset(g);
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again ends here, so a listener that sets the same value does not
    // recurse.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    // A copy, since a listener that adds another could reallocate the vector under the loop.
    std::vector<Action> listeners = _onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    Submit();
}

void Toggle::Submit() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace engine
