#include "arena/bots/DangerSensor.h"

#include <algorithm>
#include <cmath>

#include "arena/Layers.h"
#include "arena/bots/EnemyController.h"
#include "arena/bots/SensorController.h"
#include "arena/events/Monster.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/Weapon.h"
#include "engine/physics/physics.h"

namespace {

// The course a fish swam last frame, whoever steers it.
engine::Vec2 CourseOf(const Player& fish) {
    if (fish._controller) return fish._controller->_lastDirection;
    if (fish._pController) return fish._pController->_lastDirection;
    return {};
}

}  // namespace

void DangerSensor::Awake() {
    if (!_sensorController) _sensorController = GetComponentInParent<SensorController>();
    _circle = GetComponent<engine::CircleCollider2D>();
}

void DangerSensor::OnCloned(const engine::CloneMap& map) {
    map.Remap(_sensorController);
    _circle.Reset();
    _hunterDirection = {};
}

engine::Vec2 DangerSensor::Centre() const {
    const engine::Vec2 offset = _circle ? _circle->Offset() : engine::Vec2{};
    return GetTransform().TransformPoint(offset);
}

float DangerSensor::Radius() const {
    if (!_circle) return 0;
    const engine::Vec3 s = GetTransform().LossyScale();
    return _circle->Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

void DangerSensor::OnTriggerEnter2D(engine::Collider2D* other) {
    HandleThreat(other);
}

void DangerSensor::HandleThreat(engine::Collider2D* other) {
    SensorController* hub = _sensorController.Get();
    if (!hub || !other || hub->IsBotKilled()) return;
    Player* prey = hub->CurrentPrey();
    // A bot after the player's fish sees nothing else until the chase ends.
    if (prey && prey->_isPlayer) return;
    if (hub->_isEnable) return;
    Player* carrier = other->GetGameObject()->GetComponentInParent<Player>();
    // The monster is fled from wherever it heads; the course of the last blade stays as it was.
    const bool monster =
        other->GetGameObject()->GetComponentInParent<Monster>() || (carrier && carrier->_isMonster);
    if (!monster) {
        Weapon* blade = other->GetGameObject()->GetComponentInParent<Weapon>();
        if (!blade) return;
        Player* owner = blade->_thisPlayer.Get();
        if (!owner || owner == hub->_player.Get() || owner == prey) return;
        _hunterDirection = CourseOf(*owner);
    }
    CheckAngle(other->GetTransform().Position().xy());
}

void DangerSensor::CheckAngle(engine::Vec2 threatPosition) {
    SensorController* hub = _sensorController.Get();
    if (!hub || !hub->_player) return;
    Player* bot = hub->_player.Get();
    const engine::Vec2 at = bot->GetTransform().Position().xy();
    engine::Rigidbody2D* body = hub->_controller ? hub->_controller->_rigidbody.Get() : nullptr;
    const engine::Vec2 velocity = body ? body->Velocity() : engine::Vec2{};
    // Measured from where the threat lies as seen from the bot (threat minus bot) to where the bot
    // is heading: under 30 degrees the threat sits right across the bot's path, the one case worth
    // a burst of speed while it turns away. Degenerate vectors read as 0.
    const float angle = engine::Vec2::Angle(threatPosition - at, velocity);
    bot->EvadeTarget(angle);
}

bool DangerSensor::CheckIfBeingHunted() {
    SensorController* hub = _sensorController.Get();
    if (!hub || hub->IsBotKilled()) return false;
    if (hub->_controller && hub->_controller->_killTarget) return false;
    engine::PhysicsWorld& world = engine::Engine::Current().Physics();
    world.OverlapCircleAll(Centre(), Radius(), engine::PhysicsWorld::LayerBit(Layers::WEAPON), _hits);
    for (engine::Collider2D* c : _hits) {
        Weapon* blade = c->GetGameObject()->GetComponentInParent<Weapon>();
        if (!blade || !blade->_thisPlayer || blade->_thisPlayer.Get() == hub->_player.Get()) continue;
        HandleThreat(c);
        return true;
    }
    return false;
}
