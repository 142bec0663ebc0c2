/*
 * Turns requests for ads into calls on the local ad network and turns the network's events back
 * into callbacks, retries and reports. A full-screen ad goes through a request, which stores the
 * callbacks and sets _isShowingAds, then the displayed event, which mutes the audio, and finally
 * the hidden or failed event, which undoes all of it and loads the next ad. Interstitials and the
 * resume ad share one ad unit and one set of handlers. Audio, clock and banner each remember their
 * earlier state, so that their release can bring it back.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "services/AttributionManager.h"
#include "services/FirebaseManager.h"
#include "services/local/LocalServices.h"
#include "shell/UIManager.h"

using engine::Log;

namespace {

// Takes the callback out of its slot before running it, so a request made from inside it keeps
// its own callbacks.
void RunOnce(std::function<void()>& slot) {
    std::function<void()> fn = std::move(slot);
    // A moved-from std::function is left in an unspecified state, so the slot is emptied
    // explicitly.
    slot = nullptr;
    if (fn) fn();
}

void Attribution(const char* eventName, const char* paramName, const char* value) {
    AttributionManager::Instance()->SendEvent(eventName, paramName, value);
}

}  // namespace

LocalAdNetwork& AdsManager::Network() const {
    return LocalServices::Instance()->Ads();
}

// Doubles with each failure up to a fixed ceiling: attempt 1 gives 2 s, attempt 3 gives 8 s, and
// attempt 9 is clamped to 6 and gives 64 s.
float AdsManager::RetryDelay(int attempt) {
    return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, MAX_RETRY_EXPONENT)));
}

// ---- start-up ----

void AdsManager::InitAds(bool isAllowAds) {
    if (_initAdsCalled) {
        Log::Warning("AdsManager: InitAds runs once per run; this call is ignored");
        return;
    }
    _initAdsCalled = true;
    Log::Info("Init Ads");
    LocalAdNetwork& net = Network();
    engine::Ref<AdsManager> self(this);
    // Set before InitializeSdk, so the handler is in place whenever the network answers. Rewarded
    // ads are prepared whatever isAllowAds says; only interstitials and the banner depend on it.
    net.SetSdkInitializedCallback([self, isAllowAds] {
        AdsManager* ads = self.Get();
        if (!ads) return;
        ads->InitializeRewardedAds();
        if (isAllowAds) ads->InitAdsTypes();
    });
    net.SetSdkKey(SDK_KEY);
    net.SetUserId("USER_ID");
    net.InitializeSdk();
}

// After InitAds(false) this step must still run before an interstitial or a resume ad can appear,
// since both check _isInitAds. The flag also keeps a second call from creating the banner again.
void AdsManager::InitAdsTypes() {
    if (_isInitAds) return;
    InitializeInterstitialAds();
    InitializeBannerAds();
    _isInitAds = true;
}

// The network's handlers reach this manager through a handle, so a late answer after the manager
// is gone does nothing.
#define ADS_HANDLER(method)                                 \
    [self](auto&&... args) {                                \
        if (AdsManager* a = self.Get()) a->method(args...); \
    }

// The handlers are assigned before the first load, so its answer is not missed. The resume ad uses
// the same unit and ends in these handlers too.
void AdsManager::InitializeInterstitialAds() {
    engine::Ref<AdsManager> self(this);
    LocalAdNetwork::Events& ev = Network().InterstitialEvents();
    ev.onLoaded = ADS_HANDLER(OnInterstitialLoadedEvent);
    ev.onLoadFailed = ADS_HANDLER(OnInterstitialLoadFailedEvent);
    ev.onDisplayed = ADS_HANDLER(OnInterstitialDisplayedEvent);
    ev.onClicked = ADS_HANDLER(OnInterstitialClickedEvent);
    ev.onHidden = ADS_HANDLER(OnInterstitialHiddenEvent);
    ev.onDisplayFailed = ADS_HANDLER(OnInterstitialAdFailedToDisplayEvent);
    ev.onRevenuePaid = ADS_HANDLER(OnAdRevenuePaidEvent);
    LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    engine::Ref<AdsManager> self(this);
    LocalAdNetwork::Events& ev = Network().RewardedEvents();
    ev.onLoaded = ADS_HANDLER(OnRewardedAdLoadedEvent);
    ev.onLoadFailed = ADS_HANDLER(OnRewardedAdLoadFailedEvent);
    ev.onDisplayed = ADS_HANDLER(OnRewardedAdDisplayedEvent);
    ev.onClicked = ADS_HANDLER(OnRewardedAdClickedEvent);
    ev.onRevenuePaid = ADS_HANDLER(OnAdRevenuePaidEvent);
    ev.onHidden = ADS_HANDLER(OnRewardedAdHiddenEvent);
    ev.onDisplayFailed = ADS_HANDLER(OnRewardedAdFailedToDisplayEvent);
    ev.onReceivedReward = ADS_HANDLER(OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void AdsManager::InitializeBannerAds() {
    LocalAdNetwork& net = Network();
    net.CreateBanner(BANNER_AD_ID, LocalAdNetwork::BannerPosition::BOTTOM_CENTER);
    net.SetBannerExtraParameter(BANNER_AD_ID, "adaptive_banner", "false");
    net.SetBannerBackgroundColor(BANNER_AD_ID, {0, 0, 0, 0});
    engine::Ref<AdsManager> self(this);
    LocalAdNetwork::Events& ev = net.BannerEvents();
    ev.onLoaded = ADS_HANDLER(OnBannerAdLoadedEvent);
    ev.onLoadFailed = ADS_HANDLER(OnBannerAdLoadFailedEvent);
    ev.onClicked = ADS_HANDLER(OnBannerAdClickedEvent);
    ev.onRevenuePaid = ADS_HANDLER(OnAdRevenuePaidEvent);
    ev.onExpanded = ADS_HANDLER(OnBannerAdExpandedEvent);
    ev.onCollapsed = ADS_HANDLER(OnBannerAdCollapsedEvent);
    // Goes through the ads switch and the tutorial's hold, so the banner may stay down for now.
    // This call does not depend on _isInitAds, which is still false at this point.
    ShowBannerAd(true);
}

#undef ADS_HANDLER

void AdsManager::LoadInterstitial() {
    Network().LoadInterstitial(INTERSTITIAL_AD_ID);
}

void AdsManager::LoadRewardedAd() {
    Network().LoadRewardedAd(REWARDED_AD_ID);
}

// Makes a single load after the wait. If that load fails too, the load-failed event counts it and
// starts the next RetryLoad with a longer delay, so the chain ends with the first success.
engine::Routine AdsManager::RetryLoad(float delay, bool rewarded) {
    co_await engine::WaitForSecondsRealtime(delay);
    if (rewarded)
        LoadRewardedAd();
    else
        LoadInterstitial();
}

bool AdsManager::CheckAdsInter() const {
    return Network().IsInterstitialReady(INTERSTITIAL_AD_ID);
}

bool AdsManager::CheckAdsReward() const {
    return Network().IsRewardedAdReady(REWARDED_AD_ID);
}

// ---- interstitials ----

void AdsManager::ShowAdsInterstitial(std::function<void()> callback) {
    // The eligible event is sent once the switch, the preparation and the interval all allow an
    // ad, even if none turns out to be loaded. With any of the three missing, the caller simply
    // goes on.
    if (_isAllowAds && _isInitAds && _adTimeValid) {
        Attribution("af_inters_ad_eligible", "IsPassCondition", "True");
        if (CheckAdsInter()) {
            Log::Info("===> Request Show interstitial ad");
            // Stored before the show request, so an event raised during that call already finds
            // it.
            _adsInterCallback = std::move(callback);
            _isShowingAds = true;
            Network().ShowInterstitial(INTERSTITIAL_AD_ID);
            return;
        }
        _adsInterCallback = nullptr;
        if (callback) callback();
        Log::Info("===> !!!! Ads Interstitial not ready");
        return;
    }
    _adsInterCallback = nullptr;
    if (callback) callback();
}

// Does not look at _adTimeValid, so it can appear within the interval; its close still restarts
// the interval through the shared hidden event. It has no callback of its own.
void AdsManager::ShowAdsResume() {
    // _isShowingAds covers rewarded ads as well, so regaining focus while one is pending or on
    // screen does not request a second ad.
    if (!_canShowAdResume || _isShowingAds || !_isAllowAds || !_isInitAds) return;
    Attribution("af_inters_ad_eligible", "IsPassCondition", "True");
    if (!CheckAdsInter()) {
        Log::Info("===> !!!! Ads Resume not ready");
        return;
    }
    Log::Info("===> Request Show resume ad");
    _isShowingAds = true;
    // Stopped before the request; the hidden and the failed-to-display events both release it.
    HoldGameTime(true);
    Network().ShowInterstitial(INTERSTITIAL_AD_ID);
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    // The next failure starts again from the 2 s delay.
    _adInterRetryAttempt = 0;
    Log::Info("===> Load Ads interstitial success");
    Attribution("af_inters_api_called", "OnInterstitialLoadedEvent", "Success");
}

void AdsManager::OnInterstitialLoadFailedEvent(const std::string&, const ErrorInfo&) {
    // Counted before the delay is worked out, so the first failure waits RetryDelay(1), which is 2
    // s.
    ++_adInterRetryAttempt;
    StartCoroutine(RetryLoad(RetryDelay(_adInterRetryAttempt), false));
}

void AdsManager::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    Attribution("af_inters_displayed", "OnInterstitialDisplayedEvent", "Success");
    // Set when the ad is displayed, not when it is requested; _isShowingAds covers the time
    // between.
    _isShowAdsInter = true;
    MuteGameAudio(true);
}

// Undoes what the request set up but leaves _adTimeValid alone: no ad was seen, so the interval
// does not start. HoldGameTime(false) has no effect unless the resume ad held the clock.
void AdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const ErrorInfo& error,
                                                      const AdInfo&) {
    Log::Info("===> !!! Ads interstitial failed to display: " + error.message);
    LoadInterstitial();
    MuteGameAudio(false);
    HoldGameTime(false);
    RunOnce(_adsInterCallback);
    _isShowingAds = false;
}

void AdsManager::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}

// Sound and clock come back before the callback runs, so the flow it starts is not frozen or
// silent.
void AdsManager::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
    LoadInterstitial();
    _isShowAdsInter = false;
    MuteGameAudio(false);
    HoldGameTime(false);
    RunOnce(_adsInterCallback);
    // The interval is counted from the close of the ad, not from its request. With 30 s, an ad
    // open for 20 s allows the next one 50 s after it appeared.
    _countDownTime = 0;
    _isShowingAds = false;
    _adTimeValid = false;
}

void AdsManager::Update() {
    // Idle while an interstitial is already allowed, which is also the state at start-up, so the
    // first one needs no wait.
    if (_adTimeValid) return;
    _countDownTime += engine::Time::UnscaledDeltaTime();
    // The interval is read each frame, so a new remote value also applies to a wait in progress.
    // At 0 the next update allows an ad again.
    if (_countDownTime >= static_cast<float>(_adInterIntervalTime)) {
        _countDownTime = 0;
        _adTimeValid = true;
    }
}

// ---- rewarded ads ----

void AdsManager::ShowAdsRewarded(std::function<void()> callback, std::function<void()> callbackFailed) {
    // Only readiness counts here: neither the ads switch nor the interval is checked. When no ad
    // is ready both callbacks are dropped, so a caller must not wait for either of them.
    if (CheckAdsReward()) {
        Log::Info("===> Request Show rewarded ad");
        _adsRewardCallback = std::move(callback);
        _adsRewardFailedCallback = std::move(callbackFailed);
        _isShowingAds = true;
        Network().ShowRewardedAd(REWARDED_AD_ID);
        return;
    }
    Log::Info("===> !!!! Ads Rewarded not ready");
    if (UIManager* ui = UIManager::Find())
        ui->ShowToast(NO_ADS_TOAST);
    else
        Log::Info(std::string("===> No UI manager for the toast: ") + NO_ADS_TOAST);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    _adRewardRetryAttempt = 0;
    Log::Info("===> Load Ads rewarded success");
    Attribution("af_rewarded_api_called", "OnRewardedAdLoadedEvent", "Success");
}

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const ErrorInfo&) {
    ++_adRewardRetryAttempt;
    StartCoroutine(RetryLoad(RetryDelay(_adRewardRetryAttempt), true));
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    Attribution("af_rewarded_ad_displayed", "OnRewardedAdDisplayedEvent", "Success");
    MuteGameAudio(true);
}

// The ad never reached the screen: the caller's flow goes on as after a close without reward, so
// a dialog that waits for the ad (the revive offer) is never left hanging.
void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo& error, const AdInfo&) {
    Log::Info("===> !!! Ads rewarded failed to display: " + error.message);
    LoadRewardedAd();
    _isShowingAds = false;
    MuteGameAudio(false);
    // Cleared before the failed callback runs, so a request made inside that callback can store a
    // new reward callback without losing it here.
    _adsRewardCallback = nullptr;
    RunOnce(_adsRewardFailedCallback);
}

void AdsManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

// With a reward, the reward event has already emptied its slot when the ad closes, and
// callbackFailed still runs. Callers therefore have to read it as the end of the ad, not as proof
// that nothing was earned.
void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    MuteGameAudio(false);
    _adsRewardCallback = nullptr;  // closed before the end: no reward any more
    RunOnce(_adsRewardFailedCallback);
    LoadRewardedAd();
    _isShowingAds = false;
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const LocalAdNetwork::Reward&,
                                                 const AdInfo&) {
    // Running it empties the slot, so a repeated reward event for the same ad grants nothing more.
    RunOnce(_adsRewardCallback);
}

// ---- the banner ----

void AdsManager::ShowBannerAd(bool isShow) {
    if (isShow) {
        // Tested before the hold: with ads switched off, a request made during the hold is not
        // remembered.
        if (!_isAllowAds) return;
        if (_bannerHeld) {
            Log::Info("===> The banner waits: the tutorial holds it");
            _bannerWaiting = true;
            return;
        }
        Log::Info("===> Request Show banner ad");
        Network().ShowBanner(BANNER_AD_ID);
        _bannerAdState = true;
        return;
    }
    Log::Info("===> Request Hide banner ad");
    Network().HideBanner(BANNER_AD_ID);
    _bannerAdState = false;
}

void AdsManager::HoldBanner(bool hold) {
    if (hold) {
        if (_bannerHeld) return;
        // Read before ShowBannerAd(false), which clears _bannerAdState; otherwise a visible banner
        // would not return after the hold.
        _bannerWaiting = _bannerAdState;
        ShowBannerAd(false);
        _bannerHeld = true;
        return;
    }
    if (!_bannerHeld) return;
    // Cleared before the banner is shown, or ShowBannerAd would put the request back in the
    // waiting state. That call checks the ads switch again, so a banner switched off during the
    // hold stays down.
    _bannerHeld = false;
    if (_bannerWaiting) {
        _bannerWaiting = false;
        ShowBannerAd(true);
    }
}

void AdsManager::SetAdsClearance(bool isAllow) {
    // Switching ads on shows nothing by itself; it only lets later requests through.
    _isAllowAds = isAllow;
    if (!isAllow && _bannerAdState) ShowBannerAd(false);
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
    Log::Info("===> Load Ad Banner success");
}

void AdsManager::OnBannerAdLoadFailedEvent(const std::string&, const ErrorInfo&) {
    Log::Info("===> !!! Load Ad Banner failed");
}

void AdsManager::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {}
void AdsManager::OnBannerAdExpandedEvent(const std::string&, const AdInfo&) {}
void AdsManager::OnBannerAdCollapsedEvent(const std::string&, const AdInfo&) {}

// ---- paid impressions ----

void AdsManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& impressionData) {
    FirebaseManager::Instance()->LogEvent("ad_impression", {{"ad_platform", std::string(AD_PLATFORM)},
                                                            {"ad_source", impressionData.networkName},
                                                            {"ad_unit_name", impressionData.adUnitIdentifier},
                                                            {"ad_format", impressionData.adFormat},
                                                            {"value", impressionData.revenue},
                                                            {"currency", std::string("USD")}});
}

// If the manager goes while an ad is up, its handlers can no longer reach it, so sound and clock
// are restored here.
void AdsManager::OnDestroy() {
    MuteGameAudio(false);
    HoldGameTime(false);
}

// The saved scale doubles as the held mark, so a second hold cannot overwrite it with 0. From a
// scale of 1 the clock goes to 0 and back to 1; if the game was already paused, 0 is saved and the
// pause survives the ad.
void AdsManager::HoldGameTime(bool hold) {
    if (hold) {
        if (_heldTimeScale) return;
        _heldTimeScale = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
        return;
    }
    if (!_heldTimeScale) return;
    // Something that set the clock meanwhile (a pause, a countdown) keeps its setting.
    if (engine::Time::TimeScale() == 0) engine::Time::SetTimeScale(*_heldTimeScale);
    _heldTimeScale.reset();
}

// Works by the same pattern: a volume of 0.8 is saved once, set to 0 and put back. An unmute
// without an earlier mute does nothing, so each end-of-ad handler can call it freely.
void AdsManager::MuteGameAudio(bool mute) {
    engine::AudioSystem& audio = engine::AudioSystem::Instance();
    if (mute) {
        if (_mutedVolume) return;
        _mutedVolume = audio.MasterVolume();
        audio.SetMasterVolume(0);
        return;
    }
    if (!_mutedVolume) return;
    audio.SetMasterVolume(*_mutedVolume);
    _mutedVolume.reset();
}
