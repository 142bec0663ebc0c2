/*
 * Draws one challenge card from the stored stage count and turns a tap into the start of a stage.
 * UpdateChallengeInfo sets the marks, bar and label from the profile; OnClickChallenge judges the
 * tap by those marks instead of reading the profile again, so the card has to be refreshed after
 * the profile changes. An accepted tap hides the main view, closes the list and hands the
 * challenge to the arena.
 */
#include "challenge/ItemChallenge.h"

#include <algorithm>

#include "arena/ArenaManager.h"
#include "challenge/SelectChallengeView.h"
#include "core/Config.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "shell/UIManager.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& obj) {
    return obj && obj->ActiveSelf();
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

void ItemChallenge::Awake() {
    if (engine::Button* b = _button.Get()) {
        b->RemoveAllListeners();
        b->AddListener([this] { OnClickChallenge(); });
    }
}

void ItemChallenge::OnCloned(const engine::CloneMap& map) {
    map.Remap(_icCompleted);
    map.Remap(_icLock);
    map.Remap(_progressBar);
    map.Remap(_textProgressBar);
    map.Remap(_selectChallengeView);
    map.Remap(_button);
}

int ItemChallenge::GetState() const {
    return UserData::Instance()->GetChallengeData(_challengeId);
}

std::string ItemChallenge::PercentText(int progress) {
    std::string text = std::to_string(progress * 10);
    text += " %";
    return text;
}

void ItemChallenge::UpdateChallengeInfo() {
    // The clamp keeps the bar within 0 to 1 and the label within "0 %" to "100 %" whatever the
    // profile holds: a stored 12 counts as 10 and shows the completion mark.
    const int p = std::clamp(GetState(), 0, Config::MAX_CHALLENGE_STAGE);
    Show(_icCompleted, p >= Config::MAX_CHALLENGE_STAGE);
    // Ids up to and including the unlocked value are open: with 1 stored, cards 0 and 1 can be
    // played and card 2 is locked.
    Show(_icLock, UserData::_challengeUnlocked() < _challengeId);
    if (engine::Image* bar = _progressBar.Get())
        bar->SetFillAmount(static_cast<float>(p) / Config::MAX_CHALLENGE_STAGE);
    if (engine::Text* label = _textProgressBar.Get()) label->SetText(PercentText(p));
}

void ItemChallenge::OnClickChallenge() {
    UIManager* ui = UIManager::Find();
    // The marks as last shown decide.
    if (Shown(_icLock)) {
        if (ui) ui->ShowToast(TOAST_LOCKED);
        return;
    }
    if (Shown(_icCompleted)) {
        if (ui) ui->ShowToast(TOAST_COMPLETED);
        return;
    }
    SelectChallengeView* list = _selectChallengeView.Get();
    if (list && !list->_isAllowClick) return;  // still opening, or already on its way out
    ArenaManager* arena = ArenaManager::Find();
    // Tested before anything is hidden, so without an arena the list and the main view stay as
    // they are.
    if (!arena) {
        GameLog::Warning("OnClickChallenge crash. no ArenaManager");
        return;
    }
    PlayerInfoManager::Instance()->GetBotInfoQueue();
    if (ui) ui->ShowMainView(false);
    if (list) list->OnClickHide();
    arena->InitChallenge(_challengeId, GetState());
}
