// A running arena match, headless on the null renderer: the cost of one frame with twelve bots, the
// heap allocations a frame makes, the physics step alone over the same bodies (and the frame's cost
// in physics steps), and a whole 90 s match from the first seat to the last sweep.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "arena/fish/Player.h"
#include "arena/match/Match.h"
#include "bench/arena_bench.h"
#include "bench/raw_box2d.h"
#include "core/PlayerInfoManager.h"
#include "engine/physics/physics.h"

// Every operator new in this program counts one allocation (Box2D's own allocator and plain malloc
// are not seen).
namespace {
std::atomic<int64_t> g_allocations{0};

void* CountedAlloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    const std::size_t a = std::max(sizeof(void*), static_cast<std::size_t>(align));
    return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
}
// Out of line, so the compiler never sees a free() meet a new expression.
[[gnu::noinline]] void CountedFree(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = CountedAlignedAlloc(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = CountedAlignedAlloc(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAlignedAlloc(size, align);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    CountedFree(p);
}

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int BOTS = 12;

using Clock = std::chrono::steady_clock;

// The arena scene with a match under way: twelve bots seated, the player's fish shielded for good,
// so the match never ends by a death; the clock is wound back before it can end it. On autopilot
// the player's fish hunts (bots then die and wait 4 s for their replacement); without it, it
// cruises and the arena stays full.
struct RunningMatch : bench::HeadlessArena {
    RunningMatch(uint32_t seed, bool autoplay) : HeadlessArena(seed, autoplay) {
        PlayerInfoManager* roster = PlayerInfoManager::Instance();
        roster->GetBotInfoQueue();
        roster->_currentBotBehaviour.popLimit = BOTS;
        arena->InitArena();
        scene._player->_maxShieldTime = 1e9f;
        scene._player->SetPlayerState(Config::PLAYER_STATE::PROTECTED);
        engine.RunSeconds(8.0);  // every seat taken, the first kills and replacements under way
    }
};

// Our frame of the running match, for the raw Box2D step of the same bodies below.
double g_matchFrameUs = 0;

void BM_MatchFrame(benchmark::State& state) {
    RunningMatch match(3, false);
    int64_t frames = 0, samples = 0, bots = 0, objects = 0, colliders = 0;
    const int64_t steps = match.engine.FixedStepsRun();
    const int64_t enters = match.engine.Physics().Stats()._triggerEnters;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        match.engine.Tick(FRAME);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
        if ((frames & 63) == 0) {
            bots += match.Bots();
            objects += static_cast<int64_t>(match.Objects());
            colliders += static_cast<int64_t>(match.engine.Physics().ColliderCount());
            ++samples;
        }
        if ((frames & 255) == 0) match.KeepClockRunning();
    }
    const double perFrame = static_cast<double>(std::max<int64_t>(1, frames));
    auto mean = [&](int64_t sum, double now) {
        return samples ? static_cast<double>(sum) / static_cast<double>(samples) : now;
    };
    // Averages over the run: pick-ups, remains and event hazards come and go.
    state.counters["bots"] = mean(bots, match.Bots());
    state.counters["objects"] = mean(objects, static_cast<double>(match.Objects()));
    state.counters["colliders"] =
        mean(colliders, static_cast<double>(match.engine.Physics().ColliderCount()));
    state.counters["steps_per_frame"] = static_cast<double>(match.engine.FixedStepsRun() - steps) / perFrame;
    state.counters["enters_per_frame"] =
        static_cast<double>(match.engine.Physics().Stats()._triggerEnters - enters) / perFrame;
    g_matchFrameUs = 1e6 * seconds / perFrame;
    state.counters["frame_us"] = g_matchFrameUs;
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// One step of a plain Box2D world built from the same running match (its bodies, its shapes with
// the triggers as sensors, its layers), and our whole frame over it.
void BM_MatchBox2DStep(benchmark::State& state) {
    RunningMatch match(3, false);
    bench::RawBox2D raw(match.engine);
    for (int i = 0; i < 10; ++i) raw.Step();  // untimed: the first steps find every pair at once
    double seconds = 0;
    const int64_t steps0 = raw.Steps();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        raw.Step();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double steps = static_cast<double>(std::max<int64_t>(1, raw.Steps() - steps0));
    const double stepUs = 1e6 * seconds / steps;
    state.counters["bodies"] = static_cast<double>(raw.Bodies());
    state.counters["fixtures"] = raw.Fixtures();
    state.counters["sensors"] = raw.Sensors();
    state.counters["step_us"] = stepUs;
    if (g_matchFrameUs > 0 && stepUs > 0) state.counters["frame_per_box2d"] = g_matchFrameUs / stepUs;
}
BENCHMARK(BM_MatchBox2DStep)->Unit(benchmark::kMicrosecond);

// Heap allocations per frame of the same running match, over a minute of play: a frame where
// nothing is born or dies should make none. The quiet frames give the median and the 90th
// percentile; the busiest frame (a bot seated, a kill, an arena event) gives the maximum.
constexpr int ALLOCATION_FRAMES = 3600;

void BM_MatchFrameAllocations(benchmark::State& state) {
    RunningMatch match(3, false);
    std::vector<int64_t> perFrame;
    perFrame.reserve(ALLOCATION_FRAMES);
    for (auto _ : state) {
        const int64_t before = g_allocations.load(std::memory_order_relaxed);
        match.engine.Tick(FRAME);
        perFrame.push_back(g_allocations.load(std::memory_order_relaxed) - before);
        if ((perFrame.size() & 255) == 0) match.KeepClockRunning();
    }
    if (perFrame.empty()) return;
    int64_t total = 0, zero = 0;
    for (int64_t n : perFrame) total += n, zero += n == 0;
    std::vector<int64_t> sorted = perFrame;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        return static_cast<double>(sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))]);
    };
    const double frames = static_cast<double>(perFrame.size());
    state.counters["allocs_median"] = at(0.5);
    state.counters["allocs_p90"] = at(0.9);
    state.counters["allocs_p99"] = at(0.99);
    state.counters["allocs_max"] = static_cast<double>(sorted.back());
    state.counters["allocs_mean"] = static_cast<double>(total) / frames;
    state.counters["quiet_frames"] = static_cast<double>(zero) / frames;
}
BENCHMARK(BM_MatchFrameAllocations)->Iterations(ALLOCATION_FRAMES)->Unit(benchmark::kMicrosecond);

