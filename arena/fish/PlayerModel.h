#pragma once
// The body of a fish: what is seen and touched. Collider, swim animation, the blade on the snout, the
// trail, the shield bubble, the crown of the top three and the heads the blade collects; plus the
// per-skin tuning values the controllers copy when they load it.
#include <array>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/EventManager.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

class Player;
class Weapon;
class Trail;
namespace engine {
class SkeletalAnimation;
class Collider2D;
}  // namespace engine

class PlayerModel : public engine::Component {
public:
    static constexpr float MAX_MODEL_SCALE = 1.1f;

    // ---- set in the template ----
    engine::Ref<engine::SpriteRenderer> _image;
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<engine::SkeletalAnimation> _animation;
    engine::Ref<engine::GameObject> _shield;
    engine::Ref<engine::GameObject> _trailSlot;
    engine::Ref<engine::GameObject> _weaponSlot;
    engine::Ref<engine::SpriteRenderer> _crowSlot;
    std::array<std::string, 3> _listSpriteCrow;

    // ---- run time ----
    engine::Ref<Player> _player;
    engine::Ref<Weapon> _weapon;
    engine::Ref<Trail> _trail;
    std::vector<engine::Ref<engine::GameObject>> _allWeapons;  // templates of one family, by level
    int _weaponLevel = 0;
    std::array<int, 3> _weaponLevelMark = {3, 5, 10};
    int _rank = 10;
    std::vector<int> _listHeadIndex;  // every head of the match, in order; the results read it
    EventList<> onModelSizeGain;

    // ---- tuning, per template ----
    float _killCoolDownDuration = 5;
    float _maxTimeToKillDuration = 3;
    float _maxShieldTime = 5;
    float _respawnTime = 2;
    float _directionDampling = 0.2f;
    float _rotateDampling = 0.1f;
    float _normalSpeed = 4;
    float _boostSpeed = 6;
    float _accuracyError = 3;
    float _correctionTime = 1.5f;
    float _moveCorectionTime = 1.5f;
    float _growthSpeed = 0.0075f;
    float _enegyGain = 0.1f;
    float _animScale = 1;
    int _favorWeapon = 0;
    int _fishHeadStart = 0;
    int _life = 0;
    // The template carries the shield special skill (ShieldGain).
    bool _hasSpecialSkill = false;

    PlayerModel() = default;
    PlayerModel(const PlayerModel&) = default;

    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

    void InitPlayerModel(Player* player, int weaponId, int trailId);
    void AddFishHead(int headId);
    void AddFishHeadStart();
    void IncreaseModelLevel();
    void UpdateModelLevel();
    void CheckWeaponLevel();
    void SpawnWeapon();
    void SpawnTrail(int type);
    void UpdateModelRotation(float zAngle);
    void FlipWeapon(bool isFlip);
    void UpdateModelRank(int rank);
    void ToggleTrail(bool isBoost);
    void ToggleAnimTimeScale(float time);
    void PlayerStateListener(Config::PLAYER_STATE playerState);
    void CheckSpecialSkill();

    // The scale the fish's growth level gives (0.4 at level 0, capped at MAX_MODEL_SCALE).
    float ScaleForLevel(int level) const;
    bool IsFlipped() const { return _isFlipped; }

private:
    void UnsubscribeFromPlayer();
    bool _isFlipped = false;
    bool _subscribed = false;
};
