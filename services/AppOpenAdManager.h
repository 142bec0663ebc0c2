#pragma once
// Shows the resume ad when the app comes back to the foreground (the window regains focus), unless
// an interstitial is on screen; AdsManager::ShowAdsResume applies the rest of the rules.
#include "core/Singleton.h"
#include "engine/device/device.h"

class AppOpenAdManager : public Singleton<AppOpenAdManager> {
public:
    enum class AppState { BACKGROUND, FOREGROUND };

    void Start() override;
    void OnDestroy() override;
    void OnAppStateChanged(AppState state);

private:
    engine::Device::FocusHandle _focus = 0;
};
