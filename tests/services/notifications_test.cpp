// The two reminders: the lucky-wheel time rule, scheduling on focus loss and cancelling on focus
// gain, the remote switches, and the registry kept in the data folder.
#include <sstream>
#include <string>

#include "services/AndroidNotifications.h"
#include "services/local/LocalNotifications.h"
#include "services_fixture.h"
#include "tests/support/TempFolder.h"

using namespace services_test;
using engine::MakeLocalTime;
using namespace std::chrono;

// Exercises the path from a change of device focus to the reminders kept in a JSON registry. The
// first test checks the time rule as a plain function: four hours after leaving, moved to 11:00
// when that lands between 23:00 and 11:00, so 18:59 gives 22:59 while 19:00 gives 11:00 the next
// day. The others drive Device::SetFocus and look at the result in the live service or through the
// static Print, which reads the saved file. They share the device's clock, which has to be set
// before focus is lost, because fire times are computed from it.
TEST(JustifyTime, NeverBetweenElevenAtNightAndElevenInTheMorning) {
    struct Row {
        int hour, minute;  // leaving the app, 14 March
        int day, fireHour, fireMinute;
    };
    const Row rows[] = {
        {18, 59, 14, 22, 59}, {19, 0, 15, 11, 0},  {6, 59, 14, 11, 0}, {7, 0, 14, 11, 0},
        {8, 0, 14, 12, 0},    {19, 30, 15, 11, 0}, {20, 0, 15, 11, 0}, {23, 30, 15, 11, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.hour) + ":" + std::to_string(r.minute));
        EXPECT_EQ(AndroidNotifications::JustifyTime(MakeLocalTime(2025, 3, 14, r.hour, r.minute)),
                  MakeLocalTime(2025, 3, r.day, r.fireHour, r.fireMinute));
    }
}

namespace {

// Fixes the clock after the base SetUp, which resets the device, and before focus is lost. 18:59
// is the last minute whose reminder still falls on the same evening. The temporary data folder
// keeps each test's registry apart from the others.
class NotificationsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Device::Current().SetNow(MakeLocalTime(2025, 3, 14, 18, 59));
        ServiceSettings s = QuickSettings();
        s.dataFolder = folder.Path();
        Build(s);
    }
    LocalNotifications& Service() { return LocalServices::Instance()->Notifications(); }
    test_support::TempFolder folder{"reminders"};
};

}  // namespace

