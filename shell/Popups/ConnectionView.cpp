/*
 * Makes closing the dialog the retry: the button only calls OnClickHide, which runs the base close
 * and then asks FirebaseManager for the remote configuration.
 */
#include "shell/Popups/ConnectionView.h"

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "services/FirebaseManager.h"
#include "shell/GameManager.h"

namespace {

// The remote configuration comes with the analytics service: nothing is fetched before it is ready.
bool IsAnalyticsReady() {
    // Find may give null, which counts as not ready.
    const FirebaseManager* firebase = FirebaseManager::Find();
    return firebase && firebase->_isReady;
}
void GetRemoteConfig() {
    FirebaseManager::Instance()->GetRemoteConfig();
}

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
    // The connection is checked only once the service is ready; if either is missing, the dialog
    // just closes and nothing is fetched.
    if (IsAnalyticsReady() && GameManager::CheckInternetConnection()) {
        engine::Log::Info("====> Fetching remote config when available");
        GetRemoteConfig();
    }
}
