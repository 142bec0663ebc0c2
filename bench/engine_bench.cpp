// Engine figures: a scene of objects with colliders ticking at 60 fps, the bus fanning out to many
// subscribers, and one profile write.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/EventManager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/sqlite_preference_store.h"

using namespace engine;

namespace {

class Wanderer : public Component {
public:
    Rigidbody2D* body = nullptr;
    float phase = 0;
    void Start() override { body = GetComponent<Rigidbody2D>(); }
    void Update() override {
        phase += Time::DeltaTime();
        // Both components stay within 3 units per second either way. The 0.7 factor makes the
        // vertical swing slower than the horizontal one, so the path is not a plain circle.
        if (body) body->SetVelocity({std::cos(phase) * 3.0f, std::sin(phase * 0.7f) * 3.0f});
    }
};

void BM_SceneTick(benchmark::State& state) {
    Log::SetQuiet(true);
    Engine engine(1);
    Scene* scene = engine.CreateScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = scene->CreateGameObject("Fish");
        // Rows of 20, 3 units apart: object 45 lands in column 5, row 2, at (15, 6). With a radius
        // of 0.5, no two circles overlap at the start.
        o->GetTransform().SetPosition(
            {static_cast<float>(i % 20) * 3.0f, static_cast<float>(i / 20) * 3.0f, 0});
        o->AddComponent<Rigidbody2D>();
        auto* c = o->AddComponent<CircleCollider2D>(0.5f);
        c->SetIsTrigger(true);
        // Start touches only the body, so a phase set here survives it. A different phase per
        // object keeps the fish from moving in step.
        o->AddComponent<Wanderer>()->phase = static_cast<float>(i);
    }
    // Untimed frames, so one-off work such as Start stays out of the figure.
    engine.RunFrames(5);
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SceneTick)->Arg(200)->Unit(benchmark::kMicrosecond);

// The handler only adds one, so the time measured is nearly all delivery.
class Counter : public Component {
public:
    int hits = 0;
    void OnWin() { ++hits; }
};

void BM_BusDelivery(benchmark::State& state) {
    Engine engine(1);
    Scene* scene = engine.CreateScene("Bench");
    EventManager* bus = EventManager::Instance();
    for (int i = 0; i < state.range(0); ++i)
        bus->onGameWin.Subscribe(scene->CreateGameObject("L")->AddComponent<Counter>(), &Counter::OnWin);
    for (auto _ : state) bus->EmitGameEvent(Config::EVENT_TYPE::GAME_WIN);
    // Counts deliveries, not emits: with 100 subscribers one emit is 100 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BusDelivery)->Arg(100);

void BM_PreferenceWrite(benchmark::State& state) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "bladefin_engine_bench";
    std::filesystem::create_directories(dir);
    SqlitePreferenceStore store(dir / "profile.db");
    int v = 0;
    // The value grows on each pass, so no write repeats the number just stored.
    for (auto _ : state) store.SetInt("UserLevel", ++v);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
