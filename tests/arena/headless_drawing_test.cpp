// Headless matches draw nothing, yet play exactly as they do with every frame drawn: the culling
// groups (which skeletons go by) and the UI layout are still worked out each frame. Compared here
// frame by frame, on every fish, not only on the summary line.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/fish/Player.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Match.h"
#include "core/PlayerInfoManager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"

namespace {

// Plays the same autoplayed match twice per seed, once with drawing on and once with it off, and
// expects no difference but the number of draw calls. Play builds an engine, app and arena scene
// from nothing, ticks until the match ends and returns all it measured in a MatchRun. Along the
// way Fingerprint folds the fish into one hash through Pose and Mix, so two runs can be compared
// frame by frame. The seed has to be the same on both sides, since it is the only thing that ties
// the two matches together.
struct MatchRun {
    MatchSummary summary;
    std::vector<uint64_t> fingerprints;  // one every ten frames
    int64_t drawCalls = 0;
    int64_t culled = 0;
};

// Folds raw bytes into h one at a time, xor then multiply, so order counts as well as content.
// Floats go in bit for bit, with no tolerance: the smallest drift between two runs changes the
// hash.
uint64_t Mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The local pose of an object and of everything under it (a fish's posed parts, its blade).
uint64_t Pose(uint64_t h, const engine::GameObject* o) {
    const engine::Vec3 pos = o->GetTransform().LocalPosition();
    const float rot = o->GetTransform().LocalRotation();
    h = Mix(h, &pos, sizeof pos);
    h = Mix(h, &rot, sizeof rot);
    for (const engine::GameObject* c : o->Children()) h = Pose(h, c);
    return h;
}

// Every fish's place, heading, state, score and pose.
uint64_t Fingerprint(engine::Engine& engine) {
    uint64_t h = 14695981039346656037ull;
    // The hash depends on the order in which the fish are found, so both runs must list them
    // alike.
    for (Player* p : engine.FindObjectsOfType<Player>()) {
        h = Pose(h, p->GetGameObject());
        const engine::Vec3 pos = p->GetTransform().Position();
        const float rot = p->GetTransform().Rotation();
        const int state = static_cast<int>(p->_playerState);
        h = Mix(h, &pos, sizeof pos);
        h = Mix(h, &rot, sizeof rot);
        h = Mix(h, &state, sizeof state);
        h = Mix(h, &p->_totalKill, sizeof p->_totalKill);
    }
    return h;
}

MatchRun Play(uint32_t seed, bool draw) {
    // A new in-memory store for each run keeps anything saved by the first match from reaching the
    // second.
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Engine engine(seed);
    engine::AppOptions ao;
    ao.headless = true;
    ao.pace = false;
    ao.draw = draw;
    engine::App app(engine, ao);
    app.Init();
    engine::EventSystem events(engine, app.GetRenderer());
    engine::AudioSystem audio(engine, engine::AudioBackendKind::Silent);
    ArenaSceneOptions options;
    options.match = true;
    options.autoplay = true;
    const ArenaSceneObjects scene = BuildArenaScene(engine, options);
    ArenaManager* arena = scene._arena;
    PlayerInfoManager::Instance()->GetBotInfoQueue();
    arena->InitArena();
    MatchRun run;
    // The cap is 240 * 60 = 14400 frames, 240 seconds of play at this step, so a match that never
    // ends can't hang the test.
    for (int frame = 0; arena->_isPlaying && frame < 240 * 60; ++frame) {
        engine.Tick(1.0f / 60.0f);
        run.culled += app.GetRenderer().LastFrame().culled;
        if (frame % 10 == 0) run.fingerprints.push_back(Fingerprint(engine));
    }
    run.summary = SummariseMatch(*arena, seed);
    // The cast relies on ao.headless above. Both runs use this device, which only counts the
    // calls, so the drawn run needs no window either.
    const auto& counters = static_cast<engine::NullRenderDevice&>(app.Device()).GetCounters();
    run.drawCalls = counters.textureDraws + counters.rectDraws + counters.textDraws;
    return run;
}

}  // namespace

TEST(HeadlessDrawing, AMatchPlaysTheSameWithAndWithoutDrawing) {
    engine::Log::SetQuiet(true);
    engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
    for (uint32_t seed : {3u, 8u}) {
        SCOPED_TRACE(seed);
        const MatchRun drawn = Play(seed, true);
        const MatchRun blind = Play(seed, false);
        // Guards against an empty comparison: had the first run drawn nothing, the two would agree
        // without proving anything.
        EXPECT_GT(drawn.drawCalls, 10000);
        EXPECT_EQ(blind.drawCalls, 0) << "a headless match draws nothing";
        EXPECT_GT(blind.culled, 0) << "the culling groups still hear the camera's question";
        EXPECT_EQ(blind.culled, drawn.culled);
        // The sizes must agree first, because the loop below indexes both vectors by the length of
        // one.
        ASSERT_EQ(blind.fingerprints.size(), drawn.fingerprints.size());
        for (size_t i = 0; i < drawn.fingerprints.size(); ++i)
            ASSERT_EQ(blind.fingerprints[i], drawn.fingerprints[i]) << "frame " << i * 10;
        EXPECT_EQ(blind.summary, drawn.summary);
        EXPECT_EQ(blind.summary.ToString(), drawn.summary.ToString());
    }
}
