// The camera and the match HUD: following inside the borders, the strict view test, the real-time
// zoom, the match clock and its moments, name tags, leaderboard rows, arrows and blood.
#include <cmath>

#include "arena/hud/EffectManager.h"
#include "arena/hud/Indicator.h"
#include "arena/hud/TextLeaderBoard.h"
#include "arena/match/Timer.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::Vec2;

namespace {

// Tests the camera and the HUD parts one at a time on small hand-built objects instead of a whole
// arena scene. MakeCamera and MakeTimer wire up a component by setting its fields directly, and
// the tests then run frames or seconds of engine time and read the fields back. Moments that a
// part announces go through the shared EventManager, where ClockWatch listens and notes the text
// the clock showed at that instant. A camera needs one Tick after it is made before its extents
// can be read.
class HudTest : public ArenaFixture {
protected:
    // The borders are half-sizes of the world around the origin: x runs from -40 to 40 and y from
    // -24 to 24. A null target is allowed and gives a camera that follows nothing, which the view
    // and zoom tests use.
    CameraFollow* MakeCamera(engine::GameObject* target, float size = 7) {
        engine::GameObject* obj = _engine->CreateGameObject("Camera");
        obj->GetTransform().SetPosition({0, 0, -10});
        auto* cam = obj->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(size);
        auto* follow = obj->AddComponent<CameraFollow>();
        follow->_camera = cam;
        follow->_borderHorizon = 40;
        follow->_borderVertical = 24;
        follow->_target = target;
        return follow;
    }

    Timer* MakeTimer() {
        engine::GameObject* obj = _engine->CreateGameObject("Timer");
        auto* text = obj->AddComponent<engine::Text>();
        auto* timer = obj->AddComponent<Timer>();
        // StartTimer writes the time into this text, so it is wired before any test starts the
        // clock.
        timer->_lbTime = text;
        return timer;
    }
    static std::string Shown(Timer* t) { return t->_lbTime->GetText(); }

