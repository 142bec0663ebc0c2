#pragma once
// Circle and box colliders. A collider rides on the first enabled Rigidbody2D found on its own
// object or above it; with none it is static and follows its transform when code or a tween moves
// it. Shapes take the world scale (and mirroring) of the transform chain.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/scene.h"

namespace engine {

class Rigidbody2D;
class PhysicsWorld;
namespace detail {
class PhysicsBackend;
struct ColliderRuntime;
}  // namespace detail

class Collider2D : public Component {
public:
    ~Collider2D() override;

    void OnEnable() override;
    void OnDisable() override;

    // A trigger reports overlaps through OnTriggerEnter2D and never blocks anything.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Centre of the shape in the object's local space.
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset);

    // The body this collider moves with, or nullptr when it is static.
    Rigidbody2D* AttachedRigidbody() const;
    // Nearest point of the collider's area to a world point; the point itself when inside.
    Vec2 ClosestPoint(Vec2 worldPoint) const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // World-space box around the shape, from the current transforms.
    Bounds2D Bounds() const;
    // The shape in world space, from the current transforms.
    Shape2D WorldShape() const;

    const std::string& Tag() const { return GetGameObject()->Tag(); }
    bool CompareTag(std::string_view tag) const { return GetGameObject()->CompareTag(tag); }

    // The shape seen through `frame` (local space of the object to the target space), with the
    // object's accumulated scale for sizes that do not follow the frame (a circle's radius).
    virtual Shape2D MakeShape(const Affine2D& frame, Vec2 lossyScale) const = 0;

protected:
    Collider2D();
    // Copies settings only; the copy builds its own shape when it is enabled.
    Collider2D(const Collider2D& other);
    Collider2D& operator=(const Collider2D&) = delete;
    // Name used in log lines about this collider.
    std::string Describe() const;
    // A setting the shape is built from changed: the next sync rebuilds it.
    void ShapeChanged();
    void OnLayerChanged() override { ShapeChanged(); }

private:
    friend class detail::PhysicsBackend;
    bool _isTrigger = false;
    Vec2 _offset{};
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<detail::ColliderRuntime> _runtime;  // present while enabled
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) { SetRadius(radius); }

    float Radius() const { return _radius; }
    // Negative or non-finite radii are refused with a log line (negative ones become 0).
    void SetRadius(float radius);

    Shape2D MakeShape(const Affine2D& frame, Vec2 lossyScale) const override;

private:
    float _radius = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) { SetSize(size); }

    Vec2 Size() const { return _size; }
    // Negative sizes are taken by their magnitude; non-finite ones are refused. Both are logged.
    void SetSize(Vec2 size);

    Shape2D MakeShape(const Affine2D& frame, Vec2 lossyScale) const override;

private:
    Vec2 _size{1, 1};
};

}  // namespace engine
