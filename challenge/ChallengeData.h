#pragma once
// The challenge table: three challenges of ten stages, each stage one session with its own rules,
// read once from the shipped JSON table.
//
// Whatever the file holds, the reader gives a table that `[challenge][stage]` indexes without checks
// for every challenge and stage the game plays (CHALLENGE_COUNT × Config::MAX_CHALLENGE_STAGE), with
// values a session can run: population 0..12, at least one second, no negative target, a non-empty
// list of known arena events. A stage the file lacks is a plain survival stage. Everything the
// reader had to change is logged, naming the file and the field.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Config.h"
#include "engine/resources/resources.h"

struct ChallengeStageData {
    int32_t challengeIndex = 0;  // the record's own position, copied, never looked up by
    int32_t stageIndex = 0;
    int32_t popLimit = 0;  // most bots alive at once
    int32_t time = 0;      // stage length in seconds
    int32_t botKill = 0;
    int32_t bossKill = 0;
    int32_t killCombo = 0;
    std::vector<int32_t> events;  // Config::ARENA_EVENT values, cycled by the arena
    std::string info;             // the objective as shown to the player

    friend bool operator==(const ChallengeStageData&, const ChallengeStageData&) = default;
};

struct ListChallenge {
    std::vector<ChallengeStageData> listStage;

    friend bool operator==(const ListChallenge&, const ListChallenge&) = default;
};

struct ChallengeConfig {
    std::vector<ListChallenge> listChallengeConfig;

    friend bool operator==(const ChallengeConfig&, const ChallengeConfig&) = default;
};

// Resource path of the shipped table (content/Data/ChallengeConfig.json).
inline constexpr const char* CHALLENGE_CONFIG_PATH = "Data/ChallengeConfig";
// One challenge per reward weapon.
inline constexpr int CHALLENGE_COUNT = static_cast<int>(Config::CHALLENGE_REWARD.size());

// Reads the table text; `source` names the file in log lines.
ChallengeConfig ParseChallengeConfig(std::string_view text, std::string_view source);
// Reads CHALLENGE_CONFIG_PATH from the given content (a missing file gives default stages, logged).
ChallengeConfig LoadChallengeConfig(const engine::Resources& resources = engine::Resources::Current());

// The stage's objective, by priority: bots to kill, else bosses, else a combo, else survive.
Config::CHALLENGE_TYPE ObjectiveOf(const ChallengeStageData& stage);

// The stage that stands in for one the file lacks: survive 60 s among 8 bots.
ChallengeStageData DefaultChallengeStage(int challengeIndex, int stageIndex);
// The objective as text, for a stage whose file gives none: "Kill 5 fish", "Survive for 60 seconds".
std::string ObjectiveText(const ChallengeStageData& stage);
