// The platform screens in a real window under X: an interstitial, a rewarded ad and the
// leaderboard screen, each read back from a screenshot and checked in a few regions. Without a
// DISPLAY the suite starts its own Xvfb. With BLADEFIN_SHOTS=dir the screenshots are kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "services/AdsManager.h"
#include "services/PlayServicesManager.h"
#include "services/ServicesScene.h"
#include "services/local/HouseAdView.h"
#include "services/local/LeaderboardView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalGamesService.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"
#include "shell/PopupTemplates.h"
#include "shell/UIManager.h"
#include "tests/support/GameWindow.h"

using namespace engine;
using test_support::Rgb;

namespace {

// A strongly coloured pixel: one of the cards' bright frames.
bool Vivid(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 80;
}

bool Dark(Rgb c) {
    return c.r < 40 && c.g < 40 && c.b < 60;
}

class PlatformScreens : public test_support::WindowFixture<> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (NoDisplay()) return;
        UseShippedContent();
        ServiceSettings s;
        s.sdkInitDelay = s.adLoadDelay = s.bannerDelay = s.signInDelay = 0.05f;
        s.adShowDelay = 0.05f;
        ServiceSettings::Install(s);
    }
    void TearDown() override {
        if (NoDisplay()) return;
        ServiceSettings::Install({});
        PutBackContent();
        WindowFixture::TearDown();
    }

    // The window, the dialogs and the services; ads loaded.
    void Open() {
        OpenWindow(_engine, test_support::WindowOptions({1280, 720}));
        if (HasFatalFailure()) return;
        PopupTemplates::BuildUIManager(CreateCanvas("Canvas"));
        BuildServices();
        Frames(30);
        ASSERT_TRUE(AdsManager::Instance()->CheckAdsInter());
    }
    HouseAdView* View() { return LocalServices::Instance()->Ads().View(); }

    Engine _engine{5};
    AudioSystem _audio{_engine, AudioBackendKind::Silent};
};

}  // namespace

TEST_F(PlatformScreens, AnInterstitialCoversTheGameWithItsCardAndAClosedCountdown) {
    Open();
    AdsManager::Instance()->ShowAdsInterstitial(nullptr);
    Frames(3);
    ASSERT_TRUE(View()->IsOpen());
    const auto early = Shot("interstitial");
    ASSERT_TRUE(early->Ok());
    EXPECT_TRUE(Dark(early->AtCanvas(20, 20))) << "the backdrop over the game";
    EXPECT_TRUE(Dark(early->AtCanvas(1900, 1060)));
    const Rgb frame = early->AtCanvas(300, 800);  // the card's frame, lower left
    EXPECT_TRUE(Vivid(frame)) << frame.r << "," << frame.g << "," << frame.b;
    EXPECT_GT(frame.r, frame.b + 60) << "the first interstitial is the challenge card";
    const Rgb panel = early->AtCanvas(1550, 440);  // the light text panel, its top right corner
    EXPECT_GT(panel.r + panel.g + panel.b, 600);
    EXPECT_TRUE(Dark(early->AtCanvas(1830, 70))) << "no close button while the countdown runs";

    _engine.RunSeconds(5.1);
    Frames(2);
    const auto later = Shot("interstitial_close");
    EXPECT_FALSE(Dark(later->AtCanvas(1830, 70))) << "the close button once the countdown is over";
}

TEST_F(PlatformScreens, ARewardedAdShowsItsCardWithTheCloseButtonFromTheStart) {
    Open();
    AdsManager* ads = AdsManager::Instance();
    ASSERT_TRUE(ads->CheckAdsReward());
    ads->ShowAdsRewarded(nullptr, nullptr);
    Frames(3);
    ASSERT_TRUE(View()->IsOpen());
    const auto shot = Shot("rewarded");
    ASSERT_TRUE(shot->Ok());
    EXPECT_TRUE(Dark(shot->AtCanvas(20, 540)));
    EXPECT_FALSE(Dark(shot->AtCanvas(1830, 70))) << "the close button";
    const Rgb frame = shot->AtCanvas(300, 800);
    EXPECT_TRUE(Vivid(frame)) << frame.r << "," << frame.g << "," << frame.b;
    EXPECT_EQ(View()->_lbCountdown->GetText(), "Reward in 10");
}

TEST_F(PlatformScreens, TheLeaderboardListsTheBestScoresWithTheirDates) {
    Open();
    Device::Current().SetNow(MakeLocalTime(2025, 3, 14, 18, 30));
    LocalGamesService& games = LocalServices::Instance()->Games();
    games.Authenticate();
    Frames(10);
    ASSERT_TRUE(games.IsAuthenticated());
    for (int score : {350, 1200, 800}) PlayServicesManager::Instance()->SubmitHighScoreGGPS(score);
    AdsManager::Instance()->ShowBannerAd(false);
    PlayServicesManager::Instance()->ShowLeaderBoardUI();
    Frames(3);
    const auto shot = Shot("leaderboard");
    ASSERT_TRUE(shot->Ok());
    LeaderboardView* board = games.View();
    ASSERT_EQ(board->ShownRows(), 3u);
    EXPECT_EQ(board->RowTexts(0), (std::vector<std::string>{"1", "1200", "03/14/2025"}));
    EXPECT_TRUE(Dark(shot->AtCanvas(20, 540))) << "the backdrop";
    // Rows from 200 canvas units above the panel's centre (20 below the screen's), 68 apart.
    const Rgb first = shot->AtCanvas(960 - 470, 560 - 200);  // the first row's left end: gold
    EXPECT_GT(first.r, first.b + 60) << first.r << "," << first.g << "," << first.b;
    const Rgb third = shot->AtCanvas(960 - 470, 560 - 200 + 2 * 68);  // a plain row: pale
    EXPECT_GT(third.b, 200);
    EXPECT_GT(third.r + third.g + third.b, 600);
}
