// What the window's loop goes by to rest: until when nothing moves by itself (Engine::StillUntil),
// and the frame-time overlay it shows on F3.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/frame_overlay.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// Stands for "no wake-up is due". Infinity compares equal to itself, so the tests can check for it
// with an exact EXPECT_EQ.
constexpr double NEVER = std::numeric_limits<double>::infinity();

// Each coroutine waits in just one way and does nothing else, so a change in StillUntil can come
// only from the kind of wait under test.
class Waiter : public Component {
public:
    Routine GameSeconds(double s) { co_await WaitForSeconds(s); }
    Routine RealSeconds(double s) { co_await WaitForSecondsRealtime(s); }
    // Has no end of its own: a test has to stop it through its handle, or the loop would be kept
    // awake for the rest of that test.
    Routine EveryFrame() {
        while (true) co_await NextFrame{};
    }
};

class StillTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        waiter = engine.CreateGameObject("Waiter")->AddComponent<Waiter>();
        engine.Tick(FRAME);
    }
    // The scale is set through a static call and not on the fixture's engine, so it goes back to 1
    // here lest a later test start with game time stopped.
    void TearDown() override { Time::SetTimeScale(1); }
    // StillUntil answers with a point on the real-time clock, not a duration, so "awake now" is
    // checked as equality with this reading, with no tick in between.
    double Now() const { return engine.GetClock()._realtime; }

    Engine engine{1};
    Waiter* waiter = nullptr;
};

}  // namespace

TEST_F(StillTest, GameTimeRunningMeansSomethingMoves) {
    EXPECT_EQ(engine.StillUntil(), Now());
    // No tick follows the change: StillUntil has to take the new scale into account at the very
    // next call.
    Time::SetTimeScale(0);
    EXPECT_EQ(engine.StillUntil(), NEVER) << "a stopped game with nothing else going on";
}

// Behind a dialog: game-time waits stand still, a real-time wait is due when it ends, a routine that
// looks every frame (or a tween on real time) keeps the loop awake.
TEST_F(StillTest, WhatPlaysOnRealTimeKeepsTheLoopAwakeOrWakesItWhenDue) {
    // Game time stays stopped for the whole test. If it ran, StillUntil would be Now() whatever
    // else was going on, and none of the checks below would tell anything.
    Time::SetTimeScale(0);
    waiter->StartCoroutine(waiter->GameSeconds(1));
    EXPECT_EQ(engine.StillUntil(), NEVER);

    const RoutineHandle real = waiter->StartCoroutine(waiter->RealSeconds(2));
    EXPECT_NEAR(engine.StillUntil(), Now() + 2, 1e-9);
    waiter->StopCoroutine(real);
    // The engine gets a frame after the stop before it is asked again, so the test promises
    // nothing about the answer between a stop and the next tick.
    engine.Tick(FRAME);
    EXPECT_EQ(engine.StillUntil(), NEVER);

    const RoutineHandle frames = waiter->StartCoroutine(waiter->EveryFrame());
    EXPECT_EQ(engine.StillUntil(), Now());
    waiter->StopCoroutine(frames);
    engine.Tick(FRAME);

    float value = 0;
    // SetUpdate(true) is what puts the tween on real time. It lasts 0.3 s, 18 frames at 1/60 s, so
    // the 30 ticks below (0.5 s) carry it well past its end.
    Tween opening =
        Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1, 0.3f).SetUpdate(true);
    EXPECT_EQ(engine.StillUntil(), Now()) << "a dialog still opening";
    for (int i = 0; i < 30; ++i) engine.Tick(FRAME);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(engine.StillUntil(), NEVER) << "opened: nothing moves any more";
    // The same kind of tween without SetUpdate(true): it runs on game time, which stands still, so
    // it must not hold the loop awake.
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 0, 0.3f);
    EXPECT_EQ(engine.StillUntil(), NEVER) << "a game-time tween waits with the game";
}

// A countdown in a component's own Update (a house ad behind the stopped game) keeps the loop
// awake for the frames it asks in.
TEST_F(StillTest, AComponentCanKeepTheLoopAwake) {
    Time::SetTimeScale(0);
    engine.KeepAwake();
    EXPECT_EQ(engine.StillUntil(), Now());
    // One tick uses the request up, so a component that wants to stay awake has to ask again in
    // each frame.
    engine.Tick(FRAME);
    EXPECT_EQ(engine.StillUntil(), NEVER) << "asked for one frame only";
}

TEST(FrameOverlayTest, F3ShowsTheFrameFiguresAndHiddenItCostsNothing) {
    Log::SetQuiet(true);
    Engine engine{1};
    NullRenderDevice device{{1280, 720}};
    Renderer renderer{engine, device};
    FrameOverlay overlay{engine, renderer};
    for (int i = 0; i < 3; ++i) engine.CreateGameObject("Thing");
    engine.Tick(FRAME);
    EXPECT_TRUE(device.Calls().empty()) << "hidden: nothing drawn";
    EXPECT_FALSE(engine.Timing());

    overlay.Toggle();
    EXPECT_TRUE(engine.Timing()) << "shown, the engine times its frames";
    // Timing was switched on only by the toggle, so two ticks make sure at least one frame has
    // been timed from start to end before the lines are read.
    engine.Tick(FRAME);
    engine.Tick(FRAME);
    ASSERT_EQ(overlay.Lines().size(), 3u);
    EXPECT_NE(overlay.Lines()[0].find(" fps   frame "), std::string::npos) << overlay.Lines()[0];
    EXPECT_NE(overlay.Lines()[1].find("physics "), std::string::npos) << overlay.Lines()[1];
    EXPECT_NE(overlay.Lines()[1].find("objects "), std::string::npos);
    EXPECT_NE(overlay.Lines()[2].find("3 objects"), std::string::npos) << overlay.Lines()[2];
    EXPECT_NE(overlay.Lines()[2].find(" draw calls"), std::string::npos);
    int texts = 0;
    for (const auto& c : device.Calls())
        if (c.kind == NullRenderDevice::CallKind::Text) {
            // The running count is also the index, so the text calls have to come in the order of
            // the lines, each drawn once and unaltered.
            EXPECT_EQ(c.text, overlay.Lines()[static_cast<size_t>(texts)]);
            ++texts;
        }
    EXPECT_EQ(texts, 3);
    EXPECT_GT(engine.LastFrameTimes().total, 0);

    overlay.Toggle();
    engine.Tick(FRAME);
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_FALSE(engine.Timing());
}
