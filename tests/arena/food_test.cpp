// Food and followers on the real arena scene and content: energy around the destination points and
// its replacement, the sushi drop and the eating rule, the magnet's pull, the bones' timeline, and
// the followers that slot behind their papa and change hands with a kill.
#include <algorithm>
#include <cmath>
#include <functional>

#include "arena/match/ArenaScene.h"
#include "arena/pickups/ArenaFood.h"
#include "arena/pickups/Energy.h"
#include "arena/pickups/FishSlices.h"
#include "arena/pickups/FishSmall.h"
#include "arena/pickups/Sushi.h"
#include "arena/templates/HazardTemplates.h"
#include "engine/tween/tween.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::GameObject;
using engine::Vec2;
using S = Config::PLAYER_STATE;

namespace {

// Common ground for the food and follower tests: the real arena with one living player fish at the
// centre whose steering is off, so what happens in a test comes from the test's own calls and
// ticks. Many checks call a trigger handler directly instead of waiting for physics, which gives
// exactly one contact. Destroyed objects leave at the end of a frame, so a Tick stands between a
// destruction and the counts that depend on it.
class FoodTest : public ArenaSceneFixture {
protected:
    // The base set-up has to run first, because it provides the arena and the player's fish used
    // below.
    void SetUp() override {
        ArenaSceneFixture::SetUp();
        _food = _arena->GetComponent<ArenaFood>();
        // The player's fish in the water at the centre, held still, camera over it.
        _me->GetGameObject()->SetActive(true);
        _me->SetPlayerInfo(Info("Me"), false);
        _me->_pController->InitControl(false, false);
        _me->SetPlayerState(S::ACTIVE);
        Hold(_me);
        _arena->_camera->GetTransform().SetPosition({0, 0, -10});
        Tick();
        // Cleared last, so that a later Contains can match only what the test itself caused to be
        // logged.
        _log.Clear();
    }

