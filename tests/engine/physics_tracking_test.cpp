// The physics layer only looks again at bodies and shapes whose pose or settings changed since the
// last sync: every way code can move, turn, grow, re-parent or re-layer a shape must still reach
// the queries and the trigger enters, while the shapes nobody touched cost nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

class Listener : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override {
        if (log) log->push_back(GetGameObject()->Name() + " hears " + other->GetGameObject()->Name());
    }
};

class PhysicsTrackingTest : public ::testing::Test {
protected:
    GameObject* Make(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = scene->CreateGameObject(name, parent);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        return o;
    }
    CircleCollider2D* Circle(GameObject* o, float radius, bool trigger = true) {
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    std::vector<std::string> Found(Vec2 at, float radius = 0.05f, uint32_t mask = PhysicsWorld::ALL_LAYERS) {
        std::vector<std::string> out;
        for (Collider2D* c : physics.OverlapCircleAll(at, radius, mask))
            out.push_back(c->GetGameObject()->Name());
        return out;
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Tick(0.02f);
    }
    static std::vector<std::string> Names(std::initializer_list<const char*> n) {
        return {n.begin(), n.end()};
    }

    Engine engine{7};
    Scene* scene = engine.CreateScene("Tracking");
    PhysicsWorld& physics = engine.Physics();
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(PhysicsTrackingTest, StaticShapesMovedByHandAreWhereQueriesLookAtOnce) {
    // A static shape two levels down, offset from its parent, which is offset from the root.
    GameObject* root = Make("Root", {0, 0});
    GameObject* arm = Make("Arm", {1, 0}, root);
    GameObject* tip = Make("Tip", {2, 0}, arm);  // local (1, 0)
    Circle(tip, 0.2f);
    Step();
    EXPECT_EQ(Found({2, 0}), Names({"Tip"}));

    struct Case {
        const char* name;
        std::function<void()> change;
        Vec2 now;  // where the tip's centre is afterwards
    };
    GameObject* other = Make("Other", {-10, -10});
    const std::vector<Case> cases = {
        {"the shape's own object",
         [&] {
             tip->GetTransform().SetLocalPosition({1, 1, 0});
         },
         {2, 1}},
        {"its parent",
         [&] {
             arm->GetTransform().SetLocalPosition({1, -1, 0});
         },
         {2, 0}},
        {"the root",
         [&] {
             root->GetTransform().SetPosition({5, 5, 0});
         },
         {7, 5}},
        {"a turn above", [&] { arm->GetTransform().SetLocalRotation(90); }, {5, 5}},
        {"a scale above",
         [&] {
             arm->GetTransform().SetLocalScale({2, 2, 1});
         },
         {4, 6}},
        {"a new parent",
         [&] {
             tip->SetParent(other, true);
             other->GetTransform().SetPosition({-8, -10, 0});
         },
         {6, 6}},
    };
    // Each change shows in a query made right after it, with no step in between; the old place
    // is empty.
    Vec2 was{2, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(Found(c.now), Names({"Tip"}));
        EXPECT_TRUE(Found(was).empty());
        was = c.now;
        Step();
        EXPECT_EQ(Found(c.now), Names({"Tip"}));
    }
    // After the re-parenting, the old chain no longer moves it, the new one does.
    root->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Found(was), Names({"Tip"}));
    other->GetTransform().SetPosition({0, 0, 0});
    EXPECT_EQ(Found({was.x + 8, was.y + 10}), Names({"Tip"}));
}

TEST_F(PhysicsTrackingTest, FishMeetsStaticShapesThatCameToItByCodeOrTween) {
    GameObject* fish = Make("Fish", {0, 0});
    fish->AddComponent<Rigidbody2D>();
    Circle(fish, 0.5f, false);
    fish->AddComponent<Listener>()->log = &heard;
    GameObject* holder = Make("Holder", {10, 0});
    GameObject* pickup = Make("Pickup", {10, 0}, holder);
    Circle(pickup, 0.3f);
    GameObject* bubble = Make("Bubble", {0, 10});
    Circle(bubble, 0.3f);
    Step(5);
    EXPECT_TRUE(heard.empty());

    holder->GetTransform().SetPosition({0.5f, 0, 0});  // the parent brings it over
    Step();
    EXPECT_EQ(heard, Names({"Fish hears Pickup"}));

    Tweens::DOMove(bubble->GetTransform(), {0, 0.5f, 0}, 0.2f);
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(heard, Names({"Fish hears Pickup", "Fish hears Bubble"}));
}

TEST_F(PhysicsTrackingTest, SettingsAndLayerChangesOfABuiltShapeApplyAtOnce) {
    constexpr int LOW = 3, HIGH = 4;
    GameObject* rock = Make("Rock", {0, 0});
    auto* circle = Circle(rock, 0.5f);
    GameObject* crate = Make("Crate", {5, 0});
    auto* box = crate->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    Step();
    EXPECT_TRUE(Found({0, 1.5f}).empty());

    circle->SetRadius(2);
    EXPECT_EQ(Found({0, 1.5f}), Names({"Rock"}));
    circle->SetOffset({0, 3});
    EXPECT_EQ(Found({0, 4.5f}), Names({"Rock"}));
    EXPECT_TRUE(Found({0, -1.5f}).empty());
    box->SetSize({4, 1});
    EXPECT_EQ(Found({6.8f, 0}), Names({"Crate"}));

    // Layers: queries by mask see a shape on its new layer only, a static one and one riding
    // the body on its own object alike.
    GameObject* buoy = Make("Buoy", {-5, 0});
    buoy->AddComponent<Rigidbody2D>()->SetKinematic(true);
    Circle(buoy, 0.5f);
    Step();
    buoy->SetLayer(LOW);
    EXPECT_EQ(Found({-5, 0}, 0.05f, PhysicsWorld::LayerBit(LOW)), Names({"Buoy"}));
    EXPECT_TRUE(Found({-5, 0}, 0.05f, PhysicsWorld::LayerBit(0)).empty());
    rock->SetLayer(LOW);
    crate->SetLayer(HIGH);
    EXPECT_EQ(Found({0, 4.5f}, 0.05f, PhysicsWorld::LayerBit(LOW)), Names({"Rock"}));
    EXPECT_TRUE(Found({0, 4.5f}, 0.05f, PhysicsWorld::LayerBit(HIGH)).empty());
    rock->SetLayer(HIGH);
    EXPECT_TRUE(Found({0, 4.5f}, 0.05f, PhysicsWorld::LayerBit(LOW)).empty());
    // Across layers, still in creation order.
    circle->SetRadius(10);
    EXPECT_EQ(Found({5, 0}, 0.05f, PhysicsWorld::LayerBit(LOW) | PhysicsWorld::LayerBit(HIGH)),
              Names({"Rock", "Crate"}));
}

TEST_F(PhysicsTrackingTest, ABladeTurningOrGrowingIntoAShapeEntersOnce) {
    // A blade on a turning child of a body, as a fish's model turns on its body; and a shell
    // that grows until it reaches a pickup. Neither leaves its place.
    GameObject* fish = Make("Fish", {0, 0});
    fish->AddComponent<Rigidbody2D>();
    GameObject* model = Make("Model", {0, 0}, fish);
    GameObject* blade = Make("Blade", {1.5f, 0}, model);
    auto* edge = blade->AddComponent<BoxCollider2D>();
    edge->SetSize({1, 0.1f});
    edge->SetIsTrigger(true);
    blade->AddComponent<Listener>()->log = &heard;
    GameObject* target = Make("Target", {0, 1.5f});
    Circle(target, 0.2f);
    GameObject* shell = Make("Shell", {6, 0});
    auto* grows = Circle(shell, 0.5f);
    shell->AddComponent<Listener>()->log = &heard;
    GameObject* pearl = Make("Pearl", {7.2f, 0});
    Circle(pearl, 0.2f);
    pearl->AddComponent<Rigidbody2D>()->SetKinematic(true);  // two static shapes never report
    Step(3);
    EXPECT_TRUE(heard.empty());

    for (int deg = 0; deg <= 180; deg += 5) {
        model->GetTransform().SetLocalRotation(static_cast<float>(deg));
        Step();
    }
    EXPECT_EQ(heard, Names({"Blade hears Target"}));

    for (float r = 0.5f; r <= 1.2f; r += 0.05f) {
        grows->SetRadius(r);
        Step();
    }
    EXPECT_EQ(heard, Names({"Blade hears Target", "Shell hears Pearl"}));
}

TEST_F(PhysicsTrackingTest, ShapesNobodyTouchesCostNoWork) {
    std::vector<GameObject*> pickups;
    GameObject* field = Make("Field", {0, 0});
    for (int i = 0; i < 200; ++i) {
        GameObject* p = Make(std::string("P").append(std::to_string(i)),
                             {static_cast<float>(i % 20) * 2, static_cast<float>(i / 20) * 2}, field);
        Circle(p, 0.3f, i % 2 == 0);  // solids on static bodies of their own, and triggers
        pickups.push_back(p);
    }
    GameObject* fish = Make("Fish", {-5, -5});
    fish->AddComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Circle(fish, 0.5f, false);
    Step(3);
    const PhysicsStats before = physics.Stats();
    Step(50);
    for (int i = 0; i < 20; ++i) physics.OverlapCircleAll({3, 3}, 2);
    EXPECT_EQ(physics.Stats()._fixtureBuilds, before._fixtureBuilds);
    EXPECT_EQ(physics.Stats()._bodyMoves, before._bodyMoves) << "nothing was placed by code";

    // One moved by code is one move, and it is found where it went.
    pickups[7]->GetTransform().SetPosition({-20, 0, 0});
    EXPECT_EQ(Found({-20, 0}), Names({"P7"}));
    EXPECT_EQ(physics.Stats()._bodyMoves, before._bodyMoves + 1);
    EXPECT_EQ(physics.Stats()._fixtureBuilds, before._fixtureBuilds);
}

TEST_F(PhysicsTrackingTest, ObjectsAboveAShapeMayGoBeforeItIsLookedAtAgain) {
    // The shape leaves its old chain, and that chain is destroyed before the next sync; then the
    // shape's own parent goes with it inside one frame.
    GameObject* oldRoot = Make("OldRoot", {0, 0});
    GameObject* oldMid = Make("OldMid", {0, 0}, oldRoot);
    GameObject* shape = Make("Shape", {1, 0}, oldMid);
    Circle(shape, 0.3f);
    GameObject* body = Make("Body", {0, 0}, oldMid);
    body->AddComponent<Rigidbody2D>();
    Circle(body, 0.3f);
    Step();
    GameObject* newRoot = Make("NewRoot", {3, 0});
    shape->SetParent(newRoot, true);
    body->SetParent(newRoot, true);
    engine.Destroy(oldRoot);
    Step();
    newRoot->GetTransform().SetPosition({4, 0, 0});
    EXPECT_EQ(Found({2, 0}), Names({"Shape"}));
    EXPECT_EQ(Found({1, 0}), Names({"Body"}));
    engine.Destroy(newRoot);
    newRoot->GetTransform().SetPosition({9, 9, 0});  // moved in the frame it goes
    Step();
    EXPECT_TRUE(Found({2, 0}, 20).empty());
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(PhysicsTrackingTest, AShapeOnABodyAtRestFollowsEveryChangeToItsSettingsAndItsObject) {
    // The body lies still, so only the shape's own settings or the object it sits on move it onto
    // the target. Each change is seen by a query at once, or first by the step that follows.
    struct Case {
        const char* name;
        Vec2 size;    // of the blade, before the change
        Vec2 target;  // relative to the body
        std::function<void(GameObject* arm, BoxCollider2D* blade)> change;
    };
    const std::vector<Case> cases = {
        {"offset",
         {1, 0.2f},
         {3, 0},
         [](GameObject*, BoxCollider2D* b) {
             b->SetOffset({3, 0});
         }},
        {"size",
         {1, 0.2f},
         {3, 0},
         [](GameObject*, BoxCollider2D* b) {
             b->SetSize({6.2f, 0.2f});
         }},
        {"scale of its object",
         {1, 0.2f},
         {3, 0},
         [](GameObject* arm, BoxCollider2D*) {
             arm->GetTransform().SetLocalScale({6.2f, 1, 1});
         }},
        {"place of its object",
         {1, 0.2f},
         {3, 0},
         [](GameObject* arm, BoxCollider2D*) {
             arm->GetTransform().SetLocalPosition({3, 0, 0});
         }},
        {"turn of its object",
         {6.2f, 0.2f},
         {0, 3},
         [](GameObject* arm, BoxCollider2D*) { arm->GetTransform().SetLocalRotation(90); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const bool askFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name).append(askFirst ? ", asked at once" : ", stepped first"));
            const std::string id = std::to_string(n);
            const Vec2 base{static_cast<float>(n++) * 20, 0};
            GameObject* fish = Make("Fish" + id, base);
            fish->AddComponent<Rigidbody2D>()->SetKinematic(true);
            GameObject* arm = Make("Arm" + id, base, fish);
            auto* blade = arm->AddComponent<BoxCollider2D>();
            blade->SetSize(c.size);
            blade->SetIsTrigger(true);
            arm->AddComponent<Listener>()->log = &heard;
            GameObject* target = Make("Target" + id, base + c.target);
            Circle(target, 0.2f, false);
            heard.clear();
            Step(3);
            ASSERT_TRUE(heard.empty());
            const std::vector<std::string> before{"Target" + id}, after{"Arm" + id, "Target" + id};
            ASSERT_EQ(Found(base + c.target), before);

            c.change(arm, blade);
            if (askFirst) {
                EXPECT_EQ(Found(base + c.target), after);
            }
            Step();
            EXPECT_EQ(heard, std::vector<std::string>{"Arm" + id + " hears Target" + id});
            EXPECT_EQ(Found(base + c.target), after);
            Step(2);
            EXPECT_EQ(heard.size(), 1u) << "one enter only";
        }
    }
}
