/*
 * Keeps one shared key map in step with the preference store and with the sticks and hold buttons
 * of the scene. Load fills the map and remembers which store it read, so EnsureLoaded reloads only
 * after the current store has changed. Bind and ResetToDefaults load first, change the map, then
 * save it and hand the keys to the scene. The other readers take the map as it stands, without
 * loading.
 */
#include "core/KeyBindings.h"

#include <vector>

#include "core/GameLog.h"
#include "engine/core/engine.h"
#include "engine/input/floating_joystick.h"
#include "engine/input/hold_button.h"
#include "engine/prefs/preference_store.h"

using engine::KeyCode;
using engine::KeyMap;

namespace {

// The actions are added in the order of the ACTION enumeration, whose values index the map: "up"
// is 0 and "pause" is 5. Changing one order without the other would mix up the bindings.
KeyMap MakeMap() {
    KeyMap map;
    map.AddAction("up", {KeyCode::W, KeyCode::Up});
    map.AddAction("down", {KeyCode::S, KeyCode::Down});
    map.AddAction("left", {KeyCode::A, KeyCode::Left});
    map.AddAction("right", {KeyCode::D, KeyCode::Right});
    map.AddAction("boost", {KeyCode::Space, KeyCode::Unknown});
    map.AddAction("pause", {KeyCode::P, KeyCode::Unknown});
    map.Reserve(KeyCode::Escape);
    map.Reserve(KeyCode::F11);
    map.Reserve(KeyCode::F3);
    return map;
}

KeyMap& TheMap() {
    static KeyMap map = MakeMap();
    return map;
}

// The store the bindings were last read from (only compared, never used).
const engine::PreferenceStore*& LoadedFrom() {
    static const engine::PreferenceStore* store = nullptr;
    return store;
}

// Leaves out empty slots, so boost with its default keys gives just Space, and an action with no
// key gives an empty list.
std::vector<KeyCode> Keys(int action) {
    std::vector<KeyCode> out;
    for (KeyCode k : TheMap().KeysOf(action))
        if (k != KeyCode::Unknown) out.push_back(k);
    return out;
}

}  // namespace

const KeyMap& KeyBindings::Map() {
    return TheMap();
}

void KeyBindings::Load() {
    engine::PreferenceStore& prefs = engine::Prefs::Current();
    LoadedFrom() = &prefs;
    std::vector<std::string> texts;
    bool anyStored = false;
    for (const char* key : PROFILE_KEYS) {
        anyStored = anyStored || prefs.HasKey(key);
        texts.push_back(prefs.GetString(key, ""));
    }
    KeyMap& map = TheMap();
    if (!anyStored) {
        map.ResetAll();  // a fresh profile: the defaults, and nothing to complain about
        return;
    }
    // An action the profile holds nothing for was never bound: its default.
    map.ResetAll();
    // The map was just reset, so Format gives the default text here. With only "KeyUp" stored, the
    // other five actions get their defaults, while a key stored with an empty text is passed on as
    // it is.
    for (int a = 0; a < COUNT; ++a)
        if (!prefs.HasKey(PROFILE_KEYS[a])) texts[a] = map.Format(a);
    std::vector<std::string> problems;
    map.Load(texts, problems);
    for (const std::string& p : problems) {
        std::string line = "Key binding ";
        line += p;
        GameLog::Warning(line);
    }
    // Writes the map back after a repair, so the same problems are not logged again at the next
    // load.
    if (!problems.empty()) Save();
}

void KeyBindings::EnsureLoaded() {
    if (LoadedFrom() != &engine::Prefs::Current()) Load();
}

void KeyBindings::Save() {
    engine::PreferenceStore& prefs = engine::Prefs::Current();
    // Writes all six actions, because a swap can also change an action other than the one being
    // bound.
    for (int a = 0; a < COUNT; ++a) prefs.SetString(PROFILE_KEYS[a], TheMap().Format(a));
}

KeyMap::Binding KeyBindings::Bind(int action, int slot, KeyCode key) {
    EnsureLoaded();
    const KeyMap::Binding b = TheMap().Bind(action, slot, key);
    // Binding a key where it already sits is not a refusal, but it leaves nothing to save or hand
    // over.
    if (b.Accepted() && b.result != KeyMap::BindResult::Unchanged) {
        Save();
        ApplyToScene();
    }
    return b;
}

void KeyBindings::ResetToDefaults() {
    EnsureLoaded();
    TheMap().ResetAll();
    Save();
    ApplyToScene();
}

bool KeyBindings::PauseDown() {
    return TheMap().Down(engine::Input::Instance(), PAUSE);
}

std::string KeyBindings::SlotLabel(int action, int slot) {
    // Both indices are tested before the lookup below uses them; COUNT itself is not an action.
    if (action < 0 || action >= COUNT || slot < 0 || slot >= SLOTS) return "-";
    const KeyCode key = TheMap().KeysOf(action)[slot];
    // The arrows read best as arrows on a small button.
    switch (key) {
        case KeyCode::Up:
            return "\u2191";
        case KeyCode::Down:
            return "\u2193";
        case KeyCode::Left:
            return "\u2190";
        case KeyCode::Right:
            return "\u2192";
        default:
            break;
    }
    const std::string_view name = engine::KeyName(key);
    return name.empty() ? std::string("-") : std::string(name);
}

void KeyBindings::Apply(engine::FloatingJoystick& stick) {
    engine::FloatingJoystick::SteerKeys keys;
    keys.up = Keys(UP);
    keys.down = Keys(DOWN);
    keys.left = Keys(LEFT);
    keys.right = Keys(RIGHT);
    stick.SetSteerKeys(std::move(keys));
}

void KeyBindings::Apply(engine::HoldButton& button) {
    button.SetKeys(Keys(BOOST));
}

void KeyBindings::ApplyToScene() {
    // Without a current engine there are no scene objects to update; a caller such as Bind has
    // already changed the map and saved it by then.
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine& e = engine::Engine::Current();
    for (engine::FloatingJoystick* s : e.FindObjectsOfType<engine::FloatingJoystick>(true)) Apply(*s);
    for (engine::HoldButton* b : e.FindObjectsOfType<engine::HoldButton>(true)) Apply(*b);
}
