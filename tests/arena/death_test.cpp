// Deaths in a match: the bones and sushi every death leaves, the kill-cam of the player's fish, the
// revive offer and its two endings, and the extra life of a fish model that has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arena/ArenaManager.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Match.h"
#include "arena/match/Timer.h"
#include "arena/pickups/FishSlices.h"
#include "arena/pickups/Sushi.h"
#include "arena_fixture.h"
#include "core/PlayerInfoManager.h"
#include "progression/EndGameView.h"
#include "services/AdsManager.h"
#include "services/ServicesScene.h"
#include "services/local/HouseAdView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"
#include "shell/Popups/ReviveView.h"
#include "shell/UIManager.h"

using namespace arena_test;
using engine::Vec2;
using S = Config::PLAYER_STATE;

namespace {

// Starts matches with two bots and raises the deaths by hand as PLAYER_KILL events, so the arena's
// own handling does the rest: slow motion, hiding the fish, the revive offer, and then the return
// or the loss. The tests step the engine in pieces whose sums put each check just before or just
// after a moment of that sequence. ReadyAds and WatchAd supply a rewarded advertisement with short
// times from the local services. The remaining helpers place fish and count what lies on the arena
// or was heard.
class DeathTest : public ArenaSceneFixture {
protected:
    void SetUp() override {
        ArenaSceneFixture::SetUp();
        // Called for its effect, with popLimit written after it so that the 2 stands. Two bots are
        // what Start waits for and what the check on the size of _listBotPlayer expects.
        PlayerInfoManager::Instance()->GetBotInfoQueue();
        PlayerInfoManager::Instance()->_currentBotBehaviour.popLimit = 2;
        _log.Clear();
    }
    void TearDown() override {
        // Installed settings outlive a single test, so the defaults go back in before the scene is
        // taken down.
        ServiceSettings::Install({});
        ArenaSceneFixture::TearDown();
    }

    // The platform services with a rewarded ad loaded. Without them no ad is ever ready.
    void ReadyAds() {
        ServiceSettings s;
        // 0.05 s for the start and 0.05 s for loading both fit into the 0.2 s run below. The
        // settings are installed before BuildServices, so the services start with them.
        s.sdkInitDelay = s.adLoadDelay = s.bannerDelay = 0.05f;
        s.rewardedSeconds = s.interstitialSeconds = 0.5f;
        ServiceSettings::Install(s);
        BuildServices();
        RunReal(0.2);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(AdsManager::Instance()->CheckAdsReward());
    }
    // Watches the rewarded ad on screen to the end and closes it.
    void WatchAd() {
        HouseAdView* view = LocalServices::Instance()->Ads().View();
        ASSERT_TRUE(view->IsOpen());
        // Just over the 0.5 s that ReadyAds sets for an advertisement, so closing it afterwards
        // counts as having watched it.
        RunReal(0.55);
        view->OnClickClose();
    }

    // The seconds are real ones: at the kill-cam's time scale of 0.15, one second here is 0.15 s
    // of game time.
    void RunReal(double seconds) { _engine->RunSeconds(seconds); }
    void Start() {
        _arena->InitArena();
        RunReal(0.8);  // both bots seated
    }
    // A seat, not a fixed fish: a dead bot leaves the list and its replacement joins it, so the
    // same index can give another fish later.
    Player* Bot(int i) { return _arena->_listBotPlayer[static_cast<size_t>(i)].Get(); }
    // The body is moved along with the transform, as a body left at the old place could pull the
    // fish back at the next physics step.
    static void Place(Player* fish, Vec2 at) {
        fish->GetTransform().SetPosition({at.x, at.y, 0});
        if (auto* body = fish->GetComponent<engine::Rigidbody2D>()) body->SetPosition(at);
    }
    void KillMe(Player* killer) {
        // Drops the shield from the match start or from a revive, so the fish dies from an
        // ordinary state.
        _me->SetPlayerState(S::ACTIVE);
        EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, _me, killer);
    }
    template <class T>
    int CountUnderPlayers() const {
        int n = 0;
        // Objects already marked for destruction can still be children until the frame is over, so
        // they are not counted.
        for (engine::GameObject* child : _arena->_parentPlayer->Children())
            if (child->GetComponent<T>() && !child->IsDestroyPending()) ++n;
        return n;
    }
    ReviveView* Revive() const { return UIManager::Instance()->_reviveView.Get(); }
    bool ReviveOpen() const { return Revive() && Revive()->GetGameObject()->ActiveSelf(); }
    int Sounds(const char* clip) const {
        const auto s = SoundsPlayed();
        return static_cast<int>(std::count(s.begin(), s.end(), clip));
    }
};

