#pragma once
// The game's own debug lines. A handler that meets a missing object or a bad value writes one line
// that begins with "Velquor => " and skips the rest of its step; a null the code handles is a
// warning, not an error.
#include <string>
#include <string_view>

#include "engine/core/log.h"

class GameLog {
public:
    static constexpr std::string_view PREFIX = "Velquor => ";

    static void Info(std::string_view text) { engine::Log::Info(Line(text)); }
    static void Warning(std::string_view text) { engine::Log::Warning(Line(text)); }
    static void Error(std::string_view text) { engine::Log::Error(Line(text)); }

    static std::string Line(std::string_view text) {
        std::string line;
        line.reserve(PREFIX.size() + text.size());
        line.append(PREFIX);
        line.append(text);
        return line;
    }
};
