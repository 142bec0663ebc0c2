#pragma once
// One fish's identity and match standing. A record is shared (the roster, the match's identity
// queue, the fish and the leaderboard all point at the same one), hence PlayerInfoPtr.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PlayerInfo {
    std::string name;
    std::string nation;
    std::string imgPath;
    int32_t score = 0;
    int32_t level = 0;
};

using PlayerInfoPtr = std::shared_ptr<PlayerInfo>;

struct BotInfoConfig {
    std::vector<PlayerInfoPtr> listBotInfo;
};
