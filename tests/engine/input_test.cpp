/*
 * Feeds hand-built SDL events into an Input and checks what it reports for keys, mouse, fingers
 * and game controllers, then what an on-screen joystick and a hold button make of the same events.
 * Events sent before a tick are taken up in that tick, so the tests send first, run a frame and
 * then look. Held state lasts from frame to frame, while presses, releases, typed text and pointer
 * events last for a single frame. The UI tests reuse the input fixture, add an event system and a
 * small HUD, and give their points in canvas units, which helpers turn into window pixels or
 * normalised touch positions.
 */
#include "engine/input/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/floating_joystick.h"
#include "engine/input/hold_button.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

using namespace engine;

namespace {

// ---- synthetic SDL events (a plain union: no SDL_Init needed) ----

SDL_Event KeyEvent(SDL_Scancode sc, bool down, bool repeat = false) {
    // The scancode is filled in but not the key symbol, so Input has to tell keys apart by their
    // physical position.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives mouse positions in whole pixels, hence the rounding. The device id defaults to an
// ordinary mouse; SDL_TOUCH_MOUSEID would mark a press that SDL made up from a touch.
SDL_Event MouseButtonEvent(Vec2 window, bool down, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(std::lround(window.x));
    e.button.y = static_cast<int>(std::lround(window.y));
    return e;
}

SDL_Event MouseMoveEvent(Vec2 window, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = static_cast<int>(std::lround(window.x));
    e.motion.y = static_cast<int>(std::lround(window.y));
    return e;
}

// SDL reports fingers as fractions of the window, 0 to 1 with y down, not in pixels. The default
// touch device only has to differ from SDL_MOUSE_TOUCHID, which marks a mouse posing as a finger.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, Vec2 normalised, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = normalised.x;
    e.tfinger.y = normalised.y;
    return e;
}

// SDL puts a device index in the added event and an instance id in the removed one. The tests use
// one number for both, and for the axis and button events in between.
SDL_Event PadDeviceEvent(bool added, int which) {
    SDL_Event e{};
    e.type = added ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = which;
    return e;
}

// Takes an int so that callers can write plain numbers, but the event holds 16 bits: the value
// must lie within -32768 to 32767.
SDL_Event PadAxisEvent(int which, SDL_GameControllerAxis axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

SDL_Event PadButtonEvent(int which, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

SDL_Event FocusLostEvent() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

constexpr Vec2 WINDOW{1280, 720};

// The input is built on the engine, so the engine has to be declared first; it is then also
// destroyed last.
class InputTest : public ::testing::Test {
protected:
    void Send(const SDL_Event& e) { input.HandleSdlEvent(e); }
    void Frame() { engine.Tick(1.0f / 60.0f); }

    Engine engine{1};
    Input input{engine, WINDOW};
};

}  // namespace

// ---- keyboard ----

TEST_F(InputTest, KeysLatchDownHeldAndUpPerFrame) {
    Send(KeyEvent(SDL_SCANCODE_SPACE, true));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    EXPECT_TRUE(input.AnyKeyDown());
    // A repeat event arrives as another key-down, and only its repeat flag keeps it from counting
    // as a fresh press.
    Send(KeyEvent(SDL_SCANCODE_SPACE, true, /*repeat*/ true));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Space)) << "auto-repeat is not a new press";
    EXPECT_TRUE(input.GetKeyRepeat(KeyCode::Space));
    EXPECT_TRUE(input.GetKey(KeyCode::Space));
    Send(KeyEvent(SDL_SCANCODE_SPACE, false));
    Frame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(input.GetKey(KeyCode::Space));
    // No event is sent for this frame: the release has to clear by itself after one frame.
    Frame();
    EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, TapWithinOneFrameIsBothDownAndUp) {
    Send(KeyEvent(SDL_SCANCODE_W, true));
    Send(KeyEvent(SDL_SCANCODE_W, false));
    // Both events fall into one frame, so the key is already up when the game looks. The press
    // must still be reported, or quick taps would be lost at low frame rates.
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(input.GetKey(KeyCode::W));
    EXPECT_TRUE(input.GetKeyDown(SDL_SCANCODE_W)) << "scancodes and key codes agree";
}

