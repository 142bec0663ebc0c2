// The shop catalogue and the challenge table, read the way the game reads them.
#include "fuzz/entries/support.h"

namespace fuzz {

using namespace detail;

namespace {

// Readers write to the log; the fuzzer's output stays readable.
class QuietLog {
public:
    QuietLog() : _wasQuiet(engine::Log::Quiet()) { engine::Log::SetQuiet(true); }
    ~QuietLog() { engine::Log::SetQuiet(_wasQuiet); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    bool _wasQuiet;
};

// A content folder holding the table under test, rewritten for every input, so the loaders read it
// the way the game does.
const fs::path& TablesRoot() {
    static const fs::path root = Scratch::Get().Dir() / "tables";
    return root;
}

bool IsInt32(const json& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    return v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}

bool IntIn(const json& v, int64_t lo, int64_t hi) {
    return IsInt32(v) && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

bool IsEventList(const json& v) {
    return v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const json& e) {
               return IntIn(e, Config::ARENA_EVENT::BOSS, Config::ARENA_EVENT::ECLIPSE);
           });
}

// What the readers wrote: every line on one line and short; complaints name the file. Past the
// first few warnings of a file the rest are only counted, in one closing line.
class Heard {
public:
    Heard(Problems& p, const engine::LogCapture& log, std::string file) : _log(log), _file(std::move(file)) {
        size_t warnings = 0;
        for (const engine::LogLine& l : log.Lines()) {
            p.Check(l.text.find_first_of("\r\n") == std::string::npos,
                    "a log line breaks: " + Quoted(l.text));
            p.Check(l.text.size() <= 400, "a log line of " + std::to_string(l.text.size()) + " characters");
            if (l.level != engine::LogLevel::Normal) ++_complaints;
            if (l.level == engine::LogLevel::Warning) ++warnings;
            _capped |= l.level == engine::LogLevel::Warning && l.text.find(_file) != std::string::npos &&
                       l.text.find("more warnings about this file not shown") != std::string::npos;
        }
        p.Check(warnings <= 2 * (TableReading::FileWarnings::MAX_WARNINGS_PER_FILE + 1),
                std::to_string(warnings) + " warnings for one table");
    }
    // A warning or error naming the file and holding both fragments; anything, once the file's
    // warnings were cut short.
    bool Said(std::string_view a = "", std::string_view b = "") const {
        if (_capped) return true;
        return std::any_of(_log.Lines().begin(), _log.Lines().end(), [&](const engine::LogLine& l) {
            return l.level != engine::LogLevel::Normal && l.text.find(_file) != std::string::npos &&
                   l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos;
        });
    }
    size_t Complaints() const { return _complaints; }

private:
    const engine::LogCapture& _log;
    std::string _file;
    size_t _complaints = 0;
    bool _capped = false;
};

// A record field whose value the reader could not take as it is: it must name the key.
using FieldRule = std::pair<const char*, std::function<bool(const json&)>>;

// Checks one record of the raw text against the rules, returning whether it was usable as it is.
bool CheckRecord(Problems& p, const Heard& heard, const json& record, const std::string& where,
                 const std::vector<FieldRule>& rules) {
    if (!record.is_object()) {
        p.Check(heard.Said(where), where + " is not an object and nothing says so");
        return false;
    }
    bool clean = true;
    for (const auto& [key, usable] : rules) {
        auto v = record.find(key);
        if (v == record.end()) {
            p.Check(heard.Said(where, key), where + ": missing \"" + key + "\" and nothing names it");
            clean = false;
            continue;
        }
        if (usable(*v)) continue;
        clean = false;
        // Values nested absurdly deep may be dropped by the parser itself.
        if (Depth(*v, 9) > 8) continue;
        p.Check(heard.Said(where, key), where + ": \"" + key + "\" was not usable and nothing names it");
    }
    return clean;
}

// The list under `key` of a raw object, or null.
const json* RawList(const json& v, const char* key) {
    if (!v.is_object()) return nullptr;
    auto it = v.find(key);
    return it != v.end() && it->is_array() ? &*it : nullptr;
}

// A table as its file writes it: the list under `listKey` of entries, each holding its rows under
// `rowsKey`.
template <typename Entry, typename Row, typename RowJson>
json TableJson(const char* listKey, const char* rowsKey, const std::vector<Entry>& entries,
               std::vector<Row> Entry::*rows, RowJson rowJson) {
    json list = json::array();
    for (const Entry& entry : entries) {
        json out = json::array();
        for (const Row& row : entry.*rows) out.push_back(rowJson(row));
        list.push_back({{rowsKey, std::move(out)}});
    }
    return {{listKey, std::move(list)}};
}

json ShopJson(const ShopConfig& shop) {
    return TableJson("listShopConfig", "listItem", shop.listShopConfig, &ListSectionShop::listItem,
                     [](const ItemShopData& i) -> json {
                         return {{"itemIndex", i.itemIndex},       {"itemType", i.itemType},
                                 {"levelRequire", i.levelRequire}, {"isLock", i.isLock},
                                 {"itemName", i.itemName},         {"itemInfo", i.itemInfo}};
                     });
}

json ChallengeJson(const ChallengeConfig& table) {
    return TableJson("listChallengeConfig", "listStage", table.listChallengeConfig, &ListChallenge::listStage,
                     [](const ChallengeStageData& s) -> json {
                         return {{"challengeIndex", s.challengeIndex},
                                 {"stageIndex", s.stageIndex},
                                 {"popLimit", s.popLimit},
                                 {"time", s.time},
                                 {"botKill", s.botKill},
                                 {"bossKill", s.bossKill},
                                 {"killCombo", s.killCombo},
                                 {"events", s.events},
                                 {"info", s.info}};
                     });
}

// One input read the way the game reads its table: written as the table's file of a scratch content
// folder and loaded by the game's loader, with what the reader logged and the input's own JSON for
// the checks that tell what the reader should have said.
template <typename Table>
class TableRead {
public:
    using Load = Table (*)(const engine::Resources&);
    using Parse = Table (*)(std::string_view, std::string_view);

