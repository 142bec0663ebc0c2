// Advertising through the house-ad network: the interval and resume rules, the retry back-off,
// rewarded ads paying then closing, display failures, the banner strip, the paid-impression event
// and the game's audio during a full-screen ad.
#include <cmath>
#include <string>
#include <vector>

#include "services/AppOpenAdManager.h"
#include "services_fixture.h"

using namespace services_test;
using engine::Time;

namespace {

class AdsTest : public ServicesFixture {
protected:
    // Ready means that both ad formats are loaded and the remote settings have been read. A fatal
    // assertion in here ends only this helper, not the test that called it.
    void BuildReady(ServiceSettings s = QuickSettings()) {
        Build(s);
        // The remote read sets the interval: the tests set theirs after it.
        ASSERT_TRUE(Until(
            [&] { return ads->CheckAdsInter() && ads->CheckAdsReward() && firebase->RemoteReadCount() > 0; },
            5))
            << "ads never loaded";
    }
    // Shows an interstitial, lets its countdown run out and closes it.
    void WatchInterstitial(int* callbacks) {
        ads->ShowAdsInterstitial([callbacks] { ++*callbacks; });
        ASSERT_TRUE(Until([&] { return AdOpen(); }, 1));
        // The remaining time is asked of the open ad, so the helper works for whatever countdown
        // the settings give; the small extra puts the close safely after its end.
        Seconds(Net().View()->TimeLeft() + 0.05);
        TapClose();
    }
    // Counts log lines since the start of the test, so a check compares the number before and
    // after a request.
    size_t Eligible() const { return log.Count("af_inters_ad_eligible"); }
};

}  // namespace

