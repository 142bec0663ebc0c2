#pragma once
// The ancient monster: it shows a warning line at the player's height for 3 s, then sweeps straight
// across the arena in 15 s and kills every fish it touches, shielded or not.
#include <string>
#include <vector>

#include "arena/events/Hazard.h"
#include "engine/core/engine.h"

class Player;
class CameraFollow;
namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class Monster : public Hazard {
public:
    static constexpr float WARNING_TIME = 3.0f;  // seconds of game time
    static constexpr const char* NAME = "Ancient Monster";

    engine::Ref<Player> _monsterInfo;  // the carrier: the killer the bus names
    engine::Ref<engine::Rigidbody2D> _rb;
    std::vector<float> _startX{-47, 47};
    bool _isStart = false;
    float _sX = 0;
    float _sY = 0;
    float _duration = 15;
    float _elapsedTime = 0;
    float _percentComplete = 0;
    engine::Ref<engine::Collider2D> _collider;

    Monster() : Hazard(NAME) {}
    Monster(const Monster&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void StartMonster();
    engine::Routine MoveMonster();
    void ExecutePlayer(Player* player);
    void CleanUp() override;
    void UpdateIndicator();
};
