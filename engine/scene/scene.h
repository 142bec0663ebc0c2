#pragma once
// Scenes, game objects, transforms and components: the heart of the engine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Collider2D;
class Engine;

// Position, rotation about z (degrees) and scale, relative to the parent.
class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; }
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float deg) { _localRotation = deg; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; }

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
    GameObject* _owner;
    Vec3 _localPosition{};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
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

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyPending = false;
    size_t _registryIndex = 0;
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
    void SetLayer(int layer) { _layer = layer; }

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

private:
    friend class Scene;
    friend class Component;
    friend class Engine;
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform _transform{this};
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

private:
    friend class GameObject;
    friend class Component;
    friend class Engine;
    void Register(Component* c);
    void Unregister(Component* c);
    void CompactRegistry();
    GameObject* Adopt(std::unique_ptr<GameObject> obj, GameObject* parent);
    void DestroyNow(GameObject* obj);  // removes obj and its subtree

    Engine* _engine;
    std::string _name;
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _registry;
    size_t _deadSlots = 0;
};

// ---- template members ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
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
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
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
T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

}  // namespace engine
