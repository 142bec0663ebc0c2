#pragma once
// The platform services the game talks to, made locally: an ad network with house advertisements,
// analytics with attribution, remote configuration, a games service and a notification registry.
// They answer the way the real ones do: later, on the main thread, in a frame's routines, with a
// success or any of the failures the settings ask for.
//
// The host lives in the scene; the facades (AdsManager, FirebaseManager, PlayServicesManager,
// AndroidNotifications) reach it through Instance(). It reads ServiceSettings::Current() when it
// is created.
#include <functional>
#include <memory>

#include "core/Singleton.h"
#include "services/local/ServiceSettings.h"

class LocalAdNetwork;
class LocalAnalytics;
class LocalRemoteConfig;
class LocalGamesService;
class LocalNotifications;

class LocalServices : public Singleton<LocalServices> {
public:
    LocalServices();
    ~LocalServices() override;
    LocalServices(const LocalServices&) = delete;

    ServiceSettings _settings;

    void Awake() override;

    // Runs fn on the main thread once `delay` seconds of real time have passed (at the earliest in
    // the next frame's routines). Nothing runs once the host is gone.
    void Post(float delay, std::function<void()> fn);

    LocalAdNetwork& Ads();
    LocalAnalytics& Analytics();
    LocalRemoteConfig& RemoteConfig();
    LocalGamesService& Games();
    LocalNotifications& Notifications();

private:
    void Make();
    engine::Routine Deliver(float delay, std::function<void()> fn);

    std::unique_ptr<LocalAdNetwork> _ads;
    std::unique_ptr<LocalAnalytics> _analytics;
    std::unique_ptr<LocalRemoteConfig> _remoteConfig;
    std::unique_ptr<LocalGamesService> _games;
    std::unique_ptr<LocalNotifications> _notifications;
};
