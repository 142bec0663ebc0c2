#pragma once
// One bot behaviour tier: how hard the bots of a match play, chosen by the player's level.
// Fields left out of the table keep these zero values.
#include <cstdint>
#include <vector>

struct BotBehaviour {
    int32_t startLevel = 0;
    bool targetPlayer = false;
    float rotateDamplingMultiply = 0;
    int32_t popLimit = 0;
    bool allowBoost = false;
    bool boostAtPlayer = false;
    std::vector<int32_t> events;  // Config::ARENA_EVENT values, cycled by the arena
    float killCoolDownMultiply = 0;
};

struct BotBehaviorConfig {
    std::vector<BotBehaviour> listBotBehavior;
};
