/*
 * Holds the process-wide settings for the local services and reads them from a JSON file. LoadFile
 * overlays a file on the values of one ServiceSettings object, and Install then makes such an
 * object the one that Current returns. Each key is checked by itself, so a bad entry is logged
 * through Skip and its old value stays while the rest still apply. LocalServices copies Current
 * when it awakes, so settings have to be installed before that to take effect there.
 */
#include "services/local/ServiceSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"

using engine::Log;
using nlohmann::json;

namespace {

// The one shared instance, built with the defaults on first use, so Current works before any
// Install.
ServiceSettings& Installed() {
    static ServiceSettings settings;
    return settings;
}

void Skip(const std::filesystem::path& file, const std::string& key, const char* why) {
    std::string line = "ServiceSettings: ";
    line.append(file.string()).append(": \"").append(key).append("\" ").append(why).append(", skipped");
    Log::Warning(line);
}

// A number of seconds that makes sense as a delay: finite and not negative.
bool ReadSeconds(const json& v, float& out) {
    // There is an upper limit too: 3600 is accepted and 3601 is not. On false, out is left
    // untouched, which keeps the earlier setting.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || d > 3600) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

const ServiceSettings& ServiceSettings::Current() {
    return Installed();
}

void ServiceSettings::Install(ServiceSettings settings) {
    Installed() = std::move(settings);
}

// Several files can be laid over each other by calling this in turn: a later file changes just the
// keys it holds with valid values.
bool ServiceSettings::LoadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path);
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check catches before any setting is changed.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("ServiceSettings: " + path.string() +
                     " is not a JSON object; the settings stay as they were");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "adsFill") {
            // The type test comes first because get would throw on a value that is not a number.
            // Both ends of the range, 0 and 1, are allowed.
            if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 &&
                v.get<double>() <= 1)
                adsFill = v.get<float>();
            else
                Skip(path, key, "is not a number from 0 to 1");
        } else if (key == "adsFail") {
            // A value that is not a string takes the same path as an unknown word: nullopt, then
            // Skip.
            auto mode = v.is_string() ? ParseAdsFail(v.get<std::string>()) : std::nullopt;
            if (mode)
                adsFail = *mode;
            else
                Skip(path, key, "is not one of load, show, none");
        } else if (key == "signin") {
            auto mode = v.is_string() ? ParseSignIn(v.get<std::string>()) : std::nullopt;
            if (mode)
                signIn = *mode;
            else
                Skip(path, key, "is not one of ok, fail, offline");
        } else if (key == "offline" || key == "analytics") {
            if (!v.is_boolean()) {
                Skip(path, key, "is not true or false");
                continue;
            }
            (key == "offline" ? offline : analyticsAvailable) = v.get<bool>();
        } else if (key == "remoteConfig") {
            if (v.is_string())
                remoteConfigPath = v.get<std::string>();
            else
                Skip(path, key, "is not a path");
        } else if (key == "seed") {
            // Negative numbers and fractions are not unsigned integers in the parser's terms, so
            // -1 and 1.5 are skipped. The limit is tested on 64 bits before narrowing: 4294967295
            // passes, while 4294967296 would otherwise wrap to 0.
            if (v.is_number_unsigned() && v.get<uint64_t>() <= UINT32_MAX)
                seed = v.get<uint32_t>();
            else
                Skip(path, key, "is not a 32-bit seed");
        } else if (key == "interstitialSeconds" || key == "rewardedSeconds") {
            if (!ReadSeconds(v, key == "interstitialSeconds" ? interstitialSeconds : rewardedSeconds))
                Skip(path, key, "is not a length in seconds");
        } else if (key == "delays") {
            if (!v.is_object()) {
                Skip(path, key, "is not an object");
                continue;
            }
            // Ties each JSON name to the member it sets. A new delay needs a row here, or its key
            // is logged as unknown.
            const std::pair<const char*, float*> delays[] = {{"sdkInit", &sdkInitDelay},
                                                             {"adLoad", &adLoadDelay},
                                                             {"adShow", &adShowDelay},
                                                             {"banner", &bannerDelay},
                                                             {"dependencyCheck", &dependencyCheckDelay},
                                                             {"fetch", &fetchDelay},
                                                             {"activate", &activateDelay},
                                                             {"signIn", &signInDelay}};
            // Entries are handled one at a time: {"fetch": 2, "foo": 1} sets fetchDelay to 2 and
            // logs delays.foo.
            for (auto d = v.begin(); d != v.end(); ++d) {
                float* slot = nullptr;
                for (const auto& [name, target] : delays)
                    if (d.key() == name) slot = target;
                if (!slot)
                    Skip(path, "delays." + d.key(), "is not a known delay");
                else if (!ReadSeconds(d.value(), *slot))
                    Skip(path, "delays." + d.key(), "is not a length in seconds");
            }
        } else {
            Skip(path, key, "is not a setting");
        }
    }
    // Skipped entries do not count as failure; false is kept for a file that is not a JSON object.
    return true;
}

std::filesystem::path ServiceSettings::AnalyticsLogPath() const {
    return dataFolder.empty() ? std::filesystem::path{} : dataFolder / ANALYTICS_FILE;
}

std::filesystem::path ServiceSettings::NotificationsPath() const {
    return dataFolder.empty() ? std::filesystem::path{} : dataFolder / NOTIFICATIONS_FILE;
}

// An empty path tells LocalRemoteConfig neither to load nor to save its values.
std::filesystem::path ServiceSettings::RemoteCachePath() const {
    return dataFolder.empty() ? std::filesystem::path{} : dataFolder / REMOTE_CACHE_FILE;
}

// The match is exact and case-sensitive. Unknown text gives nullopt rather than a default, so that
// LoadFile can keep the earlier value.
std::optional<AdsFail> ServiceSettings::ParseAdsFail(std::string_view text) {
    if (text == "none") return AdsFail::NONE;
    if (text == "load") return AdsFail::LOAD;
    if (text == "show") return AdsFail::SHOW;
    return std::nullopt;
}

std::optional<SignInMode> ServiceSettings::ParseSignIn(std::string_view text) {
    if (text == "ok") return SignInMode::OK;
    if (text == "fail") return SignInMode::FAIL;
    if (text == "offline") return SignInMode::OFFLINE;
    return std::nullopt;
}

// The inverse of ParseAdsFail: parsing the returned word gives the same mode back. A new mode
// needs its own case, or it would be named none.
const char* ServiceSettings::Name(AdsFail mode) {
    switch (mode) {
        case AdsFail::LOAD:
            return "load";
        case AdsFail::SHOW:
            return "show";
        default:
            return "none";
    }
}

// Pairs with ParseSignIn in the same way, with ok as the word for the remaining mode.
const char* ServiceSettings::Name(SignInMode mode) {
    switch (mode) {
        case SignInMode::FAIL:
            return "fail";
        case SignInMode::OFFLINE:
            return "offline";
        default:
            return "ok";
    }
}
