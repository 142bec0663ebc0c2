#pragma once
// Food dropped where a fish died. It scatters for half a second (not edible meanwhile), then the
// first fish that is not a boss to touch it grows one level; a magnet may pull it in at any time.
#include "engine/core/engine.h"

class PlayerModel;
namespace engine {
class Collider2D;
class CircleCollider2D;
}  // namespace engine

class Sushi : public engine::Component {
public:
    static constexpr float DROP_SPREAD = 1.5f;       // x and y of the scatter, each way
    static constexpr float DROP_TIME = 0.5f;         // seconds of game time
    static constexpr float MAGNET_SPEED = 20.0f;     // world units per second towards a magnet
    static constexpr float RECOVER_MULTIPLY = 3.0f;  // units of the player's energy gain

    bool _isEnable = false;
    engine::Ref<engine::GameObject> _target;  // the magnet area pulling it, when set
    engine::Ref<engine::CircleCollider2D> _colider;

    Sushi() = default;
    Sushi(const Sushi&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Edible from now on; a fish already lying on the spot eats it at once.
    void InitSushi();
    // The drop ends at once and the sushi flies to target.
    void StartSucking(engine::GameObject* target);
    void CleanUp();

    // The eating rule, for a trigger contact or the landing check.
    void HandleContact(engine::Collider2D* other);
    bool IsEaten() const { return _isEaten; }

private:
    void Unsubscribe();
    bool _subscribed = false;
    bool _isEaten = false;
};
