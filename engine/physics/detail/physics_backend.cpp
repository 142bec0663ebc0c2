#include "engine/physics/detail/physics_backend.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

// Box2D times every step, and every island of it, with the wall clock for a profile the engine
// never reads: a dozen clock reads a step, several percent of a headless match. These stand in
// for the library's own timer, so the profile reads zero.
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace engine::detail {

namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
// Shape numbers closer than this (relative) count as unchanged: rotating a frame back and forth
// leaves float noise that must not rebuild fixtures every step.
constexpr float SHAPE_EPSILON = 1e-5f;
constexpr size_t INITIAL_PARTNERS = 8;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

const Affine2D& LocalFrame(const Transform& t) {
    return t.LocalFrame();
}

// The very same number: no NaN, and a zero keeps its sign.
bool Same(float x, float y) {
    return x == y && std::signbit(x) == std::signbit(y);
}

bool SameFrame(const Affine2D& x, const Affine2D& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.o == y.o;
}

// Linear part of a world frame with the body's rotation taken out: shapes in body space.
Affine2D BodySpace(const Affine2D& world, float rotationDegrees) {
    Affine2D lin = world;
    lin.o = {};
    return Affine2D::Rotation(-rotationDegrees) * lin;
}

std::string NameOf(const Component* c) {
    const GameObject* go = c ? c->GetGameObject() : nullptr;
    return go ? "'" + go->Name() + "'" : std::string("'?'");
}

// A tree leaf holds its shape's box with room to spare, so a shape that swims, turns or grows a
// little keeps its leaf and finds no new pairs: room on every side, and ahead of a move of up to
// LEAF_LOOK_AHEAD per axis Box2D stretches the leaf by its own factor. A leaf that holds the box
// but is wider than its room could ever make it (a fast move that stopped) is built again.
constexpr float LEAF_MARGIN = 0.25f;
constexpr float LEAF_LOOK_AHEAD = 0.25f;
constexpr float LEAF_SLACK = LEAF_MARGIN + 5.0f * b2_aabbExtension + b2_aabbMultiplier * LEAF_LOOK_AHEAD;

bool LeafStillFits(const b2AABB& leaf, const b2AABB& tight) {
    return leaf.Contains(tight) && leaf.lowerBound.x >= tight.lowerBound.x - LEAF_SLACK &&
           leaf.lowerBound.y >= tight.lowerBound.y - LEAF_SLACK &&
           leaf.upperBound.x <= tight.upperBound.x + LEAF_SLACK &&
           leaf.upperBound.y <= tight.upperBound.y + LEAF_SLACK;
}

b2AABB ToAabb(const Bounds2D& b) {
    b2AABB a;
    a.lowerBound.Set(b.min.x, b.min.y);
    a.upperBound.Set(b.max.x, b.max.y);
    return a;
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

void BodyRuntime::PoseChanged() {
    backend.MarkStale(owner);
}
void ColliderRuntime::PoseChanged() {
    // A part animated every frame tells its shapes again and again before the next sync.
    if (!stale) backend.MarkStale(owner);
}

// ---- stale bodies and shapes ----

void PhysicsBackend::MarkStale(Rigidbody2D* rb) {
    if (!rb || !rb->_runtime) return;
    BodyRuntime& rt = *rb->_runtime;
    if (rt.stale) return;
    rt.stale = true;
    rt.staleIndex = _staleBodies.size();
    _staleBodies.push_back(rb);
}

void PhysicsBackend::MarkStale(Collider2D* c) {
    if (!c || !c->_runtime) return;
    ColliderRuntime& rt = *c->_runtime;
    if (rt.stale) return;
    rt.stale = true;
    rt.staleIndex = _staleColliders.size();
    _staleColliders.push_back(c);
}

void PhysicsBackend::UnmarkStale(Rigidbody2D* rb) {
    BodyRuntime& rt = *rb->_runtime;
    if (!rt.stale) return;
    rt.stale = false;
    const size_t i = rt.staleIndex;
    if (i >= _staleBodies.size() || _staleBodies[i] != rb) return;
    _staleBodies[i] = _staleBodies.back();
    _staleBodies[i]->_runtime->staleIndex = i;
    _staleBodies.pop_back();
}

void PhysicsBackend::UnmarkStale(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    if (!rt.stale) return;
    rt.stale = false;
    const size_t i = rt.staleIndex;
    if (i >= _staleColliders.size() || _staleColliders[i] != c) return;
    _staleColliders[i] = _staleColliders.back();
    _staleColliders[i]->_runtime->staleIndex = i;
    _staleColliders.pop_back();
}

void PhysicsBackend::MarkAttachedStale(const BodyRuntime& rt) {
    for (Collider2D* c : rt.attached) MarkStale(c);
}

PhysicsBackend::PhysicsBackend(Engine& engine) : _engine(engine), _world(b2Vec2(0.0f, 0.0f)) {
    _matrix.fill(0xFFFFFFFFu);
    _layerNames[0] = "Default";
    _world.SetContactFilter(this);
    // Game code sets velocities every frame and moves static shapes by hand; sleeping bodies
    // would miss both.
    _world.SetAllowSleeping(false);
}

PhysicsBackend::~PhysicsBackend() {
    // Normally empty by now (the engine tears objects down first). Anything left just lets go of
    // its Box2D objects, which the world frees with itself.
    for (Rigidbody2D* rb : _bodies) rb->_runtime.reset();
    for (Collider2D* c : _colliders) c->_runtime.reset();
    _bodies.clear();
    _colliders.clear();
}

// ---- walking transforms ----

PhysicsBackend::Walk PhysicsBackend::WalkUp(const GameObject* from, const GameObject* stop) {
    Walk w;
    for (const GameObject* o = from; o && o != stop; o = o->Parent()) {
        const Transform& t = o->GetTransform();
        w.frame = LocalFrame(t) * w.frame;
        w.rotation += t.LocalRotation();
        const Vec3 s = t.LocalScale();
        w.lossyScale = {w.lossyScale.x * s.x, w.lossyScale.y * s.y};
    }
    return w;
}

Rigidbody2D* PhysicsBackend::FindRigidbody(const GameObject* obj) {
    for (const GameObject* o = obj; o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->_runtime) return rb;
    return nullptr;
}

// ---- bodies ----

void PhysicsBackend::AddBody(Rigidbody2D* rb) {
    rb->_runtime = std::make_unique<BodyRuntime>(*this, rb);
    BodyRuntime& rt = *rb->_runtime;
    Walk w = WalkUp(rb->GetGameObject(), nullptr);
    if (!Finite(w.frame.o) || !std::isfinite(w.rotation)) {
        Log::Warning("Rigidbody2D on " + NameOf(rb) +
                     " has no valid position; its body starts at the origin");
        w = Walk{};
        rt.warnedInvalid = true;
    }
    b2BodyDef def;
    def.type = rb->_kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(w.frame.o.x, w.frame.o.y);
    def.angle = w.rotation * DEG2RAD;
    def.fixedRotation = rb->_freezeRotation;
    def.allowSleep = false;
    def.gravityScale = 0.0f;
    def.linearVelocity.Set(rb->_velocity.x, rb->_velocity.y);
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rt.body = _world.CreateBody(&def);
    rt.syncedPosition = w.frame.o;
    rt.syncedRotation = w.rotation;
    rt.bodyPosition = rt.body->GetPosition();
    rt.bodyAngle = rt.body->GetAngle();
    rt.frame = BodySpace(w.frame, w.rotation);
    rt.lossyScale = w.lossyScale;
    rt.index = _bodies.size();
    _bodies.push_back(rb);
    rt.WatchChain(rb->GetGameObject());
    // Colliders below (static until now, or riding a body further up) move over to this body.
    for (Collider2D* c : rb->GetGameObject()->GetComponentsInChildren<Collider2D>(true))
        if (c->_runtime) {
            c->_runtime->dirty = true;
            MarkStale(c);
        }
}

void PhysicsBackend::RemoveBody(Rigidbody2D* rb) {
    BodyRuntime& rt = *rb->_runtime;
    const b2Vec2 v = rt.body->GetLinearVelocity();
    rb->_velocity = {v.x, v.y};
    // The body takes its fixtures with it; the colliders find a new home at the next sync.
    for (Collider2D* c : rt.attached) {
        ColliderRuntime& crt = *c->_runtime;
        crt.fixture = nullptr;
        crt.rigidbody = nullptr;
        crt.dirty = true;
        RefreshProxy(crt);
        MarkStale(c);
    }
    UnmarkStale(rb);
    _world.DestroyBody(rt.body);
    const size_t i = rt.index;
    _bodies[i] = _bodies.back();
    _bodies[i]->_runtime->index = i;
    _bodies.pop_back();
    rb->_runtime.reset();
}

void PhysicsBackend::SyncBody(Rigidbody2D* rb) {
    BodyRuntime& rt = *rb->_runtime;
    rt.WatchChain(rb->GetGameObject());
    const Walk w = WalkUp(rb->GetGameObject(), nullptr);
    if (!Finite(w.frame.o) || !std::isfinite(w.rotation)) {
        if (!rt.warnedInvalid)
            Log::Warning("Rigidbody2D on " + NameOf(rb) +
                         " was moved to an invalid position; the body stays put");
        rt.warnedInvalid = true;
        return;
    }
    rt.warnedInvalid = false;
    const Affine2D frame = BodySpace(w.frame, w.rotation);
    if (!SameFrame(frame, rt.frame) || !(w.lossyScale == rt.lossyScale)) MarkAttachedStale(rt);
    rt.frame = frame;
    rt.lossyScale = w.lossyScale;
    if (w.frame.o == rt.syncedPosition && w.rotation == rt.syncedRotation) return;
    // The shapes riding the body move with it.
    MarkAttachedStale(rt);
    rt.body->SetTransform(b2Vec2(w.frame.o.x, w.frame.o.y), w.rotation * DEG2RAD);
    rt.syncedPosition = w.frame.o;
    rt.syncedRotation = w.rotation;
    rt.bodyPosition = rt.body->GetPosition();
    rt.bodyAngle = rt.body->GetAngle();
    ++_stats._bodyMoves;
}

void PhysicsBackend::PostStepBody(Rigidbody2D* rb) {
    BodyRuntime& rt = *rb->_runtime;
    const b2Vec2 p = rt.body->GetPosition();
    const float angle = rt.body->GetAngle();
    const bool moved = p != rt.bodyPosition;
    const bool turned = !rb->_freezeRotation && angle != rt.bodyAngle;
    if (!moved && !turned) return;
    Transform& t = rb->GetTransform();
    rt.bodyPosition = p;
    rt.bodyAngle = angle;
    // Writing the transform back tells the watchers; the body itself knows it is in step.
    const bool wasStale = rt.stale;
    if (!turned && !rb->GetGameObject()->Parent()) {
        // A root that only moved: its frame reads back exactly what we write.
        t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
        rt.syncedPosition = t.LocalPosition().xy();
    } else {
        if (moved) t.SetPosition({p.x, p.y, t.Position().z});
        if (turned) t.SetRotation(angle * RAD2DEG);
        // Remember what the transform reads now, so only real code moves count as moves.
        const Walk w = WalkUp(rb->GetGameObject(), nullptr);
        rt.syncedPosition = w.frame.o;
        rt.syncedRotation = w.rotation;
        const Affine2D frame = BodySpace(w.frame, w.rotation);
        if (!SameFrame(frame, rt.frame) || !(w.lossyScale == rt.lossyScale)) MarkAttachedStale(rt);
        rt.frame = frame;
        rt.lossyScale = w.lossyScale;
    }
    if (!wasStale) UnmarkStale(rb);
}

void PhysicsBackend::TeleportBody(Rigidbody2D* rb, bool setPosition, Vec2 position, bool setRotation,
                                  float degrees) {
    BodyRuntime& rt = *rb->_runtime;
    Transform& t = rb->GetTransform();
    const bool wasStale = rt.stale;
    if (setPosition) t.SetPosition({position.x, position.y, t.Position().z});
    if (setRotation) t.SetRotation(degrees);
    const Walk w = WalkUp(rb->GetGameObject(), nullptr);
    rt.body->SetTransform(b2Vec2(w.frame.o.x, w.frame.o.y), w.rotation * DEG2RAD);
    rt.syncedPosition = w.frame.o;
    rt.syncedRotation = w.rotation;
    rt.bodyPosition = rt.body->GetPosition();
    rt.bodyAngle = rt.body->GetAngle();
    rt.frame = BodySpace(w.frame, w.rotation);
    rt.lossyScale = w.lossyScale;
    ++_stats._bodyMoves;
    MarkAttachedStale(rt);
    if (!wasStale) UnmarkStale(rb);
}

// ---- colliders ----

void PhysicsBackend::AddCollider(Collider2D* c) {
    c->_runtime = std::make_unique<ColliderRuntime>(*this, c);
    c->_runtime->index = _colliders.size();
    c->_runtime->serial = _nextSerial++;
    // Room for the usual few pairs, taken now rather than when the shape first meets another.
    c->_runtime->partners.reserve(INITIAL_PARTNERS);
    _colliders.push_back(c);
    // The shape is built at the next sync (every step and every query syncs first).
    MarkStale(c);
}

void PhysicsBackend::RemoveCollider(Collider2D* c) {
    UnmarkStale(c);
    DropShape(c);
    Detach(c);
    ColliderRuntime& rt = *c->_runtime;
    if (rt.queued) _queued.erase(std::remove(_queued.begin(), _queued.end(), c), _queued.end());
    // Its candidates are dropped at the next sweep; its overlaps go stale by themselves, since a
    // re-enabled collider gets a new serial.
    _removedSerials.push_back(rt.serial);
    const size_t i = c->_runtime->index;
    _colliders[i] = _colliders.back();
    _colliders[i]->_runtime->index = i;
    _colliders.pop_back();
    c->_runtime.reset();
}

void PhysicsBackend::Detach(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    if (rt.fixture) {
        rt.fixture->GetBody()->DestroyFixture(rt.fixture);
        rt.fixture = nullptr;
    }
    if (rt.staticBody) {
        _world.DestroyBody(rt.staticBody);
        rt.staticBody = nullptr;
    }
    if (rt.rigidbody) {
        auto& list = rt.rigidbody->_runtime->attached;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
        rt.rigidbody = nullptr;
    }
}

// Takes the shape out of the world (it keeps its attachment).
void PhysicsBackend::DropShape(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    if (rt.fixture) {
        rt.fixture->GetBody()->DestroyFixture(rt.fixture);
        rt.fixture = nullptr;
    }
    if (rt.proxy >= 0) {
        DestroyLeaf(rt.proxyLayer, rt.proxy);
        rt.proxy = -1;
    }
    rt.hasLocal = false;
}

PhysicsBackend::LayerTree& PhysicsBackend::TreeOf(int layer) {
    auto& slot = _trees[static_cast<size_t>(layer)];
    if (!slot) {
        slot = std::make_unique<LayerTree>();
        _treeLayers |= 1u << layer;
    }
    return *slot;
}

void PhysicsBackend::CountTrigger(int layer, LayerTree& lt, int change) {
    lt.triggers += change;
    if (lt.triggers > 0)
        _triggerLayers |= 1u << layer;
    else
        _triggerLayers &= ~(1u << layer);
}

void PhysicsBackend::DestroyLeaf(int layer, int32_t leaf) {
    LayerTree& lt = TreeOf(layer);
    lt.tree.DestroyProxy(leaf);
    if (lt.At(leaf).trigger) CountTrigger(layer, lt, -1);
    lt.At(leaf) = Proxy{};
}

void PhysicsBackend::RefreshProxy(const ColliderRuntime& rt) {
    if (rt.proxy < 0) return;
    LayerTree& lt = TreeOf(rt.proxyLayer);
    Proxy& p = lt.At(rt.proxy);
    p.rigidbody = rt.rigidbody;
    p.layer = rt.layer;
    p.hasLocal = rt.hasLocal;
    if (p.trigger != rt.builtTrigger) CountTrigger(rt.proxyLayer, lt, rt.builtTrigger ? 1 : -1);
    p.trigger = rt.builtTrigger;
    p.world = rt.world;
}

int PhysicsBackend::EffectiveLayer(Collider2D* c) {
    const int layer = c->GetGameObject()->Layer();
    if (layer >= 0 && layer < PhysicsWorld::LAYER_COUNT) return layer;
    ColliderRuntime& rt = *c->_runtime;
    if (!rt.warnedLayer)
        Log::Warning("Collider on " + NameOf(c) + " has layer " + std::to_string(layer) +
                     " outside 0..31; it is treated as layer 0");
    rt.warnedLayer = true;
    return 0;
}

// Where does the shape live, and did the objects between it and its body change? Finds the body
// again when they did, and composes the frames from the collider up to the body (or the root).
inline PhysicsBackend::Walk PhysicsBackend::WalkToBody(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    const GameObject* obj = c->GetGameObject();
    Walk w;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (rt.dirty) Attach(c);
        const GameObject* stop = rt.rigidbody ? rt.rigidbody->GetGameObject() : nullptr;
        bool same = true;
        size_t i = 0;
        w = Walk{};
        for (const GameObject* o = obj; o != stop; o = o->Parent()) {
            if (!o || i >= rt.chain.size() || rt.chain[i] != o->InstanceId()) {
                same = false;
                break;
            }
            ++i;
            const Transform& t = o->GetTransform();
            w.frame = LocalFrame(t) * w.frame;
            w.rotation += t.LocalRotation();
            const Vec3 s = t.LocalScale();
            w.lossyScale = {w.lossyScale.x * s.x, w.lossyScale.y * s.y};
        }
        if (same && i == rt.chain.size()) break;
        rt.dirty = true;  // re-parented: look for the body again
    }
    return w;
}

// Rides the first body on or above the collider (none: static), and watches the objects between.
void PhysicsBackend::Attach(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    const GameObject* obj = c->GetGameObject();
    Detach(c);
    rt.rigidbody = FindRigidbody(obj);
    if (rt.rigidbody) rt.rigidbody->_runtime->attached.push_back(c);
    const GameObject* stop = rt.rigidbody ? rt.rigidbody->GetGameObject() : nullptr;
    rt.chain.clear();
    rt.UnwatchAll();
    for (const GameObject* o = obj; o != stop; o = o->Parent()) {
        rt.chain.push_back(o->InstanceId());
        rt.Watch(o);
    }
    rt.dirty = false;
    rt.hasLocal = false;
}

// The frame the shape is built through: the body's with the walk below it, or for a static
// collider its own, whose pose (and Box2D body) follows the walk. False when a static pose is not
// a number: the shape then stays where it was.
inline bool PhysicsBackend::ShapeFrameOf(Collider2D* c, const Walk& w, ShapeFrame& out) {
    ColliderRuntime& rt = *c->_runtime;
    if (rt.rigidbody) {
        const BodyRuntime& br = *rt.rigidbody->_runtime;
        out.frame = br.frame * w.frame;
        out.lossyScale = {br.lossyScale.x * w.lossyScale.x, br.lossyScale.y * w.lossyScale.y};
        return true;
    }
    if (!Finite(w.frame.o) || !std::isfinite(w.rotation)) {
        if (!rt.warnedInvalid)
            Log::Warning("Collider on " + NameOf(c) + " was moved to an invalid position; it stays put");
        rt.warnedInvalid = true;
        return false;
    }
    out.frame = BodySpace(w.frame, w.rotation);
    out.lossyScale = w.lossyScale;
    if (w.frame.o != rt.staticPosition || w.rotation != rt.staticRotation) {
        if (rt.hasLocal) ++_stats._bodyMoves;
        rt.staticPosition = w.frame.o;
        rt.staticRotation = w.rotation;
        const float r = w.rotation * DEG2RAD;
        rt.staticCos = std::cos(r);
        rt.staticSin = std::sin(r);
        if (rt.staticBody) rt.staticBody->SetTransform(b2Vec2(w.frame.o.x, w.frame.o.y), r);
    }
    return true;
}

// Box2D only hears about solid shapes; triggers are ours alone. Gives a solid shape its fixture on
// the right body (reshaped in place where Box2D allows); true when a fixture was built anew.
inline bool PhysicsBackend::SyncFixture(Collider2D* c, bool shapeChanged, bool layerChanged) {
    ColliderRuntime& rt = *c->_runtime;
    if (rt.builtTrigger) {
        if (rt.fixture) {
            rt.fixture->GetBody()->DestroyFixture(rt.fixture);
            rt.fixture = nullptr;
        }
        if (rt.staticBody) {
            _world.DestroyBody(rt.staticBody);
            rt.staticBody = nullptr;
        }
        return false;
    }
    b2Body* body = nullptr;
    if (rt.rigidbody) {
        body = rt.rigidbody->_runtime->body;
    } else {
        if (!rt.staticBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(rt.staticPosition.x, rt.staticPosition.y);
            def.angle = rt.staticRotation * DEG2RAD;
            rt.staticBody = _world.CreateBody(&def);
        }
        body = rt.staticBody;
    }
    if (!rt.fixture || rt.fixture->GetBody() != body || (shapeChanged && !ReshapeFixture(c))) {
        BuildFixture(c, body);
        return true;
    }
    if (shapeChanged) ++_stats._fixtureReshapes;
    if (layerChanged) rt.fixture->Refilter();
    return false;
}

void PhysicsBackend::SyncCollider(Collider2D* c) {
    SyncColliderState(c);
    RefreshProxy(*c->_runtime);
}

void PhysicsBackend::SyncColliderState(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    const Walk w = WalkToBody(c);
    ShapeFrame f;
    if (!ShapeFrameOf(c, w, f)) return;
    const Shape2D shape = c->MakeShape(f.frame, f.lossyScale);
    if (!shape.IsFinite()) {
        if (!rt.warnedInvalid)
            Log::Warning("Collider on " + NameOf(c) +
                         " has an invalid size or scale; it is left out of the world");
        rt.warnedInvalid = true;
        DropShape(c);
        return;
    }
    rt.warnedInvalid = false;
    const bool trigger = c->_isTrigger;
    // A new shape or trigger flag (a new body comes with a new shape) changes what may report; a
    // shape that only turned or grew does not: its leaf moving in the tree finds the new
    // neighbours, and the pairs it has are tested exactly every step.
    const bool reportingChanged = !rt.hasLocal || rt.builtTrigger != trigger;
    bool built = false;
    if (!rt.hasLocal || rt.builtTrigger != trigger || !shape.NearlyEquals(rt.local, SHAPE_EPSILON)) {
        rt.local = shape;
        rt.worldFresh = false;
        rt.hasLocal = true;
        rt.builtTrigger = trigger;
        built = true;
    }
    const int layer = EffectiveLayer(c);
    const bool layerChanged = layer != rt.layer;
    rt.layer = layer;

    if (SyncFixture(c, built, layerChanged)) built = true;
    if (layerChanged) Queue(c);
    if (built) {
        ++_stats._fixtureBuilds;
        if (reportingChanged) Queue(c);
    }
    // A step brings every shape riding a body up to date after Box2D moved the bodies; doing it
    // here as well would only move its tree leaf twice.
    if (!rt.rigidbody || !_bodyShapesAfterStep) UpdateWorldShape(c);
}

namespace {

// Box2D asserts on shapes it cannot measure: corners out of float range, or so far out that their
// cross products overflow.
bool FitsBox2D(const Shape2D& s) {
    constexpr float LIMIT = 1e6f;
    auto inRange = [](Vec2 p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < LIMIT && std::fabs(p.y) < LIMIT;
    };
    if (s.isCircle) return inRange(s.center) && std::isfinite(s.radius) && s.radius < LIMIT;
    return std::all_of(std::begin(s.points), std::end(s.points), inRange);
}

}  // namespace

void PhysicsBackend::BuildFixture(Collider2D* c, b2Body* body) {
    ColliderRuntime& rt = *c->_runtime;
    if (rt.fixture) {
        rt.fixture->GetBody()->DestroyFixture(rt.fixture);
        rt.fixture = nullptr;
    }
    const Shape2D& shape = rt.local;
    if (!FitsBox2D(shape)) {
        Log::Warning("Collider on " + c->Describe() +
                     ": shape out of range (size, offset or scale); it touches nothing");
        return;
    }
    b2FixtureDef def;
    def.friction = _friction;
    def.restitution = 0.0f;
    def.density = 1.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (shape.isCircle) {
        circle.m_p.Set(shape.center.x, shape.center.y);
        circle.m_radius = shape.radius;
        def.shape = &circle;
    } else {
        b2Vec2 v[4];
        for (int i = 0; i < 4; ++i) v[i].Set(shape.points[i].x, shape.points[i].y);
        polygon.Set(v, 4);
        def.shape = &polygon;
    }
    rt.fixture = body->CreateFixture(&def);
}

bool PhysicsBackend::ReshapeFixture(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    b2Fixture* fixture = rt.fixture;
    b2Body* body = fixture->GetBody();
    const Shape2D& shape = rt.local;
    // Box2D brings a fixture's broad-phase box up to date after each step only for bodies that
    // move; a static or sleeping body's fixture is rebuilt so its box is right at once.
    if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled() || !FitsBox2D(shape))
        return false;
    b2Shape* current = fixture->GetShape();
    if (shape.isCircle) {
        if (current->GetType() != b2Shape::e_circle) return false;
        auto* circle = static_cast<b2CircleShape*>(current);
        circle->m_p.Set(shape.center.x, shape.center.y);
        circle->m_radius = shape.radius;
    } else {
        if (current->GetType() != b2Shape::e_polygon) return false;
        b2Vec2 v[4];
        for (int i = 0; i < 4; ++i) v[i].Set(shape.points[i].x, shape.points[i].y);
        static_cast<b2PolygonShape*>(current)->Set(v, 4);
    }
    body->ResetMassData();
    return true;
}

