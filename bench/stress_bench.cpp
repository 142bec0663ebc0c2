// Many fish: 100, 1,000 and 5,000 bots in an arena grown to hold them, headless on the null
// renderer. The arena is map 0 scaled up: its walls moved out, its destination points, terrain and
// decor repeated over the larger water, so the crowd keeps one density whatever its size. The bots
// are the real bot template, steering and sensing and meeting blade to blade: the match seats its
// twelve, the rest of the crowd joins with an identity each and shielded for good (unshielded, a
// crowd this dense kills most of itself within a second, and the 4 s replacements never catch up).
//
// Per size: the cost of one frame, and the Box2D world step alone for the same bodies, shapes and
// sensors (a plain b2World built from a snapshot of the match, sensors as sensor fixtures, layers
// through a contact filter), stepped by itself. The counters say how each grows with the crowd
// (growth = this size's cost over the previous size's) and what our frame costs over the physics
// library (frame_per_box2d = our frame over one raw Box2D step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "arena/bots/EnemyController.h"
#include "arena/fish/Player.h"
#include "arena/hud/CameraFollow.h"
#include "bench/arena_bench.h"
#include "bench/raw_box2d.h"
#include "core/PlayerInfoManager.h"
#include "engine/physics/physics.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using Clock = std::chrono::steady_clock;

constexpr float FRAME = 1.0f / 60.0f;
constexpr uint32_t SEED = 17;
// Fish per map-sized piece of water: three times the crowd of a real match (twelve bots and the
// player's fish), so sensors and blades meet often.
constexpr float FISH_PER_MAP = 40.0f;
constexpr float WALL_THICKNESS = 6.0f;
constexpr float EDGE_MARGIN = 2.0f;     // repeated pieces keep this far inside the walls
constexpr double SEAT_SECONDS = 4.0;    // the match's own seating of its first twelve
constexpr int CROWD_SEAT_FRAMES = 60;   // the rest join over a second, so their timers fall apart
constexpr double SETTLE_SECONDS = 1.0;  // shapes built, sensors paired, the crowd under way
// Frames timed per size: the same stretch of the match for every size, long enough to hold a bot's
// slowest periodic look around (1.5 s) a few times over.
constexpr int FRAMES_TIMED = 300;
constexpr int BOX2D_WARM_STEPS = 10;  // untimed: the first steps find every pair at once

const int SIZES[] = {100, 1000, 5000};

// The arena scene of a real match, grown for `bots` bots and filled with them; the player's fish is
// shielded for good and the clock is wound back before it runs out, so the match goes on.
struct StressArena : bench::HeadlessArena {
    float halfWidth = 0, halfHeight = 0;
    size_t destinations = 0;
    std::vector<size_t> freePoints;  // destination points no crowd fish was seated on yet

