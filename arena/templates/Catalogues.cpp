/*
 * Fills the template lists that the game indexes by item number. LoadAll clears the old content,
 * makes a new inactive holder and builds the templates from their descriptors beneath it, while
 * the picture lists are read in separate passes over the same folders. Position is the key
 * throughout, so an unreadable descriptor still takes its place in a list. _loaded turns true only
 * once the last template is built.
 */
#include "arena/templates/Catalogues.h"

#include <nlohmann/json.hpp>

#include "arena/templates/HazardTemplates.h"
#include "arena/templates/Templates.h"
#include "core/GameLog.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

using engine::Log;

namespace {

constexpr int WEAPON_FAMILIES = 20;
constexpr int WEAPON_LEVELS = 3;

// Every descriptor of a folder, in item order; a broken one still gives a (default) template so
// the numbers after it stay right.
template <class Build>
Catalogues::TemplateList LoadFolder(const char* folder, engine::GameObject* holder, Build build) {
    // The index in this list is the item number, so the order in which the resources list the
    // folder decides the numbering. An unreadable second file still yields entry 1, and the third
    // file stays entry 2.
    Catalogues::TemplateList out;
    for (const engine::ResourceEntry& e : engine::Resources::Current().LoadAll(folder, {".json"})) {
        std::optional<nlohmann::json> d = Templates::ReadDescriptor(e.resourcePath);
        out.emplace_back(build(d ? *d : nlohmann::json::object(), holder, e.resourcePath));
    }
    return out;
}

// A missing key, a value that is not text and a descriptor that is not an object all give an empty
// text, without a log line.
std::string StringField(const nlohmann::json& d, const char* key) {
    auto it = d.find(key);
    return (it != d.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace

engine::GameObject* Catalogues::Holder() {
    if (!_holder) {
        engine::GameObject* h = engine::Engine::Current().CreateGameObject("Templates", GetGameObject());
        h->SetActive(false);  // templates never run; their copies do
        _holder = h;
    }
    return _holder.Get();
}

void Catalogues::Clear() {
    // The templates are children of the holder and go with it. Resetting the reference makes the
    // next Holder call create a new one instead of building under the object being destroyed.
    if (_holder) engine::Destroy(_holder.Get());
    _holder.Reset();
    _playerModels.clear();
    _bossModels.clear();
    _weapons.clear();
    _trailModels.clear();
    _fishSmalls.clear();
    _prefFishHead.Reset();
    _bloodParticle.Reset();
    _indicator.Reset();
    _weaponSprites.clear();
    _fishSprites.clear();
    _trailThumbnail.clear();
    _loaded = false;
}

void Catalogues::LoadAll() {
    Clear();
    engine::GameObject* holder = Holder();

    for (int f = 0; f < WEAPON_FAMILIES; ++f) {
        std::vector<std::string> pictures;
        for (const auto& e :
             engine::Resources::Current().LoadAll("Sprites/Weapons/" + std::to_string(f), {".svg", ".png"}))
            pictures.push_back(e.resourcePath);
        // Pushed even when the folder holds no pictures, so the index stays equal to the family
        // number.
        _weaponSprites.push_back(std::move(pictures));
    }
    Log::Info("Load Weapon sprite done " + std::to_string(_weaponSprites.size()));

    _weapons.clear();
    for (int f = 0; f < WEAPON_FAMILIES; ++f) {
        TemplateList family;
        const std::string folder = "Models/Weapons/" + std::to_string(f);
        const auto entries = engine::Resources::Current().LoadAll(folder, {".json"});
        // Levels are read by fixed path, such as Models/Weapons/4/2, not from the listing, so a
        // missing level 1 cannot move level 2 into its slot. The listing serves only the warning
        // below.
        for (int level = 0; level < WEAPON_LEVELS; ++level) {
            const std::string path = folder + "/" + std::to_string(level);
            std::optional<nlohmann::json> d = Templates::ReadDescriptor(path);
            family.emplace_back(Templates::BuildWeapon(d ? *d : nlohmann::json::object(), holder, path));
        }
        if (entries.empty()) GameLog::Warning("Weapon family " + std::to_string(f) + " has no descriptors");
        _weapons.push_back(std::move(family));
    }
    Log::Info("Load Weapon model done " + std::to_string(_weapons.size()));

    for (const auto& e : engine::Resources::Current().LoadAll("Models/Fishes", {".json"})) {
        std::optional<nlohmann::json> d = Templates::ReadDescriptor(e.resourcePath);
        // One entry per descriptor, matching _playerModels by index because both passes walk the
        // same folder.
        _fishSprites.push_back(d ? StringField(*d, "sprite") : std::string());
    }
    Log::Info("Load fish sprite done");
    _playerModels = LoadFolder("Models/Fishes", holder, Templates::BuildFishModel);
    Log::Info("Load player model done");
    // Followers are built by the food and followers part, which knows their component.
    HazardTemplates::LoadFishSmalls(*this);
    _bossModels = LoadFolder("Models/Boss", holder, Templates::BuildFishModel);
    Log::Info("Load boss model done");
    _trailModels = LoadFolder("Models/Trails", holder, Templates::BuildTrail);
    Log::Info("Load trail model done");
    for (const auto& e : engine::Resources::Current().LoadAll("Models/Trails", {".json"})) {
        std::optional<nlohmann::json> d = Templates::ReadDescriptor(e.resourcePath);
        _trailThumbnail.push_back(d ? StringField(*d, "thumbnail") : std::string());
    }
    Log::Info("Load trail thumbnail done");

    auto single = [&](const char* path, auto build) {
        std::optional<nlohmann::json> d = Templates::ReadDescriptor(path);
        return engine::Ref<engine::GameObject>(build(d ? *d : nlohmann::json::object(), holder, path));
    };
    _prefFishHead = single("Models/Effects/fish_head", Templates::BuildFishHead);
    _bloodParticle = single("Models/Effects/blood", Templates::BuildBlood);
    _indicator = single("Models/Effects/indicator", Templates::BuildIndicator);
    _loaded = true;
}
