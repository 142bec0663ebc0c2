// Headless rendering: draw order, camera mapping with letterboxing, sprite geometry, particles and
// the skeletal stand-in, all through the recording null device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/detail/texture_source.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/render/skeletal_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an engine, a recording device, a renderer joining the two and a camera. At the
// 1920x1080 output and size 5, ten world units fill 1080 pixels, so one unit is 108 pixels and the
// world origin lands on pixel (960, 540). Most expected numbers below come from this.
class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        GameObject* cam = engine.CreateGameObject("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
    }

    // A blank sprite whose tint's red channel carries an id, so draw calls can be told apart.
    SpriteRenderer* Sprite(int id, int layer, int order, Vec2 at = {}) {
        GameObject* go = engine.CreateGameObject(std::string("S").append(std::to_string(id)));
        go->GetTransform().SetPosition({at.x, at.y, 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        // Id 7 becomes red 0.07. DrawnIds multiplies by 100 and reads it back, so ids have to be
        // whole numbers and a test must not recolour a sprite it wants to recognise.
        sr->SetColor({id / 100.0f, 0, 0, 1});
        sr->SetSortingLayer(layer);
        sr->SetSortingOrder(order);
        return sr;
    }

    // Ids of the sprites drawn in the last frame, in order.
    std::vector<int> DrawnIds() const {
        // Particles are drawn as textures too, so one with red 0.04 appears as id 4. The rounding
        // is needed because a value like 0.07 is not exact as a float and could be cut to 6.
        std::vector<int> ids;
        for (auto& c : device.Calls())
            if (c.kind == NullRenderDevice::CallKind::Texture)
                ids.push_back(static_cast<int>(std::lround(c.color.r * 100)));
        return ids;
    }

    // Fails the test unless exactly one texture was drawn, but still returns an empty call when
    // there was none, so the caller can go on without a null reference. The result refers to the
    // device's own list, so it should be read before another frame is drawn.
    const NullRenderDevice::DrawCall& OnlyTextureCall() const {
        const NullRenderDevice::DrawCall* found = nullptr;
        int n = 0;
        for (auto& c : device.Calls())
            if (c.kind == NullRenderDevice::CallKind::Texture) {
                found = &c;
                ++n;
            }
        EXPECT_EQ(n, 1);
        static NullRenderDevice::DrawCall none{};
        return found ? *found : none;
    }

    Engine engine{3};
    NullRenderDevice device{{1920, 1080}};
    // Declared after the engine and the device it refers to, so it is destroyed before them.
    Renderer renderer{engine, device};
    Camera* camera = nullptr;
};

// A folder of content for one test, made the current resource root while it lives.
class TempContent {
public:
    TempContent() {
        // The process id and the object's address keep test processes running side by side, and
        // two objects alive in one process, out of each other's folders.
        _root = fs::temp_directory_path() / ("bladefin_render_" + std::to_string(::getpid()) + "_" +
                                             std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(_root / "Sprites");
        _previous = Resources::Current().Root();
        Resources::Current().SetRoot(_root);
    }
    ~TempContent() {
        // The old root comes back before the folder is deleted, so the shared resources do not
        // point at a missing folder. The error code form of remove_all keeps the destructor from
        // throwing.
        Resources::Current().SetRoot(_previous);
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    // The stream is a temporary and closes at the end of its statement, so the text is on file
    // before the cache is cleared. Clearing makes the next load see the new content. The only
    // subfolder made beforehand is Sprites.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(_root / rel) << text;
        Resources::Current().ClearCache();
    }

private:
    fs::path _root, _previous;
};

void ExpectRect(Rect r, Rect want, float tol = 0.01f) {
    EXPECT_NEAR(r.x, want.x, tol);
    EXPECT_NEAR(r.y, want.y, tol);
    EXPECT_NEAR(r.w, want.w, tol);
    EXPECT_NEAR(r.h, want.h, tol);
}

}  // namespace

// ---- viewport and camera ----

TEST(RenderViewport, LargestCentred16By9RectWhateverTheOutput) {
    // The side that limits the picture is kept whole and the rest is split into two bars. For
    // 1024x768 the height is 1024 * 9 / 16 = 576, leaving (768 - 576) / 2 = 96 above. For
    // 1000x1000 it would be 562.5, which becomes 563. An output of zero must give an empty
    // rectangle and not a division by zero.
    struct Case {
        Vec2 output;
        Rect viewport;
    };
    const Case cases[] = {
        {{1920, 1080}, {0, 0, 1920, 1080}},
        {{1280, 720}, {0, 0, 1280, 720}},
        {{1024, 768}, {0, 96, 1024, 576}},     // 4:3: bars top and bottom
        {{2560, 1080}, {320, 0, 1920, 1080}},  // 21:9: bars left and right
        {{1000, 1000}, {0, 218, 1000, 563}},   // square, rounded to whole pixels
        {{0, 0}, {0, 0, 0, 0}},                // a window with no pixels yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output.x << "x" << c.output.y);
        ExpectRect(RenderDevice::LetterboxViewport(c.output), c.viewport);
    }
}

TEST_F(RenderTest, CameraMapsWorldToLetterboxedScreenAndBack) {
    camera->GetTransform().SetPosition({2, -1, -10});
    struct Case {
        Vec2 output;
        Vec2 world;
        Vec2 screen;
    };
    // Size 5: the viewport's height is 10 units, its width 160/9 units, centred on (2, -1).
    const Case cases[] = {
        {{1920, 1080}, {2, -1}, {960, 540}},
        {{1920, 1080}, {2, 4}, {960, 0}},                  // top edge
        {{1024, 768}, {2, -1}, {512, 384}},                // 4:3: centre of the screen still
        {{1024, 768}, {2, 4}, {512, 96}},                  // top edge sits below the top bar
        {{1024, 768}, {2 - 80.0f / 9, -6}, {0, 672}},      // lower-left corner of the viewport
        {{2560, 1080}, {2 + 80.0f / 9, -1}, {2240, 540}},  // 21:9: right edge before the bar
        {{2560, 1080}, {3, 0}, {1388, 432}},               // 108 px per unit
    };
    // For the last case the viewport starts at x 320 and its middle is at 1280. One unit right of
    // the camera gives 1280 + 108 = 1388, and one unit up gives 540 - 108 = 432, since screen y
    // grows downwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.output.x << "x" << c.output.y << " world " << c.world.x << "," << c.world.y);
        // The camera object stays the same throughout; only the output changes, so the mapping
        // must follow the device's current size and not one remembered earlier.
        device.SetOutputSize(c.output);
        Vec2 s = camera->WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f);
        EXPECT_NEAR(s.y, c.screen.y, 0.05f);
        Vec2 back = camera->ScreenToWorld(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(camera->HalfWidth(), 5 * 16.0f / 9.0f);
    // In the world the rectangle starts at its lowest y, -1 - 5 = -6, unlike screen rectangles,
    // which start at the top.
    ExpectRect(camera->WorldBounds(), {2 - 80.0f / 9, -6, 160.0f / 9, 10}, 1e-4f);
}

TEST_F(RenderTest, MainCameraIsTheOneSetWhileItLivesElseTheFirstEnabled) {
    GameObject* second = engine.CreateGameObject("Second");
    auto* other = second->AddComponent<Camera>();
    // Both cameras are enabled and none has been set, so the one made first is taken.
    EXPECT_EQ(Camera::Main(), camera);
    Camera::SetMain(other);
    EXPECT_EQ(Camera::Main(), other);
    // Switching off the chosen camera is enough to fall back to the first; it need not be
    // destroyed.
    other->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), camera);
    other->SetEnabled(true);
    engine.Destroy(second);
    // Destruction takes effect with the frame, so a tick is needed before the fallback is checked.
    engine.Tick(0.016f);
    EXPECT_EQ(Camera::Main(), camera);
}

