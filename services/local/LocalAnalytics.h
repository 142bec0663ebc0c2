#pragma once
// The analytics and attribution services, kept on this machine: every event the game sends is one
// JSON line in the data folder's analytics log ("analytics.jsonl"), in the order it arrived:
//   {"time":"07/03/2024 18:05:09","kind":"event","name":"Game_start_arena","params":{}}
// Attribution events go to the same log with "kind":"attribution" and their one parameter.
// Without a data folder the lines are only kept in memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class LocalServices;

using AnalyticsValue = std::variant<std::string, int64_t, double>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class LocalAnalytics {
public:
    static constexpr int STATUS_AVAILABLE = 0;
    static constexpr int STATUS_UNAVAILABLE = 2;

    struct Record {
        std::string time;
        std::string kind;  // "event" or "attribution"
        std::string name;
        AnalyticsParams params;
    };

    explicit LocalAnalytics(LocalServices& host);

    // The provider's dependency check; answers STATUS_AVAILABLE unless the settings say otherwise.
    void CheckAndFixDependencies(std::function<void(int status)> done);
    void LogEvent(const std::string& name, const AnalyticsParams& params = {});
    void SendAttribution(const std::string& name, const std::string& param, const std::string& value);

    // What arrived in this run, oldest first.
    const std::vector<Record>& Records() const { return _records; }
    std::vector<std::string> EventNames() const;

    // One JSON line.
    static std::string ToLine(const Record& record);
    // Writes the log at path for a person: one line per record; lines that cannot be read are
    // named as such. False when there is no log.
    static bool Print(const std::filesystem::path& path, std::ostream& out);

private:
    void Append(Record record);

    LocalServices& _host;
    std::vector<Record> _records;
    bool _fileFailed = false;
};
