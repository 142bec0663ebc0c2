/*
 * Keeps a scene's object tree and what depends on it: world poses, active state, culling groups
 * and the per-hook component lists. World frames are worked out on demand and cached, and
 * ForgetWorld drops them down the tree. SetActive and SetParent lead to RefreshActive, which first
 * updates the run flags of an object's components, then calls their hooks, then goes on to the
 * children. The scene owns its objects through _objects, while _children and _roots hold plain
 * pointers in sibling order. Unregister leaves null slots so that the other components keep their
 * indexes, until CompactRegistry closes the gaps.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/affine.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/routine_scheduler.h"

namespace engine {

// ---- Transform ----

using Affine = Affine2D;

// Asking for a frame first makes the parent's valid, so a valid transform has valid ones all the
// way up. ForgetWorld relies on this. The parent's _worldRotation can be read directly for the
// same reason: the call just before has filled it.
const Affine2D& Transform::CachedWorld() const {
    if (!_worldValid) {
        const Transform* p = Parent();
        if (p) {
            const Affine2D& above = p->CachedWorld();
            _worldFrame = above * LocalFrame();
            _worldRotation = p->_worldRotation + _localRotation;
        } else {
            _worldFrame = LocalFrame();
            _worldRotation = _localRotation;
        }
        _worldValid = true;
    }
    return _worldFrame;
}

float Transform::CachedRotation() const {
    // Called for its side effect of bringing _worldRotation up to date.
    CachedWorld();
    return _worldRotation;
}

// Skipping a child that is already invalid is enough, because nothing below it can be valid.
// Repeated moves between two reads therefore cost little.
void Transform::ForgetWorld() {
    _worldValid = false;
    for (GameObject* child : _owner->_children) {
        Transform& t = child->GetTransform();
        if (t._worldValid) t.ForgetWorld();
    }
}

Transform* Transform::Parent() const {
    GameObject* p = _owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
    Transform* p = Parent();
    if (!p) return _localPosition;
    Vec2 w = p->CachedWorld().Apply(_localPosition.xy());
    // Depth is not part of the 2D frame: it is the plain sum of local z up the chain, untouched by
    // rotation or scale. Local 5 under parents at 2 and 1 gives 8.
    float z = _localPosition.z;
    for (Transform* q = p; q; q = q->Parent()) z += q->LocalPosition().z;
    return {w.x, w.y, z};
}

// The reverse of Position: x and y go through the parent's inverse frame, and the z of every
// ancestor is taken off, so world 8 under parents at 2 and 1 is stored as 5.
void Transform::SetPosition(Vec3 pos) {
    Transform* p = Parent();
    if (!p) {
        SetLocalPosition(pos);
        return;
    }
    Vec2 l = p->CachedWorld().Inverse().Apply(pos.xy());
    float z = pos.z;
    for (Transform* q = p; q; q = q->Parent()) z -= q->LocalPosition().z;
    SetLocalPosition({l.x, l.y, z});
}

float Transform::Rotation() const {
    // The local angles summed up the chain, as the world frame sums them, without working out this
    // object's frame when only its angle is asked for (a part turned every frame).
    if (_worldValid) return _worldRotation;
    const Transform* p = Parent();
    return p ? p->CachedRotation() + _localRotation : _localRotation;
}

// World 90 under a parent turned by 30 is stored as local 60.
void Transform::SetRotation(float deg) {
    Transform* p = Parent();
    SetLocalRotation(deg - (p ? p->CachedRotation() : 0.0f));
}

// The product of the local scales, axis by axis. Under a turned parent with uneven scale the real
// frame is also sheared, which this value does not show.
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s = Vec3::Scale(s, p->LocalScale());
    return s;
}

Affine2D Transform::WorldFrame() const {
    return CachedWorld();
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    return CachedWorld().Apply(local);
}
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    return CachedWorld().Inverse().Apply(world);
}

Vec2 Transform::TransformDirection(Vec2 localDir) const {
    return CachedWorld().ApplyDir(localDir);
}
Vec2 Transform::Up() const {
    return TransformDirection({0, 1}).Normalized();
}
Vec2 Transform::Right() const {
    return TransformDirection({1, 0}).Normalized();
}

// Splits the world frame back into position, angle and scale. With no rotation and a scale of (-2,
// 3), sx is 2, det is -6 and the first angle is 180 with scale (2, -3); the half-turn test then
// picks angle 0 with scale (-2, 3), matching the local values.
Transform::WorldPose Transform::GetWorldPose() const {
    const Affine m = CachedWorld();
    WorldPose pose;
    pose.position = m.o;
    const float sx = std::sqrt(m.a * m.a + m.c * m.c);
    // With the x axis squeezed to nothing, atan2 has no direction to read and det / sx would
    // divide by almost zero, so the summed angle stands in.
    if (sx < 1e-9f) {
        pose.rotation = Rotation();
        pose.scale = {0, std::sqrt(m.b * m.b + m.d * m.d)};
        return pose;
    }
    const float det = m.a * m.d - m.b * m.c;
    // R(t) S(sx, sy) and R(t + 180) S(-sx, -sy) draw the same; keep the one whose angle stays
    // nearest the summed local angles, so a plain negative x scale reads as a flip in x.
    float angle = std::atan2(m.c, m.a) * RAD2DEG;
    Vec2 scale{sx, det / sx};
    const float summed = Rotation();
    if (std::fabs(DeltaAngle(summed, angle + 180.0f)) < std::fabs(DeltaAngle(summed, angle))) {
        angle += 180.0f;
        scale = {-scale.x, -scale.y};
    }
    // Built from the summed angle so that full turns survive: a sum of 370 with a measured angle
    // of 10 gives 370.
    pose.rotation = summed + DeltaAngle(summed, angle);
    pose.scale = scale;
    return pose;
}

// ---- Component ----

Component::Component(const Component& o)
    : Object(o), _stateHook(o._stateHook), _enabled(o._enabled), _hooks(o._hooks), _cloner(o._cloner) {}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

// The flag, the state hook and the scene's running slots are updated before any Awake, OnEnable or
// OnDisable, so those see the new state. On an inactive object that is all that happens;
// RefreshActive calls the hooks when the object comes on.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_stateHook) _stateHook(this);
    if (_gameObject) _gameObject->GetScene()->RefreshRunning(this);
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroyPending) return;
    if (enabled) {
        if (_startState == StartState::PARKED) _gameObject->GetScene()->GetEngine()->RequeueStart(this);
        if (!_awoken) {
            _awoken = true;
            Awake();
        }
        // Checked again because Awake may have disabled the component. _enabledCalled pairs the
        // hooks: OnEnable is not repeated, and OnDisable runs only after an OnEnable.
        if (_enabled && !_enabledCalled) {
            _enabledCalled = true;
            OnEnable();
        }
    } else if (_enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

// Needs an active object but not an enabled component, and SetEnabled(false) does not by itself
// stop routines; deactivating the object does.
RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) {
        Log::Warning("Routine not started: object '" +
                     (_gameObject ? _gameObject->Name() : std::string("?")) + "' is inactive");
        return {};
    }
    return _gameObject->GetScene()->GetEngine()->Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (_gameObject) _gameObject->GetScene()->GetEngine()->Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (_gameObject) _gameObject->GetScene()->GetEngine()->Routines().StopAll(this);
}

// ---- GameObject ----

GameObject::GameObject(Scene* scene, std::string name) : _scene(scene), _name(std::move(name)) {}

GameObject::~GameObject() {
    // The objects above may be gone already (a scene going down frees them in no order): no
    // version walk here; whoever detached this object counted the change.
    ForgetLookups();
    // Whoever still watches this object hears that it is gone and lets go of it.
    for (const PoseWatch& w : _poseWatchers) {
        // The entry is emptied but keeps its place, since other watched objects refer to the
        // watcher's entries by index. UnwatchAll passes over it.
        w.watcher->_watching[w.entry].obj = nullptr;
        w.watcher->PoseChanged();
    }
}

void GameObject::NotifyPoseWatchers() {
    // The loop walks the list itself, so PoseChanged must not add or remove watches on this
    // object.
    for (const PoseWatch& w : _poseWatchers) w.watcher->PoseChanged();
}

void GameObject::SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    NotifyPoseWatchers();
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->OnLayerChanged();
}

// A group set here overrides the inherited one for this object and everything below; null falls
// back to the parent's.
void GameObject::SetOwnCullGroup(const CullingGroup* group) {
    _ownCullGroup = group;
    RefreshCullGroup();
}

void GameObject::RefreshCullGroup() {
    const CullingGroup* inherited = _ownCullGroup ? _ownCullGroup : _parent ? _parent->_cullGroup : nullptr;
    if (inherited == _cullGroup) return;  // and so it is below
    _cullGroup = inherited;
    // The sprite pass keeps each renderable's group at hand: tell them. An object going away frees
    // its components one by one, and a group among them hands back its subtree while the ones
    // before it are gone already: their slots read as none.
    for (size_t i = 0; i < _components.size(); ++i)
        if (Component* c = _components[i].get(); c && c->_stateHook) c->_stateHook(c);
    // The walk ends by itself at a child with its own group, whose result does not change.
    for (GameObject* child : _children) child->RefreshCullGroup();
}

namespace {
// One counter shared by all objects, so two separate changes never carry the same version.
uint64_t g_hierarchyClock = 0;
}

// Stamps this object and all its ancestors, so the version of one object tells whether the tree
// anywhere below it has changed.
void GameObject::HierarchyChanged() {
    const uint64_t version = ++g_hierarchyClock;
    for (GameObject* o = this; o; o = o->_parent) o->_hierarchyVersion = version;
}

// Leaves _parent as it was: SetParent overwrites it afterwards and DestroyNow frees the object.
// Searching from the back finds a late sibling quickly.
void GameObject::DetachFromSiblings() {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == this) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    if (_parent) _parent->HierarchyChanged();
}

// ---- PoseWatcher ----

void PoseWatcher::Watch(const GameObject* obj) {
    if (!obj) return;
    // Each side stores its index in the other's list, so either can reach its partner without a
    // search. For an object that already has three watchers and a watcher with no entries yet,
    // slot is 3 and entry is 0.
    _watching.push_back({obj, static_cast<uint32_t>(obj->_poseWatchers.size())});
    obj->_poseWatchers.push_back({this, static_cast<uint32_t>(_watching.size() - 1)});
}

// Watches an object and all its ancestors, and does nothing when that chain is already watched.
// Both id and pointer must match, so an entry emptied by a destroyed object counts as a change.
void PoseWatcher::WatchChain(const GameObject* obj) {
    size_t i = 0;
    bool same = _watching.size() == _chain.size();
    for (const GameObject* o = obj; o && same; o = o->Parent(), ++i)
        same = i < _chain.size() && _chain[i] == o->InstanceId() && _watching[i].obj == o;
    // Catches a chain that has become shorter: three entries stored and two objects walked leaves
    // i at 2, and the watches are rebuilt.
    if (same && i == _chain.size()) return;
    UnwatchAll();
    for (const GameObject* o = obj; o; o = o->Parent()) {
        _chain.push_back(o->InstanceId());
        Watch(o);
    }
}

void PoseWatcher::UnwatchAll() {
    for (const Entry& e : _watching) {
        if (!e.obj) continue;
        auto& list = e.obj->_poseWatchers;
        // Swap-remove; the entry moved into the hole learns its new slot.
        const GameObject::PoseWatch last = list.back();
        list[e.slot] = last;
        last.watcher->_watching[last.entry].slot = e.slot;
        list.pop_back();
    }
    // Cleared only after the loop, as the swap above may write to another entry of this same
    // watcher.
    _watching.clear();
    _chain.clear();
}

// The component gets its object before OnAttached, and its place in the scene's lists before
// Awake. On an inactive object Awake is left to RefreshActive.
void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    ComponentsChanged();
    raw->OnAttached();
    _scene->Register(raw);
    _scene->GetEngine()->EnqueueStart(raw);
    if (_activeInHierarchy && !_destroyPending) {
        raw->_awoken = true;
        raw->Awake();
        // Read afresh, since Awake may have disabled the component, switched the object off or
        // already brought about OnEnable.
        if (raw->_enabled && !raw->_enabledCalled && raw->_gameObject && _activeInHierarchy) {
            raw->_enabledCalled = true;
            raw->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

// Recomputes the effective active state below this object and runs the hooks that the change calls
// for: Awake/OnEnable on the way up, OnDisable (and routines stopped) on the way down.
void GameObject::RefreshActive(bool parentActive) {
    // An object switched on under an inactive parent stays inactive. When the effective state is
    // unchanged, nothing below can change either, so the walk stops here.
    const bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // A pass of its own, so that by the time the first hook runs every component here has its new
    // running state.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_stateHook) c->_stateHook(c);
        _scene->RefreshRunning(c);
    }
    Engine* engine = _scene->GetEngine();
    // Hooks may add or remove components; walk by index over what is there now.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyPending) continue;
        if (now) {
            if (c->_startState == Component::StartState::PARKED) engine->RequeueStart(c);
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
            if (c->_enabled && !c->_enabledCalled && _activeInHierarchy) {
                c->_enabledCalled = true;
                c->OnEnable();
            }
        } else {
            // Stopped before OnDisable, so no routine outlives it. OnDisable cannot start a new
            // one either, as StartCoroutine refuses once _activeInHierarchy is false.
            engine->Routines().StopAll(c);
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
        }
        if (_activeInHierarchy != now) return;  // a hook flipped us again; that call finished the job
    }
    // Hooks may move or destroy children, so the walk uses a copy, and each pointer is looked up
    // in the live list before it is used.
    auto kids = _children;
    for (GameObject* ch : kids)
        if (std::find(_children.begin(), _children.end(), ch) != _children.end())
            ch->RefreshActive(_activeInHierarchy);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    // Climbs from the new parent; meeting this object on the way would close a loop, and the walks
    // up the chain would never end.
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) {
            Log::Warning("SetParent refused: '" + parent->Name() + "' lies under '" + _name + "'");
            return;
        }
    // World values are read while the old chain is still in place; after the move they are turned
    // into local values under the new parent.
    Vec3 pos = _transform.Position();
    float rot = _transform.Rotation();
    Vec3 lossy = _transform.LossyScale();
    DetachFromSiblings();
    if (parent && parent->_scene != _scene) {
        // Moving across scenes: ownership follows the parent.
        Scene* from = _scene;
        auto it = from->_objects.find(this);
        if (it != from->_objects.end()) {
            // Held here while the subtree moves, then handed to the new scene, so the object
            // always has an owner.
            std::unique_ptr<GameObject> own = std::move(it->second);
            from->_objects.erase(it);
            std::vector<GameObject*> stack{this};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                if (o != this) {
                    auto it2 = from->_objects.find(o);
                    if (it2 != from->_objects.end()) {
                        parent->_scene->_objects[o] = std::move(it2->second);
                        from->_objects.erase(it2);
                    }
                }
                for (auto& c : o->_components) {
                    // Slot indexes belong to one scene's lists, so each component leaves the old
                    // lists before Register gives it new indexes.
                    from->Unregister(c.get());
                    parent->_scene->Register(c.get());
                }
                o->_scene = parent->_scene;
                for (GameObject* ch : o->_children) stack.push_back(ch);
            }
            parent->_scene->_objects[this] = std::move(own);
        }
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        parent->HierarchyChanged();
    } else {
        _scene->_roots.push_back(this);
    }
    RefreshCullGroup();
    // Whatever is built from the chain above this object has a new chain now.
    _transform.Changed();
    if (worldPositionStays) {
        _transform.SetPosition(pos);
        _transform.SetRotation(rot);
        // A world scale of 6 under a parent scale of 2 becomes local 3. On an axis where the
        // parent's scale is almost zero, the world value is kept as it is.
        Vec3 ps = parent ? parent->GetTransform().LossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        _transform.SetLocalScale({div(lossy.x, ps.x), div(lossy.y, ps.y), div(lossy.z, ps.z)});
    }
    // Comes last, so hooks see the object with its final parent, scene and pose.
    RefreshActive(parent ? parent->_activeInHierarchy : true);
}

// Looks at direct children only; among equal names the first in sibling order wins.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* ch : _children)
        if (ch->_name == name) return ch;
    return nullptr;
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(SIZE_MAX);
}

// The index counts positions after the object has been taken out: moving A of A, B, C to 1 gives
// B, A, C. Too large an index is cut to the end, which SetAsLastSibling uses.
void GameObject::SetSiblingIndex(size_t index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    list.insert(list.begin() + static_cast<long>(std::min(index, list.size())), this);
    if (_parent) _parent->HierarchyChanged();
}

size_t GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find(list.begin(), list.end(), this);
    // An object missing from the list also gives 0, the same as the first sibling.
    return it == list.end() ? 0 : static_cast<size_t>(it - list.begin());
}

// ---- Scene ----

Scene::Scene(Engine* engine, std::string name) : _engine(engine), _name(std::move(name)) {}

Scene::~Scene() {
    // Tear down without hooks: the engine calls them before it drops a scene.
    _tearingDown = true;
    _registry.clear();
    _roots.clear();
    _objects.clear();
}

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    return Adopt(std::move(obj), parent);
}

// Hands over to the parent's scene when that is another one, so parent and child share a scene.
// Active state and culling group are written directly, without RefreshActive or RefreshCullGroup,
// so no hooks run here.
GameObject* Scene::Adopt(std::unique_ptr<GameObject> obj, GameObject* parent) {
    GameObject* raw = obj.get();
    if (parent && parent->_scene != this) return parent->_scene->Adopt(std::move(obj), parent);
    raw->_scene = this;
    _objects[raw] = std::move(obj);
    raw->_parent = parent;
    raw->_cullGroup = raw->_ownCullGroup ? raw->_ownCullGroup : parent ? parent->_cullGroup : nullptr;
    if (parent) {
        parent->_children.push_back(raw);
        parent->HierarchyChanged();
        raw->_activeInHierarchy = parent->_activeInHierarchy && raw->_activeSelf;
    } else {
        _roots.push_back(raw);
        raw->_activeInHierarchy = raw->_activeSelf;
    }
    return raw;
}

// Gives the component a slot in the registry and in the list of each hook it has, and keeps the
// indexes on it so later updates need no search. The running bits start false and RefreshRunning
// sets them.
void Scene::Register(Component* c) {
    c->_registryIndex = _registry.size();
    _registry.push_back(c);
    if (c->_stateHook) c->_stateHook(c);
    for (int h = 0; h < HOOK_COUNT; ++h)
        if (c->HasHook(static_cast<ComponentHook>(h))) {
            c->_hookIndex[h] = static_cast<uint32_t>(_hookLists[h].size());
            _hookLists[h].push_back(c);
            _hookRunning[h].Resize(_hookLists[h].size());
            _hookRunning[h].Set(c->_hookIndex[h], false);
        }
    RefreshRunning(c);
}

void Scene::RefreshRunning(const Component* c) {
    ++_engine->_activity;
    const bool running = c->_started && c->IsActiveAndEnabled();
    for (int h = 0; h < HOOK_COUNT; ++h) {
        const uint32_t k = c->_hookIndex[h];
        // The slot must still hold this component; a stale index could otherwise switch another
        // component's bit.
        if (c->HasHook(static_cast<ComponentHook>(h)) && k < _hookLists[h].size() && _hookLists[h][k] == c)
            _hookRunning[h].Set(k, running);
    }
}

void Scene::Unregister(Component* c) {
    size_t i = c->_registryIndex;
    // A second call finds the slot no longer holding this component and does nothing, so
    // _deadSlots is not counted twice.
    if (i < _registry.size() && _registry[i] == c) {
        _registry[i] = nullptr;
        ++_deadSlots;
        for (int h = 0; h < HOOK_COUNT; ++h) {
            auto& list = _hookLists[h];
            const uint32_t k = c->_hookIndex[h];
            if (c->HasHook(static_cast<ComponentHook>(h)) && k < list.size() && list[k] == c) {
                list[k] = nullptr;
                _hookRunning[h].Set(k, false);
            }
        }
    }
}

void Scene::CompactRegistry() {
    // Dead slots are skipped wherever the lists are walked; squeezing them out is a pass over every
    // component, so it waits until they make up a fair share.
    if (_deadSlots == 0 || _deadSlots * 8 < _registry.size()) return;
    // With 800 slots, the work starts at 100 dead ones. The write position never passes the read
    // position, so the list can be packed in place. Indexes change here, so this must not run
    // during a walk over these lists.
    size_t w = 0;
    for (size_t r = 0; r < _registry.size(); ++r) {
        if (!_registry[r]) continue;
        _registry[r]->_registryIndex = w;
        _registry[w++] = _registry[r];
    }
    _registry.resize(w);
    for (int h = 0; h < HOOK_COUNT; ++h) {
        auto& list = _hookLists[h];
        RunningSlots& running = _hookRunning[h];
        // Running bits move along with their components: slots A, null, C with bits 1, 0, 1 become
        // A, C with bits 1, 1.
        RunningSlots kept;
        kept.Resize(list.size());
        size_t k = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->_hookIndex[h] = static_cast<uint32_t>(k);
            kept.Set(k, running.Test(r));
            list[k++] = list[r];
        }
        list.resize(k);
        kept.Resize(k);
        running = std::move(kept);
    }
    _deadSlots = 0;
}

void Scene::DestroyNow(GameObject* obj) {
    // Just the top object is taken off a sibling list, which also counts the change for the
    // objects above.
    obj->DetachFromSiblings();
    DestroySubtree(obj);
}

// Children first, so a parent outlives its children's OnDestroy. The children are not taken off
// their parent one by one: the parent goes with them.
void Scene::DestroySubtree(GameObject* obj) {
    for (GameObject* ch : obj->_children) DestroySubtree(ch);
    // These pointers dangle by now, so they are dropped before the object's own destructor runs.
    obj->_children.clear();
    // Must come before the erase, which frees the components: the registry and hook lists would
    // otherwise keep pointers to freed memory.
    for (auto& c : obj->_components) Unregister(c.get());
    _objects.erase(obj);
}

}  // namespace engine
