#pragma once
// The trail behind a fish: a normal and a boost effect. Only particle trails switch between them.
#include "engine/core/engine.h"

namespace engine {
class ParticleEmitter;
}

class Trail : public engine::Component {
public:
    engine::Ref<engine::ParticleEmitter> _trailNormal;
    engine::Ref<engine::ParticleEmitter> _trailBoost;
    bool _isParticle = true;

    Trail() = default;
    Trail(const Trail&) = default;

    void OnCloned(const engine::CloneMap& map) override;
    void ToggleParticle(bool isBoost);
};
