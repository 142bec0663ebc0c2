/*
 * Pins constants from Config to literal values, so a renumbered enumerator, an edited table or a
 * renamed key shows up as a failure. The checks come in two stages: static_asserts fix how the
 * enums are represented while compiling, then the tests compare actual values at run time. The
 * longer lists are tables of rows walked by a single loop. The tests share no state, so they can
 * run in any order. A deliberate change to a pinned constant needs the matching literal here
 * changed with it.
 */
#include "core/Config.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// is_same_v demands exactly int32_t. When an enum states no underlying type, a compiler may pick
// an unsigned one if there are no negative values, and that would stop the build here.
static_assert(std::is_same_v<std::underlying_type_t<Config::EVENT_TYPE>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::ARENA_EVENT>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::GAME_MODE>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::PLAYER_STATE>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::ITEM_SHOP_TYPE>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::ITEM_SHOP_STATE>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::BOOLEAN>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::CHALLENGE_TYPE>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::SOUND>, int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Config::BUFF_TYPE>, int32_t>);
// The game compares and indexes with these as plain ints.
static_assert(std::is_convertible_v<Config::SOUND, int>);
// Only an unscoped enum converts to int implicitly. An enum class based on int32_t would pass the
// underlying-type checks above and still fail here.
static_assert(std::is_convertible_v<Config::PLAYER_STATE, int>);

// One row of the enumeration table. The value is a plain int, so enumerators of different enums
// fit in the same array through implicit conversion; the name serves only as the failure message.
struct EnumCase {
    const char* name;
    int value;
    int expected;
};

