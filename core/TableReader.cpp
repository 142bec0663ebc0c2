/*
 * Reads JSON tables so that a damaged file costs log lines and defaults rather than an exception.
 * A caller takes the text from ReadTable, opens a FileWarnings, then uses Parse, TableList and a
 * FieldReader per record. A typed read finds the key, checks the kind of value and writes to the
 * caller's variable only on success; range checks come afterwards, on the value held. Record and
 * field warnings all pass through Warning, which counts them against the innermost open
 * FileWarnings, while whole-table errors go straight to the log.
 */
#include "core/TableReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/Config.h"
#include "engine/core/log.h"

namespace TableReading {

namespace {

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict, GCC bug 105329) on "\"" + std::string.
std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out.append(text);
    out += '"';
    return out;
}

std::string Count(size_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// The unsigned case is tested apart because a huge value would wrap when read as int64_t:
// 18446744073709551615 would turn into -1 and pass. 3000000000 is refused as above 2147483647, and
// 1.0 because it is stored as a float.
bool IsInt32(const json& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned())
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    return v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
           v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
}

// Accepts the whole range from BOSS to ECLIPSE, so those two must stay the lowest and highest
// events with no gaps between. The unsigned branch tests only the upper end, which relies on BOSS
// not being above 0.
bool IsArenaEvent(const json& e) {
    if (!e.is_number_integer()) return false;
    if (e.is_number_unsigned())
        return e.get<uint64_t>() <= static_cast<uint64_t>(Config::ARENA_EVENT::ECLIPSE);
    const int64_t n = e.get<int64_t>();
    return n >= Config::ARENA_EVENT::BOSS && n <= Config::ARENA_EVENT::ECLIPSE;
}

// The value a field keeps, as the line that says so shows it.
std::string Fallback(int32_t n) {
    return std::to_string(n);
}
std::string Fallback(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}
std::string Fallback(bool b) {
    return b ? "true" : "false";
}
std::string Fallback(const std::string& s) {
    return Quoted(Printable(s));
}
std::string Fallback(const std::vector<int32_t>& events) {
    return EventsText(events);
}

}  // namespace

std::string ReadTable(const engine::Resources& resources, std::string_view path, const std::string& head,
                      const char* listKey, std::string_view outcome) {
    const std::filesystem::path file = resources.ResolveFile(path);
    std::error_code ec;
    // A path that does not resolve counts as size 0 and goes on to ReadText.
    const std::uintmax_t size = file.empty() ? 0 : std::filesystem::file_size(file, ec);
    // `ec` has to be tested first: on failure file_size returns the largest possible value, which
    // would pass for an oversized file. Exactly 4194304 bytes is still read.
    if (ec || size <= MAX_TABLE_BYTES) return resources.ReadText(path);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.1f MB", static_cast<double>(size) / (1 << 20));
    engine::Log::Error(head + " is " + shown + ", above the 4 MB a table may hold; " + std::string(outcome));
    // For the key listBotInfo this builds {"listBotInfo": []}, which TableList accepts, so no
    // second error about bad JSON follows.
    std::string empty = "{";
    empty += Key(listKey);
    empty += ": []}";
    return empty;
}

namespace {
// Holds the innermost open FileWarnings, or null. It is one plain static for the whole program
// with no lock, so tables must be read on one thread at a time.
FileWarnings*& OpenFile() {
    static FileWarnings* open = nullptr;
    return open;
}
}  // namespace

// _outer takes the previous pointer before the body replaces it, so readings can nest. They must
// close in reverse order, as locals do.
FileWarnings::FileWarnings(std::string file) : _file(std::move(file)), _outer(OpenFile()) {
    OpenFile() = this;
}

FileWarnings::~FileWarnings() {
    // Restored before anything else, so later warnings count towards the enclosing file again. The
    // closing line goes directly to the log and is not limited: after 23 warnings, 20 were written
    // and it reports 3 more.
    OpenFile() = _outer;
    if (_dropped == 0) return;
    engine::Log::Warning(_file + ": " + std::to_string(_dropped) + " more warning" +
                         (_dropped == 1 ? "" : "s") + " about this file not shown");
}

void Warning(std::string_view line) {
    FileWarnings* open = OpenFile();
    if (open && open->_written >= FileWarnings::MAX_WARNINGS_PER_FILE) {
        ++open->_dropped;
        return;
    }
    if (open) ++open->_written;
    engine::Log::Warning(line);
}