TEST_F(InputTest, FocusLossReleasesEverything) {
    Send(KeyEvent(SDL_SCANCODE_D, true));
    Send(MouseButtonEvent({100, 100}, true));
    Send(FingerEvent(SDL_FINGERDOWN, 42, {0.5f, 0.5f}));
    Frame();
    // No key-up, button-up or finger-up event follows, so Input has to let go of all three by
    // itself; otherwise they would stay held after the window lost the keyboard.
    Send(FocusLostEvent());
    Frame();
    EXPECT_FALSE(input.GetKey(KeyCode::D));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::D));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Canceled);
    int cancels = 0;
    for (const PointerEvent& p : input.PointerEvents()) cancels += p.phase == PointerPhase::Cancel;
    // One cancel is for the mouse button and one for the finger. The key has no pointer, so it
    // adds none.
    EXPECT_EQ(cancels, 2);
}

TEST_F(InputTest, TextArrivesOnlyWhileTextInputIsOn) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The accented letter takes two bytes in UTF-8, so this also checks that text is passed on as
    // bytes and not cut to single characters.
    std::snprintf(t.text.text, sizeof(t.text.text), "%s", "hé");
    Send(t);
    Frame();
    EXPECT_EQ(input.TextTyped(), "");
    input.SetTextInputActive(true);
    Send(t);
    Frame();
    // One copy, not two: what was typed while text input was off is dropped, not kept back until
    // it is switched on.
    EXPECT_EQ(input.TextTyped(), "hé");
    Frame();
    EXPECT_EQ(input.TextTyped(), "");
}

// ---- mouse, touch and the canvas mapping ----

TEST(InputMappingTest, WindowToCanvasFollowsTheLetterbox) {
    struct Case {
        Vec2 window, point, canvas;
    };
    // The 1920x1080 canvas is scaled by the smaller of the two ratios and centred. For 1024x768
    // that is 1024/1920 = 0.533, giving a band 576 high with bars of (768 - 576) / 2 = 96. For
    // 2000x720 it is 0.667, giving a width of 1280 and bars of 360.
    const Case cases[] = {
        {{1280, 720}, {0, 0}, {0, 1080}},       // top-left corner, y up
        {{1280, 720}, {640, 360}, {960, 540}},  // centre
        {{1280, 720}, {1280, 720}, {1920, 0}},  // bottom-right
        {{1024, 768}, {0, 96}, {0, 1080}},      // 4:3: bars above and below the 576-pixel band
        {{1024, 768}, {512, 384}, {960, 540}}, {{1024, 768}, {1024, 672}, {1920, 0}},
        {{2000, 720}, {360, 0}, {0, 1080}},  // wide: bars left and right
    };
    for (const Case& c : cases) {
        Vec2 got = Input::WindowToCanvas(c.point, c.window);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(got.y, c.canvas.y, 0.01f) << c.window.x << "x" << c.window.y;
        // Mapping back must land on the starting point, since the UI tests below place their
        // presses through CanvasToWindow.
        Vec2 back = Input::CanvasToWindow(got, c.window);
        EXPECT_NEAR(back.x, c.point.x, 0.01f);
        EXPECT_NEAR(back.y, c.point.y, 0.01f);
    }
}

TEST_F(InputTest, MouseLeftButtonIsPointerMinusOne) {
    Send(MouseButtonEvent({640, 360}, true));
    Send(MouseMoveEvent({650, 360}));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    ASSERT_EQ(input.PointerEvents().size(), 2u);
    EXPECT_EQ(input.PointerEvents()[0].pointerId, Input::MOUSE_POINTER_ID);
    EXPECT_EQ(input.PointerEvents()[0].phase, PointerPhase::Down);
    // Each pointer event keeps the position it happened at: the press reads 640 * 1.5 = 960
    // although by the end of the frame the mouse is at 650 * 1.5 = 975.
    EXPECT_NEAR(input.PointerEvents()[0].canvasPosition.x, 960, 0.01f);
    EXPECT_EQ(input.PointerEvents()[1].phase, PointerPhase::Move);
    EXPECT_NEAR(input.MouseCanvasPosition().x, 975, 0.01f);
    Send(MouseButtonEvent({650, 360}, false));
    Frame();
    ASSERT_EQ(input.PointerEvents().size(), 1u);
    EXPECT_EQ(input.PointerEvents()[0].phase, PointerPhase::Up);
    // Moves without the button held are no pointer events.
    Send(MouseMoveEvent({10, 10}));
    Frame();
    EXPECT_TRUE(input.PointerEvents().empty());
}

