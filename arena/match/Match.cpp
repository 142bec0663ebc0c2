/*
 * Runs arena matches in fixed steps of 1/60 s and condenses the outcome into a MatchSummary that
 * can be printed as one line. PlayMatch drives a match on an engine whose arena and GameManager
 * are already set up, and returns the arena to its idle state afterwards. RunHeadlessLaunch
 * instead creates its own engine, boots the whole game without drawing and lets a FlowPilot go
 * through the screens and one match. Both count frames against a cap, so a flow that hangs ends
 * with a warning rather than looping forever.
 */
#include "arena/match/Match.h"

#include <cmath>

#include "arena/ArenaManager.h"
#include "arena/fish/Autopilot.h"
#include "arena/fish/Player.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Timer.h"
#include "core/GameLog.h"
#include "core/PlayerInfoManager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/ui/event_system.h"
#include "progression/LevelRule.h"
#include "shell/FlowPilot.h"
#include "shell/GameManager.h"
#include "shell/Scenes.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr double SCREENS_CAP = 120;  // seconds the screens around one match may take at most
constexpr double HAND_OVER = 3;      // real seconds from play to the match
// 30 frames are 0.5 s of game time, twice the delay the dead bots need.
constexpr int CLEAN_UP_FRAMES = 30;  // a dead bot goes 0.25 s after its death

// The bound 4 must grow with the word list; a value outside 0 to 3 reads as NONE.
const char* EventWord(int32_t e) {
    static const char* words[] = {"BOSS", "MONSTER", "BOMB", "ECLIPSE"};
    return e >= 0 && e < 4 ? words[e] : "NONE";
}

std::string Clock(int timeLeft) {
    return Timer::FormatTime(timeLeft);
}

}  // namespace

std::string MatchSummary::ToString(bool withSeed) const {
    std::string out = withSeed ? "seed " + std::to_string(seed) + " | " : std::string();
    if (won)
        out += "win";
    else if (!finished)
        out += "stopped at " + Clock(timeLeft);
    else
        out += "died at " + Clock(timeLeft) + (killer.empty() ? "" : ", killed by " + killer);
    out += " | kills " + std::to_string(kills);
    out += " | score " + std::to_string(score);
    // Ranks count from zero: 0 prints as 1 and 9 as 10, while 10 or more prints a dash.
    out += " | best rank " + (bestRank < 10 ? std::to_string(bestRank + 1) : std::string("-"));
    out += " | bots spawned " + std::to_string(botsSpawned);
    out += " | events " + std::to_string(events.size());
    if (!events.empty()) {
        out += ":";
        for (int32_t e : events) out += std::string(" ") + EventWord(e);
    }
    if (!progress.empty()) out += " | " + progress;
    return out;
}

// Reads the arena's live state, so call it before the arena is reset. Without a player the kills,
// score and rank keep their defaults and the match can't count as won.
MatchSummary SummariseMatch(const ArenaManager& arena, uint32_t seed) {
    MatchSummary s;
    s.seed = seed;
    s.finished = !arena._isPlaying;
    s.botsSpawned = arena._botsSpawned;
    s.events = arena.EventsRun();
    s.timeLeft = arena._matchTimer ? arena._matchTimer->_timeLeft : 0;
    if (const Player* me = arena._player.Get()) {
        s.kills = me->_totalKill;
        s.score = me->_playerInfo ? me->_playerInfo->score : 0;
        s.bestRank = me->_highestRank;
        // A win needs all three: play has ended, the fish is alive and the clock has run down. A
        // missing timer reads as 0 left.
        s.won = s.finished && !me->IsKilled() && s.timeLeft <= 0;
    }
    if (!s.won && arena._playerKiller) s.killer = arena._playerKiller->name;
    return s;
}

MatchSummary PlayMatch(engine::Engine& engine, uint32_t seed, double maxSeconds) {
    ArenaManager* arena = ArenaManager::Instance();
    GameManager::Instance()->OnClickPlay();
    // From here the arena counts as playing: the matchmaking's hand-over, then the match.
    const int64_t maxFrames = static_cast<int64_t>(std::ceil((maxSeconds + HAND_OVER) / FRAME));
    for (int64_t f = 0; arena->_isPlaying && f < maxFrames; ++f) engine.Tick(FRAME);
    // Taken before EndSession, while a match cut off by the cap still counts as playing; its
    // summary then says "stopped at" with the time left.
    MatchSummary summary = SummariseMatch(*arena, seed);
    if (arena->_isPlaying) {
        GameLog::Warning("PlayMatch: the match was still running after " + std::to_string(maxSeconds) +
                         " s; it is ended here");
        arena->EndSession();
    }
    // Dead bots get time to go before the arena is set back to its defaults.
    engine.RunFrames(CLEAN_UP_FRAMES);
    arena->InitDefaultState();
    return summary;
}

MatchSummary RunHeadlessMatch(uint32_t seed, bool autoplay, bool randomSteer) {
    return RunHeadlessLaunch(seed, autoplay, randomSteer).summary;
}

HeadlessLaunch RunHeadlessLaunch(uint32_t seed, bool autoplay, bool randomSteer) {
    engine::Engine engine(seed);
    engine::AppOptions ao;
    ao.headless = true;
    ao.pace = false;
    ao.draw = false;
    engine::App app(engine, ao);
    app.Init();
    engine::EventSystem events(engine, app.GetRenderer());
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Silent);
    BootOptions boot;
    // The engine is captured by reference, so this callback must not outlive the function's local
    // engine.
    boot.buildGameScene = [&engine, autoplay, randomSteer] {
        ArenaSceneOptions options;
        // Random steering is a flag on the Autopilot component, so it needs that component even
        // when autoplay is off.
        options.autoplay = autoplay || randomSteer;
        const ArenaSceneObjects scene = BuildGameScene(engine, options);
        if (randomSteer && scene._player)
            if (auto* pilot = scene._player->GetComponent<Autopilot>()) pilot->_randomSteer = true;
        return true;
    };
    GameManager* game = BuildBootScene(engine, std::move(boot));
    auto* pilot = game->GetGameObject()->AddComponent<FlowPilot>();
    pilot->_seed = seed;
    pilot->_matches = 1;
    // The pilot leaves a match past its cap through the pause dialog; this only guards the screens.
    const int64_t maxFrames = static_cast<int64_t>(std::ceil((FlowPilot::MATCH_CAP + SCREENS_CAP) / FRAME));
    for (int64_t f = 0; !pilot->Done() && f < maxFrames; ++f) engine.Tick(FRAME);
    if (!pilot->Done())
        GameLog::Warning("RunHeadlessMatch: the flow did not come back to the home screen within " +
                         std::to_string(static_cast<int>(FlowPilot::MATCH_CAP + SCREENS_CAP)) + " s");
    HeadlessLaunch out;
    // Keeps the seed in the result when the pilot recorded no match; otherwise the next line
    // replaces the whole summary, which is why progress is filled in after it.
    out.summary.seed = seed;
    if (!pilot->_summaries.empty()) out.summary = pilot->_summaries.front();
    out.summary.progress = LevelRule::Describe();  // after the results applied the heads
    out.realSeconds = engine.GetClock()._realtime;
    out.frames = engine.GetClock()._frameCount;
    return out;
}