void PhysicsBackend::UpdateWorldShape(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    if (!rt.hasLocal) return;
    Vec2 at;
    float cs, sn;
    if (rt.rigidbody) {
        const b2Transform& xf = rt.rigidbody->_runtime->body->GetTransform();
        at = {xf.p.x, xf.p.y};
        cs = xf.q.c;
        sn = xf.q.s;
    } else {
        at = rt.staticPosition;
        cs = rt.staticCos;
        sn = rt.staticSin;
    }
    // A shape that changed layer moves to that layer's tree.
    const bool changedTree = rt.proxy >= 0 && rt.proxyLayer != rt.layer;
    // The same shape moved the same way lands where it lies.
    if (rt.proxy >= 0 && !changedTree && rt.worldFresh && Same(at.x, rt.worldAt.x) &&
        Same(at.y, rt.worldAt.y) && Same(cs, rt.worldCos) && Same(sn, rt.worldSin))
        return;
    const Shape2D now = rt.local.Moved(at, cs, sn);
    rt.worldAt = at;
    rt.worldCos = cs;
    rt.worldSin = sn;
    rt.worldFresh = true;
    if (changedTree) {
        DestroyLeaf(rt.proxyLayer, rt.proxy);
        rt.proxy = -1;
    }
    // An unmoved shape is done: its leaf and its entry hold it already.
    if (rt.proxy >= 0 && now.NearlyEquals(rt.world, 0.0f)) {
        rt.world = now;
        return;
    }
    const Vec2 d = now.center - rt.world.center;
    rt.world = now;
    const b2AABB tight = ToAabb(rt.world.GetBounds());
    b2AABB box = tight;
    box.lowerBound -= b2Vec2(LEAF_MARGIN, LEAF_MARGIN);
    box.upperBound += b2Vec2(LEAF_MARGIN, LEAF_MARGIN);
    if (rt.proxy >= 0) {
        // The leaf lies in the tree of its layer already.
        LayerTree& lt = *_trees[static_cast<size_t>(rt.proxyLayer)];
        if (!LeafStillFits(lt.tree.GetFatAABB(rt.proxy), tight)) {
            const b2Vec2 ahead(std::clamp(d.x, -LEAF_LOOK_AHEAD, LEAF_LOOK_AHEAD),
                               std::clamp(d.y, -LEAF_LOOK_AHEAD, LEAF_LOOK_AHEAD));
            if (lt.tree.MoveProxy(rt.proxy, box, ahead)) Queue(c);
        }
        // The rest of the leaf's entry is refreshed wherever the settings it copies change.
        lt.At(rt.proxy).world = rt.world;
        return;
    }
    LayerTree& lt = TreeOf(rt.layer);
    rt.proxy = lt.tree.CreateProxy(box, c);
    rt.proxyLayer = rt.layer;
    const size_t leaf = static_cast<size_t>(rt.proxy);
    if (leaf >= lt.proxies.size()) lt.proxies.resize(std::max(leaf + 1, 2 * lt.proxies.size()));
    Proxy& p = lt.At(rt.proxy);
    p = Proxy{};
    p.collider = c;
    p.runtime = &rt;
    p.serial = rt.serial;
    Queue(c);
    RefreshProxy(rt);
}

