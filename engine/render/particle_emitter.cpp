#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine {

void ParticleEmitter::Awake() {
    if (_playOnAwake) Play();
}

void ParticleEmitter::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleEmitter::Play() {
    _playing = true;
    _playTime = 0;
    _emitAccumulator = 0;
    // Room for the burst and for what the rate keeps alive, taken now rather than frame by frame
    // as the first particles pile up.
    double alive = static_cast<double>(std::max(0, _burst)) +
                   std::ceil(static_cast<double>(std::max(0.0f, _rate)) * std::max(_lifetime, 1e-3f)) + 1.0;
    const auto most = static_cast<double>(std::max(0, _maxParticles));
    if (!(alive <= most)) alive = std::isnan(alive) ? 0.0 : most;  // odd settings: the cap, or nothing
    const auto room = static_cast<size_t>(alive);
    if (room > _particles.capacity()) _particles.reserve(room);
    Emit(_burst);
}

void ParticleEmitter::Stop(bool clear) {
    _playing = false;
    _emitAccumulator = 0;
    if (clear) _particles.clear();
}

void ParticleEmitter::Emit(int n) {
    // Never more than the room left: a burst of a billion must not spin here.
    n = std::min(n, std::max(0, _maxParticles) - static_cast<int>(_particles.size()));
    if (n <= 0) return;
    // A burst takes its room at once rather than growing into it particle by particle.
    const size_t need = _particles.size() + static_cast<size_t>(n);
    if (need > _particles.capacity()) _particles.reserve(std::max(need, 2 * _particles.capacity()));
    for (int i = 0; i < n; ++i) SpawnOne();
}

void ParticleEmitter::SpawnOne() {
    if (static_cast<int>(_particles.size()) >= std::max(0, _maxParticles)) return;
    Particle p;
    float angle = Random::Range(-_spread * 0.5f, _spread * 0.5f);
    if (_worldSpace && GetGameObject()) {
        const Transform& t = GetTransform();
        p.position = t.Position().xy();
        const Vec2 dir = t.TransformDirection({1, 0});  // mirrored parents included
        if (dir.SqrLength() > 1e-12f) angle += std::atan2(dir.y, dir.x) * RAD2DEG;
    }
    p.velocity = Rotate({_speed, 0}, angle);
    p.lifetime = std::max(_lifetime, 1e-3f);
    _particles.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // One walk: each particle moves, and the ones still alive close up behind each other.
    const Vec2 pull = _gravity * dt;
    Particle* const first = _particles.data();
    Particle* const end = first + _particles.size();
    Particle* kept = first;
    for (Particle* p = first; p != end; ++p) {
        p->age += dt;
        p->velocity += pull;
        p->position += p->velocity * dt;
        if (p->age >= p->lifetime) continue;
        if (kept != p) *kept = *p;
        ++kept;
    }
    _particles.resize(static_cast<size_t>(kept - first));
    if (!_playing) return;
    _playTime += dt;
    float emitTime = dt;
    if (_duration > 0 && _playTime >= _duration) {
        // Emit for the part of the step that was still inside the duration, then stop.
        emitTime = std::max(0.0f, dt - (_playTime - _duration));
        _playing = false;
    }
    _emitAccumulator += std::max(0.0f, _rate) * emitTime;
    if (_emitAccumulator >= 1.0f) {
        // The whole particles due, as far as there is room; past 2^24 subtracting one at a time
        // would never get below it.
        const float due = std::floor(_emitAccumulator);
        Emit(static_cast<int>(std::min(due, static_cast<float>(std::max(0, _maxParticles)))));
        _emitAccumulator = std::isfinite(_emitAccumulator) ? _emitAccumulator - due : 0.0f;
    }
}

void ParticleEmitter::Draw(RenderDevice& device, const Camera& camera) {
    if (_particles.empty()) return;
    // The picture is looked up once, not for every frame (the settings may name another one).
    if (_textureGeneration != device.TextureGeneration() || _textureSprite != _sprite) {
        _texture = device.LoadTexture(_sprite.empty() ? DOT_TEXTURE : std::string_view(_sprite));
        _textureSprite = _sprite;
        _textureGeneration = device.TextureGeneration();
    }
    TextureHandle tex = _texture;
    if (!tex.Valid()) return;
    const Transform& t = GetTransform();
    float scale = _worldSpace ? 1.0f : std::fabs(t.LossyScale().x);
    Rect vp = device.Viewport();
    float ppu = camera.PixelsPerUnit(vp);
    // Camera::WorldToScreen, with the camera and the emitter placed once for all particles.
    const Vec2 cam = camera.GetTransform().Position().xy();
    const Affine2D frame = _worldSpace ? Affine2D{} : t.WorldFrame();
    for (const Particle& p : _particles) {
        float k = p.age / p.lifetime;
        float size = Lerp(_startSize, _endSize, k) * scale * ppu;
        if (size <= 0) continue;
        Color c = Color::Lerp(_startColor, _endColor, k);
        if (c.a <= 0) continue;
        Vec2 world = _worldSpace ? p.position : frame.Apply(p.position);
        Vec2 s{vp.x + vp.w * 0.5f + (world.x - cam.x) * ppu, vp.y + vp.h * 0.5f - (world.y - cam.y) * ppu};
        if (s.x + size < vp.x || s.x - size > vp.x + vp.w || s.y + size < vp.y || s.y - size > vp.y + vp.h)
            continue;
        device.DrawTexture(tex, FULL_UV, {s.x - size * 0.5f, s.y - size * 0.5f, size, size}, 0, {0.5f, 0.5f},
                           false, false, c);
    }
}

}  // namespace engine
