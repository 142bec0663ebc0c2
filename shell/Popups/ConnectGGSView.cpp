/*
 * Switches the sign-in dialog between its offer and its connecting look, and leaves the sign-in
 * itself to PlayServicesManager. Fading in resets the dialog to the offer, and a click on connect
 * moves it to connecting. The current look is kept in no field of its own: IsConnecting reads it
 * back from the active flag of _contentConnecting, so SetState is the place to change it.
 */
#include "shell/Popups/ConnectGGSView.h"

#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "services/FirebaseManager.h"
#include "services/PlayServicesManager.h"

namespace {

// The games service answers later: PlayServicesManager closes the dialog on the first success and
// brings back the connect button on a failure.
void StartSignIn() {
    PlayServicesManager::Instance()->InitPlayService();
}

void LogAnalyticsEvent(const char* name) {
    FirebaseManager::Instance()->LogEvent(name);
}

}  // namespace

void ConnectGGSView::Awake() {
    Popup::Awake();
    if (engine::Button* b = _btnConnect.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickConnect(); });
    }
}

void ConnectGGSView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_light);
    map.Remap(_contentNormal);
    map.Remap(_contentConnecting);
    map.Remap(_btnConnect);
    map.Remap(_spinner);
}

void ConnectGGSView::OnFadeIn() {
    Popup::OnFadeIn();
    SetInfoConnectGGSView();
}

void ConnectGGSView::SetInfoConnectGGSView() {
    engine::Log::Info("===> ConnectGGSView: the sign-in offer");
    SetState(false);
    // The tween loops without end, so it is made on the first opening only; another one would turn
    // the same transform a second time.
    if (_isFirstLoad)
        if (engine::GameObject* light = _light.Get())
            engine::Tweens::DOLocalRotate(light->GetTransform(), LIGHT_TURN, LIGHT_PERIOD)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);
    _isFirstLoad = false;
}

void ConnectGGSView::SetState(bool isConnecting) {
    if (engine::GameObject* c = _contentConnecting.Get()) c->SetActive(isConnecting);
    if (engine::GameObject* n = _contentNormal.Get()) n->SetActive(!isConnecting);
    engine::GameObject* spinner = _spinner.Get();
    if (!spinner) return;
    // The old turn goes first: otherwise a repeated SetState(true) would stack a second endless
    // tween, and a running one would undo the reset to 0.
    engine::Tweens::Runner().Kill(spinner->GetTransform());
    spinner->GetTransform().SetLocalRotation(0);
    if (isConnecting)
        engine::Tweens::DOLocalRotate(spinner->GetTransform(), -360.0f, SPINNER_PERIOD)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(true)
            .SetLoops(-1, engine::LoopType::Incremental);
}

bool ConnectGGSView::IsConnecting() const {
    const engine::GameObject* c = _contentConnecting.Get();
    return c && c->ActiveSelf();
}

void ConnectGGSView::OnClickConnect() {
    engine::Log::Info("===> ConnectGGSView: connect");
    LogAnalyticsEvent("Leaderboard_connect");
    // The look changes before the sign-in starts, so a failure answered within the call, through
    // SetState(false), is not overwritten.
    SetState(true);
    StartSignIn();
    PlayButtonSound();
}

void ConnectGGSView::OnClickHide() {
    // A click that comes while clicks are off is dropped; the dialog is hidden only by the
    // callback at the end of the fade.
    if (!_isAllowClick) return;
    PlayButtonSound();
    OnFadeOut([this] { AllowClickAndHide(); });
}
