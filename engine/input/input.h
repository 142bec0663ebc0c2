#pragma once
// Keyboard, mouse, multi-touch and game controllers, latched once per frame.
//
// The window loop hands every SDL event to HandleSdlEvent; the events queue up and are applied in
// BeginFrame, so a whole frame sees one consistent state ("down this frame", "up this frame").
// Tests feed synthetic SDL_Events or use the Inject* calls, which go through the same queue. What
// is SDL's (translating its events, opening controllers, the text entry) lives in
// detail/sdl_input.cpp; this side knows only the engine's own keys, pointers and pads.
//
// Coordinates: window positions are in window pixels, origin top-left, y down. Canvas positions are
// in UI reference pixels (1920x1080, letterboxed into the window), origin bottom-left, y up.
//
// One Input is current at a time (the newest alive, like Engine). Made with an engine, it adds itself
// to the engine's systems (make it before the other systems, so it latches before anything reads
// it) and removes itself when destroyed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

// Physical keys. The values are the USB usage codes SDL uses for its scancodes.
enum class KeyCode : int {
    Unknown = 0,
    A = 4,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha1 = 30,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Alpha0,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    Minus = 45,
    Equals = 46,
    LeftBracket = 47,
    RightBracket = 48,
    Backslash = 49,
    Semicolon = 51,
    Apostrophe = 52,
    Grave = 53,
    Comma = 54,
    Period = 55,
    Slash = 56,
    CapsLock = 57,
    F1 = 58,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Insert = 73,
    Home = 74,
    PageUp = 75,
    Delete = 76,
    End = 77,
    PageDown = 78,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    KeypadDivide = 84,
    KeypadMultiply = 85,
    KeypadMinus = 86,
    KeypadPlus = 87,
    KeypadEnter = 88,
    Keypad1 = 89,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    Keypad0,
    KeypadPeriod = 99,
    LeftCtrl = 224,
    LeftShift = 225,
    LeftAlt = 226,
    RightCtrl = 228,
    RightShift = 229,
    RightAlt = 230,
};

enum class MouseButton { Left = 0, Middle = 1, Right = 2 };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;     // small and stable while the finger is down (0 for the first finger)
    Vec2 position;        // window pixels
    Vec2 canvasPosition;  // reference pixels
    Vec2 deltaPosition;   // window pixels moved this frame
    TouchPhase phase = TouchPhase::Began;
};

// The mouse's left button and every finger, as one stream the UI routes. Mouse is pointer -1,
// fingers use their fingerId.
enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;        // window pixels
    Vec2 canvasPosition;  // reference pixels
};

enum class GamepadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class Input : public EngineSystem {
public:
    static constexpr int MOUSE_POINTER_ID = -1;
    static constexpr int KEY_COUNT = 512;
    // Sticks rest a little off centre; below this deflection they read as zero.
    static constexpr float GAMEPAD_DEAD_ZONE = 0.2f;
    static constexpr float REFERENCE_WIDTH = 1920.0f;
    static constexpr float REFERENCE_HEIGHT = 1080.0f;

    explicit Input(Vec2 windowSize = {1280, 720});  // not attached: call BeginFrame yourself
    explicit Input(Engine& engine, Vec2 windowSize = {1280, 720});
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The current input; an idle one (nothing pressed, ever) when none exists.
    static Input& Instance();
    static bool HasInstance();

    // ---- feeding ----
    void HandleSdlEvent(const SDL_Event& event);
    // Applies the queued events: the state every reader sees this frame.
    void BeginFrame() override;
    // Forgets every key, pointer, pad and queued event (window size stays).
    void Reset();

    // Engine-neutral feeding, queued like SDL events.
    void InjectKey(KeyCode key, bool down);
    void InjectText(std::string_view utf8);
    void InjectMouseMove(Vec2 windowPos);
    void InjectMouseButton(MouseButton button, bool down, Vec2 windowPos);
    void InjectMouseWheel(Vec2 delta);
    // fingerId is the platform's id (any value); Began/Moved/Ended/Canceled.
    void InjectTouch(int64_t fingerId, TouchPhase phase, Vec2 windowPos);
    void InjectGamepadConnected(int pad, bool connected);
    void InjectGamepadAxis(int pad, GamepadAxis axis, float value);  // -1..1 (triggers 0..1)
    void InjectGamepadButton(int pad, GamepadButton button, bool down);
    // The window lost focus: keys are released and pointers cancelled so nothing stays stuck.
    void InjectFocusLost();

