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

// Names sit on name tags, leaderboard rows and dialogs: a longer one is cut where it is read (the
// profile, the roster), so no text of the game ever carries a megabyte of name.
inline constexpr size_t MAX_NAME_LENGTH = 16;  // code points

// Cuts a UTF-8 name to its first MAX_NAME_LENGTH code points; true when it was longer.
inline bool CapName(std::string& name) {
    size_t seen = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (seen == MAX_NAME_LENGTH) {
            name.resize(i);
            return true;
        }
        ++seen;
    }
    return false;
}

struct BotInfoConfig {
    std::vector<PlayerInfoPtr> listBotInfo;
};
