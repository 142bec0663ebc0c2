#pragma once
// Boost energy lying around a destination point. Any fish but a boss takes it by swimming through;
// only the player's fish gains from it, but whoever takes it makes a new one appear elsewhere.
#include "engine/core/engine.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

class Energy : public engine::Component {
public:
    static constexpr float SCATTER = 7.0f;           // x and y around the point, each way
    static constexpr float RECOVER_MULTIPLY = 2.0f;  // units of the player's energy gain

    // A gentle pulse of the picture, for the eye only: its drawn size, not the object's scale, so
    // the trigger keeps its shape.
    engine::Ref<engine::SpriteRenderer> _picture;
    float _pulseScale = 0.12f;
    float _pulseCycle = 1.2f;

    Energy() = default;
    Energy(const Energy&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Subscribes the clean-up and drops the pick-up somewhere around its point.
    void setInfoEnergy();
    void CleanUp();

    bool IsTaken() const { return _isTaken; }

private:
    void Unsubscribe();
    bool _subscribed = false;
    bool _isTaken = false;
    float _phase = 0;
};
