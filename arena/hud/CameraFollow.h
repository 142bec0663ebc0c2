#pragma once
// The arena camera: follows the player's fish inside the arena borders, and zooms for the kill-cam.
#include <optional>

#include "engine/core/engine.h"

namespace engine {
class Camera;
}

class Player;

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
    // How far past the borders the picture may follow the fish (world units), so the arena's wall
    // shows where the fish meets it. Only the picture: the view test and everything that asks it
    // go by the camera place the borders allow.
    float _borderReveal = 0;

    CameraFollow() = default;
    CameraFollow(const CameraFollow&) = default;

    void Start() override;
    void LateUpdate() override;

    // Strictly inside the view widened by offset on each side; the extents are those fixed at
    // start, whatever the zoom.
    bool CheckIsEnterCamera(engine::Vec2 positon, float offset) const;
    // The same with Place() already at hand.
    bool CheckIsEnterCamera(engine::Vec2 positon, float offset, engine::Vec2 place) const;
    // The camera's place for the view test: the target clamped inside the borders. The transform
    // shows the picture, which may stand up to _borderReveal further out; a transform moved by
    // anyone else is the place itself.
    engine::Vec2 Place() const;
    // The same with the transform's place already at hand.
    engine::Vec2 PlaceAt(engine::Vec2 at) const;
    void ZoomCamera(bool isZoomIn);

    // The canvas rect (1920x1080, y up) a fish and its name tag cover on screen through the main
    // camera; none when the fish is hidden or there is no camera.
    static std::optional<engine::Rect> CanvasRectOf(const Player* fish);

    // Fixes the half extents and the travel limits from the camera as it is now (Start does this).
    void InitCamera();
    bool IsZooming() const;

private:
    engine::Routine Zoom(float from, float to);
    engine::RoutineHandle _zoomRoutine;
    bool _initialised = false;
    engine::Vec2 _place{};  // set together with _shown
    engine::Vec2 _shown{};  // where this component last put the transform
    bool _placed = false;
};
