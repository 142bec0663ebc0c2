/*
 * Turns a queue of raw events into held states, one-frame edges and a pointer stream. The Inject
 * calls only append to _queue; BeginFrame first clears last frame's edges, then replays the batch
 * in arrival order through Apply, which updates the held state and derives each edge by comparing
 * with it. Keys, mouse buttons, fingers and pads each keep their own held state, while the left
 * mouse button and the fingers also feed _pointerEvents. Readers therefore see nothing new until
 * the next BeginFrame. Live instances form a chain through _previous, with g_input at its newest
 * end.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/detail/sdl_input.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {
Input* g_input = nullptr;
}  // namespace

Input::Input(Vec2 windowSize) : _windowSize(windowSize) {
    _previous = g_input;
    g_input = this;
}

// Delegates first, so this input is already the current one when the engine receives it as a
// system.
Input::Input(Engine& engine, Vec2 windowSize) : Input(windowSize) {
    _engine = &engine;
    _engine->AddSystem(this);
}

// Leaves g_input alone, so HasInstance stays false while the fallback is in use. It still gets a
// window size, because the coordinate conversions need one.
Input::Input(IdleTag) : _idle(true), _windowSize{1280, 720} {}

Input::~Input() {
    if (_idle) return;
    if (_engine)
        _engine->RemoveSystem(this);
    else if (Engine::HasCurrent())
        Engine::Current().RemoveSystem(this);  // added by hand: never leave a dangling system behind
    // Pads are copied by value into _pads, so Pad has no destructor that closes its handle;
    // whoever drops a pad must close it first, as here, in Reset and in ApplyPadConnect.
    for (Pad& p : _pads) detail::CloseSdlGamepad(p.handle);
    // Only the current input hands the role back; destroying an older one leaves the newer one
    // current.
    if (g_input == this) g_input = _previous;
}

Input& Input::Instance() {
    if (g_input) return *g_input;
    // Built on first need and kept until the program exits. A reference taken now goes on naming
    // the idle input even after a real one is made, so call Instance again rather than storing the
    // result.
    static Input idle{IdleTag{}};
    return idle;
}

bool Input::HasInstance() {
    return g_input != nullptr;
}

// Unlike CancelAll, this is silent: no up edges and no Cancel events come out, so a listener in
// the middle of a press is not told that it ended. Whether text input is on is also left as it
// was.
void Input::Reset() {
    for (Pad& p : _pads) detail::CloseSdlGamepad(p.handle);
    Vec2 size = _windowSize;
    _queue.clear();
    std::fill(std::begin(_held), std::end(_held), false);
    std::fill(std::begin(_down), std::end(_down), false);
    std::fill(std::begin(_up), std::end(_up), false);
    std::fill(std::begin(_repeat), std::end(_repeat), false);
    _anyKeyDown = false;
    _keysDown.clear();
    _text.clear();
    _mousePos = {};
    for (int i = 0; i < 3; ++i) _mouseHeld[i] = _mouseDown[i] = _mouseUp[i] = false;
    _wheel = {};
    _fingers.clear();
    _touches.clear();
    _pointerEvents.clear();
    _pads.clear();
    std::fill(std::begin(_padDown), std::end(_padDown), false);
    std::fill(std::begin(_padUp), std::end(_padUp), false);
    _windowSize = size;
}

// ---- feeding ----

void Input::InjectKey(KeyCode key, bool down) {
    // The idle instance is shared by everyone who asks while no input exists, so anything queued
    // on it would only pile up.
    if (_idle) return;
    Raw r{};
    r.kind = RawKind::Key;
    r.code = static_cast<int>(key);
    // value stays 0, which Apply reads as "not a repeat", so injecting a second down for a held
    // key changes nothing.
    r.flag = down;
    _queue.push_back(r);
}

void Input::InjectText(std::string_view utf8) {
    if (_idle) return;
    Raw r{};
    r.kind = RawKind::Text;
    r.text = std::string(utf8);
    _queue.push_back(std::move(r));
}

void Input::InjectMouseMove(Vec2 windowPos) {
    if (_idle) return;
    Raw r{};
    r.kind = RawKind::MouseMove;
    r.pos = windowPos;
    _queue.push_back(r);
}

void Input::InjectMouseButton(MouseButton button, bool down, Vec2 windowPos) {
    if (_idle) return;
    Raw r{};
    r.kind = RawKind::MouseButton;
    r.code = Index(button);
    r.flag = down;
    r.pos = windowPos;
    _queue.push_back(r);
}

void Input::InjectMouseWheel(Vec2 delta) {
    if (_idle) return;
    Raw r{};
    r.kind = RawKind::Wheel;
    // The wheel has no position of its own; pos carries its delta, and Apply adds it up.
    r.pos = delta;
    _queue.push_back(r);
}

void Input::InjectTouch(int64_t fingerId, TouchPhase phase, Vec2 windowPos) {
    // Stationary is a state BeginFrame derives, not an event. If queued, it would land in the last
    // branch of ApplyTouch and lift the finger.
    if (_idle || phase == TouchPhase::Stationary) return;
    Raw r{};
    r.kind = RawKind::Touch;
    r.finger = fingerId;
    r.phase = phase;
    r.pos = windowPos;
    _queue.push_back(r);
}

void Input::InjectGamepadConnected(int pad, bool connected) {
    if (_idle) return;
    Raw r{};
    r.kind = RawKind::PadConnect;
    r.code = pad;
    r.flag = connected;
    r.value = -1;  // no SDL device behind it
    _queue.push_back(r);
}

void Input::InjectGamepadAxis(int pad, GamepadAxis axis, float value) {
    // Count is the array size, so as an index it would be one past the end of Pad::axes.
    if (_idle || axis == GamepadAxis::Count) return;
    Raw r{};
    r.kind = RawKind::PadAxis;
    r.code = pad;
    r.code2 = static_cast<int>(axis);
    r.value = std::clamp(value, -1.0f, 1.0f);
    _queue.push_back(r);
}

void Input::InjectGamepadButton(int pad, GamepadButton button, bool down) {
    if (_idle || button == GamepadButton::Count) return;
    Raw r{};
    r.kind = RawKind::PadButton;
    r.code = pad;
    r.code2 = static_cast<int>(button);
    r.flag = down;
    _queue.push_back(r);
}

void Input::InjectFocusLost() {
    if (_idle) return;
    Raw r{};
    // Queued rather than applied at once, so presses that came before the focus loss are seen
    // first and then released in order.
    r.kind = RawKind::FocusLost;
    _queue.push_back(r);
}

// ---- latching ----

void Input::BeginFrame() {
    // Only the one-frame edges are cleared; _held, _mouseHeld and Pad::held carry over. A key
    // pressed and let go within one batch ends up with down and up both true and held false, so a
    // quick tap is not lost.
    std::fill(std::begin(_down), std::end(_down), false);
    std::fill(std::begin(_up), std::end(_up), false);
    std::fill(std::begin(_repeat), std::end(_repeat), false);
    _anyKeyDown = false;
    _keysDown.clear();
    _text.clear();
    for (int i = 0; i < 3; ++i) _mouseDown[i] = _mouseUp[i] = false;
    _wheel = {};
    _pointerEvents.clear();
    std::fill(std::begin(_padDown), std::end(_padDown), false);
    std::fill(std::begin(_padUp), std::end(_padUp), false);
    // Lifted fingers were reported last frame; the rest are still until they move.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }

    // Events may queue more events (none do today), so walk a moved-out batch.
    std::vector<Raw> batch;
    // The swap also leaves _queue empty, so an event added during the replay waits for the next
    // frame instead of invalidating this loop.
    batch.swap(_queue);
    for (const Raw& r : batch) Apply(r);
}

void Input::Apply(const Raw& r) {
    switch (r.kind) {
        case RawKind::Key:
            // For keys, a positive value marks an auto-repeat; flag is already taken by down or
            // up.
            ApplyKey(r.code, r.flag, r.value > 0);
            break;
        case RawKind::Text:
            // The switch is checked when the event is applied, not when it was queued.
            if (_textInputActive) _text += r.text;
            break;
        case RawKind::MouseMove:
            _mousePos = r.pos;
            // Moves enter the pointer stream only during a left-button drag; plain hovering just
            // updates _mousePos.
            if (_mouseHeld[0]) PushPointer(MOUSE_POINTER_ID, PointerPhase::Move, r.pos);
            break;
        case RawKind::MouseButton:
            _mousePos = r.pos;
            if (r.code < 0 || r.code > 2) break;
            // Comparing with the held state keeps downs and ups paired. After a focus loss has
            // released the button, for example, its real release arrives later and is ignored.
            if (r.flag && !_mouseHeld[r.code]) {
                _mouseHeld[r.code] = true;
                _mouseDown[r.code] = true;
                if (r.code == 0) PushPointer(MOUSE_POINTER_ID, PointerPhase::Down, r.pos);
            } else if (!r.flag && _mouseHeld[r.code]) {
                _mouseHeld[r.code] = false;
                _mouseUp[r.code] = true;
                if (r.code == 0) PushPointer(MOUSE_POINTER_ID, PointerPhase::Up, r.pos);
            }
            break;
        case RawKind::Wheel:
            _wheel += r.pos;
            break;
        case RawKind::Touch:
            ApplyTouch(r.finger, r.phase, r.pos);
            break;
        case RawKind::PadConnect:
            if (r.flag && r.value >= 0 && detail::SdlGamepadsAvailable()) {
                // A real device: open it and key it by its instance id, which the other events use.
                detail::SdlGamepad gc;
                std::string error;
                if (!detail::OpenSdlGamepad(r.code, gc, error)) {
                    Log::Warning(std::string("Input: could not open game controller: ") + error);
                    break;
                }
                // The instance id is known only once the device is open, so a duplicate is found
                // afterwards and this open is undone.
                if (FindPad(gc.instanceId)) {
                    detail::CloseSdlGamepad(gc.handle);  // already known
                    break;
                }
                Pad p;
                p.id = gc.instanceId;
                p.handle = gc.handle;
                _pads.push_back(p);
                Log::Info(std::string("Input: game controller connected: ") + gc.name);
            } else {
                ApplyPadConnect(r.code, r.flag);
            }
            break;
        case RawKind::PadAxis:
            // An axis or button event for an unknown id creates the pad, so no connect event has
            // to come first.
            if (Pad* p = PadOrNew(r.code)) p->axes[r.code2] = r.value;
            break;
        case RawKind::PadButton:
            if (Pad* p = PadOrNew(r.code)) {
                bool& held = p->held[r.code2];
                // Edges are kept per button, not per pad. If one pad holds South and a second
                // presses it, _padDown is set again although GetGamepadButton was already true.
                if (r.flag && !held) _padDown[r.code2] = true;
                if (!r.flag && held) _padUp[r.code2] = true;
                held = r.flag;
            }
            break;
        case RawKind::FocusLost:
            CancelAll();
            break;
    }
}

void Input::ApplyKey(int sc, bool down, bool repeat) {
    if (sc <= 0 || sc >= KEY_COUNT) return;
    if (down) {
        // A repeat for a key that is not held, as after a focus loss, falls through and counts as
        // a fresh press.
        if (repeat && _held[sc]) {
            _repeat[sc] = true;
            return;
        }
        if (_held[sc]) return;
        _held[sc] = true;
        _down[sc] = true;
        _repeat[sc] = true;
        _anyKeyDown = true;
        _keysDown.push_back(sc);
    } else if (_held[sc]) {
        _held[sc] = false;
        _up[sc] = true;
    }
}

void Input::ApplyTouch(int64_t platformId, TouchPhase phase, Vec2 pos) {
    auto fit = std::find_if(_fingers.begin(), _fingers.end(),
                            [&](const Finger& f) { return f.platformId == platformId; });
    if (phase == TouchPhase::Began) {
        if (fit != _fingers.end()) return;  // a second down for a finger already down
        // The lowest free id, so the first finger is 0 like on phones.
        int id = 0;
        // With fingers 0 and 1 down, lifting 0 makes the next finger 0 again, not 2.
        while (
            std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.fingerId == id; }))
            ++id;
        _fingers.push_back({platformId, id});
        // A finger lifted and put down again in one frame: drop the lifted entry of the same id.
        std::erase_if(_touches, [&](const Touch& t) { return t.fingerId == id; });
        Touch t;
        t.fingerId = id;
        t.position = pos;
        t.canvasPosition = WindowToCanvas(pos);
        t.phase = TouchPhase::Began;
        _touches.push_back(t);
        // The pointer stream keeps the earlier Up as well as this Down, even when _touches shows
        // only the new contact.
        PushPointer(id, PointerPhase::Down, pos);
        return;
    }
    if (fit == _fingers.end()) return;  // moves and lifts of fingers we never saw go down
    int id = fit->fingerId;
    auto tit =
        std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    if (tit == _touches.end()) return;
    // Must run before position is overwritten. Deltas add up over the frame: x going 100, 110, 105
    // gives 10 - 5 = 5.
    tit->deltaPosition += pos - tit->position;
    tit->position = pos;
    tit->canvasPosition = WindowToCanvas(pos);
    if (phase == TouchPhase::Moved) {
        // Began outlasts moves in the same frame, so code polling Touches does not miss the start.
        if (tit->phase != TouchPhase::Began) tit->phase = TouchPhase::Moved;
        PushPointer(id, PointerPhase::Move, pos);
    } else {
        // The touch stays in _touches until the next BeginFrame so readers can see it end, but its
        // finger is erased now, which frees the id at once. A tap within one batch shows only
        // Ended here; _pointerEvents has both Down and Up.
        tit->phase = phase == TouchPhase::Canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        _fingers.erase(fit);
        PushPointer(id, phase == TouchPhase::Canceled ? PointerPhase::Cancel : PointerPhase::Up, pos);
    }
}

void Input::ApplyPadConnect(int id, bool connected) {
    if (connected) {
        PadOrNew(id);
        return;
    }
    auto it = std::find_if(_pads.begin(), _pads.end(), [&](const Pad& p) { return p.id == id; });
    if (it == _pads.end()) return;
    // Buttons held on a pad that goes away count as released.
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (it->held[b]) _padUp[b] = true;
    // Only pads opened through SDL have a handle; injected ones have none to close.
    if (it->handle) {
        detail::CloseSdlGamepad(it->handle);
        Log::Info("Input: game controller disconnected");
    }
    _pads.erase(it);
}

Input::Pad* Input::FindPad(int id) {
    for (Pad& p : _pads)
        if (p.id == id) return &p;
    return nullptr;
}

// The returned pointer is good only until _pads next grows or shrinks.
Input::Pad* Input::PadOrNew(int id) {
    if (Pad* p = FindPad(id)) return p;
    Pad p;
    p.id = id;
    _pads.push_back(p);
    return &_pads.back();
}

void Input::PushPointer(int id, PointerPhase phase, Vec2 pos) {
    // The canvas position is fixed with the window size of this moment; a later resize does not
    // change events already pushed.
    _pointerEvents.push_back({id, phase, pos, WindowToCanvas(pos)});
}

// Releases through the ordinary edge flags and Cancel events, so listeners see every hold end.
// Pads stay connected and their axes keep their last values.
void Input::CancelAll() {
    for (int sc = 0; sc < KEY_COUNT; ++sc)
        if (_held[sc]) {
            _held[sc] = false;
            _up[sc] = true;
        }
    for (int b = 0; b < 3; ++b)
        if (_mouseHeld[b]) {
            _mouseHeld[b] = false;
            _mouseUp[b] = true;
            if (b == 0) PushPointer(MOUSE_POINTER_ID, PointerPhase::Cancel, _mousePos);
        }
    for (const Finger& f : _fingers) {
        for (Touch& t : _touches)
            if (t.fingerId == f.fingerId) {
                t.phase = TouchPhase::Canceled;
                PushPointer(f.fingerId, PointerPhase::Cancel, t.position);
            }
    }
    // Cleared only after the loop that reads it. The canceled touches remain readable until the
    // next BeginFrame.
    _fingers.clear();
    for (Pad& p : _pads)
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
            if (p.held[b]) {
                p.held[b] = false;
                _padUp[b] = true;
            }
}

// ---- reading ----

bool Input::GetKey(int sc) const {
    return sc > 0 && sc < KEY_COUNT && _held[sc];
}
bool Input::GetKeyDown(int sc) const {
    return sc > 0 && sc < KEY_COUNT && _down[sc];
}
bool Input::GetKeyUp(int sc) const {
    return sc > 0 && sc < KEY_COUNT && _up[sc];
}
bool Input::GetKeyRepeat(KeyCode key) const {
    int sc = static_cast<int>(key);
    return sc > 0 && sc < KEY_COUNT && _repeat[sc];
}

void Input::SetTextInputActive(bool active) {
    // Repeating the current state does not reach the platform, and the idle input leaves the
    // platform alone.
    if (_idle || active == _textInputActive) return;
    _textInputActive = active;
    detail::SetSdlTextInput(active);
}

// Also finds a finger lifted this frame. The pointer refers into _touches, so do not keep it past
// the next BeginFrame or Reset.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::IsPointerHeld(int id) const {
    if (id == MOUSE_POINTER_ID) return _mouseHeld[0];
    // Asks _fingers, not _touches, so a finger lifted this frame already reads as not held.
    return std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.fingerId == id; });
}

Vec2 Input::PointerCanvasPosition(int id) const {
    if (id == MOUSE_POINTER_ID) return MouseCanvasPosition();
    if (const Touch* t = FindTouch(id)) return t->canvasPosition;
    return {};
}

const Input::Pad* Input::MostDeflected(GamepadAxis x, GamepadAxis y) const {
    const Pad* best = nullptr;
    // Starting below zero lets a centred pad with length 0 win, so the result is null only when
    // there are no pads. On a tie the earlier pad stays.
    float bestLen = -1;
    for (const Pad& p : _pads) {
        float len = Vec2{p.axes[static_cast<int>(x)], p.axes[static_cast<int>(y)]}.SqrLength();
        if (len > bestLen) {
            bestLen = len;
            best = &p;
        }
    }
    return best;
}

float Input::GetGamepadAxis(GamepadAxis axis) const {
    if (axis == GamepadAxis::Count) return 0;
    float best = 0;
    for (const Pad& p : _pads) {
        float v = p.axes[static_cast<int>(axis)];
        // Compares sizes but keeps the sign: 0.3 and -0.8 give -0.8. Two axes read this way may
        // come from different pads, whereas LeftStick takes both from one.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

Vec2 Input::LeftStick(float deadZone) const {
    const Pad* p = MostDeflected(GamepadAxis::LeftX, GamepadAxis::LeftY);
    if (!p) return {};
    Vec2 v{p->axes[static_cast<int>(GamepadAxis::LeftX)], -p->axes[static_cast<int>(GamepadAxis::LeftY)]};
    float len = v.Length();
    // The 0.99 cap keeps the divisor below above zero. With a dead zone of 0, the next test still
    // catches a length of 0 before the division by len.
    deadZone = std::clamp(deadZone, 0.0f, 0.99f);
    if (len <= deadZone) return {};
    // With a dead zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. A full diagonal of
    // (1, 1) is about 1.41 long and is capped at 1.
    float scaled = std::min(1.0f, (len - deadZone) / (1.0f - deadZone));
    return v * (scaled / len);
}

bool Input::GetGamepadButton(GamepadButton b) const {
    if (b == GamepadButton::Count) return false;
    return std::any_of(_pads.begin(), _pads.end(), [&](const Pad& p) { return p.held[static_cast<int>(b)]; });
}
bool Input::GetGamepadButtonDown(GamepadButton b) const {
    return b != GamepadButton::Count && _padDown[static_cast<int>(b)];
}
bool Input::GetGamepadButtonUp(GamepadButton b) const {
    return b != GamepadButton::Count && _padUp[static_cast<int>(b)];
}

// ---- window and canvas ----

void Input::SetWindowSize(Vec2 size) {
    // An empty size is ignored and the last usable one kept.
    if (size.x > 0 && size.y > 0) _windowSize = size;
}

namespace {
// The 16:9 area of the window the canvas fills: the renderer's letterbox.
Rect CanvasArea(Vec2 win) {
    Rect a = RenderDevice::LetterboxViewport(win);
    // Written as negated tests so that NaN is caught too. The fallback makes the scale 1 and
    // spares both conversions a zero width.
    if (!(a.w > 0) || !(a.h > 0)) return {0, 0, Input::REFERENCE_WIDTH, Input::REFERENCE_HEIGHT};
    return a;
}
}  // namespace

Vec2 Input::WindowToCanvas(Vec2 p, Vec2 windowSize) {
    Rect a = CanvasArea(windowSize);
    float s = REFERENCE_WIDTH / a.w;
    // One scale serves both axes because the area is 16:9. In a 1280x720 window s is 1.5, so (640,
    // 180) becomes (960, 1080 - 270 = 810). Points on the letterbox bars are not clamped and fall
    // outside the canvas range.
    return {(p.x - a.x) * s, REFERENCE_HEIGHT - (p.y - a.y) * s};
}

Vec2 Input::CanvasToWindow(Vec2 c, Vec2 windowSize) {
    Rect a = CanvasArea(windowSize);
    float s = a.w / REFERENCE_WIDTH;
    // The exact inverse: (960, 810) in the same window leads back to (640, 180).
    return {a.x + c.x * s, a.y + (REFERENCE_HEIGHT - c.y) * s};
}

}  // namespace engine
