// The match HUD as a player meets it on the real scene: clicks reach the HUD's buttons through the
// window's own events, the world draws under every HUD element, and the HUD's plates keep their text
// readable whatever swims behind them, and the own name tag stands out.
#include <SDL2/SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "arena/match/ArenaScene.h"
#include "core/PlayerInfoManager.h"
#include "engine/input/floating_joystick.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "shell/Popups/BannerText.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/ResumeBlock.h"
#include "shell/Popups/TextCombo.h"
#include "shell/Popups/TextEvent.h"
#include "shell/UIManager.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::Vec2;

namespace {

// Drives the HUD of a real arena scene at a fixed window size and checks where things land on
// screen and who gets a press. Mouse input is made as SDL events and handed to Input; the next
// Tick lets the event system and the scene act on it, so each press or release is followed by a
// tick before anything is checked. Layout tests instead move the player's body or let the match
// run, then compare rectangles on the canvas or in the world. The fixture builds the scene, but
// each test calls InitArena itself before it looks at the match.
constexpr Vec2 WINDOW{1280, 720};

SDL_Event MouseButton(Vec2 window, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(std::lround(window.x));
    e.button.y = static_cast<int>(std::lround(window.y));
    return e;
}

SDL_Event MouseMove(Vec2 window) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(std::lround(window.x));
    e.motion.y = static_cast<int>(std::lround(window.y));
    return e;
}

class HudScreenTest : public ArenaFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because it provides the engine that the input, the event
        // system and the scene are all built on.
        ArenaFixture::SetUp();
        // The window's path: SDL events into Input, Input's pointers into the UI.
        _input = std::make_unique<engine::Input>(*_engine, WINDOW);
        _events = std::make_unique<engine::EventSystem>(*_engine);
        ArenaSceneOptions options;
        options.match = true;
        const ArenaSceneObjects scene = BuildArenaScene(*_engine, options);
        _arena = scene._arena;
        _canvas = scene._canvas;
        PlayerInfoManager::Instance()->GetBotInfoQueue();
    }
    void TearDown() override {
        // Reverse order of SetUp: both objects were built on the engine, so they go before the
        // base fixture tears down.
        _events.reset();
        _input.reset();
        ArenaFixture::TearDown();
    }

    engine::GameObject* Named(const std::string& name) const {
        // Returns the first object of that name, so a name used twice in the scene gives whichever
        // is found first. Only objects with a RectTransform are searched, and nullptr means none
        // matched.
        for (engine::RectTransform* rt : _engine->FindObjectsOfType<engine::RectTransform>(true))
            if (rt->GetGameObject()->Name() == name) return rt->GetGameObject();
        return nullptr;
    }
    // The window pixel at the centre of a HUD object.
    Vec2 WindowCentre(engine::GameObject* obj) const {
        // CanvasRect gives a corner and a size, so half the size is added to reach the centre
        // before the conversion to window pixels.
        const engine::Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        return _input->CanvasToWindow({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    }
    void Click(Vec2 window) {
        _input->HandleSdlEvent(MouseMove(window));
        _input->HandleSdlEvent(MouseButton(window, true));
        Tick();
        _input->HandleSdlEvent(MouseButton(window, false));
        Tick();
    }

    std::unique_ptr<engine::Input> _input;
    std::unique_ptr<engine::EventSystem> _events;
    ArenaManager* _arena = nullptr;
    engine::GameObject* _canvas = nullptr;
};

}  // namespace

TEST_F(HudScreenTest, AClickOnThePauseButtonPausesTheMatchAndLeavesTheStickAlone) {
    _arena->InitArena();
    Tick(10);
    engine::GameObject* pause = Named("PauseButton");
    ASSERT_NE(pause, nullptr);
    const Vec2 at = WindowCentre(pause);
    // A precondition, not a result: only a button inside the stick's half can show that the press
    // is kept from the stick.
    ASSERT_LT(at.x, WINDOW.x * 0.5f) << "the button lies in the stick's half";
    auto* stick = _engine->FindObjectOfType<engine::FloatingJoystick>();
    ASSERT_NE(stick, nullptr);

    _input->HandleSdlEvent(MouseMove(at));
    _input->HandleSdlEvent(MouseButton(at, true));
    Tick();
    // Checked while the mouse is still down, since after the release the stick would read as
    // untouched in any case.
    EXPECT_FALSE(stick->IsTouched()) << "the press went to the button";
    EXPECT_TRUE(_events->IsPointerOverUI());
    _input->HandleSdlEvent(MouseButton(at, false));
    Tick();
    // The pause comes with the release and its tick; a time scale of zero is what stops the match.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    PauseView* view = UIManager::Instance()->_pauseView.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
}

