// The real window under X: opens it at 4:3, renders a known scene, reads the screenshot back and
// checks pixels (sprites where the camera puts them, black bars above and below the 16:9 view).
// Without a DISPLAY the suite starts its own Xvfb on a free display number and stops it at the end.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/detail/sdl_render_device.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using test_support::Picture;
using test_support::Rgb;
namespace fs = std::filesystem;

namespace {

::testing::AssertionResult Near(Rgb got, Rgb want, int tol = 12) {
    // Each channel may differ by up to tol, the bound included, which leaves room for rounding and
    // smoothed edges. With the default 12, a red of 243 still passes for 255, but 242 does not.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b
                                         << ") expected (" << want.r << "," << want.g << "," << want.b << ")";
}

constexpr Color BACKGROUND{0.1f, 0.2f, 0.6f, 1};
// BACKGROUND in 0 to 255 steps: 0.1 * 255 = 25.5, rounded to 26, then 0.2 * 255 = 51 and 0.6 * 255
// = 153. Change both constants together.
constexpr Rgb BACKGROUND_RGB{26, 51, 153};

// The engine's own window on a scratch content folder; the test opens it.
class WindowSmoke : public test_support::DisplayFixture<> {
protected:
    // The base goes first because NoDisplay() is asked right after it. Resources and Device are
    // reached through Current() and outlive a single test, so the old root is kept before the
    // scratch folder replaces it and Device starts from a reset state.
    void SetUp() override {
        DisplayFixture::SetUp();
        if (NoDisplay()) return;
        fs::create_directories(_dir / "Sprites");
        _previousRoot = Resources::Current().Root();
        Resources::Current().SetRoot(_dir);
        Device::Current().Reset();
    }
    // Leaves early on the same condition as SetUp, which in that case returned before it stored
    // _previousRoot; restoring then would set an empty root. Otherwise the shared root and Device
    // are put back before the base takes the fixture down.
    void TearDown() override {
        if (NoDisplay()) return;
        Resources::Current().SetRoot(_previousRoot);
        Device::Current().Reset();
        DisplayFixture::TearDown();
    }

    static AppOptions Options4By3() { return test_support::WindowOptions({1024, 768}); }

    Camera* AddCamera() {
        auto* cam = engine.CreateGameObject("Main Camera")->AddComponent<Camera>();
        // The size is half the view's height in world units, so 10 units fit from top to bottom.
        // The pixel scales in the tests follow from it: 576 rows give 57.6 px per unit and 400
        // rows give 40.
        cam->SetOrthographicSize(5);
        cam->SetBackgroundColor(BACKGROUND);
        return cam;
    }

    SpriteRenderer* AddSprite(const std::string& sprite, Vec2 at, Vec2 size, Color tint, int order = 0) {
        GameObject* go = engine.CreateGameObject("Sprite");
        go->GetTransform().SetPosition({at.x, at.y, 0});
        auto* sr = go->AddComponent<SpriteRenderer>(sprite);
        // An empty size, as in AddSprite(name, at, {}, tint), leaves the sprite at its own size.
        // Just x is tested, so a size with x at 0 is ignored whatever its y.
        if (size.x > 0) sr->SetSize(size);
        sr->SetColor(tint);
        sr->SetSortingOrder(order);
        return sr;
    }