// EVENT_TYPE jumps from 1 to 15, so its later numbers cannot be found by counting rows. Labels
// carry the enum's name where an enumerator occurs in more than one enum, as FISH, BOSS and SHIELD
// do. Where numbering is implicit, inserting an enumerator shifts those after it: a new sound just
// before SLASH would turn SLASH from 5 into 6 and fail its row and the later sound rows.
TEST(ConfigTest, EnumerationValuesAreTheStoredNumbers) {
    const EnumCase cases[] = {
        {"PLAYER_KILL", Config::EVENT_TYPE::PLAYER_KILL, 0},
        {"ENEMY_SPAWN", Config::EVENT_TYPE::ENEMY_SPAWN, 1},
        {"USER_KILLED", Config::EVENT_TYPE::USER_KILLED, 15},
        {"UPDATE_ENERGY_GAIN", Config::EVENT_TYPE::UPDATE_ENERGY_GAIN, 16},
        {"MATCH_EVENT", Config::EVENT_TYPE::MATCH_EVENT, 17},
        {"MODEL_CHANGE", Config::EVENT_TYPE::MODEL_CHANGE, 18},
        {"GAME_WIN", Config::EVENT_TYPE::GAME_WIN, 19},
        {"SESSION_END", Config::SESSION_END, 20},
        {"ARENA_EVENT::BOSS", Config::ARENA_EVENT::BOSS, 0},
        {"MONSTER", Config::ARENA_EVENT::MONSTER, 1},
        {"BOMB", Config::ARENA_EVENT::BOMB, 2},
        {"ECLIPSE", Config::ARENA_EVENT::ECLIPSE, 3},
        {"ARENA", Config::GAME_MODE::ARENA, 0},
        {"CHALLENGE", Config::GAME_MODE::CHALLENGE, 1},
        {"ACTIVE", Config::PLAYER_STATE::ACTIVE, 0},
        {"PROTECTED", Config::PLAYER_STATE::PROTECTED, 1},
        {"KILLED", Config::PLAYER_STATE::KILLED, 2},
        {"ITEM_SHOP_TYPE::FISH", Config::ITEM_SHOP_TYPE::FISH, 0},
        {"WEAPON", Config::ITEM_SHOP_TYPE::WEAPON, 1},
        {"TRAIL", Config::ITEM_SHOP_TYPE::TRAIL, 2},
        {"STANDBY", Config::ITEM_SHOP_STATE::STANDBY, 0},
        {"UNLOCKED", Config::ITEM_SHOP_STATE::UNLOCKED, 1},
        {"LOCKED", Config::ITEM_SHOP_STATE::LOCKED, 2},
        {"TRYING", Config::ITEM_SHOP_STATE::TRYING, 3},
        {"FALSE", Config::BOOLEAN::FALSE, 0},
        {"TRUE", Config::BOOLEAN::TRUE, 1},
        {"CHALLENGE_TYPE::FISH", Config::CHALLENGE_TYPE::FISH, 0},
        {"CHALLENGE_TYPE::BOSS", Config::CHALLENGE_TYPE::BOSS, 1},
        {"COMBO", Config::CHALLENGE_TYPE::COMBO, 2},
        {"TIME", Config::CHALLENGE_TYPE::TIME, 3},
        {"DOUBLE_KILL", Config::SOUND::DOUBLE_KILL, 0},
        {"TRIPPLE_KILL", Config::SOUND::TRIPPLE_KILL, 1},
        {"QUADRA_KILL", Config::SOUND::QUADRA_KILL, 2},
        {"PENTA_KILL", Config::SOUND::PENTA_KILL, 3},
        {"UNSTOPABLE", Config::SOUND::UNSTOPABLE, 4},
        {"SLASH", Config::SOUND::SLASH, 5},
        {"SOUND::SHIELD", Config::SOUND::SHIELD, 6},
        {"BOSS_WARNING", Config::SOUND::BOSS_WARNING, 7},
        {"START", Config::SOUND::START, 8},
        {"WIN", Config::SOUND::WIN, 9},
        {"LOSE", Config::SOUND::LOSE, 10},
        {"EAT", Config::SOUND::EAT, 11},
        {"BUTTON", Config::SOUND::BUTTON, 12},
        {"HEAD_COLLECTED", Config::SOUND::HEAD_COLLECTED, 13},
        {"UNLOCK_NEW_ITEM", Config::SOUND::UNLOCK_NEW_ITEM, 14},
        {"EXPLOSION", Config::SOUND::EXPLOSION, 15},
        {"STAGE_COMPLETE", Config::SOUND::STAGE_COMPLETE, 16},
        {"BUFF_TYPE::SHIELD", Config::BUFF_TYPE::SHIELD, 0},
        {"SPEED", Config::BUFF_TYPE::SPEED, 1},
        {"MAGNET", Config::BUFF_TYPE::MAGNET, 2},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports the wrong rows together.
    for (const EnumCase& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(ConfigTest, ComboSoundIsMultiplierMinusTwo) {
    // Indexed by multiplier minus two, so it needs an entry for each multiplier from 2 up to
    // MAX_COMBO_MULTIPLY. With the limit at 6 that makes five; raising the limit means extending
    // this list as well.
    const Config::SOUND expected[] = {Config::SOUND::DOUBLE_KILL, Config::SOUND::TRIPPLE_KILL,
                                      Config::SOUND::QUADRA_KILL, Config::SOUND::PENTA_KILL,
                                      Config::SOUND::UNSTOPABLE};
    // Multiplier 2 casts 0 to DOUBLE_KILL and multiplier 6 casts 4 to UNSTOPABLE, so the combo
    // sounds must stay first in SOUND and keep this order.
    for (int m = 2; m <= Config::MAX_COMBO_MULTIPLY; ++m) {
        EXPECT_EQ(static_cast<Config::SOUND>(m - 2), expected[m - 2]) << m;
    }
}

TEST(ConfigTest, NumbersAndSmallTables) {
    EXPECT_EQ(Config::POINT_PER_KILL, 50);
    EXPECT_EQ(Config::MAX_COMBO_MULTIPLY, 6);
    EXPECT_EQ(Config::MAX_CHALLENGE_STAGE, 10);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(Config::CHALLENGE_REWARD, (std::array<int, 3>{15, 16, 17}));
    EXPECT_EQ(Config::MODEL_BASE_SCALE, engine::Vec3(0.4f, 0.4f, 0.0f));
}

TEST(ConfigTest, LevelRequiredIsTheExactTable) {
    const std::vector<int>& table = Config::LEVEL_REQUIRED();
    // A wrong size ends the test here, because the indexed reads below reach table[23], and
    // front() and back() need a non-empty vector.
    ASSERT_EQ(table.size(), 37u);
    EXPECT_EQ(table,
              (std::vector<int>{5,  7,  9,  12, 15, 15, 18, 18, 20, 22, 25, 28, 30, 33, 35, 38, 40, 42, 45,
                                42, 45, 40, 45, 40, 45, 45, 45, 45, 45, 45, 45, 45, 45, 50, 50, 50, 55}));
    // The dips are real: the table is not monotonic.
    EXPECT_EQ(table[18], 45);
    // The values run 45, 42, 45, 40, 45, 40 from index 18 to 23, so code that relies on rising
    // order, such as a binary search, cannot be used on this table.
    EXPECT_EQ(table[19], 42);
    EXPECT_EQ(table[21], 40);
    EXPECT_EQ(table[23], 40);
    EXPECT_EQ(table.front(), 5);
    EXPECT_EQ(table.back(), 55);
    // A second call must return the very same object, not a fresh vector with equal contents.
    EXPECT_EQ(&Config::LEVEL_REQUIRED(), &table);
}

// The text does not follow from the constant's name: P_FISH_COLLECTED is "UserFishCollected" and
// P_IS_RATE is "IsRated". That is why each pair is spelled out.
TEST(ConfigTest, ProfileKeyStrings) {
    struct KeyCase {
        const char* constant;
        // Being a std::string, this is compared with expected by characters, not by address.
        std::string value;
        const char* expected;
    };
    const KeyCase keys[] = {
        {"P_USER_LEVEL", Config::P_USER_LEVEL, "UserLevel"},
        {"P_USER_NAME", Config::P_USER_NAME, "UserName"},
        {"P_SELECTED_FISH", Config::P_SELECTED_FISH, "SelectedFish"},
        {"P_SELECTED_WEAPON", Config::P_SELECTED_WEAPON, "SelectedWeapon"},
        {"P_SELECTED_TRAIL", Config::P_SELECTED_TRAIL, "SelectedTrail"},
        {"P_FISH_UNLOCK", Config::P_FISH_UNLOCK, "FishUnlock"},
        {"P_WEAPON_UNLOCK", Config::P_WEAPON_UNLOCK, "WeaponUnlock"},
        {"P_TRAIL_UNLOCK", Config::P_TRAIL_UNLOCK, "TrailUnlock"},
        {"P_ENABLE_SOUND", Config::P_ENABLE_SOUND, "IsEnableSound"},
        {"P_ENABLE_MUSIC", Config::P_ENABLE_MUSIC, "IsEnableMusic"},
        {"P_ENABLE_VIBRATION", Config::P_ENABLE_VIBRATION, "IsEnableVibration"},
        {"P_FISH_COLLECTED", Config::P_FISH_COLLECTED, "UserFishCollected"},
        {"P_MAP_UNLOCKED", Config::P_MAP_UNLOCKED, "MapUnlocked"},
        {"P_SELECTED_MAP", Config::P_SELECTED_MAP, "SelectedMap"},
        {"P_TUTORIALINDEX", Config::P_TUTORIALINDEX, "TutorialIndex"},
        {"P_SELECTED_AVATAR", Config::P_SELECTED_AVATAR, "SelectedAvatar"},
        {"P_IS_RATE", Config::P_IS_RATE, "IsRated"},
        {"P_CHALLENGE_DATA", Config::P_CHALLENGE_DATA, "ChallengeData"},
        {"P_CHALLENGE_UNLOCKED", Config::P_CHALLENGE_UNLOCKED, "ChallengeUnlocked"},
        {"P_IS_CONNECT_GGS", Config::P_IS_CONNECT_GGS, "IsConnectGGS"},
        {"P_ADS_SPIN_TIME", Config::P_ADS_SPIN_TIME, "AdsSpinTime"},
        {"P_DAILY_SPIN_TIME", Config::P_DAILY_SPIN_TIME, "DailySpinTime"},
        {"P_DAILY_SPIN_COUNT", Config::P_DAILY_SPIN_COUNT, "DailySpinCount"},
        {"P_TOTAL_SPIN_COUNT", Config::P_TOTAL_SPIN_COUNT, "TotalSpinCount"},
        {"P_IS_USED_ADS_SPIN", Config::P_IS_USED_ADS_SPIN, "IsUsedAdsSpin"},
        {"P_IS_RECEIVED_SPIN_REWARD", Config::P_IS_RECEIVED_SPIN_REWARD, "IsReceiveSpinReward"},
        {"P_IS_CLICKED_LEADER_BOARD", Config::P_IS_CLICKED_LEADER_BOARD, "IsClickedLeaderBoard"},
    };
    for (const KeyCase& k : keys) EXPECT_EQ(k.value, k.expected) << k.constant;
    // Appending a number to this key forms an indexed key.
    EXPECT_EQ(std::string(Config::P_CHALLENGE_DATA) + std::to_string(2), "ChallengeData2");
}

TEST(ConfigTest, DefaultOwnershipStrings) {
    struct Case {
        std::string value;
        size_t length;
    };
    const Case cases[] = {
        {Config::DEF_FISH_DATA, 20}, {Config::DEF_WEAPON_DATA, 20}, {Config::DEF_TRAIL_DATA, 13}};
    for (const Case& c : cases) {
        // Guards the reads below: value[0] and substr(1) rely on the string having at least one
        // character.
        ASSERT_EQ(c.value.size(), c.length) << c.value;
        // Only item 0 owned, stored as the digits of ITEM_SHOP_STATE.
        EXPECT_EQ(c.value[0] - '0', Config::ITEM_SHOP_STATE::UNLOCKED);
        // STANDBY is 0, so for the 13-character trail string this builds twelve '0' characters to
        // follow the leading '1'. Adding the enum to '0' gives an int, which converts back to the
        // fill character.
        EXPECT_EQ(c.value.substr(1), std::string(c.length - 1, '0' + Config::ITEM_SHOP_STATE::STANDBY));
    }
}

TEST(ConfigTest, ShopSectionNamesAsSentInEvents) {
    EXPECT_STREQ(Config::ItemShopTypeName(Config::ITEM_SHOP_TYPE::FISH), "FISH");
    EXPECT_STREQ(Config::ItemShopTypeName(Config::ITEM_SHOP_TYPE::WEAPON), "WEAPON");
    EXPECT_STREQ(Config::ItemShopTypeName(Config::ITEM_SHOP_TYPE::TRAIL), "TRAIL");
    // 7 lies outside the enumerators, which run from 0 to 2, so this takes the function's path for
    // a value without a name.
    EXPECT_STREQ(Config::ItemShopTypeName(static_cast<Config::ITEM_SHOP_TYPE>(7)), "");
}

}  // namespace
