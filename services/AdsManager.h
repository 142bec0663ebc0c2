#pragma once
// The one door to advertising: interstitials between matches, rewarded ads watched by choice, and
// the banner at the bottom of the screen.
//
// For now this is a local stand-in for the ad network: a rewarded ad is ready unless
// _rewardAvailable says otherwise and grants at once; an interstitial "shows" and closes at once.
// Callers only rely on the contract below, which stays the same when the real network arrives:
// - ShowAdsRewarded: when an ad is ready, callback runs when the reward is granted and
//   callbackFailed when the ad closes (also after a reward), each exactly once; when none is ready
//   neither runs and the toast "No Ads Available!!!" appears.
// - ShowAdsInterstitial: callback always runs exactly once (at once when no ad is shown).
// - _isAllowAds switches off interstitials and the banner, never rewarded ads.
#include <functional>

#include "core/Singleton.h"

class AdsManager : public Singleton<AdsManager> {
public:
    static constexpr const char* NO_ADS_TOAST = "No Ads Available!!!";

    bool _isAllowAds = true;       // the ads switch
    bool _bannerAdState = false;   // the banner was last asked to show
    bool _isShowingAds = false;    // a full-screen ad was requested and has not ended yet
    bool _isShowAdsInter = false;  // an interstitial is on screen

    // Stand-in switches, for tests and the debug menu: whether an ad of each kind is loaded.
    bool _rewardAvailable = true;
    bool _interAvailable = true;

    // Whether a rewarded ad / an interstitial is loaded and ready.
    bool CheckAdsReward() const;
    bool CheckAdsInter() const;

    void ShowAdsRewarded(std::function<void()> callback, std::function<void()> callbackFailed);
    void ShowAdsInterstitial(std::function<void()> callback);
    // True shows the banner when ads are allowed; false hides it whatever the switch.
    void ShowBannerAd(bool isShow);
    // Switching ads off also takes the banner down.
    void SetAdsClearance(bool isAllow);

    // What the ad network reports back; the stand-in raises them itself, at once.
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdHiddenEvent();
    void OnInterstitialHiddenEvent();

private:
    // Each pending callback is held once: a new request replaces it, and it is cleared as it runs.
    std::function<void()> _adsInterCallback;
    std::function<void()> _adsRewardCallback;
    std::function<void()> _adsRewardFailedCallback;
};
