/*
 * Reads picture paths and fish skeletons out of the content folder's descriptors and answers the
 * lookups from one cache. The lookups go through Current(), which reads the fish, trail and map
 * lists again once the resources' root has changed. Weapon pictures are looked up on first request
 * and kept in the same cache. An item number is a position in the order LoadAll returned the
 * entries, so an unreadable descriptor still takes up its place, with an empty picture.
 */
#include "progression/ItemPictures.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "arena/templates/DescriptorReader.h"
#include "arena/templates/Templates.h"
#include "core/Config.h"
#include "engine/resources/resources.h"
#include "progression/ShopData.h"

namespace ItemPictures {

namespace {

using DescriptorReading::Reader;
using engine::Vec2;

constexpr float PIXELS_PER_UNIT = 100.0f;

// Everything read from one content folder; read again when the game points at another one.
struct Cache {
    // The resource root the lists were read from; empty until the first read.
    std::string root;
    // Runs parallel to skeletons: the same index is the same fish skin.
    std::vector<std::string> fish;
    std::vector<std::string> trails;
    std::vector<std::string> maps;
    std::vector<FishSkeleton> skeletons;
    // Keyed by family and level; an empty string records that there is no picture.
    std::map<std::pair<int, int>, std::string> weapons;
};

// Gives an empty string when the key is missing or its value is not a string.
std::string Field(const nlohmann::json& d, const char* key) {
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Descriptors measure in world units and the preview in pixels, so lengths are multiplied by 100
// while angles and seconds are not. A descriptor without a size gives 2 x 100 = 200 pixels each
// way, and the default weapon slot lands at x = 90.
FishSkeleton ReadSkeleton(const nlohmann::json& d, const std::string& source) {
    const Reader r(d, source);
    FishSkeleton s;
    s.picture = r.Str("sprite");
    s.size = r.Vec("size", {2, 2}) * PIXELS_PER_UNIT;
    s.weaponSlot = r.Sub("slots").Vec("weapon", {0.9f, 0}) * PIXELS_PER_UNIT;
    s.swimCycle = r.Num("swimCycle", 1.8f);
    const Reader parts = r.Sub("parts");
    // This order becomes the back-to-front order of the parts.
    for (const char* name : {"tail", "body", "fin"}) {
        const Reader p = parts.Sub(name);
        const std::string sprite = p.Str("sprite");
        // A part without an existing sprite is left out. If none remain, parts is empty and the
        // whole picture stands in for them.
        if (sprite.empty() || !engine::Resources::Current().Exists(sprite)) continue;
        const std::string_view n(name);
        const float swing = p.Num("swingDegrees", n == "tail" ? 18.0f : n == "fin" ? 16.0f : 2.0f);
        s.parts.push_back({name, sprite, p.Vec("pivot", {0, 0}) * PIXELS_PER_UNIT,
                           p.Vec("offset", {0, 0}) * PIXELS_PER_UNIT, p.Vec("size", {1, 1}) * PIXELS_PER_UNIT,
                           swing});
    }
    return s;
}

// Returns the one shared cache, which is refilled in place. After a change of root, references to
// elements taken from it earlier are no longer valid.
Cache& Current() {
    static Cache cache;
    const engine::Resources& res = engine::Resources::Current();
    const std::string root = res.Root().string();
    // A fresh cache has an empty root, which would match an empty resource root and pass for
    // filled; the second test prevents that.
    if (cache.root == root && !cache.root.empty()) return cache;
    cache = Cache{};
    cache.root = root;
    for (const engine::ResourceEntry& e : res.LoadAll("Models/Fishes", {".json"})) {
        std::optional<nlohmann::json> d = Templates::ReadDescriptor(e.resourcePath);
        // An unreadable descriptor counts as an empty object, so both lists still grow by one and
        // later skins keep their numbers.
        const nlohmann::json desc = d ? *d : nlohmann::json::object();
        cache.fish.push_back(Field(desc, "sprite"));
        cache.skeletons.push_back(ReadSkeleton(desc, e.resourcePath));
    }
    for (const engine::ResourceEntry& e : res.LoadAll("Models/Trails", {".json"})) {
        std::optional<nlohmann::json> d = Templates::ReadDescriptor(e.resourcePath);
        cache.trails.push_back(d ? Field(*d, "thumbnail") : std::string());
    }
    for (const engine::ResourceEntry& e : res.LoadAll("Sprites/Maps/Thumbs")) {
        // Folders are skipped so that they do not use up a map number.
        if (!e.isFolder) cache.maps.push_back(e.resourcePath);
    }
    return cache;
}

// An index outside the list, such as -1, gives the shared empty string, so the returned reference
// is valid in that case too.
const std::string& At(const std::vector<std::string>& list, int index) {
    static const std::string none;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : none;
}

}  // namespace

int FishCount() {
    return static_cast<int>(Current().fish.size());
}

int TrailCount() {
    return static_cast<int>(Current().trails.size());
}

int MapCount() {
    return static_cast<int>(Current().maps.size());
}

std::string FishPicture(int fish) {
    return At(Current().fish, fish);
}

// Misses are stored like hits, so the resources are asked about a given family and level once per
// cache. A negative number gives an empty string without a lookup.
std::string WeaponPicture(int family, int level) {
    Cache& c = Current();
    const auto key = std::make_pair(family, level);
    auto it = c.weapons.find(key);
    if (it != c.weapons.end()) return it->second;
    std::string sprite;
    const std::string path = "Models/Weapons/" + std::to_string(family) + "/" + std::to_string(level);
    if (family >= 0 && level >= 0 && engine::Resources::Current().Exists(path))
        if (std::optional<nlohmann::json> d = Templates::ReadDescriptor(path)) sprite = Field(*d, "sprite");
    c.weapons.emplace(key, sprite);
    return sprite;
}

std::string TrailPicture(int trail) {
    return At(Current().trails, trail);
}

std::string MapPicture(int map) {
    return At(Current().maps, map);
}

std::string PictureOf(const ItemShopData& item) {
    switch (item.itemType) {
        case Config::ITEM_SHOP_TYPE::FISH:
            return FishPicture(item.itemIndex);
        case Config::ITEM_SHOP_TYPE::WEAPON:
            return WeaponPicture(item.itemIndex, 0);
        default:
            return TrailPicture(item.itemIndex);
    }
}

bool IsTurnedArt(const ItemShopData& item) {
    return item.itemType != Config::ITEM_SHOP_TYPE::TRAIL;
}

const std::vector<FishSkeleton>& FishSkeletons() {
    return Current().skeletons;
}

}  // namespace ItemPictures
