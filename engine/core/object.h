#pragma once
// Base of everything the engine owns in a scene, and the weak handle that reads as none once the
// target is gone. Every reference the game keeps across frames is a Ref.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object is really destroyed.
struct LifeToken {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    // A copy is a new object: it gets its own identity and life token.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t InstanceId() const { return _instanceId; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

private:
    std::shared_ptr<LifeToken> _token;
    uint64_t _instanceId;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(T& p) { Reset(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _token(o.TokenPtr()), _ptr(o.RawUnchecked()) {}

    T* Get() const { return (_token && _token->target) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    void Reset(T* p = nullptr) {
        if (p) {
            _token = p->Token();
            _ptr = p;
        } else {
            _token.reset();
            _ptr = nullptr;
        }
    }
    // Two handles are equal when they read the same target (two dead handles are equal).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    const std::shared_ptr<LifeToken>& TokenPtr() const { return _token; }
    T* RawUnchecked() const { return _ptr; }

private:
    std::shared_ptr<LifeToken> _token;
    T* _ptr = nullptr;
};

// True when the handle or pointer names a live object.
template <class T>
inline bool IsAlive(const Ref<T>& r) {
    return static_cast<bool>(r);
}

}  // namespace engine
