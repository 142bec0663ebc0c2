// The fish model: heads and weapon levels, growth, mirroring by heading, crown, trail, and the
// kill rule on the blade's trigger.
#include <cmath>
#include <set>

#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::Vec2;

namespace {

// Works on real fish made by the fixture and looks at their models and blades. Many tests call the
// model or the blade's trigger handler directly, so a rule can be checked without waiting for
// physics; a later test sends the same kill rule through a physics step.
class PlayerModelTest : public ArenaFixture {
protected:
    PlayerModel* ModelOf(Player* p) {
        // A bot keeps its model under _controller and a human fish under _pController; whichever
        // is set decides.
        return p->_controller ? p->_controller->_model.Get() : p->_pController->_model.Get();
    }

    // Kills routed to a list, as the orchestrator would hear them.
    struct KillLog {
        // The victim comes first and the killer second, in the order the event passes them.
        std::vector<std::pair<Player*, Player*>> kills;
        void On(Player* killed, Player* killer) { kills.emplace_back(killed, killer); }
    };
};

// One head per frame, as kills come: the level marks 3, 5, 10 and the cap of 10 on the last blade.
TEST_F(PlayerModelTest, HeadsLevelTheBladeAtTheFourthAndSixthAndCapAtTen) {
    Player* bot = MakeBot("hunter");
    bot->SetPlayerInfo(Info("hunter"), false);
    PlayerModel* model = ModelOf(bot);
    struct Row {
        int kill, level, headsOnBlade;
    };
    // The blades hold 3, 5 and 10 heads. The head that arrives at a full blade brings the next
    // level and isn't shown on it: kills 1 to 3 fill the first, kill 4 opens the second empty, 5
    // to 9 fill it, 10 opens the last and 11 to 20 fill that. From 21 on the count stays at 10.
    const Row rows[] = {{1, 0, 1},  {2, 0, 2},  {3, 0, 3},   {4, 1, 0},   {5, 1, 1},   {9, 1, 5},
                        {10, 2, 0}, {11, 2, 1}, {20, 2, 10}, {21, 2, 10}, {22, 2, 10}, {30, 2, 10}};
    int kill = 0;
    for (const Row& r : rows) {
        while (kill < r.kill) {
            // The skin ids cycle, so the order of the list can be checked at the end.
            model->AddFishHead(kill % SKINS);
            ++kill;
            // The frame lets a head dropped at the cap really leave; without it the count would
            // still include the one awaiting disposal.
            Tick();
        }
        SCOPED_TRACE("kill " + std::to_string(r.kill));
        EXPECT_EQ(model->_weaponLevel, r.level);
        ASSERT_TRUE(model->_weapon);
        EXPECT_EQ(model->_weapon->HeadCount(), r.headsOnBlade);
        EXPECT_EQ(model->_weapon->GetGameObject()->Name(), "Weapon_0_" + std::to_string(r.level));
        // The list records the heads of all kills, also those lost with an old blade or pushed off
        // at the cap, so it outgrows what the blade shows.
        EXPECT_EQ(static_cast<int>(model->_listHeadIndex.size()), r.kill);
    }
    for (int i = 0; i < kill; ++i) EXPECT_EQ(model->_listHeadIndex[static_cast<size_t>(i)], i % SKINS);
}

// The disposal lands at the end of the frame: within the frame the oldest still holds slot 0 and
// the ten survivors sit in slots 1 to 10.
TEST_F(PlayerModelTest, DisposedHeadKeepsSlotZeroUntilTheFrameEnds) {
    Player* bot = MakeBot("hunter");
    PlayerModel* model = ModelOf(bot);
    // Twenty heads bring the blade to its last level and exactly fill it, so the next one has to
    // push out the oldest.
    for (int i = 0; i < 20; ++i) {
        model->AddFishHead(1);
        Tick();
    }
    ASSERT_EQ(model->_weaponLevel, 2);
    ASSERT_EQ(model->_weapon->HeadCount(), 10);
    model->AddFishHead(2);
    Weapon* w = model->_weapon.Get();
    // No frame has run since the new head came, so the count is the ten that stay plus the one
    // marked for disposal.
    ASSERT_EQ(w->HeadCount(), 11);
    const float spacing = w->HeadSpacing();
    std::vector<engine::GameObject*> heads;
    // The layout's children come in slot order, oldest first; the component check keeps anything
    // else out of the slot numbers.
    for (engine::GameObject* ch : w->_headLayout->Children())
        if (ch->GetComponent<FishHead>()) heads.push_back(ch);
    EXPECT_TRUE(heads[0]->IsDestroyPending());
    for (size_t i = 1; i < heads.size(); ++i) {
        EXPECT_FALSE(heads[i]->IsDestroyPending());
        EXPECT_NEAR(heads[i]->GetTransform().LocalPosition().y,
                    w->MinLayoutY() + static_cast<float>(i) * spacing, 1e-5);
        // The drawing order rises with the slot, from 3 in slot 1 to 12 in slot 10, so a newer
        // head lies over an older one.
        EXPECT_EQ(heads[i]->GetComponent<FishHead>()->_imgHead->GetSortingOrder(), static_cast<int>(i) + 2);
    }
    Tick();
    EXPECT_EQ(w->HeadCount(), 10);
}

TEST_F(PlayerModelTest, HeadSpacingIsRoundedDownBeforeItIsClamped) {
    struct Row {
        float maxLayoutY;
        int maxChild;
        float spacing;
    };
    // The spacing is kept between 0.45 and 1. From 2.14 to 2.15 it jumps from one end to the
    // other: just short of a whole unit rounds down to 0 and is lifted to 0.45. Clamping without
    // rounding would give nearly 1 there. A single slot gets the upper end.
    const Row rows[] = {{1.8f, 3, 0.45f}, {2.14f, 3, 0.45f}, {2.15f, 3, 1.0f},
                        {5.0f, 3, 1.0f},  {1.8f, 1, 1.0f},   {0.15f, 3, 0.45f}};
    Player* bot = MakeBot("b");
    Weapon* w = ModelOf(bot)->_weapon.Get();
    for (const Row& r : rows) {
        w->_maxLayoutY = r.maxLayoutY;
        w->_maxChild = r.maxChild;
        EXPECT_FLOAT_EQ(w->HeadSpacing(), r.spacing)
            << "maxLayoutY " << r.maxLayoutY << " slots " << r.maxChild;
    }
}

TEST_F(PlayerModelTest, MissingHeadLayoutIsLoggedAndTheBladeHoldsTheHeads) {
    Player* bot = MakeBot("b");
    PlayerModel* model = ModelOf(bot);
    Weapon* w = model->_weapon.Get();
    engine::Destroy(w->_headLayout.Get());
    // The layout is gone only after the frame; adding the head before that would still find it.
    Tick();
    model->AddFishHead(0);
    EXPECT_TRUE(_log.Contains("Velquor => Weapon crash. _headLayout null: Weapon_0_0"));
    // The blade's own object takes over as the layout, so the head is still attached and counted.
    EXPECT_EQ(w->_headLayout.Get(), w->GetGameObject());
    EXPECT_EQ(w->HeadCount(), 1);
}

TEST_F(PlayerModelTest, BossCarriesItsFavouriteFamilyAtLevelTwoWhateverIsAsked) {
    // Random (−1), an ordinary family and a high one: none of them may change what a boss carries.
    for (int asked : {-1, 0, 4}) {
        Player* boss = MakeBot("boss" + std::to_string(asked), {}, asked, true);
        PlayerModel* model = ModelOf(boss);
        EXPECT_EQ(model->_weaponLevel, 2);
        // The template for level 0 identifies the family, whatever level the blade is at now.
        EXPECT_EQ(model->_allWeapons[0].Get(), Catalogues::Instance()->_weapons[2][0].Get());
        EXPECT_EQ(model->_weapon->GetGameObject()->Name(), "Weapon_2_2");
    }
}

TEST_F(PlayerModelTest, RandomFamilyNeverPicksTheLastThree) {
    Player* bot = MakeBot("b");
    PlayerModel* model = ModelOf(bot);
    std::set<int> seen;
    const auto& weapons = Catalogues::Instance()->_weapons;
    for (int i = 0; i < 300; ++i) {
        // A family of −1 asks for a random one. The same model is set up again and again, which is
        // cheaper than making 300 bots.
        model->InitPlayerModel(bot, -1, 0);
        for (int f = 0; f < FAMILIES; ++f)
            if (model->_allWeapons[0].Get() == weapons[static_cast<size_t>(f)][0].Get()) seen.insert(f);
    }
    // The sets must be equal, so each allowed family has to turn up as well; 300 draws make
    // missing one practically impossible.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(PlayerModelTest, FamilyOutsideTheCatalogueFallsBackToTheFirst) {
    Player* bot = MakeBot("b", {}, 99);
    // An unknown family still arms the fish, with family 0 at level 0, and the log names the
    // number that was asked for.
    EXPECT_EQ(ModelOf(bot)->_weapon->GetGameObject()->Name(), "Weapon_0_0");
    EXPECT_TRUE(_log.Contains("Weapon family 99 is not in the catalogue"));
}

TEST_F(PlayerModelTest, GrowthFollowsTheLevelFromPointFourToTheCap) {
    struct Row {
        int level;
        float scale;
    };
    // Each level adds 0.0075 to 0.4: level 40 gives 0.7 and 93 gives 1.0975, while 94 would give
    // 1.105 and is held at 1.1. A negative level is held at 0.4.
    const Row rows[] = {{0, 0.4f},  {1, 0.4075f}, {40, 0.7f}, {93, 1.0975f},
                        {94, 1.1f}, {500, 1.1f},  {-5, 0.4f}};
    Player* bot = MakeBot("b");
    // The growth reads the level from the player info, and the name tag is checked too, so the
    // info has to be set first.
    bot->SetPlayerInfo(Info("b"), false);
    PlayerModel* model = ModelOf(bot);
    for (const Row& r : rows) {
        // The level is written directly, so nothing changes until the update below applies it. At
        // scale 0.7 the tag sits at 9 + 0.3 / 0.7 × 7 = 12.
        bot->_playerInfo->level = r.level;
        model->UpdateModelLevel();
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_NEAR(model->GetTransform().LocalScale().x, r.scale, 1e-5);
        EXPECT_NEAR(model->GetTransform().LocalScale().y, r.scale, 1e-5);
        // The name tag rises with the fish: 9 at base size, 7 more at full size.
        EXPECT_NEAR(bot->_itemPlayerInfo->_layout->GetTransform().LocalPosition().y,
                    9 + (r.scale - 0.4f) / 0.7f * 7, 1e-4);
    }
}

TEST_F(PlayerModelTest, EatingGrowsByOneLevelAndTellsTheListeners) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b", 39), false);
    PlayerModel* model = ModelOf(bot);
    struct Counter {
        int n = 0;
        void On() { ++n; }
    } counter;
    model->onModelSizeGain.Subscribe(&counter, &Counter::On);
    // One step up from 39 reaches 40, where the scale is exactly 0.7, so the level, the event and
    // the new size are checked together.
    model->IncreaseModelLevel();
    EXPECT_EQ(bot->_playerInfo->level, 40);
    EXPECT_EQ(counter.n, 1);
    EXPECT_NEAR(model->GetTransform().LocalScale().x, 0.7f, 1e-5);
}