    void WriteSvg(const std::string& name, const std::string& fill) {
        std::ofstream(_dir / "Sprites" / (name + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 10 10">)"
            << R"(<rect x="0" y="0" width="10" height="10" fill=")" << fill << R"("/></svg>)";
        // A picture may have been looked up before its file was written, so the cache is emptied
        // to make the next lookup read the folder again. Tests that write an SVG by hand do the
        // same.
        Resources::Current().ClearCache();
    }

    test_support::TempFolder _content{"window"};
    // A reference into _content, so it has to stay declared after it: members are initialised in
    // the order of declaration.
    const fs::path& _dir = _content.Path();
    fs::path _previousRoot;
    Engine engine{9};
};

}  // namespace

TEST_F(WindowSmoke, KnownSceneLandsWhereTheCameraPutsItWithBarsAt4By3) {
    WriteSvg("yellow", "#ffff00");
    WriteSvg("cyan", "#00ffff");  // its neighbour on the atlas page
    AddCamera();
    AddSprite("", {3, 1}, {2, 2}, {1, 0, 0, 1});             // a solid red square
    AddSprite("Sprites/yellow", {-3, 1}, {}, {1, 1, 1, 1});  // an SVG, its own size: 1x1 unit
    AddSprite("Sprites/cyan", {0, 1}, {}, {1, 1, 1, 1});
    AddSprite("", {-5, -2}, {1, 1}, {0, 1, 0, 1}, -1);     // behind the next one
    AddSprite("", {-5.5f, -2}, {1, 1}, {1, 1, 1, 1}, -2);  // partly covered by the green one

    // The App is a local and the engine a fixture member, so the App is destroyed first and the
    // engine it was given is still alive at that point.
    App app(engine, Options4By3());
    ASSERT_TRUE(app.Init());
    ASSERT_FALSE(app.IsHeadless());
    Vec2 out = app.Device().OutputSize();
    ASSERT_EQ(out, (Vec2{1024, 768}));
    Rect textBox;
    // The box is measured during the frame, with the same text and size as the drawing, and read
    // by the pixel checks after the frames. It is in window pixels and lies below the 96 px top
    // bar and above the sprites.
    app.GetRenderer().AddOverlayPass(0, [&](RenderDevice& d) {
        d.DrawText("Bladefin", {40, 120}, 48, {1, 1, 1, 1});
        Vec2 s = d.MeasureText("Bladefin", 48);
        textBox = {40, 120, s.x, s.y};
    });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame());

    const std::string shot = ShotPath("shot.png");
    ASSERT_TRUE(app.Screenshot(shot));
    Picture pic(shot);
    ASSERT_TRUE(pic.Ok());
    ASSERT_EQ(pic.Width(), 1024);
    ASSERT_EQ(pic.Height(), 768);

    // 16:9 inside 4:3: a 1024x576 view from y 96 to 672, 57.6 px per unit.
    const Rgb BLACK{0, 0, 0};
    // The bars are (768 - 576) / 2 = 96 px high. Rows 94 and 674 lie 2 px outside the view and
    // rows 98 and 670 further down lie 2 px inside it, so a view shifted by a few pixels fails.
    for (float x : {2.0f, 512.0f, 1020.0f}) {
        EXPECT_TRUE(Near(pic.At(x, 2), BLACK)) << "top bar at x " << x;
        EXPECT_TRUE(Near(pic.At(x, 94), BLACK)) << "top bar at x " << x;
        EXPECT_TRUE(Near(pic.At(x, 674), BLACK)) << "bottom bar at x " << x;
        EXPECT_TRUE(Near(pic.At(x, 765), BLACK)) << "bottom bar at x " << x;
    }
    EXPECT_TRUE(Near(pic.At(512, 98), BACKGROUND_RGB)) << "view starts right below the bar";
    EXPECT_TRUE(Near(pic.At(2, 670), BACKGROUND_RGB));

    const float ppu = 57.6f;
    // World to window pixels: the camera's origin is the window's centre and y is flipped, since
    // world y grows upwards and rows grow downwards. {3, 1} becomes 512 + 172.8 = 684.8 and 384 -
    // 57.6 = 326.4.
    auto screen = [&](Vec2 w) { return Vec2{512 + w.x * ppu, 384 - w.y * ppu}; };
    Vec2 red = screen({3, 1});
    EXPECT_TRUE(Near(pic.At(red.x, red.y), {255, 0, 0})) << "red square centre";
    // The square is 2 units wide, so its edges are one ppu from the centre. This point is 4 px
    // inside the corner, and the next two are 4 px past the right and bottom edges.
    EXPECT_TRUE(Near(pic.At(red.x - ppu + 4, red.y - ppu + 4), {255, 0, 0})) << "inside its top-left corner";
    EXPECT_TRUE(Near(pic.At(red.x + ppu + 4, red.y), BACKGROUND_RGB)) << "right of it";
    EXPECT_TRUE(Near(pic.At(red.x, red.y + ppu + 4), BACKGROUND_RGB)) << "below it";

