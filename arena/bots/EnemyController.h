#pragma once
// Bot steering: builds the bot's model and moves it. It roams between the arena's destination
// points, chases the prey it was handed, flees when told to, and boosts under fixed rules. Whom to
// chase or flee is decided elsewhere (the sensors and the fish's kill timers).
//
// Bots never home exactly: the course is smoothed towards a bearing fixed only now and then (a
// destination every 1.5 s, an aim with a random error every 1.5 s by default), so they swim in
// gentle curves and straight runs.
#include <array>

#include "engine/core/engine.h"

class Player;
class PlayerModel;
class SensorController;
namespace engine {
class Rigidbody2D;
}

class EnemyController : public engine::Component {
public:
    // Boss skin by selected map: map 0 wears boss 2, map 1 boss 0, map 2 boss 3, map 3 boss 1.
    static constexpr std::array<int, 4> BOSS_BY_MAP = {2, 0, 3, 1};
    static constexpr float BOOST_ALIGN_ANGLE = 5.0f;   // degrees between course and aim
    static constexpr float BOOST_MIN_DISTANCE = 4.0f;  // world units to the prey
    static constexpr int CHALLENGE_BOOST_LEVEL = 46;   // the player's growth level
    static constexpr float EVADE_ANGLE = 90.0f;

    engine::Ref<engine::Rigidbody2D> _rigidbody;
    float _speed = 0;
    float _normalSpeed = 4;
    float _boostSpeed = 6;
    engine::Ref<PlayerModel> _model;
    engine::Ref<engine::GameObject> _killTarget;  // the prey; none while roaming
    engine::Vec3 _targetAngle{};
    float _smoothVeclocity = 0;
    bool _isBoost = false;
    float _directionDampling = 0.2f;
    float _rotateDampling = 0.2f;
    engine::Vec2 _lastDirection{};  // read by other bots' danger sensors
    engine::Ref<Player> _player;
    engine::Ref<engine::GameObject> _targetLocation;  // the roaming destination
    engine::Vec2 _lerpVelocity{};
    engine::Vec2 _targetDirection{};
    engine::Ref<SensorController> _sensor;
    engine::Vec2 _chaseDirection{};
    float _lastDistanceToTarget = 0;
    bool _isEvade = false;
    float _correctionTime = 0;  // one timer for both modes: since the last aim or destination
    float _maxMoveCorrectionTime = 1.5f;
    float _accuracyError = 3;
    float _maxCorrectionTime = 1.5f;
    bool _isHunter = false;
    bool _isInit = false;
    float _speedBuff = 1;
    bool _isAllowBoost = false;
    bool _isBoostAtPlayer = false;

    EnemyController() = default;
    EnemyController(const EnemyController&) = default;
    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
    void Update() override;

    void InitControl();
    void LoadPlayerModel();
    void StartBoost();
    void EndBoost();
    // Aims at target (also a re-aim): a fixed bearing with a random error, kept until the next aim.
    void HandleChaseTarget(engine::GameObject* target);
    void UpdatePlayerMovement();
    void UpdatePlayerRotation();
    void UpdateSpeed();
    void ToggleInterpolate(bool isOn);
    void DisableControl();

    // Whether the boost rule lets this bot boost after prey (the chase's other conditions aside).
    bool BoostAllowedAgainst(const Player* prey) const;

private:
    // The movement step without its turn; false when the bot holds its course this frame (no new
    // velocity, no turn).
    bool Steer();
    // Up to steps turn steps towards _targetAngle, the model turned once with the last.
    void Turn(int steps);
    void ChooseDestination(engine::GameObject* destination);
    engine::Vec2 Position() const;
};
