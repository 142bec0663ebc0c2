/*
 * Links a bot's steering and fish to its two sensors and answers the state questions both of them
 * ask. References already set are kept; Awake only looks up the empty ones.
 */
#include "arena/bots/SensorController.h"

#include "arena/Layers.h"
#include "arena/bots/DangerSensor.h"
#include "arena/bots/EnemyController.h"
#include "arena/bots/TargetSensor.h"
#include "arena/fish/Player.h"
#include "engine/physics/physics.h"

void SensorController::Awake() {
    if (!_controller) _controller = GetComponent<EnemyController>();
    if (!_player) _player = GetComponent<Player>();
    if (!_targetSensor) _targetSensor = GetComponentInChildren<TargetSensor>(true);
    if (!_dangerSensor) _dangerSensor = GetComponentInChildren<DangerSensor>(true);
}

void SensorController::OnCloned(const engine::CloneMap& map) {
    map.Remap(_controller);
    map.Remap(_player);
    map.Remap(_targetSensor);
    map.Remap(_dangerSensor);
}

void SensorController::LookForTarget() {
    // Counted even when there is no prey sensor to do the looking.
    ++_lookCount;
    if (_targetSensor) _targetSensor->CheckOverLapSphere();
}

bool SensorController::IsBotKilled() const {
    return !_player || _player->IsKilled();
}

Player* SensorController::CurrentPrey() const {
    // The target is a plain game object, so the result is also null when it carries no Player.
    if (!_controller || !_controller->_killTarget) return nullptr;
    return _controller->_killTarget->GetComponent<Player>();
}