void PhysicsBackend::Queue(Collider2D* c) {
    ColliderRuntime& rt = *c->_runtime;
    if (rt.queued) return;
    rt.queued = true;
    _queued.push_back(c);
}

bool PhysicsBackend::CanReport(const Proxy& a, const Proxy& b) const {
    if (!a.collider || !b.collider || !a.hasLocal || !b.hasLocal) return false;
    if (!a.trigger && !b.trigger) return false;
    if (a.rigidbody == b.rigidbody) return false;  // one body's shapes never meet; nor do two static ones
    return LayersCollide(a.layer, b.layer);
}

// ---- layers ----

bool PhysicsBackend::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Only solid shapes reach Box2D; triggers are found by our own overlap pass.
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    if (!ca || !cb || !ca->_runtime || !cb->_runtime) return false;
    return LayersCollide(ca->_runtime->layer, cb->_runtime->layer);
}

void PhysicsBackend::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= PhysicsWorld::LAYER_COUNT || b < 0 || b >= PhysicsWorld::LAYER_COUNT) {
        Log::Warning("SetLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                     " must lie in 0..31; nothing changed");
        return;
    }
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        _matrix[a] |= 1u << b;
        _matrix[b] |= 1u << a;
    } else {
        _matrix[a] &= ~(1u << b);
        _matrix[b] &= ~(1u << a);
    }
    // Existing solid contacts must be judged again, and trigger pairs looked for again.
    for (Collider2D* c : _colliders) {
        if (c->_runtime->fixture) c->_runtime->fixture->Refilter();
        Queue(c);
    }
}