// Heading 0 faces up, angles grow counter-clockwise; the left half-plane [0, 180) is mirrored so
// the back always shows up, and the blade follows the body.
TEST_F(PlayerModelTest, MirroringByHeadingKeepsTheSnoutAheadAndTheBackUp) {
    struct Row {
        float heading;
        bool flipped;
        Vec2 snout;  // world direction of the picture's +x
    };
    // The rows sit close to both edges: 179.9 is mirrored and 180 is not, 0 is mirrored and 359.9
    // is not. 360 isn't folded back to 0 either, so the caller's choice of number decides the side
    // when the fish faces straight up.
    const Row rows[] = {{90, true, {-1, 0}},    {180, false, {0, -1}},   {270, false, {1, 0}},
                        {-90, false, {1, 0}},   {0, true, {0, 1}},       {179.9f, true, {0, -1}},
                        {-0.1f, false, {0, 1}}, {359.9f, false, {0, 1}}, {360, false, {0, 1}}};
    Player* bot = MakeBot("b");
    PlayerModel* model = ModelOf(bot);
    for (const Row& r : rows) {
        model->UpdateModelRotation(r.heading);
        SCOPED_TRACE("heading " + std::to_string(r.heading));
        EXPECT_EQ(model->IsFlipped(), r.flipped);
        EXPECT_EQ(model->GetTransform().LocalScale().x < 0, r.flipped);
        // The heading is stored as given, so −90 and 360 stay unwrapped.
        EXPECT_FLOAT_EQ(model->GetTransform().LocalRotation(), r.heading);
        Weapon* w = model->_weapon.Get();
        EXPECT_EQ(w->IsFlipped(), r.flipped);
        // The blade counts as flipped while its own scale stays positive: the mirror comes from
        // the model above it, and a second one here would cancel it.
        EXPECT_EQ(w->GetTransform().LocalScale(), (engine::Vec3{1, 1, 0}));
        // Where the blade points and which way the fish's back faces, in the world.
        const engine::Transform& wt = w->GetTransform();
        const Vec2 o = wt.TransformPoint({0, 0});
        // Subtracting the transformed origin removes the position, and normalising removes the
        // size, which leaves the direction alone.
        const Vec2 ahead = (wt.TransformPoint({1, 0}) - o).Normalized();
        // The rows 0.1 degrees off vertical have a sideways part of about 0.0017, which the
        // tolerance has to let through.
        EXPECT_NEAR(ahead.x, r.snout.x, 2e-3);
        EXPECT_NEAR(ahead.y, r.snout.y, 2e-3);
        // Only a fish lying level has a back that can face up; nose up or nose down, the question
        // has no answer.
        if (std::fabs(r.snout.y) < 0.5f) {
            const Vec2 back = wt.TransformPoint({0, 1}) - o;
            EXPECT_GT(back.y, 0) << "swimming on its back";
        }
        // The body is drawn the way it lies: turned to the snout, mirrored with the fish.
        const auto pose = model->_image->GetTransform().GetWorldPose();
        // The sign of the x scale goes into the vector, so a mirrored picture points the opposite
        // way along its rotated axis.
        const Vec2 drawnX = engine::Rotate({pose.scale.x, 0}, pose.rotation);
        EXPECT_NEAR(engine::DeltaAngle(std::atan2(drawnX.y, drawnX.x) * engine::RAD2DEG,
                                       std::atan2(r.snout.y, r.snout.x) * engine::RAD2DEG),
                    0, 0.2);
        // A negative product means that exactly one axis is mirrored; two negatives would be a
        // half turn, not a mirror.
        EXPECT_EQ(pose.scale.x * pose.scale.y < 0, r.flipped);
    }
}

