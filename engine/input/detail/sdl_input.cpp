/*
 * Translates SDL events into the input's raw records and wraps the SDL calls for controllers and
 * text entry. HandleSdlEvent fills one Raw for each event it accepts and appends it to _queue, so
 * arrival order is kept; a window size change is the exception and is applied directly. Key,
 * button and axis numbers go through unconverted, which is why the build checks them against
 * SDL's. Controllers are named by instance id once opened, and by device index only when they are
 * announced.
 */
#include "engine/input/detail/sdl_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>

#include "engine/input/input.h"

namespace engine {

// Our key, button and axis numbers are SDL's own.
static_assert(static_cast<int>(KeyCode::Space) == SDL_SCANCODE_SPACE);
// These sample values from several parts of the enums: if one shifts, the build stops instead of a
// press landing on the wrong key.
static_assert(static_cast<int>(KeyCode::A) == SDL_SCANCODE_A);
static_assert(static_cast<int>(KeyCode::Alpha0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(KeyCode::F11) == SDL_SCANCODE_F11);
static_assert(static_cast<int>(KeyCode::Up) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(KeyCode::Delete) == SDL_SCANCODE_DELETE);
static_assert(static_cast<int>(KeyCode::KeypadEnter) == SDL_SCANCODE_KP_ENTER);
static_assert(static_cast<int>(KeyCode::RightAlt) == SDL_SCANCODE_RALT);
// HandleSdlEvent passes scancodes on without a range check, so the key count has to cover SDL's
// whole range.
static_assert(Input::KEY_COUNT == SDL_NUM_SCANCODES);
static_assert(static_cast<int>(GamepadButton::South) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(GamepadButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(GamepadAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

namespace {

// SDL numbers these buttons from 1, the input from 0. Side buttons give -1, which makes the caller
// drop the event.
int MouseIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_MIDDLE:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        default:
            return -1;
    }
}

// The raw range is lopsided: -32768 / 32767 is slightly below -1, and the clamp brings it back.
float AxisValue(int16_t raw) {
    return std::clamp(raw / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

void Input::HandleSdlEvent(const SDL_Event& e) {
    // Events arriving while idle are dropped, not kept for later, and that includes window size
    // changes.
    if (_idle) return;
    Raw r{};
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            r.kind = RawKind::Key;
            // A scancode names the key's physical place, so WASD keeps its shape on other keyboard
            // layouts.
            r.code = e.key.keysym.scancode;
            r.flag = e.type == SDL_KEYDOWN;
            // A repeat carries the down flag and marks itself through value.
            r.value = e.key.repeat ? 1.0f : 0.0f;
            break;
        case SDL_TEXTINPUT:
            r.kind = RawKind::Text;
            // SDL delivers UTF-8, so one character may take several bytes.
            r.text = e.text.text;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger events already tell it
            r.kind = RawKind::MouseMove;
            r.pos = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            r.kind = RawKind::MouseButton;
            r.code = MouseIndex(e.button.button);
            if (r.code < 0) return;
            r.flag = e.type == SDL_MOUSEBUTTONDOWN;
            r.pos = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            r.kind = RawKind::Wheel;
            // A flipped wheel reports its signs reversed; multiplying by -1 undoes that, so -1
            // becomes 1.
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            r.pos = {e.wheel.x * dir, e.wheel.y * dir};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse events already tell it
            r.kind = RawKind::Touch;
            r.finger = e.tfinger.fingerId;
            r.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
            // Touch positions are normalised to the window.
            r.pos = {e.tfinger.x * _windowSize.x, e.tfinger.y * _windowSize.y};
            break;
        case SDL_CONTROLLERDEVICEADDED:
            r.kind = RawKind::PadConnect;
            r.flag = true;
            r.code = e.cdevice.which;  // a device index here; an instance id in the other events
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            r.kind = RawKind::PadConnect;
            // The flag also tells a reader of the queue which number code holds: a device index
            // when true, an instance id when false.
            r.flag = false;
            r.code = e.cdevice.which;
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Keeps code2 below Count, so it names an axis of the enum; the buttons below get the
            // same check.
            if (e.caxis.axis >= static_cast<int>(GamepadAxis::Count)) return;
            r.kind = RawKind::PadAxis;
            r.code = e.caxis.which;
            r.code2 = e.caxis.axis;
            r.value = AxisValue(e.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button >= static_cast<int>(GamepadButton::Count)) return;
            r.kind = RawKind::PadButton;
            r.code = e.cbutton.which;
            r.code2 = e.cbutton.button;
            r.flag = e.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                // Applied now rather than queued because later finger events are scaled by
                // _windowSize: x = 0.5 in a window 800 wide becomes 400. One resize can send both
                // events, which sets the same size twice.
                SetWindowSize({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
                return;
            }
            // Gaining focus and other window events leave no record.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            r.kind = RawKind::FocusLost;
            break;
        default:
            return;
    }
    _queue.push_back(std::move(r));
}

namespace detail {

bool SdlGamepadsAvailable() {
    return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
}

bool OpenSdlGamepad(int deviceIndex, SdlGamepad& out, std::string& error) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    // On failure only error is written; out keeps what it held.
    if (!gc) {
        error = SDL_GetError();
        return false;
    }
    out.handle = gc;
    // Device indices shift as pads come and go, while the instance id stays with this pad as long
    // as it is connected.
    out.instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    const char* name = SDL_GameControllerName(gc);
    // SDL may return null here, and a std::string must not be assigned a null pointer.
    out.name = name ? name : "unnamed";
    return true;
}

void CloseSdlGamepad(_SDL_GameController* handle) {
    if (handle) SDL_GameControllerClose(handle);
}

void SetSdlTextInput(bool active) {
    // Text entry belongs to the video part. A request made without it is not remembered, so it has
    // to be repeated once video runs.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace detail

}  // namespace engine
