#include "shell/Popups/ConnectionView.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "shell/GameManager.h"

namespace {

// The remote configuration is served by the analytics facade; this build carries none, so it is
// never ready and nothing is fetched.
bool IsAnalyticsReady() {
    return false;
}
void GetRemoteConfig() {}

}  // namespace

void ConnectionView::Awake() {
    Popup::Awake();
    if (engine::Button* b = _btnRetry.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] {
            PlayButtonSound();
            OnClickHide();
        });
    }
}

void ConnectionView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_btnRetry);
}

void ConnectionView::OnClickHide() {
    Popup::OnClickHide();
    if (IsAnalyticsReady() && GameManager::CheckInternetConnection()) {
        engine::Log::Info("====> Fetching remote config when available");
        GetRemoteConfig();
    }
}