// ---- draw order ----

TEST_F(RenderTest, SpritesDrawByLayerThenOrderThenCreation) {
    Sprite(1, SortingLayer::DEFAULT, 5);
    Sprite(2, SortingLayer::BACKGROUND, 50);
    Sprite(3, SortingLayer::DEFAULT, -1);
    Sprite(4, SortingLayer::DEFAULT, 5);  // ties with 1: created later, drawn later
    Sprite(5, SortingLayer::FOREGROUND, -100);
    Sprite(6, SortingLayer::DEFAULT, 0);
    Sprite(7, SortingLayer::DEFAULT, 0)->SetEnabled(false);
    Sprite(8, SortingLayer::DEFAULT, 0)->GetGameObject()->SetActive(false);
    engine.Tick(0.016f);
    // The layer decides first: 2 leads in spite of its order 50 and 5 comes last in spite of -100.
    // Within the default layer come 3 at -1, 6 at 0, then 1 and 4, which share order 5 and keep
    // the order in which they were made. 7 is a disabled component and 8 an inactive object, and
    // neither is drawn.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3, 6, 1, 4, 5}));
    // The viewport is filled with the camera's colour before anything.
    ASSERT_FALSE(device.Calls().empty());
    EXPECT_EQ(device.Calls().front().kind, NullRenderDevice::CallKind::Rect);
    EXPECT_EQ(device.Calls().front().color, camera->BackgroundColor());
    EXPECT_EQ(device.GetCounters().presents, 1);
}

TEST_F(RenderTest, ACopyDrawsAfterOlderSpritesAndOrderChangesApplyNextFrame) {
    SpriteRenderer* a = Sprite(1, 0, 0);
    Sprite(2, 0, 0);
    GameObject* copy = engine.Instantiate(*a->GetGameObject());
    // Recoloured so that the copy reads as id 3; it would otherwise be drawn as a second 1.
    copy->GetComponent<SpriteRenderer>()->SetColor({0.03f, 0, 0, 1});
    engine.Tick(0.016f);
    // With equal orders the copy counts as the newest sprite and does not take a place next to the
    // one it was copied from.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2, 3}));
    a->SetSortingOrder(1);
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3, 1}));
    engine.Destroy(copy);
    engine.Tick(0.016f);  // still drawn in the frame it is destroyed
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 1}));
}

TEST_F(RenderTest, SpritesOfAnotherEngineAreNotDrawn) {
    Sprite(1, 0, 0);
    // Names the main camera outright, so the second engine made below cannot affect which camera
    // is used.
    Camera::SetMain(camera);
    {
        Engine other{4};
        // Would appear as id 9 if the renderer gathered sprites from all engines rather than from
        // its own.
        other.CreateGameObject("Stranger")->AddComponent<SpriteRenderer>()->SetColor({0.09f, 0, 0, 1});
        // Called directly instead of through a tick, so nothing but the drawing itself happens
        // while both engines exist.
        renderer.Render();
        EXPECT_EQ(DrawnIds(), (std::vector<int>{1}));
    }
}

TEST_F(RenderTest, OverlayPassesRunAfterSpritesInOrderAndMayRemoveThemselves) {
    Sprite(1, 0, 0);
    std::vector<std::string> ran;
    renderer.AddOverlayPass(10, [&](RenderDevice& d) {
        ran.push_back("ui");
        d.DrawText("hello", {10, 10}, 20, {1, 1, 1, 1});
    });
    // Declared ahead of the call because the pass refers to its own id, which is assigned only
    // once AddOverlayPass has returned. The pass runs later, in a tick, when the id is known.
    Renderer::PassId once = 0;
    once = renderer.AddOverlayPass(-5, [&](RenderDevice&) {
        ran.push_back("once");
        renderer.RemoveOverlayPass(once);
    });
    renderer.AddOverlayPass(10, [&](RenderDevice&) { ran.push_back("ui2"); });
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    // The first frame runs -5 before 10, with equal orders in the order they were added. Removing
    // itself in the middle of the round must not make the pass after it miss its turn. The second
    // frame has only the two that remain.
    EXPECT_EQ(ran, (std::vector<std::string>{"once", "ui", "ui2", "ui", "ui2"}));
    EXPECT_EQ(renderer.OverlayPassCount(), 2u);
    // The calls are those of the second frame: the background rectangle at 0, the sprite at 1 and
    // the text of the overlay at 2.
    ASSERT_GE(device.Calls().size(), 3u);
    EXPECT_EQ(device.Calls()[1].kind, NullRenderDevice::CallKind::Texture);
    EXPECT_EQ(device.Calls()[2].kind, NullRenderDevice::CallKind::Text);
}

