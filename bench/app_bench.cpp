// The game as a person starts it: the time from the process starting to its first frame (headless,
// and in a window with the rendered sounds and rasterized pictures in the cache folder or not),
// the resident size of a whole headless match and of the window in a match, and the share of a core
// the window takes while it rests (minimised, or paused behind the pause dialog with nothing
// moving).
//
// Start-up runs the game's own binary (or BENCH_GAME_BINARY), timed to the line it prints once its
// first frame is done (in a window: on screen); in a window the time to its exit after that frame,
// closing included, is a counter of its own. The window needs an X display: without one a private Xvfb is
// started; without Xvfb those rows are skipped.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/match/ArenaScene.h"
#include "core/PlayerInfoManager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/app.h"
#include "engine/platform/virtual_display.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ChildRun {
    double firstLine = 0;  // seconds from the spawn to the first line on stdout (0 when none)
    double exit = 0;       // seconds from the spawn to its exit
    long peakKiB = 0;      // its highest resident size
    bool ok = false;
};

// Runs a program with these arguments and extra environment, timing it from the spawn.
ChildRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& env) {
    ChildRun r;
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return r;
    }
    char c;
    while (read(out[0], &c, 1) == 1)
        if (c == '\n' && r.firstLine == 0)
            r.firstLine = std::chrono::duration<double>(Clock::now() - t0).count();
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.exit = std::chrono::duration<double>(Clock::now() - t0).count();
    r.peakKiB = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// Runs the game; BENCH_GAME_BINARY times another build of it (an older one, to compare).
ChildRun Run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    const char* other = std::getenv("BENCH_GAME_BINARY");
    return RunProgram(other && *other ? other : BLADEFIN_BINARY, args, env);
}

fs::path Scratch(const std::string& tag) {
    fs::path p = fs::temp_directory_path() / ("bladefin-app-bench-" + tag + "-" + std::to_string(getpid()));
    fs::create_directories(p);
    return p;
}

// A fresh profile and cache folder, so no run sees another's.
std::vector<std::string> Env(const fs::path& home, const fs::path& cache) {
    return {"XDG_DATA_HOME=" + (home / "data").string(), "XDG_CACHE_HOME=" + cache.string(),
            "SDL_AUDIODRIVER=dummy"};
}

