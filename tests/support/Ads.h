#pragma once
// Rewarded ads for tests outside the services: the local platform services with quick answers, a
// rewarded ad loaded, and an ad on screen watched to its end and closed, as a player would.
// Without ReadyRewardedAd no ad is ever ready (the services are not in the scene).
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "services/AdsManager.h"
#include "services/local/HouseAdView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"

namespace test_support {

inline constexpr float AD_SECONDS = 0.5f;  // how long a test's ads run

inline void TickSeconds(double seconds) {
    engine::Engine::Current().RunSeconds(seconds, 60.0f);
}

// The services' host (made if the scene has none), quick answers and short ads, the ads started,
// and frames until a rewarded ad is loaded.
inline void ReadyRewardedAd() {
    ServiceSettings& s = LocalServices::Instance()->_settings;
    s.sdkInitDelay = s.adLoadDelay = s.bannerDelay = s.adShowDelay = 0.05f;
    s.rewardedSeconds = s.interstitialSeconds = AD_SECONDS;
    AdsManager* ads = AdsManager::Instance();
    if (!ads->IsAdsStarted()) ads->InitAds(true);
    for (int i = 0; i < 120 && !ads->CheckAdsReward(); ++i) TickSeconds(1.0 / 60);
    ASSERT_TRUE(ads->CheckAdsReward()) << "no rewarded ad loaded";
}

// The ad on screen, watched to the end (the reward) and closed.
inline void WatchAd() {
    HouseAdView* view = LocalServices::Instance()->Ads().View();
    ASSERT_TRUE(view->IsOpen()) << "no ad on screen";
    TickSeconds(AD_SECONDS + 0.05);
    view->OnClickClose();
}

}  // namespace test_support
