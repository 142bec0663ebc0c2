#pragma once
// A small CPU particle emitter: a steady rate and/or a burst at Play, each particle lives a fixed
// time and goes from its start size and colour to its end ones while it flies straight out of the
// emitter (along its transform's right, within a spread). Simulated in game time in Update.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_device.h"
#include "engine/render/renderable.h"

namespace engine {

class ParticleEmitter : public Renderable {
public:
    struct Particle {
        Vec2 position;  // world, or the emitter's local space
        Vec2 velocity;  // units per second, same space
        float age = 0;
        float lifetime = 1;
    };

    // Settings; change them before Play or at any time (they apply to new particles).
    float _rate = 10.0f;      // particles per second while playing
    int _burst = 0;           // emitted at once by Play
    float _lifetime = 1.0f;   // seconds
    float _startSize = 0.3f;  // world units
    float _endSize = 0.0f;
    Color _startColor{1, 1, 1, 1};
    Color _endColor{1, 1, 1, 0};
    float _speed = 1.0f;      // units per second
    float _spread = 30.0f;    // full cone angle in degrees around the emitter's right
    Vec2 _gravity{0, 0};      // units per second squared
    bool _worldSpace = true;  // particles stay where they were emitted when the emitter moves
    int _maxParticles = 200;
    bool _playOnAwake = true;
    float _duration = 0.0f;  // seconds of emission, 0 for as long as it plays
    std::string _sprite{DOT_TEXTURE};

    void Awake() override;
    void Update() override;
    void Draw(RenderDevice& device, const Camera& camera) override;
    bool StaysInCullGroup() const override { return !_worldSpace; }

    void Play();
    // Stops emitting; the particles out there live on unless clear is set.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Emits n particles now (capped by the maximum).
    void Emit(int n);
    bool IsPlaying() const { return _playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Advances the simulation by dt seconds (Update calls it with the game delta).
    void Simulate(float dt);

private:
    void SpawnOne();

    std::vector<Particle> _particles;
    TextureHandle _texture;
    std::string _textureSprite;       // what _texture was loaded for
    uint64_t _textureGeneration = 0;  // of the device it came from
    bool _playing = false;
    float _emitAccumulator = 0;
    float _playTime = 0;
};

}  // namespace engine
