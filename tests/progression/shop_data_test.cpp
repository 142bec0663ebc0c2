// The shop catalogue reader: the shipped table read back as it is, bad tables read into a shape the
// shop can index without checks (with a line naming the file and the field), and the next unlock.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/TableReader.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "progression/ShopData.h"
#include "tests/core/table_fixture.h"

namespace {

namespace fs = std::filesystem;

// Tables reach the code under test by two routes: most tests alter the shipped JSON in memory with
// Edited and pass the text to ParseShopConfig, while the loader tests write a file below a scratch
// root and call LoadShopConfig. A LogCapture opened just before the call collects its log lines,
// so a test can count complaints or look for a piece of one. ExpectIndexable then checks the shape
// of the resulting ShopConfig, however bad the input was. GetNextItemUnlock is tried on parsed
// tables and on a small one built by hand.
const char* const FILE_NAME = "Data/ShopConfig.json";

// What the shop relies on whatever the file held.
void ExpectIndexable(const ShopConfig& shop, const std::string& what) {
    // The sizes are asserted, not just expected, because the loops below index by them. A fatal
    // failure returns from this helper alone, so the calling test still runs on.
    ASSERT_EQ(shop.listShopConfig.size(), 3u) << what;
    for (int kind = 0; kind < 3; ++kind) {
        const std::vector<ItemShopData>& items = shop.listShopConfig[static_cast<size_t>(kind)].listItem;
        // Too many records is as wrong as too few: a section must have exactly the fixed size for
        // its kind, so a bad table is filled up with placeholders and its surplus records are
        // dropped.
        ASSERT_EQ(items.size(), static_cast<size_t>(SHOP_SECTION_SIZE[static_cast<size_t>(kind)]))
            << what << " section " << kind;
        for (size_t p = 0; p < items.size(); ++p) {
            // An item's place in the list is its itemIndex, which lets code go from an index to
            // its record without a search.
            EXPECT_EQ(items[p].itemIndex, static_cast<int32_t>(p)) << what << " section " << kind;
            EXPECT_EQ(items[p].itemType, kind) << what;
            EXPECT_GE(items[p].levelRequire, 0) << what;
            EXPECT_LE(items[p].levelRequire, 37) << what;
        }
    }
}

// The base class gets the table's name once, here, so the tests can call Shipped and Edited
// without naming a file.
class ShopDataTest : public TableReaderTest {
protected:
    ShopDataTest() : TableReaderTest(FILE_NAME) {}

