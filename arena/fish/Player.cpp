/*
 * Keeps one fish's state in a match (shield, combo, score and, for a bot, its hunt) and passes
 * changes on to its controller, model, label and the event bus. SetPlayerInfo brings the fish into
 * play, and ClearPlayerData takes it out again by giving its identity back to a pool and leaving
 * the bus. A hunt starts in AcquiredTarget and ends in ResetKillState, which also starts the
 * cooldown that keeps the sensor off. Update runs the combo and shield timers for every fish, but
 * the indicator and hunt timers only for fish in play other than the player's.
 */
#include "arena/fish/Player.h"

#include <algorithm>

#include "arena/ArenaManager.h"
#include "arena/bots/EnemyController.h"
#include "arena/bots/SensorController.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/hud/CameraFollow.h"
#include "arena/hud/Indicator.h"
#include "arena/hud/ItemPlayerInfo.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "shell/GameManager.h"
#include "shell/SFXManager.h"
#include "shell/UIManager.h"

using engine::Log;

void Player::Awake() {
    if (!_controller) _controller = GetComponent<EnemyController>();
    if (!_pController) _pController = GetComponent<PlayerController>();
}

// First active frame: a bot takes its controller, its model's collider and the camera.
void Player::Start() {
    if (!_controller) _controller = GetComponent<EnemyController>();
    if (_controller && _controller->_model && _controller->_model->_collider)
        _collider = _controller->_model->_collider;
    if (!_camera && ArenaManager::Exists()) _camera = ArenaManager::Instance()->_camera;
}

void Player::OnDestroy() {
    // The bus was given a pointer to this fish, so the subscription must go before the fish does.
    Unsubscribe();
}

// A copy of a template fish steers and labels itself, not the template.
void Player::OnCloned(const engine::CloneMap& map) {
    map.Remap(_controller);
    map.Remap(_pController);
    map.Remap(_itemPlayerInfo);
    map.Remap(_collider);
    // The bus knows the template, not the copy. A copied true would make SetPlayerInfo skip
    // subscribing.
    _subscribed = false;
}

void Player::Update() {
    const float dt = engine::Time::DeltaTime();
    UpdateComboTime(dt);
    UpdateShieldTime(dt);
    if (_isPlayer || !_isSet) return;
    UpdateIndicator();
    UpdateKillCoolDown(dt);
    UpdateTimeToKill(dt);
}

void Player::UpdateComboTime(float dt) {
    if (_comboTime == 0) return;
    // The clamp lands on exactly 0 (0.01 left minus 0.016 gives 0, not -0.006), which the equality
    // tests here and in UpdateShieldTime depend on.
    _comboTime = std::clamp(_comboTime - dt, 0.0f, _maxComboTime);
    if (_comboTime == 0) _comboMultiply = 0;
}

void Player::UpdateShieldTime(float dt) {
    if (_shieldTime == 0) return;
    _shieldTime = std::clamp(_shieldTime - dt, 0.0f, _maxShieldTime);
    if (_shieldTime == 0) SetPlayerState(Config::PLAYER_STATE::ACTIVE);
}

// The sensor stays off while the cooldown runs. On the frame the timer reaches 0 the sensor is
// asked for a target, and the next update switches it back on.
void Player::UpdateKillCoolDown(float dt) {
    SensorController* sensor = _controller ? _controller->_sensor.Get() : nullptr;
    if (_killCoolDownTime <= 0) {
        if (sensor) sensor->_isEnable = true;
        return;
    }
    if (sensor) sensor->_isEnable = false;
    _killCoolDownTime = std::clamp(_killCoolDownTime - dt, 0.0f, _killCoolDownDuration);
    if (_killCoolDownTime == 0 && sensor) sensor->LookForTarget();
}

void Player::UpdateTimeToKill(float dt) {
    if (!_botTarget) return;  // a destroyed prey counts as none
    // Out of time: the bot gives up this prey and goes into its cooldown.
    if (_timeToKillTimeLeft <= 0) {
        ResetKillState();
        return;
    }
    // A hunter sent after the player keeps the longer budget it was given.
    const float cap = std::max(_maxTimeToKillDuration, _timeToKillBudget);
    // With the default of 3, a hunter starts with 15. Clamping to 3 alone would cut that hunt
    // short on its first frame.
    _timeToKillTimeLeft = std::clamp(_timeToKillTimeLeft - dt, 0.0f, cap);
}

