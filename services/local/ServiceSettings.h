#pragma once
// How the local service layer behaves: ad fill and failures, sign-in, analytics readiness, where the
// remote values come from, where the logs go and how long each answer takes. One settings file sets
// them and the command line overrides it; tests install their own.
//
// A settings file is a JSON object; every key is optional:
//   {"adsFill": 0.8, "adsFail": "none", "signin": "ok", "offline": false, "analytics": true,
//    "remoteConfig": "/path/values.json", "seed": 1,
//    "delays": {"sdkInit": 0.5, "adLoad": 1.0, "adShow": 0.2, "banner": 1.0, "dependencyCheck": 0.3,
//               "fetch": 1.5, "activate": 0.1, "signIn": 1.0},
//    "interstitialSeconds": 5, "rewardedSeconds": 10}
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class AdsFail { NONE, LOAD, SHOW };
enum class SignInMode { OK, FAIL, OFFLINE };

struct ServiceSettings {
    static constexpr const char* SETTINGS_FILE = "services.json";
    static constexpr const char* ANALYTICS_FILE = "analytics.jsonl";
    static constexpr const char* NOTIFICATIONS_FILE = "notifications.json";
    static constexpr const char* REMOTE_CACHE_FILE = "remote_config_active.json";
    static constexpr const char* SHIPPED_REMOTE_CONFIG = "Data/RemoteConfig.json";  // under content

    float adsFill = 1.0f;  // chance that a load finds an ad, 0 ... 1
    AdsFail adsFail = AdsFail::NONE;
    SignInMode signIn = SignInMode::OK;
    bool offline = false;              // the device reports no network
    bool analyticsAvailable = true;    // the dependency check's answer
    std::string remoteConfigPath;      // the values the local remote configuration serves
    std::filesystem::path dataFolder;  // logs, reminders and the remote cache; empty: kept in memory
    uint32_t seed = 1;                 // the ad network's fill draws

    // Real seconds until each answer arrives.
    float sdkInitDelay = 0.5f;
    float adLoadDelay = 1.0f;
    float adShowDelay = 0.2f;
    float bannerDelay = 1.0f;
    float dependencyCheckDelay = 0.3f;
    float fetchDelay = 1.5f;
    float activateDelay = 0.1f;
    float signInDelay = 1.0f;
    // How long a house advertisement runs before it can be closed (interstitial) or pays (rewarded).
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 10.0f;

    // The settings the local layer starts from; defaults until something is installed.
    static const ServiceSettings& Current();
    static void Install(ServiceSettings settings);

    // Reads a settings file over these values. A missing file changes nothing; a file that is not
    // JSON, unknown keys and values of the wrong shape are logged and skipped. False when the file
    // exists but could not be read as a whole.
    bool LoadFile(const std::filesystem::path& path);

    // Empty when there is no data folder.
    std::filesystem::path AnalyticsLogPath() const;
    std::filesystem::path NotificationsPath() const;
    std::filesystem::path RemoteCachePath() const;

    static std::optional<AdsFail> ParseAdsFail(std::string_view text);
    static std::optional<SignInMode> ParseSignIn(std::string_view text);
    static const char* Name(AdsFail mode);
    static const char* Name(SignInMode mode);
};
