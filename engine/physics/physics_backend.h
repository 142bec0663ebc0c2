#pragma once
// Inside of the physics layer: the Box2D world and the per-component runtime state. Only the
// physics sources include this header.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/shape2d.h"

namespace engine::detail {

// Smallest box side handed to Box2D; thinner boxes become circles (Box2D rejects flat polygons).
constexpr float MIN_BOX_EDGE = 2.0f * b2_linearSlop;

struct BodyRuntime {
    b2Body* body = nullptr;
    size_t index = 0;                     // slot in the backend's body list
    std::vector<Collider2D*> attached;    // colliders whose shapes sit on this body
    // What the owner's transform said at the last sync, to spot code moving it.
    Vec2 syncedPosition{};
    float syncedRotation = 0;             // degrees, sum of the local rotations
    // Body pose at the last sync, to spot the step moving it.
    b2Vec2 bodyPosition{0, 0};
    float bodyAngle = 0;                  // radians
    // Linear part of the owner's world frame with the body's rotation taken out, and its scale:
    // attached shapes are built through this.
    Affine2D frame{};
    Vec2 lossyScale{1, 1};
    bool hasMove = false;
    Vec2 moveTarget{};
    bool warnedInvalid = false;
};

struct ColliderRuntime {
    size_t index = 0;                     // slot in the backend's collider list
    uint64_t serial = 0;                  // new on every enable: overlaps are keyed by it
    Rigidbody2D* rigidbody = nullptr;     // attached body, or nullptr when static
    b2Body* staticBody = nullptr;         // own Box2D body of a static solid
    b2Fixture* fixture = nullptr;         // solids only: Box2D never sees triggers
    bool dirty = true;                    // attachment must be resolved (and the shape built)
    std::vector<uint64_t> chain;          // objects from the collider up to its body's owner
    Shape2D local{};                      // shape in body space (static: in its own pose)
    bool hasLocal = false;
    bool builtTrigger = false;            // trigger flag `local` was built with
    int layer = 0;
    Vec2 staticPosition{};                // pose of a static collider
    float staticRotation = 0;
    float staticCos = 1, staticSin = 0;
    Shape2D world{};                      // shape in world space, as of the last update
    int32_t proxy = -1;                   // leaf in the backend's shape tree
    bool queued = false;                  // waits in the backend's list of shapes to pair up again
    std::vector<uint64_t> partners;       // serials of the colliders it has a candidate pair with
    bool warnedLayer = false;
    bool warnedInvalid = false;
};

class PhysicsBackend : public b2ContactFilter {
public:
    explicit PhysicsBackend(Engine& engine);
    ~PhysicsBackend() override;

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);

    void Sync();
    void Step(float dt);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask);

    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return (_matrix[a] >> b) & 1u; }

    // Places the body (and its transform) at once; either part may be left as it is.
    void TeleportBody(Rigidbody2D* rb, bool setPosition, Vec2 position, bool setRotation, float degrees);

    // First enabled rigid body on obj or above it.
    static Rigidbody2D* FindRigidbody(const GameObject* obj);
    // Composes the local frames from `from` up to (not including) `stop`; nullptr walks to the root.
    struct Walk {
        Affine2D frame{};
        float rotation = 0;  // degrees, sum of the local rotations
        Vec2 lossyScale{1, 1};
    };
    static Walk WalkUp(const GameObject* from, const GameObject* stop);

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    Engine& _engine;
    b2World _world;        // solid contacts
    b2DynamicTree _tree;   // every enabled shape, for triggers and queries
    std::array<uint32_t, PhysicsWorld::LAYER_COUNT> _matrix{};
    std::array<std::string, PhysicsWorld::LAYER_COUNT> _layerNames{};
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    // Pairs whose fat boxes meet and that could report (one is a trigger, not one body, layers
    // that meet): the exact test runs on these only, and they remember whether they touched at
    // the last step. Found again only for shapes whose tree leaf moved or whose settings changed.
    struct Candidate {
        uint64_t keyLow, keyHigh;  // serials
        Collider2D* a;             // serial keyLow
        Collider2D* b;
        ColliderRuntime* ra;
        ColliderRuntime* rb;
        bool touching;
    };
    std::vector<Candidate> _candidates;
    std::vector<Collider2D*> _queued;         // shapes to pair up again
    std::vector<uint64_t> _removedSerials;    // since the last sweep of the candidates
    uint64_t _nextSerial = 1;
    PhysicsStats _stats;
    bool _stepping = false;

private:
    struct Pair {
        uint64_t idLow, idHigh;  // creation ids, for the delivery order
        Collider2D* a;           // the one created first
        Collider2D* b;
    };
    void SyncBody(Rigidbody2D* rb);
    void SyncCollider(Collider2D* c);
    void PostStepBody(Rigidbody2D* rb);
    void Detach(Collider2D* c);
    void DropShape(Collider2D* c);
    void BuildFixture(Collider2D* c, b2Body* body);
    void UpdateWorldShape(Collider2D* c);
    void Queue(Collider2D* c);
    bool CanReport(const ColliderRuntime& a, const ColliderRuntime& b) const;
    int EffectiveLayer(Collider2D* c);
    std::vector<Pair> FindTriggerEnters();
    void Deliver(const std::vector<Pair>& entered);
};

}  // namespace engine::detail
