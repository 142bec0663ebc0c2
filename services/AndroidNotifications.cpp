/*
 * Schedules two local reminders when the app loses focus and withdraws them when it returns. Start
 * subscribes to the device's focus changes, and OnApplicationFocus drives everything from there.
 * Each registration checks the remote switch, sets up its channel, works out the fire time,
 * removes an earlier copy with the same id and only then sends the new one.
 */
#include "services/AndroidNotifications.h"

#include <chrono>
#include <string>

#include "engine/core/log.h"
#include "services/FirebaseManager.h"
#include "services/local/LocalNotifications.h"
#include "services/local/LocalServices.h"

using engine::Log;
using namespace std::chrono;

namespace {

LocalNotifications& Service() {
    return LocalServices::Instance()->Notifications();
}

}  // namespace

void AndroidNotifications::Start() {
    // A handle of 0 means not subscribed, so a repeated Start does not add a second subscription.
    if (_focus) return;
    engine::Ref<AndroidNotifications> self(this);
    _focus = engine::Device::Current().SubscribeFocus([self](bool hasFocus) {
        if (AndroidNotifications* n = self.Get()) n->OnApplicationFocus(hasFocus);
    });
}

void AndroidNotifications::OnDestroy() {
    if (_focus) engine::Device::Current().UnsubscribeFocus(_focus);
    _focus = 0;
}

bool AndroidNotifications::IsSwitchedOn(int notiId) {
    const FirebaseManager* f = FirebaseManager::Find();
    // Without the remote switches, their defaults: on.
    if (!f) return true;
    // Any id other than REMINDER_SPIN falls under the 24-hour switch.
    return notiId == REMINDER_SPIN ? f->_enabledNoti4h : f->_enabledNoti24h;
}

// Only ever cancels. A switched-off reminder is cancelled whatever its status, a switched-on one
// if it is scheduled or already delivered, which clears the id for a fresh registration.
void AndroidNotifications::CheckNotiStatus(int notiId) {
    LocalNotifications& service = Service();
    if (!IsSwitchedOn(notiId)) {
        service.CancelNotification(notiId);
        return;
    }
    const NotificationStatus status = service.CheckScheduledNotificationStatus(notiId);
    if (status == NotificationStatus::SCHEDULED || status == NotificationStatus::DELIVERED)
        service.CancelNotification(notiId);
}

void AndroidNotifications::CheckAllNotiStatus() {
    CheckNotiStatus(REMINDER_SPIN);
    CheckNotiStatus(REMINDER_DAILY);
}

// From 18:00 the result is 22:00, unchanged. From 19:30 it is 23:30, which moves to 11:00 the next
// day. From 22:00 it is 02:00, which moves to 11:00 of that same new day.
engine::LocalTime AndroidNotifications::JustifyTime(engine::LocalTime now) {
    const engine::LocalTime t = now + hours(4);
    const auto day = floor<days>(t);
    const auto hour = duration_cast<hours>(t - day).count();
    // At 23:xx the date is still the old one, so a day is added; after midnight `day` is already
    // the right date.
    if (hour == 23) return day + days(1) + hours(11);
    if (hour <= 10) return day + hours(11);
    return t;
}

engine::LocalTime AndroidNotifications::JustifyTime() const {
    return JustifyTime(engine::Device::Current().Now());
}

void AndroidNotifications::RegisterSpinNotify() {
    if (!IsSwitchedOn(REMINDER_SPIN)) return;
    LocalNotifications& service = Service();
    service.RegisterChannel({"reminder_spin_chandel_id", "Reminder Spin Chanel",
                             "Reminder user for daily reward", IMPORTANCE_HIGH});
    LocalNotification n;
    n.title = "HAVE YOU CLAIMED YOUR REWARD?";
    n.text = "Spin more for new rewards!";
    n.smallIcon = "spin_1";
    n.largeIcon = "spin_2";
    n.fireTime = JustifyTime();
    n.showTimestamp = true;
    Log::Info("====> Register Spin Notify " + engine::FormatInvariantDateTime(n.fireTime) + " ");
    // Must come before the send: called afterwards, it would cancel the reminder just scheduled.
    CheckNotiStatus(REMINDER_SPIN);
    service.SendNotification(n, "reminder_spin_chandel_id", REMINDER_SPIN);
}

void AndroidNotifications::RegisterDailyNotify() {
    if (!IsSwitchedOn(REMINDER_DAILY)) return;
    LocalNotifications& service = Service();
    service.RegisterChannel({"reminder_daily_chandel_id", "Reminder Daily Chanel",
                             "Reminder user if after long time not playing", IMPORTANCE_HIGH});
    LocalNotification n;
    n.title = "YOUR FISH NEED YOU!";
    n.text = "Help him become the champion!";
    n.smallIcon = "daily_1";
    n.largeIcon = "daily_2";
    // Not passed through JustifyTime: it fires at the time of day when the app lost focus, even at
    // night, and repeats at that hour.
    n.fireTime = engine::Device::Current().Now() + hours(24);
    n.repeatInterval = hours(24);
    n.showTimestamp = true;
    Log::Info("====> Register daily Notification " + engine::FormatInvariantDateTime(n.fireTime));
    CheckNotiStatus(REMINDER_DAILY);
    service.SendNotification(n, "reminder_daily_chandel_id", REMINDER_DAILY);
}

void AndroidNotifications::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        Service().CancelAllNotifications();
        CheckNotiStatus(REMINDER_SPIN);
        CheckNotiStatus(REMINDER_DAILY);
        return;
    }
    RegisterSpinNotify();
    RegisterDailyNotify();
}
