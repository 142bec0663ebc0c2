#pragma once
// The headless arena the match benchmarks share: the shipped content and an in-memory profile, an
// app on the null renderer with the UI's event system and silent audio, and the arena scene of a
// match, built but not yet started.
#include <cstdint>
#include <memory>

#include "arena/ArenaManager.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Timer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"

namespace bench {

inline void InstallServices() {
    engine::Log::SetQuiet(true);
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
}

// As the game's headless runs have it: nothing drawn (the culling groups and the UI layout are
// still worked out each frame).
inline engine::AppOptions Headless() {
    engine::AppOptions ao;
    ao.headless = true;
    ao.pace = false;
    ao.draw = false;
    return ao;
}

struct HeadlessArena {
    engine::Engine engine;
    engine::App app;
    std::unique_ptr<engine::EventSystem> events;
    std::unique_ptr<engine::AudioSystem> audio;
    ArenaSceneObjects scene;
    ArenaManager* arena = nullptr;

    HeadlessArena(uint32_t seed, bool autoplay) : engine((InstallServices(), seed)), app(engine, Headless()) {
        app.Init();
        events = std::make_unique<engine::EventSystem>(engine, app.GetRenderer());
        audio = std::make_unique<engine::AudioSystem>(engine, engine::AudioBackendKind::Silent);
        ArenaSceneOptions options;
        options.match = true;
        options.autoplay = autoplay;
        scene = BuildArenaScene(engine, options);
        arena = scene._arena;
    }
    ~HeadlessArena() {
        audio.reset();
        events.reset();
    }
    HeadlessArena(const HeadlessArena&) = delete;
    HeadlessArena& operator=(const HeadlessArena&) = delete;

    // Winds the clock back before it can end the match.
    void KeepClockRunning() {
        Timer* timer = arena->_matchTimer.Get();
        if (timer && timer->_timeLeft < 20) timer->StartTimer(ArenaManager::MATCH_TIME);
    }
    int Bots() const {
        int n = 0;
        for (const auto& b : arena->_listBotPlayer)
            if (b) ++n;
        return n;
    }
    size_t Objects() const {
        size_t n = 0;
        for (const auto& s : engine.Scenes()) n += s->ObjectCount();
        return n;
    }
};

}  // namespace bench
