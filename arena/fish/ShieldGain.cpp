/*
 * Turns combos, boss kills and growth into the PROTECTED state of the player's fish.
 * InitSpecialSkill subscribes only to the triggers whose setting is above 0, and each listener
 * ends in Protect. The model must have its fish before that call.
 */
#include "arena/fish/ShieldGain.h"

#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"
#include "core/GameLog.h"
#include "engine/core/log.h"

void ShieldGain::Awake() {
    if (!_playerModel) _playerModel = GetComponent<PlayerModel>();
}

void ShieldGain::OnCloned(const engine::CloneMap& map) {
    map.Remap(_playerModel);
    _fish.Reset();
    _initialised = false;
    _sushiCount = 0;
}

void ShieldGain::InitSpecialSkill() {
    // The flag is set only once a fish has been found, so a call that came too early can be
    // repeated, while a second successful one cannot subscribe twice.
    if (_initialised) return;
    PlayerModel* model = _playerModel.Get();
    Player* fish = model ? model->_player.Get() : nullptr;
    if (!fish) {
        GameLog::Warning("ShieldGain crash. the model has no fish: " + GetGameObject()->Name());
        return;
    }
    _initialised = true;
    _fish = fish;
    if (_comboType > 0) fish->onComboGain.Subscribe(this, &ShieldGain::OnComboListener);
    if (_bossRequire > 0) fish->onPlayerGainKill.Subscribe(this, &ShieldGain::OnBossKillListener);
    if (_sushiRequire > 0) {
        model->onModelSizeGain.Subscribe(this, &ShieldGain::OnModelSizeGainListener);
        _sushiCount = 0;
    }
}

// The fish outlives its models: a skill must never act for a later one.
void ShieldGain::OnDestroy() {
    if (Player* fish = _fish.Get()) {
        fish->onComboGain.Unsubscribe(this, &ShieldGain::OnComboListener);
        fish->onPlayerGainKill.Unsubscribe(this, &ShieldGain::OnBossKillListener);
    }
    _fish.Reset();
}

void ShieldGain::OnComboListener(int combo) {
    if (combo == _comboType) Protect();
}

void ShieldGain::OnBossKillListener(bool isBoss) {
    if (isBoss) Protect();
}

void ShieldGain::OnModelSizeGainListener() {
    _sushiCount += 1;
    // Restarts after each shield: with _sushiRequire at 10, the 10th and the 20th sushi each grant
    // one.
    if (_sushiCount != _sushiRequire) return;
    _sushiCount = 0;
    Protect();
}

void ShieldGain::Protect() {
    if (Player* fish = _fish.Get()) fish->SetPlayerState(Config::PLAYER_STATE::PROTECTED);
}
