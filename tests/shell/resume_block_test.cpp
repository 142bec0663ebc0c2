// The 3-2-1 resume overlay: it holds the game at time scale 0 for three real seconds, then gives
// the time back and goes away; stopped early, it leaves the time scale alone.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/ResumeBlock.h"

using namespace engine;

namespace {

class ResumeBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        engine.CreateScene("Game");
        canvas = CreateCanvas("Canvas");
        obj = PopupTemplates::BuildResumeBlock(canvas);
        // Fetched while the overlay is still inactive. The first test checks it for null; the
        // others use it directly.
        block = obj->GetComponent<ResumeBlock>();
        engine.RunFrames(1);
    }
    // The time scale is shared by the whole program, and these tests may leave it at 0, which
    // would freeze the next test.
    void TearDown() override { Time::SetTimeScale(1); }

    void Seconds(double s) { engine.RunSeconds(s, 60.0f); }
    std::string Label() const { return block->_textTime->GetText(); }

    // Declaration order matters: the renderer is given the engine and the device, so both must be
    // constructed before it and destroyed after it.
    Engine engine{5};
    NullRenderDevice device{{1280, 720}};
    Renderer renderer{engine, device};
    GameObject* canvas = nullptr;
    GameObject* obj = nullptr;
    ResumeBlock* block = nullptr;
};

}  // namespace

TEST_F(ResumeBlockTest, BuiltInactiveAndStill) {
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->_textTime);
    EXPECT_FALSE(obj->ActiveSelf());
    Seconds(1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "nothing counts before it is shown";
}

// The label is sampled 0.05 s before and after the first two changes, then up to just before the
// end, with the time scale checked at each sample.
TEST_F(ResumeBlockTest, HoldsTheGameThreeRealSecondsCountingDown) {
    Time::SetTimeScale(1);
    const double gameStart = Time::GameTime();
    obj->SetActive(true);
    // Checked before any frame runs, so activating the object must itself freeze the time and set
    // the label.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f) << "frozen at once";
    EXPECT_EQ(Label(), "3");
    struct Step {
        double at;  // real seconds since shown
        const char* label;
    };
    double now = 0;
    for (const Step& s : {Step{0.5, "3"}, Step{0.95, "3"}, Step{1.05, "2"}, Step{1.95, "2"}, Step{2.05, "1"},
                          Step{2.95, "1"}}) {
        SCOPED_TRACE(s.at);
        // The times count from the showing, so only the difference is run: from 0.95 to 1.05 that
        // is 0.1 s, during which "3" becomes "2".
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(Label(), s.label);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
        EXPECT_TRUE(obj->ActiveSelf());
    }
    EXPECT_NEAR(Time::GameTime(), gameStart, 1e-6) << "no game time passed while counting";
    // Moves from 2.95 s to 3.05 s, just past the end of the count.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(obj->ActiveSelf());
    // Shown again, it counts from 3 again.
    obj->SetActive(true);
    EXPECT_EQ(Label(), "3");
    Seconds(3.1);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ResumeBlockTest, StoppedHalfWayItLeavesTheTimeScaleAsItIs) {
    struct Case {
        const char* what;
        void (*stop)(GameObject*, ResumeBlock*);
    };
    const Case cases[] = {
        {"overlay hidden", [](GameObject* o, ResumeBlock*) { o->SetActive(false); }},
        {"component disabled", [](GameObject*, ResumeBlock* b) { b->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        obj->SetActive(true);
        block->SetEnabled(true);
        Seconds(1.5);
        ASSERT_EQ(Label(), "2");
        c.stop(obj, block);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
        // Only 1.5 s of the count were left, so it would have ended well within this wait if it
        // were still running.
        Seconds(3);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f) << "nobody gave the time back";
        EXPECT_EQ(Label(), "2") << "the count stopped";
        // The overlay is hidden before the component is enabled again, so that enabling it does
        // not happen on a visible overlay. The time scale is then set by hand, since the stopped
        // count never restores it.
        obj->SetActive(false);
        block->SetEnabled(true);
        Time::SetTimeScale(1);
    }
}