    Vec2 yellow = screen({-3, 1});
    EXPECT_TRUE(Near(pic.At(yellow.x, yellow.y), {255, 255, 0})) << "SVG sprite";
    // Half a unit is 28.8 px, so this is 4 px past the right edge. A sprite drawn at twice the
    // size would still be yellow here.
    EXPECT_TRUE(Near(pic.At(yellow.x + ppu * 0.5f + 4, yellow.y), BACKGROUND_RGB))
        << "SVG sprite is 1 unit wide";
    Vec2 cyan = screen({0, 1});
    // The centre and four corners, as directions. The corner points are 28.8 - 3 = 25.8 px from
    // the centre on both axes, where colour leaking in from the other picture on the atlas page
    // would show.
    for (Vec2 d : {Vec2{0, 0}, Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}}) {
        // Just inside each corner: nothing of another picture shows at the edges.
        Vec2 c = yellow + d * (ppu * 0.5f - 3);
        EXPECT_TRUE(Near(pic.At(c.x, c.y), {255, 255, 0})) << "yellow at " << d.x << "," << d.y;
        c = cyan + d * (ppu * 0.5f - 3);
        EXPECT_TRUE(Near(pic.At(c.x, c.y), {0, 255, 255})) << "cyan at " << d.x << "," << d.y;
    }

    Vec2 green = screen({-5, -2});
    EXPECT_TRUE(Near(pic.At(green.x, green.y), {0, 255, 0})) << "order -1 drawn over order -2";
    // White spans x -6 to -5 and green -5.5 to -4.5. At -5.9 the point is clear of green and about
    // 6 px inside white's left edge.
    Vec2 white = screen({-5.9f, -2});
    EXPECT_TRUE(Near(pic.At(white.x, white.y), {255, 255, 255}));

    // Counts pixels with all three channels above 200. The background's strongest channel is 153,
    // so it can't add to the count and what is counted comes from the white caption.
    int bright = 0;
    for (int y = static_cast<int>(textBox.y); y < textBox.y + textBox.h; ++y)
        for (int x = static_cast<int>(textBox.x); x < textBox.x + textBox.w; ++x)
            if (Rgb p = pic.At(x, y); p.r > 200 && p.g > 200 && p.b > 200) ++bright;
    EXPECT_GT(textBox.w, 100);
    EXPECT_GT(bright, 200) << "the caption was drawn with a real font";
    // Just past the measured width the background must show again, so a caption drawn wider than
    // MeasureText said would be caught.
    EXPECT_TRUE(Near(pic.At(textBox.x + textBox.w + 8, textBox.y + textBox.h / 2), BACKGROUND_RGB));
}

TEST_F(WindowSmoke, SvgGradientsRasterizeAsDrawn) {
    // The raw strings need the svg delimiter: url(#g)" holds a bracket followed by a quote, which
    // would end a plain R"( )" string too early.
    std::ofstream(_dir / "Sprites" / "sky.svg")
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200"><defs>)svg"
        << R"svg(<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ff0000"/>)svg"
        << R"svg(<stop offset="1" stop-color="#0000ff"/></linearGradient></defs>)svg"
        << R"svg(<rect width="200" height="200" fill="url(#g)"/></svg>)svg";
    Resources::Current().ClearCache();
    AddCamera();
    AddSprite("Sprites/sky", {0, 0}, {}, {1, 1, 1, 1});  // 2x2 units: 115 px
    App app(engine, Options4By3());
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(app.RunFrame());
    const std::string shot = ShotPath("sky.png");
    ASSERT_TRUE(app.Screenshot(shot));
    Picture pic(shot);
    ASSERT_TRUE(pic.Ok());
    // The sprite reaches 57.6 px up from the centre, so 54 px up is 3.6 px inside its edge, about
    // 3% along the gradient. That gives roughly (247, 0, 8), well within the wider tolerance of
    // 20.
    EXPECT_TRUE(Near(pic.At(512, 384 - 54), {242, 0, 13}, 20)) << "red at the top";
    EXPECT_TRUE(Near(pic.At(512, 384), {128, 0, 128}, 20)) << "half way";
    EXPECT_TRUE(Near(pic.At(512, 384 + 54), {13, 0, 242}, 20)) << "blue at the bottom";
}

