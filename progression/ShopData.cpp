/*
 * Turns the shop's JSON text into a table of fixed shape and finds the item a level-up opens.
 * LoadShopConfig fetches the text and hands it to ParseShopConfig, which runs ReadSection once per
 * kind whether or not the file has that section. ReadSection first checks the fields of each
 * record, then settles which record gets which index, and last fills the gaps with placeholders.
 * No state is kept between calls, so GetNextItemUnlock searches whatever table it is given.
 */
#include "progression/ShopData.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/Config.h"
#include "core/TableReader.h"
#include "engine/core/log.h"

namespace {

using TableReading::json;

constexpr const char* LOCKED = "the item is locked";
constexpr const char* EVERY_ITEM_LOCKED = "; every item is a locked placeholder";

// The sections are as long as the ownership strings they index.
constexpr int Length(const char* s) {
    return static_cast<int>(std::string_view(s).size());
}
// The build stops if a section size and its default ownership string drift apart; otherwise an
// item could have an index with no character behind it.
static_assert(SHOP_SECTION_SIZE[Config::ITEM_SHOP_TYPE::FISH] == Length(Config::DEF_FISH_DATA));
static_assert(SHOP_SECTION_SIZE[Config::ITEM_SHOP_TYPE::WEAPON] == Length(Config::DEF_WEAPON_DATA));
static_assert(SHOP_SECTION_SIZE[Config::ITEM_SHOP_TYPE::TRAIL] == Length(Config::DEF_TRAIL_DATA));

std::string KindName(int kind) {
    return Config::ItemShopTypeName(static_cast<Config::ITEM_SHOP_TYPE>(kind));
}

std::string IndexList(const std::vector<int>& indices) {
    std::string out;
    for (size_t i = 0; i < indices.size(); ++i) {
        // Keeps the log line short: ten indices print the first eight and then " and 2 more".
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
    // The order must follow ITEM_SHOP_TYPE, because kind indexes this array unchecked. Kind 1 with
    // index 4 is named "Weapon 4".
    static constexpr const char* NAMES[SHOP_SECTION_COUNT] = {"Fish", "Weapon", "Trail"};
    item.itemName = std::string(NAMES[kind]) + " " + std::to_string(index);
    return item;
}

// A record whose fields passed, with its place in the file and its log prefix. Comparing position
// with itemIndex later decides who wins a contested slot.
struct ReadItem {
    ItemShopData item;
    size_t position = 0;
    std::string where;
};

ListSectionShop ReadSection(const json* section, int kind, const std::string& where) {
    const int size = SHOP_SECTION_SIZE[static_cast<size_t>(kind)];
    const int maxLevel = static_cast<int>(Config::LEVEL_REQUIRED().size());

    // Null when the section or its list cannot be used. The loop below then reads nothing and the
    // whole section ends up as placeholders.
    const json* items = section ? TableReading::EntryList(*section, "listItem", where) : nullptr;

    std::vector<ReadItem> read;
    for (size_t p = 0; items && p < items->size(); ++p) {
        const json& record = (*items)[p];
        const std::string recordWhere = where + ".listItem[" + std::to_string(p) + "]";
        // A skipped entry still uses up its position, so the records after it keep the index their
        // place implies.
        if (!TableReading::IsRecord(record, recordWhere, "skipped")) continue;
        TableReading::FieldReader field(record, recordWhere);
        ItemShopData item;
        // The position is the default index, so a record that gives none stays where it stands.
        // The cap comes before the narrowing cast, which could otherwise change the value.
        item.itemIndex = static_cast<int32_t>(std::min<size_t>(p, std::numeric_limits<int32_t>::max()));
        item.itemType = kind;
        field.Int("itemIndex", item.itemIndex);
        field.Int("itemType", item.itemType);
        // A level or a reservation the file does not give plainly locks the item: a broken file
        // never hands items out, and a reserved item carries level 0, so no level-up offers it.
        bool locks = !field.Int("levelRequire", item.levelRequire, LOCKED);
        // A level that already failed to read is not tested again, which spares a second warning
        // for the same field.
        if (!locks && (item.levelRequire < 0 || item.levelRequire > maxLevel)) {
            field.Warn("\"levelRequire\" " + std::to_string(item.levelRequire) + " is outside 0.." +
                       std::to_string(maxLevel) + "; " + LOCKED);
            locks = true;
        }
        // The compound assignment does not short-circuit, so "isLock" is read, and its own trouble
        // logged, even when the level has already locked the item.
        locks |= !field.Bool("isLock", item.isLock, LOCKED);
        // Both fields are set because one of them may have been read well: a good level 5 beside
        // an unusable "isLock" must not stay on offer at level 5.
        if (locks) {
            item.levelRequire = 0;
            item.isLock = true;
        }
        field.Text("itemName", item.itemName);
        field.Text("itemInfo", item.itemInfo);

        // A wrong type does not cost the record its place; the section it stands in decides the
        // kind.
        if (item.itemType != kind) {
            field.Warn("\"itemType\" " + std::to_string(item.itemType) + " is not this section's " +
                       std::to_string(kind) + " (" + KindName(kind) + "); using " + std::to_string(kind));
            item.itemType = kind;
        }
        // Past this test each index lies in 0..size - 1, which the slot passes below rely on when
        // they index without checks.
        if (item.itemIndex < 0 || item.itemIndex >= size) {
            field.Warn("\"itemIndex\" " + std::to_string(item.itemIndex) + " is outside the " +
                       std::to_string(size) + " " + KindName(kind) + " items the profile holds (0.." +
                       std::to_string(size - 1) + "); skipped");
            continue;
        }
        read.push_back({std::move(item), p, recordWhere});
    }

    // Readers find an item by its index, so a record goes where its index says. Records already at
    // their place win over misplaced ones claiming the same index.
    std::vector<std::optional<ItemShopData>> slots(static_cast<size_t>(size));
    // No two records share a position, so this pass cannot overwrite a slot. If record 3 claims
    // index 5 and record 5 claims it too, record 5 takes the slot here, record 3 is dropped below,
    // and slot 3 becomes a placeholder.
    for (ReadItem& r : read) {
        if (static_cast<size_t>(r.item.itemIndex) == r.position) slots[r.position] = r.item;
    }
    for (ReadItem& r : read) {
        if (static_cast<size_t>(r.item.itemIndex) == r.position) continue;
        const size_t index = static_cast<size_t>(r.item.itemIndex);
        // Among misplaced records that claim one free index, the first in file order gets it.
        if (slots[index]) {
            TableReading::Warning(r.where + ": \"itemIndex\" " + std::to_string(index) +
                                  " is taken by another record; skipped");
            continue;
        }
        TableReading::Warning(r.where + ": \"itemIndex\" " + std::to_string(index) + " is not its position " +
                              std::to_string(r.position) + "; placed as item " + std::to_string(index));
        slots[index] = std::move(r.item);
    }

    ListSectionShop out;
    std::vector<int> missing;
    // One entry is added per slot, filled or not, which is what makes the list exactly size long
    // with each item at its own index.
    for (int i = 0; i < size; ++i) {
        auto& slot = slots[static_cast<size_t>(i)];
        if (!slot) missing.push_back(i);
        out.listItem.push_back(slot ? std::move(*slot) : Placeholder(kind, i));
    }
    if (!missing.empty()) {
        TableReading::Warning(where + ": has no " + KindName(kind) + " item " + IndexList(missing) +
                              "; using locked placeholders");
    }
    return out;
}

}  // namespace

ShopConfig ParseShopConfig(std::string_view text, std::string_view source) {
    const std::string file(source);
    TableReading::FileWarnings warnings("Shop: " + file);
    const json doc = TableReading::Parse(text);
    const json* sections = TableReading::TableList(doc, "listShopConfig", "Shop: " + file, EVERY_ITEM_LOCKED);
    if (sections) {
        TableReading::CheckLength(*sections, static_cast<size_t>(SHOP_SECTION_COUNT), "Shop: " + file + " ",
                                  "listShopConfig", "section",
                                  std::to_string(SHOP_SECTION_COUNT) + " (fish, weapons, trails) are read",
                                  "the missing ones are locked placeholders");
    }

    ShopConfig config;
    for (int kind = 0; kind < SHOP_SECTION_COUNT; ++kind) {
        // A section beyond the end of the file's list is passed as null, so a short file still
        // yields all the sections.
        const json* section = sections && static_cast<size_t>(kind) < sections->size()
                                  ? &(*sections)[static_cast<size_t>(kind)]
                                  : nullptr;
        const std::string where = "Shop: " + file + " listShopConfig[" + std::to_string(kind) + "]";
        config.listShopConfig.push_back(ReadSection(section, kind, where));
    }
    return config;
}

ShopConfig LoadShopConfig(const engine::Resources& resources) {
    const std::string file = std::string(SHOP_CONFIG_PATH) + ".json";
    return ParseShopConfig(
        TableReading::ReadTable(resources, SHOP_CONFIG_PATH, "Shop: " + file, "listShopConfig",
                                "not read, every item is a locked placeholder"),
        file);
}

const ItemShopData* GetNextItemUnlock(const ShopConfig& config, int userLevel) {
    // Widened before adding, since userLevel + 1 would overflow an int at its largest value.
    const int64_t next = static_cast<int64_t>(userLevel) + 1;
    // At level 4 this looks for levelRequire 5. The pointer returned leads into config, so it is
    // good only while that table lives and its lists are left unchanged.
    for (const ListSectionShop& section : config.listShopConfig) {
        for (const ItemShopData& item : section.listItem) {
            if (item.levelRequire == next) return &item;
        }
    }
    return nullptr;
}
