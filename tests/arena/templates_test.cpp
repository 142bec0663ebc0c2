// The factories and catalogues built from content/Models, a bad descriptor's safe outcome, and the
// arena scene built and run headless.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "arena/hud/Indicator.h"
#include "arena/match/ArenaBorder.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Timer.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "tests/arena/arena_fixture.h"
#include "tests/support/TempFolder.h"

using namespace arena_test;
namespace fs = std::filesystem;

namespace {

// Tests that need the shipped content call LoadShipped first and then read the Catalogues
// singleton. The others hand a descriptor straight to Templates, point the resources at a scratch
// folder, or build the whole arena scene themselves.
class TemplatesTest : public ArenaFixture {
protected:
    // Ticks once after loading, so the checks see the templates after a frame has run. The check
    // that the holder is still inactive depends on this.
    void LoadShipped() {
        Catalogues::Instance()->LoadAll();
        Tick();
    }
};

TEST_F(TemplatesTest, ShippedCataloguesLoadInItemOrder) {
    LoadShipped();
    Catalogues* cat = Catalogues::Instance();
    ASSERT_EQ(cat->_weapons.size(), 20u);
    // Each name carries both indices, so _weapons[7][2] must be "Weapon_7_2"; swapped levels or a
    // gap show up as a wrong name. The inner size is asserted because the next loop indexes up to
    // 2.
    for (size_t f = 0; f < cat->_weapons.size(); ++f) {
        ASSERT_EQ(cat->_weapons[f].size(), 3u);
        for (size_t l = 0; l < 3; ++l)
            EXPECT_EQ(cat->_weapons[f][l]->Name(), "Weapon_" + std::to_string(f) + "_" + std::to_string(l));
    }
    ASSERT_EQ(cat->_playerModels.size(), 20u);
    // A model's index is the number its file name starts with: 07_lanternfish.json lands at 7.
    // Renumbering the files moves the fish to other indices.
    EXPECT_EQ(cat->_playerModels[7]->Name(), "lanternfish");
    EXPECT_EQ(cat->_playerModels[19]->Name(), "anglerfish");
    EXPECT_EQ(cat->_bossModels.size(), 4u);
    EXPECT_EQ(cat->_trailModels.size(), 13u);
    EXPECT_EQ(cat->_fishSprites.size(), 20u);
    EXPECT_EQ(cat->_trailThumbnail.size(), 13u);
    ASSERT_TRUE(cat->_prefFishHead);
    EXPECT_EQ(cat->_prefFishHead->GetComponent<FishHead>()->_listHead.size(), 20u);
    EXPECT_TRUE(cat->_bloodParticle);
    EXPECT_TRUE(cat->_indicator);
    EXPECT_TRUE(_log.Contains("Load Weapon model done 20"));
    EXPECT_FALSE(cat->Holder()->ActiveSelf()) << "templates never run";
}

TEST_F(TemplatesTest, DescriptorValuesReachTheTemplates) {
    LoadShipped();
    Catalogues* cat = Catalogues::Instance();
    // Compared with the files themselves: the content may be retuned, the reading must follow.
    auto tuning = [](const char* path) {
        // The first value() belongs to the optional and throws when the descriptor cannot be read,
        // which fails the test at once. The second is the JSON lookup: a descriptor without
        // "tuning" gives an empty object, so the checks fall back to the defaults they name.
        return Templates::ReadDescriptor(path).value().value("tuning", nlohmann::json::object());
    };
    const nlohmann::json lanternTuning = tuning("Models/Fishes/07_lanternfish");
    PlayerModel* lantern = cat->_playerModels[7]->GetComponent<PlayerModel>();
    // The fallbacks written here and below must equal what the component holds when the file omits
    // the key. Changing such a default in the component means changing it here too.
    EXPECT_FLOAT_EQ(lantern->_animScale, lanternTuning.value("animScale", 1.0f));
    EXPECT_FLOAT_EQ(lantern->_killCoolDownDuration, lanternTuning.value("killCoolDownDuration", 5.0f));
    // The flag follows from whether the key "shieldGain" is present at the top level of the
    // descriptor, whatever value it holds.
    EXPECT_EQ(lantern->_hasSpecialSkill,
              Templates::ReadDescriptor("Models/Fishes/07_lanternfish")->contains("shieldGain"));
    for (size_t i = 0; i < cat->_playerModels.size(); ++i) {
        // Entries and models are paired by position, so this relies on LoadAll listing the files
        // in the same order in which the catalogue was filled.
        const auto entries = engine::Resources::Current().LoadAll("Models/Fishes", {".json"});
        const nlohmann::json t = tuning(entries[i].resourcePath.c_str());
        PlayerModel* m = cat->_playerModels[i]->GetComponent<PlayerModel>();
        EXPECT_EQ(m->_life, t.value("life", 0)) << entries[i].name;
        EXPECT_EQ(m->_fishHeadStart, t.value("fishHeadStart", 0)) << entries[i].name;
    }
    EXPECT_EQ(cat->_bossModels[0]->GetComponent<PlayerModel>()->_favorWeapon,
              tuning("Models/Boss/00_hammerhead").value("favorWeapon", 0));
    EXPECT_EQ(cat->_trailModels[0]->GetComponent<Trail>()->_isParticle,
              Templates::ReadDescriptor("Models/Trails/00_bubbles")->value("isParticle", true));
    // Trails count as particles when the key is absent, so one trail expected to be false shows
    // that the key is really read.
    EXPECT_FALSE(cat->_trailModels[2]->GetComponent<Trail>()->_isParticle) << "the ribbon";

    // The body is found through tag and layer "Model"; the blade lies on "Weapon" as a trigger.
    PlayerModel* model = cat->_playerModels[0]->GetComponent<PlayerModel>();
    EXPECT_TRUE(model->_collider->CompareTag(Layers::TAG_MODEL));
    EXPECT_EQ(model->_collider->GetGameObject()->Layer(), Layers::MODEL);
    Weapon* blade = cat->_weapons[7][2]->GetComponent<Weapon>();
    EXPECT_FLOAT_EQ(blade->_maxLayoutY,
                    Templates::ReadDescriptor("Models/Weapons/7/2")->value("maxLayoutY", 0.0f));
    const auto* trigger = blade->GetComponent<engine::Collider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_EQ(blade->GetGameObject()->Layer(), Layers::WEAPON);
    // Ties the layer's name in the physics world to the constant, so code that looks a layer up by
    // name and code that uses the number agree.
    EXPECT_EQ(_engine->Physics().NameToLayer("Weapon"), Layers::WEAPON);
    EXPECT_FALSE(_engine->Physics().GetLayerCollision(Layers::MODEL, Layers::MODEL));
}

// The one layer table sets the whole matrix in one call: each sensor, pick-up and hazard layer
// meets exactly its own kinds, and the fish's own layers keep their rules.
TEST_F(TemplatesTest, LayerTableMeetsExactlyTheKindsEachLayerIsFor) {
    using namespace Layers;
    // No catalogue is loaded here: the matrix must already be set once the fixture is ready.
    const engine::PhysicsWorld& world = _engine->Physics();
    // These are the layers whose full set of partners is listed in meets. MODEL, WEAPON and
    // DEFAULT are left out because they also meet one another, which the single checks after the
    // loop cover.
    const int quiet[] = {TARGET_SENSOR, DANGER_SENSOR, TERRAIN_SENSOR, ITEM, SUSHI, MAGNET, MONSTER, MINE};
    const std::pair<int, int> meets[] = {
        {TARGET_SENSOR, MODEL}, {DANGER_SENSOR, WEAPON}, {TERRAIN_SENSOR, DEFAULT}, {ITEM, MODEL},
        {SUSHI, MODEL},         {SUSHI, MAGNET},         {MONSTER, MODEL},          {MONSTER, DANGER_SENSOR},
        {MINE, MODEL},          {MINE, WEAPON}};
    // Runs over every layer number the world has, not just the named ones, so a stray pair fails
    // as surely as a lacking one.
    for (int layer : quiet)
        for (int other = 0; other < engine::PhysicsWorld::LAYER_COUNT; ++other) {
            // A pair is listed once but matches both ways round: MAGNET against SUSHI is found
            // through {SUSHI, MAGNET}, while MAGNET against MODEL is not listed and must be off.
            const bool expected = std::any_of(std::begin(meets), std::end(meets), [&](const auto& m) {
                return (m.first == layer && m.second == other) || (m.first == other && m.second == layer);
            });
            EXPECT_EQ(world.GetLayerCollision(layer, other), expected)
                << world.LayerName(layer) << " / " << other;
        }
    EXPECT_FALSE(world.GetLayerCollision(MODEL, MODEL));
    EXPECT_FALSE(world.GetLayerCollision(WEAPON, WEAPON));
    EXPECT_TRUE(world.GetLayerCollision(WEAPON, MODEL));
    EXPECT_TRUE(world.GetLayerCollision(MODEL, DEFAULT));
    EXPECT_EQ(world.NameToLayer("TerrainDetection"), TERRAIN_SENSOR);
    EXPECT_EQ(world.NameToLayer("Mine"), MINE);
    EXPECT_EQ(world.Friction(), WALL_FRICTION);
}

TEST_F(TemplatesTest, BadFieldsKeepTheirDefaultsAndSayWhich) {
    nlohmann::json d = FishDescriptor("odd");
    d["size"] = "big";
    // One good value sits among two bad ones: normalSpeed 7 must still arrive, so a bad field does
    // not discard its whole object. A life of 2.5 is not rounded to 2 or 3 but leaves the default
    // 0.
    d["tuning"] = {{"maxShieldTime", "long"}, {"life", 2.5}, {"normalSpeed", 7}};
    d["collider"] = 12;
    engine::GameObject* tpl =
        Templates::BuildFishModel(d, Catalogues::Instance()->Holder(), "Models/Fishes/odd");
    PlayerModel* m = tpl->GetComponent<PlayerModel>();
    EXPECT_FLOAT_EQ(m->_maxShieldTime, 5);
    EXPECT_EQ(m->_life, 0);
    EXPECT_FLOAT_EQ(m->_normalSpeed, 7);
    // A collider entry of the wrong kind still leaves the model with a collider.
    EXPECT_TRUE(m->_collider);
    EXPECT_TRUE(_log.Contains("Descriptor Models/Fishes/odd: 'size' is not a pair of numbers"));
    EXPECT_TRUE(_log.Contains("'maxShieldTime' is not a number"));
    EXPECT_TRUE(_log.Contains("'life' is not a whole number"));
    EXPECT_TRUE(_log.Contains("'collider' is not an object"));
}

TEST_F(TemplatesTest, BrokenOrMissingFilesStillGiveWorkingTemplates) {
    const test_support::TempFolder scratch("templates");
    const fs::path root = scratch.Path();
    fs::create_directories(root / "Models/Fishes");
    fs::create_directories(root / "Models/Weapons/0");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before LoadAll reads them. The three fish are a good one, one cut off in
    // the middle, and valid JSON of the wrong kind.
    std::ofstream(root / "Models/Fishes/00_good.json") << FishDescriptor("good").dump();
    std::ofstream(root / "Models/Fishes/01_broken.json") << "{ \"name\": ";
    std::ofstream(root / "Models/Fishes/02_list.json") << "[1, 2]";
    std::ofstream(root / "Models/Weapons/0/0.json") << WeaponDescriptor(0, 0).dump();
    engine::Resources::Current().SetRoot(root);
    Catalogues* cat = Catalogues::Instance();
    cat->LoadAll();
    // A bad file still takes its slot. Were it skipped, later fish would move down and a stored
    // selection would mean another skin.
    ASSERT_EQ(cat->_playerModels.size(), 3u) << "numbers keep their place";
    EXPECT_EQ(cat->_playerModels[0]->Name(), "good");
    EXPECT_TRUE(_log.Contains("Models/Fishes/01_broken is not a JSON object"));
    EXPECT_TRUE(_log.Contains("Models/Fishes/02_list is not a JSON object"));
    EXPECT_TRUE(_log.Contains("Models/Weapons/0/1 is missing"));
    // Only level 0 of weapon 0 was written, yet all twenty weapons are there: their number does
    // not come from the folder.
    EXPECT_EQ(cat->_weapons.size(), 20u);
    EXPECT_TRUE(cat->_prefFishHead) << "a default head even without its descriptor";

    // A broken skin still swims: the player can wear it.
    UserData::_selectedFish(1);
    // The selection is set before the fish is made, so that it wears slot 1, the file cut off in
    // the middle. Its model and weapon are checked after three ticks.
    Player* me = MakePlayerFish();
    Tick(3);
    ASSERT_TRUE(me->_pController->_model);
    EXPECT_TRUE(me->_pController->_model->_weapon);
    // Puts the current resources back on the real content before the scratch folder goes out of
    // scope.
    engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
}

// The whole arena, headless, with the null renderer drawing it: the fish swims and the HUD reads.
TEST_F(TemplatesTest, ArenaSceneRunsHeadless) {
    // Locals are destroyed in reverse order, so the event system goes before the renderer it
    // refers to, and the renderer before its device.
    engine::NullRenderDevice device({1280, 720});
    engine::Renderer renderer(*_engine, device);
    engine::Input input(*_engine);
    engine::EventSystem events(*_engine, renderer);
    Catalogues::Instance()->LoadAll();
    ArenaSceneObjects scene = BuildArenaScene(*_engine);
    ASSERT_NE(scene._player, nullptr);
    PlayerController* pc = scene._player->_pController.Get();
    ASSERT_NE(pc, nullptr);
    Timer* timer = ArenaManager::Instance()->_matchTimer.Get();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->_lbTime->GetText(), "01:30");
    EXPECT_EQ(ArenaManager::Instance()->_textKill->GetText(), "0");

