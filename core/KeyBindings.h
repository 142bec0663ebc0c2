#pragma once
// The keys of a match: steering up, down, left and right, boost and pause, each with a main key and
// a spare, as the player set them in the settings. The profile keeps them as key names ("W,Up");
// a stored binding the game cannot read falls back on its default with a log line.
//
// Escape (it pauses a match and closes dialogs, the key prompt too), F11 (fullscreen) and F3 (the
// frame-time overlay) stay the game's own and cannot be bound.
#include <array>
#include <string>

#include "engine/input/key_map.h"

namespace engine {
class FloatingJoystick;
class HoldButton;
}  // namespace engine

class KeyBindings {
public:
    enum ACTION { UP, DOWN, LEFT, RIGHT, BOOST, PAUSE, COUNT };
    static constexpr int SLOTS = engine::KeyMap::SLOTS;
    // Profile keys, one per action.
    static constexpr std::array<const char*, COUNT> PROFILE_KEYS = {"KeyUp",    "KeyDown",  "KeyLeft",
                                                                    "KeyRight", "KeyBoost", "KeyPause"};
    // What the settings call each action.
    static constexpr std::array<const char*, COUNT> LABELS = {"Up",    "Down",  "Left",
                                                              "Right", "Boost", "Pause"};

    // The bindings in play (the defaults until Load reads a profile).
    static const engine::KeyMap& Map();
    // Reads the profile (stored bindings the game cannot read are repaired, with a log line each).
    static void Load();
    // Load, unless the bindings were read from the profile in use already.
    static void EnsureLoaded();

    // Binds a key to one slot of an action by the swap rule of the key map; an accepted binding is
    // written to the profile at once and handed to the match's stick and boost button.
    static engine::KeyMap::Binding Bind(int action, int slot, engine::KeyCode key);
    // Every action back to its default keys, written and handed over the same way.
    static void ResetToDefaults();

    // Whether pause was pressed this frame.
    static bool PauseDown();
    // What a key button shows: the key's name (an arrow for the arrow keys), or "-" for none.
    static std::string SlotLabel(int action, int slot);

    // Gives the stick its steering keys and the boost button its keys.
    static void Apply(engine::FloatingJoystick& stick);
    static void Apply(engine::HoldButton& button);
    // The same for every stick and hold button of the running scenes.
    static void ApplyToScene();

private:
    static void Save();
};
