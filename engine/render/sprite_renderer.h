#pragma once
// Draws one picture at its object's transform: sprite by resource path, tint and alpha, flips,
// pivot, sorting. Without a sprite path it draws a solid rectangle of its size in the tint colour.
#include <string>

#include "engine/render/render_device.h"
#include "engine/render/renderable.h"
#include "engine/tween/fadeable.h"

namespace engine {

class SpriteRenderer : public Renderable, public IFadeable {
public:
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite) : _sprite(std::move(sprite)) {}

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string path);

    // Tint multiplies the picture; its alpha is the renderer's alpha.
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float GetAlpha() const override { return _color.a; }
    void SetAlpha(float alpha) override { _color.a = Clamp01(alpha); }

    bool FlipX() const { return _flipX; }
    void SetFlipX(bool f) { _flipX = f; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool f) { _flipY = f; }

    // Size in world units at scale 1; zero means the picture's own size at 100 px per unit.
    void SetSize(Vec2 size) { _size = size; }
    // The size used (world units, before the transform's scale).
    Vec2 Size();
    // Pivot in 0..1 of the picture, (0,0) its lower-left corner; the transform's position sits there.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }

    // A gentle breathing of the drawn size, for the eye only: 1 + scale x (1 - cos) / 2 over cycle
    // seconds of game time, starting phase (0..1) into the cycle. Worked out when drawn, so a crowd
    // of breathing pictures costs nothing on frames that draw nothing, or while off screen.
    void SetPulse(float scale, float cycle, float phase);
    float PulseFactor() const;

    // World-space box (axis-aligned, rotation included) of the drawn picture.
    Rect WorldBounds();

    void Draw(RenderDevice& device, const Camera& camera) override;

    // The picture, loaded through the current device (invalid without one or for a missing file).
    TextureHandle Texture();

private:
    TextureHandle TextureFor(RenderDevice& device);
    Vec2 SizeOf(TextureHandle texture) const;

    std::string _sprite;
    Color _color{1, 1, 1, 1};
    bool _flipX = false;
    bool _flipY = false;
    Vec2 _size{0, 0};
    Vec2 _pivot{0.5f, 0.5f};
    float _pulseScale = 0;
    float _pulseCycle = 0;
    float _pulsePhase = 0;
    TextureHandle _texture;
    uint64_t _textureGeneration = 0;  // of the device _texture came from

    // The world pose last drawn with, kept until something in the transform chain changes: the
    // sprite watches its object and every one above it (a copy works its own out).
    struct PoseCache : PoseWatcher {
        PoseCache() = default;
        PoseCache(const PoseCache&) : PoseWatcher() {}
        PoseCache& operator=(const PoseCache&) {
            UnwatchAll();
            valid = false;
            return *this;
        }
        void PoseChanged() override { valid = false; }
        Transform::WorldPose pose;
        bool valid = false;
    };
    const Transform::WorldPose& CurrentPose();
    PoseCache _poseCache;
};

}  // namespace engine
