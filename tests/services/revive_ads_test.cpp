// The revive offer against every way an advertisement can fail: with no fill, a failed load or a
// failed display it never hangs, it ends in the loss when the time runs out, and it still revives
// once an ad can be watched again.
#include <string>

#include "arena/ArenaManager.h"
#include "services_fixture.h"
#include "shell/Popups/ReviveView.h"

using namespace services_test;

namespace {

struct Failure {
    const char* what;
    float fill;
    AdsFail fail;
};

class ReviveAdsTest : public ServicesFixture, public ::testing::WithParamInterface<Failure> {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        ServiceSettings s = QuickSettings();
        s.adsFill = GetParam().fill;
        s.adsFail = GetParam().fail;
        Build(s);
        arena = engine.CreateGameObject("ArenaManager")->AddComponent<ArenaManager>();
        view = ui->_reviveView.Get();
        Seconds(0.5);  // the SDK is up and the first load has answered
        ui->ShowReviveView();
        Seconds(0.4);
        log.Clear();
    }
    bool Open() const { return view->GetGameObject()->ActiveSelf(); }
    size_t Losses() const { return log.Count("Game_lose_arena"); }
    // The failure, as the player meets it: the revive button does not bring the fish back.
    void TapIntoTheFailure() {
        view->OnClickRevive();
        Seconds(0.3);
        EXPECT_FALSE(arena->_isPlayerRevived);
        EXPECT_FALSE(AdOpen());
        EXPECT_TRUE(Open());
        EXPECT_TRUE(view->_isCountDown) << "the countdown goes on";
        EXPECT_FALSE(ads->_isShowingAds);
    }

    ArenaManager* arena = nullptr;
    ReviveView* view = nullptr;
};

}  // namespace

TEST_P(ReviveAdsTest, TheTimeRunsOutIntoTheLoss) {
    TapIntoTheFailure();
    Seconds(5);
    EXPECT_FALSE(view->_isCountDown);
    EXPECT_EQ(Losses(), 1u);
    EXPECT_FALSE(arena->_isPlayerRevived);
    Seconds(1);
    EXPECT_FALSE(Open());
}

TEST_P(ReviveAdsTest, AnAdThatCanBeWatchedAgainStillRevives) {
    TapIntoTheFailure();
    LocalServices::Instance()->_settings.adsFill = 1;
    LocalServices::Instance()->_settings.adsFail = AdsFail::NONE;
    ASSERT_TRUE(Until([&] { return ads->CheckAdsReward(); }, 2.5)) << "the retry or the reload finds one";
    ASSERT_TRUE(Open());
    view->OnClickRevive();
    ASSERT_TRUE(Until([&] { return AdOpen(); }, 1));
    Seconds(3.05);
    EXPECT_TRUE(arena->_isPlayerRevived);
    EXPECT_FALSE(Open());
    TapClose();
    Seconds(6);
    EXPECT_EQ(Losses(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, ReviveAdsTest,
                         ::testing::Values(Failure{"NoFill", 0, AdsFail::NONE},
                                           Failure{"LoadFails", 1, AdsFail::LOAD},
                                           Failure{"DisplayFails", 1, AdsFail::SHOW}),
                         [](const auto& info) { return std::string(info.param.what); });
