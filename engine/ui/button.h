#pragma once
// Clickable controls: the shared pressed/disabled feedback (Selectable), buttons and toggles.
#include <functional>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    Selectable() = default;
    Selectable(const Selectable& other);

    void OnCloned(const CloneMap& map) override;
    void OnDisable() override;
    void LateUpdate() override;

    // Own flag and every alpha group above.
    bool IsInteractable() const;
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }

    // The graphic that shows the state; the first graphic of the object when not set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _targetGraphic.Reset(g); }
    Color PressedTint() const { return _pressedTint; }
    void SetPressedTint(Color c) { _pressedTint = c; }
    Color DisabledTint() const { return _disabledTint; }
    void SetDisabledTint(Color c) { _disabledTint = c; }
    // Scale of the object while held (1 for none).
    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float s) { _pressedScale = s; }
    bool IsPressed() const { return _pressed && _inside; }
    // What a press by the keyboard or a controller does (a click, a flip, an edit); nothing here.
    virtual void Submit() {}

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerInside(bool inside) override { _inside = inside; }

protected:
    void ApplyLook();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    float _pressedScale = 0.95f;
    bool _pressed = false;
    bool _inside = false;
};

class Button : public Selectable {
public:
    using Action = std::function<void()>;

    void AddListener(Action fn) { _onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { _onClick.clear(); }
    size_t ListenerCount() const { return _onClick.size(); }
    // Played before the listeners run (the game's button sound).
    void SetClickSound(Action fn) { _clickSound = std::move(fn); }

    // Does what a click does, when interactable.
    void Click();
    void OnPointerClick(PointerEventData&) override { Click(); }
    void Submit() override { Click(); }

private:
    std::vector<Action> _onClick;
    Action _clickSound;
};

class Toggle : public Selectable {
public:
    using Action = std::function<void(bool)>;

    void OnCloned(const CloneMap& map) override;
    void Start() override { ShowGraphic(); }

    bool IsOn() const { return _isOn; }
    // Notifies the listeners when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void AddListener(Action fn) { _onValueChanged.push_back(std::move(fn)); }
    void RemoveAllListeners() { _onValueChanged.clear(); }

    // Shown while on (a check mark).
    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData&) override;
    void Submit() override;

private:
    void ShowGraphic();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    std::vector<Action> _onValueChanged;
};

}  // namespace engine
