// The services' settings file: what it sets, and how it treats what it cannot use.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "services/local/ServiceSettings.h"
#include "tests/support/TempFolder.h"

// Loads settings from JSON written to a temporary folder and compares the fields with the file or
// with a default-constructed ServiceSettings. Single unusable entries are skipped and logged while
// the rest still apply, whereas a file that is not a JSON object is refused as a whole.
TEST(ServiceSettingsTest, TheFileSetsWhatItNamesAndSkipsWhatItCannotUse) {
    test_support::TempFolder folder{"settings"};
    const auto path = folder.Write("services.json", R"({
        "adsFill": 0.25, "adsFail": "show", "signin": "offline", "offline": true, "analytics": false,
        "remoteConfig": "/somewhere/values.json", "seed": 9, "interstitialSeconds": 3,
        "delays": {"fetch": 2.5, "signIn": -1, "warp": 1},
        "rewardedSeconds": "long", "colour": "blue"
    })");
    engine::LogCapture log;
    ServiceSettings s;
    EXPECT_TRUE(s.LoadFile(path));
    EXPECT_FLOAT_EQ(s.adsFill, 0.25f);
    EXPECT_EQ(s.adsFail, AdsFail::SHOW);
    EXPECT_EQ(s.signIn, SignInMode::OFFLINE);
    EXPECT_TRUE(s.offline);
    EXPECT_FALSE(s.analyticsAvailable);
    EXPECT_EQ(s.remoteConfigPath, "/somewhere/values.json");
    EXPECT_EQ(s.seed, 9u);
    EXPECT_FLOAT_EQ(s.interstitialSeconds, 3.0f);
    EXPECT_FLOAT_EQ(s.fetchDelay, 2.5f);
    EXPECT_FLOAT_EQ(s.signInDelay, ServiceSettings{}.signInDelay) << "a negative delay is skipped";
    EXPECT_FLOAT_EQ(s.rewardedSeconds, ServiceSettings{}.rewardedSeconds);
    // The four are the negative signIn delay, the unknown delay "warp", the text given for
    // rewardedSeconds and the unknown key "colour".
    EXPECT_EQ(log.Count("skipped"), 4u);

    // An array, a cut-off object and an empty file: each makes LoadFile return false and leaves
    // adsFill at its default of 1.
    for (const char* bad : {"[1, 2]", "{\"adsFill\": ", ""}) {
        SCOPED_TRACE(bad);
        ServiceSettings t;
        EXPECT_FALSE(t.LoadFile(folder.Write("bad.json", bad)));
        EXPECT_FLOAT_EQ(t.adsFill, 1.0f);
    }
    ServiceSettings none;
    EXPECT_TRUE(none.LoadFile(folder.Path() / "missing.json")) << "no file, nothing to change";
}
