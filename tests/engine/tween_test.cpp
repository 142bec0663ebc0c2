/*
 * Runs the tween engine on a real Engine and scene and checks what the tweens leave behind. A test
 * starts tweens through the static Tweens calls, advances time by ticking the engine, then reads
 * transforms, tween handles and counters raised by callbacks. Calls such as Kill, Complete and
 * From act at once, while ordinary motion needs a tick. Where a frame count decides the result,
 * the tests run a little past the nominal end or tick by 0.25 s, which floats hold exactly.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Not exact in binary, so sums of it drift slightly. Tests therefore wait more frames than the
// arithmetic asks for: a 0.5 s tween is 30 frames and is checked after 40.
constexpr float FRAME = 1.0f / 60.0f;

// A fadeable component; its writes are counted outside it so they can be checked after it is gone.
class AlphaProbe : public Component, public IFadeable {
public:
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override {
        alpha = a;
        // Counting is optional. The counter belongs to the test and must outlive the probe, since
        // it is read after the probe's object has been destroyed.
        if (writes) ++*writes;
    }
    float alpha = 1;
    // The tint and the offset have no virtual accessors; the generic To tweens reach them through
    // getter and setter lambdas.
    Color tint{1, 1, 1, 1};
    Vec2 offset{};
    int* writes = nullptr;
};

// gtest builds a new fixture for each test, so every test starts with its own engine, an empty
// scene and an empty trace.
class TweenTest : public ::testing::Test {
protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return scene->CreateGameObject(name, parent);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(FRAME);
    }
    // Makes a callback that appends a label to the trace. The label is captured by value, so a
    // temporary string is fine, but the fixture is captured by pointer and must be alive when the
    // callback runs.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { trace.push_back(what); };
    }

    // Must stay above the scene: members are initialised in declaration order, and the scene's
    // initialiser calls into the engine.
    Engine engine{7};
    Scene* scene = engine.CreateScene("Tween");
    std::vector<std::string> trace;
};

}  // namespace

TEST(TweenEaseTest, EndpointsAreExactAndCurvesHaveTheirShape) {
    // Walks the enum by number, so it relies on the values being contiguous with Linear first and
    // InOutBounce last. A curve placed outside that range would not be visited here.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        // Compared exactly, not nearly: tweens must land on their end value to the last bit. Input
        // outside 0 to 1 is clamped, so -0.5 gives 0 and 1.5 gives 1.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    }
    struct Point {
        Ease ease;
        float t, expected;
    };
    // Hand-worked points. InOutQuad at 0.25 is 2 x 0.25 x 0.25 = 0.125; InOutCubic at 0.75 is 1 -
    // 0.5 x 0.5 x 0.5 / 2 = 0.9375.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Point& p : points)
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f) << static_cast<int>(p.ease);

    float outBackMax = 0, inBackMin = 0, bounceMax = 0, elasticMax = 0;
    // Samples the inside of the curve, 0.01 to 0.99, because the two ends are pinned to 0 and 1
    // and say nothing about the shape between them.
    for (int k = 1; k < 100; ++k) {
        const float t = static_cast<float>(k) / 100.0f;
        outBackMax = std::max(outBackMax, EaseValue(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, EaseValue(Ease::InBack, t));
        bounceMax = std::max(bounceMax, EaseValue(Ease::OutBounce, t));
        elasticMax = std::max(elasticMax, EaseValue(Ease::OutElastic, t));
    }
    EXPECT_GT(outBackMax, 1.05f) << "out-back overshoots";
    EXPECT_LT(inBackMin, -0.05f) << "in-back pulls back first";
    EXPECT_LE(bounceMax, 1.0f + 1e-6f) << "bounces never pass the end";
    EXPECT_GT(elasticMax, 1.0f);
}

// One table drives all kinds of tween. Each case gets its own child object and probe, is checked a
// third of the way through, again after its end, and once more later to prove that completion does
// not repeat.
TEST_F(TweenTest, EveryKindOfTweenLandsExactlyOnItsEndValueAndCompletesOnce) {
    // The parent is translated and scaled by powers of two so world values survive the round trip.
    GameObject* parent = Make("Parent");
    // With children starting at local (0.25, 0.75), the world start is 10 + 2 x 0.25 = 10.5 and 20
    // + 2 x 0.75 = 21.5. Those are the values the single-axis world moves must leave on the other
    // axis.
    parent->GetTransform().SetLocalPosition({10, 20, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});

    // A Color serves as a plain holder of four floats, so positions, scales, angles and alphas can
    // share one reader type and one equality check. Unused channels are zero on both sides.
    struct Case {
        const char* name;
        std::function<Tween(Transform&, AlphaProbe&)> start;
        std::function<Color(Transform&, AlphaProbe&)> read;
        Color expected;
    };
    auto local = [](Transform& t, AlphaProbe&) {
        Vec3 p = t.LocalPosition();
        return Color{p.x, p.y, p.z, 0};
    };
    auto world = [](Transform& t, AlphaProbe&) {
        Vec3 p = t.Position();
        return Color{p.x, p.y, p.z, 0};
    };
    auto scale = [](Transform& t, AlphaProbe&) {
        Vec3 s = t.LocalScale();
        return Color{s.x, s.y, s.z, 0};
    };
    const Case cases[] = {
        {"DOLocalMove",
         [](Transform& t, AlphaProbe&) {
             return Tweens::DOLocalMove(t, {1.3f, -2.7f, 0.1f}, 0.5f);
         },
         local,
         {1.3f, -2.7f, 0.1f, 0}},
        {"DOLocalMoveX",
         [](Transform& t, AlphaProbe&) { return Tweens::DOLocalMoveX(t, 4.1f, 0.5f); },
         local,
         {4.1f, 0.75f, 0, 0}},
        {"DOLocalMoveY",
         [](Transform& t, AlphaProbe&) { return Tweens::DOLocalMoveY(t, -0.3f, 0.5f); },
         local,
         {0.25f, -0.3f, 0, 0}},
        {"DOMove",
         [](Transform& t, AlphaProbe&) {
             // Reached through local values of 1.25 and -1.125, both exact in binary, so the world
             // position can be compared without a tolerance.
             return Tweens::DOMove(t, {12.5f, 17.75f, 0}, 0.5f);
         },
         world,
         {12.5f, 17.75f, 0, 0}},
        {"DOMoveX",
         [](Transform& t, AlphaProbe&) { return Tweens::DOMoveX(t, 8.25f, 0.5f); },
         world,
         {8.25f, 21.5f, 0, 0}},
        {"DOMoveY",
         [](Transform& t, AlphaProbe&) { return Tweens::DOMoveY(t, 30.5f, 0.5f); },
         world,
         {10.5f, 30.5f, 0, 0}},
        {"DOScale",
         [](Transform& t, AlphaProbe&) { return Tweens::DOScale(t, 0.37f, 0.5f); },
         scale,
         {0.37f, 0.37f, 0.37f, 0}},
        {"DOScale vector",
         [](Transform& t, AlphaProbe&) {
             // The explicit Vec3 picks the per-axis overload. The case before it passes one float,
             // which goes to all three axes.
             return Tweens::DOScale(t, Vec3{1.7f, 0.3f, 1}, 0.5f);
         },
         scale,
         {1.7f, 0.3f, 1, 0}},
        {"DOScaleX",
         [](Transform& t, AlphaProbe&) { return Tweens::DOScaleX(t, -1.1f, 0.5f); },
         scale,
         {-1.1f, 1, 1, 0}},
        {"DOLocalRotate",
         [](Transform& t, AlphaProbe&) { return Tweens::DOLocalRotate(t, 123.4f, 0.5f); },
         [](Transform& t, AlphaProbe&) {
             return Color{t.LocalRotation(), 0, 0, 0};
         },
         {123.4f, 0, 0, 0}},
        {"DORotate",
         [](Transform& t, AlphaProbe&) { return Tweens::DORotate(t, -45.5f, 0.5f); },
         [](Transform& t, AlphaProbe&) {
             return Color{t.Rotation(), 0, 0, 0};
         },
         {-45.5f, 0, 0, 0}},
        {"DOFade",
         [](Transform&, AlphaProbe& p) { return Tweens::DOFade(p, 0.15f, 0.5f); },
         [](Transform&, AlphaProbe& p) {
             return Color{p.alpha, 0, 0, 0};
         },
         {0.15f, 0, 0, 0}},
        {"To Color",
         [](Transform&, AlphaProbe& p) {
             // The getter and setter capture the probe by reference, so it has to live as long as
             // the tween.
             return Tweens::To<Color>([&p] { return p.tint; }, [&p](Color c) { p.tint = c; },
                                      Color{0.1f, 0.7f, 0.33f, 0.9f}, 0.5f);
         },
         [](Transform&, AlphaProbe& p) { return p.tint; },
         {0.1f, 0.7f, 0.33f, 0.9f}},
        {"To Vec2",
         [](Transform&, AlphaProbe& p) {
             return Tweens::To<Vec2>([&p] { return p.offset; }, [&p](Vec2 v) { p.offset = v; },
                                     Vec2{-3.3f, 9.1f}, 0.5f);
         },
         [](Transform&, AlphaProbe& p) {
             return Color{p.offset.x, p.offset.y, 0, 0};
         },
         {-3.3f, 9.1f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* obj = Make(c.name, parent);
        // Starts away from zero so that a single-axis tween which disturbs the other axis is
        // noticed: DOLocalMoveX must leave y at 0.75.
        obj->GetTransform().SetLocalPosition({0.25f, 0.75f, 0});
        auto* probe = obj->AddComponent<AlphaProbe>();
        int completes = 0;
        // OutBack runs past the target and comes back, a hard case for an exact landing. Computing
        // start + (end - start) may also round away from the end, so the final value has to be the
        // end itself.
        Tween t =
            c.start(obj->GetTransform(), *probe).SetEase(Ease::OutBack).OnComplete([&] { ++completes; });
        ASSERT_TRUE(t.IsActive());
        // 10 of 30 frames, so the tween is under way and the reader must not report the end value
        // yet.
        Frames(10);
        EXPECT_NE(c.read(obj->GetTransform(), *probe), c.expected) << "still on its way";
        // 40 frames in all, 0.67 s, leaving ten frames of slack after the 0.5 s run.
        Frames(30);
        EXPECT_EQ(c.read(obj->GetTransform(), *probe), c.expected);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
        Frames(5);
        EXPECT_EQ(completes, 1);
    }
    // Finished tweens must leave the runner's list and not merely go idle in it.
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

// The delay is 0.5 s and the move another 0.5 s, so the whole run takes 60 frames. The object is
// moved by hand during the delay to show which start value the tween uses.
TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenTheDelayEnds) {
    Transform& t = Make("A")->GetTransform();
    int completes = 0;
    Tween tw = Tweens::DOLocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        ++completes;
    });
    Frames(18);  // 0.3 s
    EXPECT_EQ(t.LocalPosition().x, 0);
    // Elapsed time leaves the delay out, so it still reads zero here.
    EXPECT_EQ(tw.Elapsed(), 0);
    t.SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
    Frames(27);                     // 0.75 s: a quarter past the delay
    // 0.25 s into a 0.5 s move is half way from 4 to 10, which is 7. A start value taken at
    // creation would give 5. One frame moves x by 0.2, so the tolerance also rejects a result that
    // is a frame off.
    EXPECT_NEAR(t.LocalPosition().x, 4 + 6 * 0.5f, 0.05f);
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(completes, 0);
    // 61 frames, one past the nominal end.
    Frames(16);
    EXPECT_EQ(t.LocalPosition().x, 10);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    // Frames of 0.25 s over a 1 s linear run from 0 to 10.
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        Ease ease;
        // Frame numbers must rise within a case, as the loop that reads them can only step
        // forward.
        std::vector<std::pair<int, float>> samples;  // frame number -> x
        int lastFrame;
        float endX;
    };
    // Yoyo at frame 5 is a quarter into the way back, so x = 10 - 2.5 = 7.5. With OutQuad the way
    // back replays the same curve in reverse: 0.75 eases to 0.9375, hence 9.375, where easing
    // afresh would give 5.625. Incremental starts its second pass at 10, so frame 5 gives 12.5.
    const Case cases[] = {
        {"restart", LoopType::Restart, 3, Ease::Linear, {{1, 2.5f}, {5, 2.5f}, {7, 7.5f}, {9, 2.5f}}, 12, 10},
        {"yoyo odd", LoopType::Yoyo, 3, Ease::Linear, {{1, 2.5f}, {5, 7.5f}, {7, 2.5f}, {9, 2.5f}}, 12, 10},
        {"yoyo even ends home", LoopType::Yoyo, 2, Ease::Linear, {{3, 7.5f}, {6, 5}}, 8, 0},
        {"yoyo mirrors the ease", LoopType::Yoyo, 2, Ease::OutQuad, {{1, 4.375f}, {5, 9.375f}}, 8, 0},
        {"incremental", LoopType::Incremental, 3, Ease::Linear, {{1, 2.5f}, {5, 12.5f}, {9, 22.5f}}, 12, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make(c.name)->GetTransform();
        int completes = 0;
        Tween tw = Tweens::DOLocalMoveX(t, 10, 1).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completes;
        });
        // The reported duration covers all loops: three passes of 1 s read as 3.
        EXPECT_EQ(tw.Duration(), static_cast<float>(c.loops));
        int frame = 0;
        for (const auto& [at, x] : c.samples) {
            while (frame < at) {
                engine.Tick(0.25f);
                ++frame;
            }
            EXPECT_FLOAT_EQ(t.LocalPosition().x, x) << "frame " << at;
        }
        // Stops one tick short of the end, so the checks below pin completion to the last frame
        // and not merely to somewhere before it.
        while (frame < c.lastFrame - 1) {
            engine.Tick(0.25f);
            ++frame;
        }
        EXPECT_EQ(completes, 0);
        EXPECT_TRUE(tw.IsActive());
        engine.Tick(0.25f);
        EXPECT_EQ(t.LocalPosition().x, c.endX);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tw.IsActive());
    }
}

// A loop count of -1 means no end: the duration is infinite and the tween runs until Kill, which
// leaves the value where it was and fires OnKill once.
TEST_F(TweenTest, ForeverYoyoKeepsBobbingUntilKilled) {
    Transform& t = Make("Mine")->GetTransform();
    int kills = 0;
    Tween bob =
        Tweens::DOLocalMoveY(t, -3, 1).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutSine).OnKill([&] {
            ++kills;
        });
    EXPECT_TRUE(std::isinf(bob.Duration()));
    // 41 ticks of 0.25 s are 10.25 s, so ten passes of 1 s are complete and the eleventh is under
    // way.
    for (int i = 0; i < 41; ++i) engine.Tick(0.25f);
    EXPECT_TRUE(bob.IsActive());
    EXPECT_EQ(bob.CompletedLoops(), 10);
    EXPECT_LE(t.LocalPosition().y, 0);
    EXPECT_GE(t.LocalPosition().y, -3);
    bob.Kill();
    // Read after the kill, so the later comparison proves that nothing writes to the object
    // afterwards.
    const float y = t.LocalPosition().y;
    Frames(30);
    EXPECT_EQ(t.LocalPosition().y, y);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, SequenceRunsAppendJoinInsertAndCallbacksInTimeOrder) {
    // Played in small frames, then again all at once with Complete(): the same story either way.
    for (bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "Complete()" : "frames");
        // The trace belongs to the fixture and would otherwise still hold the labels of the first
        // round.
        trace.clear();
        Transform& a = Make("A")->GetTransform();
        Transform& b = Make("B")->GetTransform();
        // Created as a tween of its own and handed to the sequence below. The handle is kept to
        // show that it becomes inactive together with the sequence.
        Tween second = Tweens::DOLocalMoveX(a, 3, 0.5f).SetEase(Ease::Linear).OnComplete(Note("B done"));
        // Timeline: A runs 0 to 0.5 and its callback sits at 0.5; B runs 0.5 to 1.0; the join
        // starts C together with B, so C ends at 0.75; the interval lasts until 1.25, where the
        // last callback sits. Insert places its callback at 0.1 whatever was appended before.
        Sequence seq = Tweens::CreateSequence();
        seq.Append(Tweens::DOLocalMoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete(Note("A done")))
            .AppendCallback(Note("cb 0.5"))
            .Append(second)
            .Join(Tweens::DOLocalMoveY(b, 2, 0.25f).SetEase(Ease::Linear).OnComplete(Note("C done")))
            .AppendInterval(0.25f)
            .AppendCallback(Note("cb end"))
            .InsertCallback(0.1f, Note("cb 0.1"))
            .OnComplete(Note("seq done"))
            .OnKill(Note("seq killed"));
        // 0.5 + 0.5 + 0.25. The joined tween ends inside the second move and adds nothing.
        EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
        if (atOnce) {
            // Runs the whole timeline inside this call, callbacks included; no tick follows before
            // the checks.
            seq.Complete();
        } else {
            Frames(45);  // 0.75 s: the second move is half way, starting from where the first ended
            EXPECT_NEAR(a.LocalPosition().x, 2, 0.05f);
            EXPECT_EQ(b.LocalPosition().y, 2);
            Frames(35);
        }
        // At 0.5 the tween that ends there reports before the callback appended behind it. C
        // precedes B because it ends at 0.75, not because of the order they were added. Completion
        // comes before the kill notice.
        EXPECT_EQ(trace, (std::vector<std::string>{"cb 0.1", "A done", "cb 0.5", "C done", "B done", "cb end",
                                                   "seq done", "seq killed"}));
        EXPECT_EQ(a.LocalPosition().x, 3);
        EXPECT_EQ(b.LocalPosition().y, 2);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FALSE(second.IsActive()) << "a nested tween dies with its sequence";
    }
}

TEST_F(TweenTest, SequenceLoopsRewindOnRestartAndPlayBackwardsOnYoyo) {
    struct Case {
        LoopType type;
        float xAt125, yAt125, xEnd, yEnd;
    };
    // One pass moves x in its first half and y in its second. At 1.25 s a restart is 0.25 s into a
    // new pass, so x is 0.5 and y is back at 0. A yoyo is 0.25 s back from the end, at 0.75 s on
    // the timeline, so x is still 1 and y is 0.5.
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 0, 1, 1},  // the second pass starts over from the start values
        {LoopType::Yoyo, 1, 0.5f, 0, 0},     // the second pass runs backwards and ends home
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform& t = Make("S")->GetTransform();
        int middle = 0, starts = 0, completes = 0;
        // No handle is kept: the sequence goes on running without one.
        Tweens::CreateSequence()
            .AppendCallback([&] { ++starts; })
            .Append(Tweens::DOLocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++middle; })
            .Append(Tweens::DOLocalMoveY(t, 1, 0.5f).SetEase(Ease::Linear))
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completes; });
        for (int i = 0; i < 5; ++i) engine.Tick(0.25f);
        EXPECT_FLOAT_EQ(t.LocalPosition().x, c.xAt125);
        EXPECT_FLOAT_EQ(t.LocalPosition().y, c.yAt125);
        // Eight ticks in all, exactly the 2 s that two passes take.
        for (int i = 0; i < 3; ++i) engine.Tick(0.25f);
        EXPECT_EQ(t.LocalPosition().x, c.xEnd);
        EXPECT_EQ(t.LocalPosition().y, c.yEnd);
        EXPECT_EQ(middle, 2) << "passed once each way or once per pass";
        // On a yoyo the callback at time zero is passed once on the way out and once more when the
        // sequence arrives back at its start.
        EXPECT_EQ(starts, 2);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroWhileGameTimeOnesWait) {
    Transform& opening = Make("Opening")->GetTransform();
    Transform& closing = Make("Closing")->GetTransform();
    // Set before the tween is made, so that it grows from nothing to full size.
    opening.SetLocalScale({0, 0, 0});
    int realDone = 0, gameDone = 0, realCalls = 0, gameCalls = 0;
    // From here until the scale is set back to 1, ticks bring real time but no game time.
    Time::SetTimeScale(0);
    Tweens::DOScale(opening, 1, 0.4f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete([&] { ++realDone; });
    // A closing sequence runs on game time even when what it holds is marked real time.
    Sequence close = Tweens::CreateSequence()
                         .Append(Tweens::DOScale(closing, 0, 0.3f).SetEase(Ease::InBack).SetUpdate(true))
                         .OnComplete([&] { ++gameDone; });
    // The last argument selects real time, as SetUpdate(true) does for a tween. The call below
    // leaves it out and so waits for game time.
    Tweens::DelayedCall(
        0.3f, [&] { ++realCalls; }, true);
    Tweens::DelayedCall(0.3f, [&] { ++gameCalls; });
    // 0.5 s of real time, past both the 0.4 s scale and the 0.3 s call.
    Frames(30);
    EXPECT_EQ(opening.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(realDone, 1);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(closing.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(close.Elapsed(), 0);
    EXPECT_TRUE(close.IsActive());
    // Both counters can only go up, so a zero sum means that neither ran.
    EXPECT_EQ(gameDone + gameCalls, 0);

    Time::SetTimeScale(1);
    // About 0.42 s of game time, enough for the waiting 0.3 s sequence and call to finish.
    Frames(25);
    EXPECT_EQ(closing.LocalScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(gameDone, 1);
    EXPECT_EQ(gameCalls, 1);
}

// Puts four tweens on one object and some on another, then kills by object half way. The round
// with complete set must jump the four to their ends and report completion; the other must leave
// them where they are.
TEST_F(TweenTest, KillByTargetStopsOrCompletesEverythingOnThatObjectOnly) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "stop");
        GameObject* a = Make("A");
        GameObject* b = Make("B");
        Transform& ta = a->GetTransform();
        Transform& tb = b->GetTransform();
        int completes = 0, kills = 0, others = 0;
        auto done = [&] { ++completes; };
        auto killed = [&] { ++kills; };
        Tweens::DOLocalMoveX(ta, 5, 1).SetEase(Ease::Linear).OnComplete(done).OnKill(killed);
        Tweens::DOScale(ta, 2, 1).OnComplete(done).OnKill(killed);
        // This sequence holds just an interval, so the explicit target is what ties it to the
        // object and lets the kill find it.
        Tweens::CreateSequence().SetTarget(a).AppendInterval(1).OnComplete(done).OnKill(killed);
        // Has no target of its own. The kill takes the nested tween on the first object, while the
        // sequence lives on for the second one and still completes.
        Tweens::CreateSequence()
            .Append(Tweens::DOLocalMoveY(ta, 4, 1).OnComplete(done).OnKill(killed))
            .Join(Tweens::DOLocalMoveY(tb, 4, 1))
            .OnComplete([&] { ++others; });
        Tweens::DOLocalMoveX(tb, 7, 1).OnComplete([&] { ++others; });
        Frames(30);
        ASSERT_TRUE(Tweens::IsTweening(a));

        // The count includes the tween nested in the other sequence: move, scale, targeted
        // sequence, nested move.
        EXPECT_EQ(Tweens::Kill(a, complete), 4);
        EXPECT_FALSE(Tweens::IsTweening(a));
        EXPECT_TRUE(Tweens::IsTweening(b));
        EXPECT_EQ(kills, 4);
        EXPECT_EQ(completes, complete ? 4 : 0);
        const Vec3 pos = ta.LocalPosition();
        if (complete) {
            EXPECT_EQ(pos, (Vec3{5, 4, 0}));
            EXPECT_EQ(ta.LocalScale(), (Vec3{2, 2, 2}));
        } else {
            // 30 frames of a 1 s linear move from 0 to 5 are half way, and a plain kill leaves x
            // there.
            EXPECT_NEAR(pos.x, 2.5f, 0.1f);
        }
        // 65 frames in all, past the 1 s that the surviving tweens take.
        Frames(35);
        EXPECT_EQ(ta.LocalPosition(), pos) << "nothing moves the killed object any more";
        EXPECT_EQ(tb.LocalPosition(), (Vec3{7, 4, 0}));
        EXPECT_EQ(others, 2);
        EXPECT_EQ(kills, 4);
    }
}

TEST_F(TweenTest, TweensOnADestroyedObjectAreDroppedWithoutTouchingIt) {
    GameObject* doomed = Make("Doomed");
    GameObject* survivor = Make("Survivor");
    // These counters live in the test body, so they can still be read once the probe has been
    // destroyed.
    int writes = 0, callbacks = 0, seqDone = 0;
    auto* probe = doomed->AddComponent<AlphaProbe>();
    probe->writes = &writes;
    // One counter takes both callbacks, because a destroyed target must trigger neither. That
    // differs from Kill, which does fire OnKill.
    Tween fade = Tweens::DOFade(*probe, 0, 1).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    Tween move =
        Tweens::DOLocalMoveX(doomed->GetTransform(), 3, 1).OnComplete([&] { ++callbacks; }).OnKill([&] {
            ++callbacks;
        });
    Tweens::CreateSequence()
        .Append(Tweens::DOFade(*probe, 0.5f, 1).OnComplete([&] { ++callbacks; }))
        .Join(Tweens::DOLocalMoveX(survivor->GetTransform(), 2, 1))
        .OnComplete([&] { ++seqDone; });
    Frames(30);
    engine.Destroy(doomed);
    Frames(1);  // gone at the end of this frame
    // Sampled after the frame in which the object goes, since a write during that frame is still
    // allowed.
    const int writesAtDeath = writes;
    Frames(60);
    EXPECT_EQ(writes, writesAtDeath);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(seqDone, 1) << "the sequence carries on with what is left";
    EXPECT_EQ(survivor->GetTransform().LocalPosition().x, 2);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensWhileTheRunnerIterates) {
    Transform& t = Make("A")->GetTransform();
    // Empty handles for now. The callback below captures them by reference and first runs on a
    // tick, by which time the second one has been assigned.
    Tween second, third;
    int secondKills = 0, thirdUpdates = 0;
    Tween first = Tweens::DOLocalMoveX(t, 1, 1);
    first.OnUpdate([&] {
        // Waits for the third frame: 1/60 and 2/60 s are below 0.05, while 3/60 reaches it. The
        // test then ticks exactly three frames.
        if (first.Elapsed() < 0.05f) return;
        second.Kill();  // later in the list
        first.Kill();   // the one running
        third = Tweens::DOLocalMoveY(t, 1, 0.1f).OnUpdate([&] { ++thirdUpdates; });
    });
    second = Tweens::DOScale(t, 3, 1).OnKill([&] { ++secondKills; });
    Frames(3);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(secondKills, 1);
    EXPECT_TRUE(third.IsActive());
    EXPECT_EQ(thirdUpdates, 0) << "a tween started in a callback runs from the next frame";
    Frames(10);
    EXPECT_EQ(t.LocalPosition().y, 1);

    // The banner shake: each shake starts the next from its OnComplete, until the target is killed.
    GameObject* banner = Make("Banner");
    int shakes = 0;
    // Captures itself by reference so that it can pass itself to OnComplete. It must therefore
    // stay in scope for as long as a shake may complete.
    std::function<void()> doShake = [&] {
        ++shakes;
        Tweens::DOShakePosition(banner->GetTransform(), 0.1f, 5, 5, 90, true, true).OnComplete(doShake);
    };
    doShake();
    for (int i = 0; i < 60; ++i) {
        engine.Tick(FRAME);
        const Vec3 p = banner->GetTransform().LocalPosition();
        // The shake is asked for whole units, so positions must equal their rounded selves on
        // every frame.
        ASSERT_EQ(p.x, std::round(p.x));
        ASSERT_EQ(p.y, std::round(p.y));
        // Strength 5 plus room for rounding, which moves each axis by up to 0.5 and so the length
        // by up to about 0.71.
        ASSERT_LE(Vec2(p.x, p.y).Length(), 5.0f + 1.0f);
    }
    // At 0.1 s a shake, one second holds about ten. Eight leaves room for frames spent between one
    // shake and the next.
    EXPECT_GE(shakes, 8);
    // One shake is alive at a time. Killed without completing, it does not call OnComplete, and
    // that ends the chain.
    EXPECT_EQ(Tweens::Kill(banner), 1);
    const int shakesAtKill = shakes;
    Frames(30);
    EXPECT_EQ(shakes, shakesAtKill);
    EXPECT_FALSE(Tweens::IsTweening(banner));
}

namespace {
// Plays one shake on an engine of its own and returns the position after each tick. With no engine
// shared between calls, the seed is the only thing that differs. 40 frames are 0.67 s, so the last
// entries lie after the 0.5 s shake.
std::vector<Vec3> ShakeTrail(uint32_t seed) {
    Engine e{seed};
    GameObject* obj = e.CreateScene("S")->CreateGameObject("O");
    obj->GetTransform().SetLocalPosition({1.5f, -2, 0});
    Tweens::DOShakePosition(obj->GetTransform(), 0.5f, 2, 10, 90, false, true);
    std::vector<Vec3> trail;
    for (int i = 0; i < 40; ++i) {
        e.Tick(FRAME);
        trail.push_back(obj->GetTransform().LocalPosition());
    }
    return trail;
}
}  // namespace

TEST(TweenShakeTest, ShakesReplayFromTheSeedAndEndWhereTheyStarted) {
    const auto a = ShakeTrail(42), b = ShakeTrail(42), c = ShakeTrail(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.back(), (Vec3{1.5f, -2, 0}));
    float furthest = 0;
    for (const Vec3& p : a) furthest = std::max(furthest, Vec2::Distance(p.xy(), {1.5f, -2}));
    // Guards against a shake that hardly moves, which would pass the upper bound below.
    EXPECT_GT(furthest, 0.5f);
    EXPECT_LE(furthest, 2.0f + 1e-4f);
}

TEST_F(TweenTest, PunchSwingsOutAlongItsDirectionAndSettlesBack) {
    Transform& t = Make("P")->GetTransform();
    t.SetLocalScale({1, 1, 1});
    Tweens::DOPunchScale(t, {0.5f, 0.5f, 0}, 0.5f, 6, 1);
    Tweens::DOPunchRotation(t, 30, 0.5f);
    // Three frames are a tenth of the 0.5 s punch, early enough to be in the first outward swing.
    Frames(3);
    EXPECT_GT(t.LocalScale().x, 1) << "the first swing goes along the punch";
    EXPECT_GT(t.LocalRotation(), 0);
    // Starts above the 1 it is compared with, so the check needs a real sample below the start
    // scale.
    float lowest = 2;
    for (int i = 0; i < 40; ++i) {
        engine.Tick(FRAME);
        lowest = std::min(lowest, t.LocalScale().x);
    }
    EXPECT_LT(lowest, 1) << "and swings back past the start";
    EXPECT_EQ(t.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(t.LocalRotation(), 0);
}

TEST_F(TweenTest, FromRelativeAndSpeedBasedChangeWhereAndHowLongATweenRuns) {
    Transform& popup = Make("Popup")->GetTransform();
    // From turns the tween round: it starts at the given 0 and runs to the scale the object had,
    // which is 1. The jump is checked before any tick.
    Tweens::DOScale(popup, 0, 0.4f).From();
    EXPECT_EQ(popup.LocalScale(), (Vec3{0, 0, 0})) << "From jumps to the given value at once";
    Transform& toast = Make("Toast")->GetTransform();
    toast.SetLocalPosition({0, 100, 0});
    // Relative, so 300 is added to the start: 100 + 300 = 400.
    Tweens::DOLocalMoveY(toast, 300, 0.5f).SetRelative();
    Transform& mine = Make("Mine")->GetTransform();
    mine.SetLocalPosition({0, 30, 0});
    int landed = 0;
    // Speed based, so the 5 is a speed and not a time. The distance from 30 to 20 is 10, giving 2
    // s.
    Tween fall = Tweens::DOLocalMoveY(mine, 20, 5).SetSpeedBased().SetEase(Ease::OutBack).OnComplete([&] {
        ++landed;
    });
    // 0.67 s: the 0.4 s and 0.5 s tweens are done, the 2 s fall is not.
    Frames(40);
    EXPECT_EQ(popup.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(toast.LocalPosition().y, 400);
    EXPECT_FLOAT_EQ(fall.Duration(), 2.0f) << "10 units at 5 units a second";
    EXPECT_EQ(landed, 0);
    // 121 frames in all, one past the 2 s.
    Frames(81);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(mine.LocalPosition().y, 20);
}

TEST_F(TweenTest, PauseHoldsATweenAndPlayResumesIt) {
    Transform& t = Make("A")->GetTransform();
    Tween tw = Tweens::DOLocalMoveX(t, 1, 1).SetEase(Ease::Linear);
    engine.Tick(0.25f);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    // This tick passes while the tween is paused, so three ticks in total give only 0.5 of the
    // way.
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0.25f);
    tw.Play();
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
}

TEST_F(TweenTest, BadInputIsLoggedAndHandledSafely) {
    LogCapture log;
    Transform& t = Make("A")->GetTransform();
    int done = 0;
    Tweens::DOLocalMoveX(t, 2, -1).OnComplete([&] { ++done; });
    EXPECT_TRUE(log.Contains("duration"));
    // Even with no duration the tween finishes on a tick, not inside the call that creates it.
    engine.Tick(FRAME);
    EXPECT_EQ(done, 1) << "a negative duration is taken as none";
    EXPECT_EQ(t.LocalPosition().x, 2);

    Tween dead = Tweens::DOScale(t, 2, 1);
    dead.Kill();
    // The sequence refuses the killed tween and stays empty, so its duration remains zero.
    Sequence seq = Tweens::CreateSequence().Append(dead);
    EXPECT_TRUE(log.Contains("no longer alive"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0);
    // The outer sequence takes the inner one. A second parent is then refused, and so is putting
    // the outer into the inner, which would make a cycle.
    Sequence outer = Tweens::CreateSequence();
    outer.Append(seq);
    Tweens::CreateSequence().Append(seq);
    EXPECT_TRUE(log.Contains("already belongs"));
    seq.Append(outer);
    EXPECT_TRUE(log.Contains("cannot hold itself"));

    Tween none = Tweens::To<float>(
        nullptr, [](float) {}, 1.0f, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains("getter and a setter"));

    // Calls on dead handles are harmless.
    none.SetEase(Ease::InBack).SetDelay(1).OnComplete([] {}).Kill(true);
    EXPECT_EQ(none.Elapsed(), 0);
    // Ticks the sequences left over from the refused calls, so the runner has to cope with them
    // too.
    Frames(3);
}
