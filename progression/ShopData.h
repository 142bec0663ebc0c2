#pragma once
// The shop catalogue: fish skins, weapon families and trails, read once from the shipped JSON table.
//
// Whatever the file holds, the reader gives a table callers can index without checks: three
// sections in ITEM_SHOP_TYPE order, each exactly as long as that kind's ownership string (20 fish,
// 20 weapon families, 13 trails), and the record at position p has itemIndex p and the section's
// itemType. An item the file does not give in a usable record becomes a locked placeholder, and a
// record whose level or reservation is missing or unusable is locked, so a broken file never hands
// items out; any other bad field takes its default. Everything the reader had to change is logged,
// naming the file and the field.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/resources.h"

struct ItemShopData {
    int32_t itemIndex = 0;  // position in its section and in the ownership string
    int32_t itemType = 0;   // Config::ITEM_SHOP_TYPE
    int32_t levelRequire = 0;
    bool isLock = false;  // reserved: no level unlocks it (leaderboard, challenge, wheel)
    std::string itemName;
    std::string itemInfo;

    friend bool operator==(const ItemShopData&, const ItemShopData&) = default;
};

struct ListSectionShop {
    std::vector<ItemShopData> listItem;

    friend bool operator==(const ListSectionShop&, const ListSectionShop&) = default;
};

struct ShopConfig {
    std::vector<ListSectionShop> listShopConfig;  // fish, weapons, trails

    friend bool operator==(const ShopConfig&, const ShopConfig&) = default;
};

// Resource path of the shipped table (content/Data/ShopConfig.json).
inline constexpr const char* SHOP_CONFIG_PATH = "Data/ShopConfig";
inline constexpr int SHOP_SECTION_COUNT = 3;
// Items per section: the lengths of the default ownership strings.
inline constexpr std::array<int, SHOP_SECTION_COUNT> SHOP_SECTION_SIZE = {20, 20, 13};

// Reads the catalogue text; `source` names the file in log lines.
ShopConfig ParseShopConfig(std::string_view text, std::string_view source);
// Reads SHOP_CONFIG_PATH from the given content (a missing file gives the placeholder table, logged).
ShopConfig LoadShopConfig(const engine::Resources& resources = engine::Resources::Current());

// The record a level-up to userLevel + 1 unlocks: the first, sections in order and then table
// order, whose levelRequire is userLevel + 1. Null when that level carries no item (a map opens).
const ItemShopData* GetNextItemUnlock(const ShopConfig& config, int userLevel);