// Sushi drops if the player made the kill or the victim dies in view; otherwise there are only
// bones. It is 3 pieces, or 5 for a boss or a model scaled above 0.81, where exactly 0.81 still
// gives 3. A mirrored model goes by the size of its scale, so -0.9 gives 5 and -0.5 gives 3.
TEST_F(DeathTest, EveryDeathLeavesBonesAndSushiOnlyWhereTheyMatter) {
    struct Row {
        const char* what;
        Vec2 at;        // where the victim dies, from the camera's centre
        bool byPlayer;  // else another bot made the kill
        bool boss;
        float modelScale;  // 0: as it is; negative: mirrored, facing left
        int sushi;
    };
    const Row rows[] = {
        {"off screen, bot kill", {30, 18}, false, false, 0, 0},
        {"off screen, player kill", {30, 18}, true, false, 0, 3},
        {"on screen, bot kill", {1, 1}, false, false, 0, 3},
        {"on screen, big fish", {1, 1}, false, false, 0.9f, 5},
        {"just at 0.81", {1, 1}, false, false, 0.81f, 3},
        {"big fish facing left", {1, 1}, false, false, -0.9f, 5},
        {"small fish facing left", {1, 1}, false, false, -0.5f, 3},
        {"off screen boss, player kill", {30, 18}, true, true, 0, 5},
    };
    Start();
    _arena->_matchTimer->StopTimer();  // the rows outlast the first arena events: no boss joins in
    // Each row runs for more than 4.6 s, so the shield is made long enough to outlast them all; a
    // death of the player's fish would slow the match down.
    _me->_maxShieldTime = 1e6f;
    _me->SetPlayerState(S::PROTECTED);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Player* victim = Bot(0);
        Player* other = Bot(1);
        victim->_isBoss = row.boss;
        Place(victim, _arena->_camera->GetTransform().Position().xy() + row.at);
        // Earlier drops may be eaten meanwhile: count from none.
        for (engine::GameObject* child : _arena->_parentPlayer->Children())
            if (child->GetComponent<Sushi>()) engine::Destroy(child);
        Tick();
        // After the frame, whose steering sets the mirror by the heading.
        if (row.modelScale != 0) {
            auto& t = victim->_controller->_model->GetTransform();
            // The sign goes into x alone: -0.9 becomes (-0.9, 0.9), a mirrored fish that still
            // stands upright.
            t.SetLocalScale({row.modelScale, std::fabs(row.modelScale), 1});
        }
        const int bones = CountUnderPlayers<FishSlices>();
        const int sushi = 0;
        EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, victim,
                                                  row.byPlayer ? _me : other);
        EXPECT_EQ(CountUnderPlayers<FishSlices>(), bones + 1) << "the bones come at once";
        EXPECT_EQ(CountUnderPlayers<Sushi>(), sushi) << "the sushi waits 0.1 s";
        // Past the 0.1 s wait, yet short enough that a passing fish has little time to eat the
        // drop before it is counted.
        RunReal(0.15);
        EXPECT_EQ(CountUnderPlayers<Sushi>(), sushi + row.sushi);
        RunReal(4.5);  // the replacement takes the dead bot's place
        ASSERT_EQ(_arena->_listBotPlayer.size(), 2u);
    }
}

