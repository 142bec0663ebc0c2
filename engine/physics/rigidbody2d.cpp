/*
 * Keeps a body's settings on the component and mirrors them into a Box2D body while _runtime
 * exists. Setters that take a vector or an angle refuse non-finite input before anything changes.
 * Getters ask the live body first and fall back to the stored velocity or the transform. With a
 * body, teleports go through the backend so that body and transform move together; without one,
 * only the transform is written.
 */
#include "engine/physics/rigidbody2d.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_backend.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
std::string NameOf(const Component* c) {
    const GameObject* go = c->GetGameObject();
    return go ? "'" + go->Name() + "'" : std::string("'?'");
}
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

// Reads the velocity through the getter, because contacts may have changed the live body's since
// _velocity was set. _world and _runtime keep their null defaults, so two components never share a
// body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      _velocity(other.Velocity()),
      _kinematic(other._kinematic),
      _freezeRotation(other._freezeRotation),
      _interpolate(other._interpolate) {}

// The backend lists bodies by raw pointer, so one destroyed while it still has a runtime must
// leave that list first.
Rigidbody2D::~Rigidbody2D() {
    if (_runtime && _world) _world->_backend->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    _world = &GetGameObject()->GetScene()->GetEngine()->Physics();
    // The check keeps a repeated enable from registering the same component twice.
    if (!_runtime) _world->_backend->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (_runtime && _world) _world->_backend->RemoveBody(this);
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!Finite(velocity)) {
        Log::Warning("Rigidbody2D on " + NameOf(this) + ": velocity is not a number; kept as it was");
        return;
    }
    _velocity = velocity;
    if (_runtime) _runtime->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

Vec2 Rigidbody2D::Velocity() const {
    if (!_runtime) return _velocity;
    const b2Vec2 v = _runtime->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    // Changing the type makes Box2D drop the body's contacts; they are found again in a later
    // step.
    if (_runtime) _runtime->body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (_runtime) _runtime->body->SetFixedRotation(freeze);
}

void Rigidbody2D::SetPosition(Vec2 position) {
    if (!Finite(position)) {
        Log::Warning("Rigidbody2D on " + NameOf(this) + ": position is not a number; not moved");
        return;
    }
    if (_runtime) {
        _world->_backend->TeleportBody(this, true, position, false, 0);
        return;
    }
    Transform& t = GetTransform();
    // Physics knows x and y only, so the object's depth is carried over.
    t.SetPosition({position.x, position.y, t.Position().z});
}

Vec2 Rigidbody2D::Position() const {
    if (!_runtime) return GetTransform().Position().xy();
    const b2Vec2 p = _runtime->body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!Finite(position)) {
        Log::Warning("Rigidbody2D on " + NameOf(this) + ": target position is not a number; not moved");
        return;
    }
    // No step would carry out the move without a body, so the transform jumps at once.
    if (!_runtime) {
        SetPosition(position);
        return;
    }
    // Only the target is noted here; a second call before it is used replaces the first.
    _runtime->hasMove = true;
    _runtime->moveTarget = position;
}

float Rigidbody2D::Rotation() const {
    if (!_runtime) return GetTransform().Rotation();
    return _runtime->body->GetAngle() * RAD2DEG;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Warning("Rigidbody2D on " + NameOf(this) + ": rotation is not a number; not turned");
        return;
    }
    if (_runtime) {
        _world->_backend->TeleportBody(this, false, {}, true, degrees);
        return;
    }
    GetTransform().SetRotation(degrees);
}

}  // namespace engine
