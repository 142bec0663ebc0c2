/*
 * Thin public front of the physics layer: simulation steps, syncs, queries and collision-matrix
 * changes are handed to the backend's methods, while layer names, friction and counters are read
 * straight from its fields. Both the list-returning and the list-filling query end in the same
 * backend call. Layer numbers are range-checked here for names and bits, and matrix calls pass
 * them on as they come.
 */
#include "engine/core/log.h"
#include "engine/physics/detail/physics_backend.h"
#include "engine/physics/physics.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine) : _backend(std::make_unique<detail::PhysicsBackend>(engine)) {}

// Defaulted here, where PhysicsBackend is complete: the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    _backend->Step(dt);
}

void PhysicsWorld::SyncTransforms() {
    _backend->Sync();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    _backend->SetLayerCollision(a, b, collide);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    return _backend->GetLayerCollision(a, b);
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Warning("SetLayerName: layer " + std::to_string(layer) + " must lie in 0..31; '" + name +
                     "' not set");
        return;
    }
    _backend->_layerNames[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& PhysicsWorld::LayerName(int layer) const {
    // Static, so the reference handed out for a layer outside the range stays valid after the
    // call.
    static const std::string NONE;
    if (layer < 0 || layer >= LAYER_COUNT) return NONE;
    return _backend->_layerNames[static_cast<size_t>(layer)];
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    // When two layers share a name, the lowest number wins.
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (_backend->_layerNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void PhysicsWorld::SetFriction(float friction) {
    _backend->SetFriction(friction);
}

float PhysicsWorld::Friction() const {
    return _backend->_friction;
}

uint32_t PhysicsWorld::LayerBit(int layer) {
    // The range check comes first because shifting by a negative count or by 32 and more is
    // undefined. Layer 3 gives 8.
    return (layer >= 0 && layer < LAYER_COUNT) ? (1u << layer) : 0u;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    _backend->OverlapCircleAll(center, radius, layerMask, out);
    return out;
}

void PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                                    std::vector<Collider2D*>& out) {
    _backend->OverlapCircleAll(center, radius, layerMask, out);
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    std::vector<Collider2D*>& all = _backend->_firstOverlap;
    _backend->OverlapCircleAll(center, radius, layerMask, all);
    Collider2D* first = all.empty() ? nullptr : all.front();
    // Drops the collider pointers but keeps the capacity, so the next call need not allocate
    // again.
    all.clear();
    return first;
}

const PhysicsStats& PhysicsWorld::Stats() const {
    return _backend->_stats;
}

size_t PhysicsWorld::BodyCount() const {
    return _backend->_bodies.size();
}

size_t PhysicsWorld::ColliderCount() const {
    return _backend->_colliders.size();
}

}  // namespace engine