TEST_F(DeathTest, KillCamSlowsTheMatchThenOffersTheRevive) {
    Start();
    KillMe(Bot(0));
    EXPECT_EQ(_me->_playerState, S::KILLED);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.15f);
    // The physics step shrinks with the time scale, so the slowed match keeps its number of steps
    // per real second and moves smoothly.
    EXPECT_NEAR(engine::Time::FixedDeltaTime(), FRAME * 0.15f, 1e-6f);
    const float clockAt = _arena->_matchTimer->_timeLeft;
    _arena->OnClickPause();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.15f) << "no pause during the kill-cam";

    // Real time since the death: hidden at 1.05 s, full speed again at 1.6 s, the offer open at
    // 2.6 s. The speed climbs back over 0.5 s, so at 1.05 s it is still below 1.
    RunReal(1.05);
    EXPECT_FALSE(_me->GetGameObject()->ActiveSelf()) << "hidden after 1 s of real time";
    EXPECT_LT(engine::Time::TimeScale(), 1.0f);
    RunReal(0.55);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "back to speed over 0.5 s";
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), ArenaManager::DEFAULT_FIXED_DELTATIME);
    EXPECT_FALSE(ReviveOpen());
    RunReal(1.0);
    ASSERT_TRUE(ReviveOpen());
    EXPECT_TRUE(_arena->_isPlaying);
    EXPECT_EQ(_arena->_matchTimer->_timeLeft, clockAt) << "the clock stood still";
    EXPECT_TRUE(_arena->_isAllowPause);
}