void PhysicsBackend::SetFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0.0f) {
        Log::Warning("PhysicsWorld::SetFriction: " + std::to_string(friction) + " is no friction; it stays " +
                     std::to_string(_friction));
        return;
    }
    if (friction == _friction) return;
    _friction = friction;
    // Shapes built already take it too, and contacts under way mix it anew.
    for (Collider2D* c : _colliders)
        if (c->_runtime->fixture) c->_runtime->fixture->SetFriction(friction);
    for (b2Contact* k = _world.GetContactList(); k; k = k->GetNext()) k->ResetFriction();
}

bool PhysicsBackend::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= PhysicsWorld::LAYER_COUNT || b < 0 || b >= PhysicsWorld::LAYER_COUNT) {
        Log::Warning("GetLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                     " must lie in 0..31");
        return false;
    }
    return LayersCollide(a, b);
}

// ---- stepping ----

// Only what changed since the last sync is looked at, bodies before shapes and each in the order of
// the backend's lists, as a sweep over everything would meet them.
void PhysicsBackend::Sync() {
    // The lists swap with lists of the last sync, so neither gives its room back.
    if (!_staleBodies.empty()) {
        _syncBodies.swap(_staleBodies);
        _staleBodies.clear();
        for (Rigidbody2D* rb : _syncBodies) rb->_runtime->stale = false;
        std::sort(_syncBodies.begin(), _syncBodies.end(),
                  [](Rigidbody2D* x, Rigidbody2D* y) { return x->_runtime->index < y->_runtime->index; });
        for (Rigidbody2D* rb : _syncBodies) SyncBody(rb);
        _syncBodies.clear();
    }
    if (!_staleColliders.empty()) {
        _syncColliders.swap(_staleColliders);
        _staleColliders.clear();
        for (Collider2D* c : _syncColliders) c->_runtime->stale = false;
        std::sort(_syncColliders.begin(), _syncColliders.end(),
                  [](Collider2D* x, Collider2D* y) { return x->_runtime->index < y->_runtime->index; });
        for (Collider2D* c : _syncColliders) SyncCollider(c);
        // A solid shape Box2D could not take is tried again at every sync.
        for (Collider2D* c : _syncColliders) {
            const ColliderRuntime& rt = *c->_runtime;
            if (!rt.builtTrigger && rt.hasLocal && !rt.fixture) MarkStale(c);
        }
        _syncColliders.clear();
    }
}

