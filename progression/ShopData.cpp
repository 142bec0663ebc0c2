#include "progression/ShopData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Config.h"
#include "engine/core/log.h"

namespace {

using json = nlohmann::json;

// The sections are as long as the ownership strings they index.
constexpr int Length(const char* s) {
    return static_cast<int>(std::string_view(s).size());
}
static_assert(SHOP_SECTION_SIZE[Config::ITEM_SHOP_TYPE::FISH] == Length(Config::DEF_FISH_DATA));
static_assert(SHOP_SECTION_SIZE[Config::ITEM_SHOP_TYPE::WEAPON] == Length(Config::DEF_WEAPON_DATA));
static_assert(SHOP_SECTION_SIZE[Config::ITEM_SHOP_TYPE::TRAIL] == Length(Config::DEF_TRAIL_DATA));

// The table is flat: anything nested deeper is dropped while parsing, so nothing later recurses
// through a hostile file.
constexpr int MAX_JSON_DEPTH = 32;

json ParseTable(std::string_view text) {
    auto shallow = [](int depth, json::parse_event_t, json&) { return depth <= MAX_JSON_DEPTH; };
    return json::parse(text.begin(), text.end(), shallow, false);
}

// Table text goes into log lines: one line, short.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 40) out += "...";
    return out;
}

// A value as a log line shows it, without dumping whole lists or objects.
std::string Shown(const json& v) {
    if (v.is_string()) return "\"" + Printable(v.get_ref<const std::string&>()) + "\"";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return Printable(v.dump());
}

std::string Count(size_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string KindName(int kind) {
    return Config::ItemShopTypeName(static_cast<Config::ITEM_SHOP_TYPE>(kind));
}

// Reads the fields of one record. A field that is missing or of the wrong kind keeps the value
// already in `out`, with a warning naming the file, the record and the key.
class FieldReader {
public:
    FieldReader(const json& record, std::string where) : _record(record), _where(std::move(where)) {}

    bool Int(const char* key, int32_t& out) const {
        const json* v = Find(key, std::to_string(out));
        if (!v) return false;
        if (v->is_number_integer()) {
            const bool fits = v->is_number_unsigned()
                                  ? v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                  : v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                        v->get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (fits) {
                out = static_cast<int32_t>(v->get<int64_t>());
                return true;
            }
        }
        Reject(key, *v, "a 32-bit whole number", std::to_string(out));
        return false;
    }
    bool Bool(const char* key, bool& out) const {
        const json* v = Find(key, out ? "true" : "false");
        if (!v) return false;
        if (v->is_boolean()) {
            out = v->get<bool>();
            return true;
        }
        Reject(key, *v, "true or false", out ? "true" : "false");
        return false;
    }
    bool Text(const char* key, std::string& out) const {
        const json* v = Find(key, "\"" + Printable(out) + "\"");
        if (!v) return false;
        if (v->is_string()) {
            out = v->get<std::string>();
            return true;
        }
        Reject(key, *v, "text", "\"" + Printable(out) + "\"");
        return false;
    }
    void Warn(const std::string& what) const { engine::Log::Warning(_where + ": " + what); }
    const std::string& Where() const { return _where; }

private:
    const json* Find(const char* key, const std::string& fallback) const {
        auto it = _record.find(key);
        if (it == _record.end()) {
            Warn("\"" + std::string(key) + "\" is missing; using " + fallback);
            return nullptr;
        }
        return &*it;
    }
    void Reject(const char* key, const json& v, const char* wanted, const std::string& fallback) const {
        Warn("\"" + std::string(key) + "\" holds " + Shown(v) + ", not " + wanted + "; using " + fallback);
    }

    const json& _record;
    std::string _where;
};

std::string IndexList(const std::vector<int>& indices) {
    std::string out;
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i == 8) return out + " and " + std::to_string(indices.size() - 8) + " more";
        out += (i ? ", " : "") + std::to_string(indices[i]);
    }
    return out;
}

// Stands in for an item the file lacks: reserved, so no level or challenge hands it out. Item 0 is
// owned from the start, so its stand-in is an ordinary level-0 item.
ItemShopData Placeholder(int kind, int index) {
    ItemShopData item;
    item.itemIndex = index;
    item.itemType = kind;
    item.levelRequire = 0;
    item.isLock = index != 0;
    static constexpr const char* NAMES[SHOP_SECTION_COUNT] = {"Fish", "Weapon", "Trail"};
    item.itemName = std::string(NAMES[kind]) + " " + std::to_string(index);
    return item;
}

struct ReadItem {
    ItemShopData item;
    size_t position = 0;
    std::string where;
};

