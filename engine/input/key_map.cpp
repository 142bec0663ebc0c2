/*
 * Keeps the current and default keys of each action and tells whether an action is pressed by
 * asking Input about its keys. Bind changes one slot at a time, while Load replaces all keys from
 * text that ParseKeys reads and Format writes. Both Bind and the second pass of Load rely on
 * Holder, which finds the slot a key sits in, to settle who keeps a key. Actions are known by
 * index, in the order of the AddAction calls, so they must be added before Load and in the order
 * their texts were stored.
 */
#include "engine/input/key_map.h"

#include <algorithm>

namespace engine {

namespace {

// One row of the table that KeyName and KeyFromName search in opposite directions. Keys and names
// both occur once, so a name read back gives the key it was written for. Changing a name makes
// text stored under the old one unreadable to ParseKeys.
struct NamedKey {
    KeyCode key;
    std::string_view name;
};

// Names never hold a comma: the text form separates slots with one.
constexpr NamedKey NAMED_KEYS[] = {
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha1, "1"},
    {KeyCode::Alpha2, "2"},
    {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"},
    {KeyCode::Alpha5, "5"},
    {KeyCode::Alpha6, "6"},
    {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"},
    {KeyCode::Alpha9, "9"},
    {KeyCode::Alpha0, "0"},
    {KeyCode::Return, "Enter"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Space, "Space"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::LeftBracket, "Left Bracket"},
    {KeyCode::RightBracket, "Right Bracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Apostrophe, "Apostrophe"},
    {KeyCode::Grave, "Grave"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::CapsLock, "Caps Lock"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::PageUp, "Page Up"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::End, "End"},
    {KeyCode::PageDown, "Page Down"},
    {KeyCode::Right, "Right Arrow"},
    {KeyCode::Left, "Left Arrow"},
    {KeyCode::Down, "Down Arrow"},
    {KeyCode::Up, "Up Arrow"},
    {KeyCode::KeypadDivide, "Keypad Slash"},
    {KeyCode::KeypadMultiply, "Keypad Star"},
    {KeyCode::KeypadMinus, "Keypad Minus"},
    {KeyCode::KeypadPlus, "Keypad Plus"},
    {KeyCode::KeypadEnter, "Keypad Enter"},
    {KeyCode::Keypad1, "Keypad 1"},
    {KeyCode::Keypad2, "Keypad 2"},
    {KeyCode::Keypad3, "Keypad 3"},
    {KeyCode::Keypad4, "Keypad 4"},
    {KeyCode::Keypad5, "Keypad 5"},
    {KeyCode::Keypad6, "Keypad 6"},
    {KeyCode::Keypad7, "Keypad 7"},
    {KeyCode::Keypad8, "Keypad 8"},
    {KeyCode::Keypad9, "Keypad 9"},
    {KeyCode::Keypad0, "Keypad 0"},
    {KeyCode::KeypadPeriod, "Keypad Period"},
    {KeyCode::LeftCtrl, "Left Ctrl"},
    {KeyCode::LeftShift, "Left Shift"},
    {KeyCode::LeftAlt, "Left Alt"},
    {KeyCode::RightCtrl, "Right Ctrl"},
    {KeyCode::RightShift, "Right Shift"},
    {KeyCode::RightAlt, "Right Alt"},
};

// Cuts spaces at the ends only: the one inside "Left Shift" stays. The result is a view into the
// caller's characters and must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// The view points at a string literal, so it stays valid for the whole run. Unknown has no row and
// gives an empty view, which Bind refuses and Format writes as an empty slot.
std::string_view KeyName(KeyCode key) {
    for (const NamedKey& k : NAMED_KEYS)
        if (k.key == key) return k.name;
    return {};
}

// The match is exact, case included: "W" and "Up Arrow" are found, "w" and "Up" are not.
KeyCode KeyFromName(std::string_view name) {
    for (const NamedKey& k : NAMED_KEYS)
        if (k.name == name) return k.key;
    return KeyCode::Unknown;
}

int KeyMap::AddAction(std::string id, Keys defaults) {
    // The action starts on its defaults. No method removes actions, so the returned index stays
    // good.
    _actions.push_back({std::move(id), defaults, defaults});
    return ActionCount() - 1;
}

int KeyMap::Find(std::string_view id) const {
    for (int i = 0; i < ActionCount(); ++i)
        if (_actions[i].id == id) return i;
    return -1;
}

// The list is consulted when a key is bound or parsed; keys that actions already hold are not
// touched. Reserve before Load if stored text is to be checked against it.
void KeyMap::Reserve(KeyCode key) {
    if (!IsReserved(key)) _reserved.push_back(key);
}

bool KeyMap::IsReserved(KeyCode key) const {
    return std::find(_reserved.begin(), _reserved.end(), key) != _reserved.end();
}

std::pair<int, int> KeyMap::Holder(KeyCode key) const {
    // Unknown marks an empty slot. Without this check, two actions with a free spare slot would
    // look to Load like a clash.
    if (key == KeyCode::Unknown) return {-1, -1};
    for (int a = 0; a < ActionCount(); ++a)
        for (int s = 0; s < SLOTS; ++s)
            if (_actions[a].keys[s] == key) return {a, s};
    return {-1, -1};
}

// Each refusal returns before the first write, so a refused call leaves the map as it was. Unknown
// has no name, so Bind cannot be used to empty a slot.
KeyMap::Binding KeyMap::Bind(int action, int slot, KeyCode key) {
    Binding b;
    if (action < 0 || action >= ActionCount() || slot < 0 || slot >= SLOTS) return b;
    if (KeyName(key).empty()) {
        b.result = BindResult::Unnamed;
        return b;
    }
    if (IsReserved(key)) {
        b.result = BindResult::Reserved;
        return b;
    }
    KeyCode& mine = _actions[action].keys[slot];
    const auto [otherAction, otherSlot] = Holder(key);
    // Filled in before the outcome is known: Bound leaves both at -1, and Unchanged points at the
    // slot itself.
    b.otherAction = otherAction;
    b.otherSlot = otherSlot;
    if (otherAction == action && otherSlot == slot) {
        b.result = BindResult::Unchanged;
        return b;
    }
    if (otherAction < 0) {
        mine = key;
        b.result = BindResult::Bound;
        return b;
    }
    Keys& theirs = _actions[otherAction].keys;
    // An empty slot has nothing to give in exchange. With two slots, {W, Unknown} counts one
    // Unknown, equal to SLOTS - 1, so W is refused; {W, Space} counts none and may give W up.
    // Within one action the key only changes slot, so no check is needed.
    if (mine == KeyCode::Unknown && otherAction != action) {
        const bool lastKey = std::count(theirs.begin(), theirs.end(), KeyCode::Unknown) == SLOTS - 1;
        if (lastKey) {
            b.result = BindResult::LastKey;
            return b;
        }
    }
    // The old key must be handed over before this slot is overwritten. If action 0 holds W and
    // action 1 binds W over Space, action 0 ends with Space.
    theirs[otherSlot] = mine;
    mine = key;
    b.result = BindResult::Swapped;
    return b;
}

void KeyMap::ResetAll() {
    for (Action& a : _actions) a.keys = a.defaults;
}

// Slot order counts: the default keys with main and spare exchanged are not the default.
bool KeyMap::IsDefault() const {
    return std::all_of(_actions.begin(), _actions.end(),
                       [](const Action& a) { return a.keys == a.defaults; });
}

std::string KeyMap::Format(int action) const {
    std::string out;
    const Keys& keys = _actions.at(action).keys;
    for (int s = 0; s < SLOTS; ++s) {
        // The comma is written for empty slots too, so a key keeps its place: {P, Unknown} gives
        // "P," and {Unknown, P} gives ",P".
        if (s > 0) out += ',';
        out += KeyName(keys[s]);
    }
    return out;
}

// Reads one comma-separated part per slot. On false, out may be partly filled, so use it only
// after true.
bool KeyMap::ParseKeys(std::string_view text, Keys& out, std::string& why) const {
    out.fill(KeyCode::Unknown);
    int slot = 0;
    bool any = false;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view part = Trim(text.substr(0, comma));
        // Parts are counted, not keys: "P," has two and passes, "P,," has a third, empty one and
        // is refused.
        if (slot >= SLOTS) {
            why = "more than " + std::to_string(SLOTS) + " keys";
            return false;
        }
        if (!part.empty()) {
            const KeyCode key = KeyFromName(part);
            if (key == KeyCode::Unknown) {
                why = "no key is called \"" + std::string(part) + "\"";
                return false;
            }
            if (IsReserved(key)) {
                why = std::string(part) + " is kept by the game";
                return false;
            }
            if (std::find(out.begin(), out.end(), key) != out.end()) {
                why = std::string(part) + " twice";
                return false;
            }
            out[slot] = key;
            any = true;
        }
        ++slot;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // Reached with nothing read for "" and for ",".
    if (!any) {
        why = "no key";
        return false;
    }
    return true;
}

// The first pass gives each action its text or its defaults. Clashes wait for a second pass
// because Holder searches all actions, and until the first is done the later ones still hold their
// old keys.
void KeyMap::Load(const std::vector<std::string>& texts, std::vector<std::string>& problems) {
    for (int a = 0; a < ActionCount(); ++a) {
        Action& action = _actions[a];
        // Stays the reason when texts is too short, as ParseKeys is then not called.
        std::string why = "nothing stored";
        Keys keys;
        if (a < static_cast<int>(texts.size()) && ParseKeys(texts[a], keys, why)) {
            action.keys = keys;
        } else {
            action.keys = action.defaults;
            std::string line = action.id;
            line += ": \"";
            if (a < static_cast<int>(texts.size())) line += texts[a];
            line += "\" is unreadable (";
            line += why;
            line += "), the default \"";
            line += Format(a);
            line += "\" is used";
            problems.push_back(line);
        }
    }
    // A key two actions claim stays with the first; the later one falls back on its defaults, less
    // the keys the others hold.
    for (int a = 1; a < ActionCount(); ++a) {
        Keys& keys = _actions[a].keys;
        bool clash = false;
        for (int s = 0; s < SLOTS; ++s) {
            // Holder returns the first slot in action order, so an index below a means an earlier
            // action has the key. Empty slots give -1.
            const auto [holder, slot] = Holder(keys[s]);
            if (holder >= 0 && holder < a) clash = true;
        }
        if (!clash) continue;
        const std::string was = Format(a);
        // Cleared first, or Holder would find this action's own old keys and strike them from its
        // defaults.
        keys.fill(KeyCode::Unknown);
        Keys fallback = _actions[a].defaults;
        for (KeyCode& k : fallback)
            if (Holder(k).first >= 0) k = KeyCode::Unknown;
        keys = fallback;
        std::string line = _actions[a].id;
        line += ": \"";
        line += was;
        line += "\" holds a key of another action, \"";
        line += Format(a);
        line += "\" is used";
        problems.push_back(line);
    }
}

// An index out of range, such as the -1 of a failed Find, reads as not held.
bool KeyMap::Held(const Input& in, int action) const {
    if (action < 0 || action >= ActionCount()) return false;
    for (KeyCode k : _actions[action].keys)
        if (k != KeyCode::Unknown && in.GetKey(k)) return true;
    return false;
}

// Each key is asked on its own: a press of the spare counts even if the main key is already held.
bool KeyMap::Down(const Input& in, int action) const {
    if (action < 0 || action >= ActionCount()) return false;
    for (KeyCode k : _actions[action].keys)
        if (k != KeyCode::Unknown && in.GetKeyDown(k)) return true;
    return false;
}

// As with Down, one key's release is enough, whatever the other key is doing.
bool KeyMap::Up(const Input& in, int action) const {
    if (action < 0 || action >= ActionCount()) return false;
    for (KeyCode k : _actions[action].keys)
        if (k != KeyCode::Unknown && in.GetKeyUp(k)) return true;
    return false;
}

}  // namespace engine
