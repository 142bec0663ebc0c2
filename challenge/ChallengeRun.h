#pragma once
// One challenge stage played headless through the screens a player uses: the challenge list's
// card is tapped, the objective dialog is closed once it may be, the stage plays to its end on the
// autopilot, and the result is read and left for home. The stage played is the profile's next one.
#include <cstdint>
#include <string>

#include "engine/core/engine.h"

struct ChallengeSummary {
    int challenge = 0;
    int stage = 0;
    bool finished = false;  // the result dialog opened
    bool won = false;
    std::string objective;  // the stage's info
    int progress = 0;       // the challenge's stages done after the result
    std::string refusal;    // why the stage could not be played on this profile

    // "challenge 0 stage 3 | won | objective Kill 5 fish | progress 4/10"
    std::string ToString() const;
};

// On a scene built with BuildArenaScene(match): plays the next stage of challenge `challenge` as
// above (at most maxSeconds of game time for the stage) and returns what the result said. The
// challenge must be open and not finished; otherwise the card only shows its toast and the
// summary is not finished.
ChallengeSummary PlayChallengeStage(engine::Engine& engine, int challenge, double maxSeconds = 600);

// One stage in a fresh headless engine seeded with seed, the player's fish on autopilot. A fresh
// profile (freshProfile true) is first brought to that stage, the earlier challenges finished; a
// named profile must be at that stage already, else the summary says why (refusal) and is not
// finished. The content root and the profile store must be installed.
ChallengeSummary RunHeadlessChallenge(int challenge, int stage, uint32_t seed, bool freshProfile);

// The command line's challenge run: a fresh headless engine seeded with seed, the player's fish on
// autopilot, one stage of challenge `challenge`. A fresh profile (fresh true) is first brought to
// that stage, the earlier challenges finished; a named profile must be at that stage already. The
// summary line goes to stdout. Exit status 0, or 2 with a line on stderr when the stage cannot be
// played on this profile.
int RunChallengeCommand(int challenge, int stage, uint32_t seed, bool freshProfile);
