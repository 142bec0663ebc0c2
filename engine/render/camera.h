#pragma once
// The orthographic camera: shows 2 × size world units vertically and size × aspect on each side,
// centred on its transform's position, inside the output's 16:9 viewport.
#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr float ASPECT = 16.0f / 9.0f;

    // The camera the sprite pass uses: the one set as main if it is still alive and enabled, else
    // the first enabled camera of the current engine (null when there is none).
    static Camera* Main();
    static void SetMain(Camera* camera);

    void OnDestroy() override;

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size > 1e-4f ? size : 1e-4f; }
    float Aspect() const { return ASPECT; }
    float HalfHeight() const { return _orthographicSize; }
    float HalfWidth() const { return _orthographicSize * ASPECT; }
    // Visible world rect (x,y lower-left).
    Rect WorldBounds() const;

    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }

    // World point to output pixels (top-left origin) within a viewport, and back. Without a viewport
    // the current device's is used (a 1920×1080 one when there is no device).
    Vec2 WorldToScreen(Vec2 world, Rect viewport) const;
    Vec2 ScreenToWorld(Vec2 screen, Rect viewport) const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // Output pixels per world unit in the viewport.
    float PixelsPerUnit(Rect viewport) const { return viewport.h / (2.0f * _orthographicSize); }
    static Rect CurrentViewport();

    float _orthographicSize = 5.0f;
    Color _backgroundColor{0.05f, 0.18f, 0.32f, 1.0f};

private:
    // Where the camera stands, kept until something in its transform chain changes (every sprite
    // drawn asks; a copy works its own out).
    struct PlaceCache : PoseWatcher {
        PlaceCache() = default;
        PlaceCache(const PlaceCache&) : PoseWatcher() {}
        PlaceCache& operator=(const PlaceCache&) {
            UnwatchAll();
            valid = false;
            return *this;
        }
        void PoseChanged() override { valid = false; }
        Vec2 position{};
        bool valid = false;
    };
    Vec2 Place() const;
    mutable PlaceCache _place;
};

}  // namespace engine