    // Steering off and the body at rest, so a fish stays where the test puts it.
    static void Hold(Player* fish) {
        // A bot has no _pController, so for it this step is skipped and Hold merely zeroes the
        // velocity.
        if (fish->_pController) fish->_pController->SetEnabled(false);
        if (auto* body = fish->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
    }
    // Where the fish has a body, the move goes through the body; the transform is written directly
    // only when there is none, and then with depth 0.
    static void Place(Player* fish, Vec2 at) {
        if (auto* body = fish->GetComponent<engine::Rigidbody2D>())
            body->SetPosition(at);
        else
            fish->GetTransform().SetPosition({at.x, at.y, 0});
    }
    // The player's model hangs on _pController, a bot's on _controller. One of the two must be
    // set, since _controller is dereferenced without a check; a bare Player component made by a
    // test must not be passed here.
    static PlayerModel* ModelOf(Player* fish) {
        return fish->_pController ? fish->_pController->_model.Get() : fish->_controller->_model.Get();
    }
    // The collider that the tests hand to OnTriggerEnter2D or HandleContact to stage a contact
    // without a physics step.
    static engine::Collider2D* Body(Player* fish) { return ModelOf(fish)->_collider.Get(); }

    // The bot gets an info record of its own, so its level can be read on its own; the tests count
    // on it starting at 0.
    Player* Bot(const std::string& name, Vec2 at, bool isBoss = false) {
        Player* bot = MakeBot(name, at, 0, isBoss);
        bot->_playerInfo = Info(name);
        return bot;
    }
    // Points of our own, so counts are exact.
    std::vector<GameObject*> Points(int n) {
        std::vector<GameObject*> out;
        // The emptied list leaves the replacement logic only the points made below to choose from.
        // They stand in a row well away from the fish at the centre: Points(3) gives (100, 100),
        // (130, 100) and (160, 100).
        _arena->_targetLocations.clear();
        for (int i = 0; i < n; ++i) {
            GameObject* p = _engine->CreateGameObject("Point" + std::to_string(i));
            p->GetTransform().SetPosition({100.0f + 30.0f * static_cast<float>(i), 100, 0});
            _arena->_targetLocations.emplace_back(p);
            out.push_back(p);
        }
        return out;
    }
    // Reads the point's direct children, so a pick-up already taken but not yet removed is still
    // in the result until the next Tick.
    static std::vector<Energy*> EnergyAt(GameObject* point) {
        std::vector<Energy*> out;
        for (GameObject* ch : point->Children())
            if (auto* e = ch->GetComponent<Energy>()) out.push_back(e);
        return out;
    }
    // The tests rely on the order of this list being the order of creation: index i is the i-th
    // piece dropped, and back() is the newest.
    std::vector<Sushi*> AllSushi() const { return _engine->FindObjectsOfType<Sushi>(); }

    ArenaFood* _food = nullptr;
};

// The bus event as the orchestrator hears it, for the tests that do not start a whole match.
struct EnergyListener {
    ArenaFood* food;
    int taken = 0;
    // The replacement is placed inside this call, so by the time the pick-up's trigger handler
    // returns, the new energy already hangs on a point.
    void On() {
        ++taken;
        food->UpdateEnergyGainListener();
    }
};

// ---------------------------------------------------------------------------------------------
// Energy

TEST_F(FoodTest, TwoRoundsPutTwoEnergyAroundEveryPoint) {
    std::vector<GameObject*> points = Points(4);
    // Eight calls over four points: nothing but the argument decides where the energy goes, so
    // each point must end with exactly two.
    for (int round = 0; round < 2; ++round)
        for (GameObject* p : points) _food->SpawnEnergy(p);
    for (GameObject* p : points) {
        const std::vector<Energy*> here = EnergyAt(p);
        ASSERT_EQ(here.size(), 2u);
        for (Energy* e : here) {
            // The local position is measured from the point itself, so the scatter limit holds
            // wherever the point stands.
            const engine::Vec3 local = e->GetTransform().LocalPosition();
            EXPECT_LE(std::fabs(local.x), Energy::SCATTER);
            EXPECT_LE(std::fabs(local.y), Energy::SCATTER);
            EXPECT_FLOAT_EQ(e->GetTransform().LocalScale().x, 0.4f);
        }
    }
    // The shipped arena: two per point of the map.
    _food->_prefEnergy.Reset();
    // The point is still valid, so the prefab is the one thing lacking; the call has to come back
    // with a log line instead of instantiating nothing.
    _food->SpawnEnergy(points[0]);
    EXPECT_TRUE(_log.Contains("Velquor => SpawnEnergy crash. _prefEnergy is null"));
}

TEST_F(FoodTest, WhoTakesEnergyAndWhatItGives) {
    struct Row {
        const char* who;
        bool taken;
        bool boost;  // the player's bar refills
    };
    // Taking and refilling are separate columns because a living bot, shielded or not, uses up the
    // energy without touching the player's bar, while a boss or a killed fish does not even take
    // it.
    const Row rows[] = {{"player", true, true},
                        {"bot", true, false},
                        {"shielded bot", true, false},
                        {"boss", false, false},
                        {"dead bot", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        std::vector<GameObject*> points = Points(1);
        _food->SpawnEnergy(points[0]);
        Energy* energy = EnergyAt(points[0])[0];
        const std::string who = row.who;
        Player* fish = who == "player" ? _me : Bot(who, {50, 50}, who == "boss");
        if (who == "shielded bot") fish->SetPlayerState(S::PROTECTED);
        // Written straight to the field, so the fish counts as killed without SetPlayerState being
        // run.
        if (who == "dead bot") fish->_playerState = S::KILLED;
        // Reset for every row, since the player's row leaves the bar at 0.7 and the other rows
        // expect to find 0.5 unchanged.
        _me->_pController->_boostValue = 0.5f;
        EnergyListener listener{_food};
        // The listener is a local registered by address, so it has to be unsubscribed before it
        // goes out of scope at the end of the row.
        EventManager::Instance()->onUpdateEnergy.Subscribe(&listener, &EnergyListener::On);
        energy->OnTriggerEnter2D(Body(fish));
        EventManager::Instance()->onUpdateEnergy.Unsubscribe(&listener, &EnergyListener::On);
        EXPECT_EQ(listener.taken, row.taken ? 1 : 0);
        EXPECT_EQ(energy->GetGameObject()->IsDestroyPending(), row.taken);
        EXPECT_FLOAT_EQ(_me->_pController->_boostValue, row.boost ? 0.7f : 0.5f)
            << "+2 x the 0.1 energy gain";
        // The one taken still counts as a child of its point: one more now, one fewer next frame.
        EXPECT_EQ(points[0]->Children().size(), row.taken ? 2u : 1u);
        Tick();
        // Both outcomes settle at one: a taken energy leaves and its replacement stays (2 - 1), an
        // untaken one never moved.
        EXPECT_EQ(EnergyAt(points[0]).size(), 1u);
        // The player's fish belongs to the fixture and stays; the row's bot and point are removed
        // before the next row builds its own.
        if (fish != _me) engine::Destroy(fish->GetGameObject());
        engine::Destroy(points[0]);
        Tick();
    }
}

TEST_F(FoodTest, TheReplacementGoesToAPointWithFewerThanThreeCountingTheOneJustTaken) {
    std::vector<GameObject*> points = Points(3);
    // 3, 3, 2: the only point with room is the last one.
    for (int i = 0; i < 3; ++i) _food->SpawnEnergy(points[0]);
    for (int i = 0; i < 3; ++i) _food->SpawnEnergy(points[1]);
    for (int i = 0; i < 2; ++i) _food->SpawnEnergy(points[2]);
    for (int draw = 0; draw < 5; ++draw) {
        // With 3, 3 and 2 children only the last point is under three. Five rounds make it
        // unlikely that a choice ignoring the limit passes by luck.
        _food->ReorderEnergyGain();
        EXPECT_EQ(points[2]->Children().size(), 3u) << "draw " << draw;
        // Removes the newest child again, so after the Tick the layout is back at 3, 3, 2 for the
        // next round.
        if (points[2]->Children().size() > 2) engine::Destroy(points[2]->Children().back());
        Tick();
    }
    // Everything full (the taken pick-up still counted): nothing is placed.
    _food->SpawnEnergy(points[2]);
    Energy* taken = EnergyAt(points[0])[0];
    EnergyListener listener{_food};
    EventManager::Instance()->onUpdateEnergy.Subscribe(&listener, &EnergyListener::On);
    taken->OnTriggerEnter2D(Body(_me));
    EventManager::Instance()->onUpdateEnergy.Unsubscribe(&listener, &EnergyListener::On);
    EXPECT_EQ(listener.taken, 1);
    // At the moment of the event the taken energy still hangs on the first point, so the points
    // read 3, 3, 3 and none has room. After the Tick the first one holds 2: this time the stock
    // really shrinks by one.
    for (GameObject* p : points) EXPECT_EQ(p->Children().size(), 3u);
    Tick();
    EXPECT_EQ(points[0]->Children().size(), 2u);
}

TEST_F(FoodTest, ABotSwimmingThroughEnergyMovesItAndLeavesTheBarAlone) {
    std::vector<GameObject*> points = Points(2);
    _food->SpawnEnergy(points[0]);
    Energy* energy = EnergyAt(points[0])[0];
    EnergyListener listener{_food};
    EventManager::Instance()->onUpdateEnergy.Subscribe(&listener, &EnergyListener::On);
    _me->_pController->_boostValue = 0.4f;
    // Through the physics: the bot's body meets the pick-up's trigger.
    engine::Ref<Energy> ref(energy);
    // Spawned 0.05 beside the energy, close enough for the two colliders to overlap at once.
    Player* bot = Bot("bot", energy->GetTransform().Position().xy() + Vec2{0.05f, 0});
    Tick(2);
    EventManager::Instance()->onUpdateEnergy.Unsubscribe(&listener, &EnergyListener::On);
    EXPECT_EQ(listener.taken, 1);
    EXPECT_FALSE(ref);
    EXPECT_FLOAT_EQ(_me->_pController->_boostValue, 0.4f);
    int total = 0;
    // Summed over both points, because each has fewer than three and the replacement may land on
    // either.
    for (GameObject* p : points) total += static_cast<int>(EnergyAt(p).size());
    EXPECT_EQ(total, 1) << "the stock stays: one gone, one placed";
    engine::Destroy(bot->GetGameObject());
}

TEST_F(FoodTest, EnergyTouchedByNoFishIsLoggedAndStays) {
    std::vector<GameObject*> points = Points(1);
    _food->SpawnEnergy(points[0]);
    Energy* energy = EnergyAt(points[0])[0];
    GameObject* rock = _engine->CreateGameObject("Rock");
    // A collider with no fish model behind it. The loose model further down is the second case:
    // the model is found, but it has no player, and the message differs.
    auto* col = rock->AddComponent<engine::CircleCollider2D>(1.0f);
    energy->OnTriggerEnter2D(col);
    EXPECT_TRUE(_log.Contains("Velquor => Energy trigger crash. Obj name: Rock"));
    // A model nobody wears.
    GameObject* loose = engine::Instantiate(*Catalogues::Instance()->_playerModels[0], nullptr);
    energy->OnTriggerEnter2D(loose->GetComponent<PlayerModel>()->_collider.Get());
    EXPECT_TRUE(_log.Contains("Velquor => Energy trigger crash. Model -> player is null === Collision with"));
    EXPECT_FALSE(energy->GetGameObject()->IsDestroyPending());
}

// ---------------------------------------------------------------------------------------------
// Sushi

TEST_F(FoodTest, ShowSushiDropsTheFirstKindsInOrder) {
    // Guards the indexing below, which reads up to the fifth kind.
    ASSERT_GE(_food->_prefShushi.size(), 5u);
    // Zero and a negative number must both drop nothing; the expected count is max(0, number), so
    // -2 gives 0.
    for (int number : {5, 3, 0, -2}) {
        SCOPED_TRACE(number);
        _food->ShowSushi({10, 10}, number);
        std::vector<Sushi*> dropped = AllSushi();
        ASSERT_EQ(static_cast<int>(dropped.size()), std::max(0, number));
        for (int i = 0; i < number; ++i) {
            // Compares the dropped object's name with its prefab's, which ties piece i to kind i
            // and not just to the right count.
            EXPECT_EQ(dropped[static_cast<size_t>(i)]->GetGameObject()->Name(),
                      _food->_prefShushi[static_cast<size_t>(i)]->Name());
            EXPECT_EQ(dropped[static_cast<size_t>(i)]->GetGameObject()->Parent(),
                      _arena->_parentPlayer.Get());
            EXPECT_FLOAT_EQ(dropped[static_cast<size_t>(i)]->GetTransform().LocalScale().x, 0.5f);
        }
        // Sweeps the pieces before the next number; otherwise the 3 would be counted on top of the
        // 5.
        EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
        Tick();
        EXPECT_TRUE(AllSushi().empty()) << "swept at the end of the match";
    }
    // More than there are kinds: the request is logged and cut down to one piece of each kind.
    _food->ShowSushi({0, 0}, 99);
    EXPECT_TRUE(_log.Contains("Velquor => ShowSushi: 99 sushi asked for"));
    EXPECT_EQ(AllSushi().size(), _food->_prefShushi.size());
}

TEST_F(FoodTest, TheDropScattersAndIsNotEdibleUntilItLands) {
    _food->ShowSushi({20, -5}, 3);
    Tick();
    for (Sushi* s : AllSushi()) EXPECT_FALSE(s->_isEnable);
    // A fish that touches it mid-drop gets nothing.
    Player* bot = Bot("early", {50, 50});
    Sushi* first = AllSushi()[0];
    // The same call with the same fish is repeated after the landing, so the landing is the one
    // thing that turns a refusal into a meal. The bot itself stands far off and cannot touch the
    // sushi through physics.
    first->HandleContact(Body(bot));
    EXPECT_FALSE(first->IsEaten());
    EXPECT_EQ(bot->_playerInfo->level, 0);
    _engine->RunSeconds(0.55);
    for (Sushi* s : AllSushi()) {
        EXPECT_TRUE(s->_isEnable);
        const Vec2 off = s->GetTransform().Position().xy() - Vec2{20, -5};
        EXPECT_LE(std::fabs(off.x), Sushi::DROP_SPREAD + 1e-4f);
        EXPECT_LE(std::fabs(off.y), Sushi::DROP_SPREAD + 1e-4f);
    }
    first->HandleContact(Body(bot));
    EXPECT_TRUE(first->IsEaten());
    EXPECT_EQ(bot->_playerInfo->level, 1);
}

TEST_F(FoodTest, AFishLyingOnTheSpotEatsTheSushiTheMomentTheDropEnds) {
    // A fish so large it covers every landing spot: it touches the sushi from the first step, but
    // only the landing check lets it eat.
    Player* bot = Bot("lying", {30, 30});
    ModelOf(bot)->GetTransform().SetLocalScale({12, 12, 1});
    _food->ShowSushi({30, 30}, 1);
    Tick();
    // Held by Ref because the sushi may be destroyed within the frame in which it is eaten.
    engine::Ref<Sushi> sushi(AllSushi().at(0));
    // The Tick above already used 1/60 s, about 0.017, so this stops roughly 0.033 s short of the
    // landing. The 0.1 s run after the checks then carries it safely past.
    _engine->RunSeconds(Sushi::DROP_TIME - 0.05);
    ASSERT_TRUE(sushi);
    EXPECT_FALSE(sushi->IsEaten());
    EXPECT_EQ(bot->_playerInfo->level, 0);
    _engine->RunSeconds(0.1);
    EXPECT_TRUE(!sushi || sushi->IsEaten()) << "eaten, and gone by the end of its frame";
    // The level is the lasting proof of the meal, since the sushi itself may be gone by now.
    EXPECT_EQ(bot->_playerInfo->level, 1);
}

TEST_F(FoodTest, WhoEatsSushiAndWhatItGives) {
    struct Row {
        const char* who;
        bool eaten;
    };
    const Row rows[] = {
        {"player", true}, {"bot", true}, {"shielded bot", true}, {"boss", false}, {"dead bot", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        const std::string who = row.who;
        Player* fish = who == "player" ? _me : Bot(who, {60, 60}, who == "boss");
        if (who == "shielded bot") fish->SetPlayerState(S::PROTECTED);
        if (who == "dead bot") fish->_playerState = S::KILLED;
        // Dropped away from both the fish at the centre and the one at (60, 60), so the direct
        // trigger call below is the contact that counts.
        _food->ShowSushi({-20, 0}, 1);
        Tick();
        Sushi* sushi = AllSushi().at(0);
        _engine->RunSeconds(0.6);
        // Low enough for the gain to show in full: 0.2 + 3 x 0.1 = 0.5.
        _me->_pController->_boostValue = 0.2f;
        const int level = fish->_playerInfo->level;
        // Emptied right before the contact, so sounds from the drop or an earlier row are not
        // counted.
        SharedAudio().Silent()->ClearHistory();
        sushi->OnTriggerEnter2D(Body(fish));
        EXPECT_EQ(sushi->IsEaten(), row.eaten);
        EXPECT_EQ(fish->_playerInfo->level, level + (row.eaten ? 1 : 0));
        const bool mine = fish == _me;
        EXPECT_FLOAT_EQ(_me->_pController->_boostValue, mine ? 0.5f : 0.2f) << "+3 x the 0.1 energy gain";
        const auto sounds = SoundsPlayed();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "eat"), mine ? 1 : 0);
        // Boss and dead bot leave their sushi uneaten; without the sweep the next row's at(0)
        // would return that old piece.
        EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
        if (!mine) engine::Destroy(fish->GetGameObject());
        Tick();
    }
}

TEST_F(FoodTest, SushiTouchedByNoFishIsLogged) {
    _food->ShowSushi({0, 8}, 1);
    _engine->RunSeconds(0.6);
    Sushi* sushi = AllSushi().at(0);
    GameObject* rock = _engine->CreateGameObject("Rock");
    sushi->OnTriggerEnter2D(rock->AddComponent<engine::CircleCollider2D>(1.0f));
    EXPECT_TRUE(_log.Contains("Velquor => Shushi trigger crash. Obj name: Rock"));
    GameObject* loose = engine::Instantiate(*Catalogues::Instance()->_playerModels[0], nullptr);
    sushi->OnTriggerEnter2D(loose->GetComponent<PlayerModel>()->_collider.Get());
    EXPECT_TRUE(_log.Contains("Velquor => Shushi trigger crash. Model -> player is null === Collision with"));
    EXPECT_FALSE(sushi->IsEaten());
}

TEST_F(FoodTest, APulledSushiFliesAtTwentyUnitsASecondAndLandsOnItsTarget) {
    _food->ShowSushi({-30, 15}, 1);
    _engine->RunSeconds(0.6);
    Sushi* sushi = AllSushi().at(0);
    GameObject* magnet = _engine->CreateGameObject("Magnet");
    // Read after the landing, because the drop scatters and the sushi does not lie exactly at the
    // point asked for.
    const Vec2 start = sushi->GetTransform().Position().xy();
    magnet->GetTransform().SetPosition({start.x + 10, start.y, 0});
    sushi->_target = magnet;
    // 6 x 1/60 s x 20 = 2 units, all along x because the target lies at the same height.
    Tick(6);
    EXPECT_NEAR(sushi->GetTransform().Position().x, start.x + 2.0f, 1e-3f)
        << "six frames of 1/60 s at 20 u/s";
    EXPECT_NEAR(sushi->GetTransform().Position().y, start.y, 1e-4f);
    // The remaining 8 units take 0.4 s, so the sushi has long arrived. A step not cut off at the
    // target would carry it past, hence the exact comparison.
    _engine->RunSeconds(1.0);
    EXPECT_EQ(sushi->GetTransform().Position().xy(), (Vec2{start.x + 10, start.y})) << "no overshoot";
    // StartSucking ends a drop at once and makes it edible.
    _food->ShowSushi({-30, 10}, 1);
    Tick();
    Sushi* fresh = AllSushi().back();
    // The first sushi is still in the scene, so this makes sure that the checks below look at the
    // new one.
    ASSERT_NE(fresh, sushi);
    fresh->StartSucking(magnet);
    EXPECT_TRUE(fresh->_isEnable);
    // Setting the flag is not enough: the drop's tween must be stopped as well, so that it no
    // longer drives the object while the pull moves it.
    EXPECT_FALSE(engine::Tweens::IsTweening(fresh->GetGameObject()));
    EXPECT_EQ(fresh->_target.Get(), magnet);
}

// ---------------------------------------------------------------------------------------------
// Bones

TEST_F(FoodTest, BonesWaitDriftFadeAndGo) {
    GameObject* bones = _food->ShowBones({3, 4});
    ASSERT_NE(bones, nullptr);
    FishSlices* slices = bones->GetComponent<FishSlices>();
    EXPECT_EQ(bones->Parent(), _arena->_parentPlayer.Get());
    EXPECT_EQ(bones->GetTransform().Position().xy(), (Vec2{3, 4}));
    // Still hidden at 0.15 s and shown at 0.25 s, which puts the end of the wait between the two
    // checks.
    _engine->RunSeconds(0.15);
    EXPECT_FALSE(slices->_bone->GetGameObject()->ActiveSelf());
    _engine->RunSeconds(0.1);
    EXPECT_TRUE(slices->_bone->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(slices->_boneFade->GetGameObject()->ActiveSelf());
    _engine->RunSeconds(3.0);  // 3.25 s: the drift is over
    // The two pieces drift apart by half a unit each, the skeleton down and the fading copy up.
    EXPECT_NEAR(slices->_bone->GetTransform().LocalPosition().y, -0.5f, 1e-4f);
    EXPECT_NEAR(slices->_boneFade->GetTransform().LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(slices->_boneFade->GetTransform().LocalScale().x, 0.8f, 1e-4f);
    EXPECT_NEAR(slices->_boneFade->GetAlpha(), 0.0f, 1e-4f);
    EXPECT_GT(slices->_bone->GetAlpha(), 0.8f) << "the skeleton fades only now";
    _engine->RunSeconds(0.5);
    EXPECT_GT(slices->_bone->GetAlpha(), 0.0f);
    engine::Ref<GameObject> ref(bones);
    // 0.15 + 0.1 + 3.0 + 0.5 + 0.6 = 4.35 s in total, just past the end of the timeline; at 3.75 s
    // the skeleton was still partly visible.
    _engine->RunSeconds(0.6);
    EXPECT_FALSE(ref) << "gone 4.2 s after the death";
    // Swept at the end of the match, mid-drift, without leaving its registration behind.
    const size_t before = EventManager::Instance()->onSessionEnd.Count();
    GameObject* more = _food->ShowBones({0, 0});
    Tick();
    EXPECT_EQ(EventManager::Instance()->onSessionEnd.Count(), before + 1);
    engine::Ref<GameObject> moreRef(more);
    EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
    Tick();
    EXPECT_FALSE(moreRef);
    // The registration has to go with the object even though its timeline was cut short; a
    // leftover would call into a destroyed object at the next session end.
    EXPECT_EQ(EventManager::Instance()->onSessionEnd.Count(), before);
}

// ---------------------------------------------------------------------------------------------
// Followers

class FollowerTest : public FoodTest {
protected:
    // Spawns one follower for the papa's model, not for its Player, and returns the newest in the
    // scene. The count check catches a spawn that did nothing, in which case back() would be
    // someone else's follower.
    FishSmall* Follow(Player* papa) {
        const size_t before = _engine->FindObjectsOfType<FishSmall>().size();
        _food->SpawnChildrenFish(ModelOf(papa));
        auto all = _engine->FindObjectsOfType<FishSmall>();
        EXPECT_EQ(all.size(), before + 1);
        return all.back();
    }
    // Sends only the bus event; the helper does not change the victim's state or remove it, so the
    // follower's answer to the event can be seen by itself.
    void Kill(Player* victim, Player* killer) {
        EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, victim, killer);
    }
};

TEST_F(FollowerTest, AFollowerStartsInItsSlotBehindThePapa) {
    ASSERT_FALSE(Catalogues::Instance()->_fishSmalls.empty());
    Player* papa = Bot("papa", {10, 0});
    FishSmall* f = Follow(papa);
    EXPECT_EQ(f->GetGameObject()->Parent(), _arena->_parentPlayer.Get());
    EXPECT_FLOAT_EQ(f->GetTransform().LocalScale().x, 0.4f);
    EXPECT_GE(f->_tailPosition.x, -2.0f);
    EXPECT_LE(f->_tailPosition.x, 2.0f);
    // The slot's y is stored negative, between -3 and -1.5, because behind the papa is the
    // negative direction in its own frame.
    EXPECT_GE(-f->_tailPosition.y, 1.5f);
    EXPECT_LE(-f->_tailPosition.y, 3.0f);
    // The speed depends on the slot's sideways offset, so followers of one papa can differ: an
    // offset of 1 and a normal speed of 5 would give (1 + 5) x 0.5 = 3.
    EXPECT_FLOAT_EQ(f->_speed, (f->_tailPosition.x + ModelOf(papa)->_normalSpeed) * 0.5f);
    EXPECT_GE(f->_rotateDampling, 0.35f);
    EXPECT_LE(f->_rotateDampling, 0.5f);
    const Vec2 slot = f->ConvertTailPos();
    EXPECT_NEAR(Vec2::Distance(f->GetTransform().Position().xy(), slot), 0.0f, 1e-4f);
    // Behind: the papa's model faces up at heading 0, so the slot lies below it.
    EXPECT_LT(slot.y, 0.0f);
}

TEST_F(FollowerTest, ItCatchesUpWhenFarAndOnlyTurnsWhenClose) {
    Player* papa = Bot("papa", {0, 0});
    FishSmall* f = Follow(papa);
    // Close (within 0.5 of the slot): it keeps its place but turns with the papa.
    ModelOf(papa)->UpdateModelRotation(270);
    // The slot turns with the papa's heading, so it is read after the turn; an earlier value would
    // lie on another side of the papa.
    const Vec2 slot = f->ConvertTailPos();
    // An offset of 0.3 is inside the 0.5 limit, so the follower must not move at all, not even
    // creep, which is why the positions are compared exactly.
    f->GetTransform().SetPosition({slot.x + 0.3f, slot.y, 0});
    const float before = f->GetTransform().Rotation();
    Tick();
    EXPECT_EQ(f->GetTransform().Position().xy(), (Vec2{slot.x + 0.3f, slot.y}));
    EXPECT_NE(f->GetTransform().Rotation(), before);
    _engine->RunSeconds(3);
    EXPECT_EQ(f->GetTransform().Position().xy(), (Vec2{slot.x + 0.3f, slot.y}));
    // Wrapped first, because the same heading may be held as -90 or as 270.
    EXPECT_NEAR(engine::WrapAngle360(f->GetTransform().Rotation()), 270.0f, 0.5f);
    EXPECT_FLOAT_EQ(f->_animation->GetTransform().LocalScale().x, 1.0f) << "heading 270 is not mirrored";
    ModelOf(papa)->UpdateModelRotation(90);
    _engine->RunSeconds(3);
    EXPECT_FLOAT_EQ(f->_animation->GetTransform().LocalScale().x, -1.0f) << "heading 90 is mirrored";
    // Far: it closes in by the blend factor, depth following height.
    const Vec2 was = f->GetTransform().Position().xy();
    // Moves the papa 20 units to the right, far beyond the 0.5 limit, so a single Tick must
    // already show a step towards the new slot.
    Place(papa, {20, 0});
    Tick();
    const Vec2 far = f->GetTransform().Position().xy();
    EXPECT_GT(far.x, was.x);
    EXPECT_FLOAT_EQ(f->GetTransform().Position().z, far.y);
    _engine->RunSeconds(5);
    // It stops once within 0.5 of the slot and does not settle on it, so the limit plus a rounding
    // margin is all that can be asked.
    EXPECT_LE(Vec2::Distance(f->GetTransform().Position().xy(), f->ConvertTailPos()), 0.5f + 1e-3f);
}

TEST_F(FollowerTest, AFollowerJoinsTheKillerOrGoesWithAHazardsKill) {
    struct Row {
        const char* killer;
        bool stays;
    };
    const Row rows[] = {{"fish", true}, {"sea mine", false}, {"monster", false}};
    // The baseline is taken before any follower exists, and each row must come back to it.
    const size_t listeners = EventManager::Instance()->onPlayerKill.Count();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.killer);
        Player* papa = Bot("papa", {0, 0});
        Player* killer = nullptr;
        const std::string k = row.killer;
        if (k == "fish") {
            killer = Bot("killer", {8, 8});
        } else {
            // A hazard is a Player with a flag set and no controller, so there is no model to
            // join; ModelOf(killer) is therefore called only in the row where the killer is a
            // fish.
            killer = _engine->CreateGameObject(k)->AddComponent<Player>();
            killer->_isExplosion = k == "sea mine";
            killer->_isMonster = k == "monster";
        }
        FishSmall* f = Follow(papa);
        engine::Ref<FishSmall> ref(f);
        // Someone else's death means nothing to it.
        Player* other = Bot("other", {-8, 0});
        // Every follower hears every kill, so it has to compare the victim with its own papa
        // before reacting.
        Kill(other, killer);
        EXPECT_EQ(f->_papa.Get(), ModelOf(papa));
        const Vec2 at = f->GetTransform().Position().xy();
        Kill(papa, killer);
        if (row.stays) {
            EXPECT_EQ(f->_papa.Get(), ModelOf(killer));
            // Only the papa changes at the switch: the follower is not put into the killer's slot
            // near (8, 8) but swims there from where it was.
            EXPECT_EQ(f->GetTransform().Position().xy(), at) << "it keeps its place at the switch";
            _engine->RunSeconds(3);
            ASSERT_TRUE(ref);
            EXPECT_LT(Vec2::Distance(f->GetTransform().Position().xy(), f->ConvertTailPos()), 0.6f)
                << "and swims after the killer";
        } else {
            Tick();
            EXPECT_FALSE(ref);
        }
        EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
        // The names papa and killer come back in the next row, so the fish of this one are removed
        // first, along with any follower swept by the session end.
        for (Player* p : {papa, killer, other}) engine::Destroy(p->GetGameObject());
        Tick();
        EXPECT_TRUE(_engine->FindObjectsOfType<FishSmall>().empty());
        EXPECT_EQ(EventManager::Instance()->onPlayerKill.Count(), listeners)
            << "no registration outlives a follower";
    }
}

TEST_F(FollowerTest, AFollowerWhosePapaWasDestroyedStaysWhereItIs) {
    Player* papa = Bot("papa", {0, 0});
    FishSmall* f = Follow(papa);
    engine::Destroy(papa->GetGameObject());
    Tick();
    // Read after the Tick that removed the papa, so the second that follows runs entirely without
    // one.
    const engine::Vec3 at = f->GetTransform().Position();
    _engine->RunSeconds(1);
    EXPECT_EQ(f->GetTransform().Position(), at);
    // A null model must end in a log line, not in a follower without a papa.
    _food->SpawnChildrenFish(nullptr);
    EXPECT_TRUE(_log.Contains("Velquor => SpawnChildrenFish crash. papa is null"));
}

}  // namespace
