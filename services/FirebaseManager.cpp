/*
 * Gates analytics behind a dependency check and applies the remote settings to the rest of the
 * game. Events logged before the check succeeds wait in _tempEvent; success sends them in order,
 * starts the play-time events and fetches the remote config. Fetched or not, the values end in
 * ApplyRemoteValues, which stores them here and then passes them on to the ads, the buttons and
 * the reminders.
 */
#include "services/FirebaseManager.h"

#include <climits>
#include <cmath>
#include <map>
#include <string>

#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/scene/routine.h"
#include "services/AdsManager.h"
#include "services/AndroidNotifications.h"
#include "services/local/LocalRemoteConfig.h"
#include "services/local/LocalServices.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

using engine::Log;

namespace {

const char* OnOff(bool on) {
    return on ? "true" : "false";
}

// An empty handle is skipped, so a button that does not exist at the moment is no error.
void SetShown(const engine::Ref<engine::GameObject>& button, bool on) {
    if (engine::GameObject* b = button.Get()) b->SetActive(on);
}

}  // namespace

// Handed to the remote config only when a fetch fails. The values are strings, read by the same
// parsing as delivered ones.
const std::vector<std::pair<std::string, std::string>>& FirebaseManager::RemoteDefaults() {
    static const std::vector<std::pair<std::string, std::string>> defaults = {
        {"ad_interval", "30"},          {"enabled_rating", "false"},       {"enabled_offline_play", "true"},
        {"enabled_challenge", "false"}, {"enabled_daily_reward", "false"}, {"enabled_leader_board", "false"},
        {"enabled_noti_4h", "true"},    {"enabled_noti_24h", "true"},      {"resume_ads", "false"},
    };
    return defaults;
}

void FirebaseManager::Awake() {
    // The check is started once, however often Awake runs; a second success would start the
    // play-time events again.
    if (_checkStarted) return;
    _checkStarted = true;
    Log::Info("============> Init Firebase");
    Log::Info(std::string("============> Firebase ready: ") + OnOff(_isReady));
    engine::Ref<FirebaseManager> self(this);
    LocalServices::Instance()->Analytics().CheckAndFixDependencies([self](int status) {
        if (FirebaseManager* f = self.Get()) f->OnDependencyCheck(status);
    });
}

void FirebaseManager::OnDependencyCheck(int status) {
    // On failure the buffer is kept, further events join it, and no remote config is fetched, so
    // the settings keep their current values.
    if (status != LocalAnalytics::STATUS_AVAILABLE) {
        Log::Error("Could not resolve all Firebase dependencies: " + std::to_string(status));
        _isReady = false;
        Log::Info("============> Firebase not ready; events stay buffered");
        return;
    }
    // Set before StartLoggingEvent, so that events logged from here on go straight out instead of
    // into a buffer that has already been emptied.
    _isReady = true;
    StartLoggingEvent();
    GetRemoteConfig();
    Log::Info("============> Firebase is ready");
}

void FirebaseManager::LogEvent(const std::string& eventName) {
    LogEvent(eventName, {});
}

void FirebaseManager::LogEvent(const std::string& eventName, const AnalyticsParams& params) {
    if (_isReady) {
        Log::Info("===> Analytics event " + eventName + " (sent)");
        LocalServices::Instance()->Analytics().LogEvent(eventName, params);
        return;
    }
    Log::Info("===> Analytics event " + eventName + " (buffered)");
    _tempEvent.push_back({eventName, params});
}

void FirebaseManager::StartLoggingEvent() {
    // Taken out first: an event logged while these go out is sent directly, after them.
    std::vector<TempEvent> buffered = std::move(_tempEvent);
    _tempEvent.clear();
    LocalAnalytics& analytics = LocalServices::Instance()->Analytics();
    Log::Info("===> Analytics buffer sent: " + std::to_string(buffered.size()) + " events");
    for (const TempEvent& e : buffered) analytics.LogEvent(e.name, e.params);
    StartCoroutine(StartLogUserPlayTime());
}

// The waits run one after another, so each entry of PLAY_TIME_WAITS is the gap since the previous
// event, not the total play time. Waits of 60 and 120 s, for example, would log at 60 and 180 s.
// Both arrays need at least five entries.
engine::Routine FirebaseManager::StartLogUserPlayTime() {
    for (int i = 0; i < 5; ++i) {
        co_await engine::WaitForSecondsRealtime(PLAY_TIME_WAITS[i]);
        LogEvent(PLAY_TIME_EVENTS[i]);
    }
}

