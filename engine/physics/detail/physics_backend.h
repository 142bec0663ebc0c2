#pragma once
// Inside of the physics layer: the Box2D world and the per-component runtime state. Only the
// physics sources include this header.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/physics/shape2d.h"

namespace engine::detail {

// Smallest box side handed to Box2D; thinner boxes become circles (Box2D rejects flat polygons).
constexpr float MIN_BOX_EDGE = 2.0f * b2_linearSlop;
constexpr float DEFAULT_FRICTION = 0.0f;

class PhysicsBackend;

// Bodies and shapes watch the objects their pose is built from and wait in the backend's list of
// stale ones until the next sync; the rest are not looked at.
struct BodyRuntime : PoseWatcher {
    BodyRuntime(PhysicsBackend& backend, Rigidbody2D* owner) : backend(backend), owner(owner) {}
    void PoseChanged() override;

    PhysicsBackend& backend;
    Rigidbody2D* owner;
    bool stale = false;
    size_t staleIndex = 0;
    b2Body* body = nullptr;
    size_t index = 0;                   // slot in the backend's body list
    std::vector<Collider2D*> attached;  // colliders whose shapes sit on this body
    // What the owner's transform said at the last sync, to spot code moving it.
    Vec2 syncedPosition{};
    float syncedRotation = 0;  // degrees, sum of the local rotations
    // Body pose at the last sync, to spot the step moving it.
    b2Vec2 bodyPosition{0, 0};
    float bodyAngle = 0;  // radians
    // Linear part of the owner's world frame with the body's rotation taken out, and its scale:
    // attached shapes are built through this.
    Affine2D frame{};
    Vec2 lossyScale{1, 1};
    bool hasMove = false;
    Vec2 moveTarget{};
    bool warnedInvalid = false;
};

struct ColliderRuntime : PoseWatcher {
    ColliderRuntime(PhysicsBackend& backend, Collider2D* owner) : backend(backend), owner(owner) {}
    void PoseChanged() override;

    PhysicsBackend& backend;
    Collider2D* owner;
    bool stale = false;
    size_t staleIndex = 0;
    size_t index = 0;                  // slot in the backend's collider list
    uint64_t serial = 0;               // new on every enable: overlaps are keyed by it
    Rigidbody2D* rigidbody = nullptr;  // attached body, or nullptr when static
    b2Body* staticBody = nullptr;      // own Box2D body of a static solid
    b2Fixture* fixture = nullptr;      // solids only: Box2D never sees triggers
    bool dirty = true;                 // attachment must be resolved (and the shape built)
    std::vector<uint64_t> chain;       // objects from the collider up to its body's owner, watched
    Shape2D local{};                   // shape in body space (static: in its own pose)
    bool hasLocal = false;
    bool builtTrigger = false;  // trigger flag `local` was built with
    int layer = 0;
    Vec2 staticPosition{};  // pose of a static collider
    float staticRotation = 0;
    float staticCos = 1, staticSin = 0;
    Shape2D world{};  // shape in world space, as of the last update
    // The pose `world` was moved to from `local`; not fresh once `local` changed.
    Vec2 worldAt{};
    float worldCos = 1, worldSin = 0;
    bool worldFresh = false;
    int32_t proxy = -1;              // leaf in the shape tree of its layer
    int proxyLayer = 0;              // the layer whose tree holds the leaf
    bool queued = false;             // waits in the backend's list of shapes to pair up again
    std::vector<uint64_t> partners;  // serials of the colliders it has a candidate pair with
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

    // Brings the stale bodies and shapes up to date with their transforms and settings.
    void Sync();
    void Step(float dt);
    // Something a body or shape is built from changed: it is looked at in the next sync.
    void MarkStale(Rigidbody2D* rb);
    void MarkStale(Collider2D* c);
    void OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    std::vector<Collider2D*> _firstOverlap;  // OverlapCircle's list, kept for its room

    void SetFriction(float friction);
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
    b2World _world;  // solid contacts
    // Every enabled shape sits in the tree of its layer: a sensor looking for fish walks the fish
    // tree only, not the pick-ups and remains lying all over the water.
    std::array<uint32_t, PhysicsWorld::LAYER_COUNT> _matrix{};
    std::array<std::string, PhysicsWorld::LAYER_COUNT> _layerNames{};
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    // What the pair search and the queries read of a shape, kept side by side by tree leaf so
    // they walk one dense array rather than every collider's own state.
    struct Proxy {
        Collider2D* collider = nullptr;  // none: the leaf is free
        ColliderRuntime* runtime = nullptr;
        uint64_t serial = 0;
        const Rigidbody2D* rigidbody = nullptr;
        int layer = 0;
        bool hasLocal = false;
        bool trigger = false;  // built as a trigger
        Shape2D world{};
    };
    struct LayerTree {
        b2DynamicTree tree;
        std::vector<Proxy> proxies;  // by leaf
        int triggers = 0;            // leaves built as triggers
        Proxy& At(int32_t leaf) { return proxies[static_cast<size_t>(leaf)]; }
    };
    std::array<std::unique_ptr<LayerTree>, PhysicsWorld::LAYER_COUNT> _trees;
    LayerTree& TreeOf(int layer);
    uint32_t _treeLayers = 0;     // bit per layer that has a tree
    uint32_t _triggerLayers = 0;  // bit per layer whose tree holds a trigger