    // Finds a record by its position in the JSON list, not by its itemIndex. The non-const
    // operator[] of the JSON library fills a list with nulls up to an index past its end, so pass
    // a position that exists. The reference points into doc and may dangle once the list grows.
    static json& Item(json& doc, int kind, int index) {
        return doc["listShopConfig"][static_cast<size_t>(kind)]["listItem"][static_cast<size_t>(index)];
    }
};

TEST_F(ShopDataTest, ShippedCatalogueReadsBackAsItIsWithoutAComplaint) {
    engine::LogCapture log;
    const ShopConfig shop = LoadShopConfig(engine::Resources(BLADEFIN_CONTENT_DIR));
    EXPECT_EQ(Complaints(log), 0u);
    ExpectIndexable(shop, "shipped");

    // The same file is parsed again with the plain JSON library, which gives values to compare
    // with that owe nothing to the shop's reader. Comparing position by position also shows that
    // the shipped records already stand in index order.
    const json doc = json::parse(Shipped());
    for (size_t kind = 0; kind < 3; ++kind) {
        const json& items = doc["listShopConfig"][kind]["listItem"];
        ASSERT_EQ(items.size(), shop.listShopConfig[kind].listItem.size());
        for (size_t p = 0; p < items.size(); ++p) {
            const ItemShopData& item = shop.listShopConfig[kind].listItem[p];
            EXPECT_EQ(item.itemIndex, items[p]["itemIndex"].get<int>());
            EXPECT_EQ(item.itemType, items[p]["itemType"].get<int>());
            EXPECT_EQ(item.levelRequire, items[p]["levelRequire"].get<int>());
            EXPECT_EQ(item.isLock, items[p]["isLock"].get<bool>());
            EXPECT_EQ(item.itemName, items[p]["itemName"].get<std::string>());
            EXPECT_EQ(item.itemInfo, items[p]["itemInfo"].get<std::string>());
        }
    }
}

TEST_F(ShopDataTest, ShippedCatalogueHoldsTheReservationsAndOneUnlockPerLevel) {
    const ShopConfig shop = LoadShopConfig(engine::Resources(BLADEFIN_CONTENT_DIR));
    ASSERT_EQ(shop.listShopConfig.size(), 3u);
    // One set per section, in the order fish, weapons, trails. These items must carry isLock and
    // level 0, so no level-up from 1 to 37 can land on them.
    const std::set<int> reserved[3] = {{18}, {15, 16, 17}, {5, 6, 7, 10, 11, 12}};
    for (size_t kind = 0; kind < 3; ++kind) {
        for (const ItemShopData& item : shop.listShopConfig[kind].listItem) {
            const bool isReserved = reserved[kind].count(item.itemIndex) > 0;
            EXPECT_EQ(item.isLock, isReserved) << "kind " << kind << " item " << item.itemIndex;
            // Level 0 has two meanings here: item 0 of a section is the starter and is unlocked,
            // while a reserved item has the same level but is locked. isLock is what tells them
            // apart.
            if (isReserved || item.itemIndex == 0) {
                EXPECT_EQ(item.levelRequire, 0) << "kind " << kind << " item " << item.itemIndex;
            } else {
                EXPECT_GE(item.levelRequire, 1) << "kind " << kind << " item " << item.itemIndex;
            }
        }
    }
    // Every level-up carries an item, except the three that open a map; where a fish and a weapon
    // share a level, the fish (the earlier section) is the one offered.
    const std::set<int> mapLevels = {6, 16, 27};
    const std::set<int> sharedLevels = {7, 11, 15, 20, 24, 29};
    for (int level = 1; level <= 37; ++level) {
        // The function takes the level the player has now and looks one above it, hence level - 1.
        // To ask what level 6 brings, the loop passes 5 and gets null, as 6 opens a map.
        const ItemShopData* next = GetNextItemUnlock(shop, level - 1);
        if (mapLevels.count(level)) {
            EXPECT_EQ(next, nullptr) << "level " << level;
            continue;
        }
        ASSERT_NE(next, nullptr) << "level " << level;
        EXPECT_EQ(next->levelRequire, level);
        EXPECT_FALSE(next->isLock);
        if (sharedLevels.count(level)) {
            EXPECT_EQ(next->itemType, Config::ITEM_SHOP_TYPE::FISH) << level;
        }
    }
    EXPECT_EQ(GetNextItemUnlock(shop, 37), nullptr) << "no level past the last";
}

TEST_F(ShopDataTest, ReadsEveryFieldAndKeepsTextExactly) {
    // The literal is split in two because a hex escape takes in every hex digit that follows:
    // written in one piece, \x9f and the letter e would be read as the single escape \x9fe.
    const std::string name =
        "Gro\xc3\x9f"
        "e \xf0\x9f\x90\x9f \"quoted\"\n";
    const std::string text = Edited([&](json& doc) {
        json& fish = Item(doc, 0, 3);
        fish["itemName"] = name;
        // The zero byte is built with std::string(1, '\0') because a plain literal would end
        // there. The text has 5000 + 1 + 3 = 5004 bytes, so a reader that went through C strings
        // would come back with 5000.
        fish["itemInfo"] = std::string(5000, 'x') + std::string(1, '\0') + "end";
        // A proper lock next to a proper level keeps both values. The level is set to 0 when one
        // of the two fields is broken, not merely because the item is locked. 37 is the highest
        // level in range.
        fish["isLock"] = true;
        fish["levelRequire"] = 37;
        fish["rarity"] = "epic";  // unknown keys are ignored
    });
    engine::LogCapture log;
    const ShopConfig shop = ParseShopConfig(text, FILE_NAME);
    EXPECT_EQ(Complaints(log), 0u);
    const ItemShopData& fish = shop.listShopConfig[0].listItem[3];
    EXPECT_EQ(fish.itemName, name);
    EXPECT_EQ(fish.itemInfo.size(), 5004u);
    EXPECT_EQ(fish.itemInfo.substr(5000), std::string(1, '\0') + "end");
    EXPECT_TRUE(fish.isLock);
    EXPECT_EQ(fish.levelRequire, 37);
}

using BadCase = BadTableCase<ShopConfig>;

TEST_F(ShopDataTest, BadTablesAreLoggedAndStillIndexable) {
    // Makes a getter to be used later, on the shop that a row produces. Kind and index are
    // captured by value since they are gone once the outer lambda returns, and the written return
    // type keeps the result a reference instead of a copy.
    auto item = [](int kind, int index) {
        return [kind, index](const ShopConfig& s) -> const ItemShopData& {
            return s.listShopConfig[static_cast<size_t>(kind)].listItem[static_cast<size_t>(index)];
        };
    };
    // Reserved with level 0: no level-up offers it and, unowned, the shop shows it locked.
    auto locked = [&](int kind, int index) {
        // Holds its own copies of the getter maker and of both numbers, because it runs long after
        // the call to locked has returned.
        return [item, kind, index](const ShopConfig& s) {
            EXPECT_TRUE(item(kind, index)(s).isLock);
            EXPECT_EQ(item(kind, index)(s).levelRequire, 0);
        };
    };
    // A hundred thousand lists inside one another, joined in as text for the row "far too deep".
    // That row passes if the reader complains about itemName and still returns an indexable shop,
    // so neither reading the value nor describing it may exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<BadCase> cases = {
        {"empty", "", "is not valid JSON", nullptr},
        {"truncated", Shipped().substr(0, 900), "is not valid JSON", nullptr},
        {"list at the top", "[1, 2, 3]", "is not a JSON object", nullptr},
        {"misspelt list", R"({"listShopConfg": []})", "has no \"listShopConfig\" list", nullptr},
        {"list of the wrong kind", R"({"listShopConfig": {"listItem": []}})",
         "has no \"listShopConfig\" list", nullptr},
        {"two sections", Edited([](json& d) { d["listShopConfig"].erase(2); }), "holds 2 sections",
         [&](const ShopConfig& s) {
             // With the third section erased, every trail is a placeholder: locked, and named
             // after its kind and index.
             EXPECT_TRUE(item(2, 1)(s).isLock);
             EXPECT_EQ(item(2, 1)(s).itemName, "Trail 1");
         }},
        {"four sections", Edited([](json& d) { d["listShopConfig"].push_back(d["listShopConfig"][0]); }),
         "holds 4 sections", nullptr},
        {"section not an object", Edited([](json& d) { d["listShopConfig"][1] = 7; }),
         "listShopConfig[1]: is not an object", nullptr},
        {"section without items", Edited([](json& d) { d["listShopConfig"][2] = json::object(); }),
         "listShopConfig[2]: has no \"listItem\" list", nullptr},
        {"record not an object", Edited([](json& d) { Item(d, 0, 4) = "Mackerel"; }),
         "listItem[4]: is not an object; skipped",
         [&](const ShopConfig& s) { EXPECT_TRUE(item(0, 4)(s).isLock) << "a locked placeholder"; }},
        // A broken level or reservation locks the item, never hands it out at level 0.
        {"negative level", Edited([](json& d) { Item(d, 1, 2)["levelRequire"] = -4; }),
         "listItem[2]: \"levelRequire\" -4 is outside 0..37; the item is locked", locked(1, 2)},
        {"level past the last", Edited([](json& d) { Item(d, 1, 2)["levelRequire"] = 2147483647; }),
         "\"levelRequire\" 2147483647 is outside 0..37; the item is locked", locked(1, 2)},
        {"level past 32 bits", Edited([](json& d) { Item(d, 1, 2)["levelRequire"] = 4294967301LL; }),
         "\"levelRequire\" holds 4294967301, not a 32-bit whole number; the item is locked", locked(1, 2)},
        {"level as a fraction", Edited([](json& d) { Item(d, 1, 2)["levelRequire"] = 5.5; }),
         "\"levelRequire\" holds 5.5, not a 32-bit whole number; the item is locked", locked(1, 2)},
        {"level as text", Edited([](json& d) { Item(d, 0, 3)["levelRequire"] = "3"; }),
         "\"levelRequire\" holds \"3\", not a 32-bit whole number; the item is locked", locked(0, 3)},
        {"level missing", Edited([](json& d) { Item(d, 2, 4).erase("levelRequire"); }),
         "listItem[4]: \"levelRequire\" is missing; the item is locked", locked(2, 4)},
        {"lock as a number", Edited([](json& d) { Item(d, 0, 18)["isLock"] = 1; }),
         "listItem[18]: \"isLock\" holds 1, not true or false; the item is locked", locked(0, 18)},
        {"lock as text on a level item", Edited([](json& d) { Item(d, 1, 2)["isLock"] = "false"; }),
         "\"isLock\" holds \"false\", not true or false; the item is locked", locked(1, 2)},
        {"lock missing", Edited([](json& d) { Item(d, 1, 5).erase("isLock"); }),
         "listItem[5]: \"isLock\" is missing; the item is locked", locked(1, 5)},
        {"name as a number", Edited([](json& d) { Item(d, 2, 1)["itemName"] = 5; }),
         "\"itemName\" holds 5, not text",
         [&](const ShopConfig& s) { EXPECT_EQ(item(2, 1)(s).itemName, ""); }},
        {"missing key", Edited([](json& d) { Item(d, 2, 3).erase("itemInfo"); }),
         "listShopConfig[2].listItem[3]: \"itemInfo\" is missing",
         [&](const ShopConfig& s) { EXPECT_EQ(item(2, 3)(s).itemName, "Flame"); }},
        {"null value", Edited([](json& d) { Item(d, 2, 3)["levelRequire"] = nullptr; }),
         "\"levelRequire\" holds null", locked(2, 3)},
        {"nested too deep", Edited([&](json& d) { Item(d, 0, 1)["itemName"] = json::parse("[[[[1]]]]"); }),
         "\"itemName\" holds a list", nullptr},
        {"far too deep", R"({"listShopConfig": [{"listItem": [{"itemName": )" + deep + "}]}]}",
         "\"itemName\"", nullptr},
        {"wrong section type", Edited([](json& d) { Item(d, 1, 4)["itemType"] = 2; }),
         "\"itemType\" 2 is not this section's 1 (WEAPON); using 1", nullptr},
        {"negative index", Edited([](json& d) { Item(d, 0, 5)["itemIndex"] = -1; }),
         "\"itemIndex\" -1 is outside the 20 FISH items",
         [&](const ShopConfig& s) { EXPECT_EQ(item(0, 5)(s).itemName, "Fish 5"); }},
        {"a 21st fish", Edited([](json& d) {
             // A copy, not a reference, since push_back may move the list's elements. Index 20 is
             // the first past the fish places 0 to 19, and the record also stands at position 20,
             // so its index alone is at fault.
             json extra = Item(d, 0, 19);
             extra["itemIndex"] = 20;
             d["listShopConfig"][0]["listItem"].push_back(extra);
         }),
         "listItem[20]: \"itemIndex\" 20 is outside the 20 FISH items the profile holds (0..19); skipped",
         nullptr},
        {"a 14th trail", Edited([](json& d) {
             // The trail section has 13 places, 0 to 12, which makes 13 the first index outside
             // it.
             json extra = Item(d, 2, 0);
             extra["itemIndex"] = 13;
             d["listShopConfig"][2]["listItem"].push_back(extra);
         }),
         "\"itemIndex\" 13 is outside the 13 TRAIL items", nullptr},
        {"short section", Edited([](json& d) { d["listShopConfig"][1]["listItem"].erase(19); }),
         "has no WEAPON item 19; using locked placeholders",
         [&](const ShopConfig& s) {
             // Weapon 19 was erased from the table, yet its place must exist. It is filled with a
             // locked record at level 0, which no level-up offers.
             EXPECT_TRUE(item(1, 19)(s).isLock);
             EXPECT_EQ(item(1, 19)(s).levelRequire, 0);
         }},
    };
    // The same shape check goes along with the whole table of cases, so rows with nullptr as their
    // last entry are still tested for more than their log line.
    ExpectBadCases(cases, ParseShopConfig, ExpectIndexable);
}