TEST_F(HudScreenTest, TheRestOfTheLeftHalfStillStartsTheStick) {
    _arena->InitArena();
    Tick(10);
    auto* stick = _engine->FindObjectOfType<engine::FloatingJoystick>();
    ASSERT_NE(stick, nullptr);
    // At 1280x720 this is pixel (256, 432): in the left half, below the middle.
    const Vec2 at{WINDOW.x * 0.2f, WINDOW.y * 0.6f};
    _input->HandleSdlEvent(MouseMove(at));
    _input->HandleSdlEvent(MouseButton(at, true));
    Tick();
    EXPECT_TRUE(stick->IsTouched());
    _input->HandleSdlEvent(MouseButton(at, false));
    Tick();
    EXPECT_FALSE(stick->IsTouched());
    // The press must not have reached the pause button too, which would have left the scale at 0.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(HudScreenTest, ThePlayersOwnTagDrawsAboveEveryOtherTagInItsOwnColours) {
    _arena->InitArena();
    // Sixty frames let the match get going before the bots' tags are looked at.
    Tick(60);
    ItemPlayerInfo* own = _arena->_player->_itemPlayerInfo.Get();
    ASSERT_NE(own, nullptr);
    TagText* ownText = own->_textName.Get();
    ASSERT_NE(ownText, nullptr);
    EXPECT_EQ(ownText->_color, ItemPlayerInfo::OWN_COLOR);
    EXPECT_GT(ownText->_outline.a, 0.0f);
    int bots = 0;
    for (const auto& bot : _arena->_listBotPlayer) {
        if (!bot || !bot->_itemPlayerInfo) continue;
        ++bots;
        const TagText* text = bot->_itemPlayerInfo->_textName.Get();
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->_color, ownText->_color);
        // Later in the draw order: higher layer, or the same layer and a higher order.
        EXPECT_TRUE(text->GetSortingLayer() < ownText->GetSortingLayer() ||
                    (text->GetSortingLayer() == ownText->GetSortingLayer() &&
                     text->GetSortingOrder() < ownText->GetSortingOrder()));
        // Where a tag sits is the tag's own business: same height rule for every fish.
        EXPECT_EQ(text->GetTransform().LocalPosition().y, ownText->GetTransform().LocalPosition().y);
    }
    // Without this the loop could skip every bot and the test would still pass.
    EXPECT_GT(bots, 0);
    // Its blade and the heads on it are world pictures of lower order on the same or a lower layer.
    for (engine::SpriteRenderer* sr :
         _arena->_player->GetGameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
        if (sr != own->_imgFlag.Get()) {
            // The flag is left out above because it belongs to the tag itself, not to the fish
            // under it.
            EXPECT_TRUE(sr->GetSortingLayer() < ownText->GetSortingLayer() ||
                        sr->GetSortingOrder() < ownText->GetSortingOrder());
        }
}

TEST_F(HudScreenTest, OffScreenArrowsLieWhollyInsideTheViewAndClearOfTheHud) {
    _arena->InitArena();
    auto* cam = _engine->FindObjectOfType<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    const char* hud[] = {"TimerPlate", "KillPlate", "LeaderBoard", "PauseButton", "BoostButton"};
    int seen = 0;
    // Thirty samples, one every 20 frames, so the arrows are seen at many places along the edge as
    // the fish move about.
    for (int frame = 0; frame < 600; frame += 20) {
        Tick(20);
        // Read again for each sample, because the camera moves with the player and the arrows are
        // judged against the view of that same frame.
        const engine::Rect view = cam->WorldBounds();
        for (const auto& bot : _arena->_listBotPlayer) {
            if (!bot || !bot->_indicator || !bot->_indicator->ActiveInHierarchy()) continue;
            auto* sr = bot->_indicator->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(sr, nullptr);
            const engine::Rect r = sr->WorldBounds();
            ++seen;
            // Allows for float rounding when an arrow lies exactly against the edge of the view.
            constexpr float EPS = 1e-4f;
            EXPECT_GE(r.x, view.x - EPS);
            EXPECT_GE(r.y, view.y - EPS);
            EXPECT_LE(r.x + r.w, view.x + view.w + EPS);
            EXPECT_LE(r.y + r.h, view.y + view.h + EPS);
            // Its picture's centre is never under a HUD plate or button.
            const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            // Turns a world point into a canvas point: its fraction across the view times the
            // canvas reference size. The centre of the view gives fractions of 0.5 and so the
            // centre of the canvas. Taking view.x and view.y off first is needed because the view
            // is rarely at the world's origin.
            const Vec2 onCanvas{(centre.x - view.x) / view.w * engine::Canvas::REFERENCE_WIDTH,
                                (centre.y - view.y) / view.h * engine::Canvas::REFERENCE_HEIGHT};
            for (const char* name : hud) {
                engine::GameObject* obj = Named(name);
                ASSERT_NE(obj, nullptr);
                EXPECT_FALSE(obj->GetComponent<engine::RectTransform>()->ContainsCanvasPoint(onCanvas))
                    << name;
            }
        }
    }
    // Arrows show only for some bots at some moments, so a minimum count proves that the checks
    // above really ran.
    EXPECT_GT(seen, 10);
}