void PhysicsBackend::Step(float dt) {
    if (_stepping) {
        Log::Warning("PhysicsWorld::Step called from inside a step; ignored");
        return;
    }
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    _stepping = true;
    _bodyShapesAfterStep = true;
    Sync();
    _bodyShapesAfterStep = false;
    for (Rigidbody2D* rb : _bodies) {
        BodyRuntime& rt = *rb->_runtime;
        if (!rt.hasMove) continue;
        const b2Vec2 to(rt.moveTarget.x, rt.moveTarget.y);
        rt.body->SetLinearVelocity((1.0f / dt) * (to - rt.body->GetPosition()));
    }
    _world.Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    for (Rigidbody2D* rb : _bodies) {
        BodyRuntime& rt = *rb->_runtime;
        if (rt.hasMove) {
            rt.hasMove = false;
            rt.body->SetLinearVelocity(b2Vec2(rb->_velocity.x, rb->_velocity.y));
        }
        PostStepBody(rb);
    }
    // The shapes riding the bodies, found through the bodies rather than among every static one.
    for (Rigidbody2D* rb : _bodies)
        for (Collider2D* c : rb->_runtime->attached) UpdateWorldShape(c);
    ++_stats._steps;

    _entered.clear();
    FindTriggerEnters();
    std::sort(_entered.begin(), _entered.end(), [](const Pair& x, const Pair& y) {
        return x.idLow != y.idLow ? x.idLow < y.idLow : x.idHigh < y.idHigh;
    });
    Deliver();
    _entered.clear();
    _stepping = false;
}

