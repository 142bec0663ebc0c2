// The challenge screens in a real window under X, reached from the home screen's challenge button
// by taps and read back from screenshots: the list with its open and locked cards, the objective
// dialog over the waiting arena, the stage-complete banner and the won result, and the failed
// result after an interstitial. Without a DISPLAY the suite starts its own Xvfb; BLADEFIN_SHOTS=dir
// keeps the pictures.
#include <string>

#include "arena/ArenaManager.h"
#include "arena/match/Timer.h"
#include "challenge/ChallengeInfoView.h"
#include "challenge/ChallengeManager.h"
#include "challenge/ChallengeResultView.h"
#include "challenge/ItemChallenge.h"
#include "challenge/SelectChallengeView.h"
#include "challenge/StageCompleteView.h"
#include "core/UserData.h"
#include "engine/render/skeletal_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "progression/EndGameView.h"
#include "services/local/HouseAdView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalServices.h"
#include "tests/support/GameWindow.h"

using namespace test_support;
using engine::GameObject;
using engine::Vec2;

namespace {

bool Dark(Rgb c) {
    return Brightness(c) < 0.3;
}
bool White(Rgb c) {
    return c.r > 215 && c.g > 215 && c.b > 215;
}
bool Greenish(Rgb c) {
    return c.g > c.r + 30 && c.g > c.b + 20;
}
bool Reddish(Rgb c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}

class ChallengeWindowTest : public GameWindow {
protected:
    SelectChallengeView* List() const { return Ui()->_selectChallengeView.Get(); }
    ItemChallenge* Card(int c) const { return List()->_listChallenge.at(static_cast<size_t>(c)).Get(); }
    ChallengeInfoView* Info() const { return Ui()->_challengeInfoView.Get(); }
    ChallengeResultView* Result() const { return Ui()->_challengeResultView.Get(); }
    static ArenaManager* Arena() { return ArenaManager::Find(); }
    static ChallengeManager* Rules() { return ChallengeManager::Find(); }
    static bool Shown(const engine::Button* b) { return b && b->GetGameObject()->ActiveInHierarchy(); }
    // Whether the rim along a frame's left edge is gold.
    bool GoldBorder(const Picture& pic, const GameObject* frame) const {
        int gold = 0, n = 0;
        for (float y = 0.3f; y < 0.75f; y += 0.05f, ++n) {
            bool any = false;
            for (float x = 0.005f; x < 0.06f; x += 0.005f) {
                const Rgb c = At(pic, frame, {x, y});
                any = any || (c.r > 200 && c.g > 140 && c.b < 110);
            }
            gold += any ? 1 : 0;
        }
        return gold * 2 > n;
    }

    // Home, the challenge button, the list at rest.
    void OpenListFromHome() {
        BootToHome();
        ASSERT_TRUE(Ui()->_btnChallenge->ActiveInHierarchy()) << "the shipped switch shows the button";
        Tap(Ui()->_btnChallenge.Get());
        ASSERT_TRUE(RunUntil([this] { return AtRest(List()); }, 2));
    }
    // From the list: the card, then the objective dialog at rest.
    void OpenObjective(int c) {
        Tap(Card(c)->_button->GetGameObject());
        ASSERT_TRUE(RunUntil([this] { return AtRest(Info()); }, 2));
    }
    // The objective closed: the stage runs.
    void StartStage() {
        Tap(Info()->_btnClose->GetGameObject());
        ASSERT_TRUE(RunUntil([this] { return !Showing(Info()); }, 2));
        Seconds(1);
    }
    // Any interstitial on the way is watched and closed as a player closes it.
    bool RunUntilResult(double seconds) {
        return RunUntil(
            [this] {
                HouseAdView* ad = LocalServices::Instance()->Ads().View();
                if (ad && ad->IsOpen()) ad->OnClickClose();
                return AtRest(Result());
            },
            seconds);
    }
};

}  // namespace

