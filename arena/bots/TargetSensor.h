#pragma once
// The prey sensor: a circle trigger that travels with the bot and hands it a fish to chase, either
// when a fish swims into it or when the bot looks around once at the end of its cool-down.
#include <vector>

#include "engine/core/engine.h"

class Player;
class SensorController;
namespace engine {
class CircleCollider2D;
class Collider2D;
}  // namespace engine

class TargetSensor : public engine::Component {
public:
    engine::Ref<SensorController> _sensorController;

    TargetSensor() = default;
    TargetSensor(const TargetSensor&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Looks around once: the first foreign fish in the circle is judged, accepted or not.
    void CheckOverLapSphere();
    // Whether player becomes the bot's prey: never a shielded or dead fish, never while the bot
    // already chases, never the player's fish when this match's bots leave it alone.
    void CheckTarget(Player* player);

    // Centre and radius of the sensor's circle in the world (the overlap query uses the same).
    engine::Vec2 Centre() const;
    float Radius() const;

private:
    engine::Ref<engine::CircleCollider2D> _circle;
    std::vector<engine::Collider2D*> _hits;  // the last look around, kept for its room
};
