// The tutorial in a real window under X, from the boot scene of a first run, at a small, the
// default and a wide size: a screenshot of each step (kept under BLADEFIN_SHOTS when that is set),
// and a few regions that only that step shows: the intro's fish and low text, the dimming with the gold
// ring round the stick, the boost button ringed, and the clear sea of the closing word.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/ArenaManager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/ui/rect_transform.h"
#include "shell/Scenes.h"
#include "shell/TutorialManager.h"
#include "tests/support/GameWindow.h"

using namespace engine;
using test_support::Shade;

namespace {

// A pixel of the ring's gold.
bool Gold(test_support::Rgb c) {
    return c.r > 200 && c.g > 160 && c.b < 120;
}

class TutorialScreens : public test_support::WindowFixture<::testing::TestWithParam<Vec2>> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (NoDisplay()) return;
        UseShippedContent();  // a first run
    }
    void TearDown() override {
        if (NoDisplay()) return;
        _audio.reset();
        CloseWindow();
        Time::SetTimeScale(1);
        PutBackContent();
        WindowFixture::TearDown();
    }

    // The game as it starts: the boot scene, the loading screen, and on a first run the tutorial.
    void Boot() {
        OpenWindow(_engine, test_support::WindowOptions(GetParam()));
        if (HasFatalFailure()) return;
        _audio = std::make_unique<AudioSystem>(_engine, AudioBackendKind::Silent);
        BootOptions boot;
        boot.buildGameScene = [this] {
            BuildGameScene(_engine, ArenaSceneOptions{});
            return true;
        };
        BuildBootScene(_engine, std::move(boot));
    }

    // A canvas rectangle (reference pixels, y up) in window pixels.
    Rect ToPixels(Rect canvas) const {
        return test_support::PixelRect(canvas, RenderDevice::LetterboxViewport(GetParam()));
    }
    Rect Spot(Vec2 at, float half = 16) const { return ToPixels(test_support::Square(at, half)); }
    static Vec2 CentreOf(const GameObject* obj) {
        const Rect r = obj->GetComponent<RectTransform>()->CanvasRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // The band on the right of a control where the ring round it runs.
    Rect RingBand(const TutorialManager* t) const {
        const Rect r = t->_flash->GetComponent<RectTransform>()->CanvasRect();
        const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        return ToPixels({c.x + r.w * 0.30f, c.y - 20, r.w * 0.22f, 40});
    }

    Engine _engine{23};
    std::unique_ptr<AudioSystem> _audio;
};

TEST_P(TutorialScreens, EachStepShowsWhatOnlyItShows) {
    Boot();
    TutorialManager* t = nullptr;
    for (int f = 0; f < 60 * 6 && !(t = TutorialManager::Running()); ++f) Frames(1);
    ASSERT_NE(t, nullptr) << "a first run lands in the tutorial";
    const Vec2 sea{960, 1000};          // high in the middle: only water (the match HUD is hidden)
    const Vec2 boost{1920 - 230, 230};  // the boost button's place
    const Vec2 textAtIntro{960 + TutorialManager::TEXT_AT_INTRO.x - 620,
                           540 + TutorialManager::TEXT_AT_INTRO.y};
    const Vec2 textAtSteps{960 + TutorialManager::TEXT_AT_STEPS.x - 620,
                           540 + TutorialManager::TEXT_AT_STEPS.y};

    // Step 0 at the intro's cut: its two fish... one cut, the slash, the text low on the screen.
    Seconds(1.15);
    Shade sea0, panel0, stick0;
    {
        const auto shot = Shot("tutorial_0_intro");
        ASSERT_TRUE(shot->Ok());
        ASSERT_TRUE(t->_slash->ActiveInHierarchy());
        sea0 = shot->Mean(Spot(sea));
        panel0 = shot->Mean(Spot(textAtIntro, 12));
        stick0 = shot->Mean(Spot({300, 260}, 40));
        EXPECT_GT(panel0.Distance(sea0), 60) << "the text's panel stands low on the sea";
        const Shade hunter = shot->Mean(Spot(CentreOf(t->_fishAnim[0].Get()), 30));
        EXPECT_GT(hunter.Distance(sea0), 60) << "the intro's fish swims across";
        const Shade slash = shot->Mean(Spot(CentreOf(t->_slash.Get()) + Vec2{0, -70}, 5));
        EXPECT_GT(slash.Luma(), sea0.Luma() + 40) << "the white of the slash";
    }

    // Step 1: the sea dimmed, the stick ringed in gold, the text higher.
    Seconds(3.0);
    ASSERT_EQ(t->_currentStep, 1);
    Seconds(0.3);
    Shade sea1;
    {
        const auto shot = Shot("tutorial_1_stick");
        ASSERT_TRUE(shot->Ok());
        sea1 = shot->Mean(Spot(sea));
        EXPECT_LT(sea1.Luma(), sea0.Luma() * 0.75f) << "the dimming";
        EXPECT_GT(shot->Count(RingBand(t), Gold), 6) << "the ring round the stick";
        EXPECT_GT(shot->Mean(Spot({300, 260}, 40)).Distance(stick0), 40) << "the stick shows";
        EXPECT_GT(shot->Mean(Spot(textAtSteps, 12)).Distance(sea1), 40) << "the text's panel moved up";
        EXPECT_LT(shot->Mean(Spot(boost, 40)).Distance(sea1), 40) << "no boost button yet";
    }

    // Step 2 after 3 s of swimming: the boost button ringed.
    Input::Instance().InjectKey(KeyCode::Right, true);
    Frames(2);
    ASSERT_EQ(t->_currentStep, 2);
    Seconds(3.1);
    Shade button2;
    {
        const auto shot = Shot("tutorial_2_boost");
        ASSERT_TRUE(shot->Ok());
        button2 = shot->Mean(Spot(boost + Vec2{-62, -40}, 10));
        EXPECT_GT(button2.r, button2.b + 120) << "the orange boost button";
        EXPECT_GT(shot->Count(RingBand(t), Gold), 6) << "the ring round the boost button";
        EXPECT_LT(shot->Mean(Spot(sea)).Luma(), sea0.Luma() * 0.75f) << "dimmed again";
    }

    // Step 3, 2 s after the boost: the fish stopped, no controls, the sea clear.
    Input::Instance().InjectKey(KeyCode::Space, true);
    Frames(1);
    Input::Instance().InjectKey(KeyCode::Space, false);
    Frames(1);
    ASSERT_EQ(t->_currentStep, 3);
    Seconds(2.2);
    {
        const auto shot = Shot("tutorial_3_done");
        ASSERT_TRUE(shot->Ok());
        const Shade sea3 = shot->Mean(Spot(sea));
        EXPECT_GT(sea3.Luma(), sea1.Luma() + 15) << "no dimming";
        EXPECT_GT(shot->Mean(Spot(boost + Vec2{-62, -40}, 10)).Distance(button2), 80)
            << "the boost button has gone";
        EXPECT_GT(shot->Mean(Spot(textAtSteps, 12)).Distance(sea3), 40) << "the closing word";
    }
    Input::Instance().InjectKey(KeyCode::Right, false);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialScreens,
                         ::testing::Values(Vec2{640, 360}, Vec2{1280, 720}, Vec2{2560, 1080}),
                         test_support::WindowSizeName);

}  // namespace
