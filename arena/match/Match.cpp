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
#include "progression/ResultsPilot.h"
#include "progression/WinView.h"
#include "shell/UIManager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int CLEAN_UP_FRAMES = 30;  // a dead bot goes 0.25 s after its death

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
        s.won = s.finished && !me->IsKilled() && s.timeLeft <= 0;
    }
    if (!s.won && arena._playerKiller) s.killer = arena._playerKiller->name;
    return s;
}

MatchSummary PlayMatch(engine::Engine& engine, uint32_t seed, double maxSeconds) {
    ArenaManager* arena = ArenaManager::Instance();
    PlayerInfoManager::Instance()->GetBotInfoQueue();
    arena->InitArena();
    const int64_t maxFrames = static_cast<int64_t>(std::ceil(maxSeconds / FRAME));
    for (int64_t f = 0; arena->_isPlaying && f < maxFrames; ++f) engine.Tick(FRAME);
    MatchSummary summary = SummariseMatch(*arena, seed);
    if (arena->_isPlaying) {
        GameLog::Warning("PlayMatch: the match was still running after " + std::to_string(maxSeconds) +
                         " s; it is ended here");
        arena->EndSession();
    }
    engine.RunFrames(CLEAN_UP_FRAMES);
    arena->InitDefaultState();
    return summary;
}

MatchSummary RunHeadlessMatch(uint32_t seed, bool autoplay, bool randomSteer) {
    engine::Engine engine(seed);
    engine::AppOptions ao;
    ao.headless = true;
    ao.pace = false;
    ao.draw = false;
    engine::App app(engine, ao);
    app.Init();
    engine::EventSystem events(engine, app.GetRenderer());
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Silent);
    ArenaSceneOptions options;
    options.match = true;
    options.autoplay = autoplay || randomSteer;
    const ArenaSceneObjects scene = BuildArenaScene(engine, options);
    if (randomSteer && scene._player)
        if (auto* pilot = scene._player->GetComponent<Autopilot>()) pilot->_randomSteer = true;
    MatchSummary summary = PlayMatch(engine, seed);
    if (summary.finished) PlayResults(engine);
    summary.progress = LevelRule::Describe();
    return summary;
}

void ArenaLoop::Start() {
    StartCoroutine(Begin(START_DELAY));
}

void ArenaLoop::Update() {
    if (!_watching || !ArenaManager::Exists()) return;
    ArenaManager* arena = ArenaManager::Instance();
    if (arena->_isPlaying) return;
    _watching = false;
    MatchSummary s = SummariseMatch(*arena, 0);
    engine::Log::Info("===> Match " + std::to_string(_matchesStarted) + " over: " + s.ToString(false));
    _summaries.push_back(std::move(s));
    StartCoroutine(AfterMatch());
}

engine::Routine ArenaLoop::Begin(float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    PlayerInfoManager::Instance()->GetBotInfoQueue();
    ArenaManager::Instance()->InitArena();
    ++_matchesStarted;
    _watching = true;
}

engine::Routine ArenaLoop::AfterMatch() {
    co_await engine::WaitForSecondsRealtime(RESULT_DELAY);
    // Until the results screen leads home, the loop puts its dialogs away itself.
    if (UIManager* ui = UIManager::Find()) {
        if (ui->_winView && ui->_winView->GetGameObject()->ActiveSelf()) ui->_winView->OnClickHide();
        ui->ShowReplayView(false);
    }
    ArenaManager::Instance()->InitDefaultState();
    co_await Begin(IDLE_DELAY);
}