    StressArena(int bots, uint32_t seed) : HeadlessArena(seed, false) {
        Grow(bots);

        // The match seats its usual twelve itself, then the rest of the crowd joins over a second,
        // spread over the destination points as the far spawns would place them.
        PlayerInfoManager* roster = PlayerInfoManager::Instance();
        roster->GetBotInfoQueue();
        roster->_currentBotBehaviour.popLimit = PlayerInfoManager::MAX_POP_LIMIT;
        arena->InitArena();
        scene._player->_maxShieldTime = 1e9f;
        scene._player->SetPlayerState(Config::PLAYER_STATE::PROTECTED);
        engine.RunSeconds(SEAT_SECONDS);
        arena->_popLimit = bots;  // deaths are replaced up to the whole crowd
        const int crowd = bots - Bots();
        HandOutIdentities(crowd);
        for (int f = 0, seated = 0; f < CROWD_SEAT_FRAMES; ++f) {
            for (const int due = crowd * (f + 1) / CROWD_SEAT_FRAMES; seated < due; ++seated) Seat();
            engine.Tick(FRAME);
        }
        engine.RunSeconds(SETTLE_SECONDS);
    }
    // Walls out to the new size, and the map's pieces repeated over the new water.
    void Grow(int bots) {
        CameraFollow* follow = arena->_camera.Get();
        const float baseW = follow->_borderHorizon, baseH = follow->_borderVertical;
        const float scale = std::sqrt(std::max(1.0f, static_cast<float>(bots) / FISH_PER_MAP));
        halfWidth = baseW * scale;
        halfHeight = baseH * scale;

        GameObject* world = arena->_mapElement->Parent();
        for (GameObject* child : world->Children()) {
            if (child->Name().rfind("Border_", 0) != 0) continue;
            auto* box = child->GetComponent<engine::BoxCollider2D>();
            if (!box) continue;
            const engine::Vec3 at = child->GetTransform().Position();
            const bool side = std::fabs(at.x) > std::fabs(at.y);
            const float sign = (side ? at.x : at.y) < 0 ? -1.0f : 1.0f;
            const float reach = WALL_THICKNESS * 0.5f;
            if (side) {
                child->GetTransform().SetPosition({sign * (halfWidth + reach), 0, at.z});
                box->SetSize({WALL_THICKNESS, 2 * (halfHeight + WALL_THICKNESS)});
            } else {
                child->GetTransform().SetPosition({0, sign * (halfHeight + reach), at.z});
                box->SetSize({2 * (halfWidth + WALL_THICKNESS), WALL_THICKNESS});
            }
        }

        // Copies of the map's own pieces, tile by tile, where they fall inside the walls.
        auto repeat = [&](const std::vector<GameObject*>& pieces, GameObject* parent) {
            std::vector<GameObject*> made;
            const int tilesX = static_cast<int>(std::ceil((halfWidth - baseW) / (2 * baseW)));
            const int tilesY = static_cast<int>(std::ceil((halfHeight - baseH) / (2 * baseH)));
            for (int j = -tilesY; j <= tilesY; ++j) {
                for (int i = -tilesX; i <= tilesX; ++i) {
                    if (i == 0 && j == 0) continue;
                    const Vec2 shift{2 * baseW * static_cast<float>(i), 2 * baseH * static_cast<float>(j)};
                    for (GameObject* piece : pieces) {
                        const engine::Vec3 p = piece->GetTransform().Position();
                        const Vec2 at = p.xy() + shift;
                        if (std::fabs(at.x) > halfWidth - EDGE_MARGIN ||
                            std::fabs(at.y) > halfHeight - EDGE_MARGIN)
                            continue;
                        GameObject* copy = engine::Instantiate(*piece, parent);
                        copy->GetTransform().SetPosition({at.x, at.y, p.z});
                        made.push_back(copy);
                    }
                }
            }
            return made;
        };
        GameObject* elements = arena->_mapElement.Get();
        repeat(std::vector<GameObject*>(elements->Children().begin(), elements->Children().end()), elements);

        std::vector<GameObject*> points;
        for (const auto& p : arena->_targetLocations)
            if (p) points.push_back(p.Get());
        if (!points.empty()) {
            for (GameObject* copy : repeat(points, points.front()->Parent()))
                arena->_targetLocations.emplace_back(copy);
        }
        destinations = arena->_targetLocations.size();

        follow->_borderHorizon = halfWidth;
        follow->_borderVertical = halfHeight;
        follow->InitCamera();
    }

    // A match draws twelve identities and hands each back when its fish dies; the crowd needs one
    // of its own per fish. The roster's records are copied, numbered past the first round.
    void HandOutIdentities(int count) {
        PlayerInfoManager* roster = PlayerInfoManager::Instance();
        const auto& all = roster->_allBotInfo;
        if (all.empty()) return;
        for (int i = 0; i < count; ++i) {
            auto info = std::make_shared<PlayerInfo>(*all[static_cast<size_t>(i) % all.size()]);
            if (const size_t round = static_cast<size_t>(i) / all.size(); round > 0) {
                info->name += ' ';
                info->name += std::to_string(round + 1);
            }
            info->imgPath = PlayerInfoManager::FlagPath(info->nation);
            info->score = 0;
            info->level = 0;
            roster->_botInfoQueue.push_back(std::move(info));
        }
    }

    // One more bot, as the match seats one, at a destination point drawn from all of them.
    void Seat() {
        if (PlayerInfoManager::Instance()->_botInfoQueue.empty()) return;
        // Each fish of the crowd at a point of its own while points last: two fish seated on one
        // point meet blade first.
        const auto& points = arena->_targetLocations;
        if (freePoints.empty())
            for (size_t i = 0; i < points.size(); ++i) freePoints.push_back(i);
        const size_t pick =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(freePoints.size())));
        GameObject* at = points[freePoints[pick]].Get();
        freePoints[pick] = freePoints.back();
        freePoints.pop_back();
        GameObject* obj = arena->GetNewEnemy(0, at->GetTransform().Position().xy());
        if (!obj) return;
        ++arena->_botsSpawned;
        // Shielded for good, as the player's fish is: blades meet all over the crowd, and an
        // unshielded crowd this dense kills most of itself within a second.
        Player* bot = obj->GetComponent<Player>();
        bot->_maxShieldTime = 1e9f;
        bot->SetPlayerInfo(arena->GetNewEnemyInfo(), true);
        obj->GetComponent<EnemyController>()->InitControl();
    }
};

// What the frame benchmark of each size measured, for the growth and the Box2D ratio.
struct FrameFigures {
    double frameUs = 0;
    double stepsPerFrame = 0;
};
std::map<int, FrameFigures> g_frames;
std::map<int, double> g_box2dStepUs;  // the raw step of each size, for its own growth
// The arena the frame benchmark ran, handed on to the Box2D benchmark of the same size.
std::unique_ptr<StressArena> g_arena;
int g_arenaBots = 0;

