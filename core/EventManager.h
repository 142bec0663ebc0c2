#pragma once
// The game's event bus: eight fixed events, synchronous delivery in subscription order over a
// snapshot of the subscribers taken when the emit starts.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "core/Config.h"
#include "core/Singleton.h"

class Player;

// A list of bound member functions. A registration is identified by its object and member function,
// so the same pair may be registered several times and is removed most-recent-first.
template <class... Args>
class EventList {
public:
    template <class C>
    void Subscribe(C* obj, void (C::*fn)(Args...)) {
        if (!obj) return;
        Entry e;
        e.key = KeyOf(obj, fn);
        if constexpr (std::is_base_of_v<engine::Object, C>) e.life = obj->Token();
        e.call = [obj, fn](Args... a) { (obj->*fn)(a...); };
        Writable().push_back(std::move(e));
    }

    template <class C>
    void Unsubscribe(C* obj, void (C::*fn)(Args...)) {
        if (!obj) return;
        const Key k = KeyOf(obj, fn);
        for (size_t i = _entries->size(); i-- > 0;) {
            if ((*_entries)[i].key == k) {
                std::vector<Entry>& list = Writable();
                list.erase(list.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    void Emit(Args... args) const {
        // Holding the snapshot keeps it alive even if a subscriber changes the list meanwhile.
        auto snapshot = _entries;
        for (const Entry& e : *snapshot) {
            // An object that was destroyed without unsubscribing is skipped rather than called.
            if (e.life && !e.life->target) continue;
            e.call(args...);
        }
    }

    size_t Count() const { return _entries->size(); }
    void Clear() { _entries = std::make_shared<std::vector<Entry>>(); }

private:
    struct Key {
        const void* obj = nullptr;
        std::type_index type{typeid(void)};
        std::array<unsigned char, 2 * sizeof(void*)> fn{};
        bool operator==(const Key& o) const { return obj == o.obj && type == o.type && fn == o.fn; }
    };
    struct Entry {
        Key key;
        std::shared_ptr<engine::LifeToken> life;
        std::function<void(Args...)> call;
    };
    template <class C>
    static Key KeyOf(C* obj, void (C::*fn)(Args...)) {
        static_assert(sizeof(fn) <= 2 * sizeof(void*), "member function pointer too large");
        Key k;
        k.obj = static_cast<const void*>(obj);
        k.type = std::type_index(typeid(fn));
        std::memcpy(k.fn.data(), &fn, sizeof(fn));
        return k;
    }
    // The list to change: itself while nobody else holds it, a fresh copy while a delivery is
    // walking the current one (that delivery keeps its snapshot, later ones see the change).
    std::vector<Entry>& Writable() {
        if (_entries.use_count() != 1) _entries = std::make_shared<std::vector<Entry>>(*_entries);
        return *_entries;
    }
    std::shared_ptr<std::vector<Entry>> _entries = std::make_shared<std::vector<Entry>>();
};

class EventManager : public Singleton<EventManager> {
public:
    EventList<Player*, Player*> onPlayerKill;  // (killed, killer)
    EventList<Player*> onEnemySpawn;
    EventList<> onSessionEnd;
    EventList<> onPlayerModelChange;
    EventList<> onMatchEvent;
    EventList<> onGameWin;
    EventList<> onUpdateEnergy;
    EventList<> onUserKilled;

    void EmitEventPlayer(Config::EVENT_TYPE eventType, Player* player, Player* sender);
    void EmitGameEvent(Config::EVENT_TYPE eventType);
};