TEST_F(ShopDataTest, AnUnreadableTableOwnsNothingButTheStarters) {
    engine::LogCapture log;
    const ShopConfig shop = ParseShopConfig("not json", FILE_NAME);
    ExpectIndexable(shop, "unreadable");
    for (size_t kind = 0; kind < 3; ++kind) {
        const std::vector<ItemShopData>& items = shop.listShopConfig[kind].listItem;
        // The starter has to stay unlocked even when nothing could be read, or a player would be
        // left without a single usable item in the section.
        EXPECT_FALSE(items[0].isLock) << "item 0 is owned from the start";
        for (size_t p = 1; p < items.size(); ++p) EXPECT_TRUE(items[p].isLock) << kind << " " << p;
    }
    EXPECT_EQ(shop.listShopConfig[1].listItem[7].itemName, "Weapon 7");
    // Levels 0 to 37 ask for items of level 1 to 38. Placeholders have level 0, so none of them
    // can match.
    for (int level = 0; level <= 37; ++level) EXPECT_EQ(GetNextItemUnlock(shop, level), nullptr);
    // One line for the file, one per section of placeholders: short enough to read.
    EXPECT_EQ(Complaints(log), 4u);
}

TEST_F(ShopDataTest, ABloatedTableIsRefusedUnreadWithOneErrorLine) {
    const fs::path root = ScratchContent();
    ASSERT_FALSE(root.empty());
    fs::create_directories(root / "Data");
    const std::string shipped = Shipped();
    // Needs bytes to be at least the shipped size, as the unsigned subtraction would wrap round
    // otherwise. The stream is a temporary that closes at the end of the statement, so the file is
    // complete before it is loaded, and trunc drops what an earlier call wrote.
    auto write = [&](size_t bytes) {
        // The shipped table padded with spaces: still valid JSON.
        std::ofstream(root / FILE_NAME, std::ios::trunc)
            << shipped << std::string(bytes - shipped.size(), ' ');
    };
    // One byte too many is enough to be refused, though the message rounds the size to 4.0 MB.
    write(TableReading::MAX_TABLE_BYTES + 1);
    {
        engine::LogCapture log;
        const ShopConfig shop = LoadShopConfig(engine::Resources(root));
        ExpectIndexable(shop, "bloated");
        size_t errors = 0;
        // The comparison adds 1 for an Error line and 0 for another, so the lines about
        // placeholders may be present without upsetting the count as long as they have a lower
        // level.
        for (const engine::LogLine& l : log.Lines()) errors += l.level == engine::LogLevel::Error;
        EXPECT_EQ(errors, 1u);
        EXPECT_TRUE(Said(log, "is 4.0 MB, above the 4 MB a table may hold; not read"));
        EXPECT_TRUE(shop.listShopConfig[0].listItem[1].isLock) << "nothing is handed out";
    }
    write(TableReading::MAX_TABLE_BYTES);
    {
        engine::LogCapture log;
        const ShopConfig shop = LoadShopConfig(engine::Resources(root));
        EXPECT_EQ(Complaints(log), 0u) << "at the limit it is read";
        // The padding must make no difference: the file at the limit gives the same shop as the
        // shipped text without its trailing spaces.
        EXPECT_EQ(shop, ParseShopConfig(shipped, FILE_NAME));
    }
}

