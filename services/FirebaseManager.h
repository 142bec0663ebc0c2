#pragma once
// Analytics and remote configuration. Events logged before the analytics service is ready wait in
// _tempEvent and go out once it is, in the order they were logged, before anything logged later.
// Once ready, the remote values are fetched, activated and pushed into the home-screen buttons, the
// ads manager and the reminders; a failed fetch is logged and falls back to the values activated
// before, or to the table's defaults registered as in-app defaults. Five play-time events report
// how long the app has been running.
//
// Remote values are read carefully: a value of the wrong kind (text for a number, a negative or
// non-finite interval) is logged and the field keeps what it had.
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/routine.h"
#include "services/local/LocalAnalytics.h"

class FirebaseManager : public Singleton<FirebaseManager> {
public:
    static constexpr double DEFAULT_ADS_INTERVAL = 30;
    // The play-time events and the real seconds after readiness at which each goes out.
    static constexpr const char* PLAY_TIME_EVENTS[5] = {"User_play_time_2m", "User_play_time_5m",
                                                        "User_play_time_10m", "User_play_time_20m",
                                                        "User_play_time_30m"};
    static constexpr float PLAY_TIME_WAITS[5] = {120, 180, 300, 600, 600};

    struct TempEvent {
        std::string name;
        AnalyticsParams params;
    };

    bool _isReady = false;
    double _adsIntervalValue = DEFAULT_ADS_INTERVAL;
    bool _enabledRating = false;
    bool _enabledOfflinePlay = true;
    bool _enabledChallenge = false;
    bool _enabledDailyReward = false;
    bool _enabledLeaderBoard = false;
    bool _enabledNoti4h = true;
    bool _enabledNoti24h = true;
    std::vector<TempEvent> _tempEvent;  // logged before the service was ready, in order

    // Starts the analytics dependency check.
    void Awake() override;

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const AnalyticsParams& params);
    void GetRemoteConfig();
    void StartLoggingEvent();
    engine::Routine StartLogUserPlayTime();

    // The nine keys in reading order, with their defaults as in-app default values.
    static const std::vector<std::pair<std::string, std::string>>& RemoteDefaults();
    // Completed remote reads in this run (successful or not).
    int RemoteReadCount() const { return _remoteReads; }

private:
    void OnDependencyCheck(int status);
    // Reads the nine keys and pushes them out; `fetched` says whether this follows a good fetch.
    void ApplyRemoteValues(bool fetched);
    bool ReadSwitch(const std::string& key, bool current);
    void ShowButtons();

    int _remoteReads = 0;
    bool _checkStarted = false;
};
