#pragma once
// The logic side of one fish in a match: the player's own, a bot, a boss, or the invisible carrier
// that a sea mine, an explosion or the monster uses so kills and spawns can name it.
#include "core/Config.h"
#include "core/EventManager.h"
#include "core/PlayerInfo.h"
#include "engine/core/engine.h"

class PlayerModel;
class EnemyController;
class PlayerController;
class CameraFollow;
class ItemPlayerInfo;
namespace engine {
class Collider2D;
}

class Player : public engine::Component {
public:
    Config::PLAYER_STATE _playerState = Config::PLAYER_STATE::ACTIVE;
    engine::Ref<engine::GameObject> _indicator;
    bool _isPlayer = false;
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<CameraFollow> _camera;
    engine::Ref<EnemyController> _controller;
    engine::Ref<PlayerController> _pController;
    engine::Ref<ItemPlayerInfo> _itemPlayerInfo;
    int32_t _life = 0;
    float _maxComboTime = 3;
    float _comboTime = 0;
    int32_t _comboMultiply = 0;
    int32_t _type = 0;
    bool _isBoss = false;
    bool _isMonster = false;
    bool _isExplosion = false;
    bool _isVisible = false;
    bool _isSet = false;
    float _killCoolDownDuration = 5;
    float _killCoolDownTime = 0;
    float _maxTimeToKillDuration = 3;
    float _timeToKillTimeLeft = 0;
    float _shieldTime = 0;
    float _maxShieldTime = 5;
    float _respawnTime = 2;
    float _timeToKillBudget = 3;  // the hunt's own budget: five times longer for a hunter sent at the player
    int32_t _totalKill = 0;
    int32_t _highestRank = 10;
    engine::Ref<Player> _botTarget;
    PlayerInfoPtr _playerInfo;

    // Events of this fish (not on the bus); listeners attach to the fish itself.
    EventList<Config::PLAYER_STATE> onPlayerStateChange;
    EventList<int> onComboGain;
    EventList<bool> onPlayerGainKill;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

    void SetPlayerInfo(PlayerInfoPtr playerInfo, bool isProtected);
    void SetPlayerState(Config::PLAYER_STATE state);
    void Kill();
    void ClearPlayerData();
    void CleanUp();
    void PlayerKillListener(Player* playerKilled, Player* killer);
    void ResetKillState();
    void AcquiredTarget(Player* target, bool isHuntPlayer);
    void EvadeTarget(float angle);
    void CheckBotPathFinding();
    void OnGainKill(bool isBoss);
    void UpdatePlayerScore(int idEnemyKilled);
    void UpdatePlayerRank(int rank);
    void RevivePlayer();
    void ChangeSpeedBuff(float value);
    void UpdateIndicator();

    // The per-frame timers; each acts once when it reaches exactly 0.
    void UpdateComboTime(float dt);
    void UpdateShieldTime(float dt);
    void UpdateKillCoolDown(float dt);
    void UpdateTimeToKill(float dt);

    bool IsKilled() const { return _playerState == Config::PLAYER_STATE::KILLED; }

private:
    void Unsubscribe();
    bool _subscribed = false;
};