TEST_F(InputTest, FingersGetSmallStableIdsAndPhases) {
    // SDL's finger ids can be any number. Input hands out its own from 0 in the order the fingers
    // land, so 9001 becomes 0 and 77 becomes 1.
    Send(FingerEvent(SDL_FINGERDOWN, 9001, {0.25f, 0.5f}));
    Send(FingerEvent(SDL_FINGERDOWN, 77, {0.75f, 0.5f}));
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[0].fingerId, 0);
    EXPECT_EQ(input.Touches()[1].fingerId, 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_NEAR(input.Touches()[0].position.x, 320, 0.01f) << "normalised positions scale to the window";
    Frame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
    Send(FingerEvent(SDL_FINGERMOTION, 9001, {0.3f, 0.5f}));
    Send(FingerEvent(SDL_FINGERUP, 77, {0.75f, 0.5f}));
    Frame();
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
    // The finger went from 0.25 to 0.3 of a window 1280 wide: 0.05 * 1280 = 64 pixels.
    EXPECT_NEAR(input.FindTouch(0)->deltaPosition.x, 64, 0.01f);
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 1) << "a lifted finger is reported for one frame";
    // The freed id is the next one handed out.
    Send(FingerEvent(SDL_FINGERDOWN, 5, {0.5f, 0.5f}));
    Frame();
    // Finger 0 is still down, so the new finger gets 1, the lowest id free. The same number serves
    // as its pointer id in the next check.
    EXPECT_NE(input.FindTouch(1), nullptr);
    EXPECT_TRUE(input.IsPointerHeld(1));
}

TEST_F(InputTest, MouseAndTouchEchoesAreNotCountedTwice) {
    // SDL mirrors touches as mouse events and (optionally) the mouse as touches.
    Send(MouseButtonEvent({100, 100}, true, SDL_TOUCH_MOUSEID));
    Send(FingerEvent(SDL_FINGERDOWN, 1, {0.1f, 0.1f}, SDL_MOUSE_TOUCHID));
    Frame();
    // Neither echo comes with its real counterpart here, so both have to be dropped by device id
    // alone and nothing at all may be reported.
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.PointerEvents().empty());
}

// ---- game controllers ----

TEST_F(InputTest, GamepadStickAndSouthButtonWithHotPlug) {
    Send(PadDeviceEvent(true, 3));
    Frame();
    EXPECT_EQ(input.GamepadCount(), 1);
    struct Case {
        int x, y;
        Vec2 stick;
    };
    // SDL's y axis points down; the stick reads y up, zero in the dead zone, rescaled beyond it.
    const Case cases[] = {
        {32767, 0, {1, 0}},
        {0, -32767, {0, 1}},
        {0, 32767, {0, -1}},
        {3000, 3000, {0, 0}},                     // |v| = 0.13 < 0.2
        {-16384, 0, {-(0.5f - 0.2f) / 0.8f, 0}},  // half way: 0.375 after the dead zone
    };
    // Both axes are sent for each case, zeros included, because an axis keeps its last value until
    // a new event changes it.
    for (const Case& c : cases) {
        Send(PadAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, c.x));
        Send(PadAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTY, c.y));
        Frame();
        Vec2 s = input.LeftStick();
        EXPECT_NEAR(s.x, c.stick.x, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR(s.y, c.stick.y, 0.01f) << c.x << "," << c.y;
    }
    Send(PadButtonEvent(3, SDL_CONTROLLER_BUTTON_A, true));
    Frame();
    EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::South));
    EXPECT_TRUE(input.GetGamepadButton(GamepadButton::South));
    // Pulled out while held: the button comes up and the stick goes quiet.
    Send(PadAxisEvent(3, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // The stick is pushed to its end just before the pad goes, so the zero checked below has to
    // come from the removal and not from a stick that was already centred.
    Send(PadDeviceEvent(false, 3));
    Frame();
    EXPECT_EQ(input.GamepadCount(), 0);
    EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::South));
    EXPECT_EQ(input.LeftStick(), Vec2{});
}

