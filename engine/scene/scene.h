#pragma once
// Scenes, game objects, transforms and components: the heart of the engine.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/affine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Collider2D;
class CullingGroup;
class Engine;

// Position, rotation about z (degrees) and scale, relative to the parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float deg);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);
    // Position, rotation and scale as one frame (scale first); kept until one of them changes, so
    // walking a chain of transforms costs no trigonometry.
    const Affine2D& LocalFrame() const;
    // Local point to world as one frame: the whole chain folded.
    Affine2D WorldFrame() const;

    // World space.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    float Rotation() const;
    void SetRotation(float deg);
    Vec3 LossyScale() const;

    // Local point of this transform to world, and back.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    // World direction of a local direction (scale and mirroring included, not normalised).
    Vec2 TransformDirection(Vec2 localDir) const;
    // World direction of this transform's local +y and +x axes, unit length.
    Vec2 Up() const;
    Vec2 Right() const;

    // The whole chain folded into one pose, for drawing: position, angle and the scale along the
    // local axes (x * y negative when the chain mirrors). Rotation() above only sums the local
    // angles, like the editors do; under a mirrored parent the drawn angle differs from it.
    struct WorldPose {
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
    };
    WorldPose GetWorldPose() const;

    GameObject* Owner() const { return _owner; }
    Transform* Parent() const;

private:
    friend class GameObject;
    void Changed();

    GameObject* _owner;
    Vec3 _localPosition{};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
    // The chain folded, kept until this transform or one above it changes. Invariant: a transform
    // whose world is unknown has no descendant whose world is known, so marking stops early.
    const Affine2D& CachedWorld() const;
    float CachedRotation() const;
    void ForgetWorld();

    mutable Affine2D _localFrame{};
    mutable Affine2D _worldFrame{};
    mutable float _worldRotation = 0;  // the local angles summed up the chain
    mutable bool _localFrameValid = false;
    mutable bool _worldValid = false;
};

// Something built from an object's pose (its transform, its layer and its place in the hierarchy)
// that is told when that changes instead of checking every step: the physics layer's bodies and
// shapes watch the objects their pose is made of, so the ones that did not move cost nothing.
class PoseWatcher {
public:
    PoseWatcher() = default;
    PoseWatcher(const PoseWatcher&) = delete;
    PoseWatcher& operator=(const PoseWatcher&) = delete;
    virtual ~PoseWatcher() { UnwatchAll(); }

    // A watched object moved, turned, scaled, changed layer or parent, or is being destroyed.
    // Must not watch or unwatch anything itself.
    virtual void PoseChanged() = 0;

    void Watch(const GameObject* obj);
    void UnwatchAll();
    size_t WatchCount() const { return _watching.size(); }
    // Watches obj and every object above it, unless that is just what is watched already (a
    // re-parented object, or one watched for the first time, changes the chain).
    void WatchChain(const GameObject* obj);

private:
    friend class GameObject;
    struct Entry {
        const GameObject* obj;  // none once the object is destroyed
        uint32_t slot;          // this watcher's place in the object's list
    };
    std::vector<Entry> _watching;
    std::vector<uint64_t> _chain;  // instance ids of what WatchChain watches, bottom first
};

