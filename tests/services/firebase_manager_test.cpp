// Analytics and remote configuration: events buffered until the service is ready and sent in order,
// the play-time events, the nine remote keys applied after every read, odd values read safely, and a
// failed fetch that keeps the defaults instead of switching everything off.
#include <fstream>
#include <string>
#include <vector>

#include "services/AndroidNotifications.h"
#include "services/local/LocalNotifications.h"
#include "services/local/LocalRemoteConfig.h"
#include "services_fixture.h"
#include "tests/support/TempFolder.h"

using namespace services_test;

namespace {

// Builds the service scene with chosen settings, then steps it until the manager is ready or has
// counted enough remote reads. The tests look straight at the managers' fields, the recorded
// events and the log. Settings go in before Build, while the clock, focus and network state are
// changed on the current device, before or after it as a test needs. Tests that play a second run
// destroy the local services and build again inside the same test.
class FirebaseTest : public ServicesFixture {
protected:
    // A values file of our own for the remote configuration.
    std::string Values(const std::string& json) {
        // Each call writes the same values.json, so a later call replaces the earlier contents.
        // The temporary stream closes at the end of its statement, so the text is on disk before
        // the path is returned.
        const auto path = folder.Path() / "values.json";
        std::ofstream(path) << json;
        return path.string();
    }
    ServiceSettings WithValues(const std::string& path) {
        ServiceSettings s = QuickSettings();
        s.remoteConfigPath = path;
        return s;
    }
    bool Read(int count = 1) {
        // The count is a total since the build: after a first read, Read() returns at once, and
        // waiting for a second one takes Read(2).
        return Until([&] { return firebase->RemoteReadCount() >= count; }, 5);
    }
    test_support::TempFolder folder{"firebase"};
};

}  // namespace

TEST_F(FirebaseTest, EventsLoggedBeforeReadyGoOutOnceInOrderBeforeLaterOnes) {
    ServiceSettings s = QuickSettings();
    // Holds readiness back long enough for the three events below to be logged first.
    s.dependencyCheckDelay = 1;
    Build(s);
    for (const char* e : {"Game_start_arena", "start_level_003", "Player_died_arena_fish"})
        firebase->LogEvent(e);
    EXPECT_EQ(firebase->_tempEvent.size(), 3u);
    EXPECT_TRUE(Analytics().EventNames().empty());
    ASSERT_TRUE(Until([&] { return firebase->_isReady; }, 2));
    firebase->LogEvent("Game_lose_arena");
    EXPECT_TRUE(firebase->_tempEvent.empty());
    const std::vector<std::string> want = {"Game_start_arena", "start_level_003", "Player_died_arena_fish",
                                           "Game_lose_arena"};
    auto names = Analytics().EventNames();
    std::erase(names, "ad_impression");  // the banner's, whenever it comes
    EXPECT_EQ(names, want);
}

TEST_F(FirebaseTest, EveryEventIsOneJsonLineInTheDataFolder) {
    ServiceSettings s = QuickSettings();
    s.dataFolder = folder.Path();
    s.adsFill = 0;  // no impressions in the way
    Build(s);
    ASSERT_TRUE(Until([&] { return firebase->_isReady; }, 2));
    // A fixed clock makes the line's text exact: month 7, day 3 comes out as 07/03/2025.
    engine::Device::Current().SetNow(engine::MakeLocalTime(2025, 7, 3, 18, 5, 9));
    firebase->LogEvent("Leaderboard_click");
    std::ifstream in(s.AnalyticsLogPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, so events the services logged earlier do not matter.
    EXPECT_EQ(lines.back(),
              R"({"time":"07/03/2025 18:05:09","kind":"event","name":"Leaderboard_click","params":{}})");
    std::ostringstream printed;
    ASSERT_TRUE(LocalAnalytics::Print(s.AnalyticsLogPath(), printed));
    EXPECT_NE(printed.str().find("07/03/2025 18:05:09  event  Leaderboard_click\n"), std::string::npos);
}

TEST_F(FirebaseTest, PlayTimeEventsCountRealTimeFromReadiness) {
    Build();
    ASSERT_TRUE(Until([&] { return firebase->_isReady; }, 2));
    // Scaled time now stands still, so events that still arrive must be counted in unscaled time.
    engine::Time::SetTimeScale(0);
    const double seconds[] = {120, 300, 600, 1200, 1800};
    double at = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(FirebaseManager::PLAY_TIME_EVENTS[i]);
        // Stops half a second short of each mark, then steps past it. For 120 that is 119.5 and
        // 120.5; for 300 the step is 300 - 120.5 - 0.5 = 179, reaching 299.5.
        Seconds(seconds[i] - at - 0.5);
        EXPECT_TRUE(RecordsNamed(FirebaseManager::PLAY_TIME_EVENTS[i]).empty());
        Seconds(1);
        EXPECT_EQ(RecordsNamed(FirebaseManager::PLAY_TIME_EVENTS[i]).size(), 1u);
        at = seconds[i] + 0.5;
    }
}

TEST_F(FirebaseTest, TheShippedValuesSwitchTheChallengeWheelAndLeaderboardOn) {
    Build(WithValues(ShippedRemoteConfig().string()));
    engine::GameObject* challenge = engine.CreateGameObject("BtnChallenge");
    // Set before the read is awaited, so that applying the values has a button to switch.
    ui->_btnChallenge = challenge;
    ASSERT_TRUE(Read());
    EXPECT_TRUE(log.Contains("ActivateAsync remote config success"));
    EXPECT_TRUE(firebase->_enabledChallenge);
    EXPECT_TRUE(firebase->_enabledDailyReward);
    EXPECT_TRUE(firebase->_enabledLeaderBoard);
    EXPECT_TRUE(challenge->ActiveSelf());
    EXPECT_EQ(ads->_adInterIntervalTime, 30);
    EXPECT_FALSE(ads->_canShowAdResume);
}

