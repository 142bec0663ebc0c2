/*
 * Checks the player's profile: static getters and setters on UserData that read and write the
 * current preference store directly, with guards for values outside the catalogue or level table.
 * Two tables list the plain properties with their keys, defaults and samples, and helpers run over
 * them so that the same set is checked for defaults, for storage and across processes. Tests often
 * write to the store behind UserData to imitate an edited or older profile, then read through the
 * getters. The last tests swap in a SQLite file to check that writes outlive the process and that
 * a damaged file is set aside. Store, catalogue sizes and device clock are global, so the fixture
 * resets them on both sides of a test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/UserData.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::TempFolder;

// Binary mode keeps the bytes exactly as stored, which the comparison of a damaged profile with
// its set-aside copy needs. A file that can't be opened reads as an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every test starts from an empty in-memory profile and the default catalogue sizes.
class UserDataTest : public ::testing::Test {
protected:
    // The sizes are given as fish, weapons, trails, maps. They bound the selections and set the
    // length of the ownership strings, so the samples in the tables below depend on them.
    void SetUp() override {
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        UserData::SetCatalogueSizes(20, 20, 13, 4);
        Device::Current().Reset();
    }
    // Also replaces a SQLite store that a file test left current, and does so before that test's
    // folder is destroyed along with the fixture.
    void TearDown() override {
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        UserData::SetCatalogueSizes(20, 20, 13, 4);
        Device::Current().Reset();
    }
    // Asks for the current store at each call, because several tests install another one halfway
    // and a stored reference would still point at the old one.
    PreferenceStore& Store() { return Prefs::Current(); }
    UserData* Data() { return UserData::Instance(); }

    Engine engine{1};
    Scene* scene = engine.CreateScene("Game");
};

// Getter and setter share one overloaded name in UserData. The two pointer types here select the
// right overload, which is why the table can list the same name twice in a row.
struct IntProperty {
    const char* name;
    const char* key;
    int32_t (*get)();
    void (*set)(int32_t);
    int32_t def;
    int32_t sample;  // a valid non-default value
};

// Setters take a view and getters return a new string, so a value read earlier doesn't change when
// the store is written again.
struct StringProperty {
    const char* name;
    const char* key;
    std::string (*get)();
    void (*set)(std::string_view);
    const char* def;
    const char* sample;
};

// Samples have to pass the setters' guards, otherwise the write is dropped and the round trip
// fails: 19 is the last of 20 fish, 12 the last of 13 trails, 3 the last of 4 maps. The switches
// that default to 1 use 0, so that each sample differs from its default. Keys are spelled out
// because they don't always match the property, as with IsReceiveSpinReward; a changed key would
// lose what existing profiles hold.
const std::vector<IntProperty>& IntProperties() {
    static const std::vector<IntProperty> table = {
        {"_userLevel", "UserLevel", UserData::_userLevel, UserData::_userLevel, 0, 21},
        {"_mapUnlocked", "MapUnlocked", UserData::_mapUnlocked, UserData::_mapUnlocked, 0, 2},
        {"_challengeUnlocked", "ChallengeUnlocked", UserData::_challengeUnlocked,
         UserData::_challengeUnlocked, 0, 1},
        {"_selectedMap", "SelectedMap", UserData::_selectedMap, UserData::_selectedMap, 0, 3},
        {"_selectedFish", "SelectedFish", UserData::_selectedFish, UserData::_selectedFish, 0, 19},
        {"_selectedWeapon", "SelectedWeapon", UserData::_selectedWeapon, UserData::_selectedWeapon, 0, 7},
        {"_selectedTrail", "SelectedTrail", UserData::_selectedTrail, UserData::_selectedTrail, 0, 12},
        {"_isEnableSound", "IsEnableSound", UserData::_isEnableSound, UserData::_isEnableSound, 1, 0},
        {"_isEnableMusic", "IsEnableMusic", UserData::_isEnableMusic, UserData::_isEnableMusic, 1, 0},
        {"_isEnableVibration", "IsEnableVibration", UserData::_isEnableVibration,
         UserData::_isEnableVibration, 1, 0},
        {"_userFishCollected", "UserFishCollected", UserData::_userFishCollected,
         UserData::_userFishCollected, 0, 33},
        {"_isConnectGGS", "IsConnectGGS", UserData::_isConnectGGS, UserData::_isConnectGGS, 0, 1},
        {"_dailySpinCount", "DailySpinCount", UserData::_dailySpinCount, UserData::_dailySpinCount, 0, 4},
        {"_totalSpinCount", "TotalSpinCount", UserData::_totalSpinCount, UserData::_totalSpinCount, 0, 9},
        {"_isUsedAdsSpin", "IsUsedAdsSpin", UserData::_isUsedAdsSpin, UserData::_isUsedAdsSpin, 0, 1},
        {"_isReceivedSpinReward", "IsReceiveSpinReward", UserData::_isReceivedSpinReward,
         UserData::_isReceivedSpinReward, 0, 1},
        {"_isClickedLeaderBoard", "IsClickedLeaderBoard", UserData::_isClickedLeaderBoard,
         UserData::_isClickedLeaderBoard, 0, 1},
        {"_tutorialIndex", "TutorialIndex", UserData::_tutorialIndex, UserData::_tutorialIndex, 0, 1},
        {"_isRated", "IsRated", UserData::_isRated, UserData::_isRated, 0, 1},
    };
    return table;
}

// Ownership strings have one digit per catalogue item, 20, 20 and 13 long, and by default the
// first item is owned. The samples keep those lengths, so they are complete strings that need no
// conversion.
const std::vector<StringProperty>& StringProperties() {
    static const std::vector<StringProperty> table = {
        {"_userName", "UserName", UserData::_userName, UserData::_userName, "Player", "Nemo the Brave"},
        {"_fishUnlockStatus", "FishUnlock", UserData::_fishUnlockStatus, UserData::_fishUnlockStatus,
         "10000000000000000000", "11010000000000000001"},
        {"_weaponUnlockStatus", "WeaponUnlock", UserData::_weaponUnlockStatus, UserData::_weaponUnlockStatus,
         "10000000000000000000", "10000000000000011100"},
        {"_trailUnlockStatus", "TrailUnlock", UserData::_trailUnlockStatus, UserData::_trailUnlockStatus,
         "1000000000000", "1100000000001"},
        {"_selectedAvatar", "SelectedAvatar", UserData::_selectedAvatar, UserData::_selectedAvatar, "DEF",
         "VN"},
        {"_adsSpinTime", "AdsSpinTime", UserData::_adsSpinTime, UserData::_adsSpinTime, "",
         "07/03/2024 18:05:09"},
        {"_dailySpinTime", "DailySpinTime", UserData::_dailySpinTime, UserData::_dailySpinTime, "",
         "12/31/2025 23:59:59"},
    };
    return table;
}

// Challenge 1 is left unwritten on purpose: ExpectSamples wants 0 for it, which shows that
// progress on its neighbours doesn't spill over. The 10 for challenge 0 is the highest progress
// the getter gives back.
void WriteSamples() {
    for (const IntProperty& p : IntProperties()) p.set(p.sample);
    for (const StringProperty& p : StringProperties()) p.set(p.sample);
    UserData::Instance()->SetChallengeData(0, 10);
    UserData::Instance()->SetChallengeData(2, 4);
}

// Non-fatal, so one wrong property does not hide the others.
void ExpectSamples() {
    for (const IntProperty& p : IntProperties()) EXPECT_EQ(p.get(), p.sample) << p.name;
    for (const StringProperty& p : StringProperties()) EXPECT_EQ(p.get(), p.sample) << p.name;
    EXPECT_EQ(UserData::Instance()->GetChallengeData(0), 10);
    EXPECT_EQ(UserData::Instance()->GetChallengeData(1), 0);
    EXPECT_EQ(UserData::Instance()->GetChallengeData(2), 4);
}

// Used both for a fresh profile and for one that replaces a damaged file, so the two must look the
// same to callers.
void ExpectDefaults() {
    for (const IntProperty& p : IntProperties()) EXPECT_EQ(p.get(), p.def) << p.name;
    for (const StringProperty& p : StringProperties()) EXPECT_EQ(p.get(), p.def) << p.name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(UserData::Instance()->GetChallengeData(i), 0) << i;
}

}  // namespace

TEST_F(UserDataTest, FreshProfileReadsEveryDefaultAndWritesNothing) {
    ExpectDefaults();
    // Zero entries after all those reads means that a getter returns its default without storing
    // it. The cast is unchecked and relies on SetUp having installed the memory store.
    EXPECT_EQ(static_cast<MemoryPreferenceStore&>(Store()).Size(), 0u);
}

TEST_F(UserDataTest, EachPropertyLivesUnderItsKeyWithoutACache) {
    for (const IntProperty& p : IntProperties()) {
        p.set(p.sample);
        // The fallback -999 is neither a default nor a sample in the table, so a setter that wrote
        // to another key would show up here.
        EXPECT_EQ(Store().GetInt(p.key, -999), p.sample) << p.name;
        // Written behind the profile's back, as another reader would: the next get sees it.
        int32_t other = p.def;
        // The default differs from the sample just set, so a getter that remembered its last value
        // would return the sample and fail.
        Store().SetInt(p.key, other);
        EXPECT_EQ(p.get(), other) << p.name;
    }
    for (const StringProperty& p : StringProperties()) {
        p.set(p.sample);
        EXPECT_EQ(Store().GetString(p.key, "<none>"), p.sample) << p.name;
        // This text is no valid ownership string, spin time or flag name, yet the getters are
        // expected to return it as it is. Interpreting it is left to the code that uses it.
        Store().SetString(p.key, "changed");
        EXPECT_EQ(p.get(), "changed") << p.name;
    }
}

TEST_F(UserDataTest, LevelIsKeptWithinTheLevelTable) {
    struct Case {
        int32_t written;
        int32_t stored;
    };
    // Levels run from 0 to 37. Reading the store directly as well as through the getter shows that
    // the clamp takes place on writing: 40 is stored as 37, not merely read as 37.
    for (Case c : {Case{40, 37}, Case{-3, 0}, Case{37, 37}, Case{36, 36}, Case{0, 0}, Case{INT_MAX, 37},
                   Case{INT_MIN, 0}}) {
        UserData::_userLevel(c.written);
        EXPECT_EQ(Store().GetInt("UserLevel", -1), c.stored) << c.written;
        EXPECT_EQ(UserData::_userLevel(), c.stored) << c.written;
    }
    // A tampered store is clamped on the way out too, so LEVEL_REQUIRED is never indexed below 0.
    for (Case c : {Case{-5, 0}, Case{99, 37}}) {
        // Goes past the setter, so here the getter has to do the clamping by itself.
        Store().SetInt("UserLevel", c.written);
        EXPECT_EQ(UserData::_userLevel(), c.stored) << c.written;
    }
}

TEST_F(UserDataTest, FishAndWeaponSelectionsBeyondTheCatalogueAreDropped) {
    struct Case {
        const char* name;
        int32_t (*get)();
        void (*set)(int32_t);
    };
    // The two counts differ so that a guard using the wrong one is noticed: weapon 8 is valid
    // among 9 weapons but would be refused against 6 fish.
    UserData::SetCatalogueSizes(6, 9, 13, 4);
    for (Case c : {Case{"fish", UserData::_selectedFish, UserData::_selectedFish},
                   Case{"weapon", UserData::_selectedWeapon, UserData::_selectedWeapon}}) {
        const int count = std::string(c.name) == "fish" ? 6 : 9;
        c.set(count - 1);
        EXPECT_EQ(c.get(), count - 1) << c.name;
        // The index one past the end must be ignored, not clamped. The following read can't tell
        // those apart, as both give count - 1; what it rules out is the value being accepted or
        // reset to 0.
        c.set(count);
        EXPECT_EQ(c.get(), count - 1) << c.name << ": the previous selection stays";
        c.set(1000);
        EXPECT_EQ(c.get(), count - 1) << c.name;
    }
    // The trail is written unchecked, as the wheel and shop give trails by their own list.
    UserData::_selectedTrail(50);
    // Read from the store because the getter would turn 50 into 0, being beyond the 13 trails, and
    // hide that the write went through.
    EXPECT_EQ(Store().GetInt("SelectedTrail", 0), 50);
}

TEST_F(UserDataTest, TamperedSelectionsReadAsTheFirstItem) {
    UserData::SetCatalogueSizes(20, 20, 13, 4);
    struct Case {
        const char* key;
        int32_t (*get)();
        int32_t stored;
    };
    // Covers one below the range, one past the end and the extreme integers. Trails and maps use
    // their own counts, so 13 is too high for a trail and 4 for a map, though both would be valid
    // fish.
    const Case cases[] = {
        {"SelectedFish", UserData::_selectedFish, -1},      {"SelectedFish", UserData::_selectedFish, 20},
        {"SelectedFish", UserData::_selectedFish, INT_MAX}, {"SelectedWeapon", UserData::_selectedWeapon, -7},
        {"SelectedWeapon", UserData::_selectedWeapon, 20},  {"SelectedTrail", UserData::_selectedTrail, 13},
        {"SelectedTrail", UserData::_selectedTrail, -1},    {"SelectedMap", UserData::_selectedMap, 4},
        {"SelectedMap", UserData::_selectedMap, INT_MIN},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Written directly because the fish and weapon setters would drop such a value before it
        // reached the store.
        Store().SetInt(c.key, c.stored);
        EXPECT_EQ(c.get(), 0) << c.key << " " << c.stored;
        EXPECT_TRUE(log.Contains(c.key)) << c.key << " " << c.stored;
        // The stored value itself is left for the player's next valid choice to replace.
        EXPECT_EQ(Store().GetInt(c.key, 0), c.stored);
    }
    // The last item of each catalogue is still a valid selection.
    Store().SetInt("SelectedTrail", 12);
    Store().SetInt("SelectedMap", 3);
    EXPECT_EQ(UserData::_selectedTrail(), 12);
    EXPECT_EQ(UserData::_selectedMap(), 3);
    // Real catalogue counts given by the boot step move the bound.
    UserData::SetCatalogueSizes(20, 20, 13, 3);
    EXPECT_EQ(UserData::_selectedMap(), 0);
}

TEST_F(UserDataTest, OwnershipWriterChangesOnlyItsPosition) {
    // The digit at index 18 changes and the first item stays owned. Length and all other positions
    // have to be unchanged, since position is what ties a digit to its item.
    Data()->SetFishUnlockStatus(18, 1);
    EXPECT_EQ(UserData::_fishUnlockStatus(), "10000000000000000010");
    Data()->SetWeaponUnlockStatus(19, 1);
    EXPECT_EQ(UserData::_weaponUnlockStatus(), "10000000000000000001");
    Data()->SetTrailUnlockStatus(12, 1);
    // State 0 is a legal write as well, even for the first item, which is owned by default.
    Data()->SetTrailUnlockStatus(0, 0);
    EXPECT_EQ(UserData::_trailUnlockStatus(), "0000000000001");

    // Tampered text: the writer leaves the foreign characters where they are.
    UserData::_fishUnlockStatus("1x0?\xc3\xa9");
    Data()->SetFishUnlockStatus(2, 1);
    EXPECT_EQ(UserData::_fishUnlockStatus(), "1x1?\xc3\xa9");
}

TEST_F(UserDataTest, OwnershipWriterRefusesWhatWouldBreakTheLayout) {
    struct Case {
        const char* stored;
        int index;
        int state;
    };
    // A refused write leaves the text as it was and logs one line. A string shorter than the index
    // isn't padded on the spot; lengthening is the job of CheckConvertData.
    const Case cases[] = {
        {"10000000000000000000", 20, 1},  // one past the end
        {"10000000000000000000", -1, 1},
        {"10000000000000000000", 5, 10},  // two digits would shift every later item
        {"10000000000000000000", 5, -1},
        {"101", 5, 1},  // shorter than the catalogue, before conversion
        {"", 0, 1},
    };
    for (const Case& c : cases) {
        UserData::_fishUnlockStatus(c.stored);
        // Opened after the starting text is stored, so the single line counted below comes from
        // the refused write.
        LogCapture log;
        Data()->SetFishUnlockStatus(c.index, c.state);
        EXPECT_EQ(UserData::_fishUnlockStatus(), c.stored) << c.index << "," << c.state;
        EXPECT_EQ(log.Lines().size(), 1u) << c.index << "," << c.state;
    }
}

TEST_F(UserDataTest, UnlockStateReadsNonDigitsAndMissingPositionsAsNotOwned) {
    struct Case {
        const char* status;
        int index;
        int state;
    };
    // A digit is returned as its value, so 2 and 3 come back as such and not as a plain yes.
    // Positions before the start or past the end of the text give 0, as do characters that aren't
    // digits. The text is passed in, so no store is involved.
    const Case cases[] = {
        {"1023", 0, 1}, {"1023", 1, 0}, {"1023", 2, 2}, {"1023", 3, 3},     {"1023", 4, 0}, {"1023", -1, 0},
        {"1a1", 1, 0},  {"1 1", 1, 0},  {"1-1", 1, 0},  {"\xc3\xa9", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserData::UnlockStateAt(c.status, c.index), c.state) << c.status << " @" << c.index;
    }
}

TEST_F(UserDataTest, CheckConvertDataExtendsOnlyShortStrings) {
    struct Case {
        const char* key;
        std::string (*get)();
        const char* stored;  // nullptr: never written
        const char* after;
    };
    // Short strings are padded with zeros to the catalogue's length and keep the digits they had:
    // 1101 becomes 1101 followed by sixteen zeros. Characters that aren't digits turn into 0 on
    // the way, so 1x1 starts with 101. Strings of full length or longer stay as they are, even
    // when the first item isn't owned. Thirteen digits is full length for trails, though it would
    // be short for fish.
    const Case cases[] = {
        {"FishUnlock", UserData::_fishUnlockStatus, "1101", "11010000000000000000"},
        {"FishUnlock", UserData::_fishUnlockStatus, "01111111111111111110", "01111111111111111110"},
        {"FishUnlock", UserData::_fishUnlockStatus, "1111111111111111111111111", "1111111111111111111111111"},
        {"FishUnlock", UserData::_fishUnlockStatus, "1x1", "10100000000000000000"},
        {"FishUnlock", UserData::_fishUnlockStatus, "", "10000000000000000000"},
        {"FishUnlock", UserData::_fishUnlockStatus, nullptr, "10000000000000000000"},
        {"WeaponUnlock", UserData::_weaponUnlockStatus, "111", "11100000000000000000"},
        {"WeaponUnlock", UserData::_weaponUnlockStatus, "10000000000000000011", "10000000000000000011"},
        {"TrailUnlock", UserData::_trailUnlockStatus, "0000000000001", "0000000000001"},
        {"TrailUnlock", UserData::_trailUnlockStatus, "11", "1100000000000"},
    };
    for (const Case& c : cases) {
        // A fresh store per case, so that a key written by the previous case can't make the HasKey
        // check fail.
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        if (c.stored) Store().SetString(c.key, c.stored);
        Data()->CheckConvertData();
        EXPECT_EQ(c.get(), c.after) << c.key << " " << (c.stored ? c.stored : "<none>");
        // A profile that needs nothing gets nothing written.
        if (!c.stored) {
            EXPECT_FALSE(Store().HasKey(c.key));
        }
    }
}

TEST_F(UserDataTest, ConversionLogsBothLengthsAndTheNewString) {
    Store().SetString("FishUnlock", "1101");
    LogCapture log;
    Data()->CheckConvertData();
    // Fish alone is stored short here. Weapons and trails were never written and read as
    // full-length defaults, so they aren't converted, yet their lengths are still logged: the 13
    // for trails is the length of the default.
    EXPECT_TRUE(log.Contains("------> Convert fish data 11010000000000000000"));
    EXPECT_FALSE(log.Contains("Convert weapon data"));
    EXPECT_FALSE(log.Contains("Convert trail data"));
    EXPECT_TRUE(log.Contains("fish data: stored length 4, current length 20"));
    EXPECT_TRUE(log.Contains("trail data: stored length 13, current length 13"));
}

TEST_F(UserDataTest, ChallengeProgressIsOneKeyPerChallenge) {
    Data()->SetChallengeData(2, 7);
    // The index is appended to the key as a decimal number, so challenge 10 lives under
    // ChallengeData10 and can't collide with challenge 1.
    EXPECT_EQ(Store().GetInt("ChallengeData2", -1), 7);
    EXPECT_EQ(Data()->GetChallengeData(2), 7);
    EXPECT_EQ(Data()->GetChallengeData(0), 0);
    Data()->SetChallengeData(10, 3);
    EXPECT_EQ(Store().GetInt("ChallengeData10", -1), 3);

    // Progress is also the next stage to play: a tampered value stays a stage count.
    struct Case {
        int32_t stored;
        int read;
    };
    // Reads are limited to 0 through 10. The values are put straight into the store, so this is
    // the getter's doing: 99 reads as 10 and -4 as 0.
    for (Case c : {Case{10, 10}, Case{99, 10}, Case{-4, 0}, Case{INT_MIN, 0}}) {
        Store().SetInt("ChallengeData1", c.stored);
        EXPECT_EQ(Data()->GetChallengeData(1), c.read) << c.stored;
    }
    LogCapture log;
    Data()->SetChallengeData(-1, 5);
    EXPECT_EQ(Data()->GetChallengeData(-1), 0);
    EXPECT_FALSE(Store().HasKey("ChallengeData-1"));
    // One line for the refused write and one for the refused read. The HasKey check above shows
    // that no key was made from the negative index.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(UserDataTest, SpinTimeTextAndAvailability) {
    const LocalTime now = MakeLocalTime(2024, 7, 3, 18, 5, 9);
    // The clock is fixed because availability and time left are measured against the device's
    // time; with a running clock the one-second cases below would be unreliable.
    Device::Current().SetNow(now);
    EXPECT_EQ(UserData::FormatSpinTime(now), "07/03/2024 18:05:09");
    EXPECT_EQ(UserData::FormatSpinTime(MakeLocalTime(2025, 12, 1, 0, 0, 0)), "12/01/2025 00:00:00");

    struct Case {
        std::string text;
        bool available;
        long long secondsLeft;
    };
    // The stored text is the moment the next spin falls due. Text that can't be parsed, including
    // a month 13, counts as available with nothing left to wait, so a spoilt value can't lock the
    // player out. One second past the clock gives one second left; four hours give 14400.
    const Case cases[] = {
        {"", true, 0},
        {"not a time", true, 0},
        {"13/40/2024 10:00:00", true, 0},
        {"07/03/2024 18:05:09", true, 0},  // due exactly now
        {"07/03/2024 18:05:08", true, 0},
        {"07/03/2024 18:05:10", false, 1},
        {UserData::FormatSpinTime(now + std::chrono::hours(4)), false, 4 * 3600},
        {UserData::FormatSpinTime(now + std::chrono::days(1)), false, 24 * 3600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserData::IsSpinAvailable(c.text), c.available) << c.text;
        EXPECT_EQ(UserData::SpinTimeLeft(c.text).count(), c.secondsLeft) << c.text;
    }
    // The written form reads back to the same moment, across a year's end too.
    for (LocalTime t : {now, MakeLocalTime(2024, 12, 31, 23, 59, 59), MakeLocalTime(2028, 2, 29, 6, 0, 1)}) {
        // Asserted first, because the next line dereferences the optional.
        ASSERT_TRUE(UserData::ParseSpinTime(UserData::FormatSpinTime(t)).has_value());
        EXPECT_EQ(*UserData::ParseSpinTime(UserData::FormatSpinTime(t)), t);
    }
    // Moves the clock to exactly the due time used in the next line, which checks that a wait ends
    // on the second itself and not one later.
    Device::Current().AdvanceNow(std::chrono::hours(4));
    EXPECT_TRUE(UserData::IsSpinAvailable(UserData::FormatSpinTime(now + std::chrono::hours(4))));
}

// Adds a temporary folder to the profile fixture. It belongs to the derived class, so it is
// destroyed before the engine but after TearDown has put the memory store back.
class UserDataFileTest : public UserDataTest {
protected:
    fs::path File() const { return folder.Path() / "profile.db"; }
    TempFolder folder;
};

TEST_F(UserDataFileTest, AProfileWrittenByOneProcessReadsTheSameInTheNext) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // No destructor runs in the writer: only what each set committed remains.
        Log::SetQuiet(true);
        // The store is opened after the fork, so the child has a SQLite connection of its own; a
        // connection must not be carried across a fork.
        Prefs::Install(std::make_unique<SqlitePreferenceStore>(File()));
        WriteSamples();
        // Leaves without running destructors or returning into the test runner, which would
        // otherwise go on with the remaining tests in a second process.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Expectations that failed in the child wouldn't be counted by the parent, so a clean exit
    // status is what shows that the writer got to its end.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Prefs::Install(std::make_unique<SqlitePreferenceStore>(File()));
    ExpectSamples();
}

TEST_F(UserDataFileTest, ADamagedProfileStartsFromDefaultsAndIsKeptAside) {
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> apply;
    };
    // The first replaces the whole file with plain text, which isn't a database at all. The second
    // cuts a real database in half, so it still begins like a proper one but lacks later pages.
    const Damage damages[] = {
        {"garbage",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "UserLevel=12\nUserName=Nemo\n"; }},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        {
            Prefs::Install(std::make_unique<SqlitePreferenceStore>(File()));
            WriteSamples();
            // Enough rows to spread the table over several pages.
            for (int i = 0; i < 300; ++i)
                Store().SetString("Filler" + std::to_string(i), std::string(200, 'f'));
            // Takes the SQLite store out of use before its file is altered, so the damage isn't
            // done beneath the store the profile is using.
            Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        }
        // SQLite may keep committed pages in the write-ahead log beside the database. Left in
        // place, that log could supply the content the damage is meant to destroy.
        fs::remove(File().string() + "-wal");
        fs::remove(File().string() + "-shm");
        d.apply(File());
        // Taken before the file is opened again, since opening is what moves it aside.
        const std::string damaged = ReadBytes(File());

        LogCapture log;
        auto store = std::make_unique<SqlitePreferenceStore>(File());
        // Read before the store is moved into Prefs, because the local pointer is null afterwards.
        const fs::path aside = store->SetAsidePath();
        Prefs::Install(std::move(store));
        ExpectDefaults();
        ASSERT_FALSE(aside.empty());
        // The old file has to survive byte for byte, so that what can still be recovered from it
        // isn't lost.
        EXPECT_EQ(ReadBytes(aside), damaged);
        EXPECT_TRUE(log.Contains("damaged"));

        // The fresh profile keeps what is written from now on.
        UserData::_userLevel(5);
        // A second store on the same path, so the 5 read below comes from the new file and not
        // from the memory of the store that wrote it.
        Prefs::Install(std::make_unique<SqlitePreferenceStore>(File()));
        EXPECT_EQ(UserData::_userLevel(), 5);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        // Clears the profile and the set-aside copy, so that the next kind of damage starts from
        // an empty folder.
        for (const auto& e : fs::directory_iterator(folder.Path())) fs::remove(e.path());
    }
}
