#pragma once
// A bot's senses: the hub that ties its prey sensor and its danger sensor to the bot, and holds the
// one switch that says which of the two listens. While the bot's kill cool-down runs only the danger
// sensor reacts (a bot that just chased or fled is cautious); once it is over only the prey sensor
// reacts (a rested bot is aggressive). The fish entity writes the switch every frame.
#include "engine/core/engine.h"

class EnemyController;
class Player;
class TargetSensor;
class DangerSensor;

class SensorController : public engine::Component {
public:
    engine::Ref<EnemyController> _controller;
    engine::Ref<Player> _player;
    engine::Ref<TargetSensor> _targetSensor;
    engine::Ref<DangerSensor> _dangerSensor;
    // true: ready to hunt (prey sensor listening, danger sensor deaf); false: cooling down.
    bool _isEnable = false;
    int _lookCount = 0;  // looks around run on demand, for tests and the debug overlay

    SensorController() = default;
    SensorController(const SensorController&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    void UpdateSensorState(bool isEnable) { _isEnable = isEnable; }
    bool GetSensorState() const { return _isEnable; }

    // The cool-down just ended: the prey sensor looks around once.
    void LookForTarget();

    // Shared by both sensors: the bot is dead (or has no fish at all).
    bool IsBotKilled() const;
    // The prey the bot's steering chases now, or none.
    Player* CurrentPrey() const;
};
