/*
 * Checks how EventManager delivers events and how Singleton finds or creates its instance, using a
 * real Engine and Scene. Listener components subscribe their methods to the bus, an emit call runs
 * them, and each handler appends a tag to the vector behind g_calls, so the tests can compare
 * which handlers ran and in what order. The fixture must set g_calls before a handler runs.
 * Destruction is deferred, so a test has to call engine.Tick before it expects an object to be
 * gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Singleton.h"

using namespace engine;

namespace {

// Borrowed pointer to the running fixture's calls vector. It is null outside SetUp and TearDown,
// and the handlers dereference it unchecked.
std::vector<std::string>* g_calls = nullptr;

class Listener : public Component {
public:
    std::string name;
    Listener* victim = nullptr;  // unsubscribed from inside the delivery when set
    void OnWin() {
        g_calls->push_back(name);
        if (victim) EventManager::Instance()->onGameWin.Unsubscribe(victim, &Listener::OnWin);
    }
    void OnOther() { g_calls->push_back(name + "-other"); }
    // Records each pointer as "+" when set and "0" when null, so listener "a" called with two
    // nulls logs "a00".
    void OnKill(Player* killed, Player* killer) {
        g_calls->push_back(name + (killed ? "+" : "0") + (killer ? "+" : "0"));
    }
};

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    Listener* Make(const std::string& name) {
        auto* l = scene->CreateGameObject(name)->AddComponent<Listener>();
        l->name = name;
        return l;
    }
    std::vector<std::string> calls;
    Engine engine{1};
    // Must stay declared after engine, since members are initialised in declaration order and this
    // one calls into it.
    Scene* scene = engine.CreateScene("Test");
};

}  // namespace

TEST_F(EventBusTest, EachEmitReachesOnlyItsOwnEvent) {
    auto* a = Make("a");
    EventManager* bus = EventManager::Instance();
    bus->onGameWin.Subscribe(a, &Listener::OnWin);
    bus->onSessionEnd.Subscribe(a, &Listener::OnOther);
    bus->onPlayerKill.Subscribe(a, &Listener::OnKill);

    bus->EmitGameEvent(Config::PLAYER_KILL);
    bus->EmitGameEvent(Config::ENEMY_SPAWN);
    bus->EmitEventPlayer(Config::GAME_WIN, nullptr, nullptr);
    // 2 to 14 are the numbers between ENEMY_SPAWN and USER_KILLED that have no enumerator;
    // emitting them must reach no subscriber.
    for (int gap = 2; gap <= 14; ++gap) {
        bus->EmitGameEvent(static_cast<Config::EVENT_TYPE>(gap));
        bus->EmitEventPlayer(static_cast<Config::EVENT_TYPE>(gap), nullptr, nullptr);
    }
    EXPECT_TRUE(calls.empty());

    bus->EmitGameEvent(Config::GAME_WIN);
    bus->EmitGameEvent(Config::SESSION_END);
    bus->EmitEventPlayer(Config::PLAYER_KILL, nullptr, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a-other", "a00"}));
}

TEST_F(EventBusTest, DeliveryUsesASnapshotOfSubscribers) {
    auto* a = Make("a");
    auto* b = Make("b");
    a->victim = b;
    EventManager* bus = EventManager::Instance();
    bus->onGameWin.Subscribe(a, &Listener::OnWin);
    bus->onGameWin.Subscribe(b, &Listener::OnWin);
    bus->EmitGameEvent(Config::GAME_WIN);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}))
        << "b was removed mid-delivery but is in the snapshot";
    calls.clear();
    // Now a's handler unsubscribes b a second time, which has no effect.
    bus->EmitGameEvent(Config::GAME_WIN);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(EventBusTest, DuplicateSubscriptionsRunTwiceAndUnsubscribeRemovesOne) {
    auto* a = Make("a");
    auto* b = Make("b");
    EventManager* bus = EventManager::Instance();
    bus->onGameWin.Subscribe(a, &Listener::OnWin);
    bus->onGameWin.Subscribe(b, &Listener::OnWin);
    bus->onGameWin.Subscribe(a, &Listener::OnWin);
    bus->EmitGameEvent(Config::GAME_WIN);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
    calls.clear();
    bus->onGameWin.Unsubscribe(a, &Listener::OnWin);    // the most recent registration goes
    bus->onGameWin.Unsubscribe(a, &Listener::OnOther);  // never registered: nothing happens
    // Dropping the latest entry turns a, b, a into a, b; dropping the first would have left b, a.
    bus->EmitGameEvent(Config::GAME_WIN);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventBusTest, DestroyedSubscriberIsStillCalledThisFrameAndNeverAfter) {
    auto* a = Make("a");
    EventManager* bus = EventManager::Instance();
    bus->onGameWin.Subscribe(a, &Listener::OnWin);
    engine.Destroy(a->GetGameObject());
    bus->EmitGameEvent(Config::GAME_WIN);
    EXPECT_EQ(calls.size(), 1u) << "destruction waits for the end of the frame";
    // Ends the frame, which completes the destruction; a must not be used after this.
    engine.Tick(1 / 60.f);
    bus->EmitGameEvent(Config::GAME_WIN);
    EXPECT_EQ(calls.size(), 1u) << "a forgotten registration of a destroyed object is skipped, not called";
}

namespace {
class SoloManager : public Singleton<SoloManager> {};
}  // namespace

TEST_F(EventBusTest, SingletonFindsOrCreatesItsOneInstance) {
    EXPECT_FALSE(SoloManager::Exists());
    SoloManager* first = SoloManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "SoloManager");
    EXPECT_EQ(SoloManager::Instance(), first);
    EXPECT_TRUE(SoloManager::Exists());
    engine.Destroy(first->GetGameObject());
    engine.Tick(1 / 60.f);
    EXPECT_FALSE(SoloManager::Exists()) << "the slot reads empty once its object is gone";
    SoloManager* second = SoloManager::Instance();
    // Only checked for null, because a new object may reuse the address first had.
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(SoloManager::Exists());

    // An instance placed in a scene by hand is found rather than created.
    engine.Destroy(second->GetGameObject());
    // Without this tick the old instance would still fill the slot when the placed one is looked
    // up.
    engine.Tick(1 / 60.f);
    auto* placed = scene->CreateGameObject("Managers")->AddComponent<SoloManager>();
    EXPECT_EQ(SoloManager::Instance(), placed);
}
