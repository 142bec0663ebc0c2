/*
 * Finds prey for a bot by two routes: a fish entering the trigger, or a single overlap query made
 * on request. Both resolve the collider to its fish and pass it to CheckTarget, which applies the
 * acceptance rules and hands an accepted fish to the bot's own Player. Bosses met through the
 * trigger are routed to the danger sensor instead.
 */
#include "arena/bots/TargetSensor.h"

#include <algorithm>
#include <cmath>

#include "arena/Layers.h"
#include "arena/bots/DangerSensor.h"
#include "arena/bots/EnemyController.h"
#include "arena/bots/SensorController.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerModel.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace {

bool HasPrey(const SensorController& hub) {
    return hub._controller && hub._controller->_killTarget;
}

// The fish a body collider belongs to, through the model it sits in.
Player* FishOf(engine::Collider2D* collider) {
    // Null for a missing collider and for one that sits in no model, so callers need a single
    // test.
    PlayerModel* model = collider ? collider->GetGameObject()->GetComponentInParent<PlayerModel>() : nullptr;
    return model ? model->_player.Get() : nullptr;
}

}  // namespace

void TargetSensor::Awake() {
    if (!_sensorController) _sensorController = GetComponentInParent<SensorController>();
    _circle = GetComponent<engine::CircleCollider2D>();
}

void TargetSensor::OnCloned(const engine::CloneMap& map) {
    map.Remap(_sensorController);
    // Dropped rather than remapped, because Awake fetches the circle from the clone's own object.
    _circle.Reset();
}

engine::Vec2 TargetSensor::Centre() const {
    const engine::Vec2 offset = _circle ? _circle->Offset() : engine::Vec2{};
    return GetTransform().TransformPoint(offset);
}

float TargetSensor::Radius() const {
    if (!_circle) return 0;
    const engine::Vec3 s = GetTransform().LossyScale();
    // The larger axis decides and its sign is ignored: radius 1.5 at scale (2, -3) gives 4.5.
    return _circle->Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

void TargetSensor::OnTriggerEnter2D(engine::Collider2D* other) {
    SensorController* hub = _sensorController.Get();
    if (!hub || !other || hub->IsBotKilled() || !hub->_isEnable) return;
    Player* fish = FishOf(other);
    if (!fish) return;
    if (fish->_isBoss) {
        // A rested bot does not pick a fight with a boss: it runs.
        if (hub->_dangerSensor) hub->_dangerSensor->CheckAngle(other->GetTransform().Position().xy());
        return;
    }
    CheckTarget(fish);
}

void TargetSensor::CheckTarget(Player* player) {
    if (!player) {
        GameLog::Warning("TargetSensor crash: Player Null");
        return;
    }
    SensorController* hub = _sensorController.Get();
    if (!hub || !hub->_player) return;
    // This state test also rules out protected fish, such as a boss just set up by
    // EnemyController::InitControl.
    if (player->_playerState != Config::PLAYER_STATE::ACTIVE) return;
    if (HasPrey(*hub)) return;
    if (player->_isPlayer && !PlayerInfoManager::Instance()->_currentBotBehaviour.targetPlayer) return;
    hub->_player->AcquiredTarget(player, false);
}

void TargetSensor::CheckOverLapSphere() {
    SensorController* hub = _sensorController.Get();
    // _isEnable is not tested here, unlike in the trigger, so the caller decides when a look is
    // due.
    if (!hub || hub->IsBotKilled() || HasPrey(*hub)) return;
    engine::PhysicsWorld& world = engine::Engine::Current().Physics();
    world.OverlapCircleAll(Centre(), Radius(), engine::PhysicsWorld::LayerBit(Layers::MODEL), _hits);
    for (engine::Collider2D* c : _hits) {
        Player* fish = FishOf(c);
        // The bot's own body can lie inside the circle, so it is skipped without using up the one
        // candidate.
        if (!fish || fish == hub->_player.Get()) continue;
        // Only the first foreign fish is judged, even when it is turned down and another in the
        // circle would do: one look, one candidate.
        CheckTarget(fish);
        return;
    }
}
