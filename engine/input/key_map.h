#pragma once
// Actions a game names (steer, jump, pause...), each held by a few keys the player can change: a
// main key and a spare. A key stands for one action at most; binding a key another action holds
// swaps the two, so every key still has one meaning. Reserved keys (the ones the game keeps for
// itself) never stand for an action.
//
// The map reads the keys through Input, and writes each action's keys as text of key names ("W,Up";
// an empty slot leaves its place empty: "P,"), so a stored map survives a change of key numbering.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input.h"

namespace engine {

// The name of a key as a player reads it ("W", "Up", "Space", "Left Shift"); empty for a key
// without one (such keys cannot be bound).
std::string_view KeyName(KeyCode key);
// The key of a name as KeyName gives it; Unknown for none.
KeyCode KeyFromName(std::string_view name);

class KeyMap {
public:
    static constexpr int SLOTS = 2;
    using Keys = std::array<KeyCode, SLOTS>;  // Unknown: an empty slot

    enum class BindResult {
        Bound,      // the slot took the key
        Unchanged,  // the slot held it already
        Swapped,    // another slot held it: that slot took this slot's old key
        Reserved,   // refused: the game keeps the key for itself
        Unnamed,    // refused: a key without a name
        LastKey,    // refused: it is the only key of another action, which would be left with none
        NoSlot,     // refused: no such action or slot
    };
    struct Binding {
        BindResult result = BindResult::NoSlot;
        int otherAction = -1;  // Swapped and LastKey: where the key was
        int otherSlot = -1;
        bool Accepted() const {
            return result == BindResult::Bound || result == BindResult::Unchanged ||
                   result == BindResult::Swapped;
        }
    };

    // Adds an action with its default keys (which must not collide with earlier ones); its index.
    int AddAction(std::string id, Keys defaults);
    int ActionCount() const { return static_cast<int>(_actions.size()); }
    // The index of an action, -1 for none.
    int Find(std::string_view id) const;
    const std::string& Id(int action) const { return _actions.at(action).id; }
    const Keys& KeysOf(int action) const { return _actions.at(action).keys; }
    const Keys& Defaults(int action) const { return _actions.at(action).defaults; }

    void Reserve(KeyCode key);
    bool IsReserved(KeyCode key) const;
    // Where a key sits (action, slot); (-1, -1) for nowhere.
    std::pair<int, int> Holder(KeyCode key) const;

    Binding Bind(int action, int slot, KeyCode key);
    void ResetAll();
    bool IsDefault() const;

    // "W,Up": the names of an action's keys, slot by slot.
    std::string Format(int action) const;
    // Every action's keys from their text (one per action, in order; missing ones count as
    // unreadable). Text that does not read as keys of the map (an unknown name, a reserved key, too
    // many slots, no key at all) gives the action its defaults; a key two actions claim stays with
    // the first. Each such repair is described in `problems` ("action: why").
    void Load(const std::vector<std::string>& texts, std::vector<std::string>& problems);

    // ---- reading the keys ----
    bool Held(const Input& in, int action) const;
    bool Down(const Input& in, int action) const;
    bool Up(const Input& in, int action) const;

private:
    struct Action {
        std::string id;
        Keys keys{};
        Keys defaults{};
    };
    // Names to keys; false with the reason when the text is no keys of this map.
    bool ParseKeys(std::string_view text, Keys& out, std::string& why) const;

    std::vector<Action> _actions;
    std::vector<KeyCode> _reserved;
};

}  // namespace engine
