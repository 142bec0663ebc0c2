#pragma once
// One whole arena match from start to end and its one-line summary, and a headless launch that
// plays one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"

class ArenaManager;

struct MatchSummary {
    uint32_t seed = 0;
    bool finished = false;  // ended by itself (clock or death), not cut short by the frame cap
    bool won = false;       // the clock ran out with the player's fish alive
    int kills = 0;
    int score = 0;
    int bestRank = 10;  // 0-based best leaderboard place; 10 when never on the board
    int botsSpawned = 0;
    std::vector<int32_t> events;  // the arena events started, in order
    int timeLeft = 0;             // on the clock when the match ended
    std::string killer;           // who killed the player's fish, when it died
    std::string progress;         // the profile's level after the results: "level 3 (heads 2/9)"

    // "seed 7 | win | kills 4 | score 550 | best rank 2 | bots spawned 15 | events 5: ECLIPSE BOSS ..."
    // (ranks counted from 1, "-" when the fish never made the board). A match played in a window
    // cannot be replayed from a seed, so its line leaves the seed out.
    std::string ToString(bool withSeed = true) const;
    bool operator==(const MatchSummary&) const = default;
};

// The match the arena is playing or has just played, as it stands.
MatchSummary SummariseMatch(const ArenaManager& arena, uint32_t seed);

// On a scene built with BuildArenaScene(match): presses play (matchmaking draws the bots and hands
// over to the arena), runs frames of 1/60 s until the match ends (after maxSeconds of game time it
// is ended there), lets the end-of-match clean-up finish, returns the arena to its idle look and
// gives the summary.
MatchSummary PlayMatch(engine::Engine& engine, uint32_t seed, double maxSeconds = 240);

// One launch of the game in a fresh headless engine seeded with seed (null renderer drawing
// nothing, silent audio): boot, the loading screen, the home screen, play, matchmaking, one whole
// match, the results and back home, every screen passed the way a player passes it (FlowPilot, and
// ResultsPilot on the results, which writes the heads, the level and its unlocks to the profile).
// The player's fish is on autopilot unless told otherwise; with randomSteer the autopilot wanders
// and boosts at random instead of hunting. The content root and the profile store must be
// installed. The same seed and profile give the same summary.
MatchSummary RunHeadlessMatch(uint32_t seed, bool autoplay = true, bool randomSteer = false);

// The same launch, with how long it ran on the headless clock (which moves 1/60 s a frame, as
// fast as the machine goes): every real-time wait of the screens and the match included.
struct HeadlessLaunch {
    MatchSummary summary;
    double realSeconds = 0;  // the engine's real-time clock at the end
    int64_t frames = 0;
};
HeadlessLaunch RunHeadlessLaunch(uint32_t seed, bool autoplay = true, bool randomSteer = false);
