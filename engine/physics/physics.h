#pragma once
// 2D physics over Box2D: rigid bodies, circle and box colliders, triggers, physics layers with a
// collision matrix, and overlap-circle queries. The engine owns one PhysicsWorld and steps it once
// per fixed step, right after FixedUpdate. Game code includes this header only, never Box2D.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

class Engine;
namespace detail {
class PhysicsBackend;
}

// Counters for tests and benchmarks.
struct PhysicsStats {
    int64_t _steps = 0;
    int64_t _bodyMoves = 0;        // bodies placed by code (transform moved, teleports)
    int64_t _fixtureBuilds = 0;    // shapes (re)built
    int64_t _fixtureReshapes = 0;  // of those, solid ones Box2D kept and re-shaped in place
    int64_t _triggerEnters = 0;    // overlap starts delivered
};

class PhysicsWorld {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: bodies follow transforms that code moved, the world steps, transforms take
    // the bodies' positions, then trigger enters are delivered.
    void Step(float dt);
    // Pushes transform changes to the bodies and shapes without stepping (queries do this).
    void SyncTransforms();

    // Symmetric matrix, everything collides by default. Applies to contacts and triggers.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // Friction of every solid shape against another (all shapes share this one). None until set:
    // seen from above, nothing rubs on a floor, and a body pressed against a wall glides along it.
    void SetFriction(float friction);
    float Friction() const;

    // Layer names: 0 is "Default"; others are whatever the game calls them.
    void SetLayerName(int layer, std::string name);
    const std::string& LayerName(int layer) const;
    int NameToLayer(std::string_view name) const;  // -1 when no layer has that name
    static uint32_t LayerBit(int layer);           // 0 for layers outside 0..31

    // Enabled colliders whose shape meets the circle, on layers in the mask, in creation order.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = ALL_LAYERS);
    // The same into a list the caller keeps (emptied first), so a query every frame reuses its room.
    void OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    // The first of OverlapCircleAll, or nullptr.
    Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = ALL_LAYERS);

    const PhysicsStats& Stats() const;
    size_t BodyCount() const;      // enabled rigid bodies
    size_t ColliderCount() const;  // enabled colliders

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    std::unique_ptr<detail::PhysicsBackend> _backend;
};

}  // namespace engine