TEST_F(ShopDataTest, RepeatedWarningsFromOneFileAreCappedWithACount) {
    const std::string text = Edited([](json& d) {
        json& fish = d["listShopConfig"][0]["listItem"];
        // The copies get the indexes 20 to 1019, which are also their positions after the 20
        // shipped fish. Each is out of range and earns one warning.
        for (int i = 0; i < 1000; ++i) {
            json extra = fish[1];
            extra["itemIndex"] = 20 + i;
            fish.push_back(extra);
        }
    });
    engine::LogCapture log;
    const ShopConfig shop = ParseShopConfig(text, FILE_NAME);
    ExpectIndexable(shop, "a thousand extra fish");
    // Of the 1000 warnings 980 are held back, so 20 are printed, and the line that gives the count
    // makes 21.
    EXPECT_EQ(Complaints(log), TableReading::FileWarnings::MAX_WARNINGS_PER_FILE + 1);
    EXPECT_TRUE(Said(log, "listItem[20]: \"itemIndex\" 20 is outside")) << "the first are shown";
    EXPECT_FALSE(Said(log, "listItem[1019]"));
    EXPECT_TRUE(Said(log, "Shop: Data/ShopConfig.json: 980 more warnings about this file not shown"));
    // The next file starts its own count.
    engine::LogCapture next;
    // The file name is the same as before, so the count must belong to one parse and not to a name
    // or to the whole program run.
    ParseShopConfig(Edited([](json& d) { Item(d, 2, 3).erase("itemInfo"); }), FILE_NAME);
    EXPECT_EQ(Complaints(next), 1u);
}

