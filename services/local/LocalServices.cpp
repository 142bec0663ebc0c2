/*
 * Owns the five local services and gives them one way to answer late. Awake copies the installed
 * settings and builds the services, the accessors build them on demand, and Post runs a callback
 * from a coroutine after a delay.
 */
#include "services/local/LocalServices.h"

#include <utility>

#include "engine/device/device.h"
#include "engine/scene/routine.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalAnalytics.h"
#include "services/local/LocalGamesService.h"
#include "services/local/LocalNotifications.h"
#include "services/local/LocalRemoteConfig.h"

// Defined here, where the service types are complete, because the unique_ptr members cannot delete
// types that are only forward-declared.
LocalServices::LocalServices() = default;
LocalServices::~LocalServices() = default;

void LocalServices::Awake() {
    // Must precede Make: LocalRemoteConfig's constructor already reads its cache path from these
    // settings.
    _settings = ServiceSettings::Current();
    if (_settings.offline) engine::Device::Current().SetForceOffline(true);
    Make();
}

void LocalServices::Make() {
    if (_ads) return;
    _ads = std::make_unique<LocalAdNetwork>(*this);
    _analytics = std::make_unique<LocalAnalytics>(*this);
    _remoteConfig = std::make_unique<LocalRemoteConfig>(*this);
    _games = std::make_unique<LocalGamesService>(*this);
    _notifications = std::make_unique<LocalNotifications>(*this);
}

void LocalServices::Post(float delay, std::function<void()> fn) {
    if (!fn) return;
    StartCoroutine(Deliver(delay, std::move(fn)));
}

// fn is taken by value so that the coroutine keeps it across the wait. A delay of zero or less
// still waits for the next frame.
engine::Routine LocalServices::Deliver(float delay, std::function<void()> fn) {
    if (delay > 0)
        co_await engine::WaitForSecondsRealtime(delay);
    else
        co_await engine::NextFrame{};
    fn();
}

LocalAdNetwork& LocalServices::Ads() {
    Make();
    return *_ads;
}

LocalAnalytics& LocalServices::Analytics() {
    Make();
    return *_analytics;
}

LocalRemoteConfig& LocalServices::RemoteConfig() {
    Make();
    return *_remoteConfig;
}

LocalGamesService& LocalServices::Games() {
    Make();
    return *_games;
}

LocalNotifications& LocalServices::Notifications() {
    Make();
    return *_notifications;
}