    // ---- keyboard ----
    bool GetKey(KeyCode key) const { return GetKey(static_cast<int>(key)); }
    bool GetKeyDown(KeyCode key) const { return GetKeyDown(static_cast<int>(key)); }
    bool GetKeyUp(KeyCode key) const { return GetKeyUp(static_cast<int>(key)); }
    // Down this frame, or auto-repeated by the platform while held (text editing).
    bool GetKeyRepeat(KeyCode key) const;
    bool GetKey(int scancode) const;
    bool GetKeyDown(int scancode) const;
    bool GetKeyUp(int scancode) const;
    bool AnyKeyDown() const { return _anyKeyDown; }
    // The keys that went down this frame, in the order they did (auto-repeats not counted).
    const std::vector<int>& KeysDown() const { return _keysDown; }
    // UTF-8 text typed this frame (only while text input is on).
    const std::string& TextTyped() const { return _text; }
    // Asks the platform for text events (on-screen keyboard on phones); harmless without a window.
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return _textInputActive; }

    // ---- mouse ----
    Vec2 MousePosition() const { return _mousePos; }
    Vec2 MouseCanvasPosition() const { return WindowToCanvas(_mousePos); }
    bool GetMouseButton(MouseButton b) const { return _mouseHeld[Index(b)]; }
    bool GetMouseButtonDown(MouseButton b) const { return _mouseDown[Index(b)]; }
    bool GetMouseButtonUp(MouseButton b) const { return _mouseUp[Index(b)]; }
    Vec2 MouseWheel() const { return _wheel; }  // this frame; y > 0 away from the user

    // ---- touch ----
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Fingers down or lifted this frame, in the order they went down.
    const std::vector<Touch>& Touches() const { return _touches; }
    const Touch* FindTouch(int fingerId) const;

    // ---- pointers (mouse left button and fingers) ----
    const std::vector<PointerEvent>& PointerEvents() const { return _pointerEvents; }
    bool IsPointerHeld(int pointerId) const;
    // Last known position of a pointer (the mouse is always known).
    Vec2 PointerCanvasPosition(int pointerId) const;

    // ---- game controllers ----
    int GamepadCount() const { return static_cast<int>(_pads.size()); }
    // The axis of the pad that deflects it most, without dead zone. y axes are SDL's: down positive.
    float GetGamepadAxis(GamepadAxis axis) const;
    // Left stick of the pad that deflects it most, y up, inside the unit circle; a radial dead zone
    // reads as zero and the rest is rescaled so the stick starts moving from 0.
    Vec2 LeftStick(float deadZone = GAMEPAD_DEAD_ZONE) const;
    bool GetGamepadButton(GamepadButton b) const;
    bool GetGamepadButtonDown(GamepadButton b) const;
    bool GetGamepadButtonUp(GamepadButton b) const;

    // ---- window and canvas ----
    void SetWindowSize(Vec2 size);
    Vec2 WindowSize() const { return _windowSize; }
    Vec2 WindowToCanvas(Vec2 windowPos) const { return WindowToCanvas(windowPos, _windowSize); }
    Vec2 CanvasToWindow(Vec2 canvasPos) const { return CanvasToWindow(canvasPos, _windowSize); }
    static Vec2 WindowToCanvas(Vec2 windowPos, Vec2 windowSize);
    static Vec2 CanvasToWindow(Vec2 canvasPos, Vec2 windowSize);

private:
    enum class RawKind {
        Key,
        Text,
        MouseMove,
        MouseButton,
        Wheel,
        Touch,
        PadConnect,
        PadAxis,
        PadButton,
        FocusLost
    };
    struct Raw {
        RawKind kind;
        int code = 0;       // scancode, button, axis, pad id
        int code2 = 0;      // pad: axis or button index
        bool flag = false;  // down / connected / repeat
        int64_t finger = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 pos;
        float value = 0;
        std::string text;
    };
    struct Pad {
        int id = 0;
        _SDL_GameController* handle = nullptr;
        float axes[static_cast<int>(GamepadAxis::Count)] = {};
        bool held[static_cast<int>(GamepadButton::Count)] = {};
    };

    static int Index(MouseButton b) { return static_cast<int>(b); }
    void Apply(const Raw& raw);
    void ApplyKey(int scancode, bool down, bool repeat);
    void ApplyTouch(int64_t finger, TouchPhase phase, Vec2 pos);
    void ApplyPadConnect(int id, bool connected);
    Pad* FindPad(int id);
    Pad* PadOrNew(int id);
    const Pad* MostDeflected(GamepadAxis x, GamepadAxis y) const;
    void PushPointer(int id, PointerPhase phase, Vec2 pos);
    void CancelAll();

    Input* _previous = nullptr;
    Engine* _engine = nullptr;
    bool _idle = false;  // the fallback instance never takes events
    Vec2 _windowSize;
    std::vector<Raw> _queue;

    bool _held[KEY_COUNT] = {};
    bool _down[KEY_COUNT] = {};
    bool _up[KEY_COUNT] = {};
    bool _repeat[KEY_COUNT] = {};
    bool _anyKeyDown = false;
    std::vector<int> _keysDown;
    std::string _text;
    bool _textInputActive = false;

    Vec2 _mousePos;
    bool _mouseHeld[3] = {};
    bool _mouseDown[3] = {};
    bool _mouseUp[3] = {};
    Vec2 _wheel;

    struct Finger {
        int64_t platformId;
        int fingerId;
    };
    std::vector<Finger> _fingers;  // fingers currently down
    std::vector<Touch> _touches;
    std::vector<PointerEvent> _pointerEvents;

    std::vector<Pad> _pads;
    bool _padDown[static_cast<int>(GamepadButton::Count)] = {};
    bool _padUp[static_cast<int>(GamepadButton::Count)] = {};

    struct IdleTag {};
    explicit Input(IdleTag);
};

}  // namespace engine
