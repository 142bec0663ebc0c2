/*
 * Checks the engine's Device without real hardware: network state, vibration, focus events,
 * display settings and the clock, followed by the functions that write and read local times as
 * text. Each test makes its own Device, so nothing carries over between them. The clock and parser
 * tests compare through FormatInvariantDateTime, so a fault in the formatter shows up there as
 * well.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

using namespace engine;
using namespace std::chrono;

namespace {

TEST(DeviceTest, ReachabilityAndForcedOffline) {
    Device d;
    EXPECT_TRUE(d.IsReachable());
    d.SetReachability(NetworkReachability::ViaCarrierDataNetwork);
    EXPECT_TRUE(d.IsReachable());
    d.SetForceOffline(true);
    EXPECT_FALSE(d.IsReachable());
    // Forcing offline overrides the reported state, and setting a network meanwhile does not lift
    // it. The device is reachable again as soon as the override goes.
    EXPECT_EQ(d.Reachability(), NetworkReachability::NotReachable);
    d.SetReachability(NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_FALSE(d.IsReachable());
    d.SetForceOffline(false);
    EXPECT_TRUE(d.IsReachable());
    d.SetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(d.IsReachable());
}

TEST(DeviceTest, VibrationGoesToTheBackendAndOddLengthsAreDropped) {
    Device d;
    LogCapture log;
    d.Vibrate(40);
    d.Vibrate(0);
    d.Vibrate(-5);
    d.Vibrate(500);
    // A new Device starts with the null backend, which records its calls. The reference cast
    // throws if that ever changes.
    auto& backend = dynamic_cast<NullVibrationBackend&>(d.GetVibrationBackend());
    EXPECT_EQ(backend.Calls(), (std::vector<int>{40, 500}));
    EXPECT_EQ(log.Count("ignored"), 2u);

    // The device takes over the new backend here, so `backend` must not be used from this point
    // on.
    d.SetVibrationBackend(std::make_unique<LogVibrationBackend>());
    d.Vibrate(25);
    EXPECT_TRUE(log.Contains("Vibrate 25 ms"));
    // Passing null brings back the null backend, so GetVibrationBackend always has an object to
    // refer to.
    d.SetVibrationBackend(nullptr);
    EXPECT_NE(dynamic_cast<NullVibrationBackend*>(&d.GetVibrationBackend()), nullptr);
}

TEST(DeviceTest, FocusListenersHearChangesInOrderAndMayLeaveDuringDelivery) {
    Device d;
    std::vector<std::string> heard;
    // Declared before the first listener, which captures it by reference, and filled in once the
    // second has subscribed.
    Device::FocusHandle second = 0;
    d.SubscribeFocus([&](bool f) {
        heard.push_back(std::string("a") + (f ? "1" : "0"));
        d.UnsubscribeFocus(second);  // removing a later listener mid-delivery
    });
    second = d.SubscribeFocus([&](bool f) { heard.push_back(std::string("b") + (f ? "1" : "0")); });
    Device::FocusHandle third = d.SubscribeFocus([&](bool f) {
        heard.push_back(std::string("c") + (f ? "1" : "0"));
        d.SubscribeFocus([&](bool g) { heard.push_back(std::string("n") + (g ? "1" : "0")); });
    });
    d.SetFocus(true);  // no change, nobody hears it
    EXPECT_TRUE(heard.empty());
    d.SetFocus(false);
    // The first listener removes b before its turn, so b stays silent. The listener that c adds
    // during this delivery has to wait for the next change.
    EXPECT_EQ(heard, (std::vector<std::string>{"a0", "c0"}));
    // Left subscribed, c would record "c1" and add yet another listener on the next change.
    d.UnsubscribeFocus(third);
    heard.clear();
    d.SetFocus(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "n1"}));
    EXPECT_TRUE(d.HasFocus());
}

TEST(DeviceTest, DisplaySettings) {
    Device d;
    d.SetTargetFrameRate(30);
    EXPECT_EQ(d.TargetFrameRate(), 30);
    d.SetTargetFrameRate(0);
    // Out-of-range values are normalised, not rejected: a frame rate of 0 reads back as -1, and a
    // negative vsync count as 0.
    EXPECT_EQ(d.TargetFrameRate(), -1);
    d.SetVSyncCount(1);
    EXPECT_EQ(d.VSyncCount(), 1);
    d.SetVSyncCount(-3);
    EXPECT_EQ(d.VSyncCount(), 0);
    d.SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(d.Orientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(d.GetAutoRotation(), (AutoRotation{false, false, true, true}));
    d.Reset();
    EXPECT_EQ(d.TargetFrameRate(), 60);
    EXPECT_EQ(d.Orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(DeviceTest, ClockCanBeStoppedAndMoved) {
    Device d;
    LocalTime start = MakeLocalTime(2024, 7, 3, 18, 5, 9);
    d.SetNow(start);
    // An exact match is possible because a clock that has been set stands still until it is
    // advanced.
    EXPECT_EQ(d.Now(), start);
    d.AdvanceNow(hours{4});
    EXPECT_EQ(FormatInvariantDateTime(d.Now()), "07/03/2024 22:05:09");
    d.AdvanceNow(hours{24});
    EXPECT_EQ(FormatInvariantDateTime(d.Now()), "07/04/2024 22:05:09");
    d.UseSystemClock();
    // The two clocks are read at slightly different moments, hence the slack of 2 s.
    EXPECT_LE(abs(duration_cast<seconds>(d.Now() - SystemLocalNow()).count()), 2);
}

TEST(DeviceLocalTime, FormatsTheInvariantPattern) {
    EXPECT_EQ(FormatInvariantDateTime(MakeLocalTime(2024, 7, 3, 18, 5, 9)), "07/03/2024 18:05:09");
    // One second carries through every field up to the year; the next check needs the leap day.
    EXPECT_EQ(FormatInvariantDateTime(MakeLocalTime(2023, 12, 31, 23, 59, 59) + seconds{1}),
              "01/01/2024 00:00:00");
    EXPECT_EQ(FormatInvariantDateTime(MakeLocalTime(2024, 2, 28, 22, 0, 0) + days{1}), "02/29/2024 22:00:00");
}

TEST(DeviceLocalTime, ParsesWrittenAndLooseFormsAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        const char* normalised;
    };
    // Accepted forms may drop leading zeros, the seconds or the whole time, which then count as
    // zero, and 12 AM becomes hour 0. Refused are dates that do not exist, hour 24, two-digit
    // years, 13 PM and trailing text.
    const Case cases[] = {
        {"07/03/2024 18:05:09", true, "07/03/2024 18:05:09"},
        {"7/3/2024 6:05:09 PM", true, "07/03/2024 18:05:09"},
        {"7/3/2024 12:00:00 AM", true, "07/03/2024 00:00:00"},
        {"07/03/2024", true, "07/03/2024 00:00:00"},
        {"  07/03/2024 18:05  ", true, "07/03/2024 18:05:00"},
        {"02/29/2024 00:00:00", true, "02/29/2024 00:00:00"},
        {"", false, ""},
        {"garbage", false, ""},
        {"02/29/2023 00:00:00", false, ""},
        {"13/01/2024 00:00:00", false, ""},
        {"07/03/2024 24:00:00", false, ""},
        {"07/03/2024 18:60:00", false, ""},
        {"07/03/24 18:05:09", false, ""},
        {"07/03/2024 18:05:09 XM", false, ""},
        {"07/03/2024 13:05:09 PM", false, ""},
        {"07-03-2024 18:05:09", false, ""},
        {"07/03/2024 18:05:09x", false, ""},
    };
    for (const Case& c : cases) {
        auto t = ParseInvariantDateTime(c.text);
        EXPECT_EQ(t.has_value(), c.ok) << c.text;
        // A case that should fail but parses is already reported above; this guard skips comparing
        // its text and protects the dereference.
        if (t && c.ok) {
            EXPECT_EQ(FormatInvariantDateTime(*t), c.normalised) << c.text;
        }
    }
}

}  // namespace
