// Menus on a game controller, fed through the input's own queue: the focus moves by the d-pad and
// the stick (repeating while held), the south button presses and the east button goes back, the
// frame shows only while the pad drives, and a pointer press hides it.
#include "engine/ui/focus_navigator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

constexpr Vec2 WINDOW{1280, 720};
constexpr float FRAME = 1.0f / 60.0f;

class FocusNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        canvas = CreateCanvas("Canvas");
        // A dialog of two rows: [A] [B] over [Toggle] [C (greyed out)] over a lone [D].
        dialog = CreateUiObject("Dialog", canvas);
        dialog->GetComponent<RectTransform>()->StretchToParent();
        a = AddButton("A", {-200, 150});
        b = AddButton("B", {200, 150});
        GameObject* t = Place("T", {-200, 0});
        toggle = t->AddComponent<Toggle>();
        c = AddButton("C", {200, 0});
        c->SetInteractable(false);
        d = AddButton("D", {0, -150});
        nav = engine.CreateGameObject("Focus")->AddComponent<FocusNavigator>();
        nav->SetBackAction([this] { ++backs; });
        nav->SetScope(dialog);
    }

    GameObject* Place(const std::string& name, Vec2 pos) {
        GameObject* obj = CreateUiObject(name, dialog);
        auto* rt = obj->GetComponent<RectTransform>();
        rt->SetSizeDelta({240, 100});
        rt->SetAnchoredPosition(pos);
        obj->AddComponent<Image>();
        return obj;
    }
    Button* AddButton(const std::string& name, Vec2 pos) {
        auto* button = Place(name, pos)->AddComponent<Button>();
        button->AddListener([this, name] { clicked += name; });
        return button;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(FRAME);
    }
    void Pad(GamepadButton button) {
        input.InjectGamepadButton(0, button, true);
        Frames(1);
        input.InjectGamepadButton(0, button, false);
        Frames(1);
    }
    std::string FocusName() const {
        Selectable* f = nav->Focused();
        return f ? f->GetGameObject()->Name() : "none";
    }

    Engine engine{4};
    Input input{engine, WINDOW};
    NullRenderDevice device{WINDOW};
    Renderer renderer{engine, device};
    EventSystem events{engine, renderer};
    GameObject* canvas = nullptr;
    GameObject* dialog = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    Toggle* toggle = nullptr;
    FocusNavigator* nav = nullptr;
    std::string clicked;
    int backs = 0;
};

}  // namespace

TEST_F(FocusNavigatorTest, TheDPadMovesTheFocusToTheNearestControlThatWay) {
    Frames(2);
    EXPECT_FALSE(nav->HighlightVisible()) << "no frame before the pad is used";
    // The first press shows the focus on the control nearest the middle; it moves nothing.
    Pad(GamepadButton::DPadUp);
    EXPECT_EQ(FocusName(), "D");
    ASSERT_TRUE(nav->HighlightVisible());
    ASSERT_NE(nav->Highlight(), nullptr);
    EXPECT_EQ(nav->Highlight()->Parent(), d->GetGameObject());
    EXPECT_TRUE(nav->Highlight()->ActiveInHierarchy());

    struct Step {
        GamepadButton press;
        const char* focus;
    };
    const Step steps[] = {
        {GamepadButton::DPadUp, "T"},    {GamepadButton::DPadUp, "A"},
        {GamepadButton::DPadRight, "B"}, {GamepadButton::DPadDown, "D"},  // C is greyed out: passed over
        {GamepadButton::DPadDown, "D"},                                   // nothing further down
        {GamepadButton::DPadLeft, "T"},  {GamepadButton::DPadRight, "D"},
    };
    for (const Step& s : steps) {
        Pad(s.press);
        EXPECT_EQ(FocusName(), s.focus);
    }
    EXPECT_EQ(nav->Highlight()->Parent(), d->GetGameObject()) << "the frame follows the focus";
    EXPECT_TRUE(clicked.empty());
}

TEST_F(FocusNavigatorTest, SouthPressesTheFocusedControlAndEastGoesBack) {
    Pad(GamepadButton::South);  // shows the focus first
    EXPECT_EQ(FocusName(), "D");
    EXPECT_TRUE(clicked.empty());
    Pad(GamepadButton::DPadLeft);
    EXPECT_FALSE(toggle->IsOn());
    Pad(GamepadButton::South);
    EXPECT_TRUE(toggle->IsOn());
    Pad(GamepadButton::DPadUp);
    Pad(GamepadButton::South);
    EXPECT_EQ(clicked, "A");
    EXPECT_EQ(backs, 0);
    Pad(GamepadButton::East);
    EXPECT_EQ(backs, 1);

    // No scope: the pad presses nothing and goes nowhere (a match being played).
    nav->SetScope(nullptr);
    Pad(GamepadButton::South);
    Pad(GamepadButton::East);
    EXPECT_EQ(clicked, "A");
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(nav->HighlightVisible());
}

TEST_F(FocusNavigatorTest, AHeldStickRepeatsAfterADelayAndAPointerHidesTheFrame) {
    // A row of five under the dialog's own controls.
    dialog->SetActive(false);
    GameObject* row = CreateUiObject("Row", canvas);
    row->GetComponent<RectTransform>()->StretchToParent();
    for (int i = 0; i < 5; ++i) {
        std::string name = "R";
        name += std::to_string(i);
        GameObject* obj = CreateUiObject(name, row);
        auto* rt = obj->GetComponent<RectTransform>();
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition({-600.0f + 300.0f * i, 0});
        obj->AddComponent<Image>();
        obj->AddComponent<Button>();
    }
    nav->SetScope(row, row->FindChild("R0")->GetComponent<Button>());
    Pad(GamepadButton::DPadRight);
    EXPECT_EQ(FocusName(), "R0") << "the scope's preferred control";

    input.InjectGamepadAxis(0, GamepadAxis::LeftX, 0.9f);
    Frames(1);
    EXPECT_EQ(FocusName(), "R1") << "tipping the stick moves once";
    Frames(static_cast<int>(FocusNavigator::REPEAT_DELAY * 60) - 3);
    EXPECT_EQ(FocusName(), "R1") << "no repeat before the delay";
    Frames(4);
    EXPECT_EQ(FocusName(), "R2");
    Frames(static_cast<int>(FocusNavigator::REPEAT_INTERVAL * 60) + 1);
    EXPECT_EQ(FocusName(), "R3");
    input.InjectGamepadAxis(0, GamepadAxis::LeftX, 0.3f);  // under the threshold
    Frames(60);
    EXPECT_EQ(FocusName(), "R3");

    // A click hides the frame and presses what it hits; the next pad press shows the same focus.
    const Rect r = row->FindChild("R0")->GetComponent<RectTransform>()->CanvasRect();
    const Vec2 at = Input::CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}, WINDOW);
    input.InjectMouseButton(MouseButton::Left, true, at);
    input.InjectMouseButton(MouseButton::Left, false, at);
    Frames(1);
    EXPECT_FALSE(nav->HighlightVisible());
    EXPECT_FALSE(nav->Highlight()->ActiveSelf());
    Pad(GamepadButton::DPadLeft);
    EXPECT_EQ(FocusName(), "R3");
    EXPECT_TRUE(nav->HighlightVisible());

    // A new scope starts over.
    nav->SetScope(dialog);
    dialog->SetActive(true);
    Frames(1);
    EXPECT_EQ(FocusName(), "none");
}
