/*
 * Holds the table of heads needed per level and the event texts of the shop sections.
 */
#include "core/Config.h"

const std::vector<int>& Config::LEVEL_REQUIRED() {
    // Built on the first call and shared by reference afterwards; level 0 needs 5 heads and level
    // 36, the last index, needs 55.
    static const std::vector<int> TABLE = {
        5,  7,  9,  12, 15, 15, 18, 18, 20, 22,  // levels 0-9
        25, 28, 30, 33, 35, 38, 40, 42, 45, 42,  // levels 10-19
        45, 40, 45, 40, 45, 45, 45, 45, 45, 45,  // levels 20-29
        45, 45, 45, 50, 50, 50, 55,              // levels 30-36
    };
    return TABLE;
}

const char* Config::ItemShopTypeName(ITEM_SHOP_TYPE type) {
    switch (type) {
        case ITEM_SHOP_TYPE::FISH:
            return "FISH";
        case ITEM_SHOP_TYPE::WEAPON:
            return "WEAPON";
        case ITEM_SHOP_TYPE::TRAIL:
            return "TRAIL";
    }
    return "";
}
