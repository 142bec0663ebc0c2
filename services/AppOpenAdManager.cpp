/*
 * Turns the device's focus changes into foreground and background states and asks AdsManager for a
 * resume ad on each return to the foreground.
 */
#include "services/AppOpenAdManager.h"

#include "services/AdsManager.h"

void AppOpenAdManager::Start() {
    // A non-zero handle means already subscribed, so one return cannot trigger two requests.
    if (_focus) return;
    engine::Ref<AppOpenAdManager> self(this);
    _focus = engine::Device::Current().SubscribeFocus([self](bool hasFocus) {
        if (AppOpenAdManager* m = self.Get())
            m->OnAppStateChanged(hasFocus ? AppState::FOREGROUND : AppState::BACKGROUND);
    });
}

void AppOpenAdManager::OnDestroy() {
    if (_focus) engine::Device::Current().UnsubscribeFocus(_focus);
    _focus = 0;
}

void AppOpenAdManager::OnAppStateChanged(AppState state) {
    if (state != AppState::FOREGROUND) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads->_isShowAdsInter) ads->ShowAdsResume();
}
