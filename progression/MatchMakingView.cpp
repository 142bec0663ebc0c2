#include "progression/MatchMakingView.h"

#include "arena/ArenaManager.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "progression/ItemMatchMaking.h"
#include "shell/UIManager.h"

void MatchMakingView::Awake() {
    Popup::Awake();
    // The match is on its way: there is nothing to close.
    if (engine::Button* close = _btnClose.Get()) close->GetGameObject()->SetActive(false);
}

void MatchMakingView::OnCloned(const engine::CloneMap& map) {
    Popup::OnCloned(map);
    map.Remap(_textMatching);
    for (auto& r : _listItem) map.Remap(r);
}

void MatchMakingView::Start() {
    StartMatchingLabel();
}

void MatchMakingView::StartMatchingLabel() {
    engine::Text* label = _textMatching.Get();
    if (!label) return;
    label->SetText(TEXT_MATCHING);
    // A dot every half second up to three, a rest, and again, for as long as the dialog lives. Real
    // time, like the rest of the dialog.
    engine::Ref<engine::Text> ref(label);
    auto type = [ref](const char* dots) {
        return [ref, dots] {
            if (engine::Text* t = ref.Get()) t->SetText(std::string(TEXT_MATCHING) + dots);
        };
    };
    engine::Tweens::CreateSequence()
        .AppendInterval(DOT_TIME)
        .AppendCallback(type("."))
        .AppendInterval(DOT_TIME)
        .AppendCallback(type(".."))
        .AppendInterval(DOT_TIME)
        .AppendCallback(type("..."))
        .AppendInterval(DOT_TIME)
        .AppendCallback(type(""))
        .SetLoops(-1)
        .SetUpdate(true)
        .SetTarget(label->GetGameObject());
}

void MatchMakingView::StartMatchMaking() {
    if (_handingOver) {
        engine::Log::Info("===> Matchmaking is running already; the request is ignored");
        return;
    }
    ArenaManager::Instance()->_isPlaying = true;  // the home connectivity check stays quiet from here
    PlayerInfoManager::Instance()->GetBotInfoQueue();
    FillRows();
    _handingOver = true;
    StartCoroutine(OnLoadDone());
}

void MatchMakingView::FillRows() {
    PlayerInfoManager* infos = PlayerInfoManager::Instance();
    // The player first, then the queue from its second place on: the queue's first bot is the first
    // one the arena seats and is left out.
    std::vector<PlayerInfoPtr> list{infos->GetThisPlayerInfo()};
    for (size_t q = 1; q < infos->_botInfoQueue.size() && list.size() < _listItem.size(); ++q)
        if (infos->_botInfoQueue[q]) list.push_back(infos->_botInfoQueue[q]);
    for (size_t i = 0; i < _listItem.size(); ++i) {
        ItemMatchMaking* row = _listItem[i].Get();
        const float r = engine::Random::Range(MIN_LOADING, MAX_LOADING);
        if (!row) continue;
        // Too few bots for the rows: the rest stay empty.
        row->GetGameObject()->SetActive(i < list.size());
        if (i >= list.size()) continue;
        const float time = i == 0 ? 0 : (i + 1 == _listItem.size() ? MAX_LOADING : r);
        row->SetInfoPlayer(*list[i], time);
    }
    if (list.size() < _listItem.size())
        GameLog::Warning("MatchMakingView: " + std::to_string(list.size()) + " of " +
                         std::to_string(_listItem.size()) + " rows filled; the bot queue is short");
}

engine::Routine MatchMakingView::OnLoadDone() {
    co_await engine::WaitForSecondsRealtime(HIDE_HOME_AFTER);
    if (UIManager* ui = UIManager::Find()) ui->ShowMainView(false);
    co_await engine::WaitForSecondsRealtime(START_AFTER);
    _handingOver = false;
    OnClickHide();
    ArenaManager::Instance()->InitArena();
}

void MatchMakingView::OnDisable() {
    if (!_handingOver) return;
    // Put away before the arena took over: the match that was on its way is off.
    _handingOver = false;
    if (ArenaManager* arena = ArenaManager::Find()) arena->_isPlaying = false;
    engine::Log::Warning("MatchMakingView: hidden before its hand-over; no match starts");
}

void MatchMakingView::OnClickHide() {
    if (!_isAllowClick) return;
    OnFadeOut([this] { AllowClickAndHide(); });
}
