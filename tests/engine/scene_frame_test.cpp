// The frame loop's bookkeeping: the start queue (components waiting in inactive holders are left
// out of it until they are switched on, and still start in the order they arrived), the per-hook
// lists (only components that override a hook are visited, in creation order), the remembered
// GetComponent lookups, and routines stopped by owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/routine_scheduler.h"

using namespace engine;

namespace {

std::vector<std::string>* g_trace = nullptr;

void Note(const Component* c, const std::string& what) {
    if (g_trace) g_trace->push_back(c->GetGameObject()->Name() + "." + what);
}

// Every hook it overrides writes a line.
class Traced : public Component {
public:
    void Start() override { Note(this, "Start"); }
    void FixedUpdate() override { Note(this, "Fixed"); }
    void Update() override { Note(this, "Update"); }
    void LateUpdate() override { Note(this, "Late"); }
};

// Inherits every hook of Traced without overriding any: it must still be visited.
class TracedChild : public Traced {};

// Only a late hook.
class LateOnly : public Component {
public:
    void Start() override { Note(this, "Start"); }
    void LateUpdate() override { Note(this, "Late"); }
};

// No per-frame hook at all.
class Plain : public Component {
public:
    void Start() override { Note(this, "Start"); }
};

// Switches an object on from its Start.
class Switcher : public Component {
public:
    GameObject* target = nullptr;
    void Start() override {
        Note(this, "Start");
        if (target) target->SetActive(true);
    }
};

class Marker : public Component {
public:
    int id = 0;
};
class OtherMarker : public Marker {};

class SceneFrameTest : public ::testing::Test {
protected:
    SceneFrameTest() { g_trace = &trace; }
    ~SceneFrameTest() override { g_trace = nullptr; }

    std::vector<std::string> Only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const auto& t : trace)
            if (t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(t);
        return out;
    }

    Engine engine{1};
    Scene* scene = engine.CreateScene("Frame");
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(SceneFrameTest, OnlyComponentsThatOverrideAHookAreVisitedAndInCreationOrder) {
    EXPECT_TRUE(scene->CreateGameObject("probe")->AddComponent<Traced>()->HasHook(HOOK_UPDATE));
    trace.clear();
    scene->CreateGameObject("A")->AddComponent<Traced>();
    auto* plain = scene->CreateGameObject("B")->AddComponent<Plain>();
    auto* late = scene->CreateGameObject("C")->AddComponent<LateOnly>();
    auto* child = scene->CreateGameObject("D")->AddComponent<TracedChild>();
    EXPECT_FALSE(plain->HasHook(HOOK_UPDATE));
    EXPECT_FALSE(plain->HasHook(HOOK_LATE_UPDATE));
    EXPECT_FALSE(late->HasHook(HOOK_UPDATE));
    EXPECT_TRUE(late->HasHook(HOOK_LATE_UPDATE));
    EXPECT_TRUE(child->HasHook(HOOK_FIXED_UPDATE)) << "a hook inherited from a game class counts";

    engine.Tick(0.02f);  // one fixed step
    EXPECT_EQ(Only(".Start"),
              (std::vector<std::string>{"probe.Start", "A.Start", "B.Start", "C.Start", "D.Start"}));
    EXPECT_EQ(Only(".Fixed"), (std::vector<std::string>{"probe.Fixed", "A.Fixed", "D.Fixed"}));
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"probe.Update", "A.Update", "D.Update"}));
    EXPECT_EQ(Only(".Late"), (std::vector<std::string>{"probe.Late", "A.Late", "C.Late", "D.Late"}));

    // A copy keeps its class's hooks; a destroyed one leaves the lists.
    trace.clear();
    GameObject* copy = engine.Instantiate(*late->GetGameObject());
    copy->SetName("C2");
    engine.Destroy(child->GetGameObject());
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(Only(".Late"), (std::vector<std::string>{"probe.Late", "A.Late", "C.Late", "D.Late", "C2.Late",
                                                       "probe.Late", "A.Late", "C.Late", "C2.Late"}));
}

TEST_F(SceneFrameTest, WaitingComponentsStartWhenSwitchedOnInTheOrderTheyArrived) {
    // Templates in an inactive holder: created first, started never while it stays off.
    GameObject* holder = scene->CreateGameObject("Holder");
    holder->SetActive(false);
    scene->CreateGameObject("T1", holder)->AddComponent<Traced>();
    scene->CreateGameObject("T2", holder)->AddComponent<Plain>();
    auto* off = scene->CreateGameObject("Off")->AddComponent<Traced>();
    off->SetEnabled(false);
    scene->CreateGameObject("Live")->AddComponent<Traced>();
    engine.RunFrames(20);
    EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"Live.Start"}));

    // Switched on together: they start in arrival order, before their first Update.
    trace.clear();
    off->SetEnabled(true);
    holder->SetActive(true);
    engine.Tick(0.016f);
    EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"T1.Start", "T2.Start", "Off.Start"}));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "T1.Start");
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"T1.Update", "Off.Update", "Live.Update"}));

    // Switched off before its turn came and on again later: it still starts, once.
    trace.clear();
    GameObject* flicker = scene->CreateGameObject("Flicker");
    flicker->AddComponent<Traced>();
    flicker->SetActive(false);
    engine.Tick(0.016f);
    flicker->SetActive(true);
    flicker->SetActive(false);
    engine.Tick(0.016f);
    flicker->SetActive(true);
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    EXPECT_EQ(Only("Flicker.Start"), (std::vector<std::string>{"Flicker.Start"}));
}