namespace {

constexpr size_t SORT_QUEUE_FROM = 64;  // fewer shapes than this are not worth sorting

// Position on a quarter-unit grid with the bits of x and y interleaved (a Morton code): nearby
// points get nearby keys.
uint64_t CurveKey(Vec2 p) {
    auto cell = [](float f) -> uint32_t {
        if (!std::isfinite(f)) return 0;
        const double g = std::clamp(static_cast<double>(f) * 4.0 + 2147483648.0, 0.0, 4294967295.0);
        return static_cast<uint32_t>(g);
    };
    auto spread = [](uint32_t v) {
        uint64_t x = v;
        x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
        x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
        x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
        x = (x | (x << 2)) & 0x3333333333333333ull;
        x = (x | (x << 1)) & 0x5555555555555555ull;
        return x;
    };
    return spread(cell(p.x)) | (spread(cell(p.y)) << 1);
}

// Calls fn with every leaf whose fat box meets the box.
template <class F>
struct TreeQuery {
    F fn;
    bool QueryCallback(int32 proxy) {
        fn(proxy);
        return true;
    }
};
template <class F>
void QueryTree(const b2DynamicTree& tree, const b2AABB& box, F fn) {
    TreeQuery<F> q{fn};
    tree.Query(&q, box);
}
}  // namespace

