#pragma once
// Blood where a fish died; the stains are swept when the match ends.
#include "engine/core/engine.h"

class Player;
namespace engine {
class SpriteRenderer;
}

// On a blood splash: the stain fades away after the drops have flown; the object stays until the
// match is swept.
class BloodStain : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _stain;
    float _fadeTime = 1.2f;

    BloodStain() = default;
    BloodStain(const BloodStain&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void Start() override;
};

class EffectManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> _bloodParticle;  // the blood template

    EffectManager() = default;
    EffectManager(const EffectManager&) = default;

    void OnEnable() override;
    void OnDestroy() override;

    void PlayerKillListener(Player* player, Player* sender);
    void SessionEndListener();

private:
    bool _subscribed = false;
};
