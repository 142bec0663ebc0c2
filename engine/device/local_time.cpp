/*
 * Converts between calendar fields, a count of seconds without a time zone, and the invariant
 * text. Writing splits the count into a day and a time of day. Reading walks the text once with a
 * Cursor, field by field, and gives up at the first mismatch; ranges and the calendar are checked
 * only after the text has matched.
 */
#include "engine/device/local_time.h"

#include <cstdio>
#include <ctime>

namespace engine {

using namespace std::chrono;

LocalTime SystemLocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // If the local conversion fails, the raw count is used, which reads as UTC.
    if (!localtime_r(&now, &tm)) return LocalTime{seconds{now}};
    // tm counts years from 1900 and months from 0: 124 and 6 mean July 2024.
    return MakeLocalTime(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1),
                         static_cast<unsigned>(tm.tm_mday), tm.tm_hour, tm.tm_min, tm.tm_sec);
}

LocalTime MakeLocalTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    // Nothing is refused here: with a valid year and month, a day past the month's end rolls over,
    // so 30 February 2024 becomes 1 March.
    local_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return date + hours{hour} + minutes{minute} + seconds{second};
}

std::string FormatInvariantDateTime(LocalTime t) {
    // floor rounds down before 1970 as well, so the time of day stays non-negative: -1 second
    // gives 12/31/1969 23:59:59.
    local_days date = floor<days>(t);
    year_month_day ymd{date};
    hh_mm_ss<seconds> hms{t - date};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

namespace {

struct Cursor {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    void SkipSpaces() {
        while (!AtEnd() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    }
    bool Take(char c) {
        if (AtEnd() || text[pos] != c) return false;
        ++pos;
        return true;
    }
    // A number of minDigits to maxDigits digits.
    bool Number(int minDigits, int maxDigits, int& out) {
        int n = 0, value = 0;
        while (!AtEnd() && n < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++n;
        }
        if (n < minDigits) return false;
        // A digit left after maxDigits fails the field instead of splitting it: "123/" is no month
        // 12. It also means the year must be followed by a space or tab before the time.
        if (!AtEnd() && text[pos] >= '0' && text[pos] <= '9') return false;
        out = value;
        return true;
    }
};

}  // namespace

std::optional<LocalTime> ParseInvariantDateTime(std::string_view text) {
    Cursor c{text};
    c.SkipSpaces();
    int month = 0, day = 0, year = 0;
    if (!c.Number(1, 2, month) || !c.Take('/') || !c.Number(1, 2, day) || !c.Take('/') ||
        !c.Number(4, 4, year)) {
        return std::nullopt;
    }
    int hour = 0, minute = 0, second = 0;
    c.SkipSpaces();
    if (!c.AtEnd()) {
        if (!c.Number(1, 2, hour) || !c.Take(':') || !c.Number(1, 2, minute)) return std::nullopt;
        // Without a second colon the seconds stay 0, but a colon must have digits after it.
        if (c.Take(':') && !c.Number(1, 2, second)) return std::nullopt;
        c.SkipSpaces();
        if (!c.AtEnd()) {
            std::string_view rest = text.substr(c.pos);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
            bool pm = rest == "PM" || rest == "pm";
            bool am = rest == "AM" || rest == "am";
            if (!am && !pm) return std::nullopt;
            // A 12-hour mark excludes 0 and anything above 12, so "18:05 PM" is refused.
            if (hour < 1 || hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
            // gives 12, 6 PM gives 18.
            hour = (hour % 12) + (pm ? 12 : 0);
            c.pos = text.size();
        }
    }
    if (hour > 23 || minute > 59 || second > 59 || year < 1) return std::nullopt;
    year_month_day ymd{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                       std::chrono::day{static_cast<unsigned>(day)}};
    // Checks the day against its month and leap years: 02/29/2024 passes, 02/29/2023 does not.
    if (!ymd.ok()) return std::nullopt;
    return local_days{ymd} + hours{hour} + minutes{minute} + seconds{second};
}

}  // namespace engine
