/*
 * Serves text values by key from three layers: values fetched but not yet applied, the active
 * ones, and the in-app defaults. Fetch fills the first layer from the values file named in the
 * settings, Activate moves it over the second and writes that to the cache, and GetValue looks in
 * the active values before the defaults. Fetch and Activate both go through the host's Post, so
 * their work is done when the delay ends, not at the call.
 */
#include "services/local/LocalRemoteConfig.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "services/local/LocalServices.h"

using engine::Log;
using nlohmann::json;

// strtod must consume the whole text: "12" gives 12, while "12abc" stops at the a and gives
// nothing. errno is cleared first because strtod sets it on a range error, as for "1e999", but
// does not reset it on success.
std::optional<double> RemoteValue::AsNumber() const {
    if (raw.empty()) return std::nullopt;
    const char* begin = raw.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || errno == ERANGE) return std::nullopt;
    return v;
}

std::optional<bool> RemoteValue::AsBool() const {
    if (raw == "true" || raw == "1") return true;
    if (raw == "false" || raw == "0") return false;
    return std::nullopt;
}

LocalRemoteConfig::LocalRemoteConfig(LocalServices& host) : _host(host) {
    const std::filesystem::path cache = _host._settings.RemoteCachePath();
    std::error_code ec;
    if (cache.empty() || !std::filesystem::exists(cache, ec)) return;
    std::string error;
    if (auto values = ReadValues(cache, &error))
        _active = std::move(*values);
    else
        Log::Warning("LocalRemoteConfig: the kept values cannot be read (" + error +
                     "); starting without them");
}

void LocalRemoteConfig::SetDefaults(Values defaults) {
    _defaults = std::move(defaults);
}

std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::ReadValues(const std::filesystem::path& path,
                                                                       std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Values> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (path.empty()) return fail("no values file");
    std::ifstream in(path);
    if (!in) return fail("no values file at " + path.string());
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail(path.string() + " is not a JSON object");
    Values out;
    // A string keeps its text without quotes and any other value becomes its JSON spelling, so
    // true and "true" both arrive as the text true.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return out;
}

void LocalRemoteConfig::Fetch(double /*cacheExpirationSeconds*/,
                              std::function<void(bool ok, const std::string& error)> done) {
    ++_fetches;
    _host.Post(_host._settings.fetchDelay, [this, done = std::move(done)] {
        std::string error;
        std::optional<Values> values;
        if (!engine::Device::Current().IsReachable())
            error = "the device is offline";
        else
            values = ReadValues(_host._settings.remoteConfigPath, &error);
        // A failed fetch leaves an earlier, not yet activated one in place for Activate, yet still
        // reports false because error is set.
        if (values) _fetched = std::move(values);
        if (done) done(static_cast<bool>(_fetched) && error.empty(), error);
    });
}

void LocalRemoteConfig::Activate(std::function<void(bool activated)> done) {
    _host.Post(_host._settings.activateDelay, [this, done = std::move(done)] {
        bool activated = false;
        if (_fetched) {
            // The comparison has to come before the move. The new set replaces the old one whole,
            // so a key it lacks falls back to its default.
            activated = *_fetched != _active;
            _active = std::move(*_fetched);
            // A moved-from optional still counts as holding a value; without the reset a second
            // Activate would apply the leftovers.
            _fetched.reset();
            SaveCache();
        }
        if (done) done(activated);
    });
}

RemoteValue LocalRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = _active.find(key); it != _active.end()) return {RemoteValue::Source::REMOTE, it->second};
    if (auto it = _defaults.find(key); it != _defaults.end())
        return {RemoteValue::Source::DEFAULT, it->second};
    return {};
}

void LocalRemoteConfig::SaveCache() const {
    const std::filesystem::path cache = _host._settings.RemoteCachePath();
    if (cache.empty()) return;
    json doc = json::object();
    for (const auto& [key, value] : _active) {
        // Kept as text unless it reads back as the same JSON value.
        const json parsed = json::parse(value, nullptr, false);
        // The text 5 is written as a number, while text that parses as an object, array or null
        // stays a string, which ReadValues hands back unchanged.
        doc[key] =
            !parsed.is_discarded() && (parsed.is_number() || parsed.is_boolean()) ? parsed : json(value);
    }
    std::error_code ec;
    std::filesystem::create_directories(cache.parent_path(), ec);
    std::ofstream out(cache);
    out << doc.dump(1) << '\n';
    if (!out) Log::Warning("LocalRemoteConfig: cannot keep the values in " + cache.string());
}
