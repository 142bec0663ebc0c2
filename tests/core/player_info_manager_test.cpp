/*
 * Exercises how two JSON texts, a bot roster and a table of difficulty tiers, become records, how
 * a match's queue of up to twelve bots is drawn from them, and how the player's own record is
 * built. The fixture points the process-wide Resources at a scratch content folder and installs an
 * in-memory preference store, because flag lookups and the player's level, name and avatar go
 * through those globals. Most tests pass JSON text straight to the component through Make; two
 * write files under Data and go through Instance. Log lines are part of the expected behaviour, so
 * a LogCapture is opened just before the call whose lines matter.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/PlayerInfoManager.h"
#include "core/UserData.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A roster of n bots; every record carries a stale imgPath, score and level the draw must replace.
std::string Roster(int n) {
    // Nations run N0, N1 and so on, names the fixture creates no flag file for. With n of 0 the
    // result is still valid JSON holding an empty list.
    std::string text = "{\"listBotInfo\": [";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        text += "{\"name\": \"Bot" + std::to_string(i) + "\", \"nation\": \"N" + std::to_string(i) +
                "\", \"imgPath\": \"Sprites/Other/stale\", \"score\": 99, \"level\": 7}";
    }
    return text + "]}";
}

// Builds one tier per start level, in the order given. popLimit is the position plus one, so {0,
// 10, 5} gives limits 1, 2 and 3, and the event list is never empty, so the loader has nothing to
// fill in.
std::string Tiers(const std::vector<int>& startLevels) {
    std::string text = "{\"listBotBehavior\": [";
    for (size_t i = 0; i < startLevels.size(); ++i) {
        if (i) text += ",";
        text += "{\"startLevel\": " + std::to_string(startLevels[i]) +
                ", \"popLimit\": " + std::to_string(i + 1) + ", \"events\": [0]}";
    }
    return text + "]}";
}

// Content folder with two flags and both tables; a profile in memory.
class PlayerInfoManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // scratch folder.
        ASSERT_FALSE(scratch.Path().empty());
        root = scratch.Path();
        fs::create_directories(root / "Sprites" / "Flags");
        fs::create_directories(root / "Data");
        // DEF is the fallback flag that tests expect for a refused key; VN and BR stand for flags
        // a player can pick. The temporary stream closes at the end of the statement, so the file
        // is complete before anything looks for it.
        for (const char* flag : {"DEF", "VN", "BR"})
            std::ofstream(root / "Sprites" / "Flags" / (std::string(flag) + ".svg")) << "<svg/>";
        // Resources::Current() outlives the fixture, so the old root is kept here for TearDown to
        // put back.
        previousRoot = Resources::Current().Root();
        Resources::Current().SetRoot(root);
        // Levels, names and avatars a test sets stay in this store, which TearDown replaces, so
        // they don't carry over into the next test.
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
    }
    // Runs before the fixture's members are destroyed, so Resources has stopped pointing at the
    // scratch folder by the time that folder goes away.
    void TearDown() override {
        Resources::Current().SetRoot(previousRoot);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
    }
    // Puts the component on a new object in the fixture's scene, with the texts standing in for
    // the two data files. Tests that loop call this repeatedly and simply leave the earlier
    // managers in the scene; they don't delete the returned pointer. The strings are taken by
    // value and moved on, which matters for the multi-megabyte roster below.
    PlayerInfoManager* Make(std::string roster, std::string tiers) {
        return scene->CreateGameObject("PlayerInfoManager")
            ->AddComponent<PlayerInfoManager>(std::move(roster), std::move(tiers));
    }

    // Members are destroyed in reverse order, so with scratch declared first the engine and its
    // scene are gone before the folder is. scene has to follow engine, as its initializer calls
    // it.
    test_support::TempFolder scratch{"bots"};
    fs::path root;
    fs::path previousRoot;
    Engine engine{7};
    Scene* scene = engine.CreateScene("Game");
};

}  // namespace

// With start levels {0, 5, 10} and level 7 the scan from the end passes over 10 and stops at 5.
// With {3, 8} and level 1 no tier is reached, and the first one is used instead.
TEST_F(PlayerInfoManagerTest, TierIsTheLastWhoseStartLevelIsReached) {
    struct Case {
        std::vector<int> startLevels;
        int level;
        int chosenStartLevel;
    };
    const Case cases[] = {
        {{0, 5, 10}, 7, 5},
        {{0, 5, 10}, 0, 0},
        {{0, 5, 10}, 5, 5},
        {{0, 5, 10}, 10, 10},
        {{0, 5, 10}, 37, 10},
        {{3, 8}, 1, 3},
        {{3, 8}, 8, 8},
        // Position decides, not the largest start level: scanned from the end of the table.
        {{0, 10, 5}, 12, 5},
    };
    for (const Case& c : cases) {
        // The tier table is handed over at construction, so a case with other start levels needs a
        // manager of its own.
        PlayerInfoManager* m = Make(Roster(12), Tiers(c.startLevels));
        // GetBotBehaviourByLevel takes no argument: the level reaches it through the profile, so
        // it has to be written before the call.
        UserData::_userLevel(c.level);
        m->GetBotBehaviourByLevel();
        EXPECT_EQ(m->_currentBotBehaviour.startLevel, c.chosenStartLevel) << "level " << c.level;
    }
}

TEST_F(PlayerInfoManagerTest, DrawsTwelveDistinctRosterRecordsWithFreshStanding) {
    PlayerInfoManager* m = Make(Roster(20), Tiers({0}));
    ASSERT_EQ(m->_allBotInfo.size(), 20u);
    // If the draw appended to the queue instead of replacing it, this record would make the size
    // 13.
    m->_botInfoQueue.push_back(std::make_shared<PlayerInfo>());  // left over from a previous match

    m->GetBotInfoQueue();
    ASSERT_EQ(m->_botInfoQueue.size(), 12u);
    // Records are told apart by address, not by name, since the question is whether one roster
    // record was handed out twice.
    std::set<PlayerInfo*> seen;
    for (const PlayerInfoPtr& info : m->_botInfoQueue) {
        EXPECT_TRUE(seen.insert(info.get()).second) << info->name << " drawn twice";
        // The queue holds the roster's own records, shared, not copies.
        EXPECT_NE(std::find(m->_allBotInfo.begin(), m->_allBotInfo.end(), info), m->_allBotInfo.end());
        // The scratch folder has no file for N0 to N19, so this also fixes that a well-formed
        // roster nation gets its path without a file having to exist.
        EXPECT_EQ(info->imgPath, "Sprites/Flags/" + info->nation);
        // Roster gives each record a score of 99 and level 7. Because the queue shares the
        // roster's records, a draw has to reset them or standings from an earlier match would show
        // up in the next.
        EXPECT_EQ(info->score, 0);
        EXPECT_EQ(info->level, 0);
    }
    EXPECT_EQ(m->_allBotInfo.size(), 20u) << "drawing must not consume the roster";
}

TEST_F(PlayerInfoManagerTest, SuccessiveDrawsVary) {
    PlayerInfoManager* m = Make(Roster(20), Tiers({0}));
    m->GetBotInfoQueue();
    // The shared pointers are copied out because the next draw replaces the contents of the queue.
    std::vector<PlayerInfoPtr> first(m->_botInfoQueue.begin(), m->_botInfoQueue.end());
    bool differs = false;
    // One redraw could repeat the first sequence by chance, so up to five are tried and the loop
    // ends at the first difference. Order counts: the same twelve bots in another order is a
    // different draw.
    for (int i = 0; i < 5 && !differs; ++i) {
        m->GetBotInfoQueue();
        // This form of std::equal takes the second range's length on trust. That holds here
        // because a roster of 20 fills the queue with twelve on every draw.
        differs = !std::equal(first.begin(), first.end(), m->_botInfoQueue.begin());
    }
    EXPECT_TRUE(differs);
    // With exactly twelve records every draw holds all of them, in some order.
    PlayerInfoManager* exact = Make(Roster(12), Tiers({0}));
    // Twelve distinct addresses from a roster of twelve means that no record was left out and none
    // was repeated.
    exact->GetBotInfoQueue();
    std::set<PlayerInfo*> all;
    for (const PlayerInfoPtr& info : exact->_botInfoQueue) all.insert(info.get());
    EXPECT_EQ(all.size(), 12u);
}

TEST_F(PlayerInfoManagerTest, DrawLogsTheChosenTierInOrder) {
    // The fresh profile is at level 0, below this tier's start level of 2, so the tier is chosen
    // as the first in the table rather than because it was reached.
    const std::string tiers =
        "{\"listBotBehavior\": [{\"startLevel\": 2, \"targetPlayer\": true, \"rotateDamplingMultiply\": 1.6, "
        "\"popLimit\": 9, \"allowBoost\": true, \"boostAtPlayer\": false, \"events\": [3, 0], "
        "\"killCoolDownMultiply\": 2}]}";
    PlayerInfoManager* m = Make(Roster(12), tiers);
    // Opened after Make, so the lines logged while loading stay out of the comparison.
    LogCapture log;
    m->GetBotInfoQueue();
    std::vector<std::string> lines;
    for (const LogLine& l : log.Lines()) lines.push_back(l.text);
    // The whole list is compared, so an extra line, another order or different padding fails.
    // Events appear in table order, 3 before 0, and the multiplier 2 is printed without decimals.
    const std::vector<std::string> expected = {
        "======> Current Bot Behaviour",         "=====> startLevel               2",
        "=====> targetPlayer             True",  "=====> rotateDamplingMultiply   1.6",
        "=====> popLimit                 9",     "=====> allowBoost               True",
        "=====> boostAtPlayer            False", "=====> event                    3, 0",
        "=====> killCoolDownMultiply     2",
    };
    EXPECT_EQ(lines, expected);
}

// Both files have to be in place before Instance() is called, because creating the manager is what
// reads them. Fourteen bots is enough for a full draw, so no line with the manager's own prefix is
// expected.
TEST_F(PlayerInfoManagerTest, ReadsTheShippedFilesWhenCreatedAndSaysSo) {
    std::ofstream(root / "Data" / "BotInfo.json") << Roster(14);
    std::ofstream(root / "Data" / "BotBehaviour.json") << Tiers({0, 4});
    LogCapture log;
    PlayerInfoManager* m = PlayerInfoManager::Instance();
    EXPECT_EQ(m->_allBotInfo.size(), 14u);
    EXPECT_EQ(m->_botBehaviour.size(), 2u);
    EXPECT_TRUE(log.Contains("Load Done"));
    EXPECT_EQ(log.Count("PlayerInfoManager:"), 0u);
}

TEST_F(PlayerInfoManagerTest, ABloatedRosterIsRefusedUnreadWithOneErrorLine) {
    // Spaces after the closing brace are legal JSON, so size is the one thing wrong with this
    // file. The padding alone is 4 x 1024 x 1024 bytes; the roster text in front of it pushes the
    // total just over the limit, which is why the message still reads 4.0 MB.
    std::ofstream(root / "Data" / "BotInfo.json") << Roster(14) << std::string(4u << 20, ' ');
    std::ofstream(root / "Data" / "BotBehaviour.json") << Tiers({0, 4});
    LogCapture log;
    PlayerInfoManager* m = PlayerInfoManager::Instance();
    EXPECT_TRUE(m->_allBotInfo.empty());
    EXPECT_EQ(m->_botBehaviour.size(), 2u) << "the other table is read as it is";
    std::vector<std::string> errors;
    for (const LogLine& l : log.Lines())
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    // One line gives the size as the reason, the next gives the consequence, an empty roster.
    // Lines below Error level were filtered out above, so ordinary loading messages don't affect
    // the count.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Data/BotInfo.json is 4.0 MB, above the 4 MB a table may hold; not read"),
              std::string::npos);
    EXPECT_NE(errors[1].find("Data/BotInfo.json holds 0 bot records"), std::string::npos) << "what it means";
}

TEST_F(PlayerInfoManagerTest, ReadsEveryFieldAndIgnoresUnknownKeys) {
    // The empty object {} is accepted as a record with blank fields, while mood and the top-level
    // v are passed over without comment.
    const std::string roster =
        "{\"listBotInfo\": [{\"name\": \"Mateo\", \"nation\": \"AR\", \"mood\": \"grumpy\"}, {}], \"v\": 2}";
    const std::string tiers =
        "{\"listBotBehavior\": [{\"startLevel\": 12, \"targetPlayer\": true, \"rotateDamplingMultiply\": "
        "0.85, "
        "\"popLimit\": 12, \"allowBoost\": true, \"boostAtPlayer\": true, \"events\": [0, 1, 2, 3], "
        "\"killCoolDownMultiply\": 0.75, \"colour\": \"red\"}, {\"events\": [2]}]}";
    LogCapture log;
    PlayerInfoManager* m = Make(roster, tiers);
    ASSERT_EQ(m->_allBotInfo.size(), 2u);
    EXPECT_EQ(m->_allBotInfo[0]->name, "Mateo");
    EXPECT_EQ(m->_allBotInfo[0]->nation, "AR");
    EXPECT_EQ(m->_allBotInfo[1]->name, "");
    ASSERT_EQ(m->_botBehaviour.size(), 2u);
    const BotBehaviour& t = m->_botBehaviour[0];
    EXPECT_EQ(t.startLevel, 12);
    EXPECT_TRUE(t.targetPlayer);
    // The field is a float, and 0.85 has no exact binary form, so the comparison allows for
    // rounding.
    EXPECT_FLOAT_EQ(t.rotateDamplingMultiply, 0.85f);
    EXPECT_EQ(t.popLimit, 12);
    EXPECT_TRUE(t.allowBoost);
    EXPECT_TRUE(t.boostAtPlayer);
    EXPECT_EQ(t.events, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(t.killCoolDownMultiply, 0.75f);
    // This tier gave nothing but its events, so the values below are what an omitted field reads
    // as.
    const BotBehaviour& bare = m->_botBehaviour[1];
    EXPECT_EQ(bare.startLevel, 0);
    EXPECT_FALSE(bare.targetPlayer);
    EXPECT_EQ(bare.popLimit, 0);
    EXPECT_FLOAT_EQ(bare.killCoolDownMultiply, 0.0f);
    // Only the short roster is worth a line; unknown keys and missing fields are not.
    EXPECT_EQ(log.Count("PlayerInfoManager:"), 1u);
}

TEST_F(PlayerInfoManagerTest, BadFieldsKeepTheirDefaultsAndAreLogged) {
    // A field of the wrong type keeps its default, so "five" gives 0 and the number 1 isn't taken
    // for true. A popLimit out of range is clamped instead: 40 becomes 12 and -2 becomes 0. From
    // the event list 9, -1, "boss" and 1.5 are dropped, leaving 3 and 0. The values 1e300 and
    // 99999999999 don't fit a float and a 32-bit integer, so they count as bad fields too.
    const std::string tiers =
        "{\"listBotBehavior\": [{\"startLevel\": \"five\", \"targetPlayer\": 1, \"popLimit\": 40, "
        "\"events\": [3, 9, -1, \"boss\", 1.5, 0], \"killCoolDownMultiply\": 1e300, "
        "\"rotateDamplingMultiply\": 1.2}, "
        "{\"startLevel\": 3, \"popLimit\": -2, \"events\": [7]}, "
        "42, {\"startLevel\": 99999999999, \"events\": \"0\"}]}";
    const std::string roster =
        "{\"listBotInfo\": [{\"name\": 5, \"nation\": [\"VN\"], \"score\": 1.5}, null]}";
    LogCapture log;
    PlayerInfoManager* m = Make(roster, tiers);

    // Four entries went in and the bare 42 is skipped, so index 2 here is entry 3 of the file. Log
    // lines count by position in the file, which is why the skipped entry is reported as record 2.
    ASSERT_EQ(m->_botBehaviour.size(), 3u);
    const BotBehaviour& a = m->_botBehaviour[0];
    EXPECT_EQ(a.startLevel, 0);
    EXPECT_FALSE(a.targetPlayer);
    EXPECT_EQ(a.popLimit, 12);
    EXPECT_EQ(a.events, (std::vector<int32_t>{3, 0}));
    EXPECT_FLOAT_EQ(a.killCoolDownMultiply, 0.0f);
    EXPECT_FLOAT_EQ(a.rotateDamplingMultiply, 1.2f);
    const BotBehaviour& b = m->_botBehaviour[1];
    EXPECT_EQ(b.popLimit, 0);
    // A tier left with no usable event still gives the arena something to cycle through.
    EXPECT_FALSE(b.events.empty());
    EXPECT_EQ(m->_botBehaviour[2].startLevel, 0);
    EXPECT_FALSE(m->_botBehaviour[2].events.empty());

    // An object with bad fields is kept with blanks; an entry that isn't an object, such as null,
    // is left out altogether.
    ASSERT_EQ(m->_allBotInfo.size(), 1u);
    EXPECT_EQ(m->_allBotInfo[0]->name, "");
    EXPECT_EQ(m->_allBotInfo[0]->nation, "");
    EXPECT_TRUE(log.Contains("Data/BotBehaviour.json record 0: \"startLevel\""));
    EXPECT_TRUE(log.Contains("Data/BotBehaviour.json record 2: is not an object"));
    EXPECT_TRUE(log.Contains("Data/BotInfo.json record 1: is not an object"));
}

TEST_F(PlayerInfoManagerTest, LongNamesAreCutWhereTheyAreRead) {
    struct Case {
        const char* what;
        std::string name, kept;
    };
    // The cap counts code points, not bytes: thirty of these letters take 60 bytes and are cut to
    // sixteen, 32 bytes. A cut by bytes would keep only eight letters.
    const std::string accents = "\xc3\xa9";  // one code point, two bytes
    std::string thirtyAccents, sixteenAccents;
    for (int i = 0; i < 30; ++i) thirtyAccents += accents;
    for (int i = 0; i < 16; ++i) sixteenAccents += accents;
    const Case cases[] = {
        {"at the cap", std::string(16, 'a'), std::string(16, 'a')},
        {"one past", std::string(17, 'b'), std::string(16, 'b')},
        {"five megabytes", std::string(5 << 20, 'c'), std::string(16, 'c')},
        {"two-byte letters", thirtyAccents, sixteenAccents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::_userName(c.name);
        EXPECT_EQ(UserData::_userName(), c.kept) << "the profile";
        // Opened after the profile name was set, so the check on the log below concerns the roster
        // line alone.
        LogCapture log;
        PlayerInfoManager* m =
            Make("{\"listBotInfo\": [{\"name\": \"" + c.name + "\", \"nation\": \"VN\"}]}", Tiers({0}));
        ASSERT_EQ(m->_allBotInfo.size(), 1u);
        EXPECT_EQ(m->_allBotInfo[0]->name, c.kept) << "the roster";
        EXPECT_EQ(m->GetThisPlayerInfo()->name, c.kept) << "the player's fish";
        // The line is expected exactly when something was cut, so a name of just sixteen
        // characters must load silently.
        EXPECT_EQ(log.Contains("Data/BotInfo.json record 0: \"name\" is longer than 16 characters"),
                  c.name != c.kept);
    }
}

TEST_F(PlayerInfoManagerTest, NegativeMultipliersAreClampedToZeroWithALine) {
    const std::string tiers =
        "{\"listBotBehavior\": [{\"killCoolDownMultiply\": -2.5, \"rotateDamplingMultiply\": -0.5, "
        "\"events\": [0]}, {\"killCoolDownMultiply\": 0, \"rotateDamplingMultiply\": 0.8, \"events\": [0]}]}";
    LogCapture log;
    PlayerInfoManager* m = Make(Roster(12), tiers);
    ASSERT_EQ(m->_botBehaviour.size(), 2u);
    EXPECT_FLOAT_EQ(m->_botBehaviour[0].killCoolDownMultiply, 0.0f);
    EXPECT_FLOAT_EQ(m->_botBehaviour[0].rotateDamplingMultiply, 0.0f);
    EXPECT_TRUE(
        log.Contains("Data/BotBehaviour.json record 0: \"killCoolDownMultiply\" -2.5 is below 0; using 0"));
    EXPECT_TRUE(
        log.Contains("Data/BotBehaviour.json record 0: \"rotateDamplingMultiply\" -0.5 is below 0; using 0"));
    EXPECT_FLOAT_EQ(m->_botBehaviour[1].rotateDamplingMultiply, 0.8f);
    // The clamp is for values below 0; a multiplier of exactly 0 is accepted without a line.
    EXPECT_FALSE(log.Contains("record 1:")) << "0 is a value of its own";
}

TEST_F(PlayerInfoManagerTest, ASmallRosterNamesTheFileAndGivesFewerBots) {
    // 11 is the largest roster that still falls short of a full queue, and 0 checks that a draw
    // from nothing ends with an empty queue.
    for (int n : {0, 1, 5, 11}) {
        LogCapture log;
        PlayerInfoManager* m = Make(Roster(n), Tiers({0}));
        bool named = false;
        for (const LogLine& l : log.Lines()) {
            named |= l.level == LogLevel::Error && l.text.find("Data/BotInfo.json") != std::string::npos;
        }
        EXPECT_TRUE(named) << n;
        m->GetBotInfoQueue();
        std::set<PlayerInfo*> distinct;
        for (const PlayerInfoPtr& info : m->_botInfoQueue) distinct.insert(info.get());
        // Checked together with the queue size: if short rosters were topped up by repeating bots,
        // the size would exceed the number of distinct records.
        EXPECT_EQ(distinct.size(), static_cast<size_t>(n));
        EXPECT_EQ(m->_botInfoQueue.size(), static_cast<size_t>(n));
    }
}

TEST_F(PlayerInfoManagerTest, NoUsableTierTableGivesTheDefaultTier) {
    const std::string bad[] = {
        "",  // file missing or unreadable
        "{\"listBotBehavior\": []}",
        "{\"listBotBehaviour\": [{\"startLevel\": 0}]}",  // misspelt list key
        "{\"listBotBehavior\": [{\"startLevel\": 0}",     // truncated
        "[1, 2, 3]",
    };
    for (const std::string& tiers : bad) {
        LogCapture log;
        PlayerInfoManager* m = Make(Roster(12), tiers);
        // The table itself stays empty after a failed load. The default tier comes in at the draw,
        // through _currentBotBehaviour.
        EXPECT_TRUE(m->_botBehaviour.empty()) << tiers;
        bool named = false;
        for (const LogLine& l : log.Lines()) {
            named |= l.level == LogLevel::Error && l.text.find("Data/BotBehaviour.json") != std::string::npos;
        }
        EXPECT_TRUE(named) << tiers;
        UserData::_userLevel(20);
        m->GetBotInfoQueue();
        const BotBehaviour& tier = m->_currentBotBehaviour;
        const BotBehaviour def = PlayerInfoManager::DefaultBotBehaviour();
        EXPECT_EQ(tier.popLimit, def.popLimit) << tiers;
        EXPECT_EQ(tier.events, def.events) << tiers;
        // The comparisons above would also pass if the default were itself unusable, so it is
        // checked separately for a positive limit and at least one event.
        EXPECT_GT(tier.popLimit, 0);
        EXPECT_FALSE(tier.events.empty());
        EXPECT_EQ(m->_botInfoQueue.size(), 12u);
    }
}

TEST_F(PlayerInfoManagerTest, PlayerRecordUsesTheProfileNameAndAvatar) {
    PlayerInfoManager* m = Make(Roster(12), Tiers({0}));
    PlayerInfoPtr fresh = m->GetThisPlayerInfo();
    EXPECT_EQ(fresh->name, "Player");
    EXPECT_EQ(fresh->imgPath, "Sprites/Flags/DEF");
    EXPECT_EQ(fresh->nation, "");
    EXPECT_EQ(fresh->score, 0);
    EXPECT_EQ(fresh->level, 0);

    UserData::_userName("Nemo");
    UserData::_selectedAvatar("VN");
    PlayerInfoPtr mine = m->GetThisPlayerInfo();
    EXPECT_EQ(mine->name, "Nemo");
    EXPECT_EQ(mine->imgPath, "Sprites/Flags/VN");
    // Compares addresses. mine keeps the earlier record alive during the call, so the new one
    // can't reuse its address and look the same.
    EXPECT_NE(mine, m->GetThisPlayerInfo()) << "a new record each time";
}

TEST_F(PlayerInfoManagerTest, AvatarKeysNeverLeaveTheFlagsFolder) {
    // A file just outside the flags folder that a crafted key would otherwise reach.
    std::ofstream(root / "Sprites" / "secret.svg") << "<svg/>";
    // Besides path separators and dots, the list has a valid flag name with a newline after it and
    // one with an embedded zero byte; the explicit length of 4 keeps the part after the zero,
    // which a C string would lose. ZZ is well formed but has no file in the folder, and that alone
    // sends it to the default.
    const std::string keys[] = {
        "../secret", "..",   "a/b", "/etc/passwd",         "VN/../../secret",       "..\\secret", "",
        "ZZ",        "VN\n", "V N", std::string(200, 'A'), std::string("VN\0x", 4), "\xc3\xa9",
    };
    PlayerInfoManager* m = Make(Roster(12), Tiers({0}));
    for (const std::string& key : keys) {
        UserData::_selectedAvatar(key);
        LogCapture log;
        EXPECT_EQ(m->GetThisPlayerInfo()->imgPath, "Sprites/Flags/DEF") << key;
        EXPECT_EQ(PlayerInfoManager::FlagPath(key), "Sprites/Flags/DEF") << key;
        // The key was looked up twice, once through the player's record and once directly, and a
        // refused lookup logs one line.
        EXPECT_EQ(log.Count("PlayerInfoManager:"), 2u) << key;
    }
    EXPECT_EQ(PlayerInfoManager::FlagPath("BR"), "Sprites/Flags/BR");
    EXPECT_EQ(PlayerInfoManager::FlagPath("DEF"), "Sprites/Flags/DEF");
}

TEST_F(PlayerInfoManagerTest, RosterNationsThatAreNotFlagNamesGetTheDefaultFlag) {
    // JP has no file in the scratch folder and still keeps its own path, unlike the avatar key ZZ
    // above. A roster nation is judged by its form, a chosen avatar also by whether the flag
    // exists.
    const std::string roster =
        "{\"listBotInfo\": [{\"name\": \"Sneaky\", \"nation\": \"../../x\"}, {\"name\": \"Plain\", "
        "\"nation\": "
        "\"JP\"}]}";
    PlayerInfoManager* m = Make(roster, Tiers({0}));
    m->GetBotInfoQueue();
    ASSERT_EQ(m->_botInfoQueue.size(), 2u);
    for (const PlayerInfoPtr& info : m->_botInfoQueue) {
        // The draw order is random, so the expected path is picked by the bot's name rather than
        // by position.
        EXPECT_EQ(info->imgPath, info->name == "Plain" ? "Sprites/Flags/JP" : "Sprites/Flags/DEF");
    }
}
