/*
 * Turns sign-in results from the local games service into rewards, toasts and screens. Start
 * subscribes two callbacks and may then ask for authentication; the result comes back through the
 * success or failure handler. The stored connect flag tells a first sign-in (0) from a returning
 * player (1), and the success handler reads it before writing it. During a match the screens are
 * left to Update, which polls a pending flag until the home screen shows.
 */
#include "services/PlayServicesManager.h"

#include <string>

#include "arena/ArenaManager.h"
#include "core/Config.h"
#include "core/UserData.h"
#include "engine/core/log.h"
#include "progression/ShopView.h"
#include "services/FirebaseManager.h"
#include "services/local/LocalGamesService.h"
#include "services/local/LocalServices.h"
#include "shell/Popups/ConnectGGSView.h"
#include "shell/UIManager.h"

using engine::Log;

namespace {

LocalGamesService& Games() {
    return LocalServices::Instance()->Games();
}

void ShowToast(const char* text) {
    if (UIManager* ui = UIManager::Find())
        ui->ShowToast(text);
    else
        Log::Info(std::string("===> No UI manager for the toast: ") + text);
}

ConnectGGSView* ActiveConnectView() {
    UIManager* ui = UIManager::Find();
    ConnectGGSView* v = ui ? ui->_connectGGSView.Get() : nullptr;
    return v && v->GetGameObject()->ActiveInHierarchy() ? v : nullptr;
}

}  // namespace

void PlayServicesManager::Awake() {
    if (!Games().IsRuntimeInitialized()) Games().InitializeRuntime();
}

void PlayServicesManager::Start() {
    // A zero id means no subscription, so a repeated Start does not register the callbacks twice.
    // Subscribing comes before InitPlayService so that the result of the automatic sign-in finds
    // its handlers.
    if (!_signIn) {
        engine::Ref<PlayServicesManager> self(this);
        _signIn = Games().SubscribeSignIn(
            [self] {
                if (PlayServicesManager* p = self.Get()) p->OnUserLoginSucceeded();
            },
            [self] {
                if (PlayServicesManager* p = self.Get()) p->OnUserLoginFailed();
            });
    }
    if (UserData::_isConnectGGS() == 1) InitPlayService();
}

void PlayServicesManager::OnDestroy() {
    // Games() goes through LocalServices::Instance(), and at teardown the service layer may
    // already be gone, hence the existence test.
    if (_signIn && LocalServices::Exists()) Games().UnsubscribeSignIn(_signIn);
    _signIn = 0;
}

void PlayServicesManager::InitPlayService() {
    Games().Authenticate();
}

ItemShopData PlayServicesManager::GetGGPSReward() {
    // The shop's own record when the shop is there.
    if (UIManager* ui = UIManager::Find())
        if (ShopView* shop = ui->_shopView.Get())
            if (const ItemShopData* item = shop->GetGGPSReward()) return *item;
    const ShopConfig config = LoadShopConfig();
    // With no shop data at all, a bare record carrying just the fish index still lets the unlock
    // go through.
    if (config.listShopConfig.empty() || config.listShopConfig[0].listItem.empty()) {
        ItemShopData fish;
        fish.itemIndex = GGPS_REWARD_FISH;
        return fish;
    }
    const auto& fishes = config.listShopConfig[0].listItem;
    for (const ItemShopData& item : fishes)
        if (item.itemIndex == GGPS_REWARD_FISH) return item;
    return fishes.front();
}

bool PlayServicesManager::IsMatchRunning() {
    // Without an arena in the scene, no match counts as running.
    const ArenaManager* arena = ArenaManager::Find();
    return arena && arena->_isPlaying;
}

bool PlayServicesManager::IsHomeShown() {
    if (IsMatchRunning()) return false;
    const UIManager* ui = UIManager::Find();
    // Without a home screen in the scene, any moment outside a match will do.
    if (!ui || !ui->_mainView) return true;
    return ui->_mainView->ActiveInHierarchy();
}

void PlayServicesManager::OnUserLoginSucceeded() {
    if (UserData::_isConnectGGS() == 0) {
        _reward = GetGGPSReward();
        UserData::Instance()->SetFishUnlockStatus(_reward.itemIndex, 1);
        if (IsMatchRunning()) {
            Log::Info("=====> First sign-in during a match: the reward waits for the home screen");
            _rewardDeferred = true;
        } else {
            ShowFirstSignInReward();
        }
    }
    FirebaseManager::Instance()->LogEvent("GGPS_connect_success");
    // Set after the first-time test above; written earlier, it would make every sign-in look like
    // a returning player's and skip the fish.
    UserData::_isConnectGGS(1);
    Log::Info("=====> Login GGPS success!!!!");
}

void PlayServicesManager::ShowFirstSignInReward() {
    // Cleared before the screens open, so Update does not show them again on the next frame.
    _rewardDeferred = false;
    if (UIManager* ui = UIManager::Find())
        ui->ShowUnlockView(&_reward, true);
    else
        Log::Info("===> No UI manager for the sign-in reward dialog");
    ShowLeaderBoardUI();
    if (ConnectGGSView* v = ActiveConnectView()) v->OnClickHide();
}

void PlayServicesManager::Update() {
    if (_rewardDeferred && IsHomeShown()) ShowFirstSignInReward();
}

void PlayServicesManager::OnUserLoginFailed() {
    ShowToast(TOAST_LOGIN_FAILED);
    if (ConnectGGSView* v = ActiveConnectView()) v->SetState(false);
}

void PlayServicesManager::ShowLeaderBoardUI() {
    if (!Games().IsAuthenticated()) {
        ShowToast(TOAST_NO_LEADERBOARD);
        return;
    }
    Games().ShowLeaderboardUI(LEADERBOARD_NAME);
}

void PlayServicesManager::SubmitHighScoreGGPS(int64_t score) {
    // Dropped silently when signed out, with no toast and no queue for later.
    if (!Games().IsAuthenticated()) return;
    Games().ReportScore(score, LEADERBOARD_NAME);
}
