#pragma once
// A 2D rigid body without gravity whose velocity the game sets. Colliders on its object and on the
// objects below it move with it. The body exists while the component is enabled.
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace engine {

class PhysicsWorld;
namespace detail {
class PhysicsBackend;
struct BodyRuntime;
}  // namespace detail

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    // Copies settings and velocity; the copy makes its own body when it is enabled.
    Rigidbody2D(const Rigidbody2D& other);
    Rigidbody2D& operator=(const Rigidbody2D&) = delete;
    ~Rigidbody2D() override;

    void OnEnable() override;
    void OnDisable() override;

    void SetVelocity(Vec2 velocity);
    // The body's current velocity (after contacts), or the last one set while there is no body.
    Vec2 Velocity() const;

    // A kinematic body moves by its velocity only: contacts never push it.
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return _kinematic; }

    // Frozen by default: the game turns its models itself, contacts must not spin the body.
    void SetFreezeRotation(bool freeze);
    bool FreezeRotation() const { return _freezeRotation; }

    // Kept for scene bindings; frames are drawn at the last step's position either way.
    void SetInterpolate(bool interpolate) { _interpolate = interpolate; }
    bool Interpolate() const { return _interpolate; }

    // Teleports the body and its transform at once.
    void SetPosition(Vec2 position);
    Vec2 Position() const;
    // Moves the body to `position` during the next physics step, sweeping through what lies
    // between (a kinematic body gets there exactly; a dynamic one may be stopped on the way).
    void MovePosition(Vec2 position);
    // Degrees about z.
    float Rotation() const;
    void SetRotation(float degrees);

private:
    friend class detail::PhysicsBackend;
    Vec2 _velocity{};
    bool _kinematic = false;
    bool _freezeRotation = true;
    bool _interpolate = false;
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<detail::BodyRuntime> _runtime;  // present while enabled
};

}  // namespace engine
