// The services behind the home screen, booted as the game boots: the remote switches on the home
// buttons, the leaderboard button and the sign-in dialog, the check-internet dialog's fetch, and a
// first start without network, and a game controller under a full-screen ad or the leaderboard.
#include <string>
#include <vector>

#include "core/UserData.h"
#include "progression/DailyRewardView.h"
#include "progression/UnlockView.h"
#include "services/FirebaseManager.h"
#include "services/PlayServicesManager.h"
#include "services/ServicesScene.h"
#include "services/local/LeaderboardView.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalGamesService.h"
#include "services/local/LocalRemoteConfig.h"
#include "services/local/LocalServices.h"
#include "services/local/PlatformUI.h"
#include "services/local/ServiceSettings.h"
#include "services_fixture.h"
#include "shell/MenuFocus.h"
#include "shell/Popups/ConnectGGSView.h"
#include "shell/Popups/SettingView.h"
#include "shell/Popups/Toast.h"
#include "tests/shell/front_door_fixture.h"
#include "tests/support/TempFolder.h"

namespace {

// Boots the whole game with the services in its scene and works it from outside, by pressing
// buttons and injecting pad input. A test picks its settings, BootWithServices installs them and
// returns once the home screen is up and the first remote read is done, and the test then steps
// frames until dialogs, sign-in or ads reach the expected state. Results are read from the UI, the
// saved user data and the recorded events. The installed settings are shared state, so they are
// reset after each test.
class HomeServicesTest : public front_door_test::FrontDoorFixture {
protected:
    void TearDown() override {
        ServiceSettings::Install({});
        FrontDoorFixture::TearDown();
    }
    // The game as main builds it: the game scene, then the services in it.
    void BootWithServices(ServiceSettings s = services_test::QuickSettings()) {
        // An empty path means the shipped values; a test that set its own file keeps it.
        if (s.remoteConfigPath.empty()) s.remoteConfigPath = services_test::ShippedRemoteConfig().string();
        // BuildServices takes no arguments, so the settings have to be installed before the boot
        // callback runs it.
        ServiceSettings::Install(s);
        Boot(true, [this] {
            BuildGameScene(*_engine, ArenaSceneOptions{});
            BuildServices();
            return true;
        });
        ASSERT_TRUE(RunUntil([] { return HomeShown(); }, 10));
        // The home screen can be up before the remote values have arrived, and the tests check
        // buttons that those values switch.
        ASSERT_TRUE(RunUntil([] { return FirebaseManager::Instance()->RemoteReadCount() > 0; }, 5));
        Frames(30);
    }
    // An empty reference counts as off.
    static bool On(const engine::Ref<engine::GameObject>& b) { return b && b->ActiveSelf(); }
    static LocalGamesService& Games() { return LocalServices::Instance()->Games(); }
    static std::vector<std::string> Events() { return LocalServices::Instance()->Analytics().EventNames(); }
    void Pad(engine::GamepadButton b) {
        // Press and release each get their own frame, so that two calls in a row are seen as two
        // separate presses.
        engine::Input::Instance().InjectGamepadButton(0, b, true);
        Frames(1);
        engine::Input::Instance().InjectGamepadButton(0, b, false);
        Frames(1);
    }
    static MenuFocus* Focus() { return Ui()->GetGameObject()->GetComponent<MenuFocus>(); }
    static bool Logged(const std::string& name) {
        // Finds the name anywhere in the record; neither its position nor how often it occurs
        // matters.
        const auto e = Events();
        return std::find(e.begin(), e.end(), name) != e.end();
    }
};

}  // namespace

TEST_F(HomeServicesTest, TheShippedSwitchesShowTheChallengeWheelAndLeaderboardButtons) {
    BootWithServices();
    EXPECT_TRUE(On(Ui()->_btnChallenge));
    EXPECT_TRUE(On(_game->_btnDailyReward));
    EXPECT_TRUE(On(_game->_btnLeaderBoard));
}

TEST_F(HomeServicesTest, TheWheelButtonOpensTheLuckyWheelWhileTheRemoteSwitchAllowsIt) {
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        // Each pass needs a fresh boot. The framework has already run SetUp once, so the first
        // pass takes that one down too, and the last SetUp is matched by the framework's own
        // TearDown.
        TearDown();
        SetUp();
        // Lives until the end of the pass, so the file is still there when the boot reads it.
        test_support::TempFolder folder("wheel-switch");
        ServiceSettings s = services_test::QuickSettings();
        s.remoteConfigPath = folder
                                 .Write("remote.json", std::string("{\"enabled_daily_reward\": ") +
                                                           (enabled ? "true" : "false") + "}")
                                 .string();
        BootWithServices(s);
        EXPECT_EQ(On(_game->_btnDailyReward), enabled);
        // With the switch off there is no button to press, so the pass ends here.
        if (!enabled) continue;
        Press(_game->_btnDailyReward.Get());
        DailyRewardView* wheel = Ui()->_dailyRewardView.Get();
        ASSERT_TRUE(RunUntil([&] { return AtRest(wheel); }, 2));
        EXPECT_EQ(Ui()->TopmostDialog(), wheel);
    }
}

