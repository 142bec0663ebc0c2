#pragma once
// The game's enumerations, fixed numbers, small tables and profile keys. The numbers are part of the
// saved profile and of the JSON tables, so they never change.
//
// Enumerations are plain enums over int32_t, so they compare and index like the ints they are stored
// as. Write them qualified: Config::PLAYER_STATE::KILLED. Where two enumerations share a name
// (SHIELD is a sound and a buff, FISH a shop section and a challenge, BOSS an arena event and a
// challenge) the enumerators live only inside their enumeration, so Config::SHIELD alone does not
// compile and cannot pick the wrong one.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

class Config {
public:
    Config() = delete;

    enum EVENT_TYPE : int32_t {
        PLAYER_KILL = 0,
        ENEMY_SPAWN = 1,
        // 2 to 14 are unused
        USER_KILLED = 15,
        UPDATE_ENERGY_GAIN = 16,
        MATCH_EVENT = 17,
        MODEL_CHANGE = 18,
        GAME_WIN = 19,
        SESSION_END = 20,
    };

    struct ARENA_EVENT_VALUES {
        enum ARENA_EVENT : int32_t { BOSS = 0, MONSTER = 1, BOMB = 2, ECLIPSE = 3 };
    };
    using ARENA_EVENT = ARENA_EVENT_VALUES::ARENA_EVENT;

    enum GAME_MODE : int32_t { ARENA = 0, CHALLENGE = 1 };

    enum PLAYER_STATE : int32_t { ACTIVE = 0, PROTECTED = 1, KILLED = 2 };

    struct ITEM_SHOP_TYPE_VALUES {
        enum ITEM_SHOP_TYPE : int32_t { FISH = 0, WEAPON = 1, TRAIL = 2 };
    };
    using ITEM_SHOP_TYPE = ITEM_SHOP_TYPE_VALUES::ITEM_SHOP_TYPE;

    enum ITEM_SHOP_STATE : int32_t { STANDBY = 0, UNLOCKED = 1, LOCKED = 2, TRYING = 3 };

    enum BOOLEAN : int32_t { FALSE = 0, TRUE = 1 };

    struct CHALLENGE_TYPE_VALUES {
        enum CHALLENGE_TYPE : int32_t { FISH = 0, BOSS = 1, COMBO = 2, TIME = 3 };
    };
    using CHALLENGE_TYPE = CHALLENGE_TYPE_VALUES::CHALLENGE_TYPE;

    struct SOUND_VALUES {
        enum SOUND : int32_t {
            DOUBLE_KILL = 0,
            TRIPPLE_KILL = 1,
            QUADRA_KILL = 2,
            PENTA_KILL = 3,
            UNSTOPABLE = 4,
            SLASH = 5,
            SHIELD = 6,
            BOSS_WARNING = 7,
            START = 8,
            WIN = 9,
            LOSE = 10,
            EAT = 11,
            BUTTON = 12,
            HEAD_COLLECTED = 13,
            UNLOCK_NEW_ITEM = 14,
            EXPLOSION = 15,
            STAGE_COMPLETE = 16,
        };
    };
    using SOUND = SOUND_VALUES::SOUND;

    struct BUFF_TYPE_VALUES {
        enum BUFF_TYPE : int32_t { SHIELD = 0, SPEED = 1, MAGNET = 2 };
    };
    using BUFF_TYPE = BUFF_TYPE_VALUES::BUFF_TYPE;

    // ---- numbers ----
    static constexpr int POINT_PER_KILL = 50;
    static constexpr int MAX_COMBO_MULTIPLY = 6;
    static constexpr int MAX_CHALLENGE_STAGE = 10;
    static constexpr std::array<int, 3> CHALLENGE_REWARD = {15, 16, 17};
    static constexpr engine::Vec3 MODEL_BASE_SCALE = {0.4f, 0.4f, 0.0f};

    // Heads needed to leave each level; 37 entries, while the stored level may reach 37, so test the
    // level against the size before indexing.
    static const std::vector<int>& LEVEL_REQUIRED();

    // ---- profile keys ----
    static constexpr const char* P_USER_LEVEL = "UserLevel";
    static constexpr const char* P_USER_NAME = "UserName";
    static constexpr const char* P_SELECTED_FISH = "SelectedFish";
    static constexpr const char* P_SELECTED_WEAPON = "SelectedWeapon";
    static constexpr const char* P_SELECTED_TRAIL = "SelectedTrail";
    static constexpr const char* P_FISH_UNLOCK = "FishUnlock";
    static constexpr const char* P_WEAPON_UNLOCK = "WeaponUnlock";
    static constexpr const char* P_TRAIL_UNLOCK = "TrailUnlock";
    static constexpr const char* P_ENABLE_SOUND = "IsEnableSound";
    static constexpr const char* P_ENABLE_MUSIC = "IsEnableMusic";
    static constexpr const char* P_ENABLE_VIBRATION = "IsEnableVibration";
    static constexpr const char* P_FISH_COLLECTED = "UserFishCollected";
    static constexpr const char* P_MAP_UNLOCKED = "MapUnlocked";
    static constexpr const char* P_SELECTED_MAP = "SelectedMap";
    static constexpr const char* P_TUTORIALINDEX = "TutorialIndex";
    static constexpr const char* P_SELECTED_AVATAR = "SelectedAvatar";
    static constexpr const char* P_IS_RATE = "IsRated";
    // Prefix: the challenge index follows in decimal ("ChallengeData2").
    static constexpr const char* P_CHALLENGE_DATA = "ChallengeData";
    static constexpr const char* P_CHALLENGE_UNLOCKED = "ChallengeUnlocked";
    static constexpr const char* P_IS_CONNECT_GGS = "IsConnectGGS";
    static constexpr const char* P_ADS_SPIN_TIME = "AdsSpinTime";
    static constexpr const char* P_DAILY_SPIN_TIME = "DailySpinTime";
    static constexpr const char* P_DAILY_SPIN_COUNT = "DailySpinCount";
    static constexpr const char* P_TOTAL_SPIN_COUNT = "TotalSpinCount";
    static constexpr const char* P_IS_USED_ADS_SPIN = "IsUsedAdsSpin";
    // Without the d: this is the key old profiles were written with.
    static constexpr const char* P_IS_RECEIVED_SPIN_REWARD = "IsReceiveSpinReward";
    static constexpr const char* P_IS_CLICKED_LEADER_BOARD = "IsClickedLeaderBoard";

    // ---- default ownership strings: one digit per item, only the first owned ----
    static constexpr const char* DEF_FISH_DATA = "10000000000000000000";
    static constexpr const char* DEF_WEAPON_DATA = "10000000000000000000";
    static constexpr const char* DEF_TRAIL_DATA = "1000000000000";

    // Text of a shop section as it is sent in events: "FISH", "WEAPON", "TRAIL".
    static const char* ItemShopTypeName(ITEM_SHOP_TYPE type);
};