// Maps objects of a copied hierarchy onto their copies, for components that keep handles into
// their own template.
class CloneMap {
public:
    void Add(const Object* from, Object* to) { _map[from] = to; }
    template <class T>
    void Remap(Ref<T>& r) const {
        T* p = r.Get();
        if (!p) return;
        auto it = _map.find(static_cast<const Object*>(p));
        if (it != _map.end()) r.Reset(dynamic_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

// Per-frame hooks a component class overrides; the frame loop only visits the ones that do.
enum ComponentHook : uint8_t {
    HOOK_FIXED_UPDATE = 0,
    HOOK_UPDATE = 1,
    HOOK_LATE_UPDATE = 2,
    HOOK_COUNT = 3,
};

// One bit for each slot of a hook list, set while the frame loop runs the slot's component.
class RunningSlots {
public:
    void Resize(size_t slots) { _words.resize((slots + 63) / 64); }
    void Set(size_t slot, bool running) {
        const uint64_t bit = uint64_t{1} << (slot & 63);
        if (running)
            _words[slot >> 6] |= bit;
        else
            _words[slot >> 6] &= ~bit;
    }
    bool Test(size_t slot) const { return (_words[slot >> 6] >> (slot & 63)) & 1u; }
    // The first running slot from `slot` on, or `end` when there is none before it.
    size_t Next(size_t slot, size_t end) const {
        while (slot < end) {
            if (const uint64_t w = _words[slot >> 6] >> (slot & 63))
                return std::min(end, slot + static_cast<size_t>(std::countr_zero(w)));
            slot = (slot | 63) + 1;
        }
        return end;
    }

private:
    std::vector<uint64_t> _words;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);
    ~Component() override;

    // Hooks, as the frame loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called on a fresh copy made by Instantiate, after the whole hierarchy was copied.
    virtual void OnCloned(const CloneMap& /*map*/) {}

    GameObject* GetGameObject() const { return _gameObject; }
    Transform& GetTransform() const;
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Whether the frame loop calls this component's FixedUpdate, Update or LateUpdate at all
    // (components that keep the empty base hook are left out).
    bool HasHook(ComponentHook hook) const { return (_hooks >> hook) & 1u; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Timed routines owned by this component; run up to their first wait at once.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

protected:
    // The object's layer changed (colliders pick up their new layer from it).
    virtual void OnLayerChanged() {}
    // The component was just added to its object (before Awake, active or not).
    virtual void OnAttached() {}
    // Told whenever what IsActiveAndEnabled() reads may have changed (the component was switched
    // on or off, its object's active state changed, it was marked for destruction, or it joined a
    // scene); renderers keep their own copy of that flag next to their draw order.
    using StateHook = void (*)(Component*);
    StateHook _stateHook = nullptr;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    template <class T>
    static constexpr uint8_t HooksOf();

    // Where the component stands in the engine's start queue.
    enum class StartState : uint8_t {
        NONE,    // not queued (started, or never queued)
        QUEUED,  // waits in the queue
        PARKED,  // inactive when its turn came: out of the queue until it is switched on
    };

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyPending = false;
    StartState _startState = StartState::NONE;
    uint8_t _hooks = (1u << HOOK_COUNT) - 1;  // all, unless AddComponent knows better
    uint64_t _startTicket = 0;                // order of arrival in the start queue
    size_t _registryIndex = 0;
    uint32_t _hookIndex[HOOK_COUNT] = {};  // slots in the scene's per-hook lists
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner _cloner = nullptr;
};

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return _destroyPending; }

    GameObject* Parent() const { return _parent; }
    // Keeps the world position by default, as when an object is re-parented in an editor.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& Children() const { return _children; }
    GameObject* FindChild(std::string_view name) const;  // direct child by name
    // Moves this object to the end of its parent's children (drawn last, on top).
    void SetAsLastSibling();
    void SetSiblingIndex(size_t index);
    size_t SiblingIndex() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The nearest culling group on this object or above it (null when there is none), kept up to
    // date as groups come and go and objects change parent.
    const CullingGroup* CullGroup() const { return _cullGroup; }

    // Changes whenever a child or a component of this object, or of any object below it, comes,
    // goes or changes place: what is built from the subtree's shape holds while it stays the same.
    // Versions come from one clock, so a value never returns; 0 means the object never had a child
    // or a component.
    uint64_t HierarchyVersion() const { return _hierarchyVersion; }

private:
    friend class Scene;
    friend class Component;
    friend class CullingGroup;
    // This object's own group (null: none), then the inherited one below it refreshed.
    void SetOwnCullGroup(const CullingGroup* group);
    void RefreshCullGroup();
    friend class Engine;
    friend class Transform;
    friend class PoseWatcher;
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void NotifyPoseWatchers();
    // Drops this object from the parent's (or the scene's) list of children, looking from the back
    // (recent objects come and go most).
    void DetachFromSiblings();
    // The component list changed: what GetComponent found no longer holds.
    void ComponentsChanged() {
        ForgetLookups();
        HierarchyChanged();
    }
    void ForgetLookups() {
        _inlineLookups = 0;
        _lookups.clear();
    }
    // This object's children or components changed: it and those above it take a new version.
    void HierarchyChanged();

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    // What GetComponent<T> found (or did not) for each T asked for, until the components change:
    // the same few lookups run every frame, and a failed dynamic_cast is slow. The first few sit in
    // the object itself, so a first look at an object costs no allocation; the rest go in the list.
    // Declared before the components, so it outlives them.
    struct Lookup {
        const std::type_info* type;
        const void* found;
    };
    static constexpr size_t INLINE_LOOKUPS = 6;
    mutable std::array<Lookup, INLINE_LOOKUPS> _inlineLookup{};
    mutable uint8_t _inlineLookups = 0;
    mutable std::vector<Lookup> _lookups;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform{this};
    struct PoseWatch {
        PoseWatcher* watcher;
        uint32_t entry;  // index in the watcher's list
    };
    mutable std::vector<PoseWatch> _poseWatchers;
    const CullingGroup* _ownCullGroup = nullptr;
    const CullingGroup* _cullGroup = nullptr;
    uint64_t _hierarchyVersion = 0;
};

class Scene {
public:
    Scene(Engine* engine, std::string name);
    ~Scene();