TEST_F(HomeServicesTest, TheLeaderboardButtonSignsInThroughItsDialogAndTheFirstSignInPays) {
    BootWithServices();
    Press(_game->_btnLeaderBoard.Get());
    ConnectGGSView* connect = Ui()->_connectGGSView.Get();
    ASSERT_TRUE(RunUntil([&] { return AtRest(connect); }, 2));
    Press(connect->_btnConnect.Get());
    // Checked right after the press, while the sign-in is still under way; its result only arrives
    // in the wait below.
    EXPECT_TRUE(connect->IsConnecting());
    ASSERT_TRUE(RunUntil([] { return UserData::_isConnectGGS() == 1; }, 2));
    // The first sign-in pays with a fish, whose unlock state goes to 1 in the saved data.
    EXPECT_EQ(UserData::UnlockStateAt(UserData::_fishUnlockStatus(), PlayServicesManager::GGPS_REWARD_FISH),
              1);
    EXPECT_TRUE(Showing(Ui()->_unlockView.Get()));
    EXPECT_TRUE(Ui()->_unlockView->_isShowOnly);
    EXPECT_TRUE(Games().View()->IsOpen()) << "the leaderboard opens";
    Seconds(1);
    EXPECT_FALSE(Showing(connect)) << "the dialog closed itself";
    // One press on the button logs both the first-click event and the ordinary one. The order of
    // the four is not checked.
    for (const char* e :
         {"Leaderboard_click_1st", "Leaderboard_click", "Leaderboard_connect", "GGPS_connect_success"})
        EXPECT_TRUE(Logged(e)) << e;

    // Signed in: the button goes straight to the board.
    Games().View()->OnClickHide();
    Ui()->_unlockView->OnClickHide();
    Seconds(1);
    Press(_game->_btnLeaderBoard.Get());
    Frames(2);
    EXPECT_TRUE(Games().View()->IsOpen());
    EXPECT_FALSE(Showing(connect));
}

TEST_F(HomeServicesTest, AFailedSignInBringsTheConnectButtonBack) {
    ServiceSettings s = services_test::QuickSettings();
    s.signIn = SignInMode::FAIL;
    BootWithServices(s);
    Press(_game->_btnLeaderBoard.Get());
    ConnectGGSView* connect = Ui()->_connectGGSView.Get();
    ASSERT_TRUE(RunUntil([&] { return AtRest(connect); }, 2));
    Press(connect->_btnConnect.Get());
    ASSERT_TRUE(connect->IsConnecting());
    ASSERT_TRUE(RunUntil([&] { return !connect->IsConnecting(); }, 2));
    EXPECT_TRUE(Showing(connect)) << "still open, ready for another try";
    EXPECT_EQ(UserData::_isConnectGGS(), 0);
    std::vector<std::string> toasts;
    // Toasts are direct children of the UI manager's object. Those already waiting to be destroyed
    // are skipped, and comparing the whole list demands exactly one live toast with this text.
    for (engine::GameObject* ch : Ui()->GetGameObject()->Children())
        if (auto* t = ch->GetComponent<Toast>(); t && !ch->IsDestroyPending())
            toasts.push_back(t->_text->GetText());
    EXPECT_EQ(toasts, std::vector<std::string>{"Failed to connect to your google play account"});
}

TEST_F(HomeServicesTest, AFirstStartOfflineKeepsTheDefaultsAndTheCheckInternetDialogFetchesOnceBackOnline) {
    // Set before the boot, so that the very first fetch already fails.
    engine::Device::Current().SetForceOffline(true);
    BootWithServices();
    FirebaseManager* firebase = FirebaseManager::Instance();
    EXPECT_TRUE(_log.Contains("remote config fetch failed"));
    EXPECT_TRUE(firebase->_enabledOfflinePlay) << "the connectivity check stays on";
    EXPECT_EQ(AdsManager::Instance()->_adInterIntervalTime, 30) << "no interstitial after every match";
    EXPECT_FALSE(On(Ui()->_btnChallenge)) << "the table's default";
    // Kept as a baseline, so the check below counts only the fetch that the dialog causes.
    const int fetches = LocalServices::Instance()->RemoteConfig().FetchCount();

    engine::Device::Current().SetForceOffline(false);
    Ui()->ShowCheckInternet();
    Popup* dialog = Ui()->_checkInternetView.Get();
    ASSERT_TRUE(RunUntil([&] { return AtRest(dialog); }, 2));
    dialog->OnClickHide();
    // Hiding the dialog starts exactly one fetch at once. Its values come later, hence the wait
    // for a second read; the failed one at boot was the first.
    EXPECT_EQ(LocalServices::Instance()->RemoteConfig().FetchCount(), fetches + 1);
    ASSERT_TRUE(RunUntil([&] { return firebase->RemoteReadCount() >= 2; }, 3));
    EXPECT_TRUE(On(Ui()->_btnChallenge)) << "back without a restart";
    EXPECT_TRUE(On(_game->_btnLeaderBoard));
}