TEST_P(ChallengeWindowTest, TheListFromTheHomeButtonShowsTheOpenChallengeAndLocksTheOthers) {
    UserData::Instance()->SetChallengeData(0, 3);
    OpenListFromHome();
    EXPECT_FALSE(Showing(Ui()->_endGameView.Get()));
    auto pic = Shot("challenge_list");
    ASSERT_TRUE(pic->Ok());
    ItemChallenge* open = Card(0);
    EXPECT_FALSE(open->_icLock->ActiveInHierarchy());
    EXPECT_EQ(open->_textProgressBar->GetText(), "30 %");
    // The bar is filled to its third: green at its start, the track past its middle.
    GameObject* bar = open->_progressBar->GetGameObject();
    EXPECT_TRUE(Greenish(At(*pic, bar, {0.1f, 0.5f})));
    EXPECT_FALSE(Greenish(At(*pic, bar, {0.8f, 0.25f})));
    EXPECT_GT(Share(*pic, open->_textProgressBar->GetGameObject(), White, 0.02f), 0.02) << "30 % is written";
    const double openLight = MeanBrightness(*pic, open->_button->GetGameObject());
    for (int c : {1, 2}) {
        SCOPED_TRACE("challenge " + std::to_string(c));
        GameObject* lock = Card(c)->_icLock.Get();
        ASSERT_TRUE(lock->ActiveInHierarchy());
        EXPECT_LT(MeanBrightness(*pic, Card(c)->_button->GetGameObject()), 0.8 * openLight)
            << "a locked card is darkened";
        GameObject* padlock = lock->FindChild("Padlock");
        ASSERT_NE(padlock, nullptr);
        EXPECT_GT(Share(*pic, padlock, [](Rgb p) { return Brightness(p) > 0.6; }), 0.1) << "its padlock";
    }
}

TEST_P(ChallengeWindowTest, TheObjectiveDialogWritesTheStageGoalOverTheWaitingArena) {
    OpenListFromHome();
    OpenObjective(0);
    EXPECT_FALSE(HomeShown());
    auto pic = Shot("challenge_objective");
    ASSERT_TRUE(pic->Ok());
    engine::Text* text = Info()->_textDescription.Get();
    EXPECT_EQ(text->GetText(), Rules()->_currentChallengeStage.info);
    EXPECT_GT(Share(*pic, text->GetGameObject(), Dark, 0.02f), 0.02) << "the goal is written on the panel";
    // The mask darkens the arena round the panel.
    EXPECT_LT(Brightness(pic->At({2, static_cast<float>(pic->Height()) / 2})), 0.45);
    EXPECT_EQ(Arena()->_botsSpawned, 0) << "nothing moves until it is closed";
}

TEST_P(ChallengeWindowTest, AWonStageShowsTheBannerThenTheResultWithTheNextStage) {
    OpenListFromHome();
    OpenObjective(0);
    StartStage();
    Rules()->_challengeType = Config::CHALLENGE_TYPE::TIME;
    Arena()->_matchTimer->StartTimer(1);
    StageCompleteView* banner = Ui()->_stageCompleteView.Get();
    ASSERT_TRUE(RunUntil([banner] { return Showing(banner); }, 3));
    Seconds(StageCompleteView::ANIMATION_DELAY + 0.6);
    auto shown = Shot("stage_complete");
    ASSERT_TRUE(shown->Ok());
    EXPECT_GT(
        Share(*shown, banner->_animation->GetGameObject(), [](Rgb c) { return c.r > 200 && c.g > 140; }),
        0.05)
        << "the golden banner plays";

    ASSERT_TRUE(RunUntilResult(5));
    ChallengeResultView* r = Result();
    auto pic = Shot("challenge_won");
    ASSERT_TRUE(pic->Ok());
    EXPECT_EQ(r->_textResult->GetText(), ChallengeResultView::TEXT_WON);
    EXPECT_EQ(r->_textProgress->GetText(), "1/10");
    EXPECT_TRUE(Shown(r->_btnNextStage.Get()));
    EXPECT_FALSE(Shown(r->_btnReplay.Get()));
    EXPECT_FALSE(Shown(r->_btnSkip.Get()));
    EXPECT_GT(Share(*pic, r->_textResult->GetGameObject(), White, 0.02f), 0.02) << "the title is written";
    // Nothing else is written on the title's ribbon (a shadow of the first title, say).
    for (GameObject* part : r->_textResult->GetGameObject()->Parent()->Children()) {
        auto* t = part->GetComponent<engine::Text>();
        if (t && part->ActiveInHierarchy()) {
            EXPECT_EQ(t->GetText(), ChallengeResultView::TEXT_WON) << part->Name();
        }
    }
    // The frame's captions read on it.
    for (const char* caption : {"LbReward", "LbLegendary"})
        EXPECT_GT(Share(*pic, r->_icResult->GetGameObject()->FindChild(caption), Dark, 0.02f), 0.02)
            << caption;
    EXPECT_GT(Share(*pic, r->_btnNextStage->GetGameObject(), Greenish), 0.3);
    EXPECT_GT(Share(*pic, r->_textObjective->GetGameObject(), Dark, 0.02f), 0.02) << "the objective";
    EXPECT_TRUE(GoldBorder(*pic, r->_icResult->GetGameObject())) << "the gold frame of a win";
    // The reward weapon is drawn on its frame.
    GameObject* reward = r->_imgReward->GetGameObject();
    EXPECT_GT(Share(*pic, reward, [](Rgb c) { return Brightness(c) > 0.7; }), 0.02);
    // Next plays the following stage: its objective opens.
    Tap(r->_btnNextStage->GetGameObject());
    ASSERT_TRUE(RunUntil([this] { return AtRest(Info()); }, 2));
    EXPECT_EQ(Rules()->_stageIndex, 1);
}

TEST_P(ChallengeWindowTest, AFailedStageShowsTheResultWithReplayAndSkip) {
    OpenListFromHome();
    OpenObjective(0);
    StartStage();
    Rules()->_challengeType = Config::CHALLENGE_TYPE::FISH;
    Arena()->_matchTimer->StartTimer(1);
    ASSERT_TRUE(RunUntilResult(8));
    ChallengeResultView* r = Result();
    auto pic = Shot("challenge_failed");
    ASSERT_TRUE(pic->Ok());
    EXPECT_EQ(r->_textResult->GetText(), ChallengeResultView::TEXT_FAILED);
    EXPECT_EQ(r->_textProgress->GetText(), "0/10");
    EXPECT_TRUE(Shown(r->_btnReplay.Get()));
    EXPECT_TRUE(Shown(r->_btnSkip.Get()));
    EXPECT_FALSE(Shown(r->_btnNextStage.Get()));
    EXPECT_FALSE(Arena()->_gameUI->ActiveInHierarchy()) << "no frozen HUD under the result";
    EXPECT_GT(Share(*pic, r->_btnReplay->GetGameObject(), Greenish), 0.3);
    EXPECT_GT(Share(*pic, r->_textResult->GetGameObject(), White, 0.02f), 0.02);
    for (const char* caption : {"LbReward", "LbLegendary"})
        EXPECT_GT(Share(*pic, r->_icResult->GetGameObject()->FindChild(caption), Dark, 0.02f), 0.02)
            << caption;
    // The reward on the plain frame, not the gold one of a win.
    EXPECT_EQ(r->_icResult->Sprite(), r->_listFrameResult[0]);
    EXPECT_FALSE(GoldBorder(*pic, r->_icResult->GetGameObject()));
    Tap(r->_btnHome->GetGameObject());
    ASSERT_TRUE(RunUntil([] { return HomeShown(); }, 2));
    Seconds(1);
    EXPECT_GT(Share(*Shot("home_after_challenge"), Ui()->_btnChallenge.Get(), Reddish), 0.2)
        << "home again, its challenge button at hand";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ChallengeWindowTest, ::testing::Values(Vec2{1280, 720}, Vec2{640, 360}),
                         WindowSizeName);