TEST_F(PlayerModelTest, CrownShowsTheTopThreeAndIgnoresTheSameRank) {
    Player* bot = MakeBot("b");
    PlayerModel* model = ModelOf(bot);
    engine::GameObject* crown = model->_crowSlot->GetGameObject();
    // Ranks count from 0 and the crowns belong to 0, 1 and 2, so a starting rank of 11 shows none
    // and differs from each rank tried below.
    EXPECT_EQ(model->_rank, 11);
    EXPECT_FALSE(crown->ActiveSelf());
    struct Row {
        int rank;
        bool shown;
        const char* sprite;
    };
    const Row rows[] = {{2, true, "crown/third"},
                        {0, true, "crown/first"},
                        {1, true, "crown/second"},
                        {3, false, nullptr},
                        {10, false, nullptr}};
    for (const Row& r : rows) {
        bot->UpdatePlayerRank(r.rank);
        EXPECT_EQ(crown->ActiveSelf(), r.shown) << r.rank;
        if (r.sprite) {
            EXPECT_EQ(model->_crowSlot->Sprite(), r.sprite);
        }
    }
    // Repeating a rank changes nothing, even a crown someone else moved.
    bot->UpdatePlayerRank(2);
    // Hiding the crown by hand is the probe: if the repeated rank were processed again, the crown
    // would come back.
    crown->SetActive(false);
    bot->UpdatePlayerRank(2);
    EXPECT_FALSE(crown->ActiveSelf());
}