inline void PhysicsBackend::AddCandidate(CandidateSide x, CandidateSide y) {
    // Partner lists are short; scanning the shorter beats any hashing.
    const bool xShorter = x.runtime->partners.size() <= y.runtime->partners.size();
    const auto& shorter = xShorter ? x.runtime->partners : y.runtime->partners;
    const uint64_t look = xShorter ? y.runtime->serial : x.runtime->serial;
    if (std::find(shorter.begin(), shorter.end(), look) != shorter.end()) return;
    x.runtime->partners.push_back(y.runtime->serial);
    y.runtime->partners.push_back(x.runtime->serial);
    // The lower serial goes first.
    if (y.runtime->serial < x.runtime->serial) std::swap(x, y);
    _candidates.push_back({x.runtime->serial, y.runtime->serial, x.collider, y.collider, x.runtime, y.runtime,
                           x.leaf, y.leaf, x.layer, y.layer, false});
}

// A shape built again since the pair was found has another leaf: ask the collider for it. False
// when the shape is out of every tree.
inline bool PhysicsBackend::CurrentLeaf(int32_t& leaf, int8_t& layer, uint64_t serial,
                                        const ColliderRuntime& rt) {
    const LayerTree* lt = _trees[static_cast<size_t>(layer)].get();
    if (leaf < 0 || !lt || static_cast<size_t>(leaf) >= lt->proxies.size() ||
        lt->proxies[static_cast<size_t>(leaf)].serial != serial) {
        leaf = rt.proxy;
        layer = static_cast<int8_t>(rt.proxyLayer);
    }
    return leaf >= 0;
}

// Tests a pair of live colliders: false when it no longer makes a candidate, otherwise it records
// whether the shapes touch and queues the enter when they just started to.
inline bool PhysicsBackend::TestCandidate(Candidate& cand) {
    if (!CurrentLeaf(cand.pa, cand.la, cand.keyLow, *cand.ra) ||
        !CurrentLeaf(cand.pb, cand.lb, cand.keyHigh, *cand.rb))
        return false;
    LayerTree& ta = *_trees[static_cast<size_t>(cand.la)];
    LayerTree& tb = *_trees[static_cast<size_t>(cand.lb)];
    const Proxy& pa = ta.At(cand.pa);
    const Proxy& pb = tb.At(cand.pb);
    if (!CanReport(pa, pb) || !b2TestOverlap(ta.tree.GetFatAABB(cand.pa), tb.tree.GetFatAABB(cand.pb)))
        return false;
    const bool touching = ShapesOverlap(pa.world, pb.world);
    if (touching && !cand.touching) {
        const uint64_t ida = cand.a->InstanceId(), idb = cand.b->InstanceId();
        if (ida < idb)
            _entered.push_back({ida, idb, cand.a, cand.b});
        else
            _entered.push_back({idb, ida, cand.b, cand.a});
    }
    cand.touching = touching;
    return true;
}

inline void PhysicsBackend::Unlink(std::vector<uint64_t>& partners, uint64_t serial) {
    auto it = std::find(partners.begin(), partners.end(), serial);
    if (it == partners.end()) return;
    *it = partners.back();
    partners.pop_back();
}

// Overlaps (with a trigger in them) that started with this step, into _entered.
void PhysicsBackend::FindTriggerEnters() {
    PairQueuedShapes();
    SweepCandidates();
}

