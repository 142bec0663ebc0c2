/*
 * Records what the game reports as a list in memory and, where there is a log path, as lines
 * appended to a file. LogEvent and SendAttribution build a Record without a time and pass it to
 * Append, which stamps it, writes it through ToLine and then stores it. Print works the other way,
 * from a file to readable text, and needs no instance.
 */
#include "services/local/LocalAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "services/local/LocalServices.h"

using engine::Log;
using ordered_json = nlohmann::ordered_json;

LocalAnalytics::LocalAnalytics(LocalServices& host) : _host(host) {}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(int status)> done) {
    // Read at the time of the call; a setting changed during the delay does not alter the answer.
    const int status = _host._settings.analyticsAvailable ? STATUS_AVAILABLE : STATUS_UNAVAILABLE;
    _host.Post(_host._settings.dependencyCheckDelay, [done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalAnalytics::LogEvent(const std::string& name, const AnalyticsParams& params) {
    // The empty first field is the time, which Append fills in.
    Append({{}, "event", name, params});
}

void LocalAnalytics::SendAttribution(const std::string& name, const std::string& param,
                                     const std::string& value) {
    Append({{}, "attribution", name, {{param, value}}});
}

std::vector<std::string> LocalAnalytics::EventNames() const {
    std::vector<std::string> out;
    for (const Record& r : _records)
        if (r.kind == "event") out.push_back(r.name);
    return out;
}

std::string LocalAnalytics::ToLine(const Record& record) {
    // Starts as an object so that an event without parameters writes {} and not null.
    ordered_json params = ordered_json::object();
    // Each value keeps its own JSON type: the integer 3 is written as 3, the string "3" as "3". If
    // a key is repeated, its last value wins.
    for (const auto& [key, value] : record.params) std::visit([&](const auto& v) { params[key] = v; }, value);
    ordered_json line = {
        {"time", record.time}, {"kind", record.kind}, {"name", record.name}, {"params", params}};
    // Odd bytes in a name are written as replacement characters rather than breaking the log.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalytics::Append(Record record) {
    record.time = engine::FormatInvariantDateTime(engine::Device::Current().Now());
    const std::filesystem::path path = _host._settings.AnalyticsLogPath();
    // After one failed write the file is not tried again in this run, so the warning appears once.
    if (!path.empty() && !_fileFailed) {
        std::error_code ec;
        // The error code overload reports no exception; a folder that could not be made shows up
        // as a stream that fails to open.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::app);
        if (out) out << ToLine(record) << '\n';
        if (!out) {
            _fileFailed = true;
            Log::Warning("LocalAnalytics: cannot write " + path.string() + "; events are kept in memory");
        }
    }
    // Stored whether or not the file was written, and last, because the move empties the record
    // that ToLine reads.
    _records.push_back(std::move(record));
}

bool LocalAnalytics::Print(const std::filesystem::path& path, std::ostream& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Blank lines are skipped but still counted, so the number printed for an unreadable line
        // matches the file.
        if (text.empty()) continue;
        // With exceptions off, bad JSON gives a discarded value, which is tested first below.
        const ordered_json line = ordered_json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object() || !line.contains("name") || !line["name"].is_string()) {
            out << "(line " << number << " cannot be read)\n";
            continue;
        }
        auto field = [&](const char* key) {
            auto it = line.find(key);
            return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        out << field("time") << "  " << field("kind") << "  " << field("name");
        auto params = line.find("params");
        if (params != line.end() && params->is_object() && !params->empty()) {
            const char* sep = "  ";
            for (auto p = params->begin(); p != params->end(); ++p) {
                // Strings are printed without their quotes and other values as JSON, for example
                // "level=3, mode=arena".
                out << sep << p.key() << '=' << (p->is_string() ? p->get<std::string>() : p->dump());
                sep = ", ";
            }
        }
        out << '\n';
    }
    return true;
}
