// One template descriptor through the catalogue loader and a few frames of play.
#include "fuzz/entries/support.h"

namespace fuzz {

using namespace detail;

// Returns an empty string when the checks held, otherwise the joined complaints. One text plays
// the part of fish, boss, trail, weapon and effect descriptor at once.
std::string TemplateDescriptor(std::string_view input) {
    Problems p;
    const fs::path& root = TemplatesRoot();
    // The sandbox makes this folder the current content root, so it has to exist before the
    // descriptor and the catalogues are read by their relative paths.
    Sandbox box(root);
    engine::Engine& e = box.Engine();
    Layers::Setup(e.Physics());

    // The descriptor stands in for one file of every catalogue folder, and the boot step's loader
    // reads them all (the rest of the weapon families are missing and get defaults).
    for (const char* file :
         {"Models/Fishes/00_fuzz.json", "Models/Boss/00_fuzz.json", "Models/Trails/00_fuzz.json",
          "Models/Weapons/0/0.json", "Models/Weapons/0/1.json", "Models/Weapons/0/2.json",
          "Models/Effects/fish_head.json", "Models/Effects/blood.json", "Models/Effects/indicator.json"})
        WriteFile(root / file, input);
    const std::optional<json> read = Templates::ReadDescriptor("Models/Fishes/00_fuzz");
    p.Check(!read || read->is_object(), "a descriptor that is not an object was accepted");

    Catalogues* cat = Catalogues::Instance();
    cat->LoadAll();
    p.Check(cat->IsLoaded(), "the catalogues did not load");
    p.Check(cat->_playerModels.size() == 1 && cat->_bossModels.size() == 1 && cat->_trailModels.size() == 1 &&
                cat->_fishSprites.size() == 1 && cat->_trailThumbnail.size() == 1,
            "one descriptor per folder did not give one template each");
    p.Check(cat->_weapons.size() == 20, "weapon families: " + std::to_string(cat->_weapons.size()));
    // Files are written for family 0 alone, so the other nineteen families pass this test only
    // through the defaults the loader puts in.
    for (const Catalogues::TemplateList& family : cat->_weapons)
        p.Check(family.size() == 3 &&
                    std::all_of(family.begin(), family.end(), [](const auto& w) { return bool(w); }),
                "a weapon family lacks a level");
    const bool complete = !cat->_playerModels.empty() && cat->_playerModels[0] && !cat->_bossModels.empty() &&
                          cat->_bossModels[0] && cat->_prefFishHead && cat->_bloodParticle && cat->_indicator;
    p.Check(complete, "a builder gave no template");
    // What follows dereferences these templates without further tests, so an incomplete set ends
    // the run here with the complaint just recorded.
    if (!complete) return p.Take();
    e.RunFrames(1);

    // A bot and a boss wearing it, as the match seats them.
    for (bool isBoss : {false, true}) {
        engine::GameObject* obj = e.CreateGameObject(isBoss ? "Boss" : "Bot");
        auto* body = obj->AddComponent<engine::Rigidbody2D>();
        auto* sensor = obj->AddComponent<SensorController>();
        auto* ctrl = obj->AddComponent<EnemyController>();
        auto* player = obj->AddComponent<Player>();
        player->_isBoss = isBoss;
        // The body, sensor, controller, player and name tag are linked by hand, before the model
        // is given its player below.
        ctrl->_rigidbody = body;
        ctrl->_sensor = sensor;
        ctrl->_player = player;
        player->_controller = ctrl;
        player->_itemPlayerInfo = Templates::BuildNameTag(obj, isBoss)->GetComponent<ItemPlayerInfo>();
        engine::GameObject* tpl = isBoss ? cat->_bossModels[0].Get() : cat->_playerModels[0].Get();
        auto* model = engine::Instantiate(*tpl, obj)->GetComponent<PlayerModel>();
        if (!model) {
            p.Check(false, "the fish template has no PlayerModel");
            // The boss still gets its turn when the bot's template fails, since just this round is
            // skipped.
            continue;
        }
        ctrl->_model = model;
        model->InitPlayerModel(player, 0, 0);
        e.RunFrames(1);
        // Twelve rounds go through head kinds 0 to 2 four times and ranks 0 to 3 three times, flip
        // the trail on and off, and turn the model up to 11 * 47 = 517 degrees, past a full
        // circle. Frames run after rounds 2, 5, 8 and 11, so several changes pile up between
        // updates.
        for (int i = 0; i < 12; ++i) {
            model->AddFishHead(i % 3);
            model->IncreaseModelLevel();
            model->UpdateModelRotation(static_cast<float>(i * 47));
            model->ToggleTrail(i % 2 == 0);
            model->UpdateModelRank(i % 4);
            if (i % 3 == 2) e.RunFrames(1);
        }
        model->ToggleAnimTimeScale(0.15f);
        e.RunFrames(2);
        // Samples levels 0, 8, 16, 24, 32 and 40; a zero, negative, infinite or NaN scale fails.
        for (int level = 0; level <= 40; level += 8) {
            const float s = model->ScaleForLevel(level);
            p.Check(std::isfinite(s) && s > 0,
                    "scale for level " + std::to_string(level) + " is " + std::to_string(s));
        }
    }

    // The effects as the arena plays them.
    engine::Instantiate(*cat->_bloodParticle.Get(), nullptr);
    engine::GameObject* arrow = engine::Instantiate(*cat->_indicator.Get(), nullptr);
    if (auto* ind = arrow->GetComponent<Indicator>()) ind->SetInfoIndicator(1);
    e.RunFrames(2);
    return p.Take();
}

}  // namespace fuzz