TEST(InputIdleTest, WithoutAnInputNothingIsEverPressed) {
    // With an Input alive, Instance() would give that one and the test would be pressing keys on
    // it, so the test steps aside.
    if (Input::HasInstance()) GTEST_SKIP() << "another suite keeps an input for the whole run";
    Input& idle = Input::Instance();
    idle.InjectKey(KeyCode::Space, true);
    // No engine drives this object, so the frame is begun by hand; without it the injected key
    // would not have had its chance to show up.
    idle.BeginFrame();
    EXPECT_FALSE(idle.GetKey(KeyCode::Space));
    EXPECT_EQ(idle.LeftStick(), Vec2{});
}

// ---- on-screen joystick and hold button (headless UI) ----

namespace {

// Counts the joystick's hooks. The touch hooks pass on to the base class, so the stick behaves as
// usual; OnReset only counts.
class CountingStick : public FloatingJoystick {
public:
    int downs = 0, ups = 0, resets = 0;
    bool atRestOnUp = false;
    // Starts at a value that is not zero, so the zero expected later proves that the hook ran and
    // read the axis.
    float axisOnUp = -1;

protected:
    void OnTouchDown() override {
        ++downs;
        FloatingJoystick::OnTouchDown();
    }
    void OnTouchUp() override {
        ++ups;
        // The hook runs after the stick's own handling.
        atRestOnUp = Base() && Base()->AnchoredPosition() == RestPosition();
        // Read inside the hook, because by the time a test can look, the frame is over and the
        // order of the steps no longer shows.
        axisOnUp = Horizontal();
        FloatingJoystick::OnTouchUp();
    }
    void OnReset() override { ++resets; }
};

class CountingHold : public HoldButton {
public:
    int starts = 0, releases = 0;
    void OnStartHold() override {
        ++starts;
        HoldButton::OnStartHold();
    }
    void OnReleaseHold() override {
        ++releases;
        HoldButton::OnReleaseHold();
    }
};

// Puts a HUD of one joystick and one hold button over the input fixture, with an event system to
// route pointers to them. Each test gets a fresh set with all counters at zero.
class ControlsTest : public InputTest {
protected:
    void SetUp() override {
        canvas = CreateCanvas("HUD");
        GameObject* stickObj = CreateUiObject("Joystick", canvas);
        stick = stickObj->AddComponent<CountingStick>();
        GameObject* baseObj = CreateUiObject("Base", stickObj);
        auto* baseRt = baseObj->GetComponent<RectTransform>();
        baseRt->SetSizeDelta({200, 200});           // radius 100
        // The stick's region is the left half of the canvas, whose centre is (480, 540); 180 left
        // and 240 down from there gives (300, 300).
        baseRt->SetAnchoredPosition({-180, -240});  // rests at canvas (300, 300)
        baseObj->AddComponent<Image>()->SetRaycastTarget(false);
        GameObject* handleObj = CreateUiObject("Handle", baseObj);
        handleObj->GetComponent<RectTransform>()->SetSizeDelta({80, 80});
        handleObj->AddComponent<Image>();
        stick->SetBase(baseRt);
        stick->SetHandle(handleObj->GetComponent<RectTransform>());

        GameObject* boost = CreateUiObject("Boost", canvas);
        auto* rt = boost->GetComponent<RectTransform>();
        // Anchored to the bottom-left corner, so its anchored position reads directly as a canvas
        // point.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({200, 200});
        rt->SetAnchoredPosition({1600, 300});
        boost->AddComponent<Image>();
        hold = boost->AddComponent<CountingHold>();
        // The new objects get one frame before the first event, so each test starts from a HUD
        // that has already been ticked.
        Frame();
    }