// Shapes whose leaf moved (or that changed) meet new neighbours: each pair that could report and is
// not a candidate yet becomes one.
void PhysicsBackend::PairQueuedShapes() {
    // Taken in order along a space-filling curve, one query walks much the same branches as the
    // one before, which are still in cache; the order does not matter otherwise.
    if (_queued.size() > SORT_QUEUE_FROM) {
        _curveOrder.clear();
        for (Collider2D* c : _queued) _curveOrder.emplace_back(CurveKey(c->_runtime->world.center), c);
        std::sort(_curveOrder.begin(), _curveOrder.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = 0; i < _curveOrder.size(); ++i) _queued[i] = _curveOrder[i].second;
    }
    for (size_t i = 0; i < _queued.size(); ++i) {
        Collider2D* m = _queued[i];
        ColliderRuntime& mrt = *m->_runtime;
        mrt.queued = false;
        if (mrt.proxy < 0) continue;
        const CandidateSide mine{m, &mrt, mrt.proxy, static_cast<int8_t>(mrt.proxyLayer)};
        LayerTree& tree = TreeOf(mine.layer);
        const Proxy& mp = tree.At(mine.leaf);
        const b2AABB fat = tree.tree.GetFatAABB(mine.leaf);
        // Only the trees of layers this one meets, and for a solid shape only those holding a
        // trigger: two solids never report.
        const uint32_t reach =
            _matrix[static_cast<size_t>(mine.layer)] & (mp.trigger ? _treeLayers : _triggerLayers);
        for (uint32_t bits = reach; bits; bits &= bits - 1) {
            const int layer = std::countr_zero(bits);
            LayerTree& other = *_trees[static_cast<size_t>(layer)];
            QueryTree(other.tree, fat, [&](int32_t leaf) {
                if (leaf == mine.leaf && layer == mine.layer) return;
                const Proxy& op = other.At(leaf);
                if (!CanReport(mp, op)) return;
                AddCandidate(mine, {op.collider, op.runtime, leaf, static_cast<int8_t>(layer)});
            });
        }
    }
    _queued.clear();
}

// Sweep: drop pairs that went away, test the rest exactly.
void PhysicsBackend::SweepCandidates() {
    std::sort(_removedSerials.begin(), _removedSerials.end());
    auto removed = [&](uint64_t serial) {
        return !_removedSerials.empty() &&
               std::binary_search(_removedSerials.begin(), _removedSerials.end(), serial);
    };
    size_t keep = 0;
    for (size_t i = 0; i < _candidates.size(); ++i) {
        Candidate cand = _candidates[i];
        // A removed collider may be gone already: check its serial before touching it.
        const bool goneA = removed(cand.keyLow), goneB = removed(cand.keyHigh);
        if (!goneA && !goneB && TestCandidate(cand)) {
            _candidates[keep++] = cand;
            continue;
        }
        if (!goneA) Unlink(cand.ra->partners, cand.keyHigh);
        if (!goneB) Unlink(cand.rb->partners, cand.keyLow);
    }
    _candidates.resize(keep);
    _removedSerials.clear();
}

// Every enabled component on the receiver's object hears the other collider. Handlers may add,
// remove, disable or destroy anything, so work from handles taken up front.
void PhysicsBackend::DeliverSide(const Ref<Collider2D>& receiver, const Ref<Collider2D>& other) {
    GameObject* go = receiver->GetGameObject();
    _receivers.clear();
    for (const auto& k : go->Components()) _receivers.emplace_back(k.get());
    for (const Ref<Component>& r : _receivers) {
        Component* k = r.Get();
        if (!k || !k->IsActiveAndEnabled()) continue;
        Collider2D* o = other.Get();
        if (!o) break;
        k->OnTriggerEnter2D(o);
    }
    _receivers.clear();
}

void PhysicsBackend::Deliver() {
    if (_entered.empty()) return;
    _deliveries.clear();
    for (const Pair& p : _entered) _deliveries.emplace_back(Ref<Collider2D>(p.a), Ref<Collider2D>(p.b));
    for (auto& [a, b] : _deliveries) {
        // An earlier handler may have switched either side off: then this pair says nothing.
        if (!a || !b || !a->_runtime || !b->_runtime) continue;
        ++_stats._triggerEnters;
        DeliverSide(a, b);
        if (!a || !b || !b->_runtime) continue;
        DeliverSide(b, a);
    }
    // Handles let go at once: a destroyed collider's token is not kept alive until the next step.
    _deliveries.clear();
}

// ---- queries ----

void PhysicsBackend::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                                      std::vector<Collider2D*>& out) {
    out.clear();
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("OverlapCircle: centre (" + std::to_string(center.x) + ", " + std::to_string(center.y) +
                     ") and radius " + std::to_string(radius) + " do not make a circle; nothing found");
        return;
    }
    Sync();
    const Shape2D probe = Shape2D::Circle(center, radius);
    const b2AABB box = ToAabb(probe.GetBounds());
    for (int layer = 0; layer < PhysicsWorld::LAYER_COUNT; ++layer) {
        LayerTree* lt = _trees[static_cast<size_t>(layer)].get();
        if (!lt || !(layerMask & PhysicsWorld::LayerBit(layer))) continue;
        QueryTree(lt->tree, box, [&](int32_t leaf) {
            const Proxy& p = lt->At(leaf);
            if (ShapesOverlap(probe, p.world)) out.push_back(p.collider);
        });
    }
    std::sort(out.begin(), out.end(),
              [](Collider2D* x, Collider2D* y) { return x->InstanceId() < y->InstanceId(); });
}

}  // namespace engine::detail
