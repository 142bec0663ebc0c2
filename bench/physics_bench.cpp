// Physics step costs at arena-like densities: many trigger bodies swimming about, static shapes
// moved by code every step (followers, tweened pick-ups), and overlap-circle queries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

// About one body per 4 square units, like a crowded arena.
float Side(int count) {
    // The square's area is four times the count, so its side grows with the root: 200 bodies get
    // about 28.3 units and 2000 about 89.4. Density stays the same, which keeps the two sizes
    // comparable.
    return std::sqrt(static_cast<float>(count) * 4.0f);
}

struct Swarm {
    // Must stay declared before scene, whose initializer calls into it; members are built in
    // declaration order.
    Engine engine{11};
    Scene* scene = engine.CreateScene("Bench");
    // Runs parallel to velocities: index i in both means the same fish, so the constructor pushes
    // to both together and Turn relies on equal lengths.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Vec2> velocities;

    static constexpr int MODEL = 8, SENSOR = 11;

    explicit Swarm(int count) {
        Log::SetQuiet(true);
        // As in the arena: sensors look for bodies, not for each other.
        engine.Physics().SetLayerCollision(SENSOR, SENSOR, false);
        RandomGenerator& rnd = engine.GetRandom();
        const float side = Side(count);
        for (int i = 0; i < count; ++i) {
            GameObject* o = scene->CreateGameObject("Fish");
            o->SetLayer(MODEL);
            o->GetTransform().SetPosition({rnd.Range(0.0f, side), rnd.Range(0.0f, side), 0});
            auto* rb = o->AddComponent<Rigidbody2D>();
            auto* body = o->AddComponent<CircleCollider2D>();
            body->SetRadius(0.5f);
            body->SetIsTrigger(true);
            // The sensor is a child of the fish and gets no Rigidbody2D of its own. It sits on its
            // own layer with a radius four times the fish's, so one fish's sensor can cover
            // several neighbours at once.
            GameObject* sensor = scene->CreateGameObject("Sensor", o);
            sensor->SetLayer(SENSOR);
            auto* s = sensor->AddComponent<CircleCollider2D>();
            s->SetRadius(2.0f);
            s->SetIsTrigger(true);
            const Vec2 v{rnd.Range(-4.0f, 4.0f), rnd.Range(-4.0f, 4.0f)};
            rb->SetVelocity(v);
            bodies.push_back(rb);
            velocities.push_back(v);
        }
    }
    // Swim back and forth so the crowd stays together.
    void Turn() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            // The sign is flipped in the stored copy and then written to the body, so the turn
            // does not depend on what stepping did to the body's own velocity.
            velocities[i] = -velocities[i];
            bodies[i]->SetVelocity(velocities[i]);
        }
    }
};

void BM_StepMovingTriggerBodies(benchmark::State& state) {
    Swarm swarm(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = swarm.engine.Physics();
    int steps = 0;
    for (auto _ : state) {
        // A turn comes every 100 steps, or 2 seconds at 0.02 per step. With at most 4 units per
        // second on each axis, a fish drifts no more than about 8 units before heading back.
        if (++steps % 100 == 0) swarm.Turn();
        physics.Step(0.02f);
    }
    // Dividing by the step count makes runs of different lengths comparable; the max keeps the
    // divisor from being zero.
    state.counters["enters/step"] =
        benchmark::Counter(static_cast<double>(physics.Stats()._triggerEnters) / std::max(1, steps));
}
BENCHMARK(BM_StepMovingTriggerBodies)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StepStaticShapesMovedByCode(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(5);
    Scene* scene = engine.CreateScene("Bench");
    const int count = static_cast<int>(state.range(0));
    const float side = Side(count);
    std::vector<GameObject*> objs;
    for (int i = 0; i < count; ++i) {
        GameObject* o = scene->CreateGameObject("Pickup");
        o->GetTransform().SetPosition(
            {engine.GetRandom().Range(0.0f, side), engine.GetRandom().Range(0.0f, side), 0});
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(0.4f);
        c->SetIsTrigger(true);
        objs.push_back(o);
    }
    // A few swimmers so the triggers have something to meet.
    for (int i = 0; i < 14; ++i) {
        GameObject* f = scene->CreateGameObject("Fish");
        f->GetTransform().SetPosition({side * 0.5f, side * 0.5f, 0});
        // Each swimmer leaves the centre at speed 1 in the direction of i radians, so i = 0 goes
        // along (1, 0) and the 14 of them fan out round the circle.
        f->AddComponent<Rigidbody2D>()->SetVelocity(
            {std::cos(static_cast<float>(i)), std::sin(static_cast<float>(i))});
        f->AddComponent<CircleCollider2D>();
    }
    PhysicsWorld& physics = engine.Physics();
    // A cursor into objs that survives from one iteration to the next, so the moves rotate through
    // the pickups. With 200 objects, 20 move per step and each has moved once after 10 steps.
    size_t next = 0;
    for (auto _ : state) {
        // One in ten moves by code this step; the rest stand still and must cost almost nothing.
        for (int k = 0; k < count / 10; ++k) {
            Transform& t = objs[next]->GetTransform();
            // These moves lie inside the timed loop, so the result includes the cost of
            // SetPosition as well as the step that follows.
            t.SetPosition(t.Position() + Vec3{0.01f, 0, 0});
            next = (next + 1) % objs.size();
        }
        physics.Step(0.02f);
    }
}
BENCHMARK(BM_StepStaticShapesMovedByCode)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_OverlapCircleAll(benchmark::State& state) {
    Swarm swarm(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = swarm.engine.Physics();
    // One step runs before timing starts, so its cost is not charged to the queries. The fish do
    // not move after it.
    physics.Step(0.02f);
    const float side = Side(static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        // Sweeps the circle along the middle of the square and wraps at the edge. For 200 bodies,
        // the 17th query lands at 28.9 - 28.3 = 0.6 rather than 1.7, so the second pass tests
        // different spots from the first.
        x = std::fmod(x + 1.7f, side);
        benchmark::DoNotOptimize(physics.OverlapCircleAll({x, side * 0.5f}, 3.0f));
    }
}
BENCHMARK(BM_OverlapCircleAll)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