// The physics step alone, timed by itself in the middle of the running match: the same bodies,
// shapes, triggers and layers, one step at a time between ordinary frames. The step is a tiny one
// so it barely moves the match along; a step's cost hardly depends on its length.
void BM_PhysicsStepSameBodies(benchmark::State& state) {
    RunningMatch match(3, false);
    engine::PhysicsWorld& world = match.engine.Physics();
    double frameSeconds = 0, stepSeconds = 0;
    int64_t frames = 0, samples = 0, bots = 0;
    const int64_t steps = match.engine.FixedStepsRun();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        match.engine.Tick(FRAME);
        const auto t1 = Clock::now();
        world.Step(1e-4f);
        const auto t2 = Clock::now();
        const double step = std::chrono::duration<double>(t2 - t1).count();
        frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        stepSeconds += step;
        state.SetIterationTime(step);
        ++frames;
        if ((frames & 63) == 0) bots += match.Bots(), ++samples;
        if ((frames & 255) == 0) match.KeepClockRunning();
    }
    const double stepsPerFrame = static_cast<double>(match.engine.FixedStepsRun() - steps) /
                                 static_cast<double>(std::max<int64_t>(1, frames));
    state.counters["bots"] =
        samples ? static_cast<double>(bots) / static_cast<double>(samples) : match.Bots();
    state.counters["frame_us"] = 1e6 * frameSeconds / static_cast<double>(std::max<int64_t>(1, frames));
    state.counters["step_us"] = 1e6 * stepSeconds / static_cast<double>(std::max<int64_t>(1, frames));
    // What a frame costs in physics steps, and how much of it the frame's own steps account for.
    state.counters["frame_per_step"] = stepSeconds > 0 ? frameSeconds / stepSeconds : 0;
    state.counters["physics_share"] = frameSeconds > 0 ? stepsPerFrame * stepSeconds / frameSeconds : 0;
}
BENCHMARK(BM_PhysicsStepSameBodies)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole match headless, as --headless --autoplay plays it: a fresh engine and scene, the bots
// seated and replaced for 90 s of game time (the player's fish shielded so it lasts), the sweep.
void BM_WholeMatchHeadless(benchmark::State& state) {
    uint32_t seed = 1;
    double gameSeconds = 0, wallSeconds = 0;
    int64_t frames = 0;
    int bots = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RunningMatch match(seed++, true);
        ArenaManager* arena = match.scene._arena;
        int64_t matchFrames = 8 * 60;  // the seating RunningMatch plays
        while (arena->_isPlaying) match.engine.Tick(FRAME), ++matchFrames;
        match.engine.RunFrames(30);
        wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        gameSeconds += static_cast<double>(matchFrames + 30) * FRAME;
        frames += matchFrames + 30;
        bots += arena->_botsSpawned;
    }
    // Simulated frames per second of wall time, and how many times faster than real time that is.
    state.counters["sim_fps"] = wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0;
    state.counters["times_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["bots_spawned"] = benchmark::Counter(bots, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeMatchHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same, as the command line runs it: a launch walked through the loading screen, home,
// matchmaking, the match, the results and home again, the player's fish on its own (it may die
// early). Seeds 2, 3, 4, 6 and 9 play the whole 90 s.
void BM_HeadlessAutoplayMatch(benchmark::State& state) {
    bench::InstallServices();
    static const uint32_t SEEDS[] = {2, 3, 4, 6, 9};
    size_t next = 0;
    double gameSeconds = 0, flowSeconds = 0, wallSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        const auto t0 = Clock::now();
        const HeadlessLaunch run = RunHeadlessLaunch(SEEDS[next++ % std::size(SEEDS)]);
        wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        gameSeconds += ArenaManager::MATCH_TIME - run.summary.timeLeft;
        flowSeconds += run.realSeconds;
        frames += run.frames;
    }
    // Game seconds a match lasted on the clock, the whole launch on the headless clock, and the
    // pace of each against the wall clock.
    state.counters["match_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["launch_s"] = benchmark::Counter(flowSeconds, benchmark::Counter::kAvgIterations);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["times_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["launch_times_realtime"] = wallSeconds > 0 ? flowSeconds / wallSeconds : 0;
}
BENCHMARK(BM_HeadlessAutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
