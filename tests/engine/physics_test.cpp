/*
 * Exercises the 2D physics world through scene objects: trigger enters, handlers that change the
 * world, shape rebuilds, spatial queries, motion against solids, and bad values. The fixture's
 * helpers build objects with bodies and colliders, and Step ticks the engine by one fixed step at
 * a time. During a step the world calls OnTriggerEnter2D on Listener components, which append
 * lines to the shared heard list, so the trigger tests can compare both what was reported and in
 * which order. Two of the tests that loop over cases build a fresh Engine for each, so that
 * counters and overlaps do not carry over.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Writes "<receiver> hears <other>" for every trigger enter; an optional hook runs afterwards.
class Listener : public Component {
public:
    // Null means nothing is written. The listener does not own the list, so whoever sets this
    // keeps the vector alive while enters can arrive.
    std::vector<std::string>* log = nullptr;
    std::function<void(Listener&, Collider2D*)> hook;
    void OnTriggerEnter2D(Collider2D* other) override {
        if (log) log->push_back(GetGameObject()->Name() + " hears " + other->GetGameObject()->Name());
        if (hook) hook(*this, other);
    }
};

// Sets the body's velocity every physics step, as the game's controllers do every frame.
class Pusher : public Component {
public:
    Vec2 velocity{};
    // Setting the velocity anew means that a wall which takes it away does so for that step only,
    // and the body keeps pressing. Needs a Rigidbody2D on the same object.
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetVelocity(velocity); }
};

class PhysicsTest : public ::testing::Test {
protected:
    GameObject* Make(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = scene->CreateGameObject(name, parent);
        // Set after parenting and in world space, so a child made at its parent's position sits on
        // the parent's origin.
        o->GetTransform().SetPosition({at.x, at.y, 0});
        return o;
    }
    CircleCollider2D* AddCircle(GameObject* o, float radius, bool trigger) {
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    BoxCollider2D* AddBox(GameObject* o, Vec2 size, bool trigger) {
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    Listener* Listen(GameObject* o) {
        auto* l = o->AddComponent<Listener>();
        // Listeners made here all write to the one list, so it also records the order between
        // receivers.
        l->log = &heard;
        return l;
    }
    // A fish: a body with a solid circle, listening.
    GameObject* Fish(const std::string& name, Vec2 at, float radius = 0.5f) {
        GameObject* o = Make(name, at);
        // Without a body the fish would be a static shape, and two static shapes never report to
        // each other.
        o->AddComponent<Rigidbody2D>();
        AddCircle(o, radius, false);
        Listen(o);
        return o;
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Tick(0.02f);  // exactly one fixed step each
    }
    size_t Count(const std::string& line) const {
        return static_cast<size_t>(std::count(heard.begin(), heard.end(), line));
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (Collider2D* c : cs) out.push_back(c->GetGameObject()->Name());
        return out;
    }

    // scene and physics are initialised from engine, so it has to stay declared before them.
    Engine engine{7};
    Scene* scene = engine.CreateScene("Physics");
    PhysicsWorld& physics = engine.Physics();
    std::vector<std::string> heard;
};

}  // namespace

// ---- trigger enters ----

TEST_F(PhysicsTest, EnterFiresOncePerOverlapStartOnBothSidesAndAgainAfterSeparation) {
    // The radii are 1 and 0.5, so the two meet when their centres are closer than 1.5: the
    // distances 0.8 and 1.2 below overlap, 5 does not.
    GameObject* pickup = Make("Pickup", {0, 0});
    AddCircle(pickup, 1.0f, true);
    Listen(pickup);
    Listen(pickup);  // a second component on the same object hears it too
    GameObject* fish = Fish("Fish", {-5, 0});

    Step(3);
    EXPECT_TRUE(heard.empty());

    fish->GetTransform().SetPosition({0.8f, 0, 0});  // moved by code: the body follows
    Step();
    // Three lines from one overlap: one for each of the two listeners on the pickup, then the
    // fish's own.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"Pickup hears Fish", "Pickup hears Fish", "Fish hears Pickup"}));
    Step(20);
    EXPECT_EQ(heard.size(), 3u) << "an overlap that goes on reports nothing more";

    fish->GetTransform().SetPosition({5, 0, 0});
    Step(2);
    fish->GetTransform().SetPosition({0, 1.2f, 0});
    Step();
    EXPECT_EQ(Count("Fish hears Pickup"), 2u) << "a new overlap after separating reports again";
    EXPECT_EQ(Count("Pickup hears Fish"), 4u);
}

TEST_F(PhysicsTest, BodySwimmingThroughTriggerByVelocityEntersOnce) {
    GameObject* pickup = Make("Pickup", {0, 0});
    AddBox(pickup, {1, 4}, true);
    Listen(pickup);
    GameObject* fish = Fish("Fish", {-4, 0});
    fish->AddComponent<Pusher>()->velocity = {5, 0};
    // Unhindered, the fish gets to about -4 + 5 * 2 = 6. Stopped by the box, whose near face is at
    // -0.5, it would stay near -1.
    engine.RunFrames(120);  // 2 s: well through and out the other side
    EXPECT_GT(fish->GetTransform().Position().x, 4.0f) << "a trigger never blocks";
    EXPECT_EQ(heard, (std::vector<std::string>{"Pickup hears Fish", "Fish hears Pickup"}));
}

TEST_F(PhysicsTest, TriggerPairsReportOnceEachInCreationOrder) {
    // Created in an order unrelated to their places, so no spatial order can pass for it.
    // Solid and static, so only the blade's own pass finds them.
    const std::vector<std::pair<std::string, Vec2>> rocks = {
        {"P0", {0.3f, 0.2f}},   {"P1", {-0.4f, -0.1f}}, {"P2", {0.1f, -0.4f}}, {"P3", {-0.2f, 0.35f}},
        {"P4", {0.45f, -0.2f}}, {"P5", {-0.1f, 0.1f}},  {"P6", {0.0f, 0.5f}},  {"P7", {-0.5f, 0.3f}}};
    // The furthest rock, P7, lies 0.58 from the origin, within the 0.3 + 0.5 at which it meets the
    // blade, so one jump there overlaps all eight.
    for (auto& [name, at] : rocks) AddCircle(Make(name, at), 0.3f, false);
    GameObject* blade = Make("Blade", {20, 0});
    blade->AddComponent<Rigidbody2D>();
    AddCircle(blade, 0.5f, true);  // trigger against triggers
    Listen(blade);
    // A step with the blade far off puts it in the world before it jumps, so all eight overlaps
    // begin in the same step and their reporting order can be compared.
    Step();
    blade->GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"Blade hears P0", "Blade hears P1", "Blade hears P2",
                                               "Blade hears P3", "Blade hears P4", "Blade hears P5",
                                               "Blade hears P6", "Blade hears P7"}));
}

TEST_F(PhysicsTest, OneBodyNeverTriggersItselfAndTwoStaticShapesNeverReport) {
    GameObject* bot = Fish("Bot", {0, 0});
    // The sensor has no body of its own and belongs to Bot's. It covers Bot's solid circle
    // completely, yet shapes of one body do not count as a pair.
    GameObject* sensor = Make("Sensor", {0, 0}, bot);
    AddCircle(sensor, 3.0f, true);
    Listen(sensor);
    GameObject* wallA = Make("WallA", {10, 0});
    AddBox(wallA, {2, 2}, true);
    Listen(wallA);
    GameObject* wallB = Make("WallB", {10.5f, 0});
    // WallA spans x from 9 to 11 and WallB from 9.5 to 11.5, so they overlap and one is a trigger;
    // what keeps them silent is that neither has a body.
    AddBox(wallB, {2, 2}, false);
    Listen(wallB);
    Step(5);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(sensor->GetComponent<Collider2D>()->AttachedRigidbody(), bot->GetComponent<Rigidbody2D>());

    // At 2.5 the newcomer's 0.5 circle is inside the sensor's reach of 3 but clear of Bot's own
    // circle, which ends at 0.5. Bot gets no line though it has a listener: an enter goes to the
    // collider's object, not to the body above it.
    Fish("Other", {0, 2.5f});
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"Sensor hears Other", "Other hears Sensor"}));
}

TEST_F(PhysicsTest, KinematicBodyMeetsStaticTrigger) {
    GameObject* mine = Make("Mine", {3, 0});
    AddCircle(mine, 0.5f, true);
    Listen(mine);
    GameObject* monster = Make("Monster", {0, 0});
    auto* rb = monster->AddComponent<Rigidbody2D>();
    rb->SetKinematic(true);
    AddCircle(monster, 1.0f, true);
    for (int i = 1; i <= 10; ++i) {
        // Moves 0.5 a step. The shapes meet from x = 1.5, where the centres are 0.5 + 1 apart, and
        // part again after 4.5, so the run goes in and out once.
        rb->MovePosition({0.5f * static_cast<float>(i), 0});
        Step();
    }
    EXPECT_NEAR(monster->GetTransform().Position().x, 5.0f, 1e-3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Mine hears Monster"}));
}

TEST_F(PhysicsTest, LayerMatrixFiltersTriggersAndSolidsAndLayerChangesApply) {
    constexpr int MODEL = 8, WEAPON = 9, TERRAIN = 10;
    physics.SetLayerCollision(MODEL, WEAPON, false);
    EXPECT_FALSE(physics.GetLayerCollision(WEAPON, MODEL)) << "the matrix is symmetric";
    EXPECT_TRUE(physics.GetLayerCollision(MODEL, TERRAIN));
    // Given with the layers the other way round; the ghost at the end depends on it to pass the
    // wall.
    physics.SetLayerCollision(TERRAIN, MODEL, false);

    GameObject* blade = Make("Blade", {0, 0});
    blade->SetLayer(WEAPON);
    AddCircle(blade, 1.0f, true);
    Listen(blade);
    // Overlaps the blade from the start, so it is the layers alone that keep the pair quiet.
    GameObject* fish = Fish("Fish", {0.5f, 0});
    fish->SetLayer(MODEL);
    Step(3);
    EXPECT_TRUE(heard.empty());

    // Nothing moves here; the layer change alone has to start the overlap.
    fish->SetLayer(TERRAIN);  // a layer that meets blades
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"Blade hears Fish", "Fish hears Blade"}));

    // Solid contacts follow the same matrix: a fish on MODEL swims through a TERRAIN wall.
    GameObject* wall = Make("Wall", {3, 0});
    wall->SetLayer(TERRAIN);
    AddBox(wall, {1, 10}, false);
    GameObject* ghost = Fish("Ghost", {0, 0});
    ghost->SetLayer(MODEL);
    ghost->AddComponent<Pusher>()->velocity = {5, 0};
    // 90 frames are 1.5 seconds, or 7.5 units at speed 5. If the wall held it, with its near face
    // at 2.5, the ghost would stop at 2.
    engine.RunFrames(90);
    EXPECT_GT(ghost->GetTransform().Position().x, 5.0f);
}

TEST_F(PhysicsTest, SlowApproachStillEntersWhenTheShapesFinallyTouch) {
    GameObject* pickup = Make("Pickup", {0, 0});
    AddCircle(pickup, 1.0f, true);
    Listen(pickup);
    GameObject* fish = Fish("Fish", {1.52f, 0});  // a 0.02 gap
    Step(3);
    EXPECT_TRUE(heard.empty());
    // The gap of 0.02 closes by 0.005 a step, so contact comes after about four steps; the limit
    // of ten ends the loop if no report comes.
    for (int i = 0; i < 10 && heard.empty(); ++i) {
        fish->GetTransform().SetPosition(fish->GetTransform().Position() - Vec3{0.005f, 0, 0});
        Step();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Pickup hears Fish", "Fish hears Pickup"}));
    // A report one step early would leave x at about 1.505, and one two steps late at about 1.49,
    // so the two bounds pin it to the touch itself.
    EXPECT_LE(fish->GetTransform().Position().x, 1.5f + 1e-5f);
    EXPECT_GT(fish->GetTransform().Position().x, 1.49f) << "reported the step they touched";
}

TEST_F(PhysicsTest, ChangesThatLetALyingPairReportStartAnOverlap) {
    // A rock and a shell lying on each other in a way that cannot report (two solids; two static
    // shapes), until a change that moves neither of them makes the pair one that can.
    struct Case {
        const char* name;
        bool rockIsTrigger;
        bool shellHasBody;  // kinematic, so solid contacts do not push it off the rock
        std::function<void(GameObject* shell)> change;
    };
    const std::vector<Case> cases = {
        {"a solid turns into a trigger", false, true,
         [](GameObject* s) { s->GetComponent<Collider2D>()->SetIsTrigger(true); }},
        {"a static shape gets a body", true, false, [](GameObject* s) { s->AddComponent<Rigidbody2D>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local(5);
        Scene* s = local.CreateScene("Case");
        std::vector<std::string> log;
        GameObject* rock = s->CreateGameObject("Rock");
        auto* box = rock->AddComponent<BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetIsTrigger(c.rockIsTrigger);
        rock->AddComponent<Listener>()->log = &log;
        GameObject* shell = s->CreateGameObject("Shell");
        shell->GetTransform().SetPosition({1.2f, 0, 0});
        if (c.shellHasBody) shell->AddComponent<Rigidbody2D>()->SetKinematic(true);
        shell->AddComponent<CircleCollider2D>();
        for (int i = 0; i < 3; ++i) local.Tick(0.02f);
        // Shows that the pair lies there unreported first, so the single line expected later has
        // to come from the change.
        ASSERT_TRUE(log.empty());
        c.change(shell);
        local.Tick(0.02f);
        EXPECT_EQ(log, (std::vector<std::string>{"Rock hears Shell"}));
    }
}

// ---- handlers changing the world ----

TEST_F(PhysicsTest, HandlersMayDestroyOrDisableEitherSide) {
    GameObject* sushi = Make("Sushi", {0, 0});
    AddCircle(sushi, 2.0f, true);
    Listener* eat = Listen(sushi);
    // The sushi destroys itself and the eater it meets first; it switches the next one off.
    int calls = 0;
    // Runs inside the sushi's own handler, before the other side is told. Call 1 is A and call 2
    // is B; from the third call on it does nothing, so C is reported on both sides.
    eat->hook = [&](Listener& self, Collider2D* other) {
        if (++calls == 1) {
            engine.Destroy(self.GetGameObject());
            engine.Destroy(other->GetGameObject());
        } else if (calls == 2) {
            other->GetGameObject()->SetActive(false);
        }
    };
    GameObject* a = Fish("A", {20, 0});
    GameObject* b = Fish("B", {20, 3});
    GameObject* c = Fish("C", {20, 6});
    // A Ref becomes false once its object is destroyed, which a raw pointer cannot show.
    Ref<GameObject> refA(a), refB(b), refC(c), refSushi(sushi);
    Step();
    // Each fish is 1 from the sushi's centre, well within 2 + 0.5, but at least 1.41 from the
    // other fish, so the solid circles do not push each other.
    a->GetTransform().SetPosition({1, 0, 0});
    b->GetTransform().SetPosition({0, 1, 0});
    c->GetTransform().SetPosition({-1, 0, 0});
    Step();
    // Destroyed objects still hear the rest of this delivery; a switched-off one hears nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"Sushi hears A", "A hears Sushi", "Sushi hears B",
                                               "Sushi hears C", "C hears Sushi"}));
    EXPECT_FALSE(refA) << "gone at the end of the frame";
    EXPECT_FALSE(refSushi);
    ASSERT_TRUE(refB);
    EXPECT_EQ(physics.ColliderCount(), 1u) << "only C's collider is left in the world";
    heard.clear();
    Step(3);
    EXPECT_TRUE(heard.empty());
    b->SetActive(true);
    Step();
    EXPECT_TRUE(heard.empty()) << "the sushi is gone";
}

TEST_F(PhysicsTest, DisabledColliderReportsNothingAndReenablingStartsAnOverlap) {
    GameObject* pickup = Make("Pickup", {0, 0});
    auto* trigger = AddCircle(pickup, 1.0f, true);
    Listen(pickup);
    Fish("Fish", {0.2f, 0});
    trigger->SetEnabled(false);
    Step(3);
    EXPECT_TRUE(heard.empty());
    // A disabled collider is gone from queries as well as from reports; the query point lies
    // inside both circles.
    EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"Fish"}));
    trigger->SetEnabled(true);
    Step();
    EXPECT_EQ(heard.size(), 2u);
    // Off and on again with no step between still ends the old overlap, so both sides report once
    // more.
    pickup->SetActive(false);
    pickup->SetActive(true);
    Step();
    EXPECT_EQ(heard.size(), 4u) << "coming back while overlapping is a new overlap";
}

// ---- transforms and fixtures ----

struct RebuildCase {
    const char* name;
    // A change has to rebuild the shape and still leave it overlapping the pickup, since the loop
    // below checks both. holder carries the body, and model, its child, carries the collider.
    std::function<void(GameObject* holder, GameObject* model)> change;
};

TEST_F(PhysicsTest, ShapeRebuildsWhileOverlappingDoNotEnterAgain) {
    const std::vector<RebuildCase> cases = {
        {"scale",
         [](GameObject* h, GameObject*) {
             h->GetTransform().SetLocalScale({1.6f, 1.6f, 1});
         }},
        {"mirror",
         [](GameObject*, GameObject* m) {
             // Flips the box's offset from 0.1 to -0.1, which is still over the pickup.
             m->GetTransform().SetLocalScale({-1, 1, 1});
         }},
        {"offset",
         [](GameObject*, GameObject* m) {
             m->GetComponent<Collider2D>()->SetOffset({0.3f, 0.1f});
         }},
        {"rotation", [](GameObject*, GameObject* m) { m->GetTransform().SetLocalRotation(90); }},
        {"local position",
         [](GameObject*, GameObject* m) {
             m->GetTransform().SetLocalPosition({0.2f, 0, 0});
         }},
        {"box size",
         [](GameObject*, GameObject* m) {
             static_cast<BoxCollider2D*>(m->GetComponent<Collider2D>())->SetSize({0.8f, 1.2f});
         }},
        {"trigger flag",
         [](GameObject*, GameObject* m) { m->GetComponent<Collider2D>()->SetIsTrigger(true); }},
        {"re-parented to another body",
         [](GameObject* h, GameObject* m) {
             GameObject* other = h->GetScene()->CreateGameObject("Other");
             // The collider passes from Holder's body to this new one, but the two colliders that
             // overlap stay the same, so no new overlap begins.
             other->AddComponent<Rigidbody2D>();
             m->SetParent(other);
         }},
        {"body switched off",
         [](GameObject* h, GameObject*) { h->GetComponent<Rigidbody2D>()->SetEnabled(false); }},
    };
    for (const RebuildCase& rc : cases) {
        SCOPED_TRACE(rc.name);
        Engine local(3);
        Scene* s = local.CreateScene("Case");
        std::vector<std::string> log;
        GameObject* pickup = s->CreateGameObject("Pickup");
        pickup->AddComponent<Rigidbody2D>()->SetKinematic(true);  // so a static model still meets it
        pickup->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        pickup->AddComponent<Listener>()->log = &log;
        GameObject* holder = s->CreateGameObject("Holder");
        holder->GetTransform().SetPosition({0.5f, 0, 0});
        holder->AddComponent<Rigidbody2D>();
        GameObject* model = s->CreateGameObject("Model", holder);
        model->AddComponent<BoxCollider2D>()->SetOffset({0.1f, 0});
        local.Tick(0.02f);
        ASSERT_EQ(log.size(), 1u);
        // Taken after the first step has built everything. The quiet step that follows must not
        // add to it, so a later rise comes from the case.
        const int64_t builds = local.Physics().Stats()._fixtureBuilds;
        local.Tick(0.02f);
        EXPECT_EQ(local.Physics().Stats()._fixtureBuilds, builds) << "nothing changed, nothing rebuilt";

        rc.change(holder, model);
        for (int i = 0; i < 5; ++i) local.Tick(0.02f);
        EXPECT_GT(local.Physics().Stats()._fixtureBuilds, builds) << "the change rebuilt the shape";
        EXPECT_EQ(log.size(), 1u) << "the overlap went on, so no second enter";
    }
}

TEST_F(PhysicsTest, SyncOnlyPushesTransformsThatCodeChanged) {
    std::vector<GameObject*> fish;
    for (int i = 0; i < 10; ++i) {
        // 3 apart with a radius of 0.5, the fish do not touch, and the first one drifts only about
        // a quarter of a unit in the 13 steps.
        GameObject* f = Fish(std::string("F").append(std::to_string(i)), {static_cast<float>(i) * 3, 0});
        fish.push_back(f);
    }
    GameObject* parent = Make("Parent", {0, 10});
    GameObject* follower = Make("Follower", {0, 10}, parent);  // on its parent's origin
    AddCircle(follower, 0.5f, true);
    fish[0]->AddComponent<Pusher>()->velocity = {1, 0};
    Step(2);
    // The baselines come after two steps, once everything newly made has reached the world.
    const int64_t moves = physics.Stats()._bodyMoves;
    const int64_t builds = physics.Stats()._fixtureBuilds;
    Step(10);
    EXPECT_EQ(physics.Stats()._bodyMoves, moves) << "bodies moving by velocity are not pushed back";
    EXPECT_EQ(physics.Stats()._fixtureBuilds, builds);

    fish[3]->GetTransform().SetPosition({9, 1, 0});
    parent->GetTransform().SetPosition({4, 4, 0});  // a static shape follows its parent
    parent->GetTransform().SetLocalRotation(30);
    Step();
    // One for the fourth fish and one for the follower: the two changes to the parent are pushed
    // as a single move, and the parent itself has no shape.
    EXPECT_EQ(physics.Stats()._bodyMoves, moves + 2);
    EXPECT_EQ(physics.Stats()._fixtureBuilds, builds) << "moving and turning need no new shapes";
    EXPECT_EQ(Names(physics.OverlapCircleAll({4, 4}, 0.1f)), (std::vector<std::string>{"Follower"}));
}

TEST_F(PhysicsTest, ASolidShapeTurningUnderItsBodyIsReshapedInPlaceAndCollidesAsItIsNow) {
    // A fish whose long, thin body part turns under the moving body, swimming into a wall at x = 5.
    GameObject* wall = Make("Wall", {5.5f, 0});
    AddBox(wall, {1, 20}, false);
    GameObject* fish = Make("Fish", {0, 0});
    fish->AddComponent<Rigidbody2D>();
    fish->AddComponent<Pusher>()->velocity = {4, 0};
    GameObject* part = Make("Part", {0, 0}, fish);
    AddBox(part, {2, 0.2f}, false);  // reaches 1 ahead lying along x, 0.1 standing across
    Step(2);
    const PhysicsStats before = physics.Stats();
    for (int i = 0; i < 80; ++i) {
        // Swapping between 89 and 90 degrees changes the shape in each of the 80 steps, hence the
        // 80 builds below, while the part keeps standing across.
        part->GetTransform().SetLocalRotation(i % 2 ? 90.0f : 89.0f);
        Step();
    }
    EXPECT_EQ(physics.Stats()._fixtureBuilds - before._fixtureBuilds, 80);
    EXPECT_EQ(physics.Stats()._fixtureReshapes - before._fixtureReshapes, 80) << "no fixture made anew";
    // 80 steps are 1.6 seconds, or 6.4 units at speed 4, enough to arrive at the wall's face at x
    // = 5.
    EXPECT_NEAR(fish->GetTransform().Position().x, 4.9f, 0.05f) << "stands across: stops 0.1 short";
    // Lying along x again, the wall pushes it back out to 1 short.
    part->GetTransform().SetLocalRotation(0);
    // The pusher keeps driving the fish at the wall, so it rests where the part's front, 1 ahead,
    // touches the face.
    Step(60);
    EXPECT_NEAR(fish->GetTransform().Position().x, 4.0f, 0.05f);
    // The point nearest to a far point straight ahead is the part's front edge: 4 + 1 = 5.
    EXPECT_NEAR(part->GetComponent<Collider2D>()->ClosestPoint({10, 0}).x, 5.0f, 0.05f);
}

TEST_F(PhysicsTest, ColliderFindsItsBodyWhenBodiesComeAndGo) {
    GameObject* root = Make("Root", {0, 0});
    GameObject* child = Make("Child", {1, 0}, root);
    auto* col = AddCircle(child, 0.5f, false);
    EXPECT_EQ(col->AttachedRigidbody(), nullptr);
    auto* rb = root->AddComponent<Rigidbody2D>();
    EXPECT_EQ(col->AttachedRigidbody(), rb) << "a body added above takes the collider";
    rb->SetVelocity({2, 0});
    Step(10);
    // Ten steps of 0.02 at speed 2 carry the root, and the child with it, 0.4 to the right.
    EXPECT_NEAR(child->GetTransform().Position().x, 1.0f + 2.0f * 0.2f, 1e-4f);
    EXPECT_EQ(Names(physics.OverlapCircleAll({1.4f, 0}, 0.1f)), (std::vector<std::string>{"Child"}));

    rb->SetEnabled(false);
    EXPECT_EQ(col->AttachedRigidbody(), nullptr);
    Step(5);
    EXPECT_NEAR(child->GetTransform().Position().x, 1.4f, 1e-4f) << "static now: it stays put";
    EXPECT_EQ(Names(physics.OverlapCircleAll({1.4f, 0}, 0.1f)), (std::vector<std::string>{"Child"}));
    // A switched-off body is not counted, while its collider stays in the world as a static shape.
    EXPECT_EQ(physics.BodyCount(), 0u);
    rb->SetEnabled(true);
    EXPECT_EQ(physics.BodyCount(), 1u);
    EXPECT_EQ(col->AttachedRigidbody(), rb);
    EXPECT_EQ(rb->Velocity(), (Vec2{2, 0})) << "the velocity survives the body being switched off";
}

TEST_F(PhysicsTest, CopiesGetTheirOwnBodiesAndShapes) {
    GameObject* proto = Fish("Proto", {0, 0});
    proto->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    GameObject* sensor = Make("Sensor", {0, 0}, proto);
    AddCircle(sensor, 2.0f, true);
    // Made after the velocity and the sensor are set, so both are copied; the 0.2 travelled below
    // is the copied velocity of 1 over ten steps.
    GameObject* copy = engine.Instantiate(*proto);
    copy->GetTransform().SetPosition({0, 10, 0});
    ASSERT_NE(copy->GetComponent<Rigidbody2D>(), proto->GetComponent<Rigidbody2D>());
    auto* copySensor = copy->FindChild("Sensor")->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(copySensor->Radius(), 2.0f);
    EXPECT_TRUE(copySensor->IsTrigger());
    // The copied sensor has to find the body in its own tree, not Proto's.
    EXPECT_EQ(copySensor->AttachedRigidbody(), copy->GetComponent<Rigidbody2D>());
    Step(10);
    EXPECT_NEAR(copy->GetTransform().Position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(copy->GetTransform().Position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(proto->GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_EQ(physics.BodyCount(), 2u);
}

// ---- queries ----

TEST_F(PhysicsTest, OverlapCircleFindsExactlyTheShapesItMeetsByLayerInCreationOrder) {
    constexpr int WEAPON = 9;
    AddCircle(Make("Touching", {3, 0}), 1.0f, false);  // distance 3 = 2 + 1: touching counts
    AddCircle(Make("JustOut", {-3.01f, 0}), 1.0f, true);
    // Its nearest corner, {1.7, 1.7}, is 2.40 from the centre, outside the radius of 2.
    AddBox(Make("BoxCornerOut", {2.2f, 2.2f}), {1, 1},
           true);  // its box of bounds meets the circle, its shape does not
    AddBox(Make("BoxEdgeIn", {0, -2.4f}), {1, 1}, false);
    GameObject* scaled = Make("Scaled", {0, 4.5f});
    scaled->GetTransform().SetLocalScale({2, 0.5f, 1});  // radius 0.5 * max(|2|, |0.5|) = 1
    AddCircle(scaled, 0.5f, false);
    GameObject* blade = Make("Blade", {0.5f, 0.5f});
    blade->SetLayer(WEAPON);
    AddCircle(blade, 0.2f, true);
    GameObject* hidden = Make("Hidden", {0, 0});
    AddCircle(hidden, 1.0f, false);
    hidden->SetActive(false);
    auto* off = AddCircle(Make("Off", {0, 0}), 1.0f, false);
    off->SetEnabled(false);

    EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 2.0f)),
              (std::vector<std::string>{"Touching", "BoxEdgeIn", "Blade"}));
    // The mask holds one bit for each layer to look at; inverting a single bit looks at all the
    // others.
    EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 2.0f, ~PhysicsWorld::LayerBit(WEAPON))),
              (std::vector<std::string>{"Touching", "BoxEdgeIn"}));
    EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 2.0f, PhysicsWorld::LayerBit(WEAPON))),
              (std::vector<std::string>{"Blade"}));
    // The centres are 1.9 apart and the radii add up to 0.95 + 1 = 1.95, so this finds the circle
    // only if the larger scale factor is used.
    EXPECT_EQ(Names(physics.OverlapCircleAll({0, 2.6f}, 0.95f)), (std::vector<std::string>{"Scaled"}));
    ASSERT_NE(physics.OverlapCircle({0, 0}, 2.0f), nullptr);
    EXPECT_EQ(physics.OverlapCircle({0, 0}, 2.0f)->GetGameObject()->Name(), "Touching");
    EXPECT_EQ(physics.OverlapCircle({50, 50}, 2.0f), nullptr);
}

TEST_F(PhysicsTest, OverlapCircleSeesTransformsMovedSinceTheLastStep) {
    GameObject* fish = Fish("Fish", {0, 0});
    GameObject* pickup = Make("Pickup", {0, 0});
    AddCircle(pickup, 0.5f, true);
    Step();
    fish->GetTransform().SetPosition({10, 0, 0});
    pickup->GetTransform().SetPosition({-10, 0, 0});
    // Scaled, the pickup has a radius of 1.5 and reaches to x = -11.5. The query at -11.4 finds it
    // only if the new scale is seen along with the new place.
    pickup->GetTransform().SetLocalScale({3, 3, 1});
    EXPECT_EQ(Names(physics.OverlapCircleAll({10, 0}, 0.1f)), (std::vector<std::string>{"Fish"}));
    EXPECT_EQ(Names(physics.OverlapCircleAll({-11.4f, 0}, 0.05f)), (std::vector<std::string>{"Pickup"}));
    EXPECT_TRUE(physics.OverlapCircleAll({0, 0}, 0.4f).empty());
}

TEST_F(PhysicsTest, ClosestPointAndBoundsFollowShapeAndTransform) {
    GameObject* ball = Make("Ball", {2, 1});
    auto* circle = AddCircle(ball, 1.0f, false);
    circle->SetOffset({1, 0});
    ball->GetTransform().SetLocalScale({2, 2, 1});  // centre (4, 1), radius 2

    GameObject* crate = Make("Crate", {0, 0});
    crate->GetTransform().SetLocalRotation(90);
    auto* box = AddBox(crate, {4, 2}, false);  // turned: 2 wide, 4 tall

    struct Case {
        Collider2D* col;
        Vec2 point, expected;
    };
    // After the turn the box reaches 1 sideways and 2 up and down from its centre, so {3, 5} is
    // clamped to the corner {1, 2}.
    const std::vector<Case> cases = {
        {circle, {10, 1}, {6, 1}},  // outside: on the rim towards the point
        {circle, {4, 4}, {4, 3}},
        {circle, {4.5f, 1.5f}, {4.5f, 1.5f}},  // inside: the point itself
        {box, {5, 0}, {1, 0}},                 // side
        {box, {3, 5}, {1, 2}},                 // corner
        {box, {0.5f, -1.5f}, {0.5f, -1.5f}},
    };
    for (const Case& c : cases) {
        const Vec2 p = c.col->ClosestPoint(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.point.x << "," << c.point.y;
    }
    const Bounds2D b = box->Bounds();
    EXPECT_NEAR(b.min.x, -1, 1e-4f);
    EXPECT_NEAR(b.max.y, 2, 1e-4f);
    EXPECT_NEAR(circle->Bounds().Center().x, 4, 1e-4f);
    EXPECT_NEAR(circle->Bounds().Size().y, 4, 1e-4f);
}

// ---- motion ----

TEST_F(PhysicsTest, VelocityMovesBodyByVelocityTimesTimeAndNothingAtTimeScaleZero) {
    GameObject* fish = Fish("Fish", {1, 2});
    GameObject* drone = Make("Drone", {0, 0});
    auto* kin = drone->AddComponent<Rigidbody2D>();
    kin->SetKinematic(true);
    kin->SetVelocity({0, -1});
    auto* rb = fish->GetComponent<Rigidbody2D>();
    rb->SetVelocity({3, -2});
    const int64_t before = engine.FixedStepsRun();
    engine.RunFrames(60);
    // Worked out from the steps really run, since 60 frames need not hold exactly 50 of them; the
    // tolerance below allows for one step.
    const float t = static_cast<float>(engine.FixedStepsRun() - before) * Time::FixedDeltaTime();
    EXPECT_NEAR(t, 1.0f, 0.021f);
    EXPECT_NEAR(fish->GetTransform().Position().x, 1 + 3 * t, 1e-4f);
    EXPECT_NEAR(fish->GetTransform().Position().y, 2 - 2 * t, 1e-4f);
    EXPECT_NEAR(drone->GetTransform().Position().y, -t, 1e-4f);
    EXPECT_EQ(rb->Velocity(), (Vec2{3, -2}));

    Time::SetTimeScale(0);
    const Vec3 frozen = fish->GetTransform().Position();
    engine.RunFrames(30);
    physics.OverlapCircleAll({0, 0}, 1);  // queries sync but never step
    EXPECT_EQ(fish->GetTransform().Position(), frozen);
}

TEST_F(PhysicsTest, SolidBodyIsStoppedByStaticBoxAndTeleportsThroughIt) {
    GameObject* wall = Make("Wall", {3, 0});
    AddBox(wall, {1, 10}, false);  // left face at x = 2.5
    GameObject* fish = Fish("Fish", {0, 0});
    fish->AddComponent<Pusher>()->velocity = {5, 0};
    // At speed 5 two seconds would take the fish to x = 10, so ending near 2 means the wall held.
    engine.RunFrames(120);
    const float x = fish->GetTransform().Position().x;
    EXPECT_LT(x, 2.0f + 0.02f) << "radius 0.5 against the face at 2.5";
    EXPECT_GT(x, 1.95f);
    EXPECT_TRUE(heard.empty()) << "solid contacts are not trigger enters";

    // The transform follows at once, with no step between. From 6 the fish is past the wall, and
    // half a second at speed 5 takes it to about 8.5.
    fish->GetComponent<Rigidbody2D>()->SetPosition({6, 0});
    EXPECT_NEAR(fish->GetTransform().Position().x, 6.0f, 1e-6f);
    engine.RunFrames(30);
    EXPECT_GT(fish->GetTransform().Position().x, 7.5f);
}

// The world's friction: none until the game sets one, and a new value reaches shapes built already
// and contacts under way. A fish steered into a wall at a slant slides along it as freely as the
// friction lets it.
TEST_F(PhysicsTest, FrictionSlowsASlideAlongAWallAndReachesShapesBuiltAlready) {
    EXPECT_EQ(physics.Friction(), 0.0f);
    GameObject* wall = Make("Wall", {3, 0});
    AddBox(wall, {1, 100}, false);
    GameObject* fish = Fish("Fish", {1.9f, 0});
    fish->AddComponent<Pusher>()->velocity = {5, 2};
    auto slide = [&] {
        const float from = fish->GetTransform().Position().y;
        Step(50);  // one second against the wall
        return fish->GetTransform().Position().y - from;
    };
    // The result is dropped: this second includes the last 0.1 up to the wall, and the later ones
    // like it the settling after a change of friction.
    slide();
    EXPECT_NEAR(slide(), 2.0f, 0.02f) << "no friction: the full 2 units a second";
    physics.SetFriction(0.2f);
    slide();
    EXPECT_NEAR(slide(), 1.0f, 0.05f)
        << "0.2 of the 5 units a second pressing on the wall comes off the slide";
    physics.SetFriction(0);
    slide();
    EXPECT_NEAR(slide(), 2.0f, 0.02f);

    LogCapture capture;
    Log::SetQuiet(true);
    physics.SetFriction(-1);
    physics.SetFriction(std::nanf(""));
    // Both values are refused, so the 0 set above stays.
    EXPECT_EQ(physics.Friction(), 0.0f);
    EXPECT_EQ(capture.Count("is no friction"), 2u);
}

// ---- bad input ----

TEST_F(PhysicsTest, BadValuesAreLoggedAndHarmless) {
    LogCapture capture;
    Log::SetQuiet(true);
    GameObject* fish = Fish("Fish", {0, 0});
    auto* rb = fish->GetComponent<Rigidbody2D>();
    auto* circle = fish->GetComponent<CircleCollider2D>();
    circle->SetRadius(-2);
    EXPECT_EQ(circle->Radius(), 0.0f);
    circle->SetRadius(std::nanf(""));
    EXPECT_EQ(circle->Radius(), 0.0f);
    // The y of 1 is refused along with the bad x, and the velocity stays zero as a whole.
    rb->SetVelocity({std::nanf(""), 1});
    EXPECT_EQ(rb->Velocity(), (Vec2{0, 0}));
    auto* box = AddBox(Make("Box", {5, 5}), {-2, 3}, false);
    EXPECT_EQ(box->Size(), (Vec2{2, 3}));
    EXPECT_TRUE(physics.OverlapCircleAll({0, 0}, -1).empty());
    EXPECT_TRUE(physics.OverlapCircleAll({std::nanf(""), 0}, 1).empty());
    // Layers run from 0 to 31; asking about a layer outside that range gives false.
    physics.SetLayerCollision(40, 1, false);
    EXPECT_FALSE(physics.GetLayerCollision(-1, 1));
    fish->SetLayer(77);
    // Stays in place for the three steps below, yet only one message may come of it.
    fish->GetTransform().SetPosition({std::nanf(""), 0, 0});
    GameObject* flat = Make("Flat", {8, 8});
    // A zero x scale leaves the box without width; the query at the end still has to find it.
    flat->GetTransform().SetLocalScale({0, 1, 1});
    AddBox(flat, {1, 1}, true);
    Step(3);
    EXPECT_GE(capture.Count("radius"), 2u);
    EXPECT_TRUE(capture.Contains("velocity is not a number"));
    EXPECT_TRUE(capture.Contains("negative size"));
    EXPECT_TRUE(capture.Contains("do not make a circle"));
    EXPECT_TRUE(capture.Contains("must lie in 0..31"));
    EXPECT_TRUE(capture.Contains("layer 77"));
    EXPECT_EQ(capture.Count("invalid position"), 1u) << "said once, not every step";
    EXPECT_EQ(Names(physics.OverlapCircleAll({8, 8}, 0.01f)), (std::vector<std::string>{"Flat"}))
        << "a flattened box still marks its spot";
    Log::SetQuiet(false);
}
