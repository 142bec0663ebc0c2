/*
 * Drives a small Engine frame by frame and checks what scenes, objects, transforms, handles and
 * routines look like between the steps. The shared fixture owns the engine and one scene. Its
 * Tracer component writes each lifecycle hook into the fixture's trace through a global pointer,
 * so a test can compare the exact order of calls. Tests change objects directly, advance time with
 * Tick or RunFrames (60 frames make one second), then read the state back. Expected frame and step
 * counts follow from that rate, and the random generator is tested on its own without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Points at the running fixture's trace and is null outside a test, which is why Note checks it
// before writing.
std::vector<std::string>* g_trace = nullptr;

// Overrides each hook only to append "tag.hook", for example "T.Awake", so the order of entries is
// the order of the calls.
class Tracer : public Component {
public:
    std::string tag = "T";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (g_trace) g_trace->push_back(tag + "." + hook);
    }
};

// Members are built top down and destroyed bottom up: scene needs engine to exist, and trace
// outlives engine, so components never outlive the vector they write to.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    // Runs before the members are destroyed, so a hook fired while the engine is torn down finds a
    // null pointer and writes nothing.
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    Engine engine{1};
    Scene* scene = engine.CreateScene("Test");
};

}  // namespace

TEST_F(SceneTest, HooksRunInFrameOrderAndStartPrecedesFirstUpdate) {
    GameObject* obj = scene->CreateGameObject("A");
    obj->AddComponent<Tracer>();
    // Awake and OnEnable run inside AddComponent when the object is active, before any frame.
    // Start waits for the next Tick.
    EXPECT_EQ(trace, (std::vector<std::string>{"T.Awake", "T.OnEnable"}));
    trace.clear();
    engine.Tick(0.02f);  // exactly one fixed step
    EXPECT_EQ(trace, (std::vector<std::string>{"T.Start", "T.FixedUpdate", "T.Update", "T.LateUpdate"}));
    trace.clear();
    engine.Destroy(obj);
    EXPECT_TRUE(trace.empty()) << "destruction waits for the end of the frame";
    // A millisecond is too short for a fixed step, so no FixedUpdate shows up. The doomed object
    // still gets its Update and LateUpdate, then OnDisable ahead of OnDestroy.
    engine.Tick(0.001f);
    EXPECT_EQ(trace, (std::vector<std::string>{"T.Update", "T.LateUpdate", "T.OnDisable", "T.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectDefersAwakeAndDeactivationStopsRoutines) {
    GameObject* obj = scene->CreateGameObject("A");
    obj->SetActive(false);
    // Added while the object is off, so not even Awake may run. SetActive(true) below then runs
    // Awake and OnEnable at once, without a Tick.
    auto* t = obj->AddComponent<Tracer>();
    EXPECT_TRUE(trace.empty());
    engine.RunFrames(2);
    EXPECT_TRUE(trace.empty());
    obj->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"T.Awake", "T.OnEnable"}));

    int ticks = 0;
    auto loop = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    };
    t->StartCoroutine(loop(&ticks));
    engine.RunFrames(3);
    // StartCoroutine runs the body up to its first co_await, which counts 1, and three frames add
    // one each: 4.
    EXPECT_EQ(ticks, 4);
    obj->SetActive(false);
    // Switched back on with no frame in between: the stop must take effect inside
    // SetActive(false), and reactivation must not revive the routine.
    obj->SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(ticks, 4) << "deactivating the object stopped its routine";
}

TEST_F(SceneTest, HandlesReadNoneAfterEndOfFrameDestruction) {
    GameObject* obj = scene->CreateGameObject("A");
    auto* t = obj->AddComponent<Tracer>();
    Ref<GameObject> ro(obj);
    Ref<Tracer> rt(t);
    // Built from a handle to the derived type, to check that a converted handle is cleared
    // together with the others.
    Ref<Component> rc(rt);
    engine.Destroy(obj);
    EXPECT_TRUE(ro && rt && rc) << "still alive during the frame";
    engine.Tick(1 / 60.f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rt);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rt.Get(), nullptr);
    EXPECT_EQ(scene->ObjectCount(), 0u);
}

TEST_F(SceneTest, DestroyWithDelayUsesGameTimeAndTakesChildren) {
    GameObject* parent = scene->CreateGameObject("P");
    GameObject* child = scene->CreateGameObject("C", parent);
    Ref<GameObject> rc(child);
    engine.Destroy(parent, 0.25f);
    engine.RunFrames(14);  // 0.233 s
    EXPECT_TRUE(rc);
    // Frame 15 lands right on 0.25 s, where rounding could tip it either way, so the check waits
    // for frame 16, at about 0.267 s.
    engine.RunFrames(2);
    EXPECT_FALSE(rc);
}

TEST_F(SceneTest, RoutinesWaitInGameTimeRealTimeAndFrames) {
    GameObject* obj = scene->CreateGameObject("A");
    auto* t = obj->AddComponent<Tracer>();
    int gameDone = -1, realDone = -1;
    // State comes in as pointer parameters, which are copied into the coroutine frame, while
    // captures would stay in the lambda object.
    auto waitGame = [](Engine* e, int* out) -> Routine {
        co_await WaitForSeconds(1.0);
        *out = static_cast<int>(e->GetClock()._frameCount);
    };
    auto waitReal = [](Engine* e, int* out) -> Routine {
        co_await WaitForSecondsRealtime(1.0);
        *out = static_cast<int>(e->GetClock()._frameCount);
    };
    Time::SetTimeScale(0.15f);
    t->StartCoroutine(waitGame(&engine, &gameDone));
    t->StartCoroutine(waitReal(&engine, &realDone));
    // 500 frames are 8.33 s of real time but only 1.25 s of game time at scale 0.15, enough for
    // both waits to end.
    engine.RunFrames(500);
    EXPECT_EQ(realDone, 60) << "a real-time second is 60 frames whatever the scale";
    EXPECT_EQ(gameDone, 400) << "a game second at scale 0.15 is 1/0.15 s of frames";
}

TEST_F(SceneTest, TimeScaleZeroFreezesGameWaitsAndFixedSteps) {
    GameObject* obj = scene->CreateGameObject("A");
    auto* t = obj->AddComponent<Tracer>();
    bool done = false;
    auto wait = [](bool* d) -> Routine {
        co_await WaitForSeconds(0.1);
        *d = true;
    };
    // Started before the scale drops to zero, so a wait already under way has to freeze too.
    t->StartCoroutine(wait(&done));
    Time::SetTimeScale(0);
    const int64_t steps = engine.FixedStepsRun();
    engine.RunFrames(120);
    EXPECT_FALSE(done);
    EXPECT_EQ(engine.FixedStepsRun(), steps);
    Time::SetTimeScale(1);
    engine.RunFrames(60);
    EXPECT_TRUE(done);
    // One second at 0.02 s a step gives 50 steps. The tolerance of one allows for a remainder
    // carried between frames.
    EXPECT_NEAR(static_cast<double>(engine.FixedStepsRun() - steps), 50.0, 1.0);
}

TEST_F(SceneTest, FixedStepFollowsRuntimeChanges) {
    Time::SetFixedDeltaTime(0.005f);
    const int64_t before = engine.FixedStepsRun();
    engine.RunFrames(60);
    // One second at 0.005 s a step is 200, or about 3.3 steps a frame, so a single frame has to
    // run several.
    EXPECT_NEAR(static_cast<double>(engine.FixedStepsRun() - before), 200.0, 1.0);
}

TEST_F(SceneTest, NestedRoutineAndStop) {
    GameObject* obj = scene->CreateGameObject("A");
    auto* t = obj->AddComponent<Tracer>();
    std::vector<int> order;
    auto inner = [](std::vector<int>* o) -> Routine {
        o->push_back(1);
        co_await NextFrame{};
        o->push_back(2);
    };
    // Captures inner, and a coroutine lambda reads its captures from the lambda object, so outer
    // must stay alive until that read. Being a named local ensures it.
    auto outer = [inner](std::vector<int>* o) -> Routine {
        o->push_back(0);
        co_await inner(o);
        o->push_back(3);
    };
    t->StartCoroutine(outer(&order));
    // Starting the outer routine also runs the inner one, all the way to its first wait, without a
    // frame.
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    engine.Tick(1 / 60.f);
    // When the inner routine ends, the outer one resumes in the same frame, so 2 and 3 arrive
    // together.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));

    int n = 0;
    auto forever = [](int* c) -> Routine {
        for (;;) {
            ++*c;
            co_await NextFrame{};
        }
    };
    RoutineHandle h = t->StartCoroutine(forever(&n));
    engine.RunFrames(2);
    t->StopCoroutine(h);
    engine.RunFrames(2);
    // One count at the start and two from the frames make 3. The two frames after the stop add
    // nothing.
    EXPECT_EQ(n, 3);
}

TEST_F(SceneTest, RoutineDiesWithItsOwner) {
    GameObject* obj = scene->CreateGameObject("A");
    auto* t = obj->AddComponent<Tracer>();
    int n = 0;
    auto forever = [](int* c) -> Routine {
        for (;;) {
            co_await WaitForSeconds(0.05);
            ++*c;
        }
    };
    t->StartCoroutine(forever(&n));
    engine.Destroy(obj);
    // The owner goes at the end of the first frame, about 0.017 s in and before the 0.05 s wait is
    // over, so the counter never moves although 30 frames leave time for several rounds.
    engine.RunFrames(30);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

namespace {
class Holder : public Component {
public:
    Ref<GameObject> _slot;
    Ref<Holder> _self;
    int value = 0;
    // Without this, a copy's handles would still point at the template's objects. Each handle that
    // may refer into the copied hierarchy needs its own Remap call, while plain data such as value
    // needs none.
    void OnCloned(const CloneMap& map) override {
        map.Remap(_slot);
        map.Remap(_self);
    }
};
}  // namespace

TEST_F(SceneTest, InstantiateCopiesHierarchyAndRemapsInnerHandles) {
    GameObject* tmpl = scene->CreateGameObject("Fish");
    tmpl->SetTag("Model");
    tmpl->GetTransform().SetLocalPosition({1, 2, 0});
    GameObject* slot = scene->CreateGameObject("Slot", tmpl);
    auto* h = tmpl->AddComponent<Holder>();
    h->_slot = slot;
    h->_self = h;
    h->value = 42;
    GameObject* outside = scene->CreateGameObject("Outside");
    auto* ho = slot->AddComponent<Holder>();
    ho->_slot = outside;
    // Switched off before copying, to show that the copy takes over the inactive state.
    tmpl->SetActive(false);

    GameObject* copy = engine.Instantiate(*tmpl, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    copy->SetActive(true);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_NE(hc, h);
    EXPECT_EQ(hc->value, 42);
    EXPECT_EQ(copy->Tag(), "Model");
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
    ASSERT_EQ(copy->Children().size(), 1u);
    EXPECT_EQ(hc->_slot.Get(), copy->Children()[0]) << "handle into the template follows the copy";
    EXPECT_EQ(hc->_self.Get(), hc);
    EXPECT_EQ(copy->Children()[0]->GetComponent<Holder>()->_slot.Get(), outside) << "outside handles stay";
}

TEST_F(SceneTest, TransformsComposeThroughParents) {
    GameObject* p = scene->CreateGameObject("P");
    p->GetTransform().SetLocalPosition({10, 0, 0});
    p->GetTransform().SetLocalRotation(90);
    p->GetTransform().SetLocalScale({2, 2, 1});
    GameObject* c = scene->CreateGameObject("C", p);
    c->GetTransform().SetLocalPosition({1, 0, 0});
    // Scale first, then rotation, then translation: (1,0) becomes (2,0), turns 90 degrees into
    // (0,2) and moves to (10,2).
    Vec3 w = c->GetTransform().Position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The same steps backwards: (10,-4) less the parent's position is (0,-4), turned back by 90
    // degrees (-4,0), halved (-2,0).
    c->GetTransform().SetPosition({10, -4, 0});
    EXPECT_NEAR(c->GetTransform().LocalPosition().x, -2, 1e-5);
    EXPECT_NEAR(c->GetTransform().LocalPosition().y, 0, 1e-5);
    // Re-parenting keeps the world pose.
    c->SetParent(nullptr);
    EXPECT_NEAR(c->GetTransform().Position().y, -4, 1e-5);
    // The parent's scale of 2 has to move into the child's own scale, or it would shrink on
    // leaving.
    EXPECT_NEAR(c->GetTransform().LossyScale().x, 2, 1e-5);
}

TEST_F(SceneTest, AWorldPoseReadOnceFollowsEveryLaterChangeAbove) {
    // Read between each change, so every read could be answered from what was folded before.
    GameObject* a = scene->CreateGameObject("A");
    GameObject* b = scene->CreateGameObject("B", a);
    GameObject* c = scene->CreateGameObject("C", b);
    GameObject* other = scene->CreateGameObject("Other");
    other->GetTransform().SetLocalPosition({0, 100, 0});
    c->GetTransform().SetLocalPosition({1, 0, 0});
    auto at = [&] { return c->GetTransform().Position().xy(); };
    auto expectAt = [&](Vec2 want, const char* after) {
        const Vec2 got = at();
        EXPECT_NEAR(got.x, want.x, 1e-4f) << after;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << after;
    };
    expectAt({1, 0}, "start");
    a->GetTransform().SetLocalPosition({10, 0, 0});
    expectAt({11, 0}, "the top moved");
    b->GetTransform().SetLocalRotation(90);
    // The child's (1,0) turns into (0,1) about the middle object, which sits at (10,0).
    expectAt({10, 1}, "the middle turned");
    EXPECT_NEAR(c->GetTransform().Rotation(), 90, 1e-4f);
    a->GetTransform().SetLocalScale({3, 3, 1});
    expectAt({10, 3}, "the top grew");
    // With false the local values stay and the world pose changes: the quarter turn still gives
    // (0,1), now added to (0,100), and the scale of 3 is gone.
    b->SetParent(other, false);
    expectAt({0, 101}, "the middle moved to another parent");
    other->GetTransform().SetLocalPosition({0, 50, 0});
    expectAt({0, 51}, "the new parent moved");
    a->GetTransform().SetLocalPosition({-5, 0, 0});
    expectAt({0, 51}, "the old parent no longer counts");
    c->SetParent(a);  // keeps its world pose
    expectAt({0, 51}, "re-parented in place");
    // Moves the parent by 1 in x. Its own scale of 3 does not multiply its position, so the child
    // shifts by exactly 1.
    a->GetTransform().SetLocalPosition({-4, 0, 0});
    expectAt({1, 51}, "it follows its parent of now");
}

TEST_F(SceneTest, FindObjectOfTypeSeesActiveObjectsInEveryScene) {
    Scene* other = engine.CreateScene("Other");
    GameObject* a = other->CreateGameObject("A");
    a->SetActive(false);
    auto* t = a->AddComponent<Tracer>();
    // The default search skips inactive objects, and passing true includes them.
    EXPECT_EQ(engine.FindObjectOfType<Tracer>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Tracer>(true), t);
    a->SetActive(true);
    EXPECT_EQ(engine.FindObjectOfType<Tracer>(), t);
}

TEST(RandomTest, RangesFollowTheirEndRules) {
    RandomGenerator r(3);
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        // The integer range leaves out its upper end, while the float range below may reach it.
        ASSERT_LT(v, 3);
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        sawMin |= (v == 0);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.Range(5, 5), 5);
    // A reversed range yields its first argument, as an empty one does.
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_FLOAT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    RandomGenerator a(9), b(9);
    // Equal seeds must give equal sequences.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
    GameObject* p = scene->CreateGameObject("P");
    GameObject* a = scene->CreateGameObject("A", p);
    GameObject* b = scene->CreateGameObject("B", p);
    GameObject* c = scene->CreateGameObject("C", p);
    a->SetAsLastSibling();
    EXPECT_EQ(p->Children(), (std::vector<GameObject*>{b, c, a}));
    // The index counts positions after the move: b, c, a becomes c, b, a.
    c->SetSiblingIndex(0);
    EXPECT_EQ(p->Children(), (std::vector<GameObject*>{c, b, a}));
    EXPECT_EQ(b->SiblingIndex(), 1u);
}

TEST_F(SceneTest, WorldPoseFoldsMirroringIntoTheDrawnAngle) {
    // A mirrored parent turns a child's +30 degrees into -30 on screen, upside down.
    GameObject* p = scene->CreateGameObject("P");
    p->GetTransform().SetLocalScale({-1, 1, 1});
    GameObject* c = scene->CreateGameObject("C", p);
    c->GetTransform().SetLocalRotation(30);
    auto pose = c->GetTransform().GetWorldPose();
    Vec2 right = c->GetTransform().Right();
    EXPECT_NEAR(right.x, -std::cos(30 * DEG2RAD), 1e-5);
    EXPECT_NEAR(right.y, std::sin(30 * DEG2RAD), 1e-5);
    EXPECT_LT(pose.scale.x * pose.scale.y, 0) << "mirrored";
    // Uses the sign of scale.x as well as the angle, because a mirrored pose can be split in two
    // ways, -30 degrees with x flipped or 150 degrees with y flipped, and both draw the same
    // image.
    Vec2 drawnRight = Rotate({pose.scale.x, 0}, pose.rotation).Normalized();
    EXPECT_NEAR(drawnRight.x, right.x, 1e-5);
    EXPECT_NEAR(drawnRight.y, right.y, 1e-5);
    // Folding the pose back gives the same image of a local point.
    Vec2 local{2, 1};
    Vec2 viaPose = pose.position + Rotate({local.x * pose.scale.x, local.y * pose.scale.y}, pose.rotation);
    Vec2 viaMatrix = c->GetTransform().TransformPoint(local);
    // Both routes take (2,1) to about (-1.232, 1.866): turned by 30 degrees it is (1.232, 1.866),
    // then the parent flips x.
    EXPECT_NEAR(viaPose.x, viaMatrix.x, 1e-5);
    EXPECT_NEAR(viaPose.y, viaMatrix.y, 1e-5);
}
