// Bladefin: command line, backends, scenes, loop.
#include <sys/resource.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ServiceFlags.h"
#include "app/Tour.h"
#include "arena/fish/Autopilot.h"
#include "arena/fish/Player.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Match.h"
#include "challenge/ChallengeRun.h"
#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_cache.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/render/picture_cache.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "services/ServicesScene.h"
#include "shell/ContentFolder.h"
#include "shell/FlowPilot.h"
#include "shell/GameManager.h"
#include "shell/SFXManager.h"
#include "shell/Scenes.h"
#include "shell/WindowSettings.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    uint32_t seed = 7;
    bool quiet = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    WindowSettings::Given given;  // what the command line set of the window itself
    std::string profile;
    std::string content = DefaultContentFolder().string();
    std::string font;
    std::string screenshot;
    bool sandbox = false;      // the player's fish alone in the selected map
    bool arena = false;        // straight into a match: no loading screen, play pressed at once
    bool autoplay = false;     // the player's fish steers itself, and the screens are passed for it
    bool randomSteer = false;  // ...wandering and boosting at random
    int matches = 1;           // headless: whole matches to play
    int map = -1;              // --map: the map the shortcuts play; -1 keeps the profile's choice
    int challenge = -1;        // headless: play one stage of this challenge
    int stage = 0;
    std::string tour;  // --tour: the folder of its screenshots
    ServiceFlags services;
};

// A match without the loading screen and the home screen first.
bool IsShortcut(const Options& opt) {
    return opt.arena || opt.autoplay || opt.randomSteer;
}

// The game scene with what the command line asks of it, and the platform services it holds.
void BuildGame(engine::Engine& engine, const Options& opt) {
    ArenaSceneOptions so;
    so.autoplay = opt.autoplay || opt.randomSteer;
    const ArenaSceneObjects scene = BuildGameScene(engine, so);
    BuildServices();
    if (opt.randomSteer && scene._player)
        if (auto* pilot = scene._player->GetComponent<Autopilot>()) pilot->_randomSteer = true;
}

// The boot scene, and with --autoplay the pilot that passes the screens, match after match.
GameManager* Boot(engine::Engine& engine, const Options& opt) {
    BootOptions boot;
    boot.loadingScreen = !IsShortcut(opt);
    boot.playOnLoad = IsShortcut(opt);
    boot.buildGameScene = [&engine, &opt] {
        BuildGame(engine, opt);
        return true;
    };
    GameManager* game = BuildBootScene(engine, std::move(boot));
    if (opt.autoplay || opt.randomSteer) {
        auto* pilot = game->GetGameObject()->AddComponent<FlowPilot>();
        pilot->_matches = -1;
    }
    return game;
}

// The lone fish in the arena, no screens around it.
void BuildSandbox(engine::Engine& engine, const Options& opt) {
    ArenaSceneOptions so;
    so.autoplay = opt.autoplay || opt.randomSteer;
    const ArenaSceneObjects scene = BuildArenaScene(engine, so);
    BuildServices();
    if (opt.randomSteer && scene._player)
        if (auto* pilot = scene._player->GetComponent<Autopilot>()) pilot->_randomSteer = true;
}

// Where the profile lives, the analytics log, the reminders and the services' settings live too;
// none for a headless match on its own in-memory profile.
std::filesystem::path DataFolder(const Options& opt) {
    if (opt.headless && !opt.sandbox && (opt.arena || opt.autoplay || opt.randomSteer) && opt.profile.empty())
        return {};
    const std::filesystem::path profile =
        opt.profile.empty() ? engine::DefaultProfilePath("bladefin") : std::filesystem::path(opt.profile);
    return profile.parent_path();
}

// The content folder and the profile store every run needs, window or not. True when the profile
// is a fresh one of this run's own, kept in memory.
bool InstallServices(const Options& opt) {
    engine::Resources::Current().SetRoot(opt.content);
    engine::Log::Info("Content folder: " + opt.content);
    // Rendered sounds and rasterized pictures are kept between starts; only the window makes them.
    if (!opt.headless) {
        engine::SoundCache::SetFolder(engine::SoundCache::DefaultFolder("bladefin"));
        engine::PictureCache::SetFolder(engine::PictureCache::DefaultFolder("bladefin"));
    }
    // Headless matches replay by seed: a fresh profile of their own, unless one is named.
    if (opt.headless && !opt.sandbox &&
        (opt.arena || opt.autoplay || opt.randomSteer || opt.challenge >= 0) && opt.profile.empty()) {
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        return true;
    }
    std::filesystem::path profile =
        opt.profile.empty() ? engine::DefaultProfilePath("bladefin") : std::filesystem::path(opt.profile);
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(profile));
    return false;
}

