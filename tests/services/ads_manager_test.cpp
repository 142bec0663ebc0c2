// The advertising stand-in: what callers of rewarded ads, interstitials and the banner may rely on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "services/AdsManager.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/Toast.h"
#include "shell/UIManager.h"

using namespace engine;

namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        previousRoot = Resources::Current().Root();
        Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        engine.CreateScene("Game");
        ads = AdsManager::Instance();
    }
    void TearDown() override { Resources::Current().SetRoot(previousRoot); }

    UIManager* MakeUI() {
        UIManager* ui = PopupTemplates::BuildUIManager(CreateCanvas("Canvas"));
        engine.RunFrames(1);
        return ui;
    }
    static std::vector<std::string> ToastTexts(UIManager* ui) {
        std::vector<std::string> out;
        for (GameObject* ch : ui->GetGameObject()->Children())
            if (auto* t = ch->GetComponent<Toast>(); t && !ch->IsDestroyPending())
                out.push_back(t->_text->GetText());
        return out;
    }

    std::filesystem::path previousRoot;
    Engine engine{9};
    NullRenderDevice device{{1280, 720}};
    Renderer renderer{engine, device};
    AdsManager* ads = nullptr;
    LogCapture log;
};

}  // namespace

TEST_F(AdsManagerTest, StartsWithAdsAllowedAndARewardReady) {
    EXPECT_TRUE(ads->_isAllowAds);
    EXPECT_FALSE(ads->_bannerAdState);
    EXPECT_FALSE(ads->_isShowingAds);
    EXPECT_TRUE(ads->CheckAdsReward());
    EXPECT_EQ(AdsManager::Instance(), ads) << "one per scene";
}

TEST_F(AdsManagerTest, AReadyRewardGrantsThenClosesEachOnce) {
    for (bool allowAds : {true, false}) {  // the ads switch never holds back a rewarded ad
        SCOPED_TRACE(allowAds);
        ads->SetAdsClearance(allowAds);
        std::vector<std::string> calls;
        bool showingDuringReward = false;
        ads->ShowAdsRewarded(
            [&] {
                calls.push_back("reward");
                showingDuringReward = ads->_isShowingAds;
            },
            [&] { calls.push_back("closed"); });
        EXPECT_EQ(calls, (std::vector<std::string>{"reward", "closed"}));
        EXPECT_TRUE(showingDuringReward) << "the ad is on screen when it pays";
        EXPECT_FALSE(ads->_isShowingAds);
        // Held once: a later request runs its own callbacks only.
        int later = 0;
        ads->ShowAdsRewarded([&] { ++later; }, nullptr);
        EXPECT_EQ(later, 1);
        EXPECT_EQ(calls.size(), 2u);
        ads->OnRewardedAdReceivedRewardEvent();
        ads->OnRewardedAdHiddenEvent();
        EXPECT_EQ(later, 1) << "cleared once run";
        EXPECT_EQ(calls.size(), 2u);
    }
}

TEST_F(AdsManagerTest, NoRewardReadyOnlyShowsTheToast) {
    UIManager* ui = MakeUI();
    ads->_rewardAvailable = false;
    EXPECT_FALSE(ads->CheckAdsReward());
    int calls = 0;
    ads->ShowAdsRewarded([&] { ++calls; }, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads->_isShowingAds);
    EXPECT_EQ(ToastTexts(ui), std::vector<std::string>{"No Ads Available!!!"});
    EXPECT_TRUE(log.Contains("===> !!!! Ads Rewarded not ready"));
    // Nothing was left pending for a later ad to run.
    ads->OnRewardedAdReceivedRewardEvent();
    ads->OnRewardedAdHiddenEvent();
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsManagerTest, NoRewardReadyWithoutAnyUIOnlyLogs) {
    ads->_rewardAvailable = false;
    ads->ShowAdsRewarded([] {}, [] {});
    EXPECT_TRUE(log.Contains("No Ads Available!!!"));
    EXPECT_EQ(engine.FindObjectOfType<UIManager>(true), nullptr) << "no UI manager was built for a toast";
}

TEST_F(AdsManagerTest, AnInterstitialAlwaysEndsInItsCallbackOnce) {
    struct Case {
        const char* what;
        bool allow;
        bool ready;
    };
    for (const Case& c :
         {Case{"shown", true, true}, Case{"none loaded", true, false}, Case{"ads off", false, true}}) {
        SCOPED_TRACE(c.what);
        ads->SetAdsClearance(c.allow);
        ads->_interAvailable = c.ready;
        int calls = 0;
        ads->ShowAdsInterstitial([&] { ++calls; });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ads->_isShowingAds);
        EXPECT_FALSE(ads->_isShowAdsInter);
        ads->OnInterstitialHiddenEvent();  // a stray close runs nothing twice
        EXPECT_EQ(calls, 1);
        ads->ShowAdsInterstitial(nullptr);  // an empty callback is fine
    }
}

TEST_F(AdsManagerTest, TheBannerFollowsTheAdsSwitch) {
    ads->ShowBannerAd(true);
    EXPECT_TRUE(ads->_bannerAdState);
    EXPECT_EQ(log.Count("===> Request Show banner ad"), 1u);
    ads->ShowBannerAd(false);
    EXPECT_FALSE(ads->_bannerAdState);

    ads->ShowBannerAd(true);
    ads->SetAdsClearance(false);
    EXPECT_FALSE(ads->_bannerAdState) << "switching ads off takes the banner down";
    log.Clear();
    ads->ShowBannerAd(true);
    EXPECT_FALSE(ads->_bannerAdState);
    EXPECT_FALSE(log.Contains("===> Request Show banner ad"));
    ads->SetAdsClearance(true);
    EXPECT_FALSE(ads->_bannerAdState) << "switching on again does not bring it back by itself";
    ads->ShowBannerAd(true);
    EXPECT_TRUE(ads->_bannerAdState);
}