void BM_StartHeadless(benchmark::State& state) {
    const fs::path home = Scratch("headless");
    long peak = 0;
    for (auto _ : state) {
        const ChildRun r = Run({"--headless", "--frames", "1", "--quiet"}, Env(home, home / "cache"));
        if (!r.ok || r.firstLine == 0) {
            state.SkipWithError("the game did not run");
            break;
        }
        state.SetIterationTime(r.firstLine);
        peak = r.peakKiB;
    }
    state.counters["resident_mb"] = peak / 1024.0;
    fs::remove_all(home);
}
BENCHMARK(BM_StartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// In a window, to the first frame on screen; the sounds the first frame plays (the music) and the
// pictures it draws come from the cache folder, or are rendered and rasterized when it is empty
// (the very first start).
void BM_StartWindow(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    if (std::string why = engine::VirtualDisplay::Ensure(); !why.empty()) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    const fs::path home = Scratch(warm ? "window-warm" : "window-cold");
    if (warm) Run({"--frames", "1", "--quiet"}, Env(home, home / "cache"));  // fills the cache
    int n = 0;
    double toExit = 0;
    for (auto _ : state) {
        const fs::path cache = warm ? home / "cache" : home / ("cold" + std::to_string(n++));
        const ChildRun r = Run({"--frames", "1", "--quiet"}, Env(home, cache));
        if (!r.ok || r.firstLine == 0) {
            state.SkipWithError("the window did not open");
            break;
        }
        state.SetIterationTime(r.firstLine);
        toExit += r.exit;
    }
    state.counters["to_exit_ms"] = benchmark::Counter(toExit * 1000.0, benchmark::Counter::kAvgIterations);
    fs::remove_all(home);
}
BENCHMARK(BM_StartWindow)
    ->ArgName("cache_warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// What the machine's graphics stack costs before the game does anything: a program of its own
// (this one, with BARE_WINDOW_FLAG) opens the same 1280x720 window with the same renderer, clears
// it and shows it, timed to the line it prints then. The window row above, less this, is the
// game's own share of its start.
constexpr const char* BARE_WINDOW_FLAG = "--bare-window";

int BareWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("bare window shown\n");
    std::fflush(stdout);
    return 0;  // no teardown: only the way to the first frame is timed
}

void BM_StartBareWindow(benchmark::State& state) {
    if (std::string why = engine::VirtualDisplay::Ensure(); !why.empty()) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    for (auto _ : state) {
        const ChildRun r = RunProgram("/proc/self/exe", {BARE_WINDOW_FLAG}, {"SDL_AUDIODRIVER=dummy"});
        if (!r.ok || r.firstLine == 0) {
            state.SkipWithError("the bare window did not open");
            break;
        }
        state.SetIterationTime(r.firstLine);
    }
}
BENCHMARK(BM_StartBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Peak resident size: a whole headless match, and the window through a match (600 frames).
void BM_ResidentSize(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window)
        if (std::string why = engine::VirtualDisplay::Ensure(); !why.empty()) {
            state.SkipWithError(("no display: " + why).c_str());
            return;
        }
    const fs::path home = Scratch(window ? "rss-window" : "rss-headless");
    long peak = 0;
    for (auto _ : state) {
        const ChildRun r =
            window
                ? Run({"--arena", "--autoplay", "--frames", "600", "--quiet"}, Env(home, home / "cache"))
                : Run({"--headless", "--autoplay", "--matches", "1", "--quiet"}, Env(home, home / "cache"));
        if (!r.ok) {
            state.SkipWithError("the game did not run");
            break;
        }
        state.SetIterationTime(r.exit);
        peak = std::max(peak, r.peakKiB);
    }
    state.counters["peak_resident_mb"] = peak / 1024.0;
    fs::remove_all(home);
}
BENCHMARK(BM_ResidentSize)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// The window's loop in this process with a match under way, then minimised (arg 0) or paused
// behind the pause dialog (arg 1): the process's CPU time over real time, the audio thread
// included, as a share of one core.
void BM_CpuWhileResting(benchmark::State& state) {
    const bool paused = state.range(0) == 1;
    if (std::string why = engine::VirtualDisplay::Ensure(); !why.empty()) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    engine::Log::SetQuiet(true);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
    engine::Engine engine(3);
    engine::AppOptions ao;
    engine::App app(engine, ao);
    if (!app.Init()) {
        state.SkipWithError("the window did not open");
        return;
    }
    double cpu = 0, wall = 0;
    int64_t frames = 0;
    {
        engine::EventSystem events(engine, app.GetRenderer());
        engine::AudioSystem audio(engine, engine::AudioBackendKind::Mixer);
        ArenaSceneOptions options;
        options.match = true;
        options.autoplay = true;
        const ArenaSceneObjects scene = BuildArenaScene(engine, options);
        PlayerInfoManager::Instance()->GetBotInfoQueue();
        scene._arena->InitArena();
        for (int i = 0; i < 180; ++i) app.RunFrame();  // three seconds into the match
        if (paused) {
            scene._arena->OnClickPause();
            for (int i = 0; i < 60; ++i) app.RunFrame();  // the dialog opens
        } else {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            app.HandleEvent(e);
        }
        for (auto _ : state) {
            const int64_t f0 = app.FramesRun();
            const double c0 = ProcessCpuSeconds();
            const auto t0 = Clock::now();
            while (std::chrono::duration<double>(Clock::now() - t0).count() < 2.0) app.RunFrame();
            const double w = std::chrono::duration<double>(Clock::now() - t0).count();
            state.SetIterationTime(w);
            cpu += ProcessCpuSeconds() - c0;
            wall += w;
            frames += app.FramesRun() - f0;
        }
        engine::Time::SetTimeScale(1);
    }
    state.counters["cpu_pct_of_core"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.counters["frames_per_s"] = wall > 0 ? frames / wall : 0;
}
BENCHMARK(BM_CpuWhileResting)
    ->ArgName("paused")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == BARE_WINDOW_FLAG) return BareWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::VirtualDisplay::Stop();
    return 0;
}
