/*
 * Routes both home and resume into OnClickHide, which starts the match's time again and fades the
 * dialog out; home first tells the arena to go back.
 */
#include "shell/Popups/PauseView.h"

#include "arena/ArenaManager.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"

void PauseView::Awake() {
    SwitchesView::Awake();
    if (engine::Button* b = _btnHome.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickHome(); });
    }
    if (engine::Button* b = _btnResume.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickHide(); });
    }
}

void PauseView::OnCloned(const engine::CloneMap& map) {
    SwitchesView::OnCloned(map);
    map.Remap(_btnHome);
    map.Remap(_btnResume);
}

void PauseView::OnClickHome() {
    ArenaManager::Instance()->BackToHome();
    PlayButtonSound();
    OnClickHide();
}

void PauseView::OnClickHide() {
    // Checked before the time scale is touched, so a dropped click leaves the time scale as it is.
    if (!_isAllowClick) return;
    engine::Time::SetTimeScale(1);
    PlayButtonSound();
    OnFadeOut([this] { AllowClickAndHide(); });
}
