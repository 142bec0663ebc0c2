/*
 * Wires the two buttons of the skip offer. Both answers set the time scale back to 1 and close the
 * dialog through the same fade; skipping also ends the running tutorial before that fade starts.
 */
#include "shell/Popups/TutorialSkipView.h"

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "shell/TutorialManager.h"

void TutorialSkipView::Awake() {
    Popup::Awake();
    if (engine::Button* b = _btnSkip.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickSkip(); });
    }
    if (engine::Button* b = _btnContinue.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickHide(); });
    }
}

void TutorialSkipView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_btnSkip);
    map.Remap(_btnContinue);
}

void TutorialSkipView::OnClickSkip() {
    if (!_isAllowClick) return;
    // SkipTutorial resets the time scale as well, but not when no tutorial is running, so it is
    // done here too.
    engine::Time::SetTimeScale(1);
    PlayButtonSound();
    // The home screen comes up under the closing dialog.
    if (TutorialManager* tutorial = TutorialManager::Running()) tutorial->SkipTutorial();
    OnFadeOut([this] { AllowClickAndHide(); });
}

void TutorialSkipView::OnClickHide() {
    if (!_isAllowClick) return;
    engine::Time::SetTimeScale(1);
    PlayButtonSound();
    OnFadeOut([this] { AllowClickAndHide(); });
}
