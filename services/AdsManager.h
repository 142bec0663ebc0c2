#pragma once
// The one door to advertising: interstitials between matches (at most one per interval), rewarded
// ads watched by choice, the resume ad on coming back to the app and the banner at the bottom of
// the screen. It drives the ad network (LocalAdNetwork), retries failed loads with a back-off of
// 2, 4, 8 ... 64 s, reports every paid impression as "ad_impression" and sends the attribution
// events. Game audio is muted while a full-screen ad is on screen, and the game's clock waits behind
// the resume ad.
//
// What callers rely on:
// - ShowAdsInterstitial: callback always runs exactly once: at once when no ad is shown, else when
//   the ad closes or fails to display.
// - ShowAdsRewarded: when an ad is ready, callback runs when the reward is granted and
//   callbackFailed when the ad closes (after the reward, if any) or fails to display, each at most
//   once; when none is ready neither runs and the toast "No Ads Available!!!" appears.
// - The ads switch (_isAllowAds) suppresses interstitials, the resume ad and the banner, never
//   rewarded ads.
//
// Retries and the interval run on real time: they go on while the game is paused.
#include <functional>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "engine/scene/routine.h"
#include "services/local/LocalAdNetwork.h"

class AdsManager : public Singleton<AdsManager> {
public:
    static constexpr const char* NO_ADS_TOAST = "No Ads Available!!!";
    static constexpr const char* AD_PLATFORM = "Bladefin Local Mediation";
    static constexpr int MAX_RETRY_EXPONENT = 6;

    int _adInterIntervalTime = 30;  // seconds between the end of one interstitial and the next
    bool _bannerAdState = false;    // the banner was last asked to show (read only)
    bool _isAllowAds = true;        // the ads switch
    int _adInterRetryAttempt = 0;
    int _adRewardRetryAttempt = 0;
    bool _isInitAds = false;        // interstitial and banner prepared (read only)
    bool _canShowAdResume = false;  // the remote "resume_ads"
    bool _isShowAdsInter = false;   // an interstitial is on screen
    bool _isShowingAds = false;     // a full-screen ad was requested and has not ended yet

    // ---- start-up ----
    void InitAds(bool isAllowAds);
    bool IsAdsStarted() const { return _initAdsCalled; }
    void InitAdsTypes();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

    void LoadInterstitial();
    void LoadRewardedAd();

    void ShowAdsInterstitial(std::function<void()> callback);
    void ShowAdsResume();
    void ShowAdsRewarded(std::function<void()> callback, std::function<void()> callbackFailed);
    // True shows the banner when ads are allowed; false hides it whatever the switch.
    void ShowBannerAd(bool isShow);
    // While held (the tutorial) the banner stays hidden: a show asked meanwhile, the ads' own start
    // included, waits for the release, and so does a banner that was up when the hold began.
    void HoldBanner(bool hold);
    bool IsBannerHeld() const { return _bannerHeld; }
    // Switching ads off also takes the banner down.
    void SetAdsClearance(bool isAllow);

    bool CheckAdsInter() const;
    bool CheckAdsReward() const;

    // The interval, counted in real time.
    void Update() override;
    void OnDestroy() override;
    bool AdTimeValid() const { return _adTimeValid; }
    float CountDownTime() const { return _countDownTime; }

    // Seconds before the next load after `attempt` consecutive failures: 2, 4, ... 64.
    static float RetryDelay(int attempt);

    // ---- the network's events ----
    using AdInfo = LocalAdNetwork::AdInfo;
    using ErrorInfo = LocalAdNetwork::ErrorInfo;
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& error);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& error,
                                              const AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& error);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& error,
                                          const AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const LocalAdNetwork::Reward& reward,
                                         const AdInfo& info);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& error);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnBannerAdExpandedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnBannerAdCollapsedEvent(const std::string& adUnitId, const AdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& impressionData);

private:
    // Configuration values of the component.
    std::string SDK_KEY = "bladefin-local-sdk-key";
    std::string INTERSTITIAL_AD_ID = "bladefin_interstitial";
    std::string REWARDED_AD_ID = "bladefin_rewarded";
    std::string BANNER_AD_ID = "bladefin_banner";

    LocalAdNetwork& Network() const;
    engine::Routine RetryLoad(float delay, bool rewarded);
    // Game audio off while a full-screen ad is on screen, back as it was afterwards.
    void MuteGameAudio(bool mute);
    // The resume ad can come in the middle of a match: the game's clock waits behind it, as a
    // phone's game waits behind an ad that takes the screen.
    void HoldGameTime(bool hold);

    // Each pending callback is held once: a new request replaces it, and it is cleared as it runs.
    std::function<void()> _adsInterCallback;
    std::function<void()> _adsRewardCallback;
    std::function<void()> _adsRewardFailedCallback;
    bool _adTimeValid = true;
    float _countDownTime = 0;
    bool _initAdsCalled = false;
    bool _bannerHeld = false;
    bool _bannerWaiting = false;          // a show is due when the hold ends
    std::optional<float> _mutedVolume;    // the master volume before the mute
    std::optional<float> _heldTimeScale;  // the time scale before the resume ad
};