TEST_F(DeathTest, RevivingByAdvertisementContinuesTheSameMatchAfterThreeTwoOne) {
    ReadyAds();
    Start();
    // Set before the death so that they can be found unchanged after the revive, which must go on
    // with the same fish and score.
    _me->_totalKill = 4;
    _me->_playerInfo->score = 250;
    KillMe(Bot(0));
    RunReal(2.7);
    ASSERT_TRUE(ReviveOpen());
    const float clockAt = _arena->_matchTimer->_timeLeft;
    Revive()->OnClickRevive();
    EXPECT_FALSE(_arena->_isPlayerRevived) << "not before the ad was watched";
    WatchAd();
    EXPECT_TRUE(_arena->_isPlayerRevived);
    EXPECT_TRUE(_me->GetGameObject()->ActiveSelf());
    EXPECT_EQ(_me->_totalKill, 4);
    EXPECT_EQ(_me->_playerInfo->score, 250);
    ASSERT_TRUE(_arena->_resumeBlock);
    EXPECT_TRUE(_arena->_resumeBlock->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "held still for the countdown";
    // The countdown takes 3 s of real time while game time stands still, so 3.1 s see it through.
    RunReal(3.1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(_arena->_resumeBlock->ActiveSelf());
    EXPECT_EQ(_me->_playerState, S::PROTECTED);
    RunReal(1.0);
    EXPECT_LT(_arena->_matchTimer->_timeLeft, clockAt) << "the clock runs again";
    EXPECT_TRUE(_arena->_isPlaying);

    // A second death: no second offer, straight to the loss.
    _log.Clear();
    KillMe(Bot(0));
    RunReal(2.7);
    // The one revive of this match is used up, so the same 2.7 s that led to the offer before now
    // end in the loss.
    EXPECT_FALSE(ReviveOpen());
    EXPECT_FALSE(_arena->_isPlaying);
    EXPECT_TRUE(_log.Contains("Game_lose_arena"));
    // An interstitial first, then the results.
    EXPECT_FALSE(UIManager::Instance()->_endGameView->GetGameObject()->ActiveSelf());
    RunReal(0.55);
    LocalServices::Instance()->Ads().View()->OnClickClose();
    EXPECT_TRUE(UIManager::Instance()->_endGameView->GetGameObject()->ActiveSelf()) << "the results";
}

TEST_F(DeathTest, TheBannerComesWithTheMatchAndStaysAwayOnTheWayToASecondLoss) {
    ReadyAds();
    AdsManager* ads = AdsManager::Instance();
    // Hidden by hand first, so a shown banner after Start can only come from the match start.
    ads->ShowBannerAd(false);
    Start();
    EXPECT_TRUE(ads->_bannerAdState) << "the match start shows the banner";
    KillMe(Bot(0));
    RunReal(2.7);
    ASSERT_TRUE(ReviveOpen());
    EXPECT_FALSE(ads->_bannerAdState) << "the revive offer hides it";
    Revive()->OnClickRevive();
    WatchAd();
    EXPECT_TRUE(ads->_bannerAdState) << "back in the match";
    RunReal(4.1);

    _log.Clear();
    KillMe(Bot(0));
    RunReal(2.7);
    const auto& lines = _log.Lines();
    const auto lose = std::find_if(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.text.find("Game_lose_arena") != std::string::npos;
    });
    ASSERT_NE(lose, lines.end());
    // The search stops at the loss line, because a banner request after it would be no fault of
    // the kill-cam.
    EXPECT_TRUE(std::none_of(lines.begin(), lose, [](const engine::LogLine& l) {
        return l.text.find("Request Show banner ad") != std::string::npos;
    })) << "the kill-cam goes straight to the loss";
}

TEST_F(DeathTest, WithoutAnAdvertisementTheCountdownRunsOutIntoTheLoss) {
    Start();
    KillMe(Bot(0));
    RunReal(2.7);
    ASSERT_TRUE(ReviveOpen());
    SharedAudio().Silent()->ClearHistory();
    // ReadyAds was not called, so there is no advertisement to show. The click must neither close
    // the offer nor end the match.
    Revive()->OnClickRevive();
    EXPECT_TRUE(ReviveOpen());
    EXPECT_TRUE(_arena->_isPlaying);
    // Long enough for the offer's own countdown to reach its end.
    RunReal(5.2);
    EXPECT_FALSE(_arena->_isPlaying);
    EXPECT_EQ(Sounds("lose"), 1);
    EXPECT_TRUE(_log.Contains("Game_lose_arena"));
    const MatchSummary s = SummariseMatch(*_arena, 1);
    EXPECT_TRUE(s.finished);
    EXPECT_FALSE(s.won);
}

TEST_F(DeathTest, ALostLifeComesBackWhereItVanishedAfterTwoRealSeconds) {
    Start();
    // Away from the centre, so coming back at this spot cannot be mistaken for a return to a
    // starting place.
    Place(_me, {2, -1});
    _me->_life = 2;
    // At half speed the 2.1 real seconds below are only 1.05 s of game time, so a wait in game
    // time would leave the fish hidden at the second look.
    engine::Time::SetTimeScale(0.5f);  // real time, not game time
    _arena->HandlePlayerLife();
    EXPECT_EQ(_me->_life, 1);
    EXPECT_FALSE(_me->GetGameObject()->ActiveSelf());
    RunReal(1.9);
    EXPECT_FALSE(_me->GetGameObject()->ActiveSelf());
    RunReal(0.2);
    EXPECT_TRUE(_me->GetGameObject()->ActiveSelf());
    EXPECT_EQ(_me->_playerState, S::PROTECTED);
    const Vec2 at = _me->GetTransform().Position().xy();
    EXPECT_NEAR(at.x, 2, 0.3f);
    EXPECT_NEAR(at.y, -1, 0.3f);
    EXPECT_FALSE(_arena->_isPlayerRevived) << "a life loss makes the advertisement revive available again";
    ASSERT_TRUE(_arena->_resumeBlock);
    // No 3-2-1 here, in contrast to the revive by advertisement.
    EXPECT_FALSE(_arena->_resumeBlock->ActiveSelf());
}

}  // namespace