ListSectionShop ReadSection(const json* section, int kind, const std::string& where) {
    const int size = SHOP_SECTION_SIZE[static_cast<size_t>(kind)];
    const int maxLevel = static_cast<int>(Config::LEVEL_REQUIRED().size());

    const json* items = nullptr;
    if (section) {
        auto it = section->is_object() ? section->find("listItem") : section->end();
        if (!section->is_object()) {
            engine::Log::Warning(where + ": is not an object");
        } else if (it == section->end() || !it->is_array()) {
            engine::Log::Warning(where + ": has no \"listItem\" list");
        } else {
            items = &*it;
        }
    }

    std::vector<ReadItem> read;
    for (size_t p = 0; items && p < items->size(); ++p) {
        const json& record = (*items)[p];
        const std::string recordWhere = where + ".listItem[" + std::to_string(p) + "]";
        if (!record.is_object()) {
            engine::Log::Warning(recordWhere + ": is not an object; skipped");
            continue;
        }
        FieldReader field(record, recordWhere);
        ItemShopData item;
        item.itemIndex = static_cast<int32_t>(std::min<size_t>(p, std::numeric_limits<int32_t>::max()));
        item.itemType = kind;
        field.Int("itemIndex", item.itemIndex);
        field.Int("itemType", item.itemType);
        field.Int("levelRequire", item.levelRequire);
        field.Bool("isLock", item.isLock);
        field.Text("itemName", item.itemName);
        field.Text("itemInfo", item.itemInfo);

        if (item.itemType != kind) {
            field.Warn("\"itemType\" " + std::to_string(item.itemType) + " is not this section's " +
                       std::to_string(kind) + " (" + KindName(kind) + "); using " + std::to_string(kind));
            item.itemType = kind;
        }
        const int32_t level = std::clamp(item.levelRequire, 0, maxLevel);
        if (level != item.levelRequire) {
            field.Warn("\"levelRequire\" " + std::to_string(item.levelRequire) + " is outside 0.." +
                       std::to_string(maxLevel) + "; using " + std::to_string(level));
            item.levelRequire = level;
        }
        if (item.itemIndex < 0 || item.itemIndex >= size) {
            field.Warn("\"itemIndex\" " + std::to_string(item.itemIndex) + " is outside the " + std::to_string(size) +
                       " " + KindName(kind) + " items the profile holds (0.." + std::to_string(size - 1) +
                       "); skipped");
            continue;
        }
        read.push_back({std::move(item), p, recordWhere});
    }

    // Readers find an item by its index, so a record goes where its index says. Records already at
    // their place win over misplaced ones claiming the same index.
    std::vector<std::optional<ItemShopData>> slots(static_cast<size_t>(size));
    for (ReadItem& r : read) {
        if (static_cast<size_t>(r.item.itemIndex) == r.position) slots[r.position] = r.item;
    }
    for (ReadItem& r : read) {
        if (static_cast<size_t>(r.item.itemIndex) == r.position) continue;
        const size_t index = static_cast<size_t>(r.item.itemIndex);
        if (slots[index]) {
            engine::Log::Warning(r.where + ": \"itemIndex\" " + std::to_string(index) +
                                 " is taken by another record; skipped");
            continue;
        }
        engine::Log::Warning(r.where + ": \"itemIndex\" " + std::to_string(index) + " is not its position " +
                             std::to_string(r.position) + "; placed as item " + std::to_string(index));
        slots[index] = std::move(r.item);
    }

    ListSectionShop out;
    std::vector<int> missing;
    for (int i = 0; i < size; ++i) {
        auto& slot = slots[static_cast<size_t>(i)];
        if (!slot) missing.push_back(i);
        out.listItem.push_back(slot ? std::move(*slot) : Placeholder(kind, i));
    }
    if (!missing.empty()) {
        engine::Log::Warning(where + ": has no " + KindName(kind) + " item " + IndexList(missing) +
                             "; using locked placeholders");
    }
    return out;
}

}  // namespace

ShopConfig ParseShopConfig(std::string_view text, std::string_view source) {
    const std::string file(source);
    const json doc = ParseTable(text);
    const json* sections = nullptr;
    if (doc.is_discarded()) {
        engine::Log::Error("Shop: " + file + " is not valid JSON; every item is a locked placeholder");
    } else if (!doc.is_object()) {
        engine::Log::Error("Shop: " + file + " is not a JSON object; every item is a locked placeholder");
    } else if (auto it = doc.find("listShopConfig"); it == doc.end() || !it->is_array()) {
        engine::Log::Error("Shop: " + file +
                           " has no \"listShopConfig\" list; every item is a locked placeholder");
    } else {
        sections = &*it;
        if (sections->size() != static_cast<size_t>(SHOP_SECTION_COUNT)) {
            engine::Log::Warning("Shop: " + file + " \"listShopConfig\" holds " + Count(sections->size(), "section") + ", " + std::to_string(SHOP_SECTION_COUNT) +
                                 " (fish, weapons, trails) are read" +
                                 (sections->size() > static_cast<size_t>(SHOP_SECTION_COUNT)
                                      ? "; the rest are ignored"
                                      : "; the missing ones are locked placeholders"));
        }
    }

    ShopConfig config;
    for (int kind = 0; kind < SHOP_SECTION_COUNT; ++kind) {
        const json* section =
            sections && static_cast<size_t>(kind) < sections->size() ? &(*sections)[static_cast<size_t>(kind)] : nullptr;
        const std::string where = "Shop: " + file + " listShopConfig[" + std::to_string(kind) + "]";
        config.listShopConfig.push_back(ReadSection(section, kind, where));
    }
    return config;
}

ShopConfig LoadShopConfig(const engine::Resources& resources) {
    return ParseShopConfig(resources.ReadText(SHOP_CONFIG_PATH), std::string(SHOP_CONFIG_PATH) + ".json");
}

const ItemShopData* GetNextItemUnlock(const ShopConfig& config, int userLevel) {
    const int64_t next = static_cast<int64_t>(userLevel) + 1;
    for (const ListSectionShop& section : config.listShopConfig) {
        for (const ItemShopData& item : section.listItem) {
            if (item.levelRequire == next) return &item;
        }
    }
    return nullptr;
}