TEST_F(AdsTest, TheFirstInterstitialShowsAndTheNextWaitsForTheIntervalInRealTime) {
    BuildReady();
    ads->_adInterIntervalTime = 10;
    int done = 0;
    WatchInterstitial(&done);
    EXPECT_EQ(done, 1) << "the callback runs when the ad closes";
    EXPECT_FALSE(ads->AdTimeValid());
    // A loaded ad must be waiting before the next request. Otherwise the refusal below could come
    // from a missing ad and not from the interval.
    ASSERT_TRUE(Until([&] { return ads->CheckAdsInter(); }, 2)) << "a new one loads after the close";

    // Within the interval: no ad, no eligibility event, the callback at once.
    const size_t eligible = Eligible();
    Time::SetTimeScale(0);  // paused: the interval counts on
    Seconds(5);
    // The callback has to run before this call returns, because the game goes on from it when no
    // ad is shown.
    ads->ShowAdsInterstitial([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(AdOpen());
    EXPECT_EQ(Eligible(), eligible);

    // Together with the five seconds above this makes 10.1, just over the interval of 10.
    Seconds(5.1);
    EXPECT_TRUE(ads->AdTimeValid()) << "ten seconds of real time, at time scale 0 " << ads->CountDownTime()
                                    << " " << ads->_adInterIntervalTime;
    ads->ShowAdsInterstitial([&] { ++done; });
    EXPECT_EQ(done, 2) << "waits for the ad";
    EXPECT_TRUE(Until([&] { return AdOpen(); }, 1));
}

TEST_F(AdsTest, AnInterstitialCanOnlyBeClosedOnceItsCountdownHasRunOut) {
    BuildReady();
    int done = 0;
    ads->ShowAdsInterstitial([&] { ++done; });
    ASSERT_TRUE(Until([&] { return AdOpen(); }, 1));
    EXPECT_FALSE(AdView()->_btnClose->GetGameObject()->ActiveSelf());
    EXPECT_EQ(AdView()->_lbCountdown->GetText(), "Close in 2");
    // The handler is called directly, since the hidden button can't be pressed. The countdown must
    // therefore be enforced in the handler as well as by hiding the button.
    AdView()->OnClickClose();
    EXPECT_TRUE(AdOpen()) << "too early";
    Seconds(2.05);
    EXPECT_TRUE(AdView()->_btnClose->GetGameObject()->ActiveSelf());
    // The end of the countdown only allows closing; the callback still waits for the player to
    // close the ad.
    EXPECT_EQ(done, 0);
    TapClose();
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(AdOpen());
    EXPECT_FALSE(ads->_isShowingAds);
    EXPECT_FALSE(ads->_isShowAdsInter);
}

TEST_F(AdsTest, TheResumeAdFollowsItsRulesAndBlocksTheNextInterstitial) {
    BuildReady();
    // Long enough that the interval is still running when the interstitial is requested after the
    // resume ad.
    ads->_adInterIntervalTime = 30;
    engine::Device& device = engine::Device::Current();
    // Switched off remotely: nothing.
    device.SetFocus(false);
    // The resume ad is off until it is switched on, so coming back to the game must not open
    // anything.
    device.SetFocus(true);
    Frames(2);
    EXPECT_FALSE(AdOpen());

    ads->_canShowAdResume = true;
    device.SetFocus(false);
    device.SetFocus(true);
    ASSERT_TRUE(Until([&] { return AdOpen(); }, 1)) << "the resume ad";
    Frames(1);
    EXPECT_TRUE(ads->_isShowAdsInter);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the match waits behind it";
    // Coming back again while it is on screen starts nothing new.
    const int loads = Net().LoadCount(LocalAdNetwork::Format::INTERSTITIAL);
    // The log keeps every request, so the count staying at one proves that the second return asked
    // for nothing.
    device.SetFocus(false);
    device.SetFocus(true);
    Frames(2);
    EXPECT_EQ(log.Count("Request Show resume ad"), 1u);
    Seconds(2.05);
    TapClose();
    Frames(1);
    // The pause belongs to the ad, so closing it has to let the match run again.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_GT(Net().LoadCount(LocalAdNetwork::Format::INTERSTITIAL), loads) << "reloaded after the close";
    // With an ad loaded again, only the interval can be the reason for the refusal that follows.
    ASSERT_TRUE(Until([&] { return ads->CheckAdsInter(); }, 2));

    // The interval started with the resume ad's close.
    int done = 0;
    ads->ShowAdsInterstitial([&] { ++done; });
    // The callback arrives at once and no ad opens, so a resume ad counts as an interstitial for
    // the interval.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(AdOpen());

    // Nor while a rewarded ad plays.
    ads->ShowAdsRewarded(nullptr, nullptr);
    // The rewarded ad opens although the interval is still running, so the interval does not hold
    // it back.
    ASSERT_TRUE(Until([&] { return AdOpen(); }, 1));
    device.SetFocus(false);
    device.SetFocus(true);
    Frames(2);
    EXPECT_EQ(log.Count("Request Show resume ad"), 1u);
}

TEST_F(AdsTest, FailedLoadsRetryAfterTwoFourEightUpToSixtyFourSecondsEvenAtTimeScaleZero) {
    ServiceSettings s = QuickSettings();
    s.adsFail = AdsFail::LOAD;
    Build(s);
    Time::SetTimeScale(0);
    // Real time at which each rewarded load starts.
    std::vector<double> starts;
    int seen = 0;
    // Nine load starts have eight waits between them, 254 s in all plus the load times, which fits
    // into 260. Frames are ticked by hand so that each start is noticed in the frame where it
    // happens.
    for (double t = 0; t < 260; t += FRAME) {
        const int n = Net().LoadCount(LocalAdNetwork::Format::REWARDED);
        if (n > seen) {
            starts.push_back(Time::RealTime());
            seen = n;
        }
        engine.Tick(FRAME);
    }
    ASSERT_GE(starts.size(), 9u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // Each gap is one load's delay plus one wait. The first is adLoadDelay + 2 and the sixth
    // adLoadDelay + 64, after which the wait no longer grows. The tolerance covers the frames by
    // which a start is noticed late.
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // The load's own answer time, then the wait.
        EXPECT_NEAR(starts[i + 1] - starts[i], s.adLoadDelay + expected[i], 2.5 * FRAME);
    }
    EXPECT_FALSE(ads->CheckAdsReward());

    // A success resets the back-off.
    LocalServices::Instance()->_settings.adsFail = AdsFail::NONE;
    // The change helps only from the next attempt on, and that may be a full 64 s away, hence the
    // limit of 70.
    ASSERT_TRUE(Until([&] { return ads->CheckAdsReward(); }, 70));
    EXPECT_EQ(ads->_adRewardRetryAttempt, 0);
}

TEST_F(AdsTest, ARewardedAdPaysOnlyWhenWatchedToTheEndThenCloses) {
    BuildReady();
    // Both callbacks write to one list, so their order is checked as well as their number.
    std::vector<std::string> order;
    // Watched to the end: reward, then close.
    ads->ShowAdsRewarded([&] { order.push_back("reward"); }, [&] { order.push_back("closed"); });
    ASSERT_TRUE(Until([&] { return AdOpen(); }, 1));
    EXPECT_TRUE(AdView()->_btnClose->GetGameObject()->ActiveSelf())
        << "a rewarded ad may be left at any time";
    Seconds(3.05);
    // The reward is paid as soon as the ad has run its time, while it is still open; closing comes
    // later and adds only its own entry.
    EXPECT_EQ(order, std::vector<std::string>{"reward"});
    EXPECT_EQ(AdView()->_lbCountdown->GetText(), "Reward granted!");
    TapClose();
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_FALSE(ads->_isShowingAds);

    // Left early: only the close.
    order.clear();
    ASSERT_TRUE(Until([&] { return ads->CheckAdsReward(); }, 2));
    ads->ShowAdsRewarded([&] { order.push_back("reward"); }, [&] { order.push_back("closed"); });
    ASSERT_TRUE(Until([&] { return AdOpen(); }, 1));
    Seconds(1);
    TapClose();
    // Waits past the moment when the full ad would have paid, to show that leaving early stops the
    // reward and does not just delay it.
    Seconds(3);
    EXPECT_EQ(order, std::vector<std::string>{"closed"});
}

TEST_F(AdsTest, ADisplayFailureEndsTheRequestWithoutAReward) {
    ServiceSettings s = QuickSettings();
    // Loading still works with this setting and only the display fails, so BuildReady can wait for
    // ads as usual.
    s.adsFail = AdsFail::SHOW;
    BuildReady(s);
    std::vector<std::string> order;
    ads->ShowAdsRewarded([&] { order.push_back("reward"); }, [&] { order.push_back("closed"); });
    // The flag is raised with the request, before the failure comes back, so a second request
    // can't slip in between. It has to drop again even though no ad was seen.
    EXPECT_TRUE(ads->_isShowingAds);
    Seconds(0.5);
    EXPECT_EQ(order, std::vector<std::string>{"closed"}) << "the closed callback, never the reward";
    EXPECT_FALSE(ads->_isShowingAds);
    EXPECT_FALSE(AdOpen());
    Seconds(1);
    EXPECT_EQ(order.size(), 1u) << "once";

    int done = 0;
    ads->ShowAdsInterstitial([&] { ++done; });
    // The failure arrives later, so the callback must not run inside the call.
    EXPECT_EQ(done, 0);
    Seconds(0.5);
    EXPECT_EQ(done, 1) << "an interstitial that fails to display still ends in its callback";
    // Nobody saw an ad, so the player should not have to wait out an interval for the next one.
    EXPECT_TRUE(ads->AdTimeValid()) << "the interval is not restarted";
    EXPECT_TRUE(Until([&] { return ads->CheckAdsInter(); }, 2)) << "a new load after the failure";
}

TEST_F(AdsTest, WithNoFillOnlyTheToastAppearsAndNoCallbackRuns) {
    ServiceSettings s = QuickSettings();
    s.adsFill = 0;
    // Plain Build is used because no load ever succeeds here and BuildReady would wait in vain.
    Build(s);
    Seconds(1);
    int calls = 0;
    ads->ShowAdsRewarded([&] { ++calls; }, [&] { ++calls; });
    Seconds(1);
    // With no rewarded ad available not even the closed callback runs, so a caller must not count
    // on it to carry on.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{"No Ads Available!!!"});
    EXPECT_FALSE(ads->_isShowingAds);
    ads->ShowAdsInterstitial([&] { ++calls; });
    // An interstitial differs: its callback runs at once without an ad, because the game's flow
    // continues from it.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("Ads Interstitial not ready"));
}

TEST_F(AdsTest, TheAdsSwitchLeavesRewardedAdsAloneAndInitAdsFalseNeverPreparesTheRest) {
    BuildReady();
    ads->SetAdsClearance(false);
    EXPECT_FALSE(ads->_bannerAdState);
    int done = 0;
    ads->ShowAdsInterstitial([&] { ++done; });
    EXPECT_EQ(done, 1);
    ads->ShowBannerAd(true);
    // Asking for the banner does not override the switch; the request is dropped.
    EXPECT_FALSE(ads->_bannerAdState);
    bool rewarded = false;
    ads->ShowAdsRewarded([&] { rewarded = true; }, nullptr);
    Seconds(3.2);
    EXPECT_TRUE(rewarded);
    TapClose();

    // A run started with the switch off.
    engine::Destroy(services._local->GetGameObject());
    // Destruction needs a frame to take effect, and the old services should be gone before a
    // second LocalServices is created.
    Frames(1);
    engine::GameObject* obj = engine.CreateGameObject("Services");
    // The services are added before the ads manager, which needs them when InitAds starts loading.
    obj->AddComponent<LocalServices>();
    auto* offAds = obj->AddComponent<AdsManager>();
    offAds->InitAds(false);
    Seconds(1);
    EXPECT_TRUE(offAds->CheckAdsReward());
    EXPECT_FALSE(offAds->_isInitAds);
    // Turning the switch on later does not make up for the skipped preparation. The request still
    // ends in its callback straight away, taking the count from 1 to 2.
    offAds->SetAdsClearance(true);
    offAds->ShowAdsInterstitial([&] { ++done; });
    EXPECT_EQ(done, 2) << "never prepared";
    EXPECT_FALSE(offAds->CheckAdsInter());
}

TEST_F(AdsTest, TheBannerStripShowsOnceLoadedAndHidesOnRequest) {
    BuildReady();
    EXPECT_TRUE(ads->_bannerAdState);
    EXPECT_TRUE(AdView()->IsBannerShown());
    ads->ShowBannerAd(false);
    EXPECT_FALSE(AdView()->IsBannerShown());
    ads->ShowBannerAd(true);
    EXPECT_TRUE(AdView()->IsBannerShown());
}

TEST_F(AdsTest, EveryPaidImpressionIsLoggedWithItsSixParametersOnceAnalyticsIsReady) {
    ServiceSettings s = QuickSettings();
    s.dependencyCheckDelay = 2;  // ads are up before analytics
    // Keeps the banner from loading during the test, so the interstitial's impression is the only
    // one recorded.
    s.bannerDelay = 5;
    Build(s);
    ASSERT_TRUE(Until([&] { return ads->CheckAdsInter(); }, 1));
    ads->ShowAdsInterstitial(nullptr);
    Seconds(0.2);
    ASSERT_FALSE(firebase->_isReady);
    EXPECT_TRUE(RecordsNamed("ad_impression").empty()) << "waits for analytics";
    // The event is held in a queue until analytics is ready, not dropped.
    ASSERT_EQ(firebase->_tempEvent.size(), 1u);
    ASSERT_TRUE(Until([&] { return firebase->_isReady; }, 3));
    const auto sent = RecordsNamed("ad_impression");
    // Exactly one record: the queue is sent once and the impression is not reported a second time.
    ASSERT_EQ(sent.size(), 1u);
    const AnalyticsParams want = {{"ad_platform", std::string(AdsManager::AD_PLATFORM)},
                                  {"ad_source", std::string(LocalAdNetwork::NETWORK_NAME)},
                                  {"ad_unit_name", std::string("bladefin_interstitial")},
                                  {"ad_format", std::string("INTER")},
                                  {"value", LocalAdNetwork::INTERSTITIAL_REVENUE},
                                  {"currency", std::string("USD")}};
    EXPECT_EQ(sent[0].params, want);
}

TEST_F(AdsTest, TheGameIsSilentWhileAFullScreenAdShows) {
    BuildReady();
    // A volume other than full shows that closing the ad brings back the earlier value and does
    // not just set it to 1.
    audio.SetMasterVolume(0.8f);
    ads->ShowAdsRewarded(nullptr, nullptr);
    ASSERT_TRUE(Until([&] { return AdOpen(); }, 1));
    Frames(2);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.0f);
    Seconds(3.1);
    TapClose();
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.8f);
}

TEST(AdsRetryDelay, DoublesFromTwoAndStopsAtSixtyFour) {
    // The delay is 2 to the power of the attempt, capped at 64 from attempt 6 on. Attempt 0 gives
    // 1 s, but the first failure already counts as attempt 1, so the shortest wait seen in play is
    // 2 s.
    const float want[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 0; attempt < 9; ++attempt)
        EXPECT_FLOAT_EQ(AdsManager::RetryDelay(attempt), want[attempt]);
}