TEST_F(RenderTest, WithoutACameraSpritesAreSkippedWithOneWarningAndOverlaysStillRun) {
    Sprite(1, 0, 0);
    camera->SetEnabled(false);
    int overlays = 0;
    renderer.AddOverlayPass(0, [&](RenderDevice&) { ++overlays; });
    LogCapture log;
    engine.RunFrames(3);
    // Three frames lack a camera, yet only the first one may log it, or the log would fill up at
    // frame rate.
    EXPECT_EQ(log.Count("no camera"), 1u);
    EXPECT_TRUE(DrawnIds().empty());
    EXPECT_EQ(overlays, 3);
    EXPECT_EQ(device.GetCounters().presents, 3);
}

// ---- sprite geometry ----

TEST_F(RenderTest, SpriteTakesItsSizeFromThePictureAtHundredPixelsPerUnit) {
    TempContent content;
    // Width and height decide the size, 200 and 100 pixels or 2 by 1 units, with the px ending
    // accepted. The viewBox of 20 by 10 must not be used when both are given.
    content.Write("Sprites/fish.svg", R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100px" viewBox="0 0 20 10"><rect/></svg>)");
    GameObject* go = engine.CreateGameObject("Fish");
    go->GetTransform().SetPosition({1, 2, 0});
    auto* sr = go->AddComponent<SpriteRenderer>("Sprites/fish");
    EXPECT_EQ(sr->Size(), (Vec2{2, 1}));
    engine.Tick(0.016f);
    // 108 px per unit at 1080p; pivot in the middle.
    const auto& c = OnlyTextureCall();
    // The picture is 216 by 108 pixels. Its centre is one unit right and two up, at (1068, 324),
    // so its top left corner is at (960, 270).
    ExpectRect(c.dst, {960 + 108 - 108, 540 - 216 - 54, 216, 108});
    EXPECT_EQ(device.TexturePath(c.texture), "Sprites/fish");

    // The set size replaces the one from the picture. Four units scaled by a half are 2 units or
    // 216 pixels, and with the pivot in the lower left corner the rectangle reaches right and up
    // from (1068, 324), so its top is at 108.
    sr->SetSize({4, 4});
    sr->SetPivot({0, 0});  // lower-left corner on the position
    go->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    engine.Tick(0.016f);
    ExpectRect(OnlyTextureCall().dst, {960 + 108, 540 - 216 - 216, 216, 216});
}

// A breathing picture is drawn bigger and smaller on the game clock; its size and the object stay.
TEST_F(RenderTest, APulseBreathesTheDrawnSizeOnTheGameClock) {
    GameObject* go = engine.CreateGameObject("Pickup");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSize({1, 1});
    // The cycle lasts one second and starts a quarter in. At game time 0.25 it is half way through
    // and the one-unit sprite is 1.5 * 108 = 162 pixels wide; at 0.75 a full cycle is reached and
    // it is back to 108.
    sr->SetPulse(0.5f, 1.0f, 0.25f);  // a quarter into the cycle at time 0: half way up
    engine.Tick(0.25f);               // drawn at game time 0.25: the top of the breath
    const float top = OnlyTextureCall().dst.w;
    engine.Tick(0.25f);
    engine.Tick(0.25f);  // 0.75: back at the bottom
    const float bottom = OnlyTextureCall().dst.w;
    EXPECT_NEAR(top, 108 * 1.5f, 0.1f);
    EXPECT_NEAR(bottom, 108, 0.1f);
    // The breathing is applied while drawing only, so code that reads the size or scale does not
    // see it move.
    EXPECT_EQ(sr->Size(), (Vec2{1, 1}));
    EXPECT_EQ(go->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(RenderTest, MirroringByFlipOrNegativeScaleKeepsThePivotInPlace) {
    struct Case {
        bool flipX;
        float scaleX;
        bool mirrored;
    };
    // Flip and negative scale cancel each other: the picture is mirrored when exactly one of the
    // two is set.
    const Case cases[] = {{false, 1, false}, {true, 1, true}, {false, -1, true}, {true, -1, false}};
    GameObject* go = engine.CreateGameObject("Fish");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSize({2, 1});
    sr->SetPivot({0.25f, 0.5f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip " << c.flipX << " scale " << c.scaleX);
        // Both settings are written on each pass, because the same object serves all cases and
        // would otherwise keep the values of the one before.
        sr->SetFlipX(c.flipX);
        go->GetTransform().SetLocalScale({c.scaleX, 1, 1});
        engine.Tick(0.016f);
        const auto& call = OnlyTextureCall();
        EXPECT_EQ(call.flipX, c.mirrored);
        // The pivot, a quarter in from the picture's left, is on the other side when mirrored.
        float left = c.mirrored ? 960 - 0.75f * 216 : 960 - 0.25f * 216;
        // The drawn rectangle keeps a positive width in each case; mirroring shows as the flag and
        // a shifted left edge. The edge is 960 - 54 = 906 normally and 960 - 162 = 798 when
        // mirrored, while the pivot stays at 960.
        ExpectRect(call.dst, {left, 540 - 54, 216, 108});
        Rect wb = sr->WorldBounds();
        EXPECT_NEAR(wb.x, c.mirrored ? -1.5f : -0.5f, 1e-4f);
    }
}

// The world's y axis points up and the screen's down, so the same turn has the opposite sign on
// screen.
TEST_F(RenderTest, WorldRotationIsCounterClockwiseSoScreenRotationIsNegated) {
    GameObject* go = engine.CreateGameObject("Fish");
    go->GetTransform().SetRotation(30);
    go->AddComponent<SpriteRenderer>();
    engine.Tick(0.016f);
    EXPECT_FLOAT_EQ(OnlyTextureCall().rotationDeg, -30);
}

TEST_F(RenderTest, SpritesOutsideTheViewAreCulledAndTintCarriesAlpha) {
    SpriteRenderer* far = Sprite(1, 0, 0, {30, 0});
    // The centre lies 0.6 units beyond the right edge, so this sprite is drawn only if culling
    // looks at the turned outline rather than at the position.
    SpriteRenderer* edge = Sprite(2, 0, 0, {camera->HalfWidth() + 0.6f, 0});  // rotated, a corner reaches in
    edge->GetTransform().SetRotation(45);
    SpriteRenderer* faded = Sprite(3, 0, 0);
    faded->SetAlpha(0.25f);
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3}));
    // Sprite 3 was created last with the same order, so it is the last call of the frame.
    EXPECT_FLOAT_EQ(device.Calls().back().color.a, 0.25f);
    IFadeable* f = faded;
    // Set through the interface, which must reach the same sprite. At alpha 0 the sprite makes no
    // draw call at all, so 3 drops out while 1, now moved into view, comes in.
    f->SetAlpha(0);
    far->GetTransform().SetPosition({0, 0, 0});
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2}));
}

