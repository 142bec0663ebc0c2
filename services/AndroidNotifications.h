#pragma once
// The two reminders: a lucky-wheel reminder about four hours after the app loses focus (never
// between 23:00 and 11:00) and a daily reminder 24 hours after, repeating. Both are scheduled
// whenever the app loses focus and cancelled whenever it gains it; each can be switched off
// remotely (FirebaseManager::_enabledNoti4h, _enabledNoti24h).
#include "core/Singleton.h"
#include "engine/device/device.h"
#include "engine/device/local_time.h"

class AndroidNotifications : public Singleton<AndroidNotifications> {
public:
    enum NOTI_ID { REMINDER_SPIN = 1000, REMINDER_DAILY = 1001 };
    static constexpr int IMPORTANCE_HIGH = 4;

    void Start() override;
    void OnDestroy() override;

    void CheckNotiStatus(int notiId);
    void CheckAllNotiStatus();
    // The lucky-wheel reminder's fire time, from the device's local clock.
    engine::LocalTime JustifyTime() const;
    // The rule itself: four hours after `now`, moved to 11:00 when that falls between 23:00 and 11:00.
    static engine::LocalTime JustifyTime(engine::LocalTime now);
    void RegisterSpinNotify();
    void RegisterDailyNotify();
    void OnApplicationFocus(bool hasFocus);

private:
    static bool IsSwitchedOn(int notiId);
    engine::Device::FocusHandle _focus = 0;
};