TEST_F(PlayerModelTest, ShieldBubbleShowsExactlyWhileProtected) {
    Player* bot = MakeBot("b");
    PlayerModel* model = ModelOf(bot);
    // The shield is entered twice, so its return after ACTIVE is checked as well as its end by
    // death.
    for (auto [state, shown] : {std::pair{Config::PLAYER_STATE::PROTECTED, true},
                                {Config::PLAYER_STATE::ACTIVE, false},
                                {Config::PLAYER_STATE::PROTECTED, true},
                                {Config::PLAYER_STATE::KILLED, false}}) {
        bot->SetPlayerState(state);
        EXPECT_EQ(model->_shield->ActiveSelf(), shown) << state;
    }
}

TEST_F(PlayerModelTest, DestroyedModelStopsListeningToItsFish) {
    Player* bot = MakeBot("b");
    const size_t before = bot->onPlayerStateChange.Count();
    engine::Destroy(ModelOf(bot)->GetGameObject());
    Tick();
    // Exactly one listener fewer. A subscription left behind would call into a destroyed model at
    // the next change of state.
    EXPECT_EQ(bot->onPlayerStateChange.Count(), before - 1);
}

TEST_F(PlayerModelTest, InitialisingTheModelHandsTheFishItsCollider) {
    Player* bot = MakeBot("b");
    // The collider belongs to the model, and the fish only points to it. The tag is what a blade
    // can recognise a body by, so both must be right before a touch can count.
    EXPECT_EQ(bot->_collider.Get(), ModelOf(bot)->_collider.Get());
    EXPECT_TRUE(bot->_collider->CompareTag("Model"));
    EXPECT_EQ(bot->_collider->GetGameObject()->Layer(), Layers::MODEL);
}

