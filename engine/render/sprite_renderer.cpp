#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string path) {
    if (path == _sprite) return;
    _sprite = std::move(path);
    _texture = {};
    _textureGeneration = 0;
}

TextureHandle SpriteRenderer::TextureFor(RenderDevice& device) {
    if (_textureGeneration != device.TextureGeneration()) {
        _texture = device.LoadTexture(_sprite.empty() ? WHITE_TEXTURE : std::string_view(_sprite));
        _textureGeneration = device.TextureGeneration();
    }
    return _texture;
}

TextureHandle SpriteRenderer::Texture() {
    RenderDevice* d = RenderDevice::Current();
    return d ? TextureFor(*d) : TextureHandle{};
}

Vec2 SpriteRenderer::SizeOf(TextureHandle texture) const {
    if (_size.x > 0 && _size.y > 0) return _size;
    // A blank sprite is one unit square; a picture is its own size at 100 px per unit.
    if (_sprite.empty() || !texture.Valid()) return {1, 1};
    return {texture.width / PIXELS_PER_UNIT, texture.height / PIXELS_PER_UNIT};
}

Vec2 SpriteRenderer::Size() {
    return SizeOf(Texture());
}

Rect SpriteRenderer::WorldBounds() {
    const Transform::WorldPose pose = GetTransform().GetWorldPose();
    Vec2 size = Size();
    float w = size.x * std::fabs(pose.scale.x), h = size.y * std::fabs(pose.scale.y);
    float px = (_flipX != (pose.scale.x < 0)) ? 1 - _pivot.x : _pivot.x;
    float py = (_flipY != (pose.scale.y < 0)) ? 1 - _pivot.y : _pivot.y;
    Vec2 corners[4] = {
        {-px * w, -py * h}, {(1 - px) * w, -py * h}, {-px * w, (1 - py) * h}, {(1 - px) * w, (1 - py) * h}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c : corners) {
        Vec2 q = pose.position + Rotate(c, pose.rotation);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SpriteRenderer::SetPulse(float scale, float cycle, float phase) {
    _pulseScale = scale;
    _pulseCycle = cycle;
    _pulsePhase = phase;
}

float SpriteRenderer::PulseFactor() const {
    if (!(_pulseCycle > 0) || _pulseScale == 0) return 1;
    const double t = Time::GameTime() / _pulseCycle + _pulsePhase;
    return 1 + _pulseScale * 0.5f * (1 - std::cos(static_cast<float>(t - std::floor(t)) * 2 * PI));
}

const Transform::WorldPose& SpriteRenderer::CurrentPose() {
    PoseCache& cache = _poseCache;
    if (cache.valid) return cache.pose;
    cache.pose = GetTransform().GetWorldPose();
    cache.valid = true;
    cache.WatchChain(GetGameObject());
    return cache.pose;
}

void SpriteRenderer::Draw(RenderDevice& device, const Camera& camera) {
    if (_color.a <= 0) return;
    TextureHandle tex = TextureFor(device);
    if (!tex.Valid()) return;
    // The whole transform chain folded into angle and scale: a mirrored parent turns the drawn
    // angle too, not only the sprite's side.
    const Transform::WorldPose pose = CurrentPose();
    Vec2 size = SizeOf(tex) * PulseFactor();
    Rect vp = device.Viewport();
    float ppu = camera.PixelsPerUnit(vp);
    float pw = size.x * std::fabs(pose.scale.x) * ppu, ph = size.y * std::fabs(pose.scale.y) * ppu;
    if (!(pw > 0) || !(ph > 0)) return;

    // A negative scale mirrors like a flip; both mirror about the pivot.
    bool fx = _flipX != (pose.scale.x < 0), fy = _flipY != (pose.scale.y < 0);
    float px = fx ? 1 - _pivot.x : _pivot.x;
    float py = fy ? _pivot.y : 1 - _pivot.y;  // screen y grows down
    Vec2 anchor = camera.WorldToScreen(pose.position, vp);

    // Skip what cannot reach the viewport whatever its rotation.
    float rx = std::max(px, 1 - px) * pw, ry = std::max(py, 1 - py) * ph;
    float reach = std::sqrt(rx * rx + ry * ry);
    if (anchor.x + reach < vp.x || anchor.x - reach > vp.x + vp.w || anchor.y + reach < vp.y ||
        anchor.y - reach > vp.y + vp.h)
        return;

    Rect dst{anchor.x - px * pw, anchor.y - py * ph, pw, ph};
    // World rotation is counter-clockwise; on screen, with y down, that is clockwise negative.
    device.DrawTexture(tex, FULL_UV, dst, -pose.rotation, {px, py}, fx, fy, _color);
}

}  // namespace engine
