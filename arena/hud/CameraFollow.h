#pragma once
// The arena camera: follows the player's fish inside the arena borders, and zooms for the kill-cam.
#include "engine/core/engine.h"

namespace engine {
class Camera;
}

class CameraFollow : public engine::Component {
public:
    static constexpr float ZOOM_TIME = 0.5f;    // seconds of real time
    static constexpr float ZOOM_AMOUNT = 1.0f;  // orthographic size taken off when zoomed in

    float _borderHorizon = 40;
    float _borderVertical = 24;
    float _maxHorizon = 0;
    float _maxVertical = 0;
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::Camera> _camera;
    float _camHeight = 0;
    float _camWidth = 0;
    float _cameraSize = 0;

    CameraFollow() = default;
    CameraFollow(const CameraFollow&) = default;

    void Start() override;
    void LateUpdate() override;

    // Strictly inside the view widened by offset on each side; the extents are those fixed at
    // start, whatever the zoom.
    bool CheckIsEnterCamera(engine::Vec2 positon, float offset) const;
    void ZoomCamera(bool isZoomIn);

    // Fixes the half extents and the travel limits from the camera as it is now (Start does this).
    void InitCamera();
    bool IsZooming() const;

private:
    engine::Routine Zoom(float from, float to);
    engine::RoutineHandle _zoomRoutine;
    bool _initialised = false;
};
