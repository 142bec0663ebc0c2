#pragma once
// The one reader of the game's JSON tables (bot roster and tiers, shop catalogue, challenges): the
// parse with a depth limit, the lists a table is made of, and typed field reads that keep the value
// already there when the file's is missing or unusable. Every line it writes names the file, the
// record and the key, so a broken table is found from the log alone.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/resources.h"

namespace TableReading {

using nlohmann::json;

// The tables are flat: values nested deeper than this are dropped while parsing, so nothing later
// (copies, dumps into log lines) recurses through a hostile file.
inline constexpr int MAX_JSON_DEPTH = 32;

// The text as JSON, or a discarded value when it is not JSON.
json Parse(std::string_view text);

// Far above any table the game ships (the biggest is a few kilobytes): a bigger file is refused
// unread, so a bloated table costs neither seconds nor memory.
inline constexpr std::uintmax_t MAX_TABLE_BYTES = 4u << 20;
// The text of the table at a resource path ("Data/ShopConfig"). A file above MAX_TABLE_BYTES is
// not read: one error line "<head> is <size>, above the 4 MB a table may hold; <outcome>", and the
// text of a table with an empty `listKey` list comes back instead, so the reader goes on as with
// a table of no records. A missing file gives the empty text, as Resources::ReadText does.
std::string ReadTable(const engine::Resources& resources, std::string_view path, const std::string& head,
                      const char* listKey, std::string_view outcome);

// The warnings about one table file while it is read: the first MAX_WARNINGS_PER_FILE are
// written, the rest counted and told in one line when the reading ends. Every warning of the
// readers goes through Warning(), which writes straight to the log when no file is being read.
class FileWarnings {
public:
    static constexpr size_t MAX_WARNINGS_PER_FILE = 20;
    explicit FileWarnings(std::string file);
    ~FileWarnings();
    FileWarnings(const FileWarnings&) = delete;
    FileWarnings& operator=(const FileWarnings&) = delete;

private:
    friend void Warning(std::string_view line);
    std::string _file;
    size_t _written = 0;
    size_t _dropped = 0;
    FileWarnings* _outer;
};
void Warning(std::string_view line);

// Table or profile text for a log line: printable ASCII only, at most 40 characters and "...".
std::string Printable(std::string_view text);
// A value as a log line shows it, without dumping whole lists or objects.
std::string Shown(const json& v);
// A key as log lines name it: in double quotes.
std::string Key(std::string_view key);
// Arena events as a log line shows them: "[0, 3]".
std::string EventsText(const std::vector<int32_t>& events);

// The list under `key` of the whole table, or null with an error line "<head> is not valid JSON",
// "<head> is not a JSON object" or "<head> has no "key" list", each followed by `outcome`.
const json* TableList(const json& doc, const char* key, const std::string& head,
                      std::string_view outcome = "");
// The list under `key` of one entry of a table, or null with a warning "<where>: is not an object"
// or "<where>: has no "key" list", followed by `outcome`.
const json* EntryList(const json& entry, const char* key, const std::string& where,
                      std::string_view outcome = "");
// Whether a record is an object; otherwise a warning "<where>: is not an object; <outcome>".
bool IsRecord(const json& record, const std::string& where, std::string_view outcome);
// A warning when `list` holds other than `wanted` entries:
// "<lead>"key" holds 2 sections, <wantedText>; <the rest are ignored | fewer>".
void CheckLength(const json& list, size_t wanted, const std::string& lead, const char* key, const char* thing,
                 std::string_view wantedText, std::string_view fewer);

// How a table's field lines are worded. The defaults are the catalogue tables' (shop, challenges):
// every absent key is named, and a rejected value is shown with the value used instead.
struct FieldWording {
    // Absent and null keys keep the value without a word, and so does an event list that gives no
    // known event (the caller decides what an empty list becomes).
    bool quietWhenAbsent = false;
    // A rejected value is shown with the fallback ("holds 1.5, not ...; using 8"); otherwise only
    // the key is named ("is not ...; using the default").
    bool showsValue = true;
    // What a value that is not a 32-bit integer is said not to be.
    const char* wholeNumber = "a 32-bit whole number";
    // Each unknown arena event gets its own line; otherwise one line counts them.
    bool linePerDroppedEvent = false;
};

// Reads the fields of one record over the values already in `out`: a value of the wrong kind, or
// a number beyond what the field holds, is logged and the old value kept. Each read says whether it
// took the file's value.
class FieldReader {
public:
    // `where` names the file and the record ("Shop: Data/ShopConfig.json listShopConfig[0].listItem[3]").
    FieldReader(const json& record, std::string where, const FieldWording& wording = {});

    // `instead`, when given, is what the line says happens to a missing or unusable value (in
    // place of "using <the value kept>").
    bool Int(const char* key, int32_t& out, std::string_view instead = {}) const;
    bool Float(const char* key, float& out) const;
    bool Bool(const char* key, bool& out, std::string_view instead = {}) const;
    bool Text(const char* key, std::string& out) const;
    // Arena events: only known values are kept, so the arena never cycles onto an unknown event; a
    // list that gives none keeps `out`.
    bool Events(const char* key, std::vector<int32_t>& out) const;

    // Range checks on a value already read, `name` written as the line shows it:
    // "<name> 40 is outside 0..12; using 12" and "<name> -5 <why>; using 0".
    void Within(std::string_view name, int32_t& value, int32_t lo, int32_t hi) const;
    void AtLeast(std::string_view name, int32_t& value, int32_t lo, std::string_view why) const;
    void AtLeast(std::string_view name, float& value, float lo, std::string_view why) const;

    // A warning "<where>: <what>".
    void Warn(std::string_view what) const;
    const std::string& Where() const { return _where; }

private:
    template <typename T>
    const json* Find(const char* key, const T& out, std::string_view instead = {}) const;
    template <typename T>
    bool Reject(const char* key, const json& v, const char* wanted, const T& out,
                std::string_view instead = {}) const;

    const json& _record;
    std::string _where;
    FieldWording _wording;
};

}  // namespace TableReading
