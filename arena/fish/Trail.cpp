/*
 * Swaps a fish's normal trail effect for its boost effect and back.
 */
#include "arena/fish/Trail.h"

#include "engine/render/particle_emitter.h"

void Trail::OnCloned(const engine::CloneMap& map) {
    map.Remap(_trailNormal);
    map.Remap(_trailBoost);
}

void Trail::ToggleParticle(bool isBoost) {
    engine::ParticleEmitter* normal = _trailNormal.Get();
    engine::ParticleEmitter* boost = _trailBoost.Get();
    const bool normalActive = normal && normal->GetGameObject()->ActiveInHierarchy();
    if (isBoost) {
        // The IsPlaying checks let callers repeat the same state without restarting an effect that
        // is already running.
        if (boost && !boost->IsPlaying()) boost->Play();
        if (normalActive) normal->Stop();
    } else {
        if (boost) boost->Stop();
        if (normalActive && !normal->IsPlaying()) normal->Play();
    }
}