TEST_F(HomeServicesTest, AFullScreenAdOrTheLeaderboardTakesThePadFromTheDialogUnderIt) {
    using engine::GamepadButton;
    struct Case {
        const char* name;
        std::function<void()> open;
        bool closeAtOnce;  // an interstitial offers its close only after its countdown
        GamepadButton closeBy;
    };
    // The lambdas run only at c.open(), so the table can be built before the boot creates the
    // managers they use. South and East both occur, so closing is tried with two different pad
    // buttons.
    const Case cases[] = {
        {"interstitial", [] { AdsManager::Instance()->ShowAdsInterstitial([] {}); }, false,
         GamepadButton::South},
        {"rewarded", [] { AdsManager::Instance()->ShowAdsRewarded([] {}, [] {}); }, true,
         GamepadButton::East},
        {"leaderboard", [] { Games().ShowLeaderboardUI("HighScore"); }, true, GamepadButton::South},
    };
    BootWithServices();
    engine::Input::Instance().InjectGamepadConnected(0, true);
    Ui()->ShowSettingView();
    SettingView* settings = Ui()->_settingView.Get();
    ASSERT_TRUE(RunUntil([&] { return AtRest(settings); }, 2));
    Pad(GamepadButton::DPadLeft);  // the pad drives
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pad on the settings' sound switch, under the screen about to open.
        Focus()->Focus(settings->_tgSound.Get());
        Frames(1);
        ASSERT_EQ(Focus()->Focused(), settings->_tgSound.Get());
        ASSERT_TRUE(Focus()->HighlightVisible());
        // Both ads must be loaded before a case opens its screen, also after an earlier pass has
        // shown one.
        ASSERT_TRUE(RunUntil(
            [] {
                return AdsManager::Instance()->CheckAdsInter() && AdsManager::Instance()->CheckAdsReward();
            },
            5));
        c.open();
        ASSERT_TRUE(RunUntil([] { return PlatformUI::TopmostScreen().root != nullptr; }, 2));
        Frames(1);
        // A copy from just after opening; its root is compared later to show that the same screen
        // is still up.
        const PlatformUI::Screen screen = PlatformUI::TopmostScreen();
        EXPECT_EQ(Focus()->Scope(), screen.root);
        EXPECT_EQ(Focus()->Focused(), nullptr) << "nothing under the screen keeps the focus";
        if (!c.closeAtOnce) {
            // Nothing to press yet: the pad reaches nothing, under the ad or on it.
            for (const GamepadButton b : {GamepadButton::DPadUp, GamepadButton::South, GamepadButton::East})
                Pad(b);
            EXPECT_EQ(Focus()->Focused(), nullptr);
            EXPECT_EQ(PlatformUI::TopmostScreen().root, screen.root) << "still open";
            // Outlasts the rest of the countdown, after which the close button is offered.
            Seconds(2.1);
        }
        // Asked for again instead of taken from the copy above, since an interstitial had no close
        // button when that was made.
        engine::Button* close = PlatformUI::TopmostScreen().close;
        ASSERT_NE(close, nullptr);
        Pad(GamepadButton::DPadDown);  // the first press shows the focus
        EXPECT_EQ(Focus()->Focused(), close);
        ASSERT_TRUE(Focus()->HighlightVisible());
        EXPECT_EQ(Focus()->Highlight()->Parent(), close->GetGameObject())
            << "the frame is on the close button";
        EXPECT_EQ(UserData::_isEnableSound(), 1) << "the switch under the screen was never pressed";
        Pad(c.closeBy);
        EXPECT_EQ(PlatformUI::TopmostScreen().root, nullptr) << "closed by the pad";
        // Gives the focus time to return to the settings dialog.
        Frames(2);
        EXPECT_TRUE(AtRest(settings)) << "the dialog under it stays open";
        EXPECT_EQ(Focus()->Scope(), settings->GetGameObject());
        // Checked once more after closing, because the closing press itself must not reach the
        // switch either.
        EXPECT_EQ(UserData::_isEnableSound(), 1);
    }
}
