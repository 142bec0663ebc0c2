/*
 * Logs the name of each object whose collider enters the trigger; the steering is not affected.
 */
#include "arena/bots/TerrainDetection.h"

#include "arena/bots/EnemyController.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

void TerrainDetection::OnCloned(const engine::CloneMap& map) {
    map.Remap(_mainController);
}

void TerrainDetection::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other) engine::Log::Info(other->GetGameObject()->Name());
}