    // An injected press counts as held until the matching release, so Up stays down through the
    // boost below as well.
    input.InjectKey(engine::KeyCode::Up, true);
    _engine->RunSeconds(1.0);
    EXPECT_GT(scene._player->GetTransform().Position().y, 3);
    input.InjectKey(engine::KeyCode::Space, true);
    _engine->RunSeconds(0.5);
    EXPECT_TRUE(pc->_isBoost);
    EXPECT_LT(pc->_boostValue, 1);
    input.InjectKey(engine::KeyCode::Space, false);
    input.InjectKey(engine::KeyCode::Up, false);
    _engine->RunSeconds(20);
    // Against the top border: the fish is held in, the camera's place stays inside the border, and
    // the picture shows no more beyond it than the wall drawn there.
    EXPECT_LT(scene._player->GetTransform().Position().y, 24);
    auto* follow = scene._camera->GetComponent<CameraFollow>();
    // The view's top edge is the camera's y plus _camHeight. Place() must keep that edge within
    // 24, while the transform that is drawn goes more than 1 past it and at most REVEAL. The 1e-3
    // allows for float rounding.
    EXPECT_LE(follow->Place().y + follow->_camHeight, 24 + 1e-3);
    EXPECT_GT(follow->GetTransform().Position().y + follow->_camHeight, 24 + 1.0f);
    EXPECT_LE(follow->GetTransform().Position().y + follow->_camHeight, 24 + ArenaBorder::REVEAL + 1e-3);
    EXPECT_LT(ArenaBorder::REVEAL, ArenaBorder::EDGE_LINE);
    // The runs add up to 1 + 0.5 + 20 = 21.5 seconds, which leaves 68.5 of the 90; the label
    // rounds up to 69, shown as 01:09.
    EXPECT_EQ(timer->_lbTime->GetText(), "01:09");  // 21.5 s in
    // The null device still counts draw calls, which is how the test knows the scene was drawn.
    EXPECT_GT(device.GetCounters().textureDraws + device.GetCounters().rectDraws, 0);
    EXPECT_GT(device.GetCounters().textDraws, 0);
}

}  // namespace