TEST_F(NotificationsTest, LeavingSchedulesBothRemindersAndComingBackCancelsThem) {
    engine::Device& device = engine::Device::Current();
    device.SetFocus(false);
    // No frame is ticked in between, so scheduling has to happen inside the SetFocus call itself.
    ASSERT_EQ(Service().Pending().size(), 2u);
    const auto* spin = Service().Find(AndroidNotifications::REMINDER_SPIN);
    const auto* daily = Service().Find(AndroidNotifications::REMINDER_DAILY);
    ASSERT_TRUE(spin && daily);
    EXPECT_EQ(spin->channel, "reminder_spin_chandel_id");
    EXPECT_EQ(spin->notification.title, "HAVE YOU CLAIMED YOUR REWARD?");
    EXPECT_EQ(spin->notification.fireTime, MakeLocalTime(2025, 3, 14, 22, 59));
    EXPECT_EQ(spin->notification.repeatInterval, seconds(0));
    EXPECT_EQ(daily->notification.text, "Help him become the champion!");
    // The daily reminder is a plain 24 hours after leaving, then repeats; the spin reminder above
    // has a zero interval and fires once.
    EXPECT_EQ(daily->notification.fireTime, MakeLocalTime(2025, 3, 15, 18, 59));
    EXPECT_EQ(daily->notification.repeatInterval, hours(24));
    EXPECT_EQ(Service().Channels().at("reminder_daily_chandel_id").importance, 4);
    EXPECT_TRUE(log.Contains("====> Register Spin Notify 03/14/2025 22:59:00 "));
    EXPECT_TRUE(log.Contains("====> Register daily Notification 03/15/2025 18:59:00"));

    // Days away: the spin reminder was delivered, the daily one keeps repeating.
    device.AdvanceNow(hours(50));
    // Fifty hours after 14 March 18:59 is 16 March 20:59, well past the single firing at 22:59 on
    // the 14th. Delivered reminders stay findable until they are cancelled.
    EXPECT_EQ(Service().CheckScheduledNotificationStatus(AndroidNotifications::REMINDER_SPIN),
              NotificationStatus::DELIVERED);
    // The daily reminder was due on the 15th and 16th at 18:59, both already past, so the next
    // firing is the 17th.
    EXPECT_EQ(LocalNotifications::NextFire(daily->notification, device.Now()),
              MakeLocalTime(2025, 3, 16, 18, 59) + hours(24));
    std::ostringstream printed;
    // Print takes a path rather than the running service, so this also proves that the registry
    // reached the disk.
    ASSERT_TRUE(
        LocalNotifications::Print(ServiceSettings::Current().NotificationsPath(), printed, device.Now()));
    EXPECT_NE(printed.str().find("1000  reminder_spin_chandel_id  delivered 03/14/2025 22:59:00"),
              std::string::npos)
        << printed.str();
    EXPECT_NE(printed.str().find("every 24 h (next 03/17/2025 18:59:00)"), std::string::npos)
        << printed.str();

    // Back: both cancelled, the delivered one too.
    device.SetFocus(true);
    EXPECT_TRUE(Service().Pending().empty());
    std::ostringstream after;
    LocalNotifications::Print(ServiceSettings::Current().NotificationsPath(), after, device.Now());
    // The saved file must be emptied along with the memory, or a later start would read the old
    // reminders back.
    EXPECT_EQ(after.str(), "No reminders pending.\n");

    // A second absence schedules one of each again, never two.
    device.SetFocus(false);
    // The pending count goes from two to none and back to two, since the gain of focus cancels
    // before the next loss schedules.
    device.SetFocus(true);
    device.SetFocus(false);
    EXPECT_EQ(Service().Pending().size(), 2u);
}

TEST_F(NotificationsTest, AReminderSwitchedOffRemotelyIsNeitherKeptNorScheduled) {
    engine::Device& device = engine::Device::Current();
    device.SetFocus(false);
    ASSERT_EQ(Service().Pending().size(), 2u);
    // Switching the flag alone changes nothing yet; the CheckAllNotiStatus call below is what
    // applies it to a reminder already scheduled.
    firebase->_enabledNoti4h = false;
    AndroidNotifications::Instance()->CheckAllNotiStatus();
    EXPECT_EQ(Service().Find(AndroidNotifications::REMINDER_SPIN), nullptr) << "cancelled at the next check";
    // A full return and departure runs the scheduling path again, which must respect the switch
    // too. The daily reminder does not depend on this flag and comes back.
    device.SetFocus(true);
    device.SetFocus(false);
    EXPECT_EQ(Service().Find(AndroidNotifications::REMINDER_SPIN), nullptr);
    EXPECT_NE(Service().Find(AndroidNotifications::REMINDER_DAILY), nullptr);
}

TEST_F(NotificationsTest, TheRegistryOutlivesTheRunAndABadOneStartsEmpty) {
    engine::Device::Current().SetFocus(false);
    engine::Destroy(services._local->GetGameObject());
    // Destruction is deferred, so a frame must pass before another service layer is created.
    Frames(1);
    {
        // Build is not called again: the settings installed in SetUp still name the same data
        // folder, which is how this new instance finds the two saved reminders.
        LocalServices* next = engine.CreateGameObject("Next")->AddComponent<LocalServices>();
        EXPECT_EQ(next->Notifications().Pending().size(), 2u) << "read back from notifications.json";
        engine::Destroy(next->GetGameObject());
        Frames(1);
    }
    // Replaces a valid registry with text that does not parse. Loading must log the problem and go
    // on with no reminders rather than fail.
    folder.Write(ServiceSettings::NOTIFICATIONS_FILE, "{not json");
    LocalServices* bad = engine.CreateGameObject("Bad")->AddComponent<LocalServices>();
    EXPECT_TRUE(bad->Notifications().Pending().empty());
    EXPECT_TRUE(log.Contains("cannot be read; starting empty"));
}