std::unique_ptr<StressArena> TakeArena(int bots) {
    if (g_arena && g_arenaBots == bots) return std::move(g_arena);
    g_arena.reset();
    return std::make_unique<StressArena>(bots, SEED);
}

// How a cost grows against the previous size's (costOf gives 0 when that size was not run), and
// what linear growth would give.
template <class CostOf>
void Growth(benchmark::State& state, int n, double cost, CostOf costOf) {
    const auto it = std::find(std::begin(SIZES), std::end(SIZES), n);
    if (it == std::begin(SIZES) || it == std::end(SIZES)) return;
    const int previous = *(it - 1);
    const double before = costOf(previous);
    if (before <= 0) return;
    state.counters["growth"] = cost / before;
    state.counters["linear_growth"] = static_cast<double>(n) / static_cast<double>(previous);
}

void BM_StressFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<StressArena> stress = TakeArena(n);
    engine::PhysicsWorld& physics = stress->engine.Physics();
    const int64_t steps0 = stress->engine.FixedStepsRun();
    const int64_t enters0 = physics.Stats()._triggerEnters;
    const int spawned0 = stress->arena->_botsSpawned;
    int64_t frames = 0, samples = 0, bots = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        stress->engine.Tick(FRAME);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
        if ((frames & 15) == 0) bots += stress->Bots(), ++samples;
        if ((frames & 255) == 0) stress->KeepClockRunning();
    }
    const double perFrame = static_cast<double>(std::max<int64_t>(1, frames));
    FrameFigures figures;
    figures.frameUs = 1e6 * seconds / perFrame;
    figures.stepsPerFrame = static_cast<double>(stress->engine.FixedStepsRun() - steps0) / perFrame;
    g_frames[n] = figures;

    state.counters["bots"] =
        samples ? static_cast<double>(bots) / static_cast<double>(samples) : stress->Bots();
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
    state.counters["objects"] = static_cast<double>(stress->Objects());
    state.counters["seated"] = static_cast<double>(stress->arena->_botsSpawned);
    state.counters["destinations"] = static_cast<double>(stress->destinations);
    state.counters["arena_w"] = 2 * stress->halfWidth;
    state.counters["steps_per_frame"] = figures.stepsPerFrame;
    state.counters["enters_per_frame"] =
        static_cast<double>(physics.Stats()._triggerEnters - enters0) / perFrame;
    state.counters["seated_per_s"] =
        static_cast<double>(stress->arena->_botsSpawned - spawned0) / (perFrame * static_cast<double>(FRAME));
    state.counters["frame_us"] = figures.frameUs;
    state.counters["us_per_bot"] = figures.frameUs / std::max(1.0, state.counters["bots"].value);
    Growth(state, n, figures.frameUs,
           [](int size) { return g_frames.count(size) ? g_frames[size].frameUs : 0.0; });
    g_arena = std::move(stress);
    g_arenaBots = n;
}

void BM_StressBox2DStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<StressArena> stress = TakeArena(n);
    bench::RawBox2D raw(stress->engine);
    for (int i = 0; i < BOX2D_WARM_STEPS; ++i) raw.Step();
    double seconds = 0;
    const int64_t steps0 = raw.Steps();
    const int64_t begins0 = raw.Begins();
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
    state.counters["contacts"] = raw.Contacts();
    state.counters["begins_per_step"] = static_cast<double>(raw.Begins() - begins0) / steps;
    state.counters["step_us"] = stepUs;
    g_box2dStepUs[n] = stepUs;
    Growth(state, n, stepUs, [](int size) { return g_box2dStepUs.count(size) ? g_box2dStepUs[size] : 0.0; });
    auto found = g_frames.find(n);
    if (found != g_frames.end() && stepUs > 0) {
        // Our whole frame against one bare step, and against the bare steps a frame takes.
        state.counters["frame_per_box2d"] = found->second.frameUs / stepUs;
        if (found->second.stepsPerFrame > 0)
            state.counters["frame_per_box2d_steps"] =
                found->second.frameUs / (stepUs * found->second.stepsPerFrame);
    }
    g_arena = std::move(stress);
    g_arenaBots = n;
}

}  // namespace

int main(int argc, char** argv) {
    // Each size's frame first, then the raw step of the same bodies (which reads the frame's figures).
    for (int n : SIZES) {
        benchmark::RegisterBenchmark("BM_StressFrame", BM_StressFrame)
            ->Arg(n)
            ->Iterations(FRAMES_TIMED)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_StressBox2DStep", BM_StressBox2DStep)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_arena.reset();
    return 0;
}