    const std::string& Name() const { return _name; }
    Engine* GetEngine() const { return _engine; }

    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    // Every live component of the scene in creation order (dead slots are skipped by the loop).
    const std::vector<Component*>& AllComponents() const { return _registry; }
    size_t ObjectCount() const { return _objects.size(); }
    // True while the scene itself is being destroyed: its objects go in no particular order then.
    bool TearingDown() const { return _tearingDown; }

private:
    friend class GameObject;
    friend class Component;
    friend class Engine;
    void Register(Component* c);
    void Unregister(Component* c);
    // Brings the component's running flags (started, active and enabled) in the hook lists up to
    // date, and tells the engine a component may have come on or gone off.
    void RefreshRunning(const Component* c);
    void CompactRegistry();
    GameObject* Adopt(std::unique_ptr<GameObject> obj, GameObject* parent);
    void DestroyNow(GameObject* obj);  // removes obj and its subtree
    void DestroySubtree(GameObject* obj);

    Engine* _engine;
    std::string _name;
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _registry;
    // The components of _registry that override each per-frame hook, in the same order, and which
    // of their slots the frame loop runs now: the loop goes by the bits, not over every component.
    std::vector<Component*> _hookLists[HOOK_COUNT];
    RunningSlots _hookRunning[HOOK_COUNT];
    size_t _deadSlots = 0;
    bool _tearingDown = false;
};

// ---- inline members ----

inline void Transform::Changed() {
    _localFrameValid = false;
    if (_worldValid) ForgetWorld();
    if (!_owner->_poseWatchers.empty()) _owner->NotifyPoseWatchers();
}
inline void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    Changed();
}
inline void Transform::SetLocalRotation(float deg) {
    _localRotation = deg;
    Changed();
}
inline void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    Changed();
}
inline const Affine2D& Transform::LocalFrame() const {
    if (!_localFrameValid) {
        _localFrame = Affine2D::FromTRS(_localPosition.xy(), _localRotation, {_localScale.x, _localScale.y});
        _localFrameValid = true;
    }
    return _localFrame;
}

inline bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && !_destroyPending;
}

// A hook counts as overridden unless T plainly inherits the empty one of Component.
template <class T>
constexpr uint8_t Component::HooksOf() {
    uint8_t mask = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            mask |= 1u << HOOK_FIXED_UPDATE;
    } else {
        mask |= 1u << HOOK_FIXED_UPDATE;
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= 1u << HOOK_UPDATE;
    } else {
        mask |= 1u << HOOK_UPDATE;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= 1u << HOOK_LATE_UPDATE;
    } else {
        mask |= 1u << HOOK_LATE_UPDATE;
    }
    return mask;
}

// ---- template members ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->_hooks = Component::HooksOf<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
        raw->_cloner = [](const Component& from) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(from));
        };
    }
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    const std::type_info* key = &typeid(T);
    for (size_t i = 0; i < _inlineLookups; ++i)
        if (_inlineLookup[i].type == key) return static_cast<T*>(const_cast<void*>(_inlineLookup[i].found));
    for (const Lookup& l : _lookups)
        if (l.type == key) return static_cast<T*>(const_cast<void*>(l.found));
    T* found = nullptr;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            break;
        }
    if (_inlineLookups < INLINE_LOOKUPS)
        _inlineLookup[_inlineLookups++] = {key, found};
    else
        _lookups.push_back({key, found});
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : _children)
        if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* ch : _children)
        for (auto* t : ch->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine
