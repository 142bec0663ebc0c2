#pragma once
// The on-screen stick. Its object's rect is the touch region (the left half of the canvas unless
// changed); where a finger or the mouse goes down in it, the base jumps to that point and the
// handle follows the pointer within the range. Horizontal()/Vertical() give the deflection in
// [-1, 1] (y up), zero inside the dead zone.
//
// Without a pointer on it, keys (WASD and the arrow keys unless the game sets others) and a game
// controller's left stick or d-pad steer through the same axes; starting and stopping to steer that way
// counts as touching down and lifting.
//
// The region is a raycast target like any UI element, but it gives way: a button under it (drawn
// before or after it) takes the press, and whatever draws after it (dialogs) takes the pointer
// first. Pointers it holds do not count as "over the UI".
//
// The game adds its behaviour in a subclass (OnTouchDown, OnTouchUp, OnReset run after the stick's
// own handling) or through the callback lists.
#include <functional>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class FloatingJoystick : public Component, public PointerHandler {
public:
    using Action = std::function<void()>;

    FloatingJoystick() = default;
    FloatingJoystick(const FloatingJoystick& other);

    void Awake() override;
    void Start() override;
    void OnCloned(const CloneMap& map) override;
    void OnDisable() override;
    void Update() override;

    // Axes of this frame: the touch when one is on the stick, else the pad's stick, else the keys.
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vec2 Direction() const;
    bool IsTouched() const { return _pointerId != NO_POINTER; }

    // The stick's graphics: the base (moved to the touch) and the handle, a child of the base.
    RectTransform* Base() const { return _base.Get(); }
    void SetBase(RectTransform* base);
    RectTransform* Handle() const { return _handle.Get(); }
    void SetHandle(RectTransform* handle) { _handle.Reset(handle); }
    // Where the base sits while idle: its position when it was set or when the stick started.
    Vec2 RestPosition() const { return _restPosition; }
    void SetRestPosition(Vec2 anchored) { _restPosition = anchored; }

    // The touch region as fractions of the parent's rect (the canvas).
    void SetRegion(Vec2 anchorMin, Vec2 anchorMax);
    // Handle travel in units of the base's half width (or of FALLBACK_RADIUS without a base).
    float HandleRange() const { return _handleRange; }
    void SetHandleRange(float r) { _handleRange = r > 0 ? r : 1.0f; }
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float d) { _deadZone = Clamp01(d); }
    float Radius() const;
    // Alpha of the graphics while nothing steers (0 hides them).
    float IdleAlpha() const { return _idleAlpha; }
    void SetIdleAlpha(float a) { _idleAlpha = Clamp01(a); }
    bool KeyboardSteering() const { return _keyboard; }
    void SetKeyboardSteering(bool on) { _keyboard = on; }
    // The keys of each direction (Unknown entries are skipped).
    struct SteerKeys {
        std::vector<KeyCode> up{KeyCode::W, KeyCode::Up};
        std::vector<KeyCode> down{KeyCode::S, KeyCode::Down};
        std::vector<KeyCode> left{KeyCode::A, KeyCode::Left};
        std::vector<KeyCode> right{KeyCode::D, KeyCode::Right};
    };
    const SteerKeys& GetSteerKeys() const { return _steerKeys; }
    void SetSteerKeys(SteerKeys keys) { _steerKeys = std::move(keys); }

    // Input zero, handle centred, base back at rest, any held pointer let go; then OnReset.
    void Reset();

    std::vector<Action>& OnTouchDownActions() { return _onTouchDown; }
    std::vector<Action>& OnTouchUpActions() { return _onTouchUp; }
    std::vector<Action>& OnResetActions() { return _onReset; }

    // ---- pointer ----
    bool CountsAsUi() const override { return false; }
    // A button under the stick's region (a pause button on the left half) takes the press.
    bool YieldsToPresses() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerMove(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    static constexpr float FALLBACK_RADIUS = 100.0f;

protected:
    // Hooks for the game; the defaults run the callback lists.
    virtual void OnTouchDown();
    virtual void OnTouchUp();
    virtual void OnReset();

private:
    static constexpr int NO_POINTER = -1000;
    Vec2 VirtualDirection() const;
    void Follow(Vec2 canvasPoint);
    void PlaceHandle(Vec2 input);
    void ShowActive(bool active);
    static void Run(const std::vector<Action>& actions);

    Ref<RectTransform> _base;
    Ref<RectTransform> _handle;
    Vec2 _restPosition;
    float _handleRange = 1.0f;
    float _deadZone = 0.1f;
    float _idleAlpha = 0.4f;
    bool _keyboard = true;
    SteerKeys _steerKeys;
    std::vector<Action> _onTouchDown, _onTouchUp, _onReset;

    int _pointerId = NO_POINTER;
    Vec2 _input;       // touch deflection, before the dead zone
    Vec2 _baseCanvas;  // base centre while touched
    bool _virtualActive = false;
    bool _regionSet = false;
    bool _restKnown = false;
};

}  // namespace engine