void Player::SetPlayerInfo(PlayerInfoPtr playerInfo, bool isProtected) {
    _playerInfo = std::move(playerInfo);
    SetPlayerState(isProtected ? Config::PLAYER_STATE::PROTECTED : Config::PLAYER_STATE::ACTIVE);
    GetGameObject()->SetActive(true);
    _isSet = true;
    _comboTime = 0;
    _comboMultiply = 0;
    _totalKill = 0;
    // UpdatePlayerRank keeps the smaller number, so a rank worse than 10 is never recorded here.
    _highestRank = 10;
    if (_itemPlayerInfo && _playerInfo) {
        _itemPlayerInfo->SetPlayerInfo(_playerInfo->name, _playerInfo->imgPath);
        const bool arena = GameManager::CurrentGameMode() == Config::GAME_MODE::ARENA;
        _itemPlayerInfo->GetGameObject()->SetActive(arena || _isPlayer);
    }
    // The player's own fish stops here: it sends no spawn event and does not listen on the bus.
    if (_isPlayer) return;
    EventManager* bus = EventManager::Instance();
    bus->EmitEventPlayer(Config::EVENT_TYPE::ENEMY_SPAWN, this, nullptr);
    // The flag keeps a second call on the same fish from subscribing its listeners twice.
    if (!_subscribed) {
        bus->onSessionEnd.Subscribe(this, &Player::CleanUp);
        bus->onPlayerKill.Subscribe(this, &Player::PlayerKillListener);
        _subscribed = true;
    }
    // A new bot waits a third of the usual cooldown before it hunts, about 1.67 with the default
    // of 5.
    _killCoolDownTime = _killCoolDownDuration / 3.0f;
}

// Setting PROTECTED again refills the shield and replays its sound, and listeners are told even if
// the state is the same. _maxShieldTime must be above 0: UpdateShieldTime reads 0 as no shield and
// would not move the fish on to ACTIVE.
void Player::SetPlayerState(Config::PLAYER_STATE state) {
    _playerState = state;
    if (state == Config::PLAYER_STATE::PROTECTED) {
        _shieldTime = _maxShieldTime;
        SFXManager::Instance()->PlaySFX(Config::SOUND::SHIELD, 1.0f);
    }
    onPlayerStateChange.Emit(state);
}

// The data is cleared before the delayed destroy, so while the object lingers an ordinary fish is
// already KILLED, off the bus and no longer a target.
void Player::Kill() {
    ClearPlayerData();
    if (_pController) _pController->DisableControl();
    if (_controller) _controller->DisableControl();
    engine::Destroy(GetGameObject(), 0.25f);
}

void Player::ClearPlayerData() {
    // The monster and explosion carriers skip all of this and keep their info and state.
    if (_isMonster || _isExplosion) return;
    if (_playerInfo) {
        // A boss gives back only its name, other fish their whole info. The reset afterwards keeps
        // a second call, such as CleanUp after Kill, from returning it twice.
        if (_isBoss)
            ArenaManager::Instance()->_bossNamePool.push_back(_playerInfo->name);
        else
            PlayerInfoManager::Instance()->_botInfoQueue.push_back(_playerInfo);
        _playerInfo.reset();
    }
    Unsubscribe();
    SetPlayerState(Config::PLAYER_STATE::KILLED);
    _isSet = false;
    if (_indicator) {
        engine::Destroy(_indicator.Get());
        _indicator.Reset();
    }
}

void Player::Unsubscribe() {
    // During teardown the bus may be gone before the fish; then only the flag needs clearing.
    if (!_subscribed || !EventManager::Exists()) {
        _subscribed = false;
        return;
    }
    EventManager* bus = EventManager::Instance();
    bus->onSessionEnd.Unsubscribe(this, &Player::CleanUp);
    bus->onPlayerKill.Unsubscribe(this, &Player::PlayerKillListener);
    _subscribed = false;
}

void Player::CleanUp() {
    ClearPlayerData();
    engine::Destroy(GetGameObject());
}

void Player::PlayerKillListener(Player* playerKilled, Player* /*killer*/) {
    // Another fish may have made the kill, so a bot hunting the victim has to let go of it here.
    if (playerKilled && _botTarget.Get() == playerKilled) ResetKillState();
}

