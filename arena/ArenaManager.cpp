#include "arena/ArenaManager.h"

#include "arena/CameraFollow.h"
#include "arena/Player.h"
#include "arena/PlayerController.h"
#include "arena/Timer.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"

using engine::Log;

void ArenaManager::UpdateKillText() {
    if (!_lbKill) return;
    _lbKill->SetText(std::to_string(_player ? _player->_totalKill : 0));
}

void ArenaManager::HandlePlayerLife() {
    if (!_player) {
        Log::Info("Velquor => HandlePlayerLife crash. _player is null");
        return;
    }
    _player->_life -= 1;
    _player->GetGameObject()->SetActive(false);
    if (_delayRevive) StopCoroutine(_delayRevive);
    _delayRevive = StartCoroutine(DelayRevive());
}

// Real time: the match and the bots go on meanwhile.
engine::Routine ArenaManager::DelayRevive() {
    co_await engine::WaitForSecondsRealtime(LIFE_REVIVE_DELAY);
    _delayRevive = {};
    RevivePlayer(false);
}

void ArenaManager::RevivePlayer(bool reviveByAds) {
    _isPlayerRevived = reviveByAds;
    if (!_player) {
        Log::Info("Velquor => RevivePlayer crash. _player is null");
        return;
    }
    _player->RevivePlayer();
    _player->GetGameObject()->SetActive(true);
    if (PlayerController* pc = _player->_pController.Get()) pc->InitControl(true, false);
    // A clock already at 0 has ended the match; restarting it would end it twice.
    if (_timer && _timer->_timeLeft > 0) _timer->StartTimer(_timer->_timeLeft);
}
