// The key map: the swap-or-refuse rule of binding, the text form a profile keeps, and how text that
// does not read as keys falls back on the defaults.
#include "engine/input/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/floating_joystick.h"
#include "engine/input/hold_button.h"

using namespace engine;
using R = KeyMap::BindResult;

namespace {

// Three actions the way a game would set them up.
KeyMap Map() {
    // The order of these calls sets the action numbers the tests use: up is 0, down is 1, pause is
    // 2. Pause has Unknown in its second slot, so the map always starts with one empty slot to
    // bind into.
    KeyMap m;
    m.AddAction("up", {KeyCode::W, KeyCode::Up});
    m.AddAction("down", {KeyCode::S, KeyCode::Down});
    m.AddAction("pause", {KeyCode::P, KeyCode::Unknown});
    m.Reserve(KeyCode::Escape);
    return m;
}

// Renders every action, not just the one a test touches, so a comparison also catches a change
// that leaked into another action. An empty slot prints as nothing beside its comma: pause reads
// "P,".
std::vector<std::string> Texts(const KeyMap& m) {
    std::vector<std::string> out;
    for (int a = 0; a < m.ActionCount(); ++a) out.push_back(m.Format(a));
    return out;
}

}  // namespace

TEST(KeyMapTest, BindingSwapsAKeyAnotherSlotHoldsAndRefusesWhatItMust) {
    struct Case {
        const char* name;
        int action, slot;
        KeyCode key;
        R result;
        std::vector<std::string> after;  // every action's keys afterwards
    };
    // A swap hands the old key to the slot that loses the new one. Giving S to up's slot 0 pushes
    // W out, and W lands in down's slot 0, so the texts become "S,Up Arrow" and "W,Down Arrow".
    // The refused rows expect the starting texts, since a refusal must change nothing.
    const Case cases[] = {
        {"a free key", 0, 0, KeyCode::I, R::Bound, {"I,Up Arrow", "S,Down Arrow", "P,"}},
        {"the key it holds", 0, 0, KeyCode::W, R::Unchanged, {"W,Up Arrow", "S,Down Arrow", "P,"}},
        {"another action's key swaps", 0, 0, KeyCode::S, R::Swapped, {"S,Up Arrow", "W,Down Arrow", "P,"}},
        {"its own spare swaps the slots",
         0,
         0,
         KeyCode::Up,
         R::Swapped,
         {"Up Arrow,W", "S,Down Arrow", "P,"}},
        {"an empty slot takes a spare",
         2,
         1,
         KeyCode::Down,
         R::Swapped,
         {"W,Up Arrow", "S,", "P,Down Arrow"}},
        {"a reserved key", 1, 0, KeyCode::Escape, R::Reserved, {"W,Up Arrow", "S,Down Arrow", "P,"}},
        {"a key without a name",
         1,
         0,
         static_cast<KeyCode>(300),
         R::Unnamed,
         {"W,Up Arrow", "S,Down Arrow", "P,"}},
        {"no such slot", 1, 2, KeyCode::I, R::NoSlot, {"W,Up Arrow", "S,Down Arrow", "P,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row binds on a fresh map, so its expected texts do not depend on the rows before
        // it.
        KeyMap m = Map();
        const KeyMap::Binding b = m.Bind(c.action, c.slot, c.key);
        EXPECT_EQ(b.result, c.result);
        EXPECT_EQ(Texts(m), c.after);
    }

    // An empty slot asking for another action's only key would leave that action with none.
    KeyMap m = Map();
    m.AddAction("boost", {KeyCode::Space, KeyCode::Unknown});
    // Pause's empty slot takes Down and has nothing to give back, so down's slot 1 becomes empty.
    // The steps below rely on that state, hence the ASSERT.
    ASSERT_EQ(m.Bind(2, 1, KeyCode::Down).result, R::Swapped);  // down keeps S alone
    // Boost is action 3 and its slot 1 is empty. Taking S here would turn down's text from "S,"
    // into ",".
    const KeyMap::Binding b = m.Bind(3, 1, KeyCode::S);
    EXPECT_EQ(b.result, R::LastKey);
    // The result names the action that would have lost its last key, here down.
    EXPECT_EQ(b.otherAction, 1);
    EXPECT_FALSE(b.Accepted());
    EXPECT_EQ(m.Format(1), "S,");
    EXPECT_EQ(m.Format(3), "Space,");
    // A slot with a key to give swaps it over as usual.
    EXPECT_EQ(m.Bind(3, 0, KeyCode::S).result, R::Swapped);
    // Boost's slot 0 gave Space in exchange, so down still has one key, in the slot where S was.
    EXPECT_EQ(m.Format(1), "Space,");
}

TEST(KeyMapTest, ResetPutsTheDefaultsBackAndTheTextFormReadsBack) {
    KeyMap m = Map();
    // One bind replaces a key in a filled slot and the next fills an empty one, so the round trip
    // below covers both.
    m.Bind(0, 0, KeyCode::LeftShift);
    m.Bind(2, 1, KeyCode::KeypadEnter);
    EXPECT_FALSE(m.IsDefault());
    const std::vector<std::string> kept = Texts(m);
    EXPECT_EQ(kept, (std::vector<std::string>{"Left Shift,Up Arrow", "S,Down Arrow", "P,Keypad Enter"}));

    KeyMap again = Map();
    std::vector<std::string> problems;
    // Loads into a map that still holds the defaults, so the changed bindings can only have come
    // from the text.
    again.Load(kept, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(Texts(again), kept);

    m.ResetAll();
    EXPECT_TRUE(m.IsDefault());
    // Holder answers with the action and the slot, and with -1 for both when no slot has the key.
    EXPECT_EQ(m.Holder(KeyCode::W), std::make_pair(0, 0));
    EXPECT_EQ(m.Holder(KeyCode::LeftShift), std::make_pair(-1, -1));
}

TEST(KeyMapTest, TextThatIsNoKeysOfTheMapFallsBackOnTheDefaults) {
    struct Case {
        const char* name;
        // One string per action, matched by position; the number at the end of a row is how many
        // problems Load must report.
        std::vector<std::string> stored;
        std::vector<std::string> loaded;
        size_t problems;
    };
    const Case cases[] = {
        {"an unknown name",
         {"Banana,Up Arrow", "S,Down Arrow", "P,"},
         {"W,Up Arrow", "S,Down Arrow", "P,"},
         1},
        {"a reserved key", {"W,Up Arrow", "Escape,", "P,"}, {"W,Up Arrow", "S,Down Arrow", "P,"}, 1},
        {"too many slots", {"W,Up Arrow,I", "S,Down Arrow", "P,"}, {"W,Up Arrow", "S,Down Arrow", "P,"}, 1},
        {"no key at all", {"W,Up Arrow", "S,Down Arrow", ","}, {"W,Up Arrow", "S,Down Arrow", "P,"}, 1},
        {"the same key twice", {"W,W", "S,Down Arrow", "P,"}, {"W,Up Arrow", "S,Down Arrow", "P,"}, 1},
        {"missing actions", {"I,"}, {"I,", "S,Down Arrow", "P,"}, 2},
        // Down's default S is taken by up's kept binding: down keeps what is left of its defaults.
        {"a default that clashes", {"S,Up Arrow", "??", "P,"}, {"S,Up Arrow", ",Down Arrow", "P,"}, 2},
        {"two actions claim a key", {"W,Up Arrow", "W,", "P,"}, {"W,Up Arrow", "S,Down Arrow", "P,"}, 1},
        {"spaces around names",
         {" W , Up Arrow ", "S,Down Arrow", "P"},
         {"W,Up Arrow", "S,Down Arrow", "P,"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyMap m = Map();
        std::vector<std::string> problems;
        m.Load(c.stored, problems);
        EXPECT_EQ(Texts(m), c.loaded);
        EXPECT_EQ(problems.size(), c.problems);
        // Holder returns a single action, so if two actions shared a key the check would fail for
        // one of them. Unknown marks an empty slot and is skipped, as several slots may have it.
        for (int a = 0; a < m.ActionCount(); ++a)
            for (KeyCode k : m.KeysOf(a))
                if (k != KeyCode::Unknown) {
                    EXPECT_EQ(m.Holder(k).first, a) << "a key with two meanings";
                }
    }
}

TEST(KeyMapTest, TheStickAndTheHoldButtonSteerAndHoldByTheKeysTheyAreGiven) {
    Engine engine{1};
    Input input{engine, {1280, 720}};
    GameObject* obj = engine.CreateGameObject("Stick");
    auto* stick = obj->AddComponent<FloatingJoystick>();
    auto* hold = obj->AddComponent<HoldButton>();
    int starts = 0, ends = 0;
    hold->AddStartHoldListener([&] { ++starts; });
    hold->AddReleaseHoldListener([&] { ++ends; });
    // Only up and left are given here. The Unknown entry beside J stands for an empty slot and
    // must not keep J from steering.
    FloatingJoystick::SteerKeys keys;
    keys.up = {KeyCode::I};
    keys.left = {KeyCode::J, KeyCode::Unknown};
    stick->SetSteerKeys(keys);
    hold->SetKeys({KeyCode::LeftShift});

    input.InjectKey(KeyCode::W, true);  // no longer up
    // Neither W nor Space is among the keys given above, so one tick with both held must leave the
    // stick at zero and the hold unstarted. They stay down for the rest of the test.
    input.InjectKey(KeyCode::Space, true);
    engine.Tick(1.0f / 60);
    EXPECT_EQ(stick->Direction(), Vec2{});
    EXPECT_EQ(starts, 0);
    input.InjectKey(KeyCode::I, true);
    input.InjectKey(KeyCode::J, true);
    input.InjectKey(KeyCode::LeftShift, true);
    engine.Tick(1.0f / 60);
    // Left is negative x and up is positive y. Only the signs are checked, so the test does not
    // fix the length of the vector.
    const Vec2 d = stick->Direction();
    EXPECT_LT(d.x, 0);
    EXPECT_GT(d.y, 0);
    EXPECT_EQ(starts, 1);
    input.InjectKey(KeyCode::LeftShift, false);
    engine.Tick(1.0f / 60);
    EXPECT_EQ(ends, 1);
}