    TableRead(Problems& p, std::string_view input, const char* resourcePath, Load load)
        : _p(p),
          _file(Written(resourcePath, input)),
          _table(load(engine::Resources(TablesRoot()))),
          _heard(p, _log, _file),
          _raw(json::parse(input.begin(), input.end(), nullptr, false)) {}

    const Table& Read() const { return _table; }
    const Heard& Said() const { return _heard; }

    // The input's list under `key`, or null: then the input is not this table and an error must say so.
    const json* RawTable(const char* key) const {
        const json* list = RawList(_raw, key);
        if (!list) _p.Check(_heard.Said(), "no error names " + _file + " for a text that is not its table");
        return list;
    }
    // The list under `key` of one entry of the input, or null: then a line must name the entry.
    const json* RawEntry(const json& entry, const char* key, const std::string& where,
                         const char* what) const {
        const json* list = RawList(entry, key);
        if (!list) _p.Check(_heard.Said(where), where + " is not " + what + " and nothing says so");
        return list;
    }

    // A table usable as it is must read without a word, anything else must draw a complaint; and
    // the result, written out as a table, reads back the same and without a complaint: whatever the
    // reader settles on is itself a good table. `standing` complaints are the settled table's own,
    // said again on every read (a stage no play can win is kept and named each time).
    std::string Verdict(bool clean, Parse parse, json (*toJson)(const Table&), size_t standing = 0) const {
        if (clean) {
            _p.Check(_heard.Complaints() == 0,
                     "a table usable as it is drew " + std::to_string(_heard.Complaints()) + " complaints");
        } else {
            _p.Check(_heard.Complaints() > 0, "a table that needed changes drew no complaint");
        }
        std::string text;
        try {
            text = toJson(_table).dump();
        } catch (const std::exception& e) {
            _p.Check(false, std::string("the result cannot be written as JSON: ") + e.what());
            return _p.Take();
        }
        engine::LogCapture log;
        const Table again = parse(text, _file);
        Heard heard(_p, log, _file);
        _p.Check(heard.Complaints() == standing,
                 "the table the reader settled on is not clean on a second read");
        _p.Check(again == _table, "the table the reader settled on reads back differently");
        return _p.Take();
    }

private:
    static std::string Written(const char* resourcePath, std::string_view input) {
        const std::string file = std::string(resourcePath) + ".json";
        WriteFile(TablesRoot() / file, input);
        return file;
    }