TEST_F(WindowSmoke, WideWindowGetsBarsLeftAndRight) {
    AddCamera();
    AddSprite("", {0, 0}, {2, 2}, {1, 0, 0, 1});
    AppOptions o = Options4By3();
    o.width = 1200;
    o.height = 400;  // 3:1, the view is 711x400 in the middle
    App app(engine, o);
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(app.RunFrame());
    const std::string shot = ShotPath("wide.png");
    ASSERT_TRUE(app.Screenshot(shot));
    Picture pic(shot);
    ASSERT_TRUE(pic.Ok());
    // The side bars are (1200 - 711) / 2, about 244 px each, so x 100 and x 1100 both fall inside
    // one.
    EXPECT_TRUE(Near(pic.At(100, 200), {0, 0, 0}));
    EXPECT_TRUE(Near(pic.At(1100, 200), {0, 0, 0}));
    EXPECT_TRUE(Near(pic.At(600, 5), BACKGROUND_RGB));
    EXPECT_TRUE(Near(pic.At(600, 200), {255, 0, 0}));
    // At 40 px per unit the 2-unit square spans x 560 to 640, so x 684 is well to its right and
    // still inside the view.
    EXPECT_TRUE(Near(pic.At(600 + 80 + 4, 200), BACKGROUND_RGB)) << "40 px per unit";
}

TEST_F(WindowSmoke, LoopPausesWhileMinimisedReportsFocusAndQuitsOnClose) {
    AddCamera();
    AppOptions o = Options4By3();
    o.maxFrames = 5;
    App app(engine, o);
    ASSERT_TRUE(app.Init());
    // maxFrames bounds Run(), which returns the number of frames it ran. The RunFrame() calls
    // further down are expected to go on returning true after that limit was reached.
    EXPECT_EQ(app.Run(), 5);
    EXPECT_EQ(engine.GetClock()._frameCount, 5);
    EXPECT_NEAR(engine.GetClock()._time, 5.0 / 60.0, 1e-6) << "fixed steps of one target frame";

    // Hands the event straight to the App instead of asking the window manager, so the steps below
    // don't depend on one being there or on when it answers.
    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        app.HandleEvent(e);
    };
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(app.IsMinimised());
    double before = engine.GetClock()._time;
    // True means the loop may go on, not that the game advanced: a minimised window holds the
    // clock still without ending the loop.
    EXPECT_TRUE(app.RunFrame());
    EXPECT_EQ(engine.GetClock()._time, before) << "no game time passes while minimised";
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(app.RunFrame());
    EXPECT_GT(engine.GetClock()._time, before);

    // Sets a known focused state before the subscription, so that the loss below is a real change
    // and the list holds exactly the two events sent after it.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // whatever the server did meanwhile
    std::vector<bool> seen;
    Device::Current().SubscribeFocus([&](bool f) { seen.push_back(f); });
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    app.HandleEvent(key);
    // Granted, or kept windowed by the window manager (a bare X server has none): the frame goes by
    // the window as it really is either way.
    if (const auto real = app.RealWindowSize()) {
        EXPECT_EQ(app.Device().OutputSize(), *real);
        EXPECT_EQ(app.IsFullscreen(), !(*real == Vec2{1024, 768}));
    }
    // The second press must end windowed whether or not the first one was granted.
    app.HandleEvent(key);
    EXPECT_FALSE(app.IsFullscreen());

    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_FALSE(app.RunFrame());
}

