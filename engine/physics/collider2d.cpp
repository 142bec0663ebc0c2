/*
 * Holds the settings of circle and box colliders and registers them with the physics backend while
 * they are enabled. Setters store a value and mark the collider stale, and the backend rebuilds
 * the shape at its next sync. Geometry queries do not wait for that: they build the world shape
 * anew from the current transforms through the same MakeShape.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_backend.h"
#include "engine/physics/physics.h"

namespace engine {

Collider2D::Collider2D() = default;

// The world pointer and runtime stay null, so the copy does not touch the backend before its own
// OnEnable.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), _isTrigger(other._isTrigger), _offset(other._offset) {}

// The derived part is already gone here, so nothing RemoveCollider does may call MakeShape.
Collider2D::~Collider2D() {
    // Torn down without OnDisable (scene teardown): still give the shape back.
    if (_runtime && _world) _world->_backend->RemoveCollider(this);
}

void Collider2D::OnEnable() {
    _world = &GetGameObject()->GetScene()->GetEngine()->Physics();
    // A second AddCollider would list the collider twice. RemoveCollider resets the runtime, so
    // enabling again registers anew.
    if (!_runtime) _world->_backend->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (_runtime && _world) _world->_backend->RemoveCollider(this);
}

void Collider2D::ShapeChanged() {
    // Does nothing before the first OnEnable, which lets constructors use the setters.
    if (_runtime && _world) _world->_backend->MarkStale(this);
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Warning("Collider on " + Describe() + ": offset is not a number; kept as it was");
        return;
    }
    _offset = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // A dirty runtime means the attachment is out of date, so the body is searched for again.
    if (_runtime && !_runtime->dirty) return _runtime->rigidbody;
    return detail::PhysicsBackend::FindRigidbody(GetGameObject());
}

Shape2D Collider2D::WorldShape() const {
    // With no stop object the walk reaches the root, so the frame leads to world space.
    const detail::PhysicsBackend::Walk w = detail::PhysicsBackend::WalkUp(GetGameObject(), nullptr);
    return MakeShape(w.frame, w.lossyScale);
}

Vec2 Collider2D::ClosestPoint(Vec2 worldPoint) const {
    if (!std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y)) {
        Log::Warning("ClosestPoint on " + Describe() + ": the point is not a number");
        return worldPoint;
    }
    return ClosestPointOnShape(WorldShape(), worldPoint);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    return ShapeContains(WorldShape(), worldPoint);
}

Bounds2D Collider2D::Bounds() const {
    return WorldShape().GetBounds();
}

std::string Collider2D::Describe() const {
    const GameObject* go = GetGameObject();
    return go ? "'" + go->Name() + "'" : std::string("'?'");
}

// ---- circle ----

void CircleCollider2D::SetRadius(float radius) {
    // Tested before the sign, so negative infinity is refused rather than turned into 0.
    if (!std::isfinite(radius)) {
        Log::Warning("CircleCollider2D on " + Describe() + ": radius is not a number; kept " +
                     std::to_string(_radius));
        return;
    }
    if (radius < 0) {
        Log::Warning("CircleCollider2D on " + Describe() + ": radius " + std::to_string(radius) +
                     " is negative; using 0");
        radius = 0;
    }
    _radius = radius;
    ShapeChanged();
}

Shape2D CircleCollider2D::MakeShape(const Affine2D& frame, Vec2 lossyScale) const {
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 under scale (2, -3)
    // gives 1.5.
    const float scale = std::max(std::fabs(lossyScale.x), std::fabs(lossyScale.y));
    return Shape2D::Circle(frame.Apply(Offset()), _radius * scale);
}

// ---- box ----

void BoxCollider2D::SetSize(Vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Warning("BoxCollider2D on " + Describe() + ": size is not a number; kept as it was");
        return;
    }
    if (size.x < 0 || size.y < 0) {
        Log::Warning("BoxCollider2D on " + Describe() + ": negative size (" + std::to_string(size.x) + ", " +
                     std::to_string(size.y) + ") taken by its magnitude");
        size = {std::fabs(size.x), std::fabs(size.y)};
    }
    _size = size;
    ShapeChanged();
}

// The scale goes unused because the frame already carries it.
Shape2D BoxCollider2D::MakeShape(const Affine2D& frame, Vec2 /*lossyScale*/) const {
    return Shape2D::Box(frame, Offset(), _size, detail::MIN_BOX_EDGE);
}

}  // namespace engine