TEST_F(HudScreenTest, BannersShownTogetherKeepApartAndOffThePlayersFish) {
    _arena->InitArena();
    Tick(5);
    UIManager* ui = UIManager::Instance();
    auto* body = _arena->_player->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    struct Row {
        Vec2 fishAt;
        const char* where;
    };
    // Near a wall the camera stops at the border and the fish leaves the centre of the screen, so
    // each row puts the fish in another part of the canvas that the banners must avoid.
    const Row rows[] = {{{0, 0}, "the middle"},
                        {{0, 23.6f}, "against the top wall"},
                        {{0, -23.6f}, "against the bottom wall"},
                        {{-39.5f, 23.6f}, "in the top-left corner"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where);
        body->SetPosition(r.fishAt);
        // Lets the moved body and the camera settle before the banners are asked for.
        Tick(2);
        ui->ShowEvenText(0);
        ui->ShowComboText(2);
        // Looks 10, 20 and 30 frames after the banners appear, so a banner that moves or grows is
        // caught on the way as well.
        for (int f = 0; f < 30; f += 10) {
            Tick(10);
            BannerText* event = ui->_textEvent.Get();
            BannerText* combo = ui->_textCombo.Get();
            ASSERT_TRUE(event->GetGameObject()->ActiveSelf() && combo->GetGameObject()->ActiveSelf());
            const engine::Rect a = BannerLayout::RectOf(*event);
            const engine::Rect b = BannerLayout::RectOf(*combo);
            // Only the vertical spans are compared, which is stricter than an overlap of
            // rectangles: two banners side by side at one height would fail as well.
            EXPECT_FALSE(a.y < b.y + b.h && b.y < a.y + a.h) << "the two banners overlap";
            const std::optional<engine::Rect> fish = CameraFollow::CanvasRectOf(_arena->_player.Get());
            // The rect is optional, so it must be known to exist before the loop reads through it.
            ASSERT_TRUE(fish);
            for (const engine::Rect& banner : {a, b})
                EXPECT_FALSE(banner.x < fish->x + fish->w && fish->x < banner.x + banner.w &&
                             banner.y < fish->y + fish->h && fish->y < banner.y + banner.h)
                    << "a banner covers the fish";
        }
    }
}

TEST_F(HudScreenTest, TheCountdownAfterARevivePutsItsNumberBesideTheFish) {
    _arena->InitArena();
    Tick(5);
    auto* body = _arena->_player->GetComponent<engine::Rigidbody2D>();
    engine::GameObject* blockObj = _arena->_resumeBlock.Get();
    ASSERT_NE(blockObj, nullptr);
    auto* block = blockObj->GetComponent<ResumeBlock>();
    ASSERT_NE(block, nullptr);
    // The middle, then near the left and right walls, where the fish sits off-centre and the room
    // beside it differs from side to side.
    for (Vec2 at : {Vec2{0, 0}, Vec2{-39.5f, 0}, Vec2{39.5f, -10}}) {
        body->SetPosition(at);
        Tick(2);
        blockObj->SetActive(true);
        Tick();
        const engine::Rect number = block->_textTime->GetComponent<engine::RectTransform>()->CanvasRect();
        const std::optional<engine::Rect> fish = CameraFollow::CanvasRectOf(_arena->_player.Get());
        ASSERT_TRUE(fish);
        // Only the horizontal spans are compared: the number must stand to one side, so above or
        // below the fish doesn't count as beside it.
        EXPECT_FALSE(number.x < fish->x + fish->w && fish->x < number.x + number.w)
            << "the number stands over the fish at " << at.x;
        blockObj->SetActive(false);
        // Puts normal speed back whatever the countdown left behind, so the two ticks at the next
        // place move the camera as usual.
        engine::Time::SetTimeScale(1);
    }
}