TEST_F(PlayerModelTest, OnlyParticleTrailsSwitchToBoost) {
    Player* bot = MakeBot("b");
    PlayerModel* model = ModelOf(bot);
    Tick();
    Trail* sparks = model->_trail.Get();
    // The reference becomes empty once the trail is destroyed, which a plain pointer can't show.
    engine::Ref<Trail> first(sparks);
    ASSERT_TRUE(sparks->_isParticle);
    EXPECT_TRUE(sparks->_trailNormal->IsPlaying());
    EXPECT_FALSE(sparks->_trailBoost->IsPlaying());
    model->ToggleTrail(true);
    EXPECT_TRUE(sparks->_trailBoost->IsPlaying());
    EXPECT_FALSE(sparks->_trailNormal->IsPlaying());
    model->ToggleTrail(false);
    EXPECT_FALSE(sparks->_trailBoost->IsPlaying());
    EXPECT_TRUE(sparks->_trailNormal->IsPlaying());

    model->SpawnTrail(1);
    // The old trail is disposed of at the end of the frame, so the check that it went needs this
    // one.
    Tick();
    EXPECT_FALSE(first) << "the old trail went";
    Trail* ribbon = model->_trail.Get();
    ASSERT_FALSE(ribbon->_isParticle);
    // Asking a ribbon for the boost leaves its normal trail playing, since it has no particles to
    // swap.
    model->ToggleTrail(true);
    EXPECT_TRUE(ribbon->_trailNormal->IsPlaying());
}