TEST_F(WindowSmoke, RepeatedSceneLoadsKeepTexturesAndFontsBounded) {
    WriteSvg("a", "#ff0000");
    WriteSvg("b", "#00ff00");
    App app(engine, Options4By3());
    ASSERT_TRUE(app.Init());
    // The counters read below belong to the SDL device, not to the RenderDevice interface. The
    // cast relies on Init() having opened a real window.
    auto& device = static_cast<SdlRenderDevice&>(app.Device());
    int frame = 0;
    app.GetRenderer().AddOverlayPass(0, [&](RenderDevice& d) {
        // A changing counter makes a new text line every frame: the cache must stay bounded.
        ++frame;
        // The sizes run from 20 to 35, so 16 font sizes are asked for in turn, which puts the font
        // limit to the test as well as the text cache.
        d.DrawText("frame " + std::to_string(frame), {10, 10}, 20 + frame % 16, {1, 1, 1, 1});
        d.DrawText("score", {10, 60}, 24, {1, 1, 1, 1});
    });
    for (int round = 0; round < 4; ++round) {
        Scene* scene = engine.CreateScene("Round " + std::to_string(round));
        // AddCamera and AddSprite name no scene, so the new one is made active before they are
        // called.
        engine.SetActiveScene(scene);
        AddCamera();
        for (int i = 0; i < 40; ++i)
            AddSprite(i % 2 ? "Sprites/a" : "Sprites/b", {i * 0.2f - 4, 0}, {}, {1, 1, 1, 1});
        // Four rounds of 150 frames give at least 600 counter values, and no line of text comes
        // twice.
        for (int f = 0; f < 150; ++f) ASSERT_TRUE(app.RunFrame());
        engine.UnloadScene(scene);
        ASSERT_TRUE(app.RunFrame());
        // Counted after the scene is gone: the two pictures stay loaded from round to round, and
        // 40 sprites share them.
        EXPECT_EQ(device.LoadedTextureCount(), 2u) << "each picture loaded once, whatever the rounds";
        // The 2 on top of a full text cache leaves room for the two pictures' textures.
        EXPECT_LE(device.LiveSdlTextures(), static_cast<int>(SdlRenderDevice::TEXT_CACHE_LIMIT) + 2);
        EXPECT_LE(device.OpenFontCount(), SdlRenderDevice::FONT_SIZE_LIMIT);
    }
    EXPECT_GT(frame, static_cast<int>(SdlRenderDevice::TEXT_CACHE_LIMIT))
        << "more lines than the cache keeps";
    EXPECT_LE(device.TextCacheSize(), SdlRenderDevice::TEXT_CACHE_LIMIT);
    device.UnloadTextures();
    // Zero covers the cached text lines too, not just the pictures.
    EXPECT_EQ(device.LiveSdlTextures(), 0) << "every texture the device made is freed";
}

TEST_F(WindowSmoke, MissingFontFallsBackAndMissingPictureIsSkipped) {
    AddCamera();
    AddSprite("Sprites/none", {0, 0}, {}, {1, 1, 1, 1});
    AppOptions o = Options4By3();
    o.fontPath = (_dir / "no_such_font.ttf").string();
    // Starts before the App is made, so messages logged while it is built or initialised are
    // counted as well.
    LogCapture log;
    App app(engine, o);
    ASSERT_TRUE(app.Init());
    Vec2 size;
    app.GetRenderer().AddOverlayPass(0, [&](RenderDevice& d) {
        d.DrawText("Hi", {0, 0}, 30, {1, 1, 1, 1});
        size = d.MeasureText("Hi", 30);
    });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame());
    // Three frames are drawn but one message is expected for the font and one for the picture: a
    // failed lookup is reported once, not again with each frame.
    EXPECT_EQ(log.Count("Font not found: " + o.fontPath), 1u);
    EXPECT_EQ(log.Count("Texture not found: \"Sprites/none\""), 1u);
    // A real width shows that text is still measured with the font found instead, whose path the
    // next check expects to be set.
    EXPECT_GT(size.x, 10);
    EXPECT_FALSE(static_cast<SdlRenderDevice&>(app.Device()).ResolvedFontPath().empty());
}