void FirebaseManager::GetRemoteConfig() {
    Log::Info("============> get remote config");
    engine::Ref<FirebaseManager> self(this);
    LocalRemoteConfig& remote = LocalServices::Instance()->RemoteConfig();
    remote.Fetch(0, [self, &remote](bool ok, const std::string& error) {
        if (!self) return;
        if (!ok) {
            GameLog::Warning("remote config fetch failed (" + error +
                             "); the last activated values or the defaults stay in use");
            // The defaults must be in place before ApplyRemoteValues reads them; a key without any
            // value would otherwise count as never delivered and switch its feature off.
            remote.SetDefaults({RemoteDefaults().begin(), RemoteDefaults().end()});
            self->ApplyRemoteValues(false);
            return;
        }
        // Fetched values are read only after the activation has answered, whatever result it
        // reports.
        remote.Activate([self](bool /*activated*/) {
            if (FirebaseManager* f = self.Get()) f->ApplyRemoteValues(true);
        });
    });
}

// There are three outcomes: a key with no value at all gives false, whatever `current` is; a
// readable value wins; an unreadable one keeps `current` and logs a warning. A mistyped remote
// value thus changes nothing, while a missing one turns the feature off.
bool FirebaseManager::ReadSwitch(const std::string& key, bool current) {
    const RemoteValue v = LocalServices::Instance()->RemoteConfig().GetValue(key);
    if (v.source == RemoteValue::Source::STATIC) return false;  // never delivered
    if (auto b = v.AsBool()) return *b;
    GameLog::Warning("remote value " + key + " = \"" + v.raw + "\" is not a switch; it stays " +
                     OnOff(current));
    return current;
}

void FirebaseManager::ApplyRemoteValues(bool fetched) {
    ++_remoteReads;
    LocalRemoteConfig& remote = LocalServices::Instance()->RemoteConfig();
    const RemoteValue interval = remote.GetValue("ad_interval");
    if (interval.source == RemoteValue::Source::STATIC) {
        // With no value at all there is no waiting time between interstitials.
        _adsIntervalValue = 0;
    } else {
        const auto v = interval.AsNumber();
        // The upper limit protects the conversion to int further down, which is undefined for a
        // double outside the range of int. Negative and non-finite values are refused as well, and
        // the previous interval stays.
        if (v && std::isfinite(*v) && *v >= 0 && *v <= INT_MAX)
            _adsIntervalValue = *v;
        else
            GameLog::Warning("remote value ad_interval = \"" + interval.raw +
                             "\" is not a number of seconds; it stays " + std::to_string(_adsIntervalValue));
    }
    _enabledRating = ReadSwitch("enabled_rating", _enabledRating);
    _enabledOfflinePlay = ReadSwitch("enabled_offline_play", _enabledOfflinePlay);
    _enabledChallenge = ReadSwitch("enabled_challenge", _enabledChallenge);
    _enabledDailyReward = ReadSwitch("enabled_daily_reward", _enabledDailyReward);
    _enabledLeaderBoard = ReadSwitch("enabled_leader_board", _enabledLeaderBoard);
    _enabledNoti4h = ReadSwitch("enabled_noti_4h", _enabledNoti4h);
    _enabledNoti24h = ReadSwitch("enabled_noti_24h", _enabledNoti24h);
    AdsManager* ads = AdsManager::Instance();
    ads->_canShowAdResume = ReadSwitch("resume_ads", ads->_canShowAdResume);

    if (fetched) Log::Info("============> ActivateAsync remote config success");
    Log::Info("============> ad_interval: " + std::to_string(_adsIntervalValue));
    const std::pair<const char*, bool> lines[] = {{"enabled_rating", _enabledRating},
                                                  {"enabled_offline_play", _enabledOfflinePlay},
                                                  {"enabled_challenge", _enabledChallenge},
                                                  {"enabled_daily_reward", _enabledDailyReward},
                                                  {"enabled_leader_board", _enabledLeaderBoard},
                                                  {"enabled_noti_4h", _enabledNoti4h},
                                                  {"enabled_noti_24h", _enabledNoti24h},
                                                  {"resume_ads", ads->_canShowAdResume}};
    for (const auto& [key, on] : lines) Log::Info(std::string("============> ") + key + ": " + OnOff(on));

    // Fractions are cut off, not rounded: 45.9 becomes 45 s.
    ads->_adInterIntervalTime = static_cast<int>(std::trunc(_adsIntervalValue));
    // The buttons and reminders come last because both read the switches stored above; run
    // earlier, they would act on the old values.
    ShowButtons();
    AndroidNotifications* noti = AndroidNotifications::Instance();
    noti->CheckNotiStatus(AndroidNotifications::REMINDER_SPIN);
    noti->CheckNotiStatus(AndroidNotifications::REMINDER_DAILY);
}

// The two managers are looked up separately, so a missing one does not keep the other's buttons
// from being updated.
void FirebaseManager::ShowButtons() {
    if (UIManager* ui = UIManager::Find()) SetShown(ui->_btnChallenge, _enabledChallenge);
    if (GameManager* game = GameManager::Find()) {
        SetShown(game->_btnDailyReward, _enabledDailyReward);
        SetShown(game->_btnLeaderBoard, _enabledLeaderBoard);
    }
}
