#pragma once
// One reachable instance per manager type, found in the loaded scenes or created on first use.
// The scene owns the object; the slot only refers to it, so a destroyed manager reads as empty.
#include <string>
#include <typeinfo>

#include "engine/core/engine.h"

std::string SingletonTypeName(const std::type_info& type);

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (T* live = _instance.Get()) return live;
        engine::Engine& e = engine::Engine::Current();
        if (T* found = e.FindObjectOfType<T>()) {
            _instance.Reset(found);
            return found;
        }
        engine::GameObject* obj = e.CreateGameObject(SingletonTypeName(typeid(T)));
        T* made = obj->AddComponent<T>();
        _instance.Reset(made);
        return made;
    }
    // The live instance, looked up in the scenes if nobody asked for it yet; never creates one.
    static T* Find() {
        if (T* live = _instance.Get()) return live;
        if (!engine::Engine::HasCurrent()) return nullptr;
        if (T* found = engine::Engine::Current().FindObjectOfType<T>()) {
            _instance.Reset(found);
            return found;
        }
        return nullptr;
    }
    // Whether an instance was reached (Instance or Find) and still lives.
    static bool Exists() { return static_cast<bool>(_instance); }
    static void Reset() { _instance.Reset(); }

private:
    static inline engine::Ref<T> _instance;
};
