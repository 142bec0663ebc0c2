// The services' command line, run as a person would: a headless run leaves its analytics log and
// its reminders in the data folder (the profile's), the two printouts read them, and bad flag
// values are refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

using test_support::CommandOutput;

namespace {

std::string Game(const std::string& args) {
    return CommandOutput(std::string(BLADEFIN_BINARY) + " " + args + " 2>/dev/null");
}

}  // namespace

TEST(ServicesCommandLine, AHeadlessRunLeavesItsAnalyticsForThePrintout) {
    test_support::TempFolder folder{"cli"};
    const std::string profile = "--profile " + (folder.Path() / "profile.db").string();
    EXPECT_NE(Game("--print-reminders " + profile).find("No reminders pending."), std::string::npos);
    EXPECT_NE(Game("--print-analytics " + profile).find("No events logged yet."), std::string::npos);

    Game("--headless --quiet --frames 240 --ads-fill 1 " + profile);
    const std::string printed = Game("--print-analytics " + profile);
    EXPECT_NE(printed.find("attribution  af_rewarded_api_called  OnRewardedAdLoadedEvent=Success"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("event  ad_impression  ad_platform="), std::string::npos) << printed;
}

TEST(ServicesCommandLine, BadValuesAreRefused) {
    for (const char* bad : {"--ads-fill 1.5", "--ads-fail sometimes", "--signin maybe"}) {
        SCOPED_TRACE(bad);
        const std::string out = CommandOutput(std::string(BLADEFIN_BINARY) + " --headless --frames 1 " + bad +
                                              " 2>&1; echo rc=$?");
        EXPECT_EQ(out.find("rc=0"), std::string::npos) << out;
    }
}
