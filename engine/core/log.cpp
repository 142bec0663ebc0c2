/*
 * Hands each line to the registered captures and then, unless silenced, to a stderr console
 * logger. The level helpers go through one write function, and everything shares a single state
 * object built on first use. Captures register themselves there on construction and leave on
 * destruction. There is no locking and the sink is the single-threaded kind, so callers must stay
 * on one thread.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {
// The console logger stays out of spdlog's registry: it is ours alone, and renaming it is no clash.
std::shared_ptr<spdlog::logger> MakeConsole(std::string_view name) {
    auto console = std::make_shared<spdlog::logger>(std::string(name),
                                                    std::make_shared<spdlog::sinks::stderr_color_sink_st>());
    console->set_pattern("%^[%L]%$ %v");
    // Trace is the lowest level, so the logger drops nothing itself; silencing is left to the
    // quiet flag.
    console->set_level(spdlog::level::trace);
    return console;
}

struct LogState {
    std::shared_ptr<spdlog::logger> console = MakeConsole("engine");
    bool quiet = false;
    std::vector<LogCapture*> captures;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    for (LogCapture* c : s.captures) c->_lines.push_back({level, std::string(text)});
    if (s.quiet) return;
    switch (level) {
        case LogLevel::Normal:
            // The text goes in as an argument, so braces in it are not read as format fields.
            s.console->info("{}", text);
            break;
        case LogLevel::Warning:
            s.console->warn("{}", text);
            break;
        case LogLevel::Error:
            s.console->error("{}", text);
            break;
    }
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Normal, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::SetName(std::string_view name) {
    LogState& s = State();
    if (name.empty() || name == s.console->name()) return;
    s.console = MakeConsole(name);
}
// The reference points into the current logger and dies when a rename replaces it.
const std::string& Log::Name() {
    return State().console->name();
}
void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}
bool Log::Quiet() {
    return State().quiet;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}
LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