    // What the clock showed each time the bus carried one of its moments.
    struct ClockWatch {
        // Must be set before the first event arrives, since both handlers read the clock's text
        // through it.
        Timer* timer = nullptr;
        std::vector<std::string> events, wins;
        void Event() { events.push_back(timer->_lbTime->GetText()); }
        void Win() { wins.push_back(timer->_lbTime->GetText()); }
    };
};

TEST_F(HudTest, CameraFollowsInsideTheBordersAndNeverShowsBeyondThem) {
    engine::GameObject* target = _engine->CreateGameObject("Target");
    CameraFollow* cam = MakeCamera(target);
    Tick();
    // Half the view's width and height in world units. At size 7 and 16:9, H is 7 and W about
    // 12.44, so the camera's centre may go as far as 40 - 12.44 = 27.56 sideways and 24 - 7 = 17
    // up or down.
    const float W = cam->_camWidth, H = cam->_camHeight;
    EXPECT_FLOAT_EQ(H, 7);
    EXPECT_FLOAT_EQ(W, 7 * 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(cam->_maxHorizon, 40 - W);
    EXPECT_FLOAT_EQ(cam->_maxVertical, 17);
    struct Row {
        Vec2 at, camera;
    };
    // Each axis is clamped on its own: (39, 0) stops at x 27.56 but keeps y 0, while (27, 17) is
    // just inside both limits and is followed exactly.
    const Row rows[] = {{{3, -2}, {3, -2}},    {{39, 0}, {40 - W, 0}}, {{-39, 23}, {-(40 - W), 17}},
                        {{0, -100}, {0, -17}}, {{27, 17}, {27, 17}},   {{1000, 1000}, {40 - W, 17}}};
    for (const Row& r : rows) {
        target->GetTransform().SetPosition({r.at.x, r.at.y, 0});
        Tick();
        const engine::Vec3 p = cam->GetTransform().Position();
        EXPECT_NEAR(p.x, r.camera.x, 1e-4) << r.at.x << "," << r.at.y;
        EXPECT_NEAR(p.y, r.camera.y, 1e-4);
        EXPECT_FLOAT_EQ(p.z, -10) << "depth kept";
        EXPECT_LE(std::fabs(p.x) + W, 40 + 1e-4);
        EXPECT_LE(std::fabs(p.y) + H, 24 + 1e-4);
    }
    // A hidden target (the dead player's fish) leaves the camera where it is.
    const engine::Vec3 before = cam->GetTransform().Position();
    // The last row left the camera in the top-right corner, so moving the hidden target to the
    // origin would pull it away at once if it were still followed.
    target->SetActive(false);
    target->GetTransform().SetPosition({0, 0, 0});
    Tick();
    EXPECT_EQ(cam->GetTransform().Position(), before);
}

TEST_F(HudTest, TheViewTestIsStrictAndIgnoresTheZoom) {
    CameraFollow* cam = MakeCamera(nullptr);
    Tick();
    const float W = cam->_camWidth, H = cam->_camHeight;
    struct Row {
        Vec2 p;
        float offset;
        bool inside;
    };
    // A point is inside when it is nearer than the extent plus the offset on both axes. A point on
    // the line is out: W + 1.5 with offset 1.5 fails, W + 1.4 passes. A negative offset shrinks
    // the area, so with -1 the point W - 1.1 is still in.
    const Row rows[] = {
        {{0, 0}, 0, true},       {{W, 0}, 0, false},           {{W - 0.01f, 0}, 0, true},
        {{0, -H}, 0, false},     {{W + 1.5f, 0}, 1.5f, false}, {{W + 1.4f, H + 1.4f}, 1.5f, true},
        {{-W - 6, 0}, 6, false}, {{W + 2, 0}, -1, false},      {{W - 1.1f, 0}, -1, true}};
    for (const Row& r : rows)
        EXPECT_EQ(cam->CheckIsEnterCamera(r.p, r.offset), r.inside) << r.p.x << "," << r.p.y;
    // Size 3 would cut the half-width to about 5.33, so a point near the old edge passes only if
    // the extents from the start are still used.
    cam->_camera->SetOrthographicSize(3);
    EXPECT_TRUE(cam->CheckIsEnterCamera({W - 0.01f, 0}, 0)) << "extents fixed at start";
}

TEST_F(HudTest, ZoomTakesHalfASecondOfRealTimeEvenInSlowMotion) {
    CameraFollow* cam = MakeCamera(nullptr);
    Tick();
    // Fifteen frames at this scale are under 0.04 seconds of game time, so a zoom run on scaled
    // time would hardly have begun when it is measured.
    engine::Time::SetTimeScale(0.15f);
    cam->ZoomCamera(true);
    EXPECT_FLOAT_EQ(cam->_camera->OrthographicSize(), 7);
    _engine->RunFrames(15);  // a quarter second: halfway along the smoothstep
    // Smoothstep is 0.5 at its midpoint, so the size is halfway from 7 to 6.
    EXPECT_NEAR(cam->_camera->OrthographicSize(), 6.5f, 1e-3);
    // That makes 31 frames in all, one more than half a second at 60 a second, so the zoom is
    // surely over.
    _engine->RunFrames(16);
    EXPECT_FLOAT_EQ(cam->_camera->OrthographicSize(), 6);
    EXPECT_FALSE(cam->IsZooming());
    // Zooming out part way, then in again: the running zoom stops and the new one starts over.
    cam->ZoomCamera(false);
    // Six frames are a fifth of the way: smoothstep gives 0.104, a size of about 6.1, well short
    // of the far end.
    _engine->RunFrames(6);
    const float mid = cam->_camera->OrthographicSize();
    EXPECT_GT(mid, 6);
    EXPECT_LT(mid, 6.5f);
    cam->ZoomCamera(true);
    // A new zoom in begins from 7 and not from the size the stopped zoom had reached, so the view
    // jumps before it closes in.
    EXPECT_FLOAT_EQ(cam->_camera->OrthographicSize(), 7);
    _engine->RunFrames(31);
    EXPECT_FLOAT_EQ(cam->_camera->OrthographicSize(), 6);
}

TEST_F(HudTest, ClockCountsFromNinetyWithItsEventsAndTheWin) {
    Timer* timer = MakeTimer();
    ClockWatch watch;
    watch.timer = timer;
    EventManager::Instance()->onMatchEvent.Subscribe(&watch, &ClockWatch::Event);
    EventManager::Instance()->onGameWin.Subscribe(&watch, &ClockWatch::Win);
    timer->StartTimer(90);
    EXPECT_EQ(Shown(timer), "01:30");
    // The extra hundredth carries the run past the second's edge, so float rounding can't leave
    // the clock one tick short.
    _engine->RunSeconds(1.01);
    EXPECT_EQ(Shown(timer), "01:29");
    _engine->RunSeconds(89.5);
    // A moment comes every 15 seconds on the way down, but neither at the start, 01:30, nor at the
    // end, which is the win's alone. The noted texts also show that the clock is redrawn before
    // the event goes out.
    EXPECT_EQ(watch.events, (std::vector<std::string>{"01:15", "01:00", "00:45", "00:30", "00:15"}));
    EXPECT_EQ(watch.wins, std::vector<std::string>{"00:00"});
    EXPECT_EQ(_log.Count("On Time Out"), 1u);
    EXPECT_FALSE(timer->IsRunning());
    // Time goes on after the end to show that the win is announced once and not on each later
    // second.
    _engine->RunSeconds(3);
    EXPECT_EQ(watch.wins.size(), 1u);
}

TEST_F(HudTest, ClockStandsStillWhilePausedAndKeepsItsValueWhenStopped) {
    Timer* timer = MakeTimer();
    timer->StartTimer(30);
    engine::Time::SetTimeScale(0);
    // Five seconds of frames with the scale at zero must not take a single second off the clock.
    _engine->RunSeconds(5);
    EXPECT_EQ(timer->_timeLeft, 30);
    engine::Time::SetTimeScale(1);
    _engine->RunSeconds(2.01);
    EXPECT_EQ(timer->_timeLeft, 28);
    timer->StopTimer();
    _engine->RunSeconds(3);
    EXPECT_EQ(timer->_timeLeft, 28);
    EXPECT_EQ(Shown(timer), "00:28");
    // Starting again from the remaining value continues the count: 28 goes to 27 after one more
    // second.
    timer->StartTimer(timer->_timeLeft);  // as a revive does
    _engine->RunSeconds(1.01);
    EXPECT_EQ(timer->_timeLeft, 27);
}

TEST_F(HudTest, CuttingTheClockPastTheEndWinsAtOnce) {
    struct Row {
        int start, cut;
        bool timesOut;
        const char* shown;
    };
    // A cut that leaves anything keeps the clock running, 60 - 59 = 1. A cut to zero or beyond
    // ends it, and the time stops at 00:00 instead of going negative.
    const Row rows[] = {{60, 10, false, "00:50"},
                        {60, 59, false, "00:01"},
                        {60, 60, true, "00:00"},
                        {60, 500, true, "00:00"}};
    for (const Row& r : rows) {
        Timer* timer = MakeTimer();
        ClockWatch watch;
        watch.timer = timer;
        EventManager::Instance()->onGameWin.Subscribe(&watch, &ClockWatch::Win);
        timer->StartTimer(r.start);
        // No frame runs between the cut and the checks, so the text and the win must both come
        // from within this call.
        timer->MinusTime(r.cut);
        // The watch lives for one row only. Left subscribed, the bus would call a dead object when
        // a later row wins.
        EventManager::Instance()->onGameWin.Unsubscribe(&watch, &ClockWatch::Win);
        EXPECT_EQ(Shown(timer), r.shown) << r.cut;
        EXPECT_EQ(watch.wins.size(), r.timesOut ? 1u : 0u) << r.cut;
        EXPECT_EQ(timer->IsRunning(), !r.timesOut);
    }
}

TEST_F(HudTest, ClockStartedAtZeroTimesOutAtOnce) {
    Timer* timer = MakeTimer();
    ClockWatch watch;
    watch.timer = timer;
    EventManager::Instance()->onGameWin.Subscribe(&watch, &ClockWatch::Win);
    // The win comes from inside the call, without a frame, and the text already reads 00:00 by
    // then.
    timer->StartTimer(0);
    EXPECT_EQ(watch.wins, std::vector<std::string>{"00:00"});
}

TEST_F(HudTest, ClockTextHasTwoDigitsEach) {
    // Two digits are a minimum, not a limit: 6000 seconds is 100 minutes and shows three. A
    // negative time keeps zero minutes and carries its sign in the seconds.
    const std::pair<int, const char*> rows[] = {{90, "01:30"},    {5, "00:05"},   {0, "00:00"},
                                                {59, "00:59"},    {600, "10:00"}, {3599, "59:59"},
                                                {6000, "100:00"}, {-5, "00:-05"}};
    for (auto [t, text] : rows) EXPECT_EQ(Timer::FormatTime(t), text) << t;
}

TEST_F(HudTest, NameTagPlacesTheFlagByNameLengthAndRisesWithGrowth) {
    engine::GameObject* fish = _engine->CreateGameObject("fish");
    ItemPlayerInfo* tag = Templates::BuildNameTag(fish, false)->GetComponent<ItemPlayerInfo>();
    // The flag moves out from -4.5 to -5.15 once the name has eight characters. Characters are
    // counted, not bytes: "Åsa Öz" is six characters but eight bytes in UTF-8, and still gets the
    // near place.
    const std::pair<const char*, float> rows[] = {{"Bo", -4.5f},
                                                  {"Seven77", -4.5f},
                                                  {"Eight888", -5.15f},
                                                  {"A much longer name", -5.15f},
                                                  {"Zoë Ångström", -5.15f},
                                                  {"Åsa Öz", -4.5f}};
    for (auto [name, x] : rows) {
        tag->SetPlayerInfo(name, "Sprites/Flags/FR");
        EXPECT_EQ(tag->_textName->_text, name);
        EXPECT_FLOAT_EQ(tag->_imgFlag->GetTransform().LocalPosition().x, x) << name;
        EXPECT_EQ(tag->_imgFlag->Sprite(), "Sprites/Flags/FR");
        EXPECT_FLOAT_EQ(tag->_layout->GetTransform().LocalPosition().y, 9);
    }
    // The height starts at 9 for scale 0.4 and rises by 10 per unit of scale: 0.75 gives 9 + 0.35
    // * 10 = 12.5.
    for (auto [scale, height] : {std::pair{0.4f, 9.0f}, {1.1f, 16.0f}, {0.75f, 12.5f}}) {
        tag->UpdateDistance(scale);
        EXPECT_NEAR(tag->_layout->GetTransform().LocalPosition().y, height, 1e-4) << scale;
    }
}

TEST_F(HudTest, BossTagShowsNoFlagAndSitsHigher) {
    engine::GameObject* fish = _engine->CreateGameObject("boss");
    ItemPlayerInfo* tag = Templates::BuildNameTag(fish, true)->GetComponent<ItemPlayerInfo>();
    tag->SetPlayerInfo("Hammerhead", "Sprites/Flags/FR");
    EXPECT_EQ(tag->_textName->_text, "Hammerhead");
    // A flag was passed in all the same; the boss tag must drop the picture and keep its object
    // hidden.
    EXPECT_TRUE(tag->_imgFlag->Sprite().empty());
    EXPECT_FALSE(tag->_imgFlag->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(tag->_baseDistance, 12);
    // The same growth rule from a higher base: 12 + (1.1 - 0.4) * 10 = 19.
    tag->UpdateDistance(1.1f);
    EXPECT_FLOAT_EQ(tag->_layout->GetTransform().LocalPosition().y, 19);
}

TEST_F(HudTest, LeaderboardRowShowsNameAndScore) {
    engine::GameObject* row = _engine->CreateGameObject("row");
    auto* lb = row->AddComponent<TextLeaderBoard>();
    lb->_lbName = _engine->CreateGameObject("name", row)->AddComponent<engine::Text>();
    lb->_lbScore = _engine->CreateGameObject("score", row)->AddComponent<engine::Text>();
    lb->UpdateInfo("Nemo", 1250);
    EXPECT_EQ(lb->_lbName->GetText(), "Nemo");
    EXPECT_EQ(lb->_lbScore->GetText(), "1250");
}

TEST_F(HudTest, IndicatorPicksTheDangerArrowForAnyNonZeroType) {
    Indicator* ind =
        engine::Instantiate(*Catalogues::Instance()->_indicator.Get())->GetComponent<Indicator>();
    for (auto [type, sprite] :
         {std::pair{0, "arrow/fish"}, {1, "arrow/danger"}, {2, "arrow/danger"}, {0, "arrow/fish"}}) {
        // One indicator goes through all four types in turn, so the last row also proves that it
        // returns from the danger arrow to the plain one.
        ind->SetInfoIndicator(type);
        EXPECT_EQ(ind->_img->Sprite(), sprite) << type;
    }
}

TEST_F(HudTest, BloodLandsWhereTheFishDiedAndIsSweptAtTheEnd) {
    engine::GameObject* fx = _engine->CreateGameObject("Effects");
    auto* effects = fx->AddComponent<EffectManager>();
    effects->_bloodParticle = Catalogues::Instance()->_bloodParticle;
    Player* a = MakeBot("a", {3, -2});
    Player* b = MakeBot("b", {-7, 5});
    EventManager* bus = EventManager::Instance();
    // The first fish in the event is the one that died: the stain is expected at its place, not at
    // the second one's. Swapping the pair below puts the next stain at the other fish.
    bus->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, a, b);
    bus->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, b, a);
    ASSERT_EQ(fx->Children().size(), 2u);
    EXPECT_EQ(fx->Children()[0]->GetTransform().Position().xy(), (Vec2{3, -2}));
    EXPECT_EQ(fx->Children()[1]->GetTransform().Position().xy(), (Vec2{-7, 5}));
    EXPECT_EQ(fx->Children()[0]->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
    _engine->RunSeconds(2);
    EXPECT_EQ(fx->Children().size(), 2u) << "stains stay until the match ends";
    bus->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
    // The sweep is checked after a frame has run, not straight after the event.
    Tick();
    EXPECT_TRUE(fx->Children().empty());
    // It keeps listening for the next match.
    bus->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, a, b);
    EXPECT_EQ(fx->Children().size(), 1u);
}

}  // namespace