    Problems& _p;
    QuietLog _quiet;
    const std::string _file;
    engine::LogCapture _log;
    const Table _table;
    const Heard _heard;
    const json _raw;
};

}  // namespace

std::string ShopTable(std::string_view input) {
    Problems p;
    const TableRead<ShopConfig> read(p, input, SHOP_CONFIG_PATH, LoadShopConfig);
    const ShopConfig& shop = read.Read();
    const Heard& heard = read.Said();

    // The shape every caller indexes without checks.
    const int maxLevel = static_cast<int>(Config::LEVEL_REQUIRED().size());
    p.Check(shop.listShopConfig.size() == static_cast<size_t>(SHOP_SECTION_COUNT),
            std::to_string(shop.listShopConfig.size()) + " sections");
    if (shop.listShopConfig.size() != static_cast<size_t>(SHOP_SECTION_COUNT)) return p.Take();
    const char* ownership[SHOP_SECTION_COUNT] = {Config::DEF_FISH_DATA, Config::DEF_WEAPON_DATA,
                                                 Config::DEF_TRAIL_DATA};
    for (int kind = 0; kind < SHOP_SECTION_COUNT; ++kind) {
        const std::vector<ItemShopData>& items = shop.listShopConfig[static_cast<size_t>(kind)].listItem;
        const std::string section = "section " + std::to_string(kind);
        p.Check(items.size() == std::strlen(ownership[kind]),
                section + " holds " + std::to_string(items.size()) + " items");
        for (size_t pos = 0; pos < items.size(); ++pos) {
            const ItemShopData& item = items[pos];
            const std::string where = section + " item " + std::to_string(pos);
            p.Check(item.itemIndex == static_cast<int32_t>(pos),
                    where + " has itemIndex " + std::to_string(item.itemIndex));
            p.Check(item.itemType == kind, where + " has itemType " + std::to_string(item.itemType));
            p.Check(item.levelRequire >= 0 && item.levelRequire <= maxLevel,
                    where + " levelRequire " + std::to_string(item.levelRequire));
            // The card's ownership digit.
            p.Check(item.itemIndex >= 0 && static_cast<size_t>(item.itemIndex) < std::strlen(ownership[kind]),
                    where + " has no ownership digit");
        }
    }
    // The leaderboard reward and the selected cards are found by index.
    p.Check(
        shop.listShopConfig[0].listItem.size() > 18 && shop.listShopConfig[0].listItem[18].itemIndex == 18,
        "no fish 18 for the leaderboard reward");

    // The next unlock: the first record, sections then table order, of the next level.
    std::vector<int> levels;
    for (int level = 0; level <= 40; ++level) levels.push_back(level);
    for (int level : {-1, INT32_MIN, INT32_MAX}) levels.push_back(level);
    for (int level : levels) {
        const ItemShopData* want = nullptr;
        for (const ListSectionShop& section : shop.listShopConfig) {
            for (const ItemShopData& item : section.listItem)
                if (!want && item.levelRequire == static_cast<int64_t>(level) + 1) want = &item;
        }
        const ItemShopData* next = GetNextItemUnlock(shop, level);
        p.Check(next == want, "level " + std::to_string(level) + " gives the wrong next unlock");
    }

    // Did the reader say what it changed? A table usable as it is must read without a word and
    // exactly as written; anything else must be named.
    const json* sections = read.RawTable("listShopConfig");
    bool clean = sections && sections->size() == static_cast<size_t>(SHOP_SECTION_COUNT);
    for (size_t kind = 0; sections && kind < std::min<size_t>(sections->size(), SHOP_SECTION_COUNT); ++kind) {
        const std::string sectionWhere = "listShopConfig[" + std::to_string(kind) + "]";
        const json* items = read.RawEntry((*sections)[kind], "listItem", sectionWhere, "a section");
        const size_t size = SHOP_SECTION_SIZE[kind];
        if (!items) {
            clean = false;
            continue;
        }
        clean &= items->size() == size;
        for (size_t pos = 0; pos < items->size(); ++pos) {
            const std::string where = sectionWhere + ".listItem[" + std::to_string(pos) + "]";
            const int64_t k = static_cast<int64_t>(kind), at = static_cast<int64_t>(pos);
            const bool usable =
                CheckRecord(p, heard, (*items)[pos], where,
                            {{"itemIndex", [&](const json& v) { return IntIn(v, at, at); }},
                             {"itemType", [&](const json& v) { return IntIn(v, k, k); }},
                             {"levelRequire", [&](const json& v) { return IntIn(v, 0, maxLevel); }},
                             {"isLock", [](const json& v) { return v.is_boolean(); }},
                             {"itemName", [](const json& v) { return v.is_string(); }},
                             {"itemInfo", [](const json& v) { return v.is_string(); }}});
            clean &= usable && pos < size;
            if (pos >= size)
                p.Check(heard.Said(where), where + " is past the ownership string and nothing says so");
            if (!usable || pos >= size) continue;
            const json& r = (*items)[pos];
            const ItemShopData& item = shop.listShopConfig[kind].listItem[pos];
            p.Check(item.levelRequire == r["levelRequire"].get<int32_t>() &&
                        item.isLock == r["isLock"].get<bool>() &&
                        item.itemName == r["itemName"].get_ref<const std::string&>() &&
                        item.itemInfo == r["itemInfo"].get_ref<const std::string&>(),
                    where + " was usable as it is but reads differently");
        }
    }
    return read.Verdict(clean, ParseShopConfig, ShopJson);
}

std::string ChallengeTable(std::string_view input) {
    Problems p;
    const TableRead<ChallengeConfig> read(p, input, CHALLENGE_CONFIG_PATH, LoadChallengeConfig);
    const ChallengeConfig& table = read.Read();
    const Heard& heard = read.Said();

    // Every stage the game plays, as a session takes it: [challenge][stage], a private copy of the
    // record, its objective and the arena's walk through its events.
    size_t standing = 0;  // stages no play can win
    p.Check(table.listChallengeConfig.size() == static_cast<size_t>(CHALLENGE_COUNT),
            std::to_string(table.listChallengeConfig.size()) + " challenges");
    if (table.listChallengeConfig.size() != static_cast<size_t>(CHALLENGE_COUNT)) return p.Take();
    for (int c = 0; c < CHALLENGE_COUNT; ++c) {
        const std::vector<ChallengeStageData>& stages =
            table.listChallengeConfig[static_cast<size_t>(c)].listStage;
        p.Check(stages.size() == static_cast<size_t>(Config::MAX_CHALLENGE_STAGE),
                "challenge " + std::to_string(c) + " holds " + std::to_string(stages.size()) + " stages");
        if (stages.size() != static_cast<size_t>(Config::MAX_CHALLENGE_STAGE)) continue;
        for (int s = 0; s < Config::MAX_CHALLENGE_STAGE; ++s) {
            const ChallengeStageData current = stages[static_cast<size_t>(s)];
            const std::string where = "stage " + std::to_string(c) + "/" + std::to_string(s);
            p.Check(current.challengeIndex == c && current.stageIndex == s, where + " carries other indices");
            p.Check(current.popLimit >= 0 && current.popLimit <= PlayerInfoManager::MAX_POP_LIMIT,
                    where + " popLimit " + std::to_string(current.popLimit));
            p.Check(current.time >= 1, where + " time " + std::to_string(current.time));
            p.Check(current.botKill >= 0 && current.bossKill >= 0 && current.killCombo >= 0,
                    where + " has a negative target");
            const Config::CHALLENGE_TYPE type = ObjectiveOf(current);
            const Config::CHALLENGE_TYPE want = current.botKill > 0     ? Config::CHALLENGE_TYPE::FISH
                                                : current.bossKill > 0  ? Config::CHALLENGE_TYPE::BOSS
                                                : current.killCombo > 0 ? Config::CHALLENGE_TYPE::COMBO
                                                                        : Config::CHALLENGE_TYPE::TIME;
            p.Check(type == want, where + " objective " + std::to_string(type));
            // A combo chain reports 2 to 6; a boss comes only from the boss event.
            const bool unmeetable =
                (want == Config::CHALLENGE_TYPE::BOSS &&
                 std::find(current.events.begin(), current.events.end(), Config::ARENA_EVENT::BOSS) ==
                     current.events.end()) ||
                (want == Config::CHALLENGE_TYPE::COMBO && (current.killCombo < 2 || current.killCombo > 6));
            if (unmeetable) {
                ++standing;
                const std::string stageWhere =
                    "listChallengeConfig[" + std::to_string(c) + "].listStage[" + std::to_string(s) + "]";
                p.Check(heard.Said(stageWhere, "cannot be met"),
                        where + " cannot be won and nothing says so");
            }
            p.Check(!current.events.empty(), where + " has no events");
            if (current.events.empty()) continue;
            for (int32_t e : current.events)
                p.Check(e >= Config::ARENA_EVENT::BOSS && e <= Config::ARENA_EVENT::ECLIPSE,
                        where + " event " + std::to_string(e));
            // The arena moves to the element after the first occurrence of the event it just ran.
            size_t at = 0;
            for (int moment = 0; moment < 5; ++moment) {
                const auto first =
                    std::find(current.events.begin(), current.events.end(), current.events[at]);
                at = (static_cast<size_t>(first - current.events.begin()) + 1) % current.events.size();
                p.Check(at < current.events.size(), where + " event walk left the list");
            }
        }
    }

    // Did the reader say what it changed?
    const json* challenges = read.RawTable("listChallengeConfig");
    bool clean = challenges && challenges->size() == static_cast<size_t>(CHALLENGE_COUNT);
    for (size_t c = 0; challenges && c < std::min<size_t>(challenges->size(), CHALLENGE_COUNT); ++c) {
        const std::string challengeWhere = "listChallengeConfig[" + std::to_string(c) + "]";
        const json* stages = read.RawEntry((*challenges)[c], "listStage", challengeWhere, "a challenge");
        if (!stages) {
            clean = false;
            continue;
        }
        const size_t played = static_cast<size_t>(Config::MAX_CHALLENGE_STAGE);
        if (stages->size() != played) {
            p.Check(
                heard.Said(challengeWhere, "stages"),
                challengeWhere + " has " + std::to_string(stages->size()) + " stages and nothing says so");
            clean = false;
        }
        for (size_t s = 0; s < std::min(stages->size(), played); ++s) {
            const std::string where = challengeWhere + ".listStage[" + std::to_string(s) + "]";
            const int64_t ci = static_cast<int64_t>(c), si = static_cast<int64_t>(s);
            const json& r = (*stages)[s];
            const bool usable = CheckRecord(
                p, heard, r, where,
                {{"challengeIndex", [&](const json& v) { return IntIn(v, ci, ci); }},
                 {"stageIndex", [&](const json& v) { return IntIn(v, si, si); }},
                 {"popLimit", [](const json& v) { return IntIn(v, 0, PlayerInfoManager::MAX_POP_LIMIT); }},
                 {"time", [](const json& v) { return IntIn(v, 1, INT32_MAX); }},
                 {"botKill", [](const json& v) { return IntIn(v, 0, INT32_MAX); }},
                 {"bossKill", [](const json& v) { return IntIn(v, 0, INT32_MAX); }},
                 {"killCombo", [](const json& v) { return IntIn(v, 0, INT32_MAX); }},
                 {"events", IsEventList},
                 {"info", [](const json& v) { return v.is_string(); }}});
            clean &= usable;
            const ChallengeStageData& stage = table.listChallengeConfig[c].listStage[s];
            // The objective text is kept as written, whatever it holds.
            if (r.is_object() && r.contains("info") && r["info"].is_string())
                p.Check(stage.info == r["info"].get_ref<const std::string&>(), where + " info changed");
            if (!usable) continue;
            p.Check(stage.popLimit == r["popLimit"].get<int32_t>() &&
                        stage.time == r["time"].get<int32_t>() &&
                        stage.botKill == r["botKill"].get<int32_t>() &&
                        stage.bossKill == r["bossKill"].get<int32_t>() &&
                        stage.killCombo == r["killCombo"].get<int32_t>() &&
                        stage.events == r["events"].get<std::vector<int32_t>>(),
                    where + " was usable as it is but reads differently");
        }
    }
    return read.Verdict(clean && standing == 0, ParseChallengeConfig, ChallengeJson, standing);
}

}  // namespace fuzz
