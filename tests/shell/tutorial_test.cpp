// The first-run tutorial, headless from the boot scene: where the loading screen lands, the four
// steps and their timings driven by a finger, the keys or a pad, the hand-over to the first match
// through matchmaking, the skip offer, the banner kept away while it runs, and the autopilot
// passing it.
#include <string>

#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "core/UserData.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "services/AdsManager.h"
#include "services/ServicesScene.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"
#include "shell/FlowPilot.h"
#include "shell/Popups/TutorialSkipView.h"
#include "shell/TutorialManager.h"
#include "tests/shell/front_door_fixture.h"

using namespace engine;
using namespace front_door_test;

namespace {

class TutorialTest : public FrontDoorFixture {
protected:
    void SetUp() override {
        FrontDoorFixture::SetUp();
        UserData::_tutorialIndex(0);  // a first run
    }
    void TearDown() override {
        ServiceSettings::Install({});
        FrontDoorFixture::TearDown();
    }

    // Boots a first run and ticks until the tutorial has taken over from the loading screen.
    TutorialManager* BootToTutorial() {
        Boot();
        EXPECT_TRUE(RunUntil([] { return TutorialManager::Running() != nullptr; }, 6));
        return TutorialManager::Running();
    }
    static TutorialManager* Tutorial() { return Arena() ? Arena()->_tutorialManager.Get() : nullptr; }
    static PlayerController* Pc() { return Arena()->_playerController.Get(); }
    static bool On(const Ref<GameObject>& o) { return o && o->ActiveInHierarchy(); }
    static std::string Text(const TutorialManager* t) { return t->_textTutorial->GetText(); }
    static Vec2 CentreOf(GameObject* obj) {
        const Rect r = obj->GetComponent<RectTransform>()->CanvasRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // A finger down (and kept down) at a canvas point.
    static void FingerDown(Vec2 canvas) {
        Input& in = Input::Instance();
        in.InjectMouseButton(MouseButton::Left, true, in.CanvasToWindow(canvas));
    }
    static void FingerUp(Vec2 canvas) {
        Input& in = Input::Instance();
        in.InjectMouseButton(MouseButton::Left, false, in.CanvasToWindow(canvas));
    }
    size_t Logged(const std::string& event) const { return _log.Count("Analytics event " + event); }
};

// ---- where the loading screen lands ----

class TutorialRoutingTest : public TutorialTest, public ::testing::WithParamInterface<int32_t> {};

// Only 1 means done: a tampered value is a first run too, and that tutorial can still be finished.
TEST_P(TutorialRoutingTest, TheLoadingScreenLandsInTheTutorialUntilTheProfileSaysItIsDone) {
    const bool tutorial = GetParam() != 1;
    UserData::_tutorialIndex(GetParam());
    Boot();
    Seconds(3.5);
    EXPECT_FALSE(HomeShown());
    EXPECT_EQ(TutorialManager::Running(), nullptr) << "nothing before the loading screen ends";
    Seconds(0.2);  // 3.7 s: the loading screen handed over at 3.6 s
    EXPECT_EQ(HomeShown(), !tutorial);
    EXPECT_EQ(TutorialManager::Running() != nullptr, tutorial);
    EXPECT_EQ(Arena()->_isPlaying, tutorial);
    if (!tutorial) return;
    TutorialManager* t = TutorialManager::Running();
    EXPECT_EQ(t->_currentStep, 0);
    EXPECT_FALSE(On(Arena()->_gameUI)) << "no clock, board or kill counter";
    EXPECT_TRUE(Arena()->_listBotPlayer.empty());
    Seconds(4.1);
    Key(KeyCode::Right);
    EXPECT_EQ(t->_currentStep, 2) << "the steps run whatever the stored value was";
}

INSTANTIATE_TEST_SUITE_P(Profiles, TutorialRoutingTest, ::testing::Values(0, 1, 7));

// ---- the steps ----

enum class Steer { FINGER, KEYS, PAD };

class TutorialStepsTest : public TutorialTest, public ::testing::WithParamInterface<Steer> {};

TEST_P(TutorialStepsTest, TheFourStepsRunInOrderAndHandOverToTheFirstMatch) {
    TutorialManager* t = BootToTutorial();
    ASSERT_NE(t, nullptr);
    PlayerController* pc = Pc();

    // Step 0: the intro, its text low on the screen, nothing to touch yet.
    EXPECT_EQ(Text(t), "Fight with other fish to become champion");
    EXPECT_FALSE(On(t->_joystick));
    EXPECT_FALSE(On(t->_btnBoost));
    EXPECT_FALSE(On(t->_mask));
    EXPECT_FALSE(pc->GetGameObject()->ActiveSelf()) << "the fish waits for the stick";
    EXPECT_EQ(t->_bgText->GetComponent<RectTransform>()->AnchoredPosition(), TutorialManager::TEXT_AT_INTRO);
    Seconds(1.1);
    EXPECT_TRUE(On(t->_slash)) << "the intro's cut";
    Key(KeyCode::Right);  // keys do nothing while the stick is hidden
    Seconds(2.6);         // 3.8 s into the tutorial
    EXPECT_EQ(t->_currentStep, 0);
    EXPECT_EQ(Logged("Tutorial_step_1"), 0u);

    // Step 1 at 4 s: the fish without steering, the stick highlighted, the dimming up.
    Seconds(0.3);
    ASSERT_EQ(t->_currentStep, 1);
    EXPECT_EQ(Text(t), "Move around with the joystick");
    EXPECT_TRUE(On(t->_joystick));
    EXPECT_TRUE(On(t->_flash));
    EXPECT_TRUE(On(t->_mask));
    EXPECT_FALSE(On(t->_btnBoost));
    EXPECT_FALSE(On(t->_fishAnim[0]));
    EXPECT_TRUE(pc->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(pc->_isInit);
    EXPECT_EQ(Logged("Tutorial_step_1"), 1u);
    Seconds(5);
    EXPECT_EQ(t->_currentStep, 1) << "step 1 waits for the stick however long it takes";

    // The stick, by the chosen hand, starts step 2: the fish steers from (0, 0), free.
    const Vec2 stick = CentreOf(t->_joystick->Children().front());
    Input& in = Input::Instance();
    switch (GetParam()) {
        case Steer::FINGER:
            FingerDown(stick);
            Frames(1);
            in.InjectMouseMove(in.CanvasToWindow(stick + Vec2{0, 120}));  // up
            break;
        case Steer::KEYS:
            in.InjectKey(KeyCode::Up, true);
            break;
        case Steer::PAD:
            in.InjectGamepadConnected(0, true);
            in.InjectGamepadAxis(0, GamepadAxis::LeftY, -1.0f);  // the stick pushed up
            break;
    }
    Frames(2);
    ASSERT_EQ(t->_currentStep, 2);
    EXPECT_TRUE(pc->_isInit);
    EXPECT_FALSE(On(t->_mask));
    EXPECT_FALSE(On(t->_flash));
    Seconds(0.5);
    const Vec2 swum = pc->GetTransform().Position().xy();
    EXPECT_GT(swum.y, 1.0f) << "steered up from the centre by the same hand";
    EXPECT_LT(std::abs(swum.x), 0.5f);

    // The boost does nothing before its button shows, 3 s into step 2.
    Key(KeyCode::Space);
    EXPECT_EQ(t->_currentStep, 2);
    EXPECT_FALSE(On(t->_btnBoost));
    Seconds(2.4);
    EXPECT_FALSE(On(t->_btnBoost)) << "not yet at 2.97 s";
    Seconds(0.1);
    ASSERT_TRUE(On(t->_btnBoost));
    EXPECT_EQ(Text(t), "Hold this button to move faster");
    EXPECT_TRUE(On(t->_mask));
    EXPECT_TRUE(On(t->_flash));

    // The boost ends step 2; the fish stops 2 s later with the closing word.
    if (GetParam() == Steer::FINGER) {
        FingerUp(stick + Vec2{0, 120});
        Frames(1);
        const Vec2 boost = CentreOf(t->_btnBoost.Get());
        FingerDown(boost);
        Frames(1);
        FingerUp(boost);
    } else if (GetParam() == Steer::PAD) {
        in.InjectGamepadButton(0, GamepadButton::South, true);
        Frames(1);
        in.InjectGamepadButton(0, GamepadButton::South, false);
    } else {
        in.InjectKey(KeyCode::Space, true);
        Frames(1);
        in.InjectKey(KeyCode::Space, false);
    }
    Frames(1);
    ASSERT_EQ(t->_currentStep, 3);
    EXPECT_FALSE(On(t->_mask));
    Seconds(1.9);
    EXPECT_TRUE(pc->_isInit);
    Seconds(0.2);
    EXPECT_FALSE(pc->_isInit) << "stopped 2 s after the boost";
    EXPECT_EQ(Text(t), "Amazing ! You will be the champion");
    EXPECT_FALSE(On(t->_joystick));
    EXPECT_FALSE(On(t->_btnBoost));
    EXPECT_FALSE(TutorialManager::IsTutorialDone());

    // 3 s more: done, and the play button's path to the first match.
    Seconds(3.0);
    EXPECT_TRUE(TutorialManager::IsTutorialDone());
    EXPECT_EQ(Logged("Tutorial_done"), 1u);
    EXPECT_EQ(TutorialManager::Running(), nullptr);
    EXPECT_FALSE(t->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Showing(Ui()->_matchMakingView.Get()));
    EXPECT_EQ(Logged("Game_start_arena"), 0u);
    ASSERT_TRUE(RunUntil([] { return MatchRunning(); }, 4));
    EXPECT_EQ(Logged("Game_start_arena"), 1u);
    EXPECT_FALSE(HomeShown()) << "the home screen never showed";

    // In the match the stick and the boost never call back into the tutorial.
    in.InjectKey(KeyCode::Up, false);
    in.InjectGamepadAxis(0, GamepadAxis::LeftY, 0);
    Frames(2);
    in.InjectKey(KeyCode::Left, true);
    Frames(2);
    Key(KeyCode::Space);
    EXPECT_EQ(t->_currentStep, 4);
    EXPECT_FALSE(t->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Logged("Tutorial_step_1"), 1u);
    in.InjectKey(KeyCode::Left, false);
}

INSTANTIATE_TEST_SUITE_P(ByHand, TutorialStepsTest, ::testing::Values(Steer::FINGER, Steer::KEYS, Steer::PAD),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Steer::FINGER:
                                     return std::string("Finger");
                                 case Steer::KEYS:
                                     return std::string("Keys");
                                 default:
                                     return std::string("Pad");
                             }
                         });

TEST_F(TutorialTest, TheFishHasNoShieldAndNothingElseSwimsInTheTutorial) {
    TutorialManager* t = BootToTutorial();
    ASSERT_NE(t, nullptr);
    Seconds(4.1);
    Input::Instance().InjectKey(KeyCode::Right, true);
    Frames(2);
    ASSERT_EQ(t->_currentStep, 2);
    EXPECT_EQ(Arena()->_player->_playerState, Config::PLAYER_STATE::ACTIVE);
    Seconds(3);
    EXPECT_TRUE(Arena()->_listBotPlayer.empty());
    EXPECT_EQ(Arena()->_botsSpawned, 0);
    Input::Instance().InjectKey(KeyCode::Right, false);
}

// ---- skipping ----

TEST_F(TutorialTest, EscapeOffersToSkipTimeWaitsBehindTheOfferAndASkipGoesHomeAsDone) {
    TutorialManager* t = BootToTutorial();
    ASSERT_NE(t, nullptr);
    Seconds(4.1);
    ASSERT_EQ(t->_currentStep, 1);
    TutorialSkipView* offer = Ui()->_tutorialSkipView.Get();

    // Escape opens the offer and time stops; Escape again (its close) goes back to the tutorial.
    Key(KeyCode::Escape);
    ASSERT_TRUE(RunUntil([offer] { return AtRest(offer); }, 1));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Key(KeyCode::Escape);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Seconds(0.5);
    EXPECT_FALSE(Showing(offer));
    EXPECT_EQ(TutorialManager::Running(), t);

    // P offers it too; under the offer the steps wait (step 2's boost button would show at 3 s).
    Input::Instance().InjectKey(KeyCode::Right, true);
    Frames(2);
    ASSERT_EQ(t->_currentStep, 2);
    Key(KeyCode::P);
    ASSERT_TRUE(RunUntil([offer] { return AtRest(offer); }, 1));
    Seconds(5);
    EXPECT_FALSE(On(t->_btnBoost));
    Press(offer->_btnSkip.Get());
    Input::Instance().InjectKey(KeyCode::Right, false);

    EXPECT_TRUE(TutorialManager::IsTutorialDone()) << "a skipped tutorial counts as done";
    EXPECT_EQ(TutorialManager::Running(), nullptr);
    EXPECT_FALSE(t->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(HomeShown());
    EXPECT_FALSE(Arena()->_isPlaying);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Logged("Tutorial_done"), 0u) << "skipped, not completed";
    EXPECT_TRUE(_log.Contains("Tutorial skipped"));
    Seconds(1);
    EXPECT_FALSE(Showing(offer));
    ASSERT_TRUE(PlayFromHome()) << "and the home screen plays as usual";
}

// ---- the banner ----

TEST_F(TutorialTest, TheBannerStaysHiddenForTheWholeTutorialWhenTheAdsStartLate) {
    ServiceSettings s;
    s.sdkInitDelay = 6.0f;  // the ads finish starting 6 s after the game scene: mid-tutorial
    s.bannerDelay = s.adLoadDelay = 0.1f;
    ServiceSettings::Install(s);
    Boot(true, [this] {
        BuildGameScene(*_engine, ArenaSceneOptions{});
        BuildServices();
        return true;
    });
    ASSERT_TRUE(RunUntil([] { return TutorialManager::Running() != nullptr; }, 6));
    LocalAdNetwork& net = LocalServices::Instance()->Ads();
    AdsManager* ads = AdsManager::Instance();
    EXPECT_FALSE(ads->_isInitAds);
    ASSERT_TRUE(RunUntil([ads] { return ads->_isInitAds; }, 8)) << "the ads started during the tutorial";
    TutorialManager* t = TutorialManager::Running();
    ASSERT_NE(t, nullptr);
    // Through every step and up to the end: never shown.
    Input::Instance().InjectKey(KeyCode::Right, true);
    bool everShown = false;
    for (int f = 0; f < 60 * 12 && TutorialManager::Running(); ++f) {
        if (t->_currentStep == 2 && On(t->_btnBoost)) Key(KeyCode::Space);
        Frames(1);
        if (TutorialManager::Running()) everShown = everShown || net.IsBannerVisible();
    }
    Input::Instance().InjectKey(KeyCode::Right, false);
    EXPECT_EQ(TutorialManager::Running(), nullptr) << "the tutorial ran to its end";
    EXPECT_FALSE(everShown);
    // The first match shows it as every match does.
    ASSERT_TRUE(RunUntil([] { return MatchRunning(); }, 4));
    EXPECT_TRUE(RunUntil([&net] { return net.IsBannerVisible(); }, 1));
}

TEST_F(TutorialTest, ABannerUpBeforeTheTutorialGoesAndComesBackAfterASkip) {
    ServiceSettings s;
    s.sdkInitDelay = s.bannerDelay = s.adLoadDelay = 0.05f;
    ServiceSettings::Install(s);
    Boot(true, [this] {
        BuildGameScene(*_engine, ArenaSceneOptions{});
        BuildServices();
        return true;
    });
    // The services live in the game scene, built a frame after the boot.
    const auto bannerShown = [] { return LocalServices::Instance()->Ads().IsBannerVisible(); };
    ASSERT_TRUE(RunUntil([this] { return _game->IsSceneLoaded(); }, 1));
    ASSERT_TRUE(RunUntil(bannerShown, 3)) << "up over the loading screen";
    ASSERT_FALSE(TutorialManager::Running());
    ASSERT_TRUE(RunUntil([] { return TutorialManager::Running() != nullptr; }, 6));
    EXPECT_FALSE(bannerShown());
    Key(KeyCode::Escape);
    ASSERT_TRUE(RunUntil([] { return AtRest(Ui()->_tutorialSkipView.Get()); }, 1));
    EXPECT_FALSE(bannerShown());
    Press(Ui()->_tutorialSkipView->_btnSkip.Get());
    ASSERT_TRUE(HomeShown());
    EXPECT_TRUE(RunUntil(bannerShown, 1));
}

// ---- the autopilot ----

TEST_F(TutorialTest, TheAutopilotSkipsTheTutorialAndPlaysThroughHomeAndMatchmaking) {
    Boot();
    auto* pilot = _game->GetGameObject()->AddComponent<FlowPilot>();
    pilot->_matches = 1;
    bool sawTutorial = false, sawHome = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            sawTutorial = sawTutorial || TutorialManager::Running();
            sawHome = sawHome || (sawTutorial && HomeShown());
            return MatchRunning() && !TutorialManager::Running();
        },
        12));
    EXPECT_TRUE(sawTutorial);
    EXPECT_TRUE(sawHome) << "skipped to the home screen, then play";
    EXPECT_TRUE(TutorialManager::IsTutorialDone());
    EXPECT_TRUE(_log.Contains("Tutorial skipped"));
    EXPECT_TRUE(pilot->_summaries.empty()) << "the tutorial is no match";
}

}  // namespace
