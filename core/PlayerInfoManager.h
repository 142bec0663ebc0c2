#pragma once
// The bot roster and the bot behaviour tiers, read once from the shipped JSON tables. Before each
// match it draws the twelve bot identities into a queue and picks the tier for the player's level;
// it also builds the player's own identity record.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/BotBehaviour.h"
#include "core/PlayerInfo.h"
#include "core/Singleton.h"

class PlayerInfoManager : public Singleton<PlayerInfoManager> {
public:
    static constexpr const char* BOT_INFO_PATH = "Data/BotInfo";
    static constexpr const char* BOT_BEHAVIOUR_PATH = "Data/BotBehaviour";
    static constexpr int BOTS_PER_MATCH = 12;
    static constexpr int MAX_POP_LIMIT = 12;
    static constexpr const char* _path = "Sprites/Flags/";
    static constexpr const char* DEFAULT_FLAG = "DEF";

    PlayerInfoManager() = default;
    // Tables given as text; without them the component reads the shipped files when it is created.
    PlayerInfoManager(std::string botInfoConfig, std::string botBehaviourConfig);

    void Awake() override;

    // Parses both texts into _allBotInfo and _botBehaviour, replacing what was there.
    void LoadConfig();
    // Draws this match's identities and selects the tier.
    void GetBotInfoQueue();
    // A new record for the player's fish: profile name, the avatar's flag, score and level 0.
    PlayerInfoPtr GetThisPlayerInfo() const;
    void GetBotBehaviourByLevel();

    // "Sprites/Flags/" + key when key is a plain name of an existing flag, otherwise the default
    // flag (logged): a key from the profile never leads outside the flags folder.
    static std::string FlagPath(std::string_view key);
    // Letters, digits, '_' and '-', 1 to 32 characters.
    static bool IsPlainFlagKey(std::string_view key);
    // The tier used when the table holds none.
    static BotBehaviour DefaultBotBehaviour();

    // Table readers; `file` names the source in log lines. Bad records and fields are logged and
    // left at their defaults.
    static BotInfoConfig ParseBotInfoConfig(std::string_view text, std::string_view file);
    static BotBehaviorConfig ParseBotBehaviorConfig(std::string_view text, std::string_view file);

    std::string _botInfoConfig;
    std::string _botBehaviourConfig;
    std::vector<PlayerInfoPtr> _allBotInfo;
    std::deque<PlayerInfoPtr> _botInfoQueue;
    std::vector<BotBehaviour> _botBehaviour;
    BotBehaviour _currentBotBehaviour = DefaultBotBehaviour();
};
