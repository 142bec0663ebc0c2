// The games service: sign-in by setting, the first-sign-in fish with its dialog and the
// leaderboard, the deferral during a match, score submission, and the board after three matches.
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Match.h"
#include "core/UserData.h"
#include "progression/UnlockView.h"
#include "services/PlayServicesManager.h"
#include "services/local/LeaderboardView.h"
#include "services/local/LocalGamesService.h"
#include "services_fixture.h"

using namespace services_test;

namespace {

// Drives sign-in through PlayServicesManager and checks what follows in the profile, the popups
// and the local games service. A successful first sign-in sets the connected flag, unlocks fish
// 18, and shows the dialog and the leaderboard, or holds those two back while a match is on.
// Scores go through the same manager to a board stored as JSON in the preferences. Each test must
// call Build before the helpers, which reach into the objects it creates, and SignIn waits longer
// than the 0.3 s sign-in delay of the quick settings.
class PlayServicesTest : public ServicesFixture {
protected:
    LocalGamesService& Games() { return LocalServices::Instance()->Games(); }
    PlayServicesManager* Play() { return services._playServices; }
    bool UnlockShown() { return ui->_unlockView && ui->_unlockView->GetGameObject()->ActiveSelf(); }
    bool BoardShown() { return Games().View()->IsOpen(); }
    void SignIn() {
        Play()->InitPlayService();
        Seconds(0.5);
    }
};

}  // namespace

TEST_F(PlayServicesTest, TheFirstSignInGivesFishEighteenShowsItAndOpensTheLeaderboard) {
    Build();
    // Both starting values are checked so that the changes after SignIn can only come from it.
    ASSERT_EQ(UserData::_isConnectGGS(), 0);
    EXPECT_EQ(UserData::UnlockStateAt(UserData::_fishUnlockStatus(), 18), 0);
    SignIn();
    EXPECT_EQ(UserData::_isConnectGGS(), 1);
    EXPECT_EQ(UserData::UnlockStateAt(UserData::_fishUnlockStatus(), 18), 1);
    EXPECT_TRUE(UnlockShown());
    EXPECT_TRUE(ui->_unlockView->_isShowOnly);
    EXPECT_TRUE(BoardShown());
    EXPECT_TRUE(log.Contains("=====> Login GGPS success!!!!"));
    EXPECT_EQ(log.Count("GGPS_connect_success"), 1u);

    // The next start signs in by itself and grants nothing.
    Games().View()->OnClickHide();
    // Both popups are closed by hand, so finding either one open later would mean a second reward.
    ui->_unlockView->GetGameObject()->SetActive(false);
    engine::Destroy(services._local->GetGameObject());
    Frames(1);
    // The fish is locked again while the connected flag stays at 1, which separates the two: the
    // grant must follow the flag, not the state of the fish.
    UserData::Instance()->SetFishUnlockStatus(18, 0);  // so a second grant would show
    // The UI manager from the first Build is kept; only the services are made anew.
    // InitPlayService is not called this time.
    Build(QuickSettings(), false);
    Seconds(0.5);
    EXPECT_TRUE(LocalServices::Instance()->Games().IsAuthenticated()) << "signed in at start";
    EXPECT_EQ(UserData::UnlockStateAt(UserData::_fishUnlockStatus(), 18), 0);
    EXPECT_FALSE(UnlockShown());
    EXPECT_FALSE(LocalServices::Instance()->Games().View()->IsOpen());
    // The event is logged at each successful sign-in, unlike the reward, which comes once.
    EXPECT_EQ(log.Count("GGPS_connect_success"), 2u);
}

TEST_F(PlayServicesTest, AFailedOrOfflineSignInOnlyShowsTheToast) {
    for (SignInMode mode : {SignInMode::FAIL, SignInMode::OFFLINE}) {
        SCOPED_TRACE(ServiceSettings::Name(mode));
        ServiceSettings s = QuickSettings();
        s.signIn = mode;
        Build(s);
        SignIn();
        EXPECT_EQ(UserData::_isConnectGGS(), 0);
        EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Failed to connect to your google play account"});
        Seconds(0.7);  // past the toast gate
        Play()->ShowLeaderBoardUI();
        EXPECT_EQ(ToastTexts().back(), "Leaderboard not availabled");
        // A score submitted while signed out is dropped, so the board stays empty.
        Play()->SubmitHighScoreGGPS(500);
        EXPECT_TRUE(Games().Board("HighScore").empty()) << "not kept for later";
        // Services and UI both go, because the next pass's Build creates a new pair and toasts
        // left on the old UI would mix with its own.
        engine::Destroy(services._local->GetGameObject());
        engine::Destroy(ui->GetGameObject());
        Seconds(3);
    }
    // An "ok" sign-in on a device without network fails the same way.
    engine::Device::Current().SetForceOffline(true);
    Build();
    SignIn();
    EXPECT_EQ(UserData::_isConnectGGS(), 0);
}

