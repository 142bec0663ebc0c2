#pragma once
// A pick-up that pops up at a destination point and acts on the first live fish to swim into it.
// While enabled it goes away when the player's fish is killed or the match ends, lying or attached.
#include "engine/core/engine.h"

class Player;
class PlayerModel;
namespace engine {
class Collider2D;
}

class Buff : public engine::Component {
public:
    static constexpr float POP_TIME = 0.6f;  // seconds of game time before it can be taken

    bool _isConsume = false;
    bool _isReady = false;
    // The trigger, and the first child (the icon) that goes once the buff is attached.
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<engine::GameObject> _icon;

    Buff() = default;
    Buff(const Buff&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    virtual void OnShow();
    virtual void OnConsume();
    virtual void CleanUp();

protected:
    // What the kind does with the fish that took it (the common checks have passed).
    virtual void Take(PlayerModel* model, Player* fish) = 0;
    // "BuffShield", "BuffSpeed", "BuffVacum": the name in the contact log lines.
    virtual const char* KindName() const = 0;
    // Plays the pick-up sound for the player's own fish.
    static void PlayTakeSound(const Player* fish);
    // Becomes a child of parent at its origin, unturned, at scale 1.
    void AttachTo(engine::GameObject* parent);
    // The attached look: trigger off, icon hidden, pop-up stopped.
    void DisableAsPickUp();

private:
    void Unsubscribe();
    bool _subscribed = false;
};