// Pictures are rasterized at the scale the window draws them at, and again when the window grows,
// so they stay sharp; a big picture or a text line not drawn for a while is let go and comes back
// when drawn again.
TEST_F(WindowSmoke, PicturesFollowTheWindowSizeAndIdleOnesAreLetGo) {
    WriteSvg("yellow", "#ffff00");
    std::ofstream(_dir / "Sprites" / "banner.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1500" height="600" viewBox="0 0 10 4">)"
        << R"(<rect x="0" y="0" width="10" height="4" fill="#00ff00"/></svg>)";
    Resources::Current().ClearCache();
    AppOptions o = Options4By3();
    // 640x360 is 16:9 already, so there are no bars and the viewport fills the window.
    o.width = 640;
    o.height = 360;
    App app(engine, o);
    ASSERT_TRUE(app.Init());
    auto& device = static_cast<SdlRenderDevice&>(app.Device());
    const TextureHandle yellow = device.LoadTexture("Sprites/yellow");
    const TextureHandle banner = device.LoadTexture("Sprites/banner");
    bool drawBanner = true;
    app.GetRenderer().AddOverlayPass(0, [&](RenderDevice& d) {
        const Rect vp = d.Viewport();
        d.DrawTexture(yellow, FULL_UV, {vp.x, vp.y, vp.w / 10, vp.w / 10}, 0, {0.5f, 0.5f}, false, false,
                      {1, 1, 1, 1});
        // Turning the flag off drops both the banner and its caption, while yellow goes on being
        // drawn as the one to compare with.
        if (!drawBanner) return;
        d.DrawTexture(banner, FULL_UV, {vp.x, vp.y + vp.h / 2, vp.w / 2, vp.h / 2}, 0, {0.5f, 0.5f}, false,
                      false, {1, 1, 1, 1});
        d.DrawText("banner", {vp.x + 10, vp.y + vp.h / 2}, 24, {1, 1, 1, 1});
    });
    ASSERT_TRUE(app.RunFrame());
    // The scale comes from the window's rows, 360 / 1080, and not from the rectangle drawn: yellow
    // covers 64 px here, yet 100 / 3 gives 33. The banner's 1500x600 becomes 500x200 in the same
    // way.
    EXPECT_EQ(device.RasterSize(yellow), (Vec2{33, 33})) << "a third of its 1080p size at 360 rows";
    EXPECT_EQ(device.RasterSize(banner), (Vec2{500, 200}));

    SDL_Window* window = nullptr;
    // Looks the window up through SDL by trying the low ids, so that it can be resized from
    // outside the App.
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1920, 1080);
    // The resize reaches the App through the window system, so a few frames go by before the new
    // output size is checked.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame());
    ASSERT_EQ(device.OutputSize(), (Vec2{1920, 1080}));
    EXPECT_EQ(device.RasterSize(yellow), (Vec2{100, 100})) << "rasterized again for the bigger window";
    EXPECT_EQ(device.RasterSize(banner), (Vec2{1500, 600}));
    const std::string shot = (_dir / "grown.png").string();
    ASSERT_TRUE(app.Screenshot(shot));
    {
        Picture pic(shot);
        ASSERT_TRUE(pic.Ok());
        // Yellow is now 1920 / 10 = 192 px wide, so (96, 96) is its centre. The banner fills x 0
        // to 960 and y 540 to 1080, with its centre at (480, 810), clear of the caption at its
        // top.
        EXPECT_TRUE(Near(pic.At(96, 96), {255, 255, 0})) << "the picture drawn again";
        EXPECT_TRUE(Near(pic.At(480, 810), {0, 255, 0}));
    }

    // Taken while the banner and its caption still have textures, which makes the later difference
    // exactly 2.
    const int live = device.LiveSdlTextures();
    drawBanner = false;
    // Runs 31 frames more than PICTURE_IDLE_FRAMES, so the banner is past the idle limit by the
    // time it is checked.
    for (int i = 0; i <= SdlRenderDevice::PICTURE_IDLE_FRAMES + 30; ++i) ASSERT_TRUE(app.RunFrame());
    EXPECT_FALSE(device.RasterSize(banner)) << "not drawn for a while: its texture is let go";
    EXPECT_TRUE(device.RasterSize(yellow)) << "drawn every frame";
    // The caption was the sole text drawn, so the cache must be empty once it has gone idle.
    EXPECT_EQ(device.TextCacheSize(), 0u);
    EXPECT_EQ(device.LiveSdlTextures(), live - 2) << "the banner's texture and the text line's";

    drawBanner = true;
    ASSERT_TRUE(app.RunFrame());
    // The handle from the first LoadTexture is used again: letting a texture go doesn't end its
    // handle, and one drawn frame brings the picture back at the current window's scale.
    EXPECT_EQ(device.RasterSize(banner), (Vec2{1500, 600}));
    ASSERT_TRUE(app.Screenshot(shot));
    Picture pic(shot);
    ASSERT_TRUE(pic.Ok());
    EXPECT_TRUE(Near(pic.At(480, 810), {0, 255, 0})) << "back when drawn again";
}
