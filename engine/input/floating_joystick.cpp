/*
 * Turns a pointer, or a pad and keys while no pointer is held, into one deflection and moves the
 * graphics to match. OnPointerDown claims a pointer in _pointerId, Follow turns its moves into
 * _input, and OnPointerUp lets it go; Update stands aside meanwhile. _virtualActive remembers
 * whether pad or keys were steering, so that Update runs the touch hooks on a change and not each
 * frame.
 */
#include "engine/input/floating_joystick.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/alpha_group.h"

namespace engine {

// Copies the setup but not the live touch, so a copy made mid-touch starts with no pointer and
// zero input. A new setting must be added to this list, or copies fall back to its default.
FloatingJoystick::FloatingJoystick(const FloatingJoystick& o)
    : Component(o),
      PointerHandler(o),
      _base(o._base),
      _handle(o._handle),
      _restPosition(o._restPosition),
      _handleRange(o._handleRange),
      _deadZone(o._deadZone),
      _idleAlpha(o._idleAlpha),
      _keyboard(o._keyboard),
      _steerKeys(o._steerKeys),
      _onTouchDown(o._onTouchDown),
      _onTouchUp(o._onTouchUp),
      _onReset(o._onReset),
      _regionSet(o._regionSet),
      _restKnown(o._restKnown) {}

void FloatingJoystick::Awake() {
    if (_regionSet) return;  // a copy keeps its template's region
    SetRegion({0, 0}, {0.5f, 1});
}

void FloatingJoystick::SetRegion(Vec2 anchorMin, Vec2 anchorMax) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = GetGameObject()->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    // With no extra size or offset the rect is exactly its anchors: 0 to 0.5 covers the left 400
    // of a parent 800 wide.
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    _regionSet = true;
}

void FloatingJoystick::Start() {
    // A copy that brought a known rest position skips this, since its base may have been cloned
    // while displaced by a touch.
    if (_base && !_restKnown) {
        _restPosition = _base->AnchoredPosition();
        _restKnown = true;
    }
    ShowActive(IsTouched() || _virtualActive);
}

void FloatingJoystick::OnCloned(const CloneMap& map) {
    // Until this runs, both references still name the template's graphics.
    map.Remap(_base);
    map.Remap(_handle);
}

void FloatingJoystick::SetBase(RectTransform* base) {
    _base.Reset(base);
    if (base) {
        _restPosition = base->AnchoredPosition();
        _restKnown = true;
    }
}

float FloatingJoystick::Radius() const {
    // A base 200 wide with range 1 gives 100. A width of zero uses the fallback, because Follow
    // divides by this radius.
    float half = _base ? _base->Size().x * 0.5f : FALLBACK_RADIUS;
    return (half > 0 ? half : FALLBACK_RADIUS) * _handleRange;
}

Vec2 FloatingJoystick::VirtualDirection() const {
    if (!_keyboard) return {};
    const Input& in = Input::Instance();
    Vec2 stick = in.LeftStick();
    // The first source with any deflection wins; they are not added up. The stick keeps its
    // length, so a half push steers at half strength.
    if (stick.SqrLength() > 0) return stick;
    auto pad = [&](GamepadButton b) { return in.GetGamepadButton(b) ? 1.0f : 0.0f; };
    const Vec2 dpad{pad(GamepadButton::DPadRight) - pad(GamepadButton::DPadLeft),
                    pad(GamepadButton::DPadUp) - pad(GamepadButton::DPadDown)};
    // A diagonal (1, 1) is about 1.41 long; normalising gives about 0.71 on each axis, no stronger
    // than a straight push.
    if (dpad.SqrLength() > 0) return dpad.Normalized();
    auto held = [&](const std::vector<KeyCode>& keys) {
        for (KeyCode k : keys)
            if (k != KeyCode::Unknown && in.GetKey(k)) return 1.0f;
        return 0.0f;
    };
    const SteerKeys& k = _steerKeys;
    // Opposite directions cancel out, and two keys held for the same direction count once.
    Vec2 v{held(k.right) - held(k.left), held(k.up) - held(k.down)};
    return v.Normalized();
}

Vec2 FloatingJoystick::Direction() const {
    // The dead zone tests the length, not each axis, and does not rescale: at 0.1, a length of
    // 0.09 reads as zero and 0.11 stays 0.11.
    if (IsTouched()) return _input.Length() < _deadZone ? Vec2{} : _input;
    if (!IsActiveAndEnabled()) return {};
    return VirtualDirection();
}

