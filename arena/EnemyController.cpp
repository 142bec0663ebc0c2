/*
 * Keeps a bot's current speed in step with its boost state: each change picks the normal or boost
 * speed, multiplies it by _speedBuff, and passes the trail and animation rate on to the model.
 */
#include "arena/EnemyController.h"

#include "arena/Player.h"
#include "arena/PlayerModel.h"
#include "arena/SensorController.h"
#include "engine/physics/physics.h"

void EnemyController::OnCloned(const engine::CloneMap& map) {
    map.Remap(_rigidbody);
    map.Remap(_model);
    map.Remap(_player);
    map.Remap(_sensor);
}

void EnemyController::DisableControl() {
    _speed = 0;
    if (_rigidbody) _rigidbody->SetVelocity({0, 0});
    _isBoost = false;
    _isInit = false;
}

void EnemyController::StartBoost() {
    _isBoost = true;
    if (_model) _model->ToggleTrail(true);
    _speed = _boostSpeed * _speedBuff;
    if (_model) _model->ToggleAnimTimeScale(10);
}

void EnemyController::EndBoost() {
    // Without an active boost nothing changes, so a call after DisableControl leaves the speed at
    // 0.
    if (!_isBoost) return;
    _isBoost = false;
    if (_model) _model->ToggleTrail(false);
    _speed = _normalSpeed * _speedBuff;
    if (_model) _model->ToggleAnimTimeScale(3);
}

void EnemyController::HandleChaseTarget(engine::GameObject* target) {
    _killTarget = target;
}

void EnemyController::UpdateSpeed() {
    _speed = (_isBoost ? _boostSpeed : _normalSpeed) * _speedBuff;
}