TEST_F(SceneFrameTest, ComponentsSwitchedOnByAStartHookStartInTheSameFrame) {
    GameObject* early = scene->CreateGameObject("Early");  // arrived before the switcher
    early->AddComponent<Traced>();
    early->SetActive(false);
    auto* sw = scene->CreateGameObject("Switch")->AddComponent<Switcher>();
    GameObject* late = scene->CreateGameObject("Late");  // arrived after it
    late->AddComponent<Traced>();
    late->SetActive(false);
    engine.Tick(0.016f);
    trace.clear();

    // Another switcher, made now, turns both on from its Start.
    auto* sw2 = scene->CreateGameObject("Switch2")->AddComponent<Switcher>();
    sw2->target = early;
    sw->target = nullptr;
    auto* sw3 = scene->CreateGameObject("Switch3")->AddComponent<Switcher>();
    sw3->target = late;
    engine.Tick(0.016f);
    // Early and Late came before the switchers, so their turn had passed: they start in the
    // second pass of the same frame, still before any Update.
    EXPECT_EQ(Only(".Start"),
              (std::vector<std::string>{"Switch2.Start", "Switch3.Start", "Early.Start", "Late.Start"}));
    EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"Early.Update", "Late.Update"}));
}

TEST_F(SceneFrameTest, GetComponentFollowsComponentsComingAndGoing) {
    GameObject* obj = scene->CreateGameObject("Obj");
    EXPECT_EQ(obj->GetComponent<Marker>(), nullptr);
    auto* first = obj->AddComponent<OtherMarker>();
    first->id = 1;
    EXPECT_EQ(obj->GetComponent<Marker>(), first) << "found once it is there, though asked before";
    auto* second = obj->AddComponent<Marker>();
    second->id = 2;
    EXPECT_EQ(obj->GetComponent<Marker>(), first) << "the first in order wins";
    EXPECT_EQ(obj->GetComponent<OtherMarker>(), first);
    EXPECT_EQ(obj->GetComponent<Traced>(), nullptr);

    engine.Destroy(first);
    EXPECT_EQ(obj->GetComponent<Marker>(), first) << "still there until the end of the frame";
    engine.Tick(0.016f);
    EXPECT_EQ(obj->GetComponent<Marker>(), second);
    EXPECT_EQ(obj->GetComponent<OtherMarker>(), nullptr);

    // A copy answers with its own components.
    GameObject* copy = engine.Instantiate(*obj);
    ASSERT_NE(copy->GetComponent<Marker>(), nullptr);
    EXPECT_NE(copy->GetComponent<Marker>(), second);
    EXPECT_EQ(copy->GetComponent<Marker>()->id, 2);
    EXPECT_EQ(copy->GetComponent<Marker>()->GetGameObject(), copy);
}

TEST_F(SceneFrameTest, RoutinesStopByOwnerAndOthersCarryOn) {
    auto forever = [](int* n) -> Routine {
        while (true) {
            ++*n;
            co_await NextFrame();
        }
    };
    std::vector<Component*> owners;
    std::vector<RoutineHandle> handles;
    std::vector<int> ticks(20, 0);
    for (int i = 0; i < 20; ++i) {
        Component* c =
            scene->CreateGameObject(std::string("R").append(std::to_string(i)))->AddComponent<Plain>();
        owners.push_back(c);
        handles.push_back(c->StartCoroutine(forever(&ticks[static_cast<size_t>(i)])));
    }
    // Components without routines come and go freely.
    for (int i = 0; i < 50; ++i) engine.Destroy(scene->CreateGameObject("Idle")->AddComponent<Plain>());
    engine.Tick(0.016f);
    EXPECT_EQ(engine.Routines().Count(), 20u);

    owners[3]->GetGameObject()->SetActive(false);
    engine.Destroy(owners[7]->GetGameObject());
    owners[11]->StopAllCoroutines();
    engine.Tick(0.016f);
    EXPECT_EQ(engine.Routines().Count(), 17u);
    EXPECT_FALSE(engine.Routines().IsRunning(handles[3]));
    EXPECT_FALSE(engine.Routines().IsRunning(handles[7]));
    EXPECT_FALSE(engine.Routines().IsRunning(handles[11]));
    const int before = ticks[12];
    engine.Tick(0.016f);
    EXPECT_EQ(ticks[12], before + 1) << "the others go on";
    EXPECT_TRUE(engine.Routines().IsRunning(handles[12]));
}
