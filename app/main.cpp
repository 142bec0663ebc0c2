// Bladefin: command line, backends, scenes, loop.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "arena/ArenaScene.h"
#include "arena/Match.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    uint32_t seed = 7;
    bool quiet = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string profile;
    std::string content = BLADEFIN_CONTENT_DIR;
    std::string font;
    std::string screenshot;
    bool sandbox = false;  // the player's fish alone in map 0 (what the window shows by default for now)
    bool arena = false;    // real matches with the bots, one after another
    bool autoplay = false; // the player's fish steers itself
    int matches = 1;       // headless: whole matches to play
};

// The content folder and the profile store every run needs, window or not.
void InstallServices(const Options& opt) {
    engine::Resources::Current().SetRoot(opt.content);
    // Headless matches replay by seed: a fresh profile of their own, unless one is named.
    if (opt.headless && !opt.sandbox && (opt.arena || opt.autoplay) && opt.profile.empty()) {
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        return;
    }
    std::filesystem::path profile =
        opt.profile.empty() ? engine::DefaultProfilePath() : std::filesystem::path(opt.profile);
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(profile));
}

ArenaSceneOptions SceneOptions(const Options& opt) {
    ArenaSceneOptions so;
    so.match = !opt.sandbox && (opt.arena || opt.autoplay);
    so.autoplay = opt.autoplay;
    so.loop = so.match;
    return so;
}

// Whole matches headless, one after another as fast as the machine goes, each in a fresh engine
// seeded with the next seed; one summary line each.
int RunMatches(const Options& opt) {
    for (int i = 0; i < opt.matches; ++i) {
        const MatchSummary s = RunHeadlessMatch(opt.seed + static_cast<uint32_t>(i), opt.autoplay);
        std::printf("%s\n", s.ToString().c_str());
        std::fflush(stdout);
    }
    return 0;
}

// Headless: the same scenes on the null renderer and silent audio, as fast as the machine goes.
int RunHeadless(const Options& opt) {
    if (!opt.sandbox && (opt.arena || opt.autoplay)) return RunMatches(opt);
    engine::Engine engine(opt.seed);
    engine::AppOptions ao;
    ao.headless = true;
    ao.pace = false;
    engine::App app(engine, ao);
    app.Init();
    engine::EventSystem events(engine, app.GetRenderer());
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Silent);
    BuildArenaScene(engine);
    const int frames = opt.frames < 0 ? 600 : opt.frames;
    engine.RunFrames(frames, 60.0f);
    size_t objects = 0;
    for (auto& s : engine.Scenes()) objects += s->ObjectCount();
    std::printf("Bladefin headless: %d frames, %.2f s of game time, seed %u, %zu objects\n", frames,
                engine.GetClock()._time, opt.seed, objects);
    return 0;
}

int RunWindow(const Options& opt) {
    engine::Engine engine(opt.seed);
    engine::AppOptions ao;
    ao.width = opt.width;
    ao.height = opt.height;
    ao.fullscreen = opt.fullscreen;
    ao.fontPath = opt.font;
    ao.maxFrames = opt.frames;
    ao.screenshotPath = opt.screenshot;
    engine::App app(engine, ao);
    if (!app.Init()) {
        engine::Log::Error("No window could be opened: running headless instead.");
        return -1;
    }
    engine::EventSystem events(engine, app.GetRenderer());
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Mixer);
    BuildArenaScene(engine, SceneOptions(opt));
    app.Run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Bladefin: a fish, a blade, an arena."};
    Options opt;
    cli.add_flag("--headless", opt.headless, "Run without a window (null renderer, silent audio)");
    cli.add_option("--frames", opt.frames, "Frames to run, then stop (headless default 600)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", opt.seed, "Seed of the random generator; the same seed replays the same match");
    cli.add_flag("--quiet", opt.quiet, "Silence the debug log on stderr");
    cli.add_option("--profile", opt.profile, "Profile database file (default: the user's data folder)");
    cli.add_option("--content", opt.content, "Folder of the game's content (tables, art, sounds)");
    cli.add_flag("--fullscreen", opt.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_option("--width", opt.width, "Window width in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--height", opt.height, "Window height in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--font", opt.font, "TrueType font for the game's texts (default: DejaVu Sans Bold)");
    cli.add_option("--screenshot", opt.screenshot, "With --frames: write the last frame to this PNG");
    cli.add_flag("--arena", opt.arena, "Play real matches with the bots, one after another (headless: whole matches)");
    cli.add_flag("--autoplay", opt.autoplay,
                 "The player's fish steers itself (implies --arena); headless, prints one summary per match");
    cli.add_option("--matches", opt.matches, "Headless matches to play, seeds --seed, --seed + 1, ...")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--sandbox", opt.sandbox, "Open the arena with the player's fish alone in it");
    CLI11_PARSE(cli, argc, argv);

    engine::Log::SetQuiet(opt.quiet);
    InstallServices(opt);
    if (!opt.headless) {
        const int rc = RunWindow(opt);
        if (rc >= 0) return rc;
    }
    return RunHeadless(opt);
}