    Vec2 Win(Vec2 canvasPoint) const { return Input::CanvasToWindow(canvasPoint, WINDOW); }
    // Mouse presses pass through whole pixels: canvas y 514 is window y 377.33, sent as 377, which
    // comes back as 514.5. Checks on mouse-driven axes therefore need a tolerance.
    void Press(Vec2 c) { Send(MouseButtonEvent(Win(c), true)); }
    void MoveTo(Vec2 c) { Send(MouseMoveEvent(Win(c))); }
    void Release(Vec2 c) { Send(MouseButtonEvent(Win(c), false)); }
    void FingerDown(SDL_FingerID id, Vec2 c) { Send(FingerEvent(SDL_FINGERDOWN, id, Norm(c))); }
    void FingerUp(SDL_FingerID id, Vec2 c) { Send(FingerEvent(SDL_FINGERUP, id, Norm(c))); }
    // Goes from canvas to window to fraction: (1600, 300) is pixel (1066.67, 520) and so (0.833,
    // 0.722). Nothing is rounded to a pixel here, unlike for the mouse.
    Vec2 Norm(Vec2 c) const {
        Vec2 w = Win(c);
        return {w.x / WINDOW.x, w.y / WINDOW.y};
    }

    EventSystem events{engine};
    GameObject* canvas = nullptr;
    CountingStick* stick = nullptr;
    CountingHold* hold = nullptr;
};

}  // namespace

TEST_F(ControlsTest, BaseJumpsToTheTouchAndTheAxesFollowWithinTheRange) {
    const Vec2 down{420, 510};
    Press(down);
    Frame();
    ASSERT_TRUE(stick->IsTouched());
    EXPECT_EQ(stick->downs, 1);
    // Read as a place on the canvas, because the anchored position is relative to the stick's
    // region and could not be compared with the touch point.
    Vec2 base = stick->Base()->Frame().pivotPosition;
    EXPECT_NEAR(base.x, down.x, 1.0f);
    EXPECT_NEAR(base.y, down.y, 1.0f);
    EXPECT_FALSE(events.IsPointerOverUI(Input::MOUSE_POINTER_ID)) << "the stick belongs to the game";

    struct Case {
        Vec2 offset, axes;
    };
    // Offsets in reference pixels from where the finger went down (radius 100, dead zone 0.1).
    const Case cases[] = {
        {{51, 0}, {0.51f, 0}},
        {{0, -81}, {0, -0.81f}},
        {{-60, 78}, {-0.6f, 0.78f}},
        {{300, 0}, {1, 0}},  // beyond the range: clamped to the rim
        {{-300, -300}, {-0.7071f, -0.7071f}},
        {{6, 4}, {0, 0}},  // inside the dead zone
    };
    // Each offset counts from the first touch, not from the previous case, since the base stays
    // where the finger landed. Beyond the dead zone the axes are the plain offset over the radius:
    // 51 / 100 = 0.51, not rescaled as a pad's stick is. The diagonal (-300, -300) is 424 long and
    // is cut to length 1, giving -0.7071 on both axes.
    for (const Case& c : cases) {
        MoveTo(down + c.offset);
        Frame();
        // Positions go through whole window pixels (1.5 reference pixels each).
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 0.02f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 0.02f) << c.offset.x << "," << c.offset.y;
    }
    MoveTo(down + Vec2{300, 0});
    Frame();
    Vec2 handle = stick->Handle()->AnchoredPosition();
    EXPECT_NEAR(handle.x, 100, 2.0f) << "the handle stops at the rim";

    Release(down + Vec2{300, 0});
    Frame();
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->ups, 1);
    // By the time the up hook runs, the base is back at rest and the axis is zero, so code in a
    // hook does not see the last direction steered.
    EXPECT_TRUE(stick->atRestOnUp);
    EXPECT_EQ(stick->axisOnUp, 0.0f);
    EXPECT_EQ(stick->Handle()->AnchoredPosition(), Vec2{});
}