json Parse(std::string_view text) {
    // Returning false drops just the value that is too deep; the rest of the document is still
    // parsed.
    auto shallow = [](int depth, json::parse_event_t, json&) { return depth <= MAX_JSON_DEPTH; };
    // The last argument turns exceptions off: a syntax error or an empty text gives a discarded
    // value, which the caller must test for, as TableList does.
    return json::parse(text.begin(), text.end(), shallow, false);
}

std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 40) out += "...";
    return out;
}

std::string Shown(const json& v) {
    if (v.is_string()) return Quoted(Printable(v.get_ref<const std::string&>()));
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    // Only numbers, booleans and null get this far, so the dump stays short.
    return Printable(v.dump());
}

std::string Key(std::string_view key) {
    return Quoted(key);
}

std::string EventsText(const std::vector<int32_t>& events) {
    std::string out = "[";
    for (size_t i = 0; i < events.size(); ++i) out += (i ? ", " : "") + std::to_string(events[i]);
    return out + "]";
}

// The result points into `doc`, which must outlive it. `outcome` is appended as it stands, so the
// caller supplies any leading punctuation; IsRecord, by contrast, adds "; " itself.
const json* TableList(const json& doc, const char* key, const std::string& head, std::string_view outcome) {
    const std::string rest(outcome);
    // Tested before is_object, since a discarded value is not an object either and would get the
    // wrong message.
    if (doc.is_discarded()) {
        engine::Log::Error(head + " is not valid JSON" + rest);
        return nullptr;
    }
    if (!doc.is_object()) {
        engine::Log::Error(head + " is not a JSON object" + rest);
        return nullptr;
    }
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) {
        engine::Log::Error(head + " has no " + Key(key) + " list" + rest);
        return nullptr;
    }
    return &*it;
}

// Works like TableList for a nested list, but reports through Warning, so its lines count towards
// the file's limit. The result points into `entry`.
const json* EntryList(const json& entry, const char* key, const std::string& where,
                      std::string_view outcome) {
    if (!entry.is_object()) {
        Warning(where + ": is not an object" + std::string(outcome));
        return nullptr;
    }
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_array()) {
        Warning(where + ": has no " + Key(key) + " list" + std::string(outcome));
        return nullptr;
    }
    return &*it;
}

bool IsRecord(const json& record, const std::string& where, std::string_view outcome) {
    if (record.is_object()) return true;
    Warning(where + ": is not an object; " + std::string(outcome));
    return false;
}

// Only reports; the list is not cut, so skipping the surplus is up to the caller. With 3 wanted, 4
// entries end the line with "the rest are ignored" and 2 entries with `fewer`.
void CheckLength(const json& list, size_t wanted, const std::string& lead, const char* key, const char* thing,
                 std::string_view wantedText, std::string_view fewer) {
    if (list.size() == wanted) return;
    Warning(lead + Key(key) + " holds " + Count(list.size(), thing) + ", " + std::string(wantedText) + "; " +
            std::string(list.size() > wanted ? "the rest are ignored" : fewer));
}

// The record is held by reference and must outlive the reader; the wording is copied, so a
// temporary will do.
FieldReader::FieldReader(const json& record, std::string where, const FieldWording& wording)
    : _record(record), _where(std::move(where)), _wording(wording) {}

namespace {
// What a line says becomes of the field: `instead` when given, else "using <the value kept>".
template <typename T>
std::string Outcome(const T& out, std::string_view instead) {
    if (!instead.empty()) return std::string(instead);
    std::string line = "using ";
    line += Fallback(out);
    return line;
}
}  // namespace

template <typename T>
const json* FieldReader::Find(const char* key, const T& out, std::string_view instead) const {
    auto it = _record.find(key);
    // Null counts as absent only under the quiet wording. Otherwise it is returned like any value,
    // and the kind check then reports that the key holds null.
    if (it != _record.end() && !(_wording.quietWhenAbsent && it->is_null())) return &*it;
    if (!_wording.quietWhenAbsent) Warn(Key(key) + " is missing; " + Outcome(out, instead));
    return nullptr;
}

// Returns false in every case, so a read can log and fail in one statement. `out` is only used for
// the message and keeps its value.
template <typename T>
bool FieldReader::Reject(const char* key, const json& v, const char* wanted, const T& out,
                         std::string_view instead) const {
    if (_wording.showsValue) {
        Warn(Key(key) + " holds " + Shown(v) + ", not " + wanted + "; " + Outcome(out, instead));
    } else {
        Warn(Key(key) + " is not " + wanted + "; " +
             (instead.empty() ? "using the default" : std::string(instead)));
    }
    return false;
}