TEST_F(FirebaseTest, RemoteValuesAreReadSafely) {
    struct Row {
        const char* what;
        const char* json;
        int interval;
        bool challenge;
        bool warned;
    };
    // Unusable numbers fall back to 30 with a warning, among them 1e12, which is beyond a 32-bit
    // int. A key missing from a successful fetch is a different case: it reads as 0 or false and
    // gives no warning.
    const Row rows[] = {
        {"a fraction is truncated", R"({"ad_interval": 45.9, "enabled_challenge": true})", 45, true, false},
        {"a number in a string", R"({"ad_interval": "12", "enabled_challenge": "true"})", 12, true, false},
        {"negative", R"({"ad_interval": -5, "enabled_challenge": 1})", 30, true, true},
        {"not a number", R"({"ad_interval": "NaN", "enabled_challenge": "yes"})", 30, false, true},
        {"text", R"({"ad_interval": "soon", "enabled_challenge": [1]})", 30, false, true},
        {"too large", R"({"ad_interval": 1e12})", 30, false, true},
        {"never delivered", R"({})", 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A warning left from the previous row would otherwise count for this one.
        log.Clear();
        // Drops the pointer from the previous build. Read dereferences it, so Build has to set it
        // again first.
        firebase = nullptr;
        Build(WithValues(Values(row.json)), false);
        ASSERT_TRUE(Read());
        EXPECT_EQ(ads->_adInterIntervalTime, row.interval);
        EXPECT_EQ(firebase->_enabledChallenge, row.challenge);
        EXPECT_EQ(log.Contains("Velquor => remote value"), row.warned);
        engine::Destroy(services._local->GetGameObject());
        Frames(1);
    }
}

TEST_F(FirebaseTest, AFirstOfflineStartKeepsTheDefaultsAndALaterFetchBringsTheButtonsBack) {
    engine::Device::Current().SetForceOffline(true);
    Build(WithValues(ShippedRemoteConfig().string()));
    engine::GameObject* challenge = engine.CreateGameObject("BtnChallenge");
    ui->_btnChallenge = challenge;
    // The count rises after a failed fetch too, because the values are read and applied either
    // way. Only the log tells success from failure.
    ASSERT_TRUE(Read());
    EXPECT_TRUE(log.Contains("remote config fetch failed (the device is offline)"));
    EXPECT_FALSE(log.Contains("ActivateAsync remote config success")) << "a failure is not a success";
    // The table's defaults: the interval, the connectivity check and the reminders stay on.
    EXPECT_EQ(ads->_adInterIntervalTime, 30);
    EXPECT_TRUE(firebase->_enabledOfflinePlay);
    EXPECT_TRUE(firebase->_enabledNoti4h);
    EXPECT_TRUE(firebase->_enabledNoti24h);
    EXPECT_FALSE(firebase->_enabledChallenge);
    EXPECT_FALSE(challenge->ActiveSelf());
    // Reminders still go out when the player leaves.
    engine::Device::Current().SetFocus(false);
    // Two pending reminders match the two switches checked above.
    EXPECT_EQ(LocalServices::Instance()->Notifications().Pending().size(), 2u);
    engine::Device::Current().SetFocus(true);

    // Back online, the check-internet dialog's fetch.
    engine::Device::Current().SetForceOffline(false);
    firebase->GetRemoteConfig();
    ASSERT_TRUE(Read(2));
    EXPECT_TRUE(firebase->_enabledChallenge);
    EXPECT_TRUE(challenge->ActiveSelf()) << "shown again without a restart";
}

TEST_F(FirebaseTest, AFailedFetchAfterAGoodOneKeepsTheActivatedValuesAcrossRuns) {
    // 50 differs from the default of 30, so a kept value cannot be mistaken for the default.
    ServiceSettings s = WithValues(Values(R"({"ad_interval": 50, "enabled_rating": true})"));
    s.dataFolder = folder.Path();
    Build(s);
    ASSERT_TRUE(Read());
    EXPECT_EQ(ads->_adInterIntervalTime, 50);
    engine::Destroy(services._local->GetGameObject());
    Frames(1);

    // The next run starts offline: the kept values are read again.
    engine::Device::Current().SetForceOffline(true);
    Build(s, false);
    ASSERT_TRUE(Read());
    // The values file still holds 50, so this check is what rules out a second successful fetch as
    // its source.
    EXPECT_TRUE(log.Contains("fetch failed"));
    EXPECT_EQ(ads->_adInterIntervalTime, 50);
    EXPECT_TRUE(firebase->_enabledRating);
}

TEST_F(FirebaseTest, AnUnavailableServiceKeepsEveryEventBufferedAndFetchesNothing) {
    ServiceSettings s = WithValues(ShippedRemoteConfig().string());
    s.analyticsAvailable = false;
    Build(s);
    firebase->LogEvent("Tutorial_step_1");
    // Nothing is expected to happen, so there is no condition to wait for and a fixed time is
    // stepped instead.
    Seconds(3);
    EXPECT_FALSE(firebase->_isReady);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: 2"));
    // Must hold before front() is called, which is undefined on an empty container.
    ASSERT_FALSE(firebase->_tempEvent.empty());
    EXPECT_EQ(firebase->_tempEvent.front().name, "Tutorial_step_1");
    EXPECT_TRUE(Analytics().EventNames().empty());
    // The shipped values would switch the challenge on, so the flag staying false below also shows
    // that nothing was applied.
    EXPECT_EQ(LocalServices::Instance()->RemoteConfig().FetchCount(), 0);
    EXPECT_FALSE(firebase->_enabledChallenge);
}
