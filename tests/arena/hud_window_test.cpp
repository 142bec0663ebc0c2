// The match HUD in a real window under X, read back pixel by pixel: the world draws under every HUD
// plate and the plates keep their white text readable even over a white sea. Without a DISPLAY the
// suite starts its own Xvfb; BLADEFIN_SHOTS=dir keeps the pictures.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "arena/match/ArenaBorder.h"
#include "core/PlayerInfoManager.h"
#include "engine/input/floating_joystick.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "tests/arena/arena_fixture.h"
#include "tests/support/GameWindow.h"

using namespace arena_test;
using engine::Rect;
using engine::Vec2;
using test_support::Picture;
using test_support::Rgb;

namespace {

// Relative luminance of an sRGB colour, as the contrast guideline defines it.
double Luminance(Rgb c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class HudWindowTest : public test_support::WindowFixture<ArenaFixture>,
                      public ::testing::WithParamInterface<Vec2> {
protected:
    void Open(int width, int height, bool fullscreen = false) {
        engine::AppOptions o =
            test_support::WindowOptions({static_cast<float>(width), static_cast<float>(height)});
        o.fullscreen = fullscreen;
        OpenWindow(*_engine, o);
        if (HasFatalFailure()) return;
        ArenaSceneOptions options;
        options.match = true;
        _scene = BuildArenaScene(*_engine, options);
        PlayerInfoManager::Instance()->GetBotInfoQueue();
    }
    // Where the screenshot of that name at this suite's window width goes.
    std::string ShotOf(const std::string& name) const {
        return ShotPath(name + "_" + std::to_string(static_cast<int>(GetParam().x)) + ".png");
    }

    engine::GameObject* Named(const std::string& name) const {
        for (engine::RectTransform* rt : _engine->FindObjectsOfType<engine::RectTransform>(true))
            if (rt->GetGameObject()->Name() == name) return rt->GetGameObject();
        return nullptr;
    }
    // The brightest pixel in an object's rect: its text.
    Rgb Brightest(const Picture& pic, engine::GameObject* obj) const {
        const Vec2 a = Pixel(obj, {0, 1});
        const Vec2 b = Pixel(obj, {1, 0});
        Rgb best;
        for (float y = a.y; y < b.y; y += 1)
            for (float x = a.x; x < b.x; x += 1) {
                const Rgb c = pic.At({x, y});
                if (Luminance(c) > Luminance(best)) best = c;
            }
        return best;
    }

    ArenaSceneObjects _scene;
};

}  // namespace

TEST_P(HudWindowTest, TheWorldDrawsUnderEveryPlateAndTheirTextReadsOverAWhiteSea) {
    {
        const Vec2 size = GetParam();
        Open(static_cast<int>(size.x), static_cast<int>(size.y));
        _scene._arena->InitArena();
        Tick(30);
        // The brightest world there is, on top of everything else in the world, all over the view.
        engine::GameObject* white = _engine->CreateGameObject("WhiteSea");
        white->GetTransform().SetPosition(_scene._camera->GetTransform().Position());
        auto* sr = white->AddComponent<engine::SpriteRenderer>(std::string(engine::WHITE_TEXTURE));
        sr->SetSize({200, 200});
        sr->SetSortingLayer(engine::SortingLayer::FOREGROUND + 1000);
        const std::string shot = ShotOf("white_sea");
        ASSERT_TRUE(_app->Screenshot(shot));
        Picture pic(shot);
        ASSERT_TRUE(pic.Ok());

        struct Plate {
            const char* plate;
            const char* text;
            Vec2 clear;  // a spot of the plate no letter covers, in fractions of the plate
        };
        const Plate plates[] = {{"TimerPlate", "Timer", {0.94f, 0.5f}},
                                {"KillPlate", "Kills", {0.9f, 0.5f}},
                                {"Row0", "Name", {0.75f, 0.5f}},
                                {"Row3", "Name", {0.75f, 0.5f}}};
        for (const Plate& p : plates) {
            SCOPED_TRACE(p.plate);
            engine::GameObject* plate = Named(p.plate);
            ASSERT_NE(plate, nullptr);
            engine::GameObject* text = plate->FindChild(p.text);
            ASSERT_NE(text, nullptr);
            const Rgb back = pic.At(Pixel(plate, p.clear));
            const Rgb letters = Brightest(pic, text);
            EXPECT_LT(Luminance(back), 0.2) << "the sea shows through the plate";
            EXPECT_GT(Luminance(letters), 0.8) << "no white text on the plate";
            EXPECT_GE(Contrast(letters, back), 4.5);
        }
    }
}

// The fish against the top-right corner: the view shows the reef wall past the edge line, the fish's
// tag stays whole on screen, and the sea inside is the sea.
TEST_P(HudWindowTest, TheWallShowsWhereTheFishMeetsTheEdge) {
    const Vec2 size = GetParam();
    Open(static_cast<int>(size.x), static_cast<int>(size.y));
    _scene._arena->InitArena();
    Tick(2);
    const ArenaBorder::Edges edges = ArenaBorder::ReadEdges(nlohmann::json::object());
    auto* body = _scene._player->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    body->SetPosition({edges.right - 0.5f, edges.top - 0.5f});
    Tick(3);
    auto* follow = _scene._camera->GetComponent<CameraFollow>();
    auto* cam = _scene._camera->GetComponent<engine::Camera>();
    const std::string withWall = ShotOf("wall");
    ASSERT_TRUE(_app->Screenshot(withWall));
    Picture with(withWall);
    engine::GameObject* wall = nullptr;
    for (engine::GameObject* o : _engine->ActiveScene()->RootObjects())
        if (engine::GameObject* w = o->FindChild("ArenaBorder")) wall = w;
    ASSERT_NE(wall, nullptr);
    wall->SetActive(false);
    const std::string withoutWall = ShotOf("wall_hidden");
    ASSERT_TRUE(_app->Screenshot(withoutWall));
    Picture without(withoutWall);
    ASSERT_TRUE(with.Ok() && without.Ok());

    const Rect vp = _app->Device().Viewport();
    auto differs = [&](Vec2 world) {
        const Vec2 px = cam->WorldToScreen(world, vp);
        return test_support::Distance(with.At(px), without.At(px)) > 40;
    };
    // Past the edge line on both walls of the corner, along a stretch of each: wall, not water.
    const Vec2 c = follow->GetTransform().Position().xy();
    int wallAbove = 0, wallBeside = 0, inside = 0;
    for (int i = 0; i < 10; ++i) {
        const float f = -0.8f + 0.16f * static_cast<float>(i);
        wallAbove += differs({c.x + f * follow->_camWidth, edges.top + 0.9f});
        wallBeside += differs({edges.right + 0.9f, c.y + f * follow->_camHeight});
        inside += differs({c.x - 2.5f + 0.2f * static_cast<float>(i), c.y - 1.5f});
    }
    EXPECT_GE(wallAbove, 8);
    EXPECT_GE(wallBeside, 8);
    EXPECT_EQ(inside, 0) << "the wall stays out of the water";
    // The view reaches past the edge, and the fish's name tag is on screen in full.
    EXPECT_GT(c.y + follow->_camHeight, edges.top + 1.0f);
    EXPECT_GT(c.x + follow->_camWidth, edges.right + 1.0f);
    const TagText* tag = _scene._player->_itemPlayerInfo->_textName.Get();
    ASSERT_NE(tag, nullptr);
    const Vec2 tagAt = tag->GetTransform().Position().xy();
    EXPECT_LT(tagAt.y + 0.3f, c.y + follow->_camHeight);
}

// Fullscreen asked for: whatever the window manager makes of it (here a bare X server, which keeps
// the window as it was), the frame is laid out for the window as it really is, HUD and all.
TEST_P(HudWindowTest, FullscreenLaysOutTheWindowAsItReallyIs) {
    const Vec2 size = GetParam();
    Open(static_cast<int>(size.x), static_cast<int>(size.y), true);
    const std::optional<Vec2> real = _app->RealWindowSize();
    if (!real) GTEST_SKIP() << "the display cannot tell the window's real size";
    EXPECT_EQ(_app->Device().OutputSize(), *real);
    EXPECT_EQ(_app->WindowSize(), *real);
    _scene._arena->InitArena();
    Tick(10);
    const std::string shot = ShotOf("fullscreen");
    ASSERT_TRUE(_app->Screenshot(shot));
    Picture pic(shot);
    ASSERT_TRUE(pic.Ok());
    // The far corners of the HUD are where the layout puts them, drawn: the kill plate top left, the
    // boost button bottom right.
    for (const char* name : {"KillPlate", "BoostButton", "Row0"}) {
        engine::GameObject* obj = Named(name);
        ASSERT_NE(obj, nullptr);
        const Vec2 at = Pixel(obj, {0.5f, 0.5f});
        EXPECT_LT(at.x, real->x) << name;
        EXPECT_LT(at.y, real->y) << name;
        EXPECT_GE(pic.At(at).r, 0) << name << " lies outside the picture";
    }
    EXPECT_LT(Luminance(pic.At(Pixel(Named("KillPlate"), {0.9f, 0.5f}))), 0.2);
}

// A window made smaller while the match runs: the next frames are laid out for its new size.
TEST_P(HudWindowTest, AResizedWindowIsLaidOutForItsNewSize) {
    const Vec2 size = GetParam();
    Open(static_cast<int>(size.x), static_cast<int>(size.y));
    _scene._arena->InitArena();
    Tick(5);
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    const Vec2 smaller{std::round(size.x * 0.75f), std::round(size.y * 0.6f)};  // no longer 16:9
    SDL_SetWindowSize(window, static_cast<int>(smaller.x), static_cast<int>(smaller.y));
    for (int i = 0; i < 5; ++i) _app->RunFrame();
    if (const std::optional<Vec2> real = _app->RealWindowSize()) {
        EXPECT_EQ(*real, smaller);
    }
    EXPECT_EQ(_app->Device().OutputSize(), smaller);
    const std::string shot = ShotOf("resized");
    ASSERT_TRUE(_app->Screenshot(shot));
    Picture pic(shot);
    ASSERT_TRUE(pic.Ok());
    for (const char* name : {"KillPlate", "Row0"}) {
        const Vec2 at = Pixel(Named(name), {0.75f, 0.5f});
        EXPECT_LT(at.x, smaller.x) << name;
        EXPECT_LT(Luminance(pic.At(at)), 0.2) << name << " is not where the layout puts it";
    }
}

// A mouse click on the pause button, as the window's event queue delivers it, pauses the match.
TEST_P(HudWindowTest, AMouseClickOnThePauseButtonPausesTheMatch) {
    const Vec2 size = GetParam();
    Open(static_cast<int>(size.x), static_cast<int>(size.y));
    _scene._arena->InitArena();
    for (int i = 0; i < 10; ++i) _app->RunFrame();
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    const Vec2 at = Pixel(Named("PauseButton"), {0.5f, 0.5f});
    auto push = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window);
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
        } else {
            e.button.windowID = SDL_GetWindowID(window);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    push(SDL_MOUSEMOTION);
    push(SDL_MOUSEBUTTONDOWN);
    _app->RunFrame();
    push(SDL_MOUSEBUTTONUP);
    _app->RunFrame();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    auto* stick = _engine->FindObjectOfType<engine::FloatingJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->IsTouched());
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, HudWindowTest, ::testing::Values(Vec2{1280, 720}, Vec2{640, 360}),
                         test_support::WindowSizeName);