// --map N makes N the selected map, as the map screen does. A profile that has not unlocked it
// keeps its choice; a fresh in-memory profile starts with the maps up to N open.
void SelectStartMap(int map, bool freshProfile) {
    if (map < 0) return;
    if (freshProfile && UserData::_mapUnlocked() < map) UserData::_mapUnlocked(map);
    if (UserData::_mapUnlocked() < map) {
        engine::Log::Warning("--map " + std::to_string(map) + ": this profile has unlocked maps 0 to " +
                             std::to_string(UserData::_mapUnlocked()) + " only; map " +
                             std::to_string(UserData::_selectedMap()) + " is played");
        return;
    }
    UserData::_selectedMap(map);
}

// Resident set size now, in KiB (from /proc; 0 where there is none).
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Highest resident set size of the process so far, in KiB.
long PeakResidentKiB() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

// Matches past this one should leave the resident size where it is: by then every cache and pool
// a match fills has been filled.
constexpr int SETTLED_MATCH = 10;
constexpr int RESIDENT_TRAIL = 100;  // matches between the resident-size lines of a long run

// Whole matches headless, one after another as fast as the machine goes, each in a fresh engine
// seeded with the next seed and followed by its results; one summary line each on stdout (ending
// with the level after the results), then the memory figures on stderr (they differ from run to
// run, the summaries must not). With --profile the matches make a career on that profile.
int RunMatches(const Options& opt) {
    long settled = -1;
    for (int i = 0; i < opt.matches; ++i) {
        // Without a profile named, every match starts from a fresh one, so a seed replays alone.
        if (opt.profile.empty()) {
            engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
            SelectStartMap(opt.map, true);
        }
        const MatchSummary s =
            RunHeadlessMatch(opt.seed + static_cast<uint32_t>(i), opt.autoplay, opt.randomSteer);
        std::printf("%s\n", s.ToString().c_str());
        std::fflush(stdout);
        if (i + 1 == SETTLED_MATCH) settled = ResidentKiB();
        // Long runs leave a trail, so a slow climb shows where it started.
        if ((i + 1) % RESIDENT_TRAIL == 0 && i + 1 < opt.matches)
            std::fprintf(stderr, "Resident after match %d: %ld KiB\n", i + 1, ResidentKiB());
    }
    const std::string after = settled < 0 ? std::string("-") : std::to_string(settled) + " KiB";
    // The kernel's high-water mark can trail the resident size a moment: the peak is never below it.
    const long end = ResidentKiB();
    const long peak = std::max(PeakResidentKiB(), std::max(end, settled));
    std::fprintf(stderr,
                 "Memory: peak resident %ld KiB | after match %d %s | at the end (match %d) %ld KiB\n", peak,
                 SETTLED_MATCH, after.c_str(), opt.matches, end);
    return 0;
}

// Headless: the same scenes on the null renderer and silent audio, as fast as the machine goes.
int RunHeadless(const Options& opt) {
    if (opt.challenge >= 0)
        return RunChallengeCommand(opt.challenge, opt.stage, opt.seed, opt.profile.empty());
    if (!opt.sandbox && (opt.arena || opt.autoplay || opt.randomSteer)) return RunMatches(opt);
    engine::Engine engine(opt.seed);
    engine::AppOptions ao;
    ao.headless = true;
    ao.pace = false;
    ao.draw = false;
    engine::App app(engine, ao);
    app.Init();
    engine::EventSystem events(engine, app.GetRenderer());
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Silent);
    GameManager* game = nullptr;
    if (opt.sandbox)
        BuildSandbox(engine, opt);
    else
        game = Boot(engine, opt);  // the loading screen, then the home screen
    const int frames = opt.frames < 0 ? 600 : opt.frames;
    engine.RunFrames(frames, 60.0f);
    if (game) game->OnApplicationQuit();
    size_t objects = 0;
    for (auto& s : engine.Scenes()) objects += s->ObjectCount();
    std::printf("Bladefin headless: %d frames, %.2f s of game time, seed %u, %zu objects\n", frames,
                engine.GetClock()._time, opt.seed, objects);
    return 0;
}