TEST_F(ControlsTest, TheRightHalfAndDialogsAboveAreNotTheStick) {
    // x = 1200 lies right of the canvas middle at 960, outside the stick's region and left of the
    // hold button.
    Press({1200, 600});
    Frame();
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_FALSE(events.IsPointerOverUI()) << "empty canvas: the game's";
    Release({1200, 600});
    Frame();

    // A dialog on a higher canvas covers everything.
    GameObject* top = CreateCanvas("Dialogs", 10);
    GameObject* mask = CreateUiObject("Mask", top);
    mask->GetComponent<RectTransform>()->StretchToParent();
    mask->AddComponent<Image>();
    Press({300, 300});
    Frame();
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_TRUE(events.IsPointerOverUI());
    // The button has to come up first, or the next press at the same place would not be a new one.
    Release({300, 300});
    Frame();

    mask->SetActive(false);
    Press({300, 300});
    Frame();
    EXPECT_TRUE(stick->IsTouched()) << "a hidden dialog takes nothing";
}

TEST_F(ControlsTest, KeysAndPadSteerWhenNoFingerDoes) {
    Send(KeyEvent(SDL_SCANCODE_W, true));
    Send(KeyEvent(SDL_SCANCODE_RIGHT, true));
    Frame();
    // Two keys at once point along (1, 1), which is scaled to length 1, so steering diagonally by
    // keys is no stronger than straight.
    EXPECT_NEAR(stick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.7071f, 1e-3f);
    Frame();
    EXPECT_EQ(stick->downs, 1) << "steering by keys starts like a touch, once";
    Send(KeyEvent(SDL_SCANCODE_W, false));
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
    // One key is still held, so steering goes on: the up hook belongs to the last key let go, not
    // to each of them.
    EXPECT_EQ(stick->ups, 0);
    Send(KeyEvent(SDL_SCANCODE_RIGHT, false));
    Frame();
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->ups, 1);

    Send(PadDeviceEvent(true, 0));
    Send(PadAxisEvent(0, SDL_CONTROLLER_AXIS_LEFTX, -32767));
    Frame();
    EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-3f);

    // A finger wins over the pad.
    Press({300, 300});
    // The pad is still pushed fully left at this point. The finger moved 80 of 100 straight up, so
    // a horizontal axis near 0 shows that the pad is left out and not added in.
    MoveTo({300, 380});
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 0.02f);
    EXPECT_NEAR(stick->Vertical(), 0.8f, 0.02f);
}

TEST_F(ControlsTest, ResetLetsGoOfTheFinger) {
    Press({200, 700});
    MoveTo({260, 700});
    Frame();
    // The finger is 60 to the right of where it landed, so the axis reads about 0.6 and there is
    // something to reset.
    ASSERT_GT(stick->Horizontal(), 0.5f);
    stick->Reset();
    EXPECT_EQ(stick->resets, 1);
    // Checked without running a frame: Reset takes effect within the call.
    EXPECT_FALSE(stick->IsTouched());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Base()->AnchoredPosition(), stick->RestPosition());
    // The finger that was on it no longer drives it.
    MoveTo({300, 700});
    Release({300, 700});
    Frame();
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    // A reset is not reported as a lifted finger, neither at the call nor when the forgotten
    // finger really goes up. Code that reacts to letting go has to handle OnReset as well.
    EXPECT_EQ(stick->ups, 0);
}

TEST_F(ControlsTest, IdleStickIsDimmedAndShownWhileSteering) {
    // The fixture adds no AlphaGroup, so finding one shows that the stick puts it on its base by
    // itself.
    auto* group = stick->Base()->GetComponent<AlphaGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->GetAlpha(), stick->IdleAlpha());
    Press({300, 300});
    Frame();
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
}

