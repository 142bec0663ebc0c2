#pragma once
// Local wall-clock time (no time zone attached) and its invariant text form
// "MM/dd/yyyy HH:mm:ss", e.g. 07/03/2024 18:05:09.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using LocalTime = std::chrono::local_seconds;

// The device's clock right now, read from the system (Device::Now() is the overridable one).
LocalTime SystemLocalNow();

LocalTime MakeLocalTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

std::string FormatInvariantDateTime(LocalTime t);
// Accepts the written form and the looser ones people type: one-digit fields, no seconds, date
// only, a trailing AM/PM. Anything else (or an impossible date) gives nothing.
std::optional<LocalTime> ParseInvariantDateTime(std::string_view text);

}  // namespace engine