void FloatingJoystick::Update() {
    if (IsTouched()) return;
    Vec2 v = VirtualDirection();
    bool active = v.SqrLength() > 0;
    if (active != _virtualActive) {
        _virtualActive = active;
        if (active) {
            PlaceHandle(v);
            ShowActive(true);
            OnTouchDown();
        } else {
            PlaceHandle({});
            ShowActive(false);
            OnTouchUp();
        }
    } else if (active) {
        PlaceHandle(v);
    }
}

void FloatingJoystick::OnPointerDown(PointerEventData& e) {
    if (IsTouched()) return;  // one finger steers; others are ignored
    _pointerId = e.pointerId;
    // Follow measures from this point, so the press itself steers nowhere, and it works without a
    // base.
    _baseCanvas = e.position;
    if (RectTransform* b = _base.Get()) b->SetCanvasPosition(e.position);
    _input = {};
    PlaceHandle({});
    ShowActive(true);
    // Keys already steering: the touch continues that steering rather than starting anew.
    bool continuing = _virtualActive;
    // Keys still held when the finger lifts count as a new start: OnTouchUp runs, then the next
    // Update calls OnTouchDown.
    _virtualActive = false;
    if (!continuing) OnTouchDown();
}

void FloatingJoystick::OnPointerMove(PointerEventData& e) {
    // Also drops moves of a finger that Reset() or OnDisable() let go, as _pointerId is then
    // NO_POINTER.
    if (e.pointerId != _pointerId) return;
    Follow(e.position);
}

void FloatingJoystick::Follow(Vec2 p) {
    float scale = 1.0f;
    if (RectTransform* b = _base.Get()) scale = std::fabs(b->Frame().scale.x);
    // The radius is in the base's own units and p in canvas units: at scale 2, a radius of 100
    // needs 200 on the canvas. A scale near zero counts as 1 to keep the division sound.
    float r = Radius() * (scale > 1e-4f ? scale : 1.0f);
    Vec2 v = (p - _baseCanvas) / r;
    // Past the edge only the direction counts: (3, 4) becomes (0.6, 0.8).
    if (v.Length() > 1.0f) v = v.Normalized();
    _input = v;
    PlaceHandle(v);
}

void FloatingJoystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != _pointerId) return;
    // Released before the hook runs, so OnTouchUp already sees an untouched stick.
    _pointerId = NO_POINTER;
    _input = {};
    PlaceHandle({});
    if (RectTransform* b = _base.Get()) b->SetAnchoredPosition(_restPosition);
    ShowActive(false);
    OnTouchUp();
}

void FloatingJoystick::Reset() {
    _pointerId = NO_POINTER;
    _input = {};
    // No OnTouchUp follows. Keys still held start over at the next Update, with OnTouchDown.
    _virtualActive = false;
    PlaceHandle({});
    if (RectTransform* b = _base.Get()) b->SetAnchoredPosition(_restPosition);
    ShowActive(false);
    OnReset();
}

void FloatingJoystick::OnDisable() {
    // Hidden mid-touch: let go without telling anyone; the finger's later events are ignored.
    _pointerId = NO_POINTER;
    _input = {};
    _virtualActive = false;
    PlaceHandle({});
}

void FloatingJoystick::PlaceHandle(Vec2 input) {
    if (RectTransform* h = _handle.Get()) h->SetAnchoredPosition(input * Radius());
}

void FloatingJoystick::ShowActive(bool active) {
    RectTransform* b = _base.Get();
    if (!b) return;
    auto* group = b->GetComponent<AlphaGroup>();
    // A group already on the base keeps its own raycast setting.
    if (!group) {
        group = b->GetGameObject()->AddComponent<AlphaGroup>();
        // The stick's own pictures never stand between a finger and the region.
        group->SetBlocksRaycasts(false);
    }
    group->SetAlpha(active ? 1.0f : _idleAlpha);
}

void FloatingJoystick::Run(const std::vector<Action>& actions) {
    // An action may add to or clear its own list, which would break a loop over it; such changes
    // count from the next run.
    std::vector<Action> copy = actions;
    for (auto& fn : copy)
        if (fn) fn();
}

// An override that does not call this one silences its callback list; the same goes for the two
// hooks below.
void FloatingJoystick::OnTouchDown() {
    Run(_onTouchDown);
}
void FloatingJoystick::OnTouchUp() {
    Run(_onTouchUp);
}
void FloatingJoystick::OnReset() {
    Run(_onReset);
}

}  // namespace engine