TEST_F(ControlsTest, CopiedStickKeepsItsRegionAndItsOwnBase) {
    // Set before copying, to a width other than the left half, so that the copy's region can only
    // have come from the template.
    stick->SetRegion({0, 0}, {0.3f, 1});
    GameObject* copy = Instantiate(*stick->GetGameObject(), canvas);
    auto* other = copy->GetComponent<FloatingJoystick>();
    ASSERT_NE(other, nullptr);
    // If the copy kept pointing at the template's base, touching one stick would move the other's
    // picture.
    EXPECT_EQ(other->Base()->GetGameObject()->Parent(), copy) << "the copy's base, not the template's";
    // The region is kept as the anchors of the stick's own rectangle, so its upper corner reads
    // back as AnchorMax.
    EXPECT_EQ(copy->GetComponent<RectTransform>()->AnchorMax(), (Vec2{0.3f, 1}));
}

TEST_F(ControlsTest, HoldButtonFollowsPointerSpaceAndSouthButton) {
    const Vec2 on{1600, 300};
    Press(on);
    Frame();
    EXPECT_EQ(hold->starts, 1);
    EXPECT_TRUE(events.IsPointerOverUI());
    // Slides off and lifts elsewhere: still one release.
    MoveTo({1000, 800});
    // The button keeps the pointer that pressed it, so the release counts even at a place far
    // outside. Otherwise it would stay held for good.
    Release({1000, 800});
    Frame();
    EXPECT_EQ(hold->releases, 1);

    Send(KeyEvent(SDL_SCANCODE_SPACE, true));
    Frame();
    EXPECT_EQ(hold->starts, 2);
    Send(KeyEvent(SDL_SCANCODE_SPACE, false));
    Frame();
    EXPECT_EQ(hold->releases, 2);

    // No device-added event was sent for this pad; its button works the hold button all the same.
    Send(PadButtonEvent(1, SDL_CONTROLLER_BUTTON_A, true));
    Frame();
    Send(PadButtonEvent(1, SDL_CONTROLLER_BUTTON_A, false));
    Frame();
    EXPECT_EQ(hold->starts, 3);
    EXPECT_EQ(hold->releases, 3);

    // A press next to the button does nothing to it.
    Press({1400, 300});
    // Press and release fall into one frame, 200 left of the button's position.
    Release({1400, 300});
    Frame();
    EXPECT_EQ(hold->starts, 3);
}

TEST_F(ControlsTest, HoldButtonWithTwoFingersAndWhileHidden) {
    int listened = 0;
    hold->AddStartHoldListener([&] { ++listened; });
    const Vec2 on{1600, 300};
    FingerDown(1, on);
    FingerDown(2, on + Vec2{20, 0});
    Frame();
    EXPECT_EQ(hold->starts, 1) << "a second finger on a held button changes nothing";
    EXPECT_EQ(listened, 1);
    // The hold belongs to the finger that began it: lifting the second one, even over the button,
    // does not end it.
    FingerUp(2, on);
    Frame();
    EXPECT_EQ(hold->releases, 0);
    FingerUp(1, on);
    Frame();
    EXPECT_EQ(hold->releases, 1);

    hold->GetGameObject()->SetActive(false);
    Send(KeyEvent(SDL_SCANCODE_SPACE, true));
    Frame();
    // Still 1 from the fingers above, so the key press added nothing.
    EXPECT_EQ(hold->starts, 1) << "a hidden button ignores the space key";
}

TEST_F(ControlsTest, StickAndBoostTogetherWithTwoFingers) {
    FingerDown(11, {300, 300});
    FingerDown(12, {1600, 300});
    // Landing and moving happen before the first frame runs, so the stick has to take both in one
    // tick: 90 of 100 up gives 0.9.
    Send(FingerEvent(SDL_FINGERMOTION, 11, Norm({300, 390})));
    Frame();
    EXPECT_NEAR(stick->Vertical(), 0.9f, 0.02f);
    EXPECT_EQ(hold->starts, 1);
    FingerUp(12, {1600, 300});
    Frame();
    EXPECT_EQ(hold->releases, 1);
    // Each control follows its own finger, so a release ends only what that finger began.
    EXPECT_TRUE(stick->IsTouched()) << "lifting the boost finger leaves the stick alone";
}
