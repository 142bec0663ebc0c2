#pragma once
// The games service: sign-in (automatic at start for a player who signed in before), the
// leaderboard screen and the arena score submission. The first successful sign-in on this device
// gives the fish the shop keeps for it, shows it in the unlock dialog and opens the leaderboard;
// when that sign-in lands during a match, the fish is given at once and the two screens wait for
// the home screen.
#include <cstdint>

#include "core/Singleton.h"
#include "progression/ShopData.h"

class PlayServicesManager : public Singleton<PlayServicesManager> {
public:
    static constexpr const char* LEADERBOARD_NAME = "HighScore";
    static constexpr const char* TOAST_LOGIN_FAILED = "Failed to connect to your google play account";
    static constexpr const char* TOAST_NO_LEADERBOARD = "Leaderboard not availabled";
    static constexpr int GGPS_REWARD_FISH = 18;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Shows the deferred first-sign-in screens once the home screen is back.
    void Update() override;

    void InitPlayService();
    void OnUserLoginSucceeded();
    void OnUserLoginFailed();
    void ShowLeaderBoardUI();
    void SubmitHighScoreGGPS(int64_t score);

    bool HasDeferredReward() const { return _rewardDeferred; }
    // The shop's record of the sign-in fish (ShopView::GetGGPSReward): fish 18, else the first fish.
    static ItemShopData GetGGPSReward();

private:
    void ShowFirstSignInReward();
    static bool IsMatchRunning();
    static bool IsHomeShown();

    int _signIn = 0;
    bool _rewardDeferred = false;
    ItemShopData _reward;  // what the unlock dialog shows; lives as long as the dialog may read it
};
