// Headless careers, run through the game's own binary as a person would: fifty autopilot matches on
// one profile file, in five sittings of ten, never lower the level or take back an owned item, and
// print the same lines as the same fifty matches in one sitting on another file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/Config.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Standard error is dropped, so only what the binary prints to standard output takes part in the
// comparisons. The profile path goes into the command unquoted and must hold no spaces or shell
// characters.
std::string Career(const fs::path& profile, int seed, int matches) {
    return test_support::CommandOutput(
        std::string(BLADEFIN_BINARY) + " --headless --autoplay --quiet --seed " + std::to_string(seed) +
        " --matches " + std::to_string(matches) + " --profile " + profile.string() + " 2>/dev/null");
}

// A final newline adds no empty entry, so ten printed lines count as ten, and an empty text gives
// an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What one sitting leaves behind. Each string has one character per item, with '1' meaning owned.
struct Saved {
    int level = 0;
    std::string fish, weapons, trails;
};

// The store lives only for this call, so it is gone before the next sitting starts the binary on
// the same file.
Saved Read(const fs::path& profile) {
    engine::SqlitePreferenceStore store(profile);
    return {store.GetInt(Config::P_USER_LEVEL), store.GetString(Config::P_FISH_UNLOCK, Config::DEF_FISH_DATA),
            store.GetString(Config::P_WEAPON_UNLOCK, Config::DEF_WEAPON_DATA),
            store.GetString(Config::P_TRAIL_UNLOCK, Config::DEF_TRAIL_DATA)};
}

// Every item owned before is owned after.
bool KeepsOwned(const std::string& before, const std::string& after) {
    // Checked first because the loop indexes the later string by the earlier one's length. A
    // longer string is fine: new items may be added at the end.
    if (after.size() < before.size()) return false;
    // From "1100" to "1101" passes; from "1100" to "1010" fails at index 1, even though the number
    // of owned items is the same.
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] == '1' && after[i] != '1') return false;
    return true;
}

TEST(Career, FiftyMatchesOnOneProfileOnlyGoForwardAndReplayTheSame) {
    const test_support::TempFolder scratch("career");
    // With an empty path the databases below would land in the working directory.
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path dir = scratch.Path();
    const fs::path sittings = dir / "sittings.db";
    const fs::path once = dir / "once.db";
    constexpr int FIRST_SEED = 300;

    std::string all;
    // Starts from the default items, so the first sitting is also checked for losing what a new
    // profile owns.
    Saved before;
    before.fish = Config::DEF_FISH_DATA;
    before.weapons = Config::DEF_WEAPON_DATA;
    before.trails = Config::DEF_TRAIL_DATA;
    for (int sitting = 0; sitting < 5; ++sitting) {
        SCOPED_TRACE(sitting);
        // The sittings start at seeds 300, 310, 320, 330 and 340. Each match takes the seed after
        // the previous one's, so together they cover the same 300 to 349 as the single run at the
        // end.
        const std::string out = Career(sittings, FIRST_SEED + 10 * sitting, 10);
        ASSERT_EQ(Lines(out).size(), 10u) << out;
        all += out;
        const Saved after = Read(sittings);
        EXPECT_GE(after.level, before.level);
        EXPECT_TRUE(KeepsOwned(before.fish, after.fish)) << before.fish << " -> " << after.fish;
        EXPECT_TRUE(KeepsOwned(before.weapons, after.weapons)) << before.weapons << " -> " << after.weapons;
        EXPECT_TRUE(KeepsOwned(before.trails, after.trails)) << before.trails << " -> " << after.trails;
        // Each sitting is compared with the one before it, so a loss is reported in the sitting
        // where it happened.
        before = after;
    }

    // Line by line: the level never falls, and each line ends with it.
    const std::regex tail(R"(\| level (\d+) \((heads (\d+)/(\d+)|max)\)$)");
    int last = 0;
    for (const std::string& line : Lines(all)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, tail)) << line;
        const int level = std::stoi(m[1]);
        EXPECT_GE(level, last) << line;
        // "| level 4 (heads 2/5)" gives groups 4, 2 and 5. "(max)" leaves groups 3 and 4
        // unmatched, and std::stoi would throw on their empty text.
        if (m[3].matched) {
            EXPECT_LT(std::stoi(m[3]), std::stoi(m[4])) << line;
        }
        last = level;
    }
    EXPECT_GT(last, 5) << "fifty matches go somewhere";
    EXPECT_EQ(last, before.level) << "the last line is the profile";

    // Compares the whole output, so any state that a restart loses or changes shows up as a
    // differing line.
    EXPECT_EQ(Career(once, FIRST_SEED, 50), all) << "the same seeds on a fresh profile in one sitting";
}

TEST(Career, WithoutAProfileEveryMatchStartsFresh) {
    auto run = [](int seed, int matches) {
        return test_support::CommandOutput(std::string(BLADEFIN_BINARY) +
                                           " --headless --autoplay --quiet --seed " + std::to_string(seed) +
                                           " --matches " + std::to_string(matches) + " 2>/dev/null");
    };
    // The second match of a run at seed 44 plays seed 45, so it must print the same line as a run
    // that starts there.
    const std::vector<std::string> two = Lines(run(44, 2));
    ASSERT_EQ(two.size(), 2u);
    const std::vector<std::string> second = Lines(run(45, 1));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(two[1], second[0]) << "the second match did not inherit the first one's level";
    // The equality above says something about the level only if the lines carry it.
    EXPECT_NE(two[0].find(" | level "), std::string::npos) << two[0];
}

}  // namespace