TEST_F(RenderTest, ACullingGroupOutOfViewHidesWhatItHoldsUntilItComesBack) {
    // A fish 20 units off to the right with a part and a picture below the part; radius 2.
    GameObject* fish = engine.CreateGameObject("Fish");
    auto* group = fish->AddComponent<CullingGroup>(2.0f);
    SpriteRenderer* body = Sprite(1, 0, 0);
    // With false the sprite keeps its local position and so sits on its new parent, moving along
    // with it.
    body->GetGameObject()->SetParent(fish, false);
    SpriteRenderer* fin = Sprite(2, 0, 1);
    fin->GetGameObject()->SetParent(body->GetGameObject(), false);
    Sprite(3, 0, 2, {0, 0});  // in view, under no group
    GameObject* fxObj = engine.CreateGameObject("Wake", fish);
    auto* wake = fxObj->AddComponent<ParticleEmitter>();  // leaves its particles in the world
    // Set up to give one lasting, motionless particle: no steady emission, a burst of one, no
    // speed and a life of 100 seconds. The colour makes it show as id 4.
    wake->_rate = 0;
    wake->_burst = 1;
    wake->_speed = 0;
    wake->_lifetime = 100;
    wake->_startColor = wake->_endColor = {0.04f, 0, 0, 1};
    wake->SetSortingOrder(3);
    wake->Play();
    wake->Simulate(0.1f);  // one particle left at the origin
    // The fish moves only after the particle was left, so the particle lies at the origin while
    // its emitter is off screen.
    fish->GetTransform().SetPosition({20, 0, 0});

    engine.Tick(0.016f);
    // Off screen: nothing of the fish is drawn but its wake, which stays where it was left.
    EXPECT_EQ(DrawnIds(), (std::vector<int>{3, 4}));
    // The body and the fin are counted. The wake hangs under the same fish but is not culled with
    // it, as its particle lies in the world.
    EXPECT_EQ(renderer.LastFrame().culled, 2);
    EXPECT_EQ(fin->GetGameObject()->CullGroup(), group);

    // Its circle reaching into the view is enough, though its own position is outside.
    fish->GetTransform().SetPosition({camera->HalfWidth() + 1.5f, 0, 0});
    // Puts the body exactly on the right edge of the view. The fish is 1.5 units outside, and its
    // circle of radius 2 reaches half a unit inside, so the group lets its parts be drawn.
    body->GetGameObject()->GetTransform().SetLocalPosition({-1.5f, 0, 0});
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(renderer.LastFrame().culled, 0);

    // Taken out from under the group, a part is drawn wherever the group is.
    fish->GetTransform().SetPosition({40, 0, 0});
    fin->GetGameObject()->SetParent(nullptr, false);
    // The fin now has no parent, so this is its place in the world: the middle of the view, 40
    // units from the group it used to belong to.
    fin->GetGameObject()->GetTransform().SetPosition({0, 0, 0});
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(fin->GetGameObject()->CullGroup(), nullptr);

    // A copy culls with its own group.
    GameObject* copy = Instantiate(*fish);
    EXPECT_NE(copy->GetComponent<CullingGroup>(), nullptr);
    // The group has to be looked up within the copied tree; a link carried over from the source
    // would make the copy disappear with the wrong fish.
    EXPECT_EQ(copy->Children().front()->CullGroup(), copy->GetComponent<CullingGroup>());
    Destroy(copy);
    engine.Tick(0.016f);

    // The radius is a promise: a part put in view far outside it is culled with the group. A
    // switched-off or destroyed group culls nothing.
    body->GetGameObject()->GetTransform().SetLocalPosition({-40, 0, 0});
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3, 4}));
    group->SetEnabled(false);
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2, 3, 4}));
    group->SetEnabled(true);
    // Removes the component only, so the fish and its parts stay. The group is switched back on
    // first to show that destroying it, too, sets the parts free.
    Destroy(group);
    engine.Tick(0.016f);  // gone at the end of this frame
    EXPECT_EQ(body->GetGameObject()->CullGroup(), nullptr);
    engine.Tick(0.016f);
    EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RenderTest, WithoutDrawingTheGroupsHearTheSameQuestionAsRenderablesComeChangeAndGo) {
    // The same steps drawn and not drawn: a frame that draws nothing sorts nothing, yet counts
    // the same culled renderables, so newcomers, order changes and switches reach it too.
    for (const bool draw : {true, false}) {
        SCOPED_TRACE(draw ? "drawn" : "not drawn");
        renderer.SetDrawing(draw);
        // The device counts on across frames and rounds, so the check at the end compares with
        // this value instead of with zero.
        const int64_t drawsBefore = device.GetCounters().textureDraws;
        GameObject* fish = engine.CreateGameObject("Fish");
        auto* group = fish->AddComponent<CullingGroup>(1.0f);
        fish->GetTransform().SetPosition({30, 0, 0});
        SpriteRenderer* body = Sprite(1, 0, 0);
        SpriteRenderer* fin = Sprite(2, 0, 1);
        body->GetGameObject()->SetParent(fish, false);
        fin->GetGameObject()->SetParent(fish, false);
        // One step of the shared script: the change is made between frames, then one frame runs
        // and its counts are compared. Each step builds on the state left by the one before, so
        // their order cannot be changed.
        struct Step {
            const char* what;
            std::function<void()> change;
            int culled;
            bool seen;
        };
        const Step steps[] = {
            {"made this frame", [] {}, 2, false},
            {"one switched off", [&] { fin->SetEnabled(false); }, 1, false},
            {"re-ordered, then switched off before any frame",
             [&] {
                 // Two changes to one renderable before the next frame: the new order must not
                 // bring it back into the count after it has been switched off.
                 body->SetSortingOrder(5);
                 body->SetEnabled(false);
             },
             0, false},
            {"both back on", [&] { body->SetEnabled(true), fin->SetEnabled(true); }, 2, false},
            {"one made and gone between frames",
             [&] { Destroy(engine.CreateGameObject("Blip", fish)->AddComponent<SpriteRenderer>()); }, 2,
             false},
            {"one taken out from under the group", [&] { fin->GetGameObject()->SetParent(nullptr, false); },
             1, false},
            {"the group in view",
             [&] {
                 fish->GetTransform().SetPosition({0, 0, 0});
             },
             0, true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            engine.Tick(0.016f);
            // From step to step the count goes 2, 1, 0, 2, 2, 1, 0. The fin taken out lands on the
            // origin and is in view; the last 0 comes from the whole group being in view.
            EXPECT_EQ(renderer.LastFrame().culled, step.culled);
            EXPECT_EQ(group->SeenLastFrame(), step.seen);
            EXPECT_EQ(renderer.LastFrame().drawn, draw);
        }
        // Both sides are true or both false: with drawing on, the visible sprites must raise the
        // counter, and with it off nothing may.
        EXPECT_EQ(device.GetCounters().textureDraws > drawsBefore, draw);
        Destroy(fish);
        // The fin was taken out from under the fish and does not go with it. Left alive it would
        // be one more sprite in the second round.
        Destroy(fin->GetGameObject());
        engine.Tick(0.016f);
    }
}

TEST_F(RenderTest, MissingPictureIsLoggedOnceAndNotDrawn) {
    LogCapture log;
    GameObject* go = engine.CreateGameObject("Ghost");
    go->AddComponent<SpriteRenderer>("Sprites/NoSuchFish");
    engine.RunFrames(3);
    // Three frames try to draw it but the message comes once, so a failed load is remembered and
    // not repeated each frame.
    EXPECT_EQ(log.Count("Texture not found: \"Sprites/NoSuchFish\""), 1u);
    EXPECT_TRUE(DrawnIds().empty());
    // Unloading textures makes sprites load again on their next draw.
    device.UnloadTextures();
    EXPECT_EQ(device.LoadedTextureCount(), 0u);
    engine.Tick(0.016f);
    // The capture has been running since the start, so 2 means one more message: unloading also
    // forgets that the picture was missing.
    EXPECT_EQ(log.Count("Texture not found"), 2u);
}

// Plain numbers and px values are taken as they are, percentages count as not given, and a missing
// side follows from the viewBox: width 80 with a box of 40 by 20 gives a height of 80 * 20 / 40 =
// 40. A zero side or a tag that is cut off gives no size.
TEST(RenderSvgSize, ReadsWidthHeightOrViewBox) {
    struct Case {
        const char* svg;
        bool ok;
        Vec2 size;
    };
    const Case cases[] = {
        {R"(<svg width="200" height="120">)", true, {200, 120}},
        {R"(<svg xmlns="x" width='64px' height='32px' viewBox="0 0 1 1">)", true, {64, 32}},
        {R"(<svg viewBox="0 0 300 150">)", true, {300, 150}},
        {R"(<svg width="100%" height="100%" viewBox="0,0,40,20">)", true, {40, 20}},
        {R"(<svg width="80" viewBox="0 0 40 20">)", true, {80, 40}},
        {R"(<svg stroke-width="3" viewBox="0 0 10 30">)", true, {10, 30}},  // not the width
        {R"(<svg width="0" height="10">)", false, {}},
        {R"(<svg>)", false, {}},
        {"not an svg at all", false, {}},
        {R"(<svg width="12" height="12")", false, {}},  // cut off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        auto size = ReadSvgSize(c.svg);
        // Asserted because the next step reads the value, which must not be done when there is
        // none.
        ASSERT_EQ(size.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*size, c.size);
        }
    }
}

