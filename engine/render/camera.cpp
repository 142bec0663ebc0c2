/*
 * Picks the camera to draw with and converts points between world units and output pixels. Both
 * conversions read the cached Place() and the viewport's pixels per unit, and the overloads
 * without a viewport fill in CurrentViewport() first. World y grows upwards and screen y
 * downwards, hence the opposite signs on y.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/render/render_device.h"

namespace engine {

namespace {
Ref<Camera> g_main;
}

Camera* Camera::Main() {
    if (Camera* c = g_main.Get(); c && c->IsActiveAndEnabled() && !c->GetGameObject()->IsDestroyPending())
        return c;
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().FindObjectOfType<Camera>();
}

void Camera::SetMain(Camera* camera) {
    g_main.Reset(camera);
}

void Camera::OnDestroy() {
    // Destroying a camera that is not the main one leaves the main one set.
    if (g_main.Get() == this) g_main.Reset();
}

Vec2 Camera::Place() const {
    if (!_place.valid) {
        _place.position = GetTransform().Position().xy();
        _place.valid = true;
        // Registered at each refill, so that PoseChanged can clear valid again.
        _place.WatchChain(GetGameObject());
    }
    return _place.position;
}

Rect Camera::WorldBounds() const {
    Vec2 p = GetTransform().Position().xy();
    return {p.x - HalfWidth(), p.y - HalfHeight(), 2 * HalfWidth(), 2 * HalfHeight()};
}

Rect Camera::CurrentViewport() {
    if (RenderDevice* d = RenderDevice::Current()) return d->Viewport();
    return {0, 0, 1920, 1080};
}

Vec2 Camera::WorldToScreen(Vec2 world, Rect vp) const {
    Vec2 cam = Place();
    float ppu = PixelsPerUnit(vp);
    return {vp.x + vp.w * 0.5f + (world.x - cam.x) * ppu, vp.y + vp.h * 0.5f - (world.y - cam.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Rect vp) const {
    Vec2 cam = Place();
    float ppu = PixelsPerUnit(vp);
    // The negated test catches NaN as well as the zero of a viewport without height.
    if (!(ppu > 0)) return cam;
    return {cam.x + (screen.x - vp.x - vp.w * 0.5f) / ppu, cam.y - (screen.y - vp.y - vp.h * 0.5f) / ppu};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    return WorldToScreen(world, CurrentViewport());
}
Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    return ScreenToWorld(screen, CurrentViewport());
}

}  // namespace engine
