// The summaries of twenty seeds, kept from before the engine's speed-ups: whatever makes the game
// faster must leave every match exactly as it was. When a change to the rules is meant to alter
// matches, regenerate the table with the command below and say so in the commit:
//
//   build/bladefin --headless --autoplay --matches 20 --seed 1 --quiet >
//       tests/arena/fixtures/summaries_seed1_20_matches.txt
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Command.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(SummaryTable, TwentySeedsPrintTheLinesKeptInTheTable) {
    const fs::path table = fs::path(__FILE__).parent_path() / "fixtures" / "summaries_seed1_20_matches.txt";
    std::ifstream in(table);
    ASSERT_TRUE(in) << table;
    const std::vector<std::string> want = Lines({std::istreambuf_iterator<char>(in), {}});
    ASSERT_EQ(want.size(), 20u);
    const std::vector<std::string> got = Lines(test_support::CommandOutput(
        std::string(BLADEFIN_BINARY) + " --headless --autoplay --matches 20 --seed 1 --quiet 2>/dev/null"));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "match " << i + 1;
}
