/*
 * Gives each test its own engine and preference store, fills the catalogues with small templates,
 * and offers helpers that put fish into that world and advance it. SetUp builds in dependency
 * order: engine and scene, preferences and content root, layers, then catalogues. A test then
 * makes fish with MakeBot or MakePlayerFish, moves time on with Tick and inspects the result,
 * including the sounds from the audio system all tests share. ArenaSceneFixture adds the full
 * arena scene on top, so its tests start from a ready arena and player.
 */
#pragma once
// A headless arena for the fish tests: a fresh engine with a fixed seed, an in-memory profile,
// silent audio, the physics layers, and small catalogues built from descriptors written here (so a
// test never depends on the shipped numbers unless it says so).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/Layers.h"
#include "arena/bots/EnemyController.h"
#include "arena/bots/SensorController.h"
#include "arena/fish/FishHead.h"
#include "arena/fish/Player.h"
#include "arena/fish/PlayerController.h"
#include "arena/fish/PlayerModel.h"
#include "arena/fish/Trail.h"
#include "arena/fish/Weapon.h"
#include "arena/hud/CameraFollow.h"
#include "arena/hud/ItemPlayerInfo.h"
#include "arena/match/ArenaScene.h"
#include "arena/templates/Catalogues.h"
#include "arena/templates/Templates.h"
#include "core/EventManager.h"
#include "core/PlayerInfo.h"
#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "shell/SFXManager.h"
#include "tests/support/Command.h"

namespace arena_test {

using test_support::CommandOutput;

constexpr float FRAME = 1.0f / 60.0f;

// One silent audio system for the whole run: sounds are synthesized once, tests read its history.
inline engine::AudioSystem& SharedAudio() {
    // A static inside an inline function is one object for the whole program, even when several
    // test sources include this header. It outlives each test's engine, so SetUp has to clear what
    // the previous test left in it.
    static engine::AudioSystem audio(engine::AudioBackendKind::Silent);
    return audio;
}

// Clip names in the order the history holds them, from its last clearing on; SetUp clears it, so a
// test sees its own sounds.
inline std::vector<std::string> SoundsPlayed() {
    std::vector<std::string> out;
    for (const auto& p : SharedAudio().Silent()->History()) out.push_back(p.clip);
    return out;
}

inline nlohmann::json FishDescriptor(const std::string& name) {
    // In nlohmann's brace syntax a list made up only of pairs that start with a string becomes an
    // object, and any other list an array. So "slots" is an object here while "size" is an array
    // of two numbers. The empty tuning is spelled out as object() because bare braces would give
    // null.
    return {{"name", name},
            {"size", {1.5, 0.8}},
            {"collider", {{"shape", "box"}, {"size", {1.2, 0.6}}}},
            {"slots", {{"weapon", {0.7, 0}}, {"trail", {-0.75, 0}}, {"crown", {0, 0.7}}}},
            {"crownSprites", {"crown/first", "crown/second", "crown/third"}},
            {"shield", {{"radius", 0.9}}},
            {"tuning", nlohmann::json::object()}};
}

// Family and level are the only values that vary; every weapon built from this has the same size
// and collider, so a test can compare families without geometry getting in the way.
inline nlohmann::json WeaponDescriptor(int family, int level) {
    return {
        {"family", family},
        {"level", level},
        {"size", {1.6, 0.25}},
        {"mount", {0, 0}},
        {"headLayout", {0.4, 0}},
        {"maxLayoutY", 1.8},
        {"maxChild", 3},
        {"defDistance", 1},
        {"collider", {{"shape", "box"}, {"size", {1.4, 0.2}}, {"offset", {0.9, 0}}, {"isTrigger", true}}}};
}

class ArenaFixture : public ::testing::Test {
protected:
    // BuildCatalogues makes this many weapon families and skins, so valid ids run from 0 to 5 and
    // from 0 to 3.
    static constexpr int FAMILIES = 6;
    static constexpr int SKINS = 4;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        _engine = std::make_unique<engine::Engine>(1234u);
        _engine->CreateScene("Arena");
        // A new in-memory store means no test sees a value saved by an earlier one or touches a
        // real profile.
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        // Nothing advances this system's clock, so voices never end by themselves: free every channel.
        SharedAudio().StopAll();
        SharedAudio().Silent()->ClearHistory();
        Layers::Setup(_engine->Physics());
        BuildCatalogues();
        SFXManager::Instance();
        // Cleared a second time so that anything played while the catalogues and the sound manager
        // were set up does not show in SoundsPlayed.
        SharedAudio().Silent()->ClearHistory();
    }

    void TearDown() override {
        // The time scale is set through a static call and not through _engine, so a test that
        // slowed or stopped time must not pass that on.
        engine::Time::SetTimeScale(1);
        _engine.reset();
        // Replaced only after the engine is gone, so objects that touch preferences while being
        // destroyed still find this test's store.
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    }

