#include "services/AdsManager.h"

#include <utility>

#include "engine/core/log.h"
#include "shell/UIManager.h"

using engine::Log;

namespace {

// Takes the callback out of its slot before running it, so a request made from inside it keeps
// its own callbacks.
void RunOnce(std::function<void()>& slot) {
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    if (fn) fn();
}

}  // namespace

bool AdsManager::CheckAdsReward() const {
    return _rewardAvailable;
}

bool AdsManager::CheckAdsInter() const {
    return _interAvailable;
}

void AdsManager::ShowAdsRewarded(std::function<void()> callback, std::function<void()> callbackFailed) {
    if (!CheckAdsReward()) {
        Log::Info("===> !!!! Ads Rewarded not ready");
        if (UIManager* ui = UIManager::Find())
            ui->ShowToast(NO_ADS_TOAST);
        else
            Log::Info(std::string("===> No UI manager for the toast: ") + NO_ADS_TOAST);
        return;
    }
    Log::Info("===> Request Show rewarded ad");
    _adsRewardCallback = std::move(callback);
    _adsRewardFailedCallback = std::move(callbackFailed);
    _isShowingAds = true;
    // The stand-in ad is watched to the end at once.
    OnRewardedAdReceivedRewardEvent();
    OnRewardedAdHiddenEvent();
}

void AdsManager::OnRewardedAdReceivedRewardEvent() {
    RunOnce(_adsRewardCallback);
}

void AdsManager::OnRewardedAdHiddenEvent() {
    RunOnce(_adsRewardFailedCallback);
    _isShowingAds = false;
}

void AdsManager::ShowAdsInterstitial(std::function<void()> callback) {
    if (!_isAllowAds) {
        _adsInterCallback = nullptr;
        if (callback) callback();
        return;
    }
    if (!CheckAdsInter()) {
        _adsInterCallback = nullptr;
        if (callback) callback();
        Log::Info("===> !!!! Ads Interstitial not ready");
        return;
    }
    Log::Info("===> Request Show interstitial ad");
    _adsInterCallback = std::move(callback);
    _isShowingAds = true;
    _isShowAdsInter = true;
    OnInterstitialHiddenEvent();
}

void AdsManager::OnInterstitialHiddenEvent() {
    _isShowAdsInter = false;
    RunOnce(_adsInterCallback);
    _isShowingAds = false;
}

void AdsManager::ShowBannerAd(bool isShow) {
    if (isShow) {
        if (!_isAllowAds) return;
        Log::Info("===> Request Show banner ad");
        _bannerAdState = true;
        return;
    }
    Log::Info("===> Request Hide banner ad");
    _bannerAdState = false;
}

void AdsManager::SetAdsClearance(bool isAllow) {
    _isAllowAds = isAllow;
    if (!isAllow && _bannerAdState) ShowBannerAd(false);
}
