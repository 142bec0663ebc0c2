/*
 * Runs the UI without a window and checks layout, drawing and pointer routing. The fixture ties an
 * engine to an input source, a device that records draw calls, a renderer and an event system; a
 * test builds objects under a canvas, injects input, ticks a frame and reads the recorded calls or
 * the component state. Layout and pointer positions use canvas units, 1920 by 1080 with y up,
 * while recorded draws are in output pixels with y down, so expected rectangles are flipped
 * between the two.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text_input.h"

using namespace engine;

namespace {

// Compares the four numbers separately, so a failure names the side that is off. The tolerance
// absorbs float error from scaling and anchoring.
void ExpectRect(Rect got, Rect want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
}

// Puts an object at a canvas rect (lower-left corner anchored at the parent's lower-left).
RectTransform* PlaceAt(GameObject* obj, Rect r) {
    // The object must already have a RectTransform, as those made by CreateUiObject do; the
    // pointer is used unchecked.
    auto* rt = obj->GetComponent<RectTransform>();
    // Both anchors sit on one point, so the size delta is the size itself. With anchors apart it
    // would be added to the stretched size.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.w, r.h});
    rt->SetAnchoredPosition({r.x, r.y});
    return rt;
}

// Returns the object and not the image, so callers can parent to it or add more components.
GameObject* ImageAt(GameObject* parent, const std::string& name, Rect r, Color c = {}) {
    GameObject* obj = CreateUiObject(name, parent);
    PlaceAt(obj, r);
    obj->AddComponent<Image>()->SetColor(c);
    return obj;
}

// Builds on ImageAt, so the button has an image to draw and tint. The counter is captured by
// pointer and must outlive the button.
Button* ButtonAt(GameObject* parent, const std::string& name, Rect r, int* clicks) {
    GameObject* obj = ImageAt(parent, name, r);
    auto* b = obj->AddComponent<Button>();
    b->AddListener([clicks] { ++*clicks; });
    return b;
}

// Two thirds of the canvas in both directions: the canvas centre (960, 540) is window point (640,
// 360).
constexpr Vec2 WINDOW{1280, 720};

// A headless window: input, a recording device of the window's size, the renderer and the UI.
class UiTest : public ::testing::Test {
protected:
    // Runs once the members below are built. CreateCanvas is given no engine, so it is called when
    // the engine and the event system already exist.
    void SetUp() override {
        Log::SetQuiet(true);
        canvas = CreateCanvas("Canvas");
    }
    void Frame() { engine.Tick(1.0f / 60.0f); }
    // Press and release are both injected before the one tick, so a click that begins and ends
    // within a single frame has to count.
    void Tap(Vec2 c) {
        Press(c);
        Release(c);
        Frame();
    }
    // Tests speak in canvas units and the input takes window pixels, hence the conversion. It uses
    // the fixed window size, whatever output size a test gives the device.
    void Press(Vec2 c) { input.InjectMouseButton(MouseButton::Left, true, Input::CanvasToWindow(c, WINDOW)); }
    void MoveTo(Vec2 c) { input.InjectMouseMove(Input::CanvasToWindow(c, WINDOW)); }
    void Release(Vec2 c) {
        input.InjectMouseButton(MouseButton::Left, false, Input::CanvasToWindow(c, WINDOW));
    }
    // Returns copies filtered by kind, so the result stays valid after another frame. The
    // recording covers the latest frame, which is why tests that draw repeatedly expect the same
    // count each time.
    std::vector<NullRenderDevice::DrawCall> Calls(NullRenderDevice::CallKind kind) const {
        std::vector<NullRenderDevice::DrawCall> out;
        for (auto& c : device.Calls())
            if (c.kind == kind) out.push_back(c);
        return out;
    }

    // Order matters: members are built from top to bottom and destroyed in reverse. The input
    // needs the engine, the renderer needs the engine and the device, and the event system needs
    // the engine and the renderer.
    Engine engine{2};
    Input input{engine, WINDOW};
    NullRenderDevice device{WINDOW};
    Renderer renderer{engine, device};
    EventSystem events{engine, renderer};
    GameObject* canvas = nullptr;
};

}  // namespace

// ---- layout ----

TEST_F(UiTest, AnchorsPivotsAndSizesPlaceRects) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, size, pos;
        Rect canvasRect;
    };
    // Stretched with margins: 1920 - 100 = 1820 wide and 1080 - 50 = 1030 high, centred, so the
    // corner is at (50, 25). Offset from centre: the pivot is the upper-left corner at (960 + 100,
    // 540 - 325) = (1060, 215), so the lower edge is 215 - 80 = 135.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490, 200, 100}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
        {"upper-right, y up", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {1810, 970, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -50}, {0, 0}, {50, 25, 1820, 1030}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {0, 960, 1920, 120}},
        {"offset from centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {300, 80},
         {100, -325},
         {1060, 135, 300, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* obj = CreateUiObject(c.what, canvas);
        auto* rt = obj->GetComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.size);
        rt->SetAnchoredPosition(c.pos);
        ExpectRect(rt->CanvasRect(), c.canvasRect);
        EXPECT_EQ(obj->GetTransform().LocalPosition().x, c.pos.x)
            << "the anchored position is the local position";
    }
}

TEST_F(UiTest, NestedScaleAndRotationAreHitTested) {
    GameObject* panel = CreateUiObject("Panel", canvas);
    panel->GetComponent<RectTransform>()->SetSizeDelta({400, 200});  // centred at (960, 540)
    GameObject* corner = CreateUiObject("Corner", panel);
    auto* crt = corner->GetComponent<RectTransform>();
    crt->SetAnchors({1, 1}, {1, 1});
    crt->SetPivot({1, 1});
    crt->SetSizeDelta({50, 50});
    // The panel's upper-right corner is (1160, 640), and the child hangs 50 units inward from it.
    ExpectRect(crt->CanvasRect(), {1110, 590, 50, 50});

    // Scaling the panel scales the child about the panel's pivot (a dialog popping open).
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // At half scale that corner moves to (1060, 590) and the child shrinks to 25, which gives
    // (1035, 565).
    ExpectRect(crt->CanvasRect(), {1035, 565, 25, 25});

    // A long bar turned a quarter: hits follow the turned shape.
    panel->GetTransform().SetLocalScale({1, 1, 1});
    GameObject* bar = CreateUiObject("Bar", canvas);
    bar->GetComponent<RectTransform>()->SetSizeDelta({200, 20});
    // Turned, the bar covers x 950 to 970 and y 440 to 640. The first point below is inside only
    // because of the turn; the second would be inside only without it.
    bar->GetTransform().SetLocalRotation(90);
    auto* brt = bar->GetComponent<RectTransform>();
    EXPECT_TRUE(brt->ContainsCanvasPoint({960, 630}));
    EXPECT_FALSE(brt->ContainsCanvasPoint({1040, 540}));
    // Scale zero (a closed dialog) contains nothing.
    bar->GetTransform().SetLocalScale({0, 0, 1});
    // Tested at the bar's own centre. With zero scale there is no way to map a point back into the
    // rect, so the answer has to be no.
    EXPECT_FALSE(brt->ContainsCanvasPoint({960, 540}));
}

TEST_F(UiTest, SetCanvasPositionPutsThePivotOnThePoint) {
    GameObject* parent = CreateUiObject("Parent", canvas);
    PlaceAt(parent, {100, 100, 800, 600});
    GameObject* child = CreateUiObject("Child", parent);
    auto* rt = child->GetComponent<RectTransform>();
    // Anchored to the parent's lower-right corner at (900, 100), so the call must work out an
    // offset of (-600, 150) to put the pivot at (300, 250).
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetCanvasPosition({300, 250});
    // This is the rect's own Frame, its computed placement, and not the fixture's function that
    // ticks the engine.
    Vec2 p = rt->Frame().pivotPosition;
    EXPECT_NEAR(p.x, 300, 0.01f);
    EXPECT_NEAR(p.y, 250, 0.01f);
}

TEST_F(UiTest, HorizontalGroupAndSizeFitterLayARow) {
    GameObject* row = CreateUiObject("Row", canvas);
    // The width of 10 is a placeholder that the size fitter replaces. The top edge at 600 is what
    // the items hang from.
    PlaceAt(row, {0, 500, 10, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({10, 10, 5, 5});
    group->SetSpacing(20);
    row->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Differing heights show that items line up along the top edge and keep their own size.
    const Vec2 sizes[] = {{100, 50}, {150, 80}, {60, 60}, {100, 50}};
    std::vector<GameObject*> items;
    for (int i = 0; i < 4; ++i) {
        GameObject* it = CreateUiObject("Item" + std::to_string(i), row);
        it->GetComponent<RectTransform>()->SetSizeDelta(sizes[i]);
        items.push_back(it);
    }
    items[2]->SetActive(false);  // hidden items take no room
    // Lays out at once, so the rects can be read without ticking a frame.
    LayoutRebuild::ForceRebuildLayout(row);

    EXPECT_NEAR(row->GetComponent<RectTransform>()->Size().x, 10 + 100 + 20 + 150 + 20 + 100 + 10, 0.01f);
    // Each item starts after the previous one plus the spacing of 20: 10, then 10 + 100 + 20 =
    // 130, then 130 + 150 + 20 = 300. The hidden third item adds neither width nor a gap.
    ExpectRect(items[0]->GetComponent<RectTransform>()->CanvasRect(), {10, 600 - 5 - 50, 100, 50});
    ExpectRect(items[1]->GetComponent<RectTransform>()->CanvasRect(), {130, 600 - 5 - 80, 150, 80});
    ExpectRect(items[3]->GetComponent<RectTransform>()->CanvasRect(), {300, 600 - 5 - 50, 100, 50});
}

TEST_F(UiTest, VerticalGroupCentresAndReadsPreferredSizes) {
    GameObject* col = CreateUiObject("Column", canvas);
    PlaceAt(col, {0, 0, 400, 400});
    auto* group = col->AddComponent<VerticalLayoutGroup>();
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    group->SetSpacing(10);
    // Makes the group size its children from their preferred sizes instead of keeping the sizes
    // they were given.
    group->SetControlChildSize(true);
    GameObject* label = CreateUiObject("Label", col);
    auto* text = label->AddComponent<Text>();
    text->SetText("abcd");
    text->SetFontSize(50);  // null device: 0.55 x 50 per glyph, 1.2 x 50 per line
    GameObject* spacer = CreateUiObject("Spacer", col);
    // An empty object has nothing to measure, so this element states its preferred size.
    auto* le = spacer->AddComponent<LayoutElement>();
    le->SetPreferredWidth(200);
    le->SetPreferredHeight(40);
    LayoutRebuild::ForceRebuildLayout(col);
    // Total height 60 + 10 + 40 = 110, centred in 400: top at 400 - 145.
    ExpectRect(label->GetComponent<RectTransform>()->CanvasRect(), {200 - 55, 400 - 145 - 60, 110, 60});
    // The label ends at 400 - 145 - 60 = 195. Taking off the gap of 10 and the height of 40 puts
    // the spacer's lower edge at 145.
    ExpectRect(spacer->GetComponent<RectTransform>()->CanvasRect(), {100, 400 - 145 - 110, 200, 40});
}

// ---- drawing ----

TEST_F(UiTest, CanvasIsLetterboxedIntoAFourByThreeWindow) {
    // The scale is 1024 / 1920, so 1080 canvas units become 576 pixels, and the 192 left over
    // split into two bars of 96.
    device.SetOutputSize({1024, 768});
    GameObject* bg = CreateUiObject("Background", canvas);
    bg->GetComponent<RectTransform>()->StretchToParent();
    bg->AddComponent<Image>();
    ImageAt(canvas, "Corner", {0, 0, 100, 100});
    Frame();
    auto tex = Calls(NullRenderDevice::CallKind::Texture);
    ASSERT_EQ(tex.size(), 2u);
    ExpectRect(tex[0].dst, {0, 96, 1024, 576});  // 16:9 band, bars above and below
    const float s = 1024.0f / 1920.0f;
    // The image's top is 980 units below the canvas top, so y is the bar of 96 plus 980 scaled
    // units. This is where y up turns into y down.
    ExpectRect(tex[1].dst, {0, 96 + (1080 - 100) * s, 100 * s, 100 * s});
}

TEST_F(UiTest, DrawOrderIsHierarchyThenCanvasSortOrder) {
    ImageAt(canvas, "A", {0, 0, 10, 10}, {1, 0, 0, 1});
    GameObject* b = ImageAt(canvas, "B", {0, 0, 10, 10}, {0, 1, 0, 1});
    ImageAt(b, "B.child", {0, 0, 10, 10}, {0, 0, 1, 1});
    GameObject* under = CreateCanvas("Under", -5);
    ImageAt(under, "U", {0, 0, 10, 10}, {1, 1, 0, 1});
    GameObject* over = CreateCanvas("Over", 5);
    ImageAt(over, "O", {0, 0, 10, 10}, {0, 1, 1, 1});
    Frame();
    auto tex = Calls(NullRenderDevice::CallKind::Texture);
    ASSERT_EQ(tex.size(), 5u);
    // The colours identify the images. The canvas with sort order -5 comes first and the one with
    // 5 last, and inside a canvas a parent precedes its child, which precedes later siblings.
    const Color want[] = {{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 1}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tex[i].color, want[i]) << i;
}

TEST_F(UiTest, AlphaGroupsMultiplyDownTheTree) {
    GameObject* panel = CreateUiObject("Panel", canvas);
    panel->AddComponent<AlphaGroup>()->SetAlpha(0.5f);
    GameObject* inner = ImageAt(panel, "Inner", {0, 0, 10, 10}, {1, 1, 1, 0.5f});
    inner->AddComponent<AlphaGroup>()->SetAlpha(0.5f);
    // Image and text share this object, so it yields one texture call and one text call.
    auto* label = ImageAt(inner, "Label", {0, 0, 10, 10})->AddComponent<Text>();
    label->SetText("hi");
    Frame();
    auto tex = Calls(NullRenderDevice::CallKind::Texture);
    ASSERT_EQ(tex.size(), 2u);
    // The image's own alpha and both groups multiply: 0.5 x 0.5 x 0.5 = 0.125. The label below has
    // an opaque colour, so just the two groups apply: 0.25.
    EXPECT_FLOAT_EQ(tex[0].color.a, 0.125f);
    EXPECT_FLOAT_EQ(tex[1].color.a, 0.25f);
    ASSERT_EQ(Calls(NullRenderDevice::CallKind::Text).size(), 1u);

    panel->GetComponent<AlphaGroup>()->SetAlpha(0);
    Frame();
    EXPECT_TRUE(device.Calls().empty()) << "a faded-out branch draws nothing";
}

TEST_F(UiTest, FillAmountCropsTheImage) {
    device.SetOutputSize({1920, 1080});  // one output pixel per reference pixel
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect dst;  // output pixels, y down
    };
    // The image covers canvas (100, 100)-(500, 300): output rect (100, 780)-(500, 980).
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, {100, 780, 100, 200}},
        {Image::FillMethod::Horizontal, Image::ORIGIN_RIGHT, {400, 780, 100, 200}},
        {Image::FillMethod::Vertical, Image::ORIGIN_BOTTOM, {100, 930, 400, 50}},
        {Image::FillMethod::Vertical, Image::ORIGIN_TOP, {100, 780, 400, 50}},
    };
    auto* img = ImageAt(canvas, "Bar", {100, 100, 400, 200})->GetComponent<Image>();
    img->SetType(Image::Type::Filled);
    // A quarter leaves 100 of the 400 width or 50 of the 200 height. From the right that begins at
    // 500 - 100 = 400; from the bottom, at 980 - 50 = 930 in output pixels.
    img->SetFillAmount(0.25f);
    for (const Case& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        Frame();
        auto tex = Calls(NullRenderDevice::CallKind::Texture);
        ASSERT_EQ(tex.size(), 1u);
        ExpectRect(tex[0].dst, c.dst);
    }
    // Out of range input is clamped to zero, and a bar with nothing filled issues no draw call.
    img->SetFillAmount(-3);
    EXPECT_EQ(img->FillAmount(), 0.0f);
    Frame();
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(UiTest, RadialFillCoversTheSweptAngle) {
    device.SetOutputSize({1920, 1080});
    auto* img =
        ImageAt(canvas, "Clock", {760, 340, 400, 400})->GetComponent<Image>();  // centre (960, 540) in output
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillOrigin(Image::RADIAL_TOP);
    img->SetFillClockwise(true);
    struct Case {
        float amount;
        bool rightHalfOnly;
    };
    for (Case c : {Case{0.25f, true}, Case{0.5f, true}, Case{0.8f, false}}) {
        img->SetFillAmount(c.amount);
        Frame();
        // A swept shape may arrive as several rectangles, so their areas are added up and compared
        // with the full square. The sum is meaningful only if the pieces do not overlap.
        float area = 0;
        bool onlyRight = true, onlyTop = true;
        for (auto& call : Calls(NullRenderDevice::CallKind::Texture)) {
            area += call.dst.w * call.dst.h;
            // Pieces must not start left of the centre line at x = 960; the check below does the
            // same for the line at y = 540. The small margin absorbs rounding.
            onlyRight = onlyRight && call.dst.x >= 960 - 1e-3f;
            onlyTop = onlyTop && call.dst.y + call.dst.h <= 540 + 1e-3f;
        }
        // The edge of the sweep is slanted and the pieces are rectangles, so the area may be off
        // by 3 percent of the full square, 4800 of 160000 pixels.
        EXPECT_NEAR(area / (400.0f * 400.0f), c.amount, 0.03f) << c.amount;
        EXPECT_EQ(onlyRight, c.rightHalfOnly)
            << c.amount << ": clockwise from the top sweeps the right side first";
        // A quarter turn clockwise from the top stays in the upper-right quadrant, so it must also
        // lie above the centre.
        if (c.amount == 0.25f) {
            EXPECT_TRUE(onlyTop);
        }
    }
    img->SetFillAmount(1);
    Frame();
    EXPECT_EQ(Calls(NullRenderDevice::CallKind::Texture).size(), 1u) << "full is one plain draw";
}

TEST_F(UiTest, NativeSizeAndPreserveAspect) {
    device.SetOutputSize({1920, 1080});
    GameObject* obj = ImageAt(canvas, "Dot", {0, 0, 200, 100});
    auto* img = obj->GetComponent<Image>();
    img->SetSprite(std::string(DOT_TEXTURE));
    // The largest square that fits a rect of 200 by 100 is 100 wide, which leaves 50 on either
    // side. The lower-left canvas placement makes its output top 1080 - 100 = 980.
    img->SetPreserveAspect(true);
    Frame();
    auto tex = Calls(NullRenderDevice::CallKind::Texture);
    ASSERT_EQ(tex.size(), 1u);
    ExpectRect(tex[0].dst, {50, 980, 100, 100});  // a square sprite centred in a wide rect
    img->SetNativeSize();
    Vec2 native = img->NativeSize();
    // Without this, an unloaded sprite of size zero could satisfy the comparison below.
    EXPECT_GT(native.x, 0);
    EXPECT_EQ(obj->GetComponent<RectTransform>()->Size(), native);
}

TEST_F(UiTest, MissingSpriteDrawsNothingAndIsNotReloadedEveryFrame) {
    ImageAt(canvas, "Broken", {0, 0, 50, 50})->GetComponent<Image>()->SetSprite("Sprites/UI/not_there");
    Frame();
    // Taken after the first frame has tried the sprite. The next two frames must not raise it, so
    // the failure has to be remembered.
    const int64_t loads = device.GetCounters().textureLoads;
    Frame();
    Frame();
    EXPECT_TRUE(Calls(NullRenderDevice::CallKind::Texture).empty());
    EXPECT_EQ(device.GetCounters().textureLoads, loads);
}

TEST_F(UiTest, TextAlignsInsideItsRect) {
    device.SetOutputSize({1920, 1080});
    GameObject* obj = CreateUiObject("Label", canvas);
    PlaceAt(obj, {100, 100, 400, 200});  // output box (100, 780)-(500, 980)
    auto* text = obj->AddComponent<Text>();
    text->SetText("abcd");
    text->SetFontSize(40);  // null device: 88 x 48
    struct Case {
        TextAnchor anchor;
        Vec2 topLeft;
    };
    // The text is 4 x 0.55 x 40 = 88 wide and 1.2 x 40 = 48 high. Centred, it starts at 100 + (400
    // - 88) / 2 = 256 and 780 + (200 - 48) / 2 = 856; in the lower right, at 500 - 88 and 980 -
    // 48.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {100, 780}},
        {TextAnchor::MiddleCenter, {256, 856}},
        {TextAnchor::LowerRight, {412, 932}},
    };
    for (const Case& c : cases) {
        text->SetAlignment(c.anchor);
        Frame();
        auto calls = Calls(NullRenderDevice::CallKind::Text);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, "abcd");
        EXPECT_NEAR(calls[0].dst.x, c.topLeft.x, 0.5f);
        EXPECT_NEAR(calls[0].dst.y, c.topLeft.y, 0.5f);
    }
    // Wrapping breaks at spaces to stay inside the width (400 px = 18 glyphs at 40 px).
    text->SetWrap(true);
    text->SetText("one two three four five six seven");
    Frame();
    auto lines = Calls(NullRenderDevice::CallKind::Text);
    // 33 glyphs of 22 pixels need 726, so a width of 400 takes at least two lines.
    ASSERT_GE(lines.size(), 2u);
    for (auto& l : lines) EXPECT_LE(l.dst.w, 400.0f) << l.text;
}

// Needs its own device type, so it builds the whole chain by hand in the same order as the
// fixture. It changes one thing at a time and counts how often the text is measured in the frames
// that follow.
TEST(TextMeasure, ATextIsMeasuredOnlyWhenItsStringSizeFontOrWidthChanges) {
    // Counts the measures of one string; draws nothing, so only the text's own measures count.
    struct CountingDevice : NullRenderDevice {
        using NullRenderDevice::NullRenderDevice;
        // Measures are counted for strings that contain this one; while it is empty nothing is
        // counted.
        std::string watched;
        int measures = 0;
        Vec2 MeasureText(std::string_view utf8, int pixelSize) override {
            if (!watched.empty() && utf8.find(watched) != std::string_view::npos) ++measures;
            return NullRenderDevice::MeasureText(utf8, pixelSize);
        }
        // Draws nothing, so any measuring done by the base class while drawing cannot add to the
        // count.
        void DrawText(std::string_view, Vec2, int, Color) override {}
    };
    Log::SetQuiet(true);
    Engine engine{3};
    Input input{engine, WINDOW};
    CountingDevice device{WINDOW};
    Renderer renderer{engine, device};
    // Not mentioned again, but it has to exist for the canvas to be updated and drawn.
    EventSystem events{engine, renderer};
    GameObject* canvas = CreateCanvas("Canvas");
    GameObject* obj = CreateUiObject("Name", canvas);
    PlaceAt(obj, {100, 100, 400, 100});
    auto* text = obj->AddComponent<Text>();
    const std::string longName(200000, 'x');
    device.watched = longName.substr(0, 64);
    text->SetText(longName);
    // Resets the counter, ticks n frames and returns the measures they caused, so each check
    // stands apart from the ones before.
    auto frames = [&](int n) {
        device.measures = 0;
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
        return device.measures;
    };
    EXPECT_EQ(frames(10), 1) << "measured once, drawn ten times";
    // Setting an equal string must not count as a change.
    text->SetText(longName);
    EXPECT_EQ(frames(3), 0) << "the same string again";
    text->SetText(longName + "y");
    EXPECT_EQ(frames(3), 1) << "a new string";
    text->SetFontSize(20);
    EXPECT_EQ(frames(3), 1) << "a new size";
    device.SetFontPath("/elsewhere/Other.ttf");
    EXPECT_EQ(frames(3), 1) << "a new font";
    // Wrapped, it breaks into lines once; moving the rect's width breaks it again.
    text->SetText(longName.substr(0, 50) + " " + longName.substr(0, 50));
    // The text now holds runs of 50 letters, so the earlier 64-letter probe would no longer match
    // anything.
    device.watched = longName.substr(0, 50);
    text->SetWrap(true);
    // How many measures it takes to break the lines is left open; what matters is that there are
    // some now and none once the breaks are known.
    const int wrapped = frames(3);
    EXPECT_GT(wrapped, 0);
    EXPECT_EQ(frames(3), 0);
    // The width goes from 400 to 300 while text and font stay the same, so only the width can
    // cause the new measures.
    obj->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
    EXPECT_GT(frames(3), 0);
}

// ---- pointer routing ----

TEST_F(UiTest, ClickGoesToTheTopmostButtonAndNeedsReleaseOverIt) {
    // A spans x 100 to 300 and B spans 200 to 400. The tap at 250 lies on both, the one at 150 on
    // A alone.
    int a = 0, b = 0;
    ButtonAt(canvas, "A", {100, 100, 200, 100}, &a);
    ButtonAt(canvas, "B", {200, 100, 200, 100}, &b);  // overlaps A's right half, drawn later
    Tap({250, 150});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    Tap({150, 150});
    EXPECT_EQ(a, 1);
    // Pressed on A, released outside: no click.
    Press({150, 150});
    MoveTo({150, 400});
    Release({150, 400});
    Frame();
    EXPECT_EQ(a, 1);
    // Pressed on A, released over B: not B's click either.
    Press({150, 150});
    Release({350, 150});
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(UiTest, ADialogDrawnAboveReceivesTheClick) {
    int home = 0, closeA = 0, closeB = 0;
    ButtonAt(canvas, "Play", {860, 490, 200, 100}, &home);
    GameObject* popups = CreateUiObject("Popups", canvas);
    popups->GetComponent<RectTransform>()->StretchToParent();
    // Builds a full-screen dialog with a dark mask and a button added after it, so the button lies
    // above the mask. Both dialogs place their button exactly over the Play button, so stacking
    // alone decides who is clicked.
    auto makeDialog = [&](const char* name, int* clicks) {
        GameObject* dialog = CreateUiObject(name, popups);
        dialog->GetComponent<RectTransform>()->StretchToParent();
        GameObject* mask = CreateUiObject("Mask", dialog);
        mask->GetComponent<RectTransform>()->StretchToParent();
        mask->AddComponent<Image>()->SetColor({0, 0, 0, 0.7f});
        ButtonAt(dialog, "Close", {860, 490, 200, 100}, clicks);
        return dialog;
    };
    GameObject* a = makeDialog("A", &closeA);
    GameObject* b = makeDialog("B", &closeB);

    Tap({960, 540});
    EXPECT_EQ(closeB, 1) << "the later dialog is on top";
    EXPECT_EQ(closeA + home, 0);
    // Moves the first dialog above the second without recreating either, so draw order and hit
    // order must both follow the new order.
    BringToFront(a);
    Tap({960, 540});
    EXPECT_EQ(closeA, 1);
    // Nothing but the masks and the stretched parents lies here, so the total must stay at the two
    // clicks already made.
    Tap({100, 100});
    EXPECT_EQ(home + closeA + closeB, 2) << "the mask swallows clicks outside the panel";
    EXPECT_TRUE(events.IsPointerOverUI()) << "the mouse rests over the mask";

    a->SetActive(false);
    b->SetActive(false);
    Tap({960, 540});
    EXPECT_EQ(home, 1) << "hidden dialogs take nothing";
    // With both dialogs hidden and no button at this point, the raycast must find nothing.
    EXPECT_FALSE(events.Raycast({100, 100}));
}

TEST_F(UiTest, AlphaGroupsGateThePointer) {
    int below = 0, inside = 0;
    ButtonAt(canvas, "Below", {100, 100, 200, 200}, &below);
    GameObject* panel = CreateUiObject("Panel", canvas);
    panel->GetComponent<RectTransform>()->StretchToParent();
    auto* group = panel->AddComponent<AlphaGroup>();
    // Same rect as the button below and drawn later, so the group's settings alone decide which of
    // the two reacts.
    ButtonAt(panel, "Inside", {100, 100, 200, 200}, &inside);

    group->SetInteractable(false);
    Tap({200, 200});
    EXPECT_EQ(inside + below, 0) << "non-interactable: catches the click but does nothing";

    // The group is still not interactable here; with blocking off as well, the pointer passes
    // through it.
    group->SetBlocksRaycasts(false);
    Tap({200, 200});
    EXPECT_EQ(below, 1) << "not blocking: the click falls through";

    group->SetBlocksRaycasts(true);
    group->SetInteractable(true);
    group->SetAlpha(0);
    Tap({200, 200});
    EXPECT_EQ(inside, 1) << "an invisible group still takes clicks unless it stops blocking";
}

TEST_F(UiTest, ButtonShowsPressAndDisabledStates) {
    int clicks = 0;
    Button* b = ButtonAt(canvas, "B", {100, 100, 200, 100}, &clicks);
    auto* img = b->GetComponent<Image>();
    auto* rt = b->GetComponent<RectTransform>();
    // Pressed and held, with no release in this frame, so the pressed look can be examined.
    Press({150, 150});
    Frame();
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(img->StateTint(), b->PressedTint());
    EXPECT_FLOAT_EQ(rt->VisualScale(), b->PressedScale());
    // The pointer moves off while the mouse button is still down. The release that follows is
    // outside, so this press adds no click either.
    MoveTo({150, 600});
    Frame();
    EXPECT_FALSE(b->IsPressed()) << "the look lets go once the pointer leaves";
    Release({150, 600});
    Frame();
    EXPECT_FLOAT_EQ(rt->VisualScale(), 1.0f);
    EXPECT_EQ(img->StateTint(), Color{});

    b->SetInteractable(false);
    Frame();
    EXPECT_EQ(img->StateTint(), b->DisabledTint());
    // A direct call has to respect the disabled state just like a tap, so the counter stays at
    // zero.
    b->Click();
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ListenerChangesDuringAClickAreSafe) {
    int clicks = 0;
    Button* b = ButtonAt(canvas, "B", {0, 0, 100, 100}, &clicks);
    // Clears the list while the click is still walking through it. The first tap must nevertheless
    // run the third listener, 1 + 10 = 11; the second tap finds an empty list.
    b->AddListener([b] { b->RemoveAllListeners(); });
    b->AddListener([&clicks] { clicks += 10; });
    Tap({50, 50});
    EXPECT_EQ(clicks, 11) << "the listeners of the click all run";
    Tap({50, 50});
    EXPECT_EQ(clicks, 11);
}

TEST_F(UiTest, ToggleFlipsAndTellsItsListeners) {
    GameObject* obj = ImageAt(canvas, "Music", {0, 0, 100, 100});
    auto* toggle = obj->AddComponent<Toggle>();
    auto* check = ImageAt(obj, "Check", {10, 10, 80, 80})->GetComponent<Image>();
    toggle->SetGraphic(check);
    std::vector<bool> seen;
    toggle->AddListener([&](bool on) { seen.push_back(on); });
    // A toggle starts off, and its graphic is hidden as soon as it is attached, before any click.
    EXPECT_FALSE(check->Enabled());
    Tap({50, 50});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    // Turns the toggle off without a call, so the next tap switches it on again. That is why the
    // listener sees true twice and no false.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);  // no change, no call
    Tap({50, 50});
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

// ---- scroll lists ----

namespace {

// Plain pointers into objects owned by the scene, valid while the row exists.
struct ShopRow {
    ScrollList* list;
    RectTransform* content;
    std::vector<Button*> cards;
};

// A 600-wide viewport at (100, 100) over a row of ten 200-wide cards (2000 wide).
ShopRow MakeRow(GameObject* canvas, int* clicks) {
    GameObject* view = CreateUiObject("View", canvas);
    PlaceAt(view, {100, 100, 600, 300});
    view->AddComponent<Image>();
    auto* list = view->AddComponent<ScrollList>();
    GameObject* content = CreateUiObject("Content", view);
    auto* crt = content->GetComponent<RectTransform>();
    // Pinned to the view's left edge and stretched over its height, so the zero size below means
    // full height. The width comes from the fitter.
    crt->SetAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, an anchored x of 0 shows the start of the row and 600 -
    // 2000 = -1400 shows its end.
    crt->SetPivot({0, 0.5f});
    crt->SetSizeDelta({0, 0});
    content->AddComponent<HorizontalLayoutGroup>();
    content->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    list->SetContent(crt);
    ShopRow row{list, crt, {}};
    for (int i = 0; i < 10; ++i) {
        GameObject* card = CreateUiObject("Card" + std::to_string(i), content);
        card->GetComponent<RectTransform>()->SetSizeDelta({200, 300});
        card->AddComponent<Image>();
        auto* b = card->AddComponent<Button>();
        // The index is captured by value, since the loop variable changes. The caller's array must
        // have ten entries and outlive the cards.
        b->AddListener([clicks, i] { clicks[i]++; });
        row.cards.push_back(b);
    }
    // The content needs its full width before a test scrolls it, as the scroll range depends on
    // it.
    LayoutRebuild::ForceRebuildLayout(content);
    return row;
}

}  // namespace

TEST_F(UiTest, ScrollListDragsClampsAndCoasts) {
    int clicks[10] = {};
    ShopRow row = MakeRow(canvas, clicks);
    // Drag left by 300 in small steps, from a card.
    Press({400, 250});
    for (int i = 1; i <= 10; ++i) {
        MoveTo({400.0f - 30 * i, 250});
        Frame();
    }
    EXPECT_NEAR(row.content->AnchoredPosition().x, -300, 1.0f);
    // The range is 2000 - 600 = 1400, and 300 of it has been scrolled.
    EXPECT_NEAR(row.list->HorizontalNormalizedPosition(), 300.0f / 1400.0f, 0.01f);
    Release({100, 250});
    Frame();
    // The content follows the pointer, so the release is over the very card that was pressed, card
    // 1 at content x 300. Only the rule that a drag is no click keeps the counter at zero.
    EXPECT_EQ(clicks[1] + clicks[2], 0) << "a drag is no click";
    // It coasts on, slows down and stops.
    float afterRelease = row.content->AnchoredPosition().x;
    engine.RunSeconds(6);
    float rest = row.content->AnchoredPosition().x;
    // Coasting must carry the row at least 20 units past the release point.
    EXPECT_LT(rest, afterRelease - 20);
    // Compared exactly: the speed has to reach true zero and not just become small.
    EXPECT_EQ(row.list->Velocity(), Vec2{});
    EXPECT_GE(rest, -1400.0f);

    // Dragging past the right end stops at the end.
    Press({600, 250});
    // Pulls by 2000 units, more than the whole range of 1400. The pointer runs out of the window
    // on the way, and the row stops at its end.
    for (int i = 1; i <= 20; ++i) {
        MoveTo({600.0f - 100 * i, 250});
        Frame();
    }
    EXPECT_NEAR(row.content->AnchoredPosition().x, -1400, 0.01f);
    Release({0, 250});
    engine.RunFrames(30);
    EXPECT_NEAR(row.content->AnchoredPosition().x, -1400, 0.01f) << "coasting never passes the end";

    // A tap without moving still clicks the card under it.
    Tap({650, 250});
    // With the row at its end, canvas x 650 is content x 650 - 100 + 1400 = 1950, which lies in
    // the last card, 1800 to 2000.
    EXPECT_EQ(clicks[9], 1);
}

TEST_F(UiTest, ScrollToCentresAnItemAsFarAsTheEndsAllow) {
    int clicks[10] = {};
    ShopRow row = MakeRow(canvas, clicks);
    struct Case {
        int index;
        float x;
    };
    // Centring card i needs x = -(200 i + 100 - 300). Card 5 gives -800 and card 1 gives 0. Card 0
    // would give 200 and card 9 would give -1600, so they stop at the ends, 0 and -1400. There is
    // no card 42, and x stays at 0.
    const Case cases[] = {{5, -(5 * 200 + 100 - 300)}, {0, 0}, {9, -1400}, {1, 0}, {42, 0}};
    for (const Case& c : cases) {
        row.list->ScrollTo(c.index);
        EXPECT_NEAR(row.content->AnchoredPosition().x, c.x, 0.01f) << c.index;
    }
    row.list->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(row.content->AnchoredPosition().x, -1400, 0.01f);
    // Glides over several frames instead of jumping, hence the second of ticking and the wider
    // tolerance.
    row.list->GlideToNormalized({0, 0});
    engine.RunFrames(60);
    EXPECT_NEAR(row.content->AnchoredPosition().x, 0, 0.5f);
    // Passing false makes this a glide as well. It ends where the jump to the same card did, at
    // -800.
    row.list->ScrollTo(5, false);
    engine.RunFrames(60);
    EXPECT_NEAR(row.content->AnchoredPosition().x, -800, 0.5f);
}

TEST_F(UiTest, ScrollListClipsWhatLiesOutsideItsViewport) {
    int clicks[10] = {};
    ShopRow row = MakeRow(canvas, clicks);
    Frame();
    // The viewport image plus the three cards in view; the rest are clipped away.
    EXPECT_EQ(Calls(NullRenderDevice::CallKind::Texture).size(), 4u);
    // Clipping has to be undone by the end of the frame, or it would cut off whatever is drawn
    // next.
    EXPECT_EQ(device.ClipDepth(), 0u);
    // A card scrolled out of view cannot be clicked through the empty space beside the list.
    Tap({900, 250});
    int total = 0;
    // The tap lies where card 4 would be if the view did not clip it, since the view ends at x =
    // 700.
    for (int c : clicks) total += c;
    EXPECT_EQ(total, 0);
    // The wheel scrolls the list under the mouse.
    MoveTo({300, 250});
    // The mouse is placed over the list first, because the wheel goes to what lies under it. A
    // downward wheel step moves a horizontal list towards its end.
    input.InjectMouseWheel({0, -2});
    Frame();
    EXPECT_LT(row.content->AnchoredPosition().x, 0);
}

// ---- text input ----

TEST_F(UiTest, TextInputTypesWithinItsLimitAndEndsTheEdit) {
    GameObject* field = ImageAt(canvas, "Name", {100, 100, 400, 80});
    auto* inputField = field->AddComponent<TextInput>();
    auto* shown = CreateUiObject("Text", field)->AddComponent<Text>();
    auto* hint = CreateUiObject("Hint", field)->AddComponent<Text>();
    hint->SetText("Your name");
    inputField->SetTextComponent(shown);
    inputField->SetPlaceholder(hint);
    inputField->SetCharacterLimit(5);
    std::vector<std::string> ended;
    // Collects the text of every finished edit, so both the number of calls and what they carried
    // can be checked.
    inputField->AddOnEndEdit([&](const std::string& t) { ended.push_back(t); });
    Frame();
    EXPECT_TRUE(hint->Enabled());

    Tap({200, 140});
    ASSERT_TRUE(inputField->IsFocused());
    EXPECT_TRUE(input.TextInputActive());
    EXPECT_FALSE(hint->Enabled());
    // Built by hand and passed through the same entry point as real SDL events. The text sits in a
    // fixed array inside the event, so snprintf bounds the copy.
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof(t.text.text), "%s", "héllo wörld");
    input.HandleSdlEvent(t);
    Frame();
    // The limit counts characters and not bytes: this result has five code points but takes six
    // bytes in UTF-8.
    EXPECT_EQ(inputField->GetText(), "héllo") << "cut at five code points";
    // Down and up arrive within one frame and must still delete one character.
    input.InjectKey(KeyCode::Backspace, true);
    input.InjectKey(KeyCode::Backspace, false);
    Frame();
    EXPECT_EQ(inputField->GetText(), "héll");
    input.InjectKey(KeyCode::Return, true);
    Frame();
    EXPECT_FALSE(inputField->IsFocused());
    EXPECT_FALSE(input.TextInputActive());
    // Return ends the edit once, with the text as it stood after the deletion.
    EXPECT_EQ(ended, (std::vector<std::string>{"héll"}));
    EXPECT_EQ(shown->GetText(), "héll");

    // A click elsewhere ends an edit too.
    Tap({200, 140});
    ASSERT_TRUE(inputField->IsFocused());
    // An empty spot on the canvas: losing focus this way must report the end of the edit just as
    // Return does.
    Tap({1500, 900});
    EXPECT_FALSE(inputField->IsFocused());
    EXPECT_EQ(ended.size(), 2u);
}

// ---- copies and the render pass ----

TEST_F(UiTest, CopiedDialogWiresItsOwnParts) {
    // Made without a parent, so it stays outside the canvas and serves purely as the source of the
    // copy.
    GameObject* tmpl = CreateUiObject("Template", nullptr);
    GameObject* btnObj = CreateUiObject("Button", tmpl);
    auto* btn = btnObj->AddComponent<Button>();
    auto* art = CreateUiObject("Art", btnObj)->AddComponent<Image>();
    // A reference from one part to another. Copying has to redirect it, and likewise the toggle's
    // check mark and the list's content.
    btn->SetTargetGraphic(art);
    auto* toggle = CreateUiObject("Toggle", tmpl)->AddComponent<Toggle>();
    auto* check = CreateUiObject("Check", toggle->GetGameObject())->AddComponent<Image>();
    toggle->SetGraphic(check);
    auto* list = CreateUiObject("List", tmpl)->AddComponent<ScrollList>();
    auto* content = CreateUiObject("Content", list->GetGameObject())->GetComponent<RectTransform>();
    list->SetContent(content);

    GameObject* copy = Instantiate(*tmpl, canvas);
    auto* cbtn = copy->FindChild("Button")->GetComponent<Button>();
    // If the copied button still pointed at the template's art, the parent found here would be the
    // template's button and not the copy's.
    EXPECT_EQ(cbtn->TargetGraphic()->GetGameObject()->Parent(), cbtn->GetGameObject());
    auto* ctoggle = copy->FindChild("Toggle")->GetComponent<Toggle>();
    EXPECT_EQ(ctoggle->GetGraphic()->GetGameObject()->Parent(), ctoggle->GetGameObject());
    auto* clist = copy->FindChild("List")->GetComponent<ScrollList>();
    EXPECT_EQ(clist->Content()->GetGameObject()->Parent(), clist->GetGameObject());
}

TEST_F(UiTest, CanvasesDrawAsARendererOverlayPass) {
    // The fixture's own event system is already registered, so the count is compared with this
    // value and not with zero.
    const size_t passes = renderer.OverlayPassCount();
    ImageAt(canvas, "Img", {0, 0, 10, 10});
    Frame();
    EXPECT_EQ(Calls(NullRenderDevice::CallKind::Texture).size(), 1u);
    EXPECT_EQ(device.GetCounters().presents, 1);
    {
        // A second event system adds its own pass and becomes the current instance. Leaving the
        // block destroys it, which must remove the pass and make the fixture's system current
        // again.
        EventSystem second(engine, renderer);
        EXPECT_EQ(renderer.OverlayPassCount(), passes + 1);
        EXPECT_EQ(&EventSystem::Instance(), &second);
    }
    EXPECT_EQ(renderer.OverlayPassCount(), passes);
    EXPECT_EQ(&EventSystem::Instance(), &events);
    // An inactive canvas keeps its objects but contributes nothing to the frame.
    canvas->SetActive(false);
    Frame();
    EXPECT_TRUE(Calls(NullRenderDevice::CallKind::Texture).empty());
}