bool FieldReader::Int(const char* key, int32_t& out, std::string_view instead) const {
    const json* v = Find(key, out, instead);
    if (!v) return false;
    if (!IsInt32(*v)) return Reject(key, *v, _wording.wholeNumber, out, instead);
    // IsInt32 has already bounded the value, so narrowing loses nothing.
    out = static_cast<int32_t>(v->get<int64_t>());
    return true;
}

// Whole numbers are accepted too: 2 reads as 2.0.
bool FieldReader::Float(const char* key, float& out) const {
    const json* v = Find(key, out);
    if (!v) return false;
    // 1e39 is finite as a double but not as a float.
    const bool fits = v->is_number() && std::isfinite(v->get<double>()) &&
                      std::fabs(v->get<double>()) <= std::numeric_limits<float>::max();
    if (!fits) return Reject(key, *v, "a number", out);
    out = static_cast<float>(v->get<double>());
    return true;
}

bool FieldReader::Bool(const char* key, bool& out, std::string_view instead) const {
    const json* v = Find(key, out, instead);
    if (!v) return false;
    if (!v->is_boolean()) return Reject(key, *v, "true or false", out, instead);
    out = v->get<bool>();
    return true;
}

bool FieldReader::Text(const char* key, std::string& out) const {
    const json* v = Find(key, out);
    if (!v) return false;
    if (!v->is_string()) return Reject(key, *v, "text", out);
    out = v->get<std::string>();
    return true;
}

bool FieldReader::Events(const char* key, std::vector<int32_t>& out) const {
    const json* v = Find(key, out);
    if (!v) return false;
    if (!v->is_array()) return Reject(key, *v, "a list of arena events", out);
    // Collected apart so that `out` is replaced only when at least one known event was found.
    // Order and duplicates are kept as the file has them.
    std::vector<int32_t> kept;
    std::string dropped;
    size_t droppedCount = 0;
    for (const json& e : *v) {
        if (IsArenaEvent(e)) {
            kept.push_back(static_cast<int32_t>(e.get<int64_t>()));
        } else if (_wording.linePerDroppedEvent) {
            Warn(Key(key) + " holds " + Printable(e.dump()) + ", which is not an arena event; skipped");
        } else if (++droppedCount <= 4) {
            dropped += (droppedCount > 1 ? ", " : "") + Shown(e);
        }
    }
    if (droppedCount == 1) {
        Warn(Key(key) + " holds a value that is not an arena event (" + dropped + "); dropped");
    } else if (droppedCount > 1) {
        Warn(Key(key) + " holds " + std::to_string(droppedCount) + " values that are not arena events (" +
             dropped + (droppedCount > 4 ? ", ..." : "") + "); dropped");
    }
    // A quiet reader says nothing here and just returns false; ParseBotBehaviorConfig then notices
    // the empty list and fills it.
    if (kept.empty()) {
        if (!_wording.quietWhenAbsent) Warn(Key(key) + " has no arena event; using " + EventsText(out));
        return false;
    }
    out = std::move(kept);
    return true;
}

void FieldReader::Within(std::string_view name, int32_t& value, int32_t lo, int32_t hi) const {
    // std::clamp requires that lo is not above hi.
    const int32_t kept = std::clamp(value, lo, hi);
    if (kept == value) return;
    Warn(std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
         std::to_string(hi) + "; using " + std::to_string(kept));
    value = kept;
}

void FieldReader::AtLeast(std::string_view name, int32_t& value, int32_t lo, std::string_view why) const {
    if (value >= lo) return;
    Warn(std::string(name) + " " + std::to_string(value) + " " + std::string(why) + "; using " +
         std::to_string(lo));
    value = lo;
}

void FieldReader::AtLeast(std::string_view name, float& value, float lo, std::string_view why) const {
    // A NaN fails this comparison as well and is replaced by `lo`.
    if (value >= lo) return;
    Warn(std::string(name) + " " + Fallback(value) + " " + std::string(why) + "; using " + Fallback(lo));
    value = lo;
}

void FieldReader::Warn(std::string_view what) const {
    Warning(_where + ": " + std::string(what));
}

}  // namespace TableReading