    // Pairs whose fat boxes meet and that could report (one is a trigger, not one body, layers
    // that meet): the exact test runs on these only, and they remember whether they touched at
    // the last step. Found again only for shapes whose tree leaf moved or whose settings changed.
    struct Candidate {
        uint64_t keyLow, keyHigh;  // serials
        Collider2D* a;             // serial keyLow
        Collider2D* b;
        ColliderRuntime* ra;
        ColliderRuntime* rb;
        int32_t pa, pb;  // tree leaves, as of the last look (a shape built again gets a new one)
        int8_t la, lb;   // and the layers whose trees hold them
        bool touching;
    };
    std::vector<Candidate> _candidates;
    std::vector<Collider2D*> _queued;  // shapes to pair up again
    std::vector<Rigidbody2D*> _staleBodies;
    std::vector<Collider2D*> _staleColliders;
    std::vector<uint64_t> _removedSerials;  // since the last sweep of the candidates
    uint64_t _nextSerial = 1;
    float _friction = DEFAULT_FRICTION;
    PhysicsStats _stats;
    bool _stepping = false;
    bool _bodyShapesAfterStep = false;  // the sync of a step leaves shapes on bodies to the step

private:
    struct Pair {
        uint64_t idLow, idHigh;  // creation ids, for the delivery order
        Collider2D* a;           // the one created first
        Collider2D* b;
    };
    // One end of a pair as the search meets it.
    struct CandidateSide {
        Collider2D* collider;
        ColliderRuntime* runtime;
        int32_t leaf;
        int8_t layer;
    };
    // The frame a collider's shape is built through, and the scale it carries.
    struct ShapeFrame {
        Affine2D frame{};
        Vec2 lossyScale{1, 1};
    };

    // Lists a step fills and empties again; kept here so their room is reused, step after step.
    std::vector<Rigidbody2D*> _syncBodies;
    std::vector<Collider2D*> _syncColliders;
    std::vector<std::pair<uint64_t, Collider2D*>> _curveOrder;
    std::vector<Pair> _entered;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> _deliveries;
    std::vector<Ref<Component>> _receivers;

    void SyncBody(Rigidbody2D* rb);
    void SyncCollider(Collider2D* c);
    void UnmarkStale(Rigidbody2D* rb);
    void UnmarkStale(Collider2D* c);
    void MarkAttachedStale(const BodyRuntime& rt);

    void PostStepBody(Rigidbody2D* rb);
    void Detach(Collider2D* c);
    void DropShape(Collider2D* c);
    void BuildFixture(Collider2D* c, b2Body* body);
    // Gives the collider's fixture its new shape where it stands, keeping its contacts and its
    // place in the broad phase (false: it has to be built anew).
    bool ReshapeFixture(Collider2D* c);
    void UpdateWorldShape(Collider2D* c);
    void Queue(Collider2D* c);
    bool CanReport(const Proxy& a, const Proxy& b) const;
    // Copies what the pair search reads from the collider's state into its leaf's entry.
    void RefreshProxy(const ColliderRuntime& rt);
    void CountTrigger(int layer, LayerTree& lt, int change);
    // Takes the leaf out of its layer's tree and frees its entry.
    void DestroyLeaf(int layer, int32_t leaf);
    void SyncColliderState(Collider2D* c);
    Walk WalkToBody(Collider2D* c);
    void Attach(Collider2D* c);
    bool ShapeFrameOf(Collider2D* c, const Walk& w, ShapeFrame& out);
    bool SyncFixture(Collider2D* c, bool shapeChanged, bool layerChanged);
    int EffectiveLayer(Collider2D* c);

    void FindTriggerEnters();
    void PairQueuedShapes();
    void AddCandidate(CandidateSide x, CandidateSide y);
    void SweepCandidates();
    bool CurrentLeaf(int32_t& leaf, int8_t& layer, uint64_t serial, const ColliderRuntime& rt);
    bool TestCandidate(Candidate& cand);
    static void Unlink(std::vector<uint64_t>& partners, uint64_t serial);
    void Deliver();
    void DeliverSide(const Ref<Collider2D>& receiver, const Ref<Collider2D>& other);
};

}  // namespace engine::detail