TEST(RenderSvgSize, GradientFractionsBecomePercentagesForTheRasterizer) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"(<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)",
         R"(<linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%">)"},
        {R"(<radialGradient cx="0.5" cy='0.25' r="0.5" fx="0.4">)",
         R"(<radialGradient cx="50%" cy='25%' r="50%" fx="40%">)"},
        // Already right, or in user space: left alone.
        {R"(<linearGradient x1="10%" y2="100%">)", R"(<linearGradient x1="10%" y2="100%">)"},
        {R"(<linearGradient gradientUnits="userSpaceOnUse" x1="0" y2="90">)",
         R"(<linearGradient gradientUnits="userSpaceOnUse" x1="0" y2="90">)"},
        {R"(<rect x1="0" width="1"/>)", R"(<rect x1="0" width="1"/>)"},
        {R"(<linearGradient x1="0")", R"(<linearGradient x1="0")"},  // cut off
    };
    // A fraction is turned into a percentage, 0.25 into 25%, inside gradient tags only, and the
    // kind of quote stays as written. Values in user space are lengths rather than fractions, so
    // changing them would move the gradient. An unfinished tag comes back untouched.
    for (const Case& c : cases) EXPECT_EQ(PrepareSvgForRaster(c.in), c.out);
    // Two gradients in one text: the search has to go on behind the first tag and leave what
    // stands between them as it is.
    std::string two =
        PrepareSvgForRaster(R"(<a/><linearGradient y2="1"><stop/></linearGradient><radialGradient r="1">)");
    EXPECT_EQ(two, R"(<a/><linearGradient y2="100%"><stop/></linearGradient><radialGradient r="100%">)");
}