    // Positions in these lists are the ids the helpers use: _weapons[f][l] is family f at level l,
    // with levels 0 to 2, which makes 18 weapon templates. The templates are created under the
    // catalogues' holder and are meant to be copied, as MakeBot does.
    void BuildCatalogues() {
        Catalogues* cat = Catalogues::Instance();
        engine::GameObject* holder = cat->Holder();
        for (int s = 0; s < SKINS; ++s)
            cat->_playerModels.emplace_back(
                Templates::BuildFishModel(FishDescriptor("skin" + std::to_string(s)), holder, "test"));
        nlohmann::json boss = FishDescriptor("boss");
        // The only way the boss descriptor differs from a skin's, apart from its name.
        boss["tuning"] = {{"favorWeapon", 2}};
        cat->_bossModels.emplace_back(Templates::BuildFishModel(boss, holder, "test"));
        for (int f = 0; f < FAMILIES; ++f) {
            Catalogues::TemplateList family;
            for (int l = 0; l < 3; ++l)
                family.emplace_back(Templates::BuildWeapon(WeaponDescriptor(f, l), holder, "test"));
            cat->_weapons.push_back(family);
        }
        // Trail 0 is the particle kind, which MakeBot puts on its fish; trail 1 is the ribbon.
        cat->_trailModels.emplace_back(Templates::BuildTrail({{"name", "sparks"},
                                                              {"kind", "particles"},
                                                              {"isParticle", true},
                                                              {"normal", {{"emissionRate", 10}}},
                                                              {"boost", {{"emissionRate", 30}}}},
                                                             holder, "test"));
        cat->_trailModels.emplace_back(Templates::BuildTrail(
            {{"name", "ribbon"}, {"kind", "ribbon"}, {"isParticle", false}, {"ribbon", {{"lifetime", 0.4}}}},
            holder, "test"));
        nlohmann::json heads = {{"sprites", nlohmann::json::array()}};
        // One head sprite for each skin, "head/0" to "head/3", so both lists can be indexed alike.
        for (int s = 0; s < SKINS; ++s) heads["sprites"].push_back("head/" + std::to_string(s));
        cat->_prefFishHead = Templates::BuildFishHead(heads, holder, "test");
        cat->_bloodParticle = Templates::BuildBlood(nlohmann::json::object(), holder, "test");
        cat->_indicator =
            Templates::BuildIndicator({{"sprites", {"arrow/fish", "arrow/danger"}}}, holder, "test");
    }

    // Steps at 60 frames a second, matching FRAME: Tick(30) covers half a second.
    void Tick(int frames = 1) { _engine->RunFrames(frames, 60.0f); }

    static PlayerInfoPtr Info(const std::string& name, int level = 0) {
        auto info = std::make_shared<PlayerInfo>();
        info->name = name;
        info->imgPath = "Sprites/Flags/DEF";
        info->level = level;
        return info;
    }

    // A bot fish from the game's own bot template (controller, senses, name tag), wearing skin 0 (or
    // boss 0) with the weapon family given and trail 0 in place of the template's stand-in model.
    Player* MakeBot(const std::string& name, engine::Vec2 at = {}, int weaponId = 0, bool isBoss = false) {
        engine::GameObject* obj = BuildBotTemplate(nullptr, isBoss);
        obj->SetName(name);
        obj->GetTransform().SetPosition({at.x, at.y, 0});
        auto* ctrl = obj->GetComponent<EnemyController>();
        auto* player = obj->GetComponent<Player>();
        player->_controller = ctrl;
        // Switched off as well as destroyed, so the old model takes no part for as long as it
        // still exists.
        if (PlayerModel* standIn = ctrl->_model.Get()) {
            standIn->GetGameObject()->SetActive(false);
            engine::Destroy(standIn->GetGameObject());
        }
        Catalogues* cat = Catalogues::Instance();
        engine::GameObject* tpl = isBoss ? cat->_bossModels[0].Get() : cat->_playerModels[0].Get();
        // Copied from the catalogue and parented to the bot, which leaves the template untouched
        // for the next fish.
        auto* model = engine::Instantiate(*tpl, obj)->GetComponent<PlayerModel>();
        // The controller is pointed at the new model before that is initialised, so it no longer
        // refers to the one being destroyed.
        ctrl->_model = model;
        model->InitPlayerModel(player, weaponId, 0);
        return player;
    }

    // The player's fish, steered afresh (model of the profile's selections, shield on).
    Player* MakePlayerFish(bool init = true) {
        engine::GameObject* obj = Templates::BuildPlayerFish(nullptr, 5, 8);
        Player* p = obj->GetComponent<Player>();
        // Registered even when init is false, and before the set-up calls, so code that asks the
        // manager for the player finds this fish.
        ArenaManager::Instance()->_player = p;
        // With false the fish has no player info and its controls are not started, for tests that
        // make those calls themselves.
        if (init) {
            p->SetPlayerInfo(Info("Me"), false);
            p->_pController->InitControl(false, false);
        }
        return p;
    }

    std::unique_ptr<engine::Engine> _engine;
    // Constructed before SetUp and destroyed after TearDown, so it is alive for everything logged
    // in between.
    engine::LogCapture _log;
};

// The whole arena scene, idle until a match is started on its orchestrator.
class ArenaSceneFixture : public ArenaFixture {
protected:
    void SetUp() override {
        // The base part comes first because the scene is built into its engine and needs its
        // catalogues.
        ArenaFixture::SetUp();
        ArenaSceneOptions options;
        options.match = true;
        const ArenaSceneObjects scene = BuildArenaScene(*_engine, options);
        _arena = scene._arena;
        _me = scene._player;
    }

    // Both point into the scene built in SetUp and must not be used once TearDown has reset the
    // engine.
    ArenaManager* _arena = nullptr;
    Player* _me = nullptr;
};

}  // namespace arena_test
