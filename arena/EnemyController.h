/*
 * Declares the bot's movement state and the links to its fish's parts, with _speed as a stored
 * result of the other speed fields rather than a value worked out on demand.
 */
#pragma once
// Bot steering. For now the part the fish entity calls; roaming and chasing arrive with the bots.
#include "engine/core/engine.h"

class Player;
class PlayerModel;
class SensorController;
namespace engine {
class Rigidbody2D;
}

class EnemyController : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> _rigidbody;
    float _speed = 0;
    float _normalSpeed = 4;
    float _boostSpeed = 6;
    engine::Ref<PlayerModel> _model;
    engine::Ref<engine::GameObject> _killTarget;
    engine::Ref<engine::GameObject> _targetLocation;
    bool _isBoost = false;
    bool _isEvade = false;
    bool _isHunter = false;
    bool _isInit = false;
    // Scales both base speeds: 1.5 turns 4 into 6 and 6 into 9. Call UpdateSpeed after changing
    // it.
    float _speedBuff = 1;
    engine::Ref<Player> _player;
    engine::Ref<SensorController> _sensor;

    EnemyController() = default;
    EnemyController(const EnemyController&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    void DisableControl();
    void StartBoost();
    void EndBoost();
    void HandleChaseTarget(engine::GameObject* target);
    void UpdateSpeed();
};