// Clears the target on both sides, here and in the controller, so the bot stops steering at it.
// The full cooldown starts even if there was no target.
void Player::ResetKillState() {
    _botTarget.Reset();
    if (_controller) {
        _controller->_killTarget.Reset();
        _controller->_targetLocation.Reset();
    }
    _timeToKillTimeLeft = _maxTimeToKillDuration;
    _timeToKillBudget = _maxTimeToKillDuration;
    _killCoolDownTime = _killCoolDownDuration;
}

void Player::AcquiredTarget(Player* target, bool isHuntPlayer) {
    if (!target) return;
    if (_controller) _controller->HandleChaseTarget(target->GetGameObject());
    _botTarget = target;
    _timeToKillBudget = isHuntPlayer ? 5.0f * _maxTimeToKillDuration : _maxTimeToKillDuration;
    _timeToKillTimeLeft = _timeToKillBudget;
}

void Player::EvadeTarget(float angle) {
    if (_controller) _controller->_isEvade = true;
    // Evading also ends the hunt, and the cooldown keeps the sensor from offering new prey
    // meanwhile.
    ResetKillState();
    if (angle < 30 && _controller) _controller->StartBoost();
}

void Player::CheckBotPathFinding() {
    Log::Info("Check Bot Path");
    if (_isPlayer || !_controller) return;
    _controller->EndBoost();
    if (_botTarget)
        _controller->HandleChaseTarget(_botTarget->GetGameObject());
    else
        ResetKillState();
}

void Player::OnGainKill(bool isBoss) {
    onPlayerGainKill.Emit(isBoss);
}

void Player::UpdatePlayerScore(int idEnemyKilled) {
    _totalKill += 1;
    _comboMultiply += 1;
    // Kills in a chain are worth more each time: three in a row add 1, 2 and 3 times
    // POINT_PER_KILL, 6 in all. Each kill also restarts the combo timer.
    const int m = _comboMultiply;
    if (!_playerInfo) {
        GameLog::Info("_playerInfo is null");
        return;
    }
    _playerInfo->score += m * Config::POINT_PER_KILL;
    _comboTime = _maxComboTime;
    // The kill that passes the maximum still scores with its full m. The count then restarts, so
    // that kill shows no combo text and the next one is worth 1 again.
    if (m > Config::MAX_COMBO_MULTIPLY) _comboMultiply = 0;
    if (_isPlayer) {
        if (ArenaManager::Exists()) ArenaManager::Instance()->UpdateKillText();
        if (_comboMultiply >= 2) {
            // The second kill of a chain is the first to count as a combo, hence index 0 for a
            // count of 2.
            UIManager::Instance()->ShowComboText(_comboMultiply - 2);
            SFXManager::Instance()->PlaySFX(_comboMultiply - 2, 1.0f);
            onComboGain.Emit(_comboMultiply);
        }
        if (!_pController) {
            GameLog::Info("_pController is null");
            return;
        }
        if (_pController->_model) _pController->_model->AddFishHead(idEnemyKilled);
        return;
    }
    if (!_controller) {
        GameLog::Info("_controller is null");
        return;
    }
    if (_controller->_model) _controller->_model->AddFishHead(idEnemyKilled);
}

void Player::UpdatePlayerRank(int rank) {
    _highestRank = std::min(_highestRank, rank);
    // The player's model comes first, then the bot's; a fish with neither only records its rank.
    PlayerModel* model = _pController && _pController->_model ? _pController->_model.Get()
                         : _controller                        ? _controller->_model.Get()
                                                              : nullptr;
    if (model) model->UpdateModelRank(rank);
}

void Player::RevivePlayer() {
    _comboMultiply = 0;
    SetPlayerState(Config::PLAYER_STATE::ACTIVE);
}

void Player::ChangeSpeedBuff(float value) {
    if (_controller) {
        _controller->_speedBuff = value;
        // Storing the buff alone leaves the current speed as it was, so the speed is worked out
        // again at once.
        _controller->UpdateSpeed();
    } else if (_pController) {
        _pController->_speedBuff = value;
        _pController->UpdateSpeed();
    }
}

void Player::UpdateIndicator() {
    if (!_indicator) return;
    if (!_collider) {
        Log::Info("No Collider");
        return;
    }
    _isVisible = PlaceIndicator(_indicator.Get(), _collider.Get(), _camera.Get(), true);
}