TEST_F(PlayerModelTest, UnknownTrailIsLoggedAndLeavesNoTrail) {
    Player* bot = MakeBot("b");
    ModelOf(bot)->SpawnTrail(7);
    // The previous trail is given up even though nothing replaces it, so code that uses the trail
    // has to cope with an empty reference.
    EXPECT_FALSE(ModelOf(bot)->_trail);
    EXPECT_TRUE(_log.Contains("SpawnTrail: trail 7 is not in the catalogue"));
}

// The blade rule, touch by touch.
TEST_F(PlayerModelTest, BladeKillsOnlyLiveUnshieldedOthers) {
    using S = Config::PLAYER_STATE;
    struct Row {
        const char* what;
        S attacker, victim;
        bool kills;
    };
    // A shield protects its owner but doesn't blunt the blade, and a dead fish neither kills nor
    // can be killed again.
    const Row rows[] = {
        {"both active", S::ACTIVE, S::ACTIVE, true},
        {"shielded victim survives", S::ACTIVE, S::PROTECTED, false},
        {"dead victim", S::ACTIVE, S::KILLED, false},
        {"shielded attacker kills", S::PROTECTED, S::ACTIVE, true},
        {"dead attacker does nothing", S::KILLED, S::ACTIVE, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Player* a = MakeBot("a", {0, 0});
        Player* v = MakeBot("v", {5, 0});
        // Written straight into the field, so no state listener reacts and the row tests nothing
        // but the blade's own check.
        a->_playerState = r.attacker;
        v->_playerState = r.victim;
        KillLog log;
        EventManager::Instance()->onPlayerKill.Subscribe(&log, &KillLog::On);
        ModelOf(a)->_weapon->OnTriggerEnter2D(v->_collider.Get());
        // The log lives only for this row, so it must leave the event before the scope ends, or
        // the next kill would call a dead object.
        EventManager::Instance()->onPlayerKill.Unsubscribe(&log, &KillLog::On);
        // Stops the test when the count is wrong, because the next check reads the first entry.
        ASSERT_EQ(log.kills.size(), r.kills ? 1u : 0u);
        if (r.kills) {
            EXPECT_EQ(log.kills[0], std::make_pair(v, a));
        }
    }
}

TEST_F(PlayerModelTest, BladeIgnoresItsOwnBodyUntaggedThingsAndTurnsAtTerrain) {
    Player* a = MakeBot("a");
    a->SetPlayerInfo(Info("a"), false);
    KillLog log;
    EventManager::Instance()->onPlayerKill.Subscribe(&log, &KillLog::On);
    Weapon* blade = ModelOf(a)->_weapon.Get();
    // No check follows at once; the empty kill list at the end covers this touch together with the
    // two others.
    blade->OnTriggerEnter2D(a->_collider.Get());

    engine::GameObject* rock = _engine->CreateGameObject("rock");
    auto* rockCol = rock->AddComponent<engine::CircleCollider2D>(1.0f);
    engine::GameObject* junk = _engine->CreateGameObject("junk");
    auto* junkCol = junk->AddComponent<engine::CircleCollider2D>(1.0f);
    blade->OnTriggerEnter2D(junkCol);
    EXPECT_FALSE(_log.Contains("Check Bot Path"));
    // The boost runs before the touch, so its end below can be put down to the terrain.
    a->_controller->StartBoost();
    // The rock gets its tag just before its touch; the tag is what sets it apart from the junk,
    // which is also a plain circle.
    rock->SetTag("Terrain");
    blade->OnTriggerEnter2D(rockCol);
    EXPECT_TRUE(_log.Contains("Check Bot Path"));
    EXPECT_FALSE(a->_controller->_isBoost);
    EXPECT_TRUE(log.kills.empty());
}

TEST_F(PlayerModelTest, PlayerWithALifeLeftLosesTheLifeInsteadOfDying) {
    Player* me = MakePlayerFish();
    Tick();
    // Takes the shield off first, as a protected fish would ignore the touch and keep its life.
    me->SetPlayerState(Config::PLAYER_STATE::ACTIVE);
    me->_life = 1;
    Player* a = MakeBot("a", {5, 5});
    KillLog log;
    EventManager::Instance()->onPlayerKill.Subscribe(&log, &KillLog::On);
    ModelOf(a)->_weapon->OnTriggerEnter2D(me->_collider.Get());
    EXPECT_TRUE(log.kills.empty());
    EXPECT_EQ(me->_life, 0);
    // A lost life switches the fish off without announcing a kill, so listeners to the event don't
    // hear of it.
    EXPECT_FALSE(me->GetGameObject()->ActiveSelf());

    // Back where it vanished 2 s of real time later, shielded, even under slow motion.
    engine::Time::SetTimeScale(0.15f);
    // At sixty frames a second, 119 frames fall just short of 2 s and 121 are past it. On scaled
    // time only about 0.3 s would have gone by, so a timer that followed the slow motion would
    // still be waiting.
    _engine->RunFrames(119);
    EXPECT_FALSE(me->GetGameObject()->ActiveSelf());
    _engine->RunFrames(2);
    EXPECT_TRUE(me->GetGameObject()->ActiveSelf());
    EXPECT_EQ(me->_playerState, Config::PLAYER_STATE::PROTECTED);

    // Out of lives: the next touch kills.
    me->SetPlayerState(Config::PLAYER_STATE::ACTIVE);
    // The life count is 0 by now and the new shield has been taken off, so this touch takes the
    // ordinary path and is announced.
    ModelOf(a)->_weapon->OnTriggerEnter2D(me->_collider.Get());
    ASSERT_EQ(log.kills.size(), 1u);
    EXPECT_EQ(log.kills[0].first, me);
}

// The same rule through the physics: a blade swept into a body during a step.
TEST_F(PlayerModelTest, BladeTouchingABodyInThePhysicsStepAnnouncesTheKill) {
    Player* a = MakeBot("a", {0, 0});
    Player* v = MakeBot("v", {6, 0});
    ModelOf(a)->UpdateModelRotation(270);  // blade to +x
    // Both blades point to +x, so the first one aims at the second fish while the second aims
    // away. That leaves one possible killer.
    ModelOf(v)->UpdateModelRotation(270);
    Tick();
    KillLog log;
    EventManager::Instance()->onPlayerKill.Subscribe(&log, &KillLog::On);
    Tick(3);
    EXPECT_TRUE(log.kills.empty()) << "too far apart";
    v->GetTransform().SetPosition({0.9f, 0, 0});
    Tick(2);
    // Two frames of contact must give a single kill: the touch counts when it begins, not for as
    // long as it lasts.
    ASSERT_EQ(log.kills.size(), 1u);
    EXPECT_EQ(log.kills[0], std::make_pair(v, a));
}

TEST_F(PlayerModelTest, PlayersFirstBladeCarriesTheStartingHeads) {
    Catalogues* cat = Catalogues::Instance();
    // The templates are changed before a fish is made, because a model takes its number of
    // starting heads from its template.
    for (auto& tpl : cat->_playerModels) tpl->GetComponent<PlayerModel>()->_fishHeadStart = 2;
    Player* me = MakePlayerFish();
    Player* bot = MakeBot("bot");
    Tick();
    PlayerModel* model = me->_pController->_model.Get();
    EXPECT_EQ(model->_weapon->HeadCount(), 2);
    // The starting heads go into the list too, so it agrees with the blade from the first frame.
    EXPECT_EQ(model->_listHeadIndex.size(), 2u);
    for (int id : model->_listHeadIndex) EXPECT_TRUE(id >= 0 && id < SKINS);
    // The bot could draw on the same changed templates, so its empty blade shows that the starting
    // heads are given to human fish only.
    EXPECT_EQ(ModelOf(bot)->_weapon->HeadCount(), 0) << "bots start empty";
}

}  // namespace
