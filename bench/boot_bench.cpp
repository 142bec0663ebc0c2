// Boot: every template and sprite catalogue loaded the way the boot step loads them (all weapon
// families and levels, fish skins, bosses, trails and the single effect templates, with the skins'
// and trails' pictures listed), from the shipped content.
//
// Cold: a fresh engine and scene, and the resource lookups forgotten (as in a new process; the
// operating system's file cache stays warm, as it does for a second launch). Warm: the catalogues
// loaded again into the same engine with every lookup already cached.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "arena/templates/Catalogues.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace {

using Clock = std::chrono::steady_clock;

struct CatalogueFigures {
    size_t templates = 0;  // objects under the template holder, children included
    size_t weapons = 0;    // weapon templates over all families and levels
    size_t fishes = 0;
    size_t bosses = 0;
    size_t trails = 0;
};

size_t CountTree(const engine::GameObject* o) {
    size_t n = 1;
    for (const engine::GameObject* c : o->Children()) n += CountTree(c);
    return n;
}

CatalogueFigures Measure(Catalogues& cat) {
    CatalogueFigures f;
    if (engine::GameObject* holder = cat.Holder()) f.templates = CountTree(holder) - 1;
    for (const auto& family : cat._weapons)
        for (const auto& level : family)
            if (level) ++f.weapons;
    f.fishes = cat._playerModels.size();
    f.bosses = cat._bossModels.size();
    f.trails = cat._trailModels.size();
    return f;
}

void Report(benchmark::State& state, const CatalogueFigures& f) {
    state.counters["templates"] = static_cast<double>(f.templates);
    state.counters["weapons"] = static_cast<double>(f.weapons);
    state.counters["fishes"] = static_cast<double>(f.fishes);
    state.counters["bosses"] = static_cast<double>(f.bosses);
    state.counters["trails"] = static_cast<double>(f.trails);
}

void BM_BootCataloguesCold(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    CatalogueFigures figures;
    for (auto _ : state) {
        auto engine = std::make_unique<engine::Engine>(1);
        engine->SetActiveScene(engine->CreateScene("Boot"));
        const auto t0 = Clock::now();
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);  // forgets every lookup
        Catalogues* cat = Catalogues::Instance();
        cat->LoadAll();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        figures = Measure(*cat);
        engine.reset();
    }
    Report(state, figures);
}
BENCHMARK(BM_BootCataloguesCold)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BootCataloguesWarm(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
    engine::Engine engine(1);
    engine.SetActiveScene(engine.CreateScene("Boot"));
    Catalogues* cat = Catalogues::Instance();
    cat->LoadAll();
    engine.RunFrames(1);
    CatalogueFigures figures;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        cat->LoadAll();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        figures = Measure(*cat);
        engine.RunFrames(1);  // the replaced templates go at the end of a frame
    }
    Report(state, figures);
}
BENCHMARK(BM_BootCataloguesWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