// Records that stand at their own index are placed first, and misplaced ones then take what is
// free. B, at position 1 with index 2, loses to C at position 2 although it comes earlier; that
// leaves place 1 open for D from position 3.
TEST_F(ShopDataTest, RecordsGoWhereTheirIndexSays) {
    const std::string text = R"({"listShopConfig": [{"listItem": [
        {"itemIndex": 0, "itemType": 0, "levelRequire": 0, "isLock": false, "itemName": "A", "itemInfo": ""},
        {"itemIndex": 2, "itemType": 0, "levelRequire": 3, "isLock": false, "itemName": "B", "itemInfo": ""},
        {"itemIndex": 2, "itemType": 0, "levelRequire": 4, "isLock": false, "itemName": "C", "itemInfo": ""},
        {"itemIndex": 1, "itemType": 0, "levelRequire": 5, "isLock": false, "itemName": "D", "itemInfo": ""},
        {"itemType": 0, "levelRequire": 6, "isLock": false, "itemName": "E", "itemInfo": ""}
    ]}, {"listItem": []}, {"listItem": []}]})";
    engine::LogCapture log;
    const ShopConfig shop = ParseShopConfig(text, FILE_NAME);
    ExpectIndexable(shop, "misplaced");
    const std::vector<ItemShopData>& fish = shop.listShopConfig[0].listItem;
    EXPECT_EQ(fish[0].itemName, "A");
    EXPECT_EQ(fish[1].itemName, "D") << "a misplaced record takes the free place its index names";
    EXPECT_EQ(fish[2].itemName, "C") << "the record already at place 2 wins over the misplaced one";
    EXPECT_EQ(fish[3].itemName, "Fish 3");
    EXPECT_TRUE(fish[3].isLock);
    EXPECT_EQ(fish[4].itemName, "E") << "no index: its position";
    EXPECT_TRUE(Said(log, "listItem[1]: \"itemIndex\" 2 is taken by another record; skipped"));
    EXPECT_TRUE(Said(log, "listItem[3]: \"itemIndex\" 1 is not its position 3; placed as item 1"));
    EXPECT_TRUE(Said(log, "listItem[4]: \"itemIndex\" is missing; using 4"));
    // Places 0, 1, 2 and 4 are filled, so 16 of the 20 fish are missing. The message names the
    // first eight, 3 and 5 to 11, and counts the other eight, 12 to 19.
    EXPECT_TRUE(Said(log, "has no FISH item 3, 5, 6, 7, 8, 9, 10, 11 and 8 more"));
    EXPECT_EQ(GetNextItemUnlock(shop, 4)->itemName, "D");
    // Level 3 was asked for by B alone, so dropping B leaves that level-up empty.
    EXPECT_EQ(GetNextItemUnlock(shop, 2), nullptr) << "the skipped record unlocks nothing";
}

