#include "challenge/ChallengeInfoView.h"

#include "arena/ArenaManager.h"
#include "core/GameLog.h"

void ChallengeInfoView::SetText(const std::string& text) {
    if (engine::Text* t = _textDescription.Get()) t->SetText(text);
    _stagePending = true;
}

void ChallengeInfoView::OnClickHide() {
    // A tap while the dialog opens is refused, and so is the stage it would start.
    if (!_isAllowClick) return;
    Popup::OnClickHide();
    if (!_stagePending) return;
    _stagePending = false;
    if (ArenaManager* arena = ArenaManager::Find())
        arena->OnConfirmChallengeObjective();
    else
        GameLog::Warning("ChallengeInfoView crash. no ArenaManager");
}