// The outer clip covers 100 to 300 and the inner one 250 to 450, which together leave 250 to 300.
// The second rectangle ends at 150 and is dropped while both clips are on, but drawn once the
// inner one is popped. That makes two draws and one clipped.
TEST(RenderNullDevice, ClipsNestAndDrawsOutsideAreDropped) {
    NullRenderDevice d{{800, 600}};
    d.BeginFrame();
    d.PushClip({100, 100, 200, 200});
    d.PushClip({250, 250, 200, 200});  // intersection: 250..300
    d.DrawRect({260, 260, 10, 10}, {}, true);
    d.DrawRect({100, 100, 50, 50}, {}, true);  // inside the outer clip only
    d.PopClip();
    d.DrawRect({100, 100, 50, 50}, {}, true);
    d.PopClip();
    {
        LogCapture log;
        // One pop more than there were pushes is reported and otherwise does nothing.
        d.PopClip();
        EXPECT_TRUE(log.Contains("PopClip without PushClip"));
    }
    EXPECT_EQ(d.GetCounters().rectDraws, 2);
    EXPECT_EQ(d.GetCounters().clippedDraws, 1);
    // The width is that of the longest line, four characters at 11 pixels, and the height is two
    // lines at 24. An empty text has no height either.
    EXPECT_EQ(d.MeasureText("ab\nabcd", 20), (Vec2{44, 48}));
    EXPECT_EQ(d.MeasureText("", 20), (Vec2{0, 0}));
}

// ---- particles ----