TEST_F(ShopDataTest, NextUnlockIsTheFirstOfTheNextLevelInSectionThenTableOrder) {
    auto record = [](int type, int index, int level, bool lock = false) {
        ItemShopData d;
        d.itemType = type;
        d.itemIndex = index;
        d.levelRequire = level;
        d.isLock = lock;
        return d;
    };
    ShopConfig shop;
    // These sections are shorter than the shop's fixed sizes, so the search has to go by the
    // length of each list.
    shop.listShopConfig = {
        {{record(0, 0, 0), record(0, 1, 2), record(0, 2, 5), record(0, 3, 2)}},
        {{record(1, 0, 0), record(1, 1, 1), record(1, 2, 5)}},
        {{record(2, 0, 0), record(2, 1, 1), record(2, 2, 3)}},
    };
    const struct {
        int userLevel;
        std::optional<std::pair<int, int>> expected;  // section, position
    } cases[] = {
        {0, std::pair{1, 1}},                     // the weapon comes before the trail of the same level
        {1, std::pair{0, 1}},                     // the first of two fish of one level
        {2, std::pair{2, 2}}, {3, std::nullopt},  // no item: a map opens
        {4, std::pair{0, 2}},                     // a fish before a weapon of the same level
        {5, std::nullopt},    {-1, std::pair{0, 0}}, {INT_MAX, std::nullopt}, {INT_MIN, std::nullopt},
    };
    // The extremes test the step to the next level: -1 leads to level 0 and finds the first
    // starter, while INT_MAX has no next level and must give null, not overflow.
    for (const auto& c : cases) {
        const ItemShopData* next = GetNextItemUnlock(shop, c.userLevel);
        if (!c.expected) {
            EXPECT_EQ(next, nullptr) << c.userLevel;
            continue;
        }
        // Addresses are compared, not contents: the result points into the shop that was passed
        // in, so it is valid only while that shop lives and its lists stay unchanged.
        EXPECT_EQ(next, &shop.listShopConfig[static_cast<size_t>(c.expected->first)]
                             .listItem[static_cast<size_t>(c.expected->second)])
            << c.userLevel;
    }
    EXPECT_EQ(GetNextItemUnlock(ShopConfig{}, 0), nullptr);
}

TEST_F(ShopDataTest, LoaderReadsTheGivenContentAndNamesAMissingFile) {
    const fs::path root = ScratchContent();
    ASSERT_FALSE(root.empty());

    {
        engine::LogCapture log;
        const ShopConfig shop = LoadShopConfig(engine::Resources(root));
        ExpectIndexable(shop, "missing file");
        // A missing file gives the same complaint as broken JSON and the same indexable shop, so
        // the caller needs no separate path for it.
        EXPECT_TRUE(Said(log, "is not valid JSON"));
    }
    fs::create_directories(root / "Data");
    // The changed name exists in the scratch folder alone; reading it back shows that the loader
    // used the root it was given and not the shipped content.
    std::ofstream(root / FILE_NAME) << Edited([](json& d) { Item(d, 0, 1)["itemName"] = "Nemo"; });
    {
        engine::LogCapture log;
        const ShopConfig shop = LoadShopConfig(engine::Resources(root));
        EXPECT_EQ(Complaints(log), 0u);
        EXPECT_EQ(shop.listShopConfig[0].listItem[1].itemName, "Nemo");
    }
}

}  // namespace
