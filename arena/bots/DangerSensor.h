#pragma once
// The threat sensor: a circle trigger that travels with the bot and makes it flee from foreign
// blades (and from the monster) while its cool-down runs.
#include <vector>

#include "engine/core/engine.h"

class SensorController;
namespace engine {
class CircleCollider2D;
class Collider2D;
}  // namespace engine

class DangerSensor : public engine::Component {
public:
    engine::Ref<SensorController> _sensorController;
    // Course of the last blade seen coming; the bot flees across it. Zero until a blade is seen.
    engine::Vec2 _hunterDirection{};

    DangerSensor() = default;
    DangerSensor(const DangerSensor&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Looks around once for a foreign blade; true when one was found (and handled as a contact,
    // whether or not the contact rules then let it pass). The steering then keeps its course.
    bool CheckIfBeingHunted();
    // Turns a threat at threatPosition (world) into a flight.
    void CheckAngle(engine::Vec2 threatPosition);
    // The contact rules for one collider: blades of other fish and the monster.
    void HandleThreat(engine::Collider2D* other);

    engine::Vec2 Centre() const;
    float Radius() const;

private:
    engine::Ref<engine::CircleCollider2D> _circle;
    std::vector<engine::Collider2D*> _hits;  // the last look around, kept for its room
};
