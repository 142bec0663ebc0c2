/*
 * Keeps the camera on its target inside the arena, zooms it, and answers what is in view.
 * InitCamera must run first, because it derives the limits and half sizes the rest relies on. Each
 * LateUpdate works out two positions: _shown, where the camera really goes, which may pass the
 * limits by _borderReveal, and _place, held strictly to them. Visibility checks use _place, so
 * revealing the border does not change their result.
 */
#include "arena/hud/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "arena/fish/Player.h"
#include "arena/hud/ItemPlayerInfo.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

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
    // The limits apply to the camera's centre: with a border at 30, a size of 5 and an aspect of
    // 2, the half width is 10 and the centre may go as far as 20.
    _maxHorizon = _borderHorizon - _camWidth;
    _maxVertical = _borderVertical - _camHeight;
    if (_maxHorizon < 0 || _maxVertical < 0) {
        // A view wider than the arena: keep it centred on that axis rather than fold the limits.
        GameLog::Warning("CameraFollow: the view is larger than the arena; centred");
        _maxHorizon = std::max(0.0f, _maxHorizon);
        _maxVertical = std::max(0.0f, _maxVertical);
    }
    // The resting size, from which both ends of every zoom are computed.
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
    // With a limit of 20 and a reveal of 2, a target at 25 gives 20 in _place and 22 in _shown.
    _shown = {std::clamp(p.x, -_maxHorizon - reveal, _maxHorizon + reveal),
              std::clamp(p.y, -_maxVertical - reveal, _maxVertical + reveal)};
    _placed = true;
    t.SetPosition({_shown.x, _shown.y, z});
}

engine::Vec2 CameraFollow::Place() const {
    return PlaceAt(GetTransform().Position().xy());
}

engine::Vec2 CameraFollow::PlaceAt(engine::Vec2 at) const {
    // The exact comparison is meant: it holds only for the position LateUpdate itself wrote. A
    // camera put anywhere else is judged by where it really is.
    return _placed && at == _shown ? _place : at;
}

bool CameraFollow::CheckIsEnterCamera(engine::Vec2 positon, float offset) const {
    return CheckIsEnterCamera(positon, offset, Place());
}

bool CameraFollow::CheckIsEnterCamera(engine::Vec2 positon, float offset, engine::Vec2 c) const {
    // The half sizes are those taken in InitCamera, so a running zoom doesn't change the answer. A
    // positive offset widens the view on all sides, and a point exactly on the edge counts as
    // outside.
    return std::fabs(positon.x - c.x) < _camWidth + offset &&
           std::fabs(positon.y - c.y) < _camHeight + offset;
}

void CameraFollow::ZoomCamera(bool isZoomIn) {
    // Two zooms running at once would both write the size each frame.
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
        // Checked again after every wait, since the camera may have gone in the meantime.
        if (!_camera) co_return;
        if (t >= 1.0f) {
            // Writes the target itself, so the zoom ends on the exact size with no rounding left
            // over.
            _camera->SetOrthographicSize(to);
            co_return;
        }
        // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time
        // covers 0.5.
        _camera->SetOrthographicSize(from + (to - from) * (t * t * (3 - 2 * t)));
        co_await engine::NextFrame{};
        elapsed += engine::Time::UnscaledDeltaTime();
    }
}

std::optional<engine::Rect> CameraFollow::CanvasRectOf(const Player* fish) {
    const engine::Camera* cam = engine::Camera::Main();
    if (!fish || !cam || !fish->GetGameObject()->ActiveInHierarchy()) return std::nullopt;
    // The fish's drawing at its largest, and its tag from the flag to the end of a long name.
    constexpr float BODY = 1.0f, TAG_LEFT = 0.6f, TAG_RIGHT = 1.8f, TAG_HALF_HEIGHT = 0.3f;
    const engine::Vec2 at = fish->GetTransform().Position().xy();
    engine::Rect r{at.x - BODY, at.y - BODY, 2 * BODY, 2 * BODY};
    if (const ItemPlayerInfo* info = fish->_itemPlayerInfo.Get())
        if (const TagText* tag = info->_textName.Get()) {
            const engine::Vec2 t = tag->GetTransform().Position().xy();
            // The box grows left, right and upwards to take in the tag, while its bottom stays at
            // the body. For a fish at (0, 0) with its tag at (0, 1.2), it runs from -1 to 1.8
            // across and from -1 to 1.5 up.
            const float x0 = std::min(r.x, t.x - TAG_LEFT), x1 = std::max(r.x + r.w, t.x + TAG_RIGHT);
            const float y1 = std::max(r.y + r.h, t.y + TAG_HALF_HEIGHT);
            r = {x0, r.y, x1 - x0, y1 - r.y};
        }
    const engine::Rect view = cam->WorldBounds();
    // Written as a negation so that a NaN size is refused along with zero and negative ones,
    // before the division below.
    if (!(view.w > 0) || !(view.h > 0)) return std::nullopt;
    const float sx = engine::Canvas::REFERENCE_WIDTH / view.w, sy = engine::Canvas::REFERENCE_HEIGHT / view.h;
    // Measured from the view's own corner and scaled per axis, so a box that covers the whole view
    // comes out at the canvas's full reference size.
    return engine::Rect{(r.x - view.x) * sx, (r.y - view.y) * sy, r.w * sx, r.h * sy};
}
