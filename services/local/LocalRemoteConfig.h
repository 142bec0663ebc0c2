#pragma once
// The remote configuration service, served from a local values file (a JSON object of keys and
// values). A fetch reads the file after a delay; it fails when the device is offline or the file is
// missing or unreadable. An activation makes the last fetched values the ones that are read, and
// keeps them in the data folder so that a later run starts from them. A key that was never
// delivered reads the in-app default registered for it, else nothing ("static", empty).
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

class LocalServices;

struct RemoteValue {
    enum class Source { STATIC, DEFAULT, REMOTE };
    Source source = Source::STATIC;
    std::string raw;  // the value as text; JSON numbers and booleans in their JSON spelling

    // The whole text as a number (a JSON number, or a string holding one); nothing otherwise.
    std::optional<double> AsNumber() const;
    // true/false, 1/0, or a string of those; nothing otherwise.
    std::optional<bool> AsBool() const;
};

class LocalRemoteConfig {
public:
    using Values = std::map<std::string, std::string>;

    explicit LocalRemoteConfig(LocalServices& host);

    void SetDefaults(Values defaults);
    // done(ok, why it failed). The cache expiration is taken as given: every fetch reads the file.
    void Fetch(double cacheExpirationSeconds, std::function<void(bool ok, const std::string& error)> done);
    // done(whether anything new was activated).
    void Activate(std::function<void(bool activated)> done);
    RemoteValue GetValue(const std::string& key) const;

    const Values& Active() const { return _active; }
    int FetchCount() const { return _fetches; }

    // The values file read as the service would; nothing (with the reason) when it cannot be.
    static std::optional<Values> ReadValues(const std::filesystem::path& path, std::string* error = nullptr);

private:
    void SaveCache() const;

    LocalServices& _host;
    Values _defaults;
    Values _active;
    std::optional<Values> _fetched;
    int _fetches = 0;
};
