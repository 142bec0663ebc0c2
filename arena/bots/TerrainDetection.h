#pragma once
// A probe on the bot templates that names the scenery a bot comes close to, in the debug log. It
// steers nothing: bots learn about walls only when their blade hits one.
#include "engine/core/engine.h"

class EnemyController;
namespace engine {
class Collider2D;
}

class TerrainDetection : public engine::Component {
public:
    engine::Ref<EnemyController> _mainController;

    TerrainDetection() = default;
    TerrainDetection(const TerrainDetection&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