TEST_F(RenderTest, ParticlesBurstEmitAtTheirRateAndDieAfterTheirLifetime) {
    GameObject* go = engine.CreateGameObject("Fx");
    auto* fx = go->AddComponent<ParticleEmitter>();
    ASSERT_TRUE(fx->IsPlaying()) << "plays on awake";
    // The emitter plays from the start with its own defaults. Stopping with true also removes the
    // particles it has, so the counts below begin at zero.
    fx->Stop(true);
    fx->_burst = 5;
    fx->_rate = 20;
    fx->_lifetime = 0.5f;
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 5);
    fx->Simulate(0.25f);  // 5 more
    EXPECT_EQ(fx->ParticleCount(), 10);
    // The burst has now lived 0.25 + 0.25 = 0.5 seconds, which equals its lifetime, so its 5 go as
    // 5 new ones come and the total stays 10. An age equal to the lifetime already counts as dead.
    fx->Simulate(0.25f);  // the burst dies at exactly its lifetime; 5 more are born
    EXPECT_EQ(fx->ParticleCount(), 10);
    for (const auto& p : fx->Particles()) EXPECT_LT(p.age, p.lifetime);
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    // Playing and alive are different things: after Stop nothing new is born, but the particles
    // already out finish their lives.
    EXPECT_TRUE(fx->IsAlive());
    fx->Simulate(0.3f);
    // The 5 particles born in the first quarter second are past 0.5 by now; those of the second
    // are not until the next step.
    EXPECT_EQ(fx->ParticleCount(), 5);
    fx->Simulate(0.3f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(RenderTest, ParticleCountIsCappedAndADurationEndsEmission) {
    auto* fx = engine.CreateGameObject("Fx")->AddComponent<ParticleEmitter>();
    fx->Stop(true);
    fx->_rate = 100;
    fx->_lifetime = 10;
    fx->_maxParticles = 30;
    fx->_burst = 50;
    fx->Play();
    // The cap holds for a burst as well: 30 of the 50 are made.
    EXPECT_EQ(fx->ParticleCount(), 30);
    fx->Stop(true);
    fx->_burst = 0;
    fx->_maxParticles = 1000;
    fx->_duration = 0.5f;
    fx->Play();
    // Eight steps of 0.125 add up to one second, twice the duration. The step is exact in binary,
    // so the half second is met precisely and the count is not off by one. The lifetime of 10
    // keeps any from dying in between.
    for (int i = 0; i < 8; ++i) fx->Simulate(0.125f);
    EXPECT_EQ(fx->ParticleCount(), 50) << "100 per second for half a second";
    EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(RenderTest, ParticlesFlyAlongTheEmitterInWorldOrLocalSpace) {
    GameObject* go = engine.CreateGameObject("Fx");
    go->GetTransform().SetPosition({1, 0, 0});
    go->GetTransform().SetRotation(90);  // right points up
    auto* fx = go->AddComponent<ParticleEmitter>();
    for (bool world : {true, false}) {
        SCOPED_TRACE(world ? "world" : "local");
        fx->Stop(true);
        fx->_worldSpace = world;
        // Without spread the direction is exactly the emitter's right, so the end point can be
        // worked out.
        fx->_spread = 0;
        fx->_speed = 2;
        fx->_rate = 0;
        fx->_burst = 1;
        go->GetTransform().SetPosition({1, 0, 0});
        fx->Play();
        // Half a second at speed 2 is one unit, and right points up, so the particle ends at y 1
        // with its x unchanged.
        fx->Simulate(0.5f);
        go->GetTransform().SetPosition({5, 0, 0});  // the emitter moves on
        // A tick of zero length draws a frame without ageing or moving the particles.
        engine.Tick(0.0f);
        const auto& call = OnlyTextureCall();
        // The particle is located through what was drawn: the middle of its rectangle is turned
        // back into a world position.
        Vec2 centre{call.dst.x + call.dst.w / 2, call.dst.y + call.dst.h / 2};
        Vec2 at = camera->ScreenToWorld(centre);
        // World particles stay where they flew; local ones move with the emitter.
        EXPECT_NEAR(at.x, world ? 1.0f : 5.0f, 1e-3f);
        EXPECT_NEAR(at.y, 1.0f, 1e-3f);
    }
}

TEST_F(RenderTest, ParticlesGoFromStartToEndSizeAndColour) {
    auto* fx = engine.CreateGameObject("Fx")->AddComponent<ParticleEmitter>();
    fx->Stop(true);
    fx->_rate = 0;
    fx->_burst = 1;
    fx->_speed = 0;
    fx->_lifetime = 2;
    fx->_startSize = 1;
    fx->_endSize = 0.5f;
    fx->_startColor = {1, 0, 0, 1};
    fx->_endColor = {0, 0, 1, 0};
    fx->Play();
    // Half a second of a two-second life is one quarter, so the size is 1 - 0.25 * 0.5 = 0.875
    // units, red and alpha fall from 1 to 0.75 and blue rises to 0.25.
    fx->Simulate(0.5f);  // a quarter of its life
    engine.Tick(0.0f);
    const auto& call = OnlyTextureCall();
    EXPECT_NEAR(call.dst.w, 0.875f * 108, 1e-3f);
    EXPECT_NEAR(call.color.r, 0.75f, 1e-5f);
    EXPECT_NEAR(call.color.b, 0.25f, 1e-5f);
    EXPECT_NEAR(call.color.a, 0.75f, 1e-5f);
}

TEST_F(RenderTest, ParticlesAreDeterministicForASeed) {
    auto run = [](uint32_t seed) {
        Engine e{seed};
        auto* fx = e.CreateGameObject("Fx")->AddComponent<ParticleEmitter>();
        // A wide spread makes the directions depend on the random numbers, so the vertical
        // velocities read below tell two seeds apart.
        fx->_spread = 90;
        e.RunFrames(30);
        std::vector<float> xs;
        for (auto& p : fx->Particles()) xs.push_back(p.velocity.y);
        return xs;
    };
    // Each run builds an engine of its own, so the second cannot go on with random numbers left
    // over from the first.
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

// ---- skeletal stand-in ----

namespace {

// Plain pointers to objects the engine made, so they are good only as long as that engine and
// those objects live.
struct Fish {
    GameObject* root;
    GameObject* tail;
    GameObject* fin;
    SkeletalAnimation* anim;
};

Fish MakeFish(Engine& engine) {
    Fish f;
    f.root = engine.CreateGameObject("Fish");
    GameObject* body = engine.CreateGameObject("body", f.root);
    // The tail hangs under the body and not directly under the root, so clips must look for a part
    // by name through the whole tree.
    f.tail = engine.CreateGameObject("tail", body);  // found below the top level too
    f.tail->GetTransform().SetLocalPosition({-0.5f, 0, 0});
    // The tail's rest angle is set before the animation is added and is not zero, so tests can
    // tell an offset from rest apart from an absolute angle.
    f.tail->GetTransform().SetLocalRotation(10);
    f.fin = engine.CreateGameObject("fin", f.root);
    f.anim = f.root->AddComponent<SkeletalAnimation>();
    return f;
}

}  // namespace

TEST_F(RenderTest, SwimClipWagsTheTailAroundItsRestPoseAndLoops) {
    Fish f = MakeFish(engine);
    f.anim->PlayAnimation(0, "swim", true);
    struct Case {
        float advance;  // seconds of game time, before the time scale
        float tail;     // expected tail rotation
    };
    // The tail rests at 10 degrees; the clip swings it ±18 over one second.
    const Case cases[] = {{0.25f, 28}, {0.125f, 19}, {0.375f, -8}, {0.5f, 28}};
    for (const Case& c : cases) {
        f.anim->Advance(c.advance);
        EXPECT_NEAR(f.tail->GetTransform().LocalRotation(), c.tail, 1e-3f);
    }
    EXPECT_NEAR(f.anim->TrackTime(0), 0.25f, 1e-5f) << "1.25 s wrapped into the one-second clip";
    EXPECT_LT(f.fin->GetTransform().LocalRotation(), 0.0f);
    // The clip turns the tail and must leave its position alone.
    EXPECT_EQ(f.tail->GetTransform().LocalPosition(), (Vec3{-0.5f, 0, 0}));
}

TEST_F(RenderTest, OffScreenTheClipRunsOnButThePoseWaitsForTheView) {
    Fish f = MakeFish(engine);
    auto* group = f.root->AddComponent<CullingGroup>(1.0f);
    // Gives the group something to cull, so that the frame decides whether the fish is in view.
    f.tail->AddComponent<SpriteRenderer>();
    f.root->GetTransform().SetPosition({50, 0, 0});
    f.anim->PlayAnimation(0, "swim", true);
    // Runs one frame without letting time pass, because the animation goes by what the group saw
    // in the last frame and before the first one there is no answer yet.
    engine.Tick(0.0f);  // drawn once: out of view
    ASSERT_FALSE(group->SeenLastFrame());
    engine.Tick(0.25f);
    EXPECT_NEAR(f.anim->TrackTime(0), 0.25f, 1e-5f);
    EXPECT_NEAR(f.tail->GetTransform().LocalRotation(), 10, 1e-3f) << "nobody sees the tail";
    f.root->GetTransform().SetPosition({0, 0, 0});
    engine.Tick(0.0f);  // in view again: from the next frame on the pose is written
    // The clip ran on unseen, so it continues at 0.25 + 0.125 = 0.375 seconds, where the tail
    // stands at 19. Had it paused off screen, the tail would be elsewhere.
    engine.Tick(0.125f);
    EXPECT_NEAR(f.tail->GetTransform().LocalRotation(), 19, 1e-3f);
}

TEST_F(RenderTest, TimeScaleSpeedsTheClipAndUpdateUsesGameTime) {
    Fish f = MakeFish(engine);
    f.anim->SetTimeScale(3);
    EXPECT_EQ(f.anim->TimeScale(), 3);
    f.anim->PlayAnimation(0, "swim", true);
    engine.Tick(0.05f);
    // 0.05 seconds of game time at three times the speed.
    EXPECT_NEAR(f.anim->TrackTime(0), 0.15f, 1e-4f);
    // Stops game time for the whole engine, so the next tick must not move the track even though
    // its own scale is still 3.
    engine.GetClock()._timeScale = 0;
    engine.Tick(0.05f);
    EXPECT_NEAR(f.anim->TrackTime(0), 0.15f, 1e-4f) << "a paused game holds the pose";
}

TEST_F(RenderTest, ClearingATrackPutsPartsBackAndFreesThem) {
    Fish f = MakeFish(engine);
    f.anim->PlayAnimation(0, "swim", true);
    f.anim->Advance(0.3f);
    // Makes sure that the clip has moved the tail; otherwise the return to 10 below would prove
    // nothing.
    ASSERT_NE(f.tail->GetTransform().LocalRotation(), 10.0f);
    // Puts the parts back at once, without waiting for the next Advance.
    f.anim->ClearTrack(0);
    EXPECT_FLOAT_EQ(f.tail->GetTransform().LocalRotation(), 10);
    EXPECT_FLOAT_EQ(f.fin->GetTransform().LocalScale().y, 1);
    EXPECT_EQ(f.anim->CurrentAnimation(0), "");
    // No longer driven: others may move the part.
    f.tail->GetTransform().SetLocalRotation(45);
    f.anim->Advance(0.3f);
    EXPECT_FLOAT_EQ(f.tail->GetTransform().LocalRotation(), 45);
}

TEST_F(RenderTest, OneShotClipHoldsItsLastPoseAndReportsCompletionOnce) {
    Fish f = MakeFish(engine);
    // A clip half a second long whose one channel raises the fin from 0 to 2 by the end. The fin
    // rests at 0, so the offsets are also its positions.
    f.anim->AddClip({"anim 1", 0.5f, {{"fin", AnimProperty::PositionY, {{0, 0}, {0.5f, 2}}}}});
    std::vector<std::string> done;
    f.anim->_onComplete = [&](int track, const std::string& name) {
        done.push_back(std::to_string(track) + name);
    };
    f.anim->PlayAnimation(1, "anim 1", false);
    f.anim->Advance(0.25f);
    EXPECT_NEAR(f.fin->GetTransform().LocalPosition().y, 1, 1e-5f);
    EXPECT_FALSE(f.anim->IsComplete(1));
    // The track would be at 0.65 seconds, past the end, so it stays on the last key and reports
    // completion. The second call is there to show that it does not report again.
    f.anim->Advance(0.4f);
    f.anim->Advance(0.4f);
    EXPECT_NEAR(f.fin->GetTransform().LocalPosition().y, 2, 1e-5f);
    EXPECT_TRUE(f.anim->IsComplete(1));
    EXPECT_EQ(done, (std::vector<std::string>{"1anim 1"}));
}

TEST_F(RenderTest, HigherTrackWinsAChannelBothDrive) {
    Fish f = MakeFish(engine);
    // A channel with one key holds the same value for the whole clip, here 90 degrees above rest.
    f.anim->AddClip({"hold", 1, {{"tail", AnimProperty::Rotation, {{0, 90}}}}});
    f.anim->PlayAnimation(2, "hold", true);
    // Started after track 2, so it is the track number and not the order of starting that decides.
    f.anim->PlayAnimation(0, "swim", true);
    f.anim->Advance(0.25f);
    // The rest angle 10 plus 90. The two tracks are not added up, or the 18 of the swim clip would
    // show as well.
    EXPECT_FLOAT_EQ(f.tail->GetTransform().LocalRotation(), 100);
    EXPECT_LT(f.fin->GetTransform().LocalRotation(), 0.0f) << "channels only the lower track has still play";
    f.anim->ClearTrack(2);
    // The lower track kept running underneath, so its value for 0.25 seconds appears as soon as
    // the upper one is gone.
    EXPECT_NEAR(f.tail->GetTransform().LocalRotation(), 28, 1e-3f);
}

TEST_F(RenderTest, APlayingTrackFollowsTheClipItsNameFindsAsClipsComeAndChange) {
    Fish f = MakeFish(engine);
    f.anim->PlayAnimation(0, "swim", true);
    f.anim->Advance(0.25f);
    ASSERT_NEAR(f.tail->GetTransform().LocalRotation(), 28, 1e-3f);
    // Builds a clip that takes over the name of the one already playing, so the track must change
    // what it plays without a new PlayAnimation.
    auto hold = [](float degrees) {
        return AnimationClip{"swim", 1, {{"tail", AnimProperty::Rotation, {{0, degrees}}}}};
    };
    // The tail rests at 10 degrees; each clip holds it at an offset.
    f.anim->AddClip(hold(90));
    f.anim->Advance(0.1f);
    EXPECT_FLOAT_EQ(f.tail->GetTransform().LocalRotation(), 100)
        << "a clip of its own comes before the declared one";
    f.anim->AddClip(hold(45));
    f.anim->Advance(0.1f);
    EXPECT_FLOAT_EQ(f.tail->GetTransform().LocalRotation(), 55) << "replaced under the same name";
    // Makes the clip list grow well beyond its first size. A list that grows may move its entries,
    // so a track must not rely on an old pointer to its clip.
    for (int i = 0; i < 20; ++i) f.anim->AddClip({"extra " + std::to_string(i), 1, {}});
    f.anim->Advance(0.1f);
    EXPECT_FLOAT_EQ(f.tail->GetTransform().LocalRotation(), 55) << "found again after the list grew";

    GameObject* copy = engine.Instantiate(*f.root);
    auto* anim = copy->GetComponent<SkeletalAnimation>();
    GameObject* copyTail = copy->FindChild("body")->FindChild("tail");
    // Given to the source only, after copying, so each of the two has a clip named "swim" with a
    // different angle: 10 - 30 = -20 here and still 10 + 45 = 55 in the copy.
    f.anim->AddClip(hold(-30));
    f.anim->Advance(0.1f);
    anim->Advance(0.1f);
    EXPECT_FLOAT_EQ(f.tail->GetTransform().LocalRotation(), -20);
    EXPECT_FLOAT_EQ(copyTail->GetTransform().LocalRotation(), 55) << "the copy plays its own clip";
}

TEST_F(RenderTest, UnknownClipIsLoggedAndTheTrackKept) {
    Fish f = MakeFish(engine);
    f.anim->PlayAnimation(0, "swim", true);
    LogCapture log;
    f.anim->PlayAnimation(0, "dance", true);
    EXPECT_TRUE(log.Contains("no clip \"dance\" on 'Fish'"));
    // A wrong name must not stop what is playing; the request is reported and dropped.
    EXPECT_EQ(f.anim->CurrentAnimation(0), "swim");
}

TEST_F(RenderTest, ACopiedSkeletonAnimatesItsOwnParts) {
    Fish f = MakeFish(engine);
    f.anim->PlayAnimation(0, "swim", true);
    f.anim->Advance(0.25f);
    // Copied in the middle of the clip, while the tail is at 28. The copy still has to know the
    // rest angle 10 and not take the copied pose for it.
    GameObject* copy = engine.Instantiate(*f.root);
    auto* anim = copy->GetComponent<SkeletalAnimation>();
    GameObject* copyTail = copy->FindChild("body")->FindChild("tail");
    // Clears the copy alone. If its tracks still pointed at the first fish's parts, that tail
    // would snap back instead of this one.
    anim->ClearTracks();
    EXPECT_FLOAT_EQ(copyTail->GetTransform().LocalRotation(), 10) << "the copy's tail goes back to rest";
    EXPECT_NEAR(f.tail->GetTransform().LocalRotation(), 28, 1e-3f) << "the original is untouched";
}