TEST_F(PlayServicesTest, ASignInDuringAMatchWaitsForTheHomeScreenToShowItsReward) {
    Build();
    engine::GameObject* home = engine.CreateGameObject("MainView");
    ui->_mainView = home;
    home->SetActive(false);
    ArenaManager* arena = engine.CreateGameObject("ArenaManager")->AddComponent<ArenaManager>();
    // Must be set before SignIn, since the choice between showing and deferring is made when the
    // sign-in answers.
    arena->_isPlaying = true;
    SignIn();
    EXPECT_EQ(UserData::_isConnectGGS(), 1);
    EXPECT_EQ(UserData::UnlockStateAt(UserData::_fishUnlockStatus(), 18), 1) << "the fish at once";
    EXPECT_FALSE(UnlockShown());
    EXPECT_FALSE(BoardShown());
    EXPECT_TRUE(Play()->HasDeferredReward());
    // The end of the match is not enough: the home object is still inactive, so five frames pass
    // with nothing shown. Once it is active, a single frame releases the reward.
    arena->_isPlaying = false;
    Frames(5);
    EXPECT_FALSE(UnlockShown()) << "the results come first";
    home->SetActive(true);
    Frames(1);
    EXPECT_TRUE(UnlockShown());
    EXPECT_TRUE(BoardShown());
    EXPECT_FALSE(Play()->HasDeferredReward());
}

TEST_F(PlayServicesTest, TheBoardKeepsTheTenBestScoresBestFirstAndSurvivesABadEntry) {
    Build();
    SignIn();
    engine::Device::Current().SetNow(engine::MakeLocalTime(2025, 3, 14, 9, 0));
    // Twelve scores for ten places: 20 and 10 fall off, while the two equal 900s each keep a row.
    for (int s : {100, 900, 300, 900, 50, 700, 20, 800, 600, 400, 500, 10}) Play()->SubmitHighScoreGGPS(s);
    const auto board = Games().Board("HighScore");
    ASSERT_EQ(board.size(), 10u);
    std::vector<int64_t> scores;
    for (const auto& e : board) scores.push_back(e.score);
    EXPECT_EQ(scores, (std::vector<int64_t>{900, 900, 800, 700, 600, 500, 400, 300, 100, 50}));
    EXPECT_EQ(board[0].date, "03/14/2025 09:00:00");

    // Writes the stored text directly, which Board reads afresh. Only the first entry is usable:
    // "lots" is not a number and 7 is not an object, hence two dropped entries in the log.
    engine::Prefs::Current().SetString("Leaderboard_HighScore",
                                       R"([{"score":5,"date":"x"},{"score":"lots"},7])");
    EXPECT_EQ(Games().Board("HighScore").size(), 1u);
    EXPECT_EQ(log.Count("cannot be read; dropped"), 2u);
    engine::Prefs::Current().SetString("Leaderboard_HighScore", "not a board");
    EXPECT_TRUE(Games().Board("HighScore").empty());
    // A submission over unreadable text starts a new board instead of failing.
    Play()->SubmitHighScoreGGPS(42);
    EXPECT_EQ(Games().Board("HighScore").size(), 1u);
}

// Whole matches on the shipped content, signed in: every ending posts its score.
TEST_F(PlayServicesTest, TheLeaderboardScreenAfterThreeMatchesListsTheirScoresWithDates) {
    ArenaSceneOptions options;
    options.match = true;
    options.autoplay = true;
    BuildArenaScene(engine, options);
    ServiceSettings s = QuickSettings();
    s.adsFill = 0;  // no interstitial in between
    // BuildArenaScene has already made a UI manager, so Build must not add another; the existing
    // one is looked up below.
    Build(s, false);
    ui = UIManager::Find();
    ASSERT_NE(ui, nullptr);
    SignIn();
    ASSERT_TRUE(Games().IsAuthenticated());
    // The first sign-in opened the board. Closing it makes the later IsOpen check depend on
    // ShowLeaderBoardUI.
    Games().View()->OnClickHide();
    engine::Device::Current().SetNow(engine::MakeLocalTime(2025, 6, 1, 20, 15));
    std::vector<int> scores;
    for (uint32_t seed : {3u, 4u, 5u}) scores.push_back(PlayMatch(engine, seed).score);
    PlayServicesManager::Instance()->ShowLeaderBoardUI();
    LeaderboardView* view = Games().View();
    ASSERT_TRUE(view->IsOpen());
    ASSERT_EQ(view->ShownRows(), 3u);
    // Sorting through reverse iterators gives descending order, matching the board.
    std::sort(scores.rbegin(), scores.rend());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Ranks count from 1, and the row shows the date without the time.
        EXPECT_EQ(view->RowTexts(i),
                  (std::vector<std::string>{std::to_string(i + 1), std::to_string(scores[i]), "06/01/2025"}));
    }
}
