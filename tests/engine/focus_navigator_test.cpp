// Menus on a game controller, fed through the input's own queue: the focus moves by the d-pad and
// the stick (repeating while held), the south button presses and the east button goes back, the
// frame shows only while the pad drives, and a pointer press hides it; in a scroll list the focus
// walks the items and the list scrolls each one into view, and a control clipped away for good is
// never focused.
#include "engine/ui/focus_navigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"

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

TEST_F(FocusNavigatorTest, TheFocusWalksAScrollListThatScrollsEachItemWhollyIntoView) {
    dialog->SetActive(false);
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        // (along the list, across it) in canvas units.
        auto at = [vertical](float along, float across) {
            return vertical ? Vec2{across, -along} : Vec2{along, across};
        };
        GameObject* shop = CreateUiObject(vertical ? "Column" : "Row", canvas);
        shop->GetComponent<RectTransform>()->StretchToParent();
        // A viewport 800 long showing three of eight items 220 long, an arrow button past each end.
        GameObject* viewport = CreateUiObject("Viewport", shop);
        auto* vrt = viewport->GetComponent<RectTransform>();
        vrt->SetSizeDelta(vertical ? Vec2{300, 800} : Vec2{800, 300});
        viewport->AddComponent<Image>();
        auto* list = viewport->AddComponent<ScrollList>();
        list->SetHorizontal(!vertical);
        list->SetVertical(vertical);
        GameObject* content = CreateUiObject("Content", viewport);
        auto* crt = content->GetComponent<RectTransform>();
        const float length = 40 + 8 * 260;
        crt->SetAnchors(vertical ? Vec2{0, 1} : Vec2{0, 0}, vertical ? Vec2{1, 1} : Vec2{0, 1});
        crt->SetPivot(vertical ? Vec2{0.5f, 1} : Vec2{0, 0.5f});
        crt->SetSizeDelta(vertical ? Vec2{0, length} : Vec2{length, 0});
        crt->SetAnchoredPosition({0, 0});
        list->SetContent(crt);
        std::vector<Button*> items;
        for (int i = 0; i < 8; ++i) {
            std::string name = "I";
            name += std::to_string(i);
            GameObject* obj = CreateUiObject(name, content);
            auto* rt = obj->GetComponent<RectTransform>();
            const Vec2 start = vertical ? Vec2{0.5f, 1} : Vec2{0, 0.5f};
            rt->SetAnchors(start, start);
            rt->SetPivot(start);
            rt->SetSizeDelta(vertical ? Vec2{200, 220} : Vec2{220, 200});
            rt->SetAnchoredPosition(at(40.0f + 260.0f * i, 0));
            obj->AddComponent<Image>();
            items.push_back(obj->AddComponent<Button>());
        }
        auto button = [&](const char* name, GameObject* parent, Vec2 pos) {
            GameObject* obj = CreateUiObject(name, parent);
            auto* rt = obj->GetComponent<RectTransform>();
            rt->SetSizeDelta({120, 120});
            rt->SetAnchoredPosition(pos);
            obj->AddComponent<Image>();
            return obj->AddComponent<Button>();
        };
        button("Prev", shop, at(-520, 0));
        button("Next", shop, at(520, 0));
        // A panel that clips without scrolling, a button wholly outside it.
        GameObject* panel = CreateUiObject("Panel", shop);
        panel->GetComponent<RectTransform>()->SetSizeDelta({200, 200});
        panel->GetComponent<RectTransform>()->SetAnchoredPosition(at(0, -350));
        panel->AddComponent<RectMask>();
        Button* hidden = button("Hidden", panel, at(0, -250));

        nav->SetScope(shop, items[0]);
        const std::vector<Selectable*> candidates = nav->Candidates();
        EXPECT_EQ(std::count(candidates.begin(), candidates.end(), hidden), 0) << "clipped away for good";
        EXPECT_EQ(std::count(candidates.begin(), candidates.end(), items[7]), 1) << "the list scrolls to it";

        auto wholly = [&](const Button* item) {
            const float m = FocusNavigator::FRAME_GAP + FocusNavigator::FRAME_WIDTH;
            const Rect r = item->GetGameObject()->GetComponent<RectTransform>()->CanvasRect();
            const Rect v = vrt->CanvasRect();
            return r.x - m >= v.x - 0.5f && r.y - m >= v.y - 0.5f && r.x + r.w + m <= v.x + v.w + 0.5f &&
                   r.y + r.h + m <= v.y + v.h + 0.5f;
        };
        const GamepadButton forth = vertical ? GamepadButton::DPadDown : GamepadButton::DPadRight;
        const GamepadButton back = vertical ? GamepadButton::DPadUp : GamepadButton::DPadLeft;
        const GamepadButton aside = vertical ? GamepadButton::DPadLeft : GamepadButton::DPadDown;
        struct Step {
            GamepadButton press;
            const char* focus;
        };
        // Along the list item by item (the arrow past its end is nearer than the next item once it
        // is out of view), off its end onto the arrow, back in on the item in view, back to the start.
        std::vector<Step> steps = {{forth, "I0"}};  // the first press shows the focus
        for (const char* n : {"I1", "I2", "I3", "I4", "I5", "I6", "I7"}) steps.push_back({forth, n});
        steps.push_back({aside, "I7"});  // nothing reachable that way
        steps.push_back({forth, "Next"});
        steps.push_back({back, "I7"});
        for (const char* n : {"I6", "I5", "I4", "I3", "I2", "I1", "I0"}) steps.push_back({back, n});
        steps.push_back({back, "Prev"});
        for (const Step& step : steps) {
            Pad(step.press);
            Frames(40);  // the glide settles
            ASSERT_EQ(FocusName(), step.focus);
            if (step.focus[0] == 'I') {
                EXPECT_TRUE(wholly(static_cast<Button*>(nav->Focused())))
                    << step.focus << " with its frame in view";
            }
        }
        shop->SetActive(false);
    }
}
