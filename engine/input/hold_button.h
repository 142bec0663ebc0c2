#pragma once
// A button that acts while held: a pointer going down on it starts the hold, the pointer going up
// (or being cancelled) ends it. Its keys (the space key unless the game sets others) and a game
// controller's south button do the same, while the button is active. The game derives from it
// (ButtonHoldable) or adds callbacks.
#include <functional>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class HoldButton : public Component, public PointerHandler {
public:
    using Action = std::function<void()>;

    void Update() override;

    void AddStartHoldListener(Action fn) { _startHold.push_back(std::move(fn)); }
    void AddReleaseHoldListener(Action fn) { _releaseHold.push_back(std::move(fn)); }
    std::vector<Action>& StartHoldActions() { return _startHold; }
    std::vector<Action>& ReleaseHoldActions() { return _releaseHold; }

    // Also end the hold when the held pointer slides off the button (off by default: a thumb that
    // drifts while boosting keeps boosting).
    bool ReleaseOnExit() const { return _releaseOnExit; }
    void SetReleaseOnExit(bool on) { _releaseOnExit = on; }
    bool KeyboardEnabled() const { return _keyboard; }
    void SetKeyboardEnabled(bool on) { _keyboard = on; }
    const std::vector<KeyCode>& Keys() const { return _keys; }
    void SetKeys(std::vector<KeyCode> keys) { _keys = std::move(keys); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerInside(bool inside) override;

    // The two hooks; the defaults run the listener lists.
    virtual void OnStartHold();
    virtual void OnReleaseHold();

private:
    static void Run(const std::vector<Action>& actions);

    std::vector<Action> _startHold;
    std::vector<Action> _releaseHold;
    bool _releaseOnExit = false;
    bool _keyboard = true;
    std::vector<KeyCode> _keys{KeyCode::Space};
    int _heldPointer = NONE;
    static constexpr int NONE = -1000;
};

}  // namespace engine
