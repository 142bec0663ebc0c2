#include "arena/hud/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

void CameraFollow::Start() {
    if (!_initialised) InitCamera();
}

void CameraFollow::InitCamera() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    if (!_camera) {
        GameLog::Warning("CameraFollow: no camera on " + GetGameObject()->Name());
        return;
    }
    const float size = _camera->OrthographicSize();
    _camHeight = size;
    _camWidth = size * _camera->Aspect();
    _maxHorizon = _borderHorizon - _camWidth;
    _maxVertical = _borderVertical - _camHeight;
    if (_maxHorizon < 0 || _maxVertical < 0) {
        // A view wider than the arena: keep it centred on that axis rather than fold the limits.
        GameLog::Warning("CameraFollow: the view is larger than the arena; centred");
        _maxHorizon = std::max(0.0f, _maxHorizon);
        _maxVertical = std::max(0.0f, _maxVertical);
    }
    _cameraSize = size;
    _initialised = true;
}

void CameraFollow::LateUpdate() {
    if (!_target || !_target->ActiveInHierarchy()) return;
    const engine::Vec3 p = _target->GetTransform().Position();
    engine::Transform& t = GetTransform();
    const float z = t.Position().z;
    _place = {std::clamp(p.x, -_maxHorizon, _maxHorizon), std::clamp(p.y, -_maxVertical, _maxVertical)};
    const float reveal = std::max(0.0f, _borderReveal);
    _shown = {std::clamp(p.x, -_maxHorizon - reveal, _maxHorizon + reveal),
              std::clamp(p.y, -_maxVertical - reveal, _maxVertical + reveal)};
    _placed = true;
    t.SetPosition({_shown.x, _shown.y, z});
}

engine::Vec2 CameraFollow::Place() const {
    const engine::Vec2 at = GetTransform().Position().xy();
    return _placed && at == _shown ? _place : at;
}

bool CameraFollow::CheckIsEnterCamera(engine::Vec2 positon, float offset) const {
    const engine::Vec2 c = Place();
    return std::fabs(positon.x - c.x) < _camWidth + offset &&
           std::fabs(positon.y - c.y) < _camHeight + offset;
}

void CameraFollow::ZoomCamera(bool isZoomIn) {
    if (_zoomRoutine) StopCoroutine(_zoomRoutine);
    _zoomRoutine = {};
    if (!_camera) return;
    const float zoomed = _cameraSize - ZOOM_AMOUNT;
    _zoomRoutine =
        isZoomIn ? StartCoroutine(Zoom(_cameraSize, zoomed)) : StartCoroutine(Zoom(zoomed, _cameraSize));
}

bool CameraFollow::IsZooming() const {
    return _zoomRoutine && GetGameObject()->GetScene()->GetEngine()->Routines().IsRunning(_zoomRoutine);
}

// Real time: the kill-cam runs it under slow motion.
engine::Routine CameraFollow::Zoom(float from, float to) {
    float elapsed = 0;
    while (true) {
        const float t = std::clamp(elapsed / ZOOM_TIME, 0.0f, 1.0f);
        if (!_camera) co_return;
        if (t >= 1.0f) {
            _camera->SetOrthographicSize(to);
            co_return;
        }
        _camera->SetOrthographicSize(from + (to - from) * (t * t * (3 - 2 * t)));
        co_await engine::NextFrame{};
        elapsed += engine::Time::UnscaledDeltaTime();
    }
}
