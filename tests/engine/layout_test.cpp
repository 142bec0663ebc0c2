/*
 * Checks that a canvas which lays out incrementally ends with the same numbers as a forced
 * rebuild, that it visits few objects on the way, and that two ways of reading a rect agree.
 * BuildPanel makes the same small screen under whatever root it is given, so a test can build one
 * under a canvas and a twin under a bare object. A change is applied to both, the canvas runs
 * Layout, the twin runs ForceRebuildLayout, and Snapshot turns each tree into text lines that
 * ExpectSame compares.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

using namespace engine;

namespace {

// A small screen with every kind of layout input: a fitted row of fixed-size items inside a plain
// holder, a column that sizes its children (a text, an icon with a layout element, a nested fitted
// row), and a plain branch with no layout at all.
struct Panel {
    // The pointers are handles for the cases to make their changes through. They are not cleared
    // when a case destroys an object, so after a Destroy and a tick the matching field must not be
    // used.
    GameObject* root = nullptr;
    GameObject* holder = nullptr;
    GameObject* row = nullptr;
    HorizontalLayoutGroup* rowGroup = nullptr;
    ContentSizeFitter* rowFit = nullptr;
    GameObject* items[3] = {};
    GameObject* column = nullptr;
    VerticalLayoutGroup* columnGroup = nullptr;
    Text* label = nullptr;
    Image* icon = nullptr;
    LayoutElement* iconSize = nullptr;
    GameObject* nested = nullptr;
    GameObject* plain = nullptr;
    GameObject* plainLeaf = nullptr;
    GameObject* outside = nullptr;  // a root of its own, out of the screen's reach
};

RectTransform* Rt(GameObject* obj) {
    return obj->GetComponent<RectTransform>();
}

// Anchors are fractions of the parent's rect, and size is added to the span between them. Equal
// anchors make size the real size; stretched ones make it a difference, so -20 means 20 smaller
// than the parent.
void Place(GameObject* obj, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 pos) {
    RectTransform* rt = Rt(obj);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
}

Panel BuildPanel(GameObject* root) {
    Panel p;
    p.root = root;
    p.holder = CreateUiObject("Holder", root);
    Place(p.holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 300}, {0, 200});

    p.row = CreateUiObject("Row", p.holder);
    Place(p.row, {0, 0}, {0, 1}, {100, -40}, {400, 0});
    p.rowGroup = p.row->AddComponent<HorizontalLayoutGroup>();
    p.rowGroup->SetPadding({10, 20, 5, 5});
    p.rowGroup->SetSpacing(12);
    p.rowGroup->SetChildAlignment(TextAnchor::MiddleLeft);
    p.rowFit = p.row->AddComponent<ContentSizeFitter>();
    p.rowFit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Three widths and two gaps of 12 come to 80 + 120 + 60 + 24 = 284; the fitter makes the row
    // that wide plus its horizontal padding.
    const Vec2 sizes[] = {{80, 60}, {120, 90}, {60, 40}};
    for (int i = 0; i < 3; ++i) {
        p.items[i] = CreateUiObject("Item" + std::to_string(i), p.row);
        Rt(p.items[i])->SetSizeDelta(sizes[i]);
    }
    p.items[2]->AddComponent<Text>()->SetText("x");  // a size of its own when the row sets sizes

    p.column = CreateUiObject("Column", root);
    Place(p.column, {0, 0}, {0, 0}, {500, 600}, {300, 350});
    p.columnGroup = p.column->AddComponent<VerticalLayoutGroup>();
    p.columnGroup->SetSpacing(8);
    p.columnGroup->SetChildAlignment(TextAnchor::UpperCenter);
    p.columnGroup->SetControlChildSize(true);
    p.label = CreateUiObject("Label", p.column)->AddComponent<Text>();
    p.label->SetText("Settings");
    p.label->SetFontSize(40);
    p.icon = CreateUiObject("Icon", p.column)->AddComponent<Image>();
    p.iconSize = p.icon->GetGameObject()->AddComponent<LayoutElement>();
    p.iconSize->SetPreferredWidth(64);  // the height is the picture's
    p.nested = CreateUiObject("Nested", p.column);
    auto* nestedGroup = p.nested->AddComponent<HorizontalLayoutGroup>();
    nestedGroup->SetSpacing(4);
    nestedGroup->SetControlChildSize(true);
    p.nested->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (const char* word : {"one", "three"}) {
        auto* t = CreateUiObject(word, p.nested)->AddComponent<Text>();
        t->SetText(word);
        t->SetFontSize(30);
    }

    p.plain = CreateUiObject("Plain", root);
    Place(p.plain, {1, 1}, {1, 1}, {400, 400}, {-250, -250});
    GameObject* at = p.plain;
    for (int i = 0; i < 6; ++i) {
        at = CreateUiObject("Deep" + std::to_string(i), at);
        // Each level is 20 smaller than the one above in both directions, so Plain's 400 becomes
        // 380 at Deep0 and 280 at Deep5.
        Place(at, {0, 0}, {1, 1}, {-20, -20}, {0, 0});
        for (int j = 0; j < 3; ++j) Place(CreateUiObject("Leaf", at), {0, 1}, {0, 1}, {50, 30}, {30, -20});
    }
    // This is Deep5, the bottom of the chain. It has three Leaf children of its own, so a layout
    // group added here has something to arrange.
    p.plainLeaf = at;
    p.outside = Engine::Current().CreateGameObject("Outside");
    return p;
}

// Every number the layout reads or writes, object by object in hierarchy order, on the screen and
// outside it.
std::vector<std::string> Snapshot(const Panel& p) {
    std::vector<std::string> out;
    // Being a std::function captured by reference lets the lambda call itself. Names go into the
    // lines too, so a changed child order shows even where the numbers agree.
    std::function<void(const GameObject*)> walk = [&](const GameObject* obj) {
        std::string line = obj->Name();
        auto add = [&line](float v) {
            line += ' ';
            line += std::to_string(v);
        };
        // FrameOf is asked for every object, but the anchor numbers exist only with a
        // RectTransform, so a bare object gives a line of six numbers instead of sixteen.
        const UiFrame f = RectTransform::FrameOf(obj);
        for (float v : {f.rect.x, f.rect.y, f.rect.w, f.rect.h, f.pivotPosition.x, f.pivotPosition.y}) add(v);
        if (const RectTransform* rt = obj->GetComponent<RectTransform>())
            for (Vec2 v :
                 {rt->AnchorMin(), rt->AnchorMax(), rt->Pivot(), rt->SizeDelta(), rt->AnchoredPosition()}) {
                add(v.x);
                add(v.y);
            }
        out.push_back(line);
        for (const GameObject* ch : obj->Children()) walk(ch);
    };
    // The walk starts from the two roots and follows their present children, so it does not touch
    // the panel's fields for objects a case has destroyed.
    walk(p.root);
    walk(p.outside);
    return out;
}

// Names the first object whose numbers differ, rather than printing both screens.
void ExpectSame(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    // Equal sizes are what make want[i] valid below. ASSERT_EQ returns from this function only, so
    // the calling test goes on after a mismatch.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i]) {
            ADD_FAILURE() << "object " << i << "\n got: " << got[i] << "\nwant: " << want[i];
            return;
        }
}

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        RenderDevice::SetCurrent(&device);
    }
    void TearDown() override { RenderDevice::SetCurrent(nullptr); }

    Engine engine{2};
    NullRenderDevice device{{1280, 720}};
};

}  // namespace

// The canvas lays out only what it has to, frame after frame; whatever a case changes, the result
// must be what a full rebuild of an identical screen gives, and the case must have moved something.
TEST_F(LayoutTest, CanvasLayoutFollowsEveryInput) {
    // One change and what is expected of it. The function runs twice, first on the canvas's panel
    // and then on the reference's, so it may use only the panel passed in and has to do the same
    // on both.
    struct Case {
        const char* what;
        std::function<void(Panel&)> change;
        bool shows = true;  // false: the layout puts back what the case changed
    };
    const Case cases[] = {
        {"item size",
         [](Panel& p) {
             Rt(p.items[1])->SetSizeDelta({150, 70});
         }},
        {"item pivot",
         [](Panel& p) {
             Rt(p.items[0])->SetPivot({0, 1});
         }},
        {"item anchors",
         [](Panel& p) {
             Rt(p.items[2])->SetAnchors({0, 0}, {1, 1});
         }},
        {"item moved by hand",
         [](Panel& p) {
             // The row's group owns its items' positions and writes its own value over {5, 5}, so
             // the numbers end where they started.
             Rt(p.items[2])->SetAnchoredPosition({5, 5});
         },
         false},
        {"item resized by hand",
         [](Panel& p) {
             Rt(p.label->GetGameObject())->SetSizeDelta({5, 5});
         },
         false},
        {"item hidden", [](Panel& p) { p.items[0]->SetActive(false); }},
        {"holder size",
         [](Panel& p) {
             Rt(p.holder)->SetSizeDelta({1000, 500});
         }},
        {"holder offsets",
         [](Panel& p) {
             // With a centred pivot the holder's lower left offset is {-600, 50} and its upper
             // right {600, 350}; moving the former to {-700, -100} makes it 1300 by 450.
             Rt(p.holder)->SetOffsetMin({-700, -100});
         }},
        {"row padding",
         [](Panel& p) {
             p.rowGroup->SetPadding({0, 0, 30, 0});
         }},
        {"row spacing", [](Panel& p) { p.rowGroup->SetSpacing(30); }},
        {"row alignment", [](Panel& p) { p.rowGroup->SetChildAlignment(TextAnchor::LowerRight); }},
        {"row sizes its children", [](Panel& p) { p.rowGroup->SetControlChildSize(true); }},
        {"row group off, item moved",
         [](Panel& p) {
             // With the group off nothing puts the item back, so unlike the item moved by hand
             // above, this move has to stay.
             p.rowGroup->SetEnabled(false);
             Rt(p.items[1])->SetAnchoredPosition({0, 0});
         }},
        {"row fitter off, item grown",
         [](Panel& p) {
             p.rowFit->SetEnabled(false);
             Rt(p.items[1])->SetSizeDelta({300, 90});
         }},
        {"row fits its height",
         [](Panel& p) { p.rowFit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize); }},
        {"holder hidden, item moved",
         [](Panel& p) {
             p.holder->SetActive(false);
             Rt(p.items[1])->SetAnchoredPosition({0, 0});
         }},
        {"label text", [](Panel& p) { p.label->SetText("Sound and music"); }},
        {"label font size", [](Panel& p) { p.label->SetFontSize(60); }},
        {"label off, label resized",
         [](Panel& p) {
             p.label->SetEnabled(false);
             Rt(p.label->GetGameObject())->SetSizeDelta({100, 100});
         }},
        {"icon sprite", [](Panel& p) { p.icon->SetSprite(std::string(DOT_TEXTURE)); }},
        {"icon preferred width", [](Panel& p) { p.iconSize->SetPreferredWidth(200); }},
        {"icon ignores the layout", [](Panel& p) { p.iconSize->SetIgnoreLayout(true); }},
        {"icon's layout element off", [](Panel& p) { p.iconSize->SetEnabled(false); }},
        {"nested row's word",
         [](Panel& p) { p.nested->Children()[1]->GetComponent<Text>()->SetText("seventeen"); }},
        {"column child order", [](Panel& p) { p.icon->GetGameObject()->SetSiblingIndex(0); }},
        {"item added",
         [](Panel& p) {
             // The row grows by 40 for the item and 12 for the extra gap, 52 in all, and the
             // fitter has to follow.
             Rt(CreateUiObject("Added", p.row))->SetSizeDelta({40, 40});
         }},
        {"item without a rect transform added",
         [](Panel& p) { p.row->GetScene()->CreateGameObject("Bare", p.row); }},
        {"item moved into the column", [](Panel& p) { p.items[1]->SetParent(p.column, false); }},
        {"item taken out", [](Panel& p) { p.items[1]->SetParent(p.holder, false); }},
        {"item destroyed",
         [](Panel& p) {
             Destroy(p.items[0]);
             // Destroy takes effect at the end of the frame, so a tick is needed before the next
             // layout can see the row without the item.
             Engine::Current().Tick(1.0f / 60.0f);
         }},
        {"group added to a plain branch",
         [](Panel& p) { p.plainLeaf->AddComponent<VerticalLayoutGroup>()->SetSpacing(3); }},
        {"fitter added to a plain picture",
         [](Panel& p) {
             p.plainLeaf->AddComponent<Image>()->SetSprite(std::string(DOT_TEXTURE));
             p.plainLeaf->AddComponent<ContentSizeFitter>()->SetVerticalFit(
                 ContentSizeFitter::FitMode::PreferredSize);
         }},
        {"row group destroyed, item moved",
         [](Panel& p) {
             Destroy(p.rowGroup);
             Engine::Current().Tick(1.0f / 60.0f);
             Rt(p.items[1])->SetAnchoredPosition({0, 0});
         }},
        {"laid-out copy instantiated",
         [](Panel& p) {
             // The copy brings its own group and fitter into a branch that had none. Its group
             // controls child sizes, so the 1 by 1 set here does not last.
             GameObject* copy = Engine::Current().Instantiate(*p.nested, p.plainLeaf);
             Rt(copy->Children()[0])->SetSizeDelta({1, 1});
         }},
        {"plain branch moved under the row", [](Panel& p) { p.plainLeaf->SetParent(p.row, false); }},
        {"fitted row moved into the plain branch, word changed",
         [](Panel& p) {
             p.nested->SetParent(p.plainLeaf, false);
             p.nested->Children()[0]->GetComponent<Text>()->SetText("eleven");
         }},
        {"fitted row moved under a hidden branch, word changed",
         [](Panel& p) {
             // Plain's first child is Deep0, so this hides the whole chain, and Nested lands in an
             // inactive part of the screen before its word changes.
             p.plain->Children()[0]->SetActive(false);
             p.nested->SetParent(p.plainLeaf, false);
             p.nested->Children()[0]->GetComponent<Text>()->SetText("eleven");
         }},
        {"fitted row taken off the screen, word changed",
         [](Panel& p) {
             // Outside is under neither laid-out root. Snapshot walks it as well, so a canvas that
             // still laid out the departed row would differ from the reference.
             p.nested->SetParent(p.outside, false);
             p.nested->Children()[0]->GetComponent<Text>()->SetText("eleven");
         }},
        {"fitted row destroyed",
         [](Panel& p) {
             Destroy(p.nested);
             Engine::Current().Tick(1.0f / 60.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* canvasObj = CreateCanvas("Canvas");
        Canvas* canvas = canvasObj->GetComponent<Canvas>();
        // Snapshot lines start with the name, so the twin has to be called Canvas too. The
        // ForceRebuildLayout calls below lay it out.
        GameObject* referenceObj = engine.CreateGameObject("Canvas");  // laid out like a canvas root
        Panel shown = BuildPanel(canvasObj);
        Panel reference = BuildPanel(referenceObj);
        // Several rounds let both screens come to rest, so that a later difference from before is
        // due to the change alone.
        for (int settle = 0; settle < 3; ++settle) {
            canvas->Layout();
            LayoutRebuild::ForceRebuildLayout(referenceObj);
        }
        ExpectSame(Snapshot(shown), Snapshot(reference));
        const std::vector<std::string> before = Snapshot(shown);

        c.change(shown);
        c.change(reference);
        // The first round is the frame that has to react; the two after it get no new input and
        // must not drift away.
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            canvas->Layout();
            LayoutRebuild::ForceRebuildLayout(referenceObj);
            ExpectSame(Snapshot(shown), Snapshot(reference));
        }
        EXPECT_EQ(Snapshot(shown) != before, c.shows) << "what the case changed shows after the layout";
        // Each panel's outside object is a root of its own and has to be destroyed separately. The
        // tick carries this out before the next case builds its screens.
        for (GameObject* obj : {canvasObj, referenceObj, shown.outside, reference.outside}) Destroy(obj);
        engine.Tick(1.0f / 60.0f);
    }
}

// The frame's layout walks the way to the layout groups and size fitters only: a canvas full of
// plain objects costs a look at its root.
TEST_F(LayoutTest, CanvasWalksOnlyTheWayToItsLayouts) {
    GameObject* canvasObj = CreateCanvas("Canvas");
    Canvas* canvas = canvasObj->GetComponent<Canvas>();
    Panel p = BuildPanel(canvasObj);
    canvas->Layout();
    // Root, holder, row, column, nested.
    EXPECT_EQ(canvas->GetLayoutPlan().StepCount(), 5u);

    // Row and Nested go with their parents. What stays is Plain's branch, which has no group or
    // fitter, so only the root is counted.
    Destroy(p.holder);
    Destroy(p.column);
    engine.Tick(1.0f / 60.0f);
    canvas->Layout();
    EXPECT_EQ(canvas->GetLayoutPlan().StepCount(), 1u);

    // A group at the bottom of the plain branch brings its way in: Plain and six levels down.
    p.plainLeaf->AddComponent<HorizontalLayoutGroup>();
    canvas->Layout();
    // Root, Plain and Deep0 to Deep5 are 1 + 1 + 6 = 8; the leaves that the new group arranges are
    // not steps.
    EXPECT_EQ(canvas->GetLayoutPlan().StepCount(), 8u);
}

// The layout reads rects through RectOf: it must be FrameOf's rect to the bit, turned and scaled
// parents included.
TEST_F(LayoutTest, RectOfIsTheFramesRect) {
    GameObject* canvasObj = CreateCanvas("Canvas");
    Panel p = BuildPanel(canvasObj);
    p.holder->GetTransform().SetLocalRotation(33);
    p.row->GetTransform().SetLocalScale({1.7f, -0.3f, 1});
    Rt(p.column)->SetVisualScale(0.95f);
    Rt(p.plain)->SetPivot({0.13f, 0.71f});
    p.plainLeaf->GetScene()->CreateGameObject("Bare", p.plainLeaf);  // fills its parent
    canvasObj->GetComponent<Canvas>()->Layout();
    std::function<void(const GameObject*)> check = [&](const GameObject* obj) {
        const Rect want = RectTransform::FrameOf(obj).rect, got = RectTransform::RectOf(obj);
        // Compared with == and without a tolerance, since the two computations must agree exactly.
        EXPECT_TRUE(got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h) << obj->Name();
        for (const GameObject* ch : obj->Children()) check(ch);
    };
    check(canvasObj);
    check(p.outside);
}