int RunWindow(const Options& opt) {
    engine::Engine engine(opt.seed);
    engine::AppOptions ao;
    ao.title = "Bladefin";
    ao.width = opt.width;
    ao.height = opt.height;
    ao.fullscreen = opt.fullscreen;
    // The window as the player left it, where the command line does not say.
    WindowSettings::ApplyTo(ao, opt.given);
    ao.fontPath = opt.font;
    ao.maxFrames = opt.frames;
    ao.screenshotPath = opt.screenshot;
    // The loading screen's music is rendered (on a first start) while the window opens.
    if (UserData::_isEnableMusic() == 1) engine::AudioSystem::PrefetchClip(SFXManager::BG_CLIP);
    engine::App app(engine, ao);
    if (!app.Init()) {
        engine::Log::Error("No window could be opened: running headless instead.");
        return -1;
    }
    engine::EventSystem events(engine, app.GetRenderer());
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Mixer);
    GameManager* game = nullptr;
    if (opt.sandbox)
        BuildSandbox(engine, opt);
    else
        game = Boot(engine, opt);
    const int64_t ran = app.Run();
    // With a frame count the run says so once those frames are on screen, before anything closes.
    if (opt.frames >= 0) {
        std::printf("Bladefin window: %lld frames, %.2f s of game time, seed %u\n",
                    static_cast<long long>(ran), engine.GetClock()._time, opt.seed);
        std::fflush(stdout);
    }
    // Closed at any moment: what the player was typing is kept, then everything goes in order.
    if (game) game->OnApplicationQuit();
    WindowSettings::SaveFullscreen(app.IsFullscreen());
    WindowSettings::SavePlacement(app.WindowedPlacement());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Bladefin: a fish, a blade, an arena."};
    cli.set_version_flag("--version", std::string("bladefin ") + BLADEFIN_VERSION);
    Options opt;
    cli.add_flag("--headless", opt.headless, "Run without a window (null renderer, silent audio)");
    cli.add_option("--frames", opt.frames, "Frames to run, then stop (headless default 600)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", opt.seed, "Seed of the random generator; the same seed replays the same match");
    cli.add_flag("--quiet", opt.quiet, "Silence the debug log on stderr");
    cli.add_option("--profile", opt.profile, "Profile database file (default: the user's data folder)");
    cli.add_option("--content", opt.content, "Folder of the game's content (tables, art, sounds)");
    CLI::Option* fullscreen =
        cli.add_flag("--fullscreen", opt.fullscreen, "Start in fullscreen (F11 toggles)");
    CLI::Option* width =
        cli.add_option("--width", opt.width, "Window width in pixels")->check(CLI::PositiveNumber);
    CLI::Option* height =
        cli.add_option("--height", opt.height, "Window height in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--font", opt.font, "TrueType font for the game's texts (default: DejaVu Sans Bold)");
    cli.add_option("--screenshot", opt.screenshot, "With --frames: write the last frame to this PNG");
    cli.add_flag("--arena", opt.arena,
                 "Straight into a match on the selected map: no loading or home screen first (headless: "
                 "whole matches)");
    cli.add_flag("--autoplay", opt.autoplay,
                 "The player's fish steers itself and the screens are passed for it (implies --arena); "
                 "headless, prints one summary per match");
    cli.add_flag(
        "--random-steer", opt.randomSteer,
        "The player's fish wanders and boosts at random (seeded) instead of hunting (implies --autoplay)");
    cli.add_option("--matches", opt.matches, "Headless matches to play, seeds --seed, --seed + 1, ...")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--sandbox", opt.sandbox, "Open the arena with the player's fish alone in it");
    cli.add_option("--map", opt.map, "The map --arena and --sandbox play (an unlocked one)")
        ->check(CLI::Range(0, UserData::MapCount() - 1));
    AddServiceFlags(cli, opt.services);
    cli.add_option("--challenge", opt.challenge,
                   "Headless: play one stage of this challenge (0-2) and print its result line");
    cli.add_option("--stage", opt.stage, "With --challenge: the stage (0-9), the profile's next one");
    cli.add_option("--tour", opt.tour,
                   "Play a newcomer's first session in a window on a profile of its own, writing a "
                   "screenshot of each screen into this folder");
    CLI11_PARSE(cli, argc, argv);
    opt.given.size = width->count() > 0 || height->count() > 0;
    opt.given.fullscreen = fullscreen->count() > 0;

    engine::Log::SetName("bladefin");
    engine::Log::SetQuiet(opt.quiet);
    if (PrintServiceLogs(opt.services, DataFolder(opt))) return 0;
    // Without its content the game would start an empty arena: say what is missing and stop.
    if (const std::string problem = ContentFolderProblem(opt.content); !problem.empty()) {
        std::fprintf(stderr, "bladefin: %s\n", problem.c_str());
        return 2;
    }
    if (!opt.tour.empty()) {
        TourOptions tour;
        tour.dir = opt.tour;
        tour.content = opt.content;
        tour.font = opt.font;
        tour.seed = opt.seed;
        tour.width = opt.width;
        tour.height = opt.height;
        return RunTour(tour);
    }
    SelectStartMap(opt.map, InstallServices(opt));
    InstallServiceSettings(opt.services, DataFolder(opt), opt.content);
    if (!opt.headless) {
        const int rc = RunWindow(opt);
        if (rc >= 0) return rc;
    }
    return RunHeadless(opt);
}
