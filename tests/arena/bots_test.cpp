// Bots: steering (the destination choices, the aim and its error, the boost rules, the shared
// correction timer, roaming and flight, the model and its tuning) and perception (the one switch,
// contact and looking around, fleeing bosses, the threat angle and the hunter direction).
#include <algorithm>
#include <cmath>
#include <set>

#include "arena/bots/DangerSensor.h"
#include "arena/bots/TargetSensor.h"
#include "arena/match/ArenaScene.h"
#include "core/PlayerInfoManager.h"
#include "shell/GameManager.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::Vec2;
using S = Config::PLAYER_STATE;

namespace {

// Bots are seated through the arena's own spawning path, then tested by running frames or by
// calling one steering step or one sensor directly, with results read from the fish's fields.
// Steering tests mostly use a live bot from Spawn; perception tests use a frozen one, so that
// nothing but the staged contact can change its state. The cool-down links the two halves: it
// decides which sensor listens, but the fish passes it on in its own frame, so a test sets the
// cool-down, runs Tick, and then stages the contact. The arena, catalogues and behaviour are
// shared singletons, which SetUp puts in a known state.
class BotsTest : public ArenaFixture {
protected:
    // One boss for each of the four maps that the skin test walks through.
    static constexpr int BOSSES = 4;

    // Boss b gets favourite blade b + 1, so the boss named boss2 favours blade 3. The tests rely
    // on that offset of one when they check weapon names.
    void SetUp() override {
        ArenaFixture::SetUp();
        Catalogues* cat = Catalogues::Instance();
        // Emptied first so that the index in the list and the number in the boss's name agree.
        cat->_bossModels.clear();
        for (int b = 0; b < BOSSES; ++b) {
            nlohmann::json boss = FishDescriptor("boss" + std::to_string(b));
            boss["tuning"] = {{"favorWeapon", b + 1}};
            cat->_bossModels.emplace_back(Templates::BuildFishModel(boss, cat->Holder(), "test"));
        }
        _arena = ArenaManager::Instance();
        // The order matters: Spawn asks for entry 1 when it wants a boss and entry 0 otherwise.
        _arena->_listEnemy = {engine::Ref<engine::GameObject>(BuildBotTemplate(cat->Holder(), false)),
                              engine::Ref<engine::GameObject>(BuildBotTemplate(cat->Holder(), true))};
        // The behaviour lives in a singleton, so it is overwritten whole before the two
        // multipliers are set. At 1 they leave a model's tuning unscaled, so tests can reason with
        // the plain values.
        Behaviour() = PlayerInfoManager::DefaultBotBehaviour();
        Behaviour().rotateDamplingMultiply = 1;
        Behaviour().killCoolDownMultiply = 1;
    }

    // Returns a reference, so an assignment changes the live behaviour. Tuning multipliers and
    // boost flags must be written before Spawn to reach the bot, while targetPlayer also takes
    // effect on a bot already seated.
    static BotBehaviour& Behaviour() { return PlayerInfoManager::Instance()->_currentBotBehaviour; }

    // Replaces the arena's whole destination list, and an empty argument leaves it with none.
    // Objects from an earlier call are dropped from the list but not destroyed here.
    void SetPoints(const std::vector<Vec2>& points) {
        _arena->_targetLocations.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            engine::GameObject* o = _engine->CreateGameObject("Target_" + std::to_string(i));
            o->GetTransform().SetPosition({points[i].x, points[i].y, 0});
            _arena->_targetLocations.emplace_back(o);
        }
    }

    // A bot as the arena seats one: copied from the template, given its info, steering started.
    Player* Spawn(const std::string& name, Vec2 at, bool boss = false) {
        engine::GameObject* obj = _arena->GetNewEnemy(boss ? 1 : 0, at);
        Player* bot = obj->GetComponent<Player>();
        // Info comes before InitControl, so steering starts on a fish that already has its model
        // and speeds.
        bot->SetPlayerInfo(Info(name), false);
        bot->_controller->InitControl();
        return bot;
    }

    // A bot that stays where it is put: steering off, its body still.
    Player* Still(const std::string& name, Vec2 at, bool boss = false) {
        Player* bot = Spawn(name, at, boss);
        Freeze(bot);
        return bot;
    }
    // Clearing the flag stops the bot's own steering, and zeroing the velocity stops the drift
    // that physics would otherwise carry on. Sensors still work on a frozen bot, and a direct call
    // to UpdatePlayerMovement still runs a step.
    static void Freeze(Player* bot) {
        bot->_controller->_isInit = false;
        bot->_controller->_rigidbody->SetVelocity({0, 0});
    }
    // Opens the way to hunting, but the sensor switch follows only when the fish next runs a
    // frame, so call Tick before relying on it.
    static void Rest(Player* bot) { bot->_killCoolDownTime = 0; }
    // A value far above the few frames these tests run, so the cool-down cannot end in the middle
    // of one.
    static void CoolDown(Player* bot) { bot->_killCoolDownTime = 100; }

    static SensorController* Hub(Player* bot) { return bot->_controller->_sensor.Get(); }
    static TargetSensor* Target(Player* bot) { return Hub(bot)->_targetSensor.Get(); }
    static DangerSensor* Danger(Player* bot) { return Hub(bot)->_dangerSensor.Get(); }
    // A bot carries _controller and the player's fish carries _pController, so the null check
    // picks the one that holds the model. A fish with neither would fail here.
    static engine::Collider2D* Body(Player* fish) {
        PlayerModel* m =
            fish->_controller ? fish->_controller->_model.Get() : fish->_pController->_model.Get();
        return m->_collider.Get();
    }
    // Same choice of controller as Body, but the collider sits on the weapon's object, so the fish
    // must already hold a weapon.
    static engine::Collider2D* Blade(Player* fish) {
        PlayerModel* m =
            fish->_controller ? fish->_controller->_model.Get() : fish->_pController->_model.Get();
        return m->_weapon->GetGameObject()->GetComponent<engine::Collider2D>();
    }
    // Null when the bot has no prey, which lets tests use the result as a plain yes or no.
    static engine::GameObject* Prey(Player* bot) { return bot->_controller->_killTarget.Get(); }

    // The player's fish, still and unshielded.
    Player* StillPlayer(Vec2 at) {
        Player* me = MakePlayerFish();
        me->_pController->DisableControl();
        me->_pController->_rigidbody->SetPosition(at);
        // The prey check turns down a shielded fish, so without this state a refusal could not be
        // put down to the rule under test.
        me->SetPlayerState(S::ACTIVE);
        return me;
    }

    ArenaManager* _arena = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Destinations

TEST_F(BotsTest, NewDestinationIsNeverTheLastOneAndASinglePointStays) {
    // With the middle entry as the last destination, exactly two of the three points remain
    // eligible, which is the count expected of the set below.
    SetPoints({{-5, 0}, {5, 0}, {0, 5}});
    engine::GameObject* last = _arena->_targetLocations[1].Get();
    std::set<engine::GameObject*> seen;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* p = _arena->GetNewTargetLocation(last);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p, last);
        seen.insert(p);
    }
    EXPECT_EQ(seen.size(), 2u) << "both other points come up";
    // With no last destination nothing is excluded, so some point must come back.
    EXPECT_NE(_arena->GetNewTargetLocation(nullptr), nullptr);

    SetPoints({{1, 1}});
    engine::GameObject* only = _arena->_targetLocations[0].Get();
    // Leaving out the last point would leave no choice here, so the same point is returned rather
    // than null.
    EXPECT_EQ(_arena->GetNewTargetLocation(only), only);
    SetPoints({});
    // Null is the answer for an empty list from both choosers, so a caller has to be ready for it.
    EXPECT_EQ(_arena->GetNewTargetLocation(nullptr), nullptr);
    EXPECT_EQ(_arena->GetEvadeTargetLocation({}, {1, 0}, 90), nullptr);
}

TEST_F(BotsTest, EvadeDestinationTurnsAwayFromTheHunterCourse) {
    // Points all around the bot at the origin; only those behind the hunter's course qualify.
    SetPoints({{10, 0}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}, {0, -10}, {7, -7}});
    struct Row {
        Vec2 course;
        float limit;
    };
    // For course (1, 0) and limit 90 the points left are (-7, 7), (-10, 0) and (-7, -7). The
    // points (0, 10) and (0, -10) lie at exactly 90 degrees and fail the strict comparison. For
    // (1, 1) and 120 the points left are (-10, 0), (-7, -7) and (0, -10), at 135, 180 and 135
    // degrees.
    for (Row row : {Row{{1, 0}, 90}, Row{{0, -1}, 90}, Row{{1, 1}, 120}}) {
        for (int i = 0; i < 50; ++i) {
            engine::GameObject* p = _arena->GetEvadeTargetLocation({0, 0}, row.course, row.limit);
            ASSERT_NE(p, nullptr);
            // The bot is at the origin, so a point's position is also its offset from the bot.
            EXPECT_GT(Vec2::Angle(row.course, p->GetTransform().Position().xy()), row.limit);
        }
    }
    // No qualifying point: the first of the shuffled list, as the same draw shows it.
    engine::Random::InitState(99);
    // No angle can exceed 180 degrees, so this limit rules out every point and forces the
    // fallback.
    engine::GameObject* got = _arena->GetEvadeTargetLocation({0, 0}, {1, 0}, 180);
    // Seeding again with the same number repeats the draw. The shuffle is done on a copy in the
    // arena's order, so the comparison also relies on the chooser leaving the arena's own list
    // unshuffled.
    engine::Random::InitState(99);
    std::vector<engine::GameObject*> copy;
    for (auto& r : _arena->_targetLocations) copy.push_back(r.Get());
    _arena->ShuffleList(copy);
    EXPECT_EQ(got, copy.front());
    // A course never seen (zero) makes every angle 0: again the first of the shuffle.
    engine::Random::InitState(5);
    // The limit of 90 would normally leave points to choose from; it is the zero course that makes
    // them all fail.
    got = _arena->GetEvadeTargetLocation({0, 0}, {0, 0}, 90);
    engine::Random::InitState(5);
    copy.clear();
    for (auto& r : _arena->_targetLocations) copy.push_back(r.Get());
    _arena->ShuffleList(copy);
    EXPECT_EQ(got, copy.front());
}

TEST_F(BotsTest, ShuffleKeepsEveryElementAndFollowsTheSeed) {
    std::vector<int> a(20), b;
    for (int i = 0; i < 20; ++i) a[i] = i;
    b = a;
    engine::Random::InitState(3);
    // The shuffle works in place, so two equal lists shuffled from the same seed must end up
    // equal.
    _arena->ShuffleList(a);
    engine::Random::InitState(3);
    _arena->ShuffleList(b);
    EXPECT_EQ(a, b);
    // Sorting must give back 0 to 19, which shows that no element was lost or doubled on the way.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);
    std::vector<int> empty;
    EXPECT_TRUE(_arena->ShuffleList(empty).empty());
}

// ---------------------------------------------------------------------------------------------
// Steering

TEST_F(BotsTest, ModelAndTuningComeFromTheTemplateAndTheBehaviour) {
    Catalogues* cat = Catalogues::Instance();
    nlohmann::json d = FishDescriptor("tuned");
    d["tuning"] = {{"normalSpeed", 3.5},     {"boostSpeed", 7},           {"directionDampling", 0.3},
                   {"rotateDampling", 0.25}, {"killCoolDownDuration", 4}, {"maxTimeToKillDuration", 2.5},
                   {"maxShieldTime", 6},     {"respawnTime", 1.5},        {"accuracyError", 2},
                   {"correctionTime", 1.2},  {"moveCorectionTime", 0.9}};
    // With a single model in the catalogue the bot can only be given this one, which is also why
    // its type must be 0 below.
    cat->_playerModels.clear();
    cat->_playerModels.emplace_back(Templates::BuildFishModel(d, cat->Holder(), "test"));
    // Set before Spawn because the scaling happens while the bot is being set up. Both dampings
    // are doubled, 0.3 to 0.6 and 0.25 to 0.5, and the cool-down goes from 4 to 4 * 1.5 = 6. The
    // other values pass through unscaled.
    Behaviour().rotateDamplingMultiply = 2;
    Behaviour().killCoolDownMultiply = 1.5f;
    Behaviour().allowBoost = true;
    Behaviour().boostAtPlayer = false;
    Player* bot = Spawn("b", {});
    EnemyController* c = bot->_controller.Get();
    struct Row {
        const char* what;
        float got, want;
    };
    const Row rows[] = {{"normal speed", c->_normalSpeed, 3.5f},
                        {"boost speed", c->_boostSpeed, 7},
                        {"speed", c->_speed, 3.5f},
                        {"course damping", c->_directionDampling, 0.6f},
                        {"turn damping", c->_rotateDampling, 0.5f},
                        {"cool-down", bot->_killCoolDownDuration, 6},
                        {"hunt time", bot->_maxTimeToKillDuration, 2.5f},
                        {"shield", bot->_maxShieldTime, 6},
                        {"respawn", bot->_respawnTime, 1.5f},
                        {"aim error", c->_accuracyError, 2},
                        {"re-aim", c->_maxCorrectionTime, 1.2f},
                        {"roam", c->_maxMoveCorrectionTime, 0.9f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(r.got, r.want) << r.what;
    EXPECT_TRUE(c->_isAllowBoost);
    EXPECT_FALSE(c->_isBoostAtPlayer);
    EXPECT_EQ(bot->_type, 0);
    // The template's placeholder is gone; the real model is in its place and wired to the fish.
    ASSERT_TRUE(c->_model);
    EXPECT_EQ(c->_model->_player.Get(), bot);
    EXPECT_EQ(bot->_collider.Get(), c->_model->_collider.Get());
    EXPECT_FLOAT_EQ(bot->_killCoolDownTime, 5.0f / 3.0f)
        << "set from the template's cool-down, before the model";
    EXPECT_EQ(c->_lastDirection, (Vec2{1, 0}));
    // Steering starts along +x at normal speed, so the x velocity equals the tuned 3.5.
    EXPECT_NEAR(c->_rigidbody->Velocity().x, 3.5f, 1e-5);
}

TEST_F(BotsTest, BossWearsTheSkinOfTheMapArrivesShieldedWithItsFavouriteBladeAtLevelTwo) {
    // Boss index expected for each map. Map 0 gives boss2, whose favourite blade is 2 + 1 = 3, so
    // at level two its weapon is named Weapon_3_2.
    const int want[] = {2, 0, 3, 1};
    for (int map = 0; map < 4; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        // Selected before Spawn, since the skin is chosen when the boss is seated.
        UserData::_selectedMap(map);
        Player* boss = Spawn("Boss", {}, true);
        PlayerModel* model = boss->_controller->_model.Get();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetGameObject()->Name(), "boss" + std::to_string(want[map]));
        EXPECT_EQ(boss->_playerState, S::PROTECTED);
        EXPECT_EQ(model->_weaponLevel, 2);
        ASSERT_TRUE(model->_weapon);
        EXPECT_EQ(model->_weapon->GetGameObject()->Name(), "Weapon_" + std::to_string(want[map] + 1) + "_2");
        EXPECT_GE(boss->_type, 0);
        EXPECT_LT(boss->_type, SKINS) << "its killer collects an ordinary head";
    }
}

TEST_F(BotsTest, AimErrorIsHalvedForHunters) {
    // Prey 100 units along x: the aimed course leans by the y error, |dy / dx| <= e / (100 - e).
    Player* bot = Still("b", {0, 0});
    Player* prey = Still("prey", {100, 0});
    EnemyController* c = bot->_controller.Get();
    for (bool hunter : {false, true}) {
        c->_isHunter = hunter;
        // The error can shift the aimed point on both axes, so the worst lean is e / (100 - e): 3
        // / 97 = 0.0309 for an ordinary bot and 1.5 / 98.5 = 0.0152 for a hunter.
        const float e = hunter ? 1.5f : 3.0f;
        int wide = 0;
        float widest = 0;
        for (int i = 0; i < 400; ++i) {
            c->HandleChaseTarget(prey->GetGameObject());
            const float lean = std::fabs(c->_chaseDirection.y / c->_chaseDirection.x);
            widest = std::max(widest, lean);
            // Counts aims outside the hunter's bound. Zero for hunters alone would not show that
            // the error is halved for them; the ordinary bot's count shows that the wider range is
            // really used.
            if (lean > 1.5f / 98.5f) ++wide;
        }
        EXPECT_LE(widest, e / (100 - e) + 1e-6) << (hunter ? "hunter" : "bot");
        if (hunter) {
            EXPECT_EQ(wide, 0);
        } else {
            EXPECT_GT(wide, 100) << "about half the aims lean more than a hunter's ever do";
        }
        // The stored distance is the one to the prey itself, not to the shifted aim point, which
        // could be up to 3 units nearer or farther.
        EXPECT_NEAR(c->_lastDistanceToTarget, 100, 1e-3);
    }
}

TEST_F(BotsTest, ChaseBoostNeedsAnAlignedCourseDistanceAndTheRule) {
    struct Row {
        float distance;
        bool allow;
        bool want;
    };
    // At 3 units the prey is too near for a boost, at 6 it is far enough, and the last row keeps
    // the distance but takes away the permission.
    const Row rows[] = {{3.0f, true, false}, {6.0f, true, true}, {6.0f, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("distance " + std::to_string(row.distance) + (row.allow ? " allowed" : " not allowed"));
        // Spawned live, not frozen, so it already swims along +x, straight towards the prey. That
        // meets the alignment condition and leaves distance and permission to decide.
        Player* bot = Spawn("b", {0, 0});
        Player* prey = Still("prey", {row.distance, 0});
        EnemyController* c = bot->_controller.Get();
        c->_isAllowBoost = row.allow;
        // Without aim error the chase course is exactly +x, so chance cannot spoil the alignment.
        c->_accuracyError = 0;
        bot->AcquiredTarget(prey, false);
        c->UpdatePlayerMovement();
        EXPECT_EQ(c->_isBoost, row.want);
        if (row.want) {
            EXPECT_FLOAT_EQ(c->_speed, c->_boostSpeed);
        }
        // Both fish are removed and a frame runs before the next row puts new ones near the same
        // places.
        engine::Destroy(bot->GetGameObject());
        engine::Destroy(prey->GetGameObject());
        Tick();
    }
}

TEST_F(BotsTest, BoostRuleByPreyAndMode) {
    Player* bot = Still("b", {});
    Player* other = Still("other", {5, 0});
    Player* me = StillPlayer({5, 5});
    EnemyController* c = bot->_controller.Get();
    struct Row {
        const char* what;
        Config::GAME_MODE mode;
        bool allow, atPlayer;
        Player* prey;
        int playerLevel;
        bool want;
    };
    // Against the player in the arena both flags are needed. In challenge mode the flags do not
    // count and the player's level decides: 45 is refused with both flags set, 46 is accepted with
    // neither. Against other prey only _isAllowBoost matters, whatever the mode or level.
    const Row rows[] = {
        {"arena, player, both flags", Config::GAME_MODE::ARENA, true, true, me, 0, true},
        {"arena, player, no boost at player", Config::GAME_MODE::ARENA, true, false, me, 0, false},
        {"arena, player, boost not allowed", Config::GAME_MODE::ARENA, false, true, me, 60, false},
        {"challenge, player level 45", Config::GAME_MODE::CHALLENGE, true, true, me, 45, false},
        {"challenge, player level 46, no flags", Config::GAME_MODE::CHALLENGE, false, false, me, 46, true},
        {"other prey, allowed", Config::GAME_MODE::ARENA, true, false, other, 0, true},
        {"other prey, not allowed", Config::GAME_MODE::CHALLENGE, false, true, other, 99, false},
    };
    for (const Row& r : rows) {
        GameManager::SetCurrentGameMode(r.mode);
        c->_isAllowBoost = r.allow;
        c->_isBoostAtPlayer = r.atPlayer;
        me->_playerInfo->level = r.playerLevel;
        EXPECT_EQ(c->BoostAllowedAgainst(r.prey), r.want) << r.what;
    }
    // The mode is static and would carry over into later tests. The loop uses EXPECT, which does
    // not leave the test on a failure, so this line is still reached.
    GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
}

TEST_F(BotsTest, ReAimKeepsTheBearingFixedBetweenAimsAndSharesItsTimer) {
    Player* bot = Spawn("b", {0, 0});
    Player* prey = Still("prey", {8, 0});
    EnemyController* c = bot->_controller.Get();
    c->_maxCorrectionTime = 1.0f;
    // The shared timer is not reset when a chase begins: 0.6 s already spent roaming.
    c->_correctionTime = 0.6f;
    // Taking a target aims at once, so the course read next already points at the prey's first
    // position.
    bot->AcquiredTarget(prey, false);
    const Vec2 aim = c->_chaseDirection;
    prey->_controller->_rigidbody->SetPosition({0, 8});  // the prey moves: the bot does not follow yet
    Tick();
    EXPECT_EQ(c->_chaseDirection, aim);
    _engine->RunSeconds(0.45);
    EXPECT_NE(c->_chaseDirection, aim) << "first re-aim after the 0.4 s left of the shared timer";
    EXPECT_GT(c->_chaseDirection.y, 0.5f) << "aimed at where the prey is now";
    // The timer restarted at the re-aim. One frame plus 0.45 s has passed and 0.4 s was left, so
    // it should hold only about 0.07 s.
    EXPECT_LT(c->_correctionTime, 0.1f);
}

TEST_F(BotsTest, RoamingPicksDestinationsAndHoldsWhenABladeIsNear) {
    SetPoints({{-10, -5}, {10, -5}, {0, 10}});
    Player* bot = Spawn("b", {0, 0});
    EnemyController* c = bot->_controller.Get();
    Tick();
    ASSERT_TRUE(c->_targetLocation) << "a destination on the first frame";
    EXPECT_EQ(c->_correctionTime > 0, true);
    engine::GameObject* first = c->_targetLocation.Get();
    // Slightly longer than the roaming time so that the timer runs out once. The chooser does not
    // repeat the last point while others exist, so the destination must differ.
    _engine->RunSeconds(c->_maxMoveCorrectionTime + 0.05);
    EXPECT_NE(c->_targetLocation.Get(), first) << "a new one when the roaming timer runs out";

    // A foreign blade inside the danger sensor when the timer runs out: the bot (rested, so the
    // contact rules let the blade pass) keeps its destination and sets no new velocity this frame.
    Player* other = Still("other", {30, 30});
    // A shielded fish is not taken as prey, so the rested bot keeps roaming instead of starting a
    // chase when the two are put together.
    other->SetPlayerState(S::PROTECTED);
    Rest(bot);
    Tick();
    // Frozen from here, so the single direct steering step below is the one that handles the
    // timer.
    Freeze(bot);
    other->_controller->_rigidbody->SetPosition(bot->GetTransform().Position().xy() + Vec2{0.5f, 0.5f});
    // A marker speed that steering would not choose itself, so a velocity written during the step
    // would show.
    c->_rigidbody->SetVelocity({0.25f, 0});
    engine::GameObject* dest = c->_targetLocation.Get();
    // Put exactly at the limit, so the next step is the one in which the timer runs out.
    c->_correctionTime = c->_maxMoveCorrectionTime;
    c->UpdatePlayerMovement();
    EXPECT_EQ(c->_targetLocation.Get(), dest);
    EXPECT_EQ(c->_rigidbody->Velocity(), (Vec2{0.25f, 0})) << "no new velocity in that frame";
    EXPECT_EQ(c->_correctionTime, 0) << "the timer starts again";
}

TEST_F(BotsTest, FlightHeadsAcrossTheHunterCourseAndKeepsItsBoost) {
    SetPoints({{10, 0}, {-10, 0}, {0, 10}, {0, -10}});
    Player* bot = Spawn("b", {0, 0});
    EnemyController* c = bot->_controller.Get();
    // Written by hand in place of a blade contact; the steering step reads it when it picks the
    // flight's destination.
    Danger(bot)->_hunterDirection = {1, 0};
    bot->EvadeTarget(10);
    EXPECT_TRUE(c->_isEvade);
    EXPECT_TRUE(c->_isBoost) << "a threat across the path: boost at once";
    EXPECT_FLOAT_EQ(bot->_killCoolDownTime, bot->_killCoolDownDuration);
    c->UpdatePlayerMovement();
    // The flag is a request for one step: the steering step picks a destination for the flight and
    // clears it.
    EXPECT_FALSE(c->_isEvade);
    ASSERT_TRUE(c->_targetLocation);
    // Of the four points only (-10, 0) passes, since (0, 10) and (0, -10) lie at exactly 90
    // degrees.
    EXPECT_GT(Vec2::Angle({1, 0}, c->_targetLocation->GetTransform().Position().xy()), 90);
    EXPECT_TRUE(c->_isBoost) << "the flight's boost stays on";
    // A threat seen from behind gives no boost.
    Player* calm = Spawn("calm", {0, 3});
    calm->EvadeTarget(150);
    EXPECT_FALSE(calm->_controller->_isBoost);
}

TEST_F(BotsTest, ABladeOnTheWallEndsTheBoostAndSendsTheBotElsewhere) {
    // All points lie on the far side from the wall, so whichever is chosen leads the bot away from
    // it.
    SetPoints({{-10, 0}, {-10, 5}, {-10, -5}});
    engine::GameObject* wall = _engine->CreateGameObject("Wall");
    wall->SetTag(Layers::TAG_TERRAIN);
    wall->GetTransform().SetPosition({4, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>(Vec2{1, 20});
    Player* bot = Spawn("b", {0, 0});
    EnemyController* c = bot->_controller.Get();
    // Straight at the wall, boosting, with a destination beyond it.
    engine::GameObject* beyond = _engine->CreateGameObject("Beyond");
    beyond->GetTransform().SetPosition({20, 0, 0});
    c->_targetLocation = beyond;
    c->_targetDirection = {1, 0};
    // Keeps the roaming timer from running out during the loop; otherwise a routine change of
    // destination could pass for a reaction to the wall.
    c->_maxMoveCorrectionTime = 100;
    c->StartBoost();
    // Stops at the first change of destination. The cap of 120 frames makes a bot stuck at the
    // wall fail the checks below instead of looping for ever.
    for (int i = 0; i < 120 && c->_targetLocation.Get() == beyond; ++i) Tick();
    EXPECT_NE(c->_targetLocation.Get(), beyond) << "the bot gave up the destination behind the wall";
    EXPECT_FALSE(c->_isBoost);
    EXPECT_TRUE(_log.Contains("Check Bot Path"));
    EXPECT_LT(bot->GetTransform().Position().x, 4);
}

TEST_F(BotsTest, DisabledBotStopsAndStaysStill) {
    SetPoints({{5, 5}, {-5, 5}});
    Player* bot = Spawn("b", {0, 0});
    // Lets the bot get under way first, so the zero speed and velocity below are the result of
    // Kill.
    Tick(10);
    bot->Kill();
    EnemyController* c = bot->_controller.Get();
    EXPECT_FALSE(c->_isInit);
    EXPECT_EQ(c->_rigidbody->Velocity(), (Vec2{0, 0}));
    EXPECT_EQ(c->_speed, 0);
    const Vec2 at = bot->GetTransform().Position().xy();
    Tick(5);
    EXPECT_EQ(bot->GetTransform().Position().xy(), at);
}

// ---------------------------------------------------------------------------------------------
// Perception

// Direct contacts, one stimulus each: the switch decides which sensor listens.
TEST_F(BotsTest, CoolingBotIgnoresPreyAndRestedBotIgnoresBlades) {
    struct Row {
        bool cooling;
        bool blade;  // else a body entering the prey sensor
        bool chases, flees;
    };
    // A cooling bot listens only for blades and a rested one only for prey, so one contact in each
    // pair has an effect and the other is ignored.
    const Row rows[] = {{true, false, false, false},
                        {false, false, true, false},
                        {true, true, false, true},
                        {false, true, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.cooling ? "cooling, " : "rested, ") + (row.blade ? "blade" : "prey"));
        Player* bot = Still("b", {0, 0});
        Player* other = Still("other", {30, 30});  // out of reach: only the contact below counts
        row.cooling ? CoolDown(bot) : Rest(bot);
        Tick();  // the fish writes the switch
        // True means the prey side listens, false the blade side.
        EXPECT_EQ(Hub(bot)->GetSensorState(), !row.cooling);
        // Cleared so that a flight seen below can only come from the contact that follows.
        bot->_controller->_isEvade = false;
        if (row.blade)
            Danger(bot)->OnTriggerEnter2D(Blade(other));
        else
            Target(bot)->OnTriggerEnter2D(Body(other));
        EXPECT_EQ(Prey(bot) == other->GetGameObject(), row.chases);
        EXPECT_EQ(bot->_controller->_isEvade, row.flees);
        engine::Destroy(bot->GetGameObject());
        engine::Destroy(other->GetGameObject());
        Tick();
    }
}

TEST_F(BotsTest, PreySwimmingIntoTheSensorIsChased) {
    Player* bot = Still("b", {0, 0});
    Player* prey = Still("prey", {10, 0});
    Rest(bot);
    Tick(2);
    EXPECT_FALSE(Prey(bot));
    // Half a unit inside the sensor's radius. The contact is left to physics here, which is why
    // frames have to run before the prey is checked.
    prey->_controller->_rigidbody->SetPosition({TARGET_SENSOR_RADIUS - 0.5f, 0});
    Tick(3);
    EXPECT_EQ(Prey(bot), prey->GetGameObject());
    EXPECT_EQ(bot->_botTarget.Get(), prey);
    EXPECT_LE(bot->_timeToKillTimeLeft, bot->_maxTimeToKillDuration);
    // Only a few frames have passed since the contact, so the countdown must still be within 0.1 s
    // of its full length.
    EXPECT_GT(bot->_timeToKillTimeLeft, bot->_maxTimeToKillDuration - 0.1f) << "the hunt has just begun";
}

TEST_F(BotsTest, PreyCheckTurnsDownShieldedAndTakenAndPlayerWhenTheTierSaysSo) {
    Player* bot = Still("b", {0, 0});
    Player* fish = Still("fish", {30, 0});
    Player* me = StillPlayer({0, 30});
    Rest(bot);
    Tick();
    TargetSensor* sensor = Target(bot);

    fish->SetPlayerState(S::PROTECTED);
    sensor->CheckTarget(fish);
    EXPECT_FALSE(Prey(bot)) << "a shielded fish is never chosen";
    fish->SetPlayerState(S::ACTIVE);

    for (bool targetPlayer : {false, true}) {
        // Changed with the bot already seated: the sensor reads the rule at each check, not once
        // at spawn.
        Behaviour().targetPlayer = targetPlayer;
        sensor->CheckTarget(me);
        EXPECT_EQ(Prey(bot) == me->GetGameObject(), targetPlayer);
        // Frees the bot again, because one that already has prey accepts no other and the next
        // check would tell nothing.
        bot->ResetKillState();
    }
    // A hunter sent by the orchestrator still goes after the player's fish.
    Behaviour().targetPlayer = false;
    bot->AcquiredTarget(me, true);
    EXPECT_EQ(Prey(bot), me->GetGameObject());
    sensor->CheckTarget(fish);
    EXPECT_EQ(Prey(bot), me->GetGameObject()) << "one prey at a time";

    // A null fish is reported in the log and the call returns, so a bad contact does not stop the
    // match.
    sensor->CheckTarget(nullptr);
    EXPECT_TRUE(_log.Contains("Velquor => TargetSensor crash: Player Null"));
}

TEST_F(BotsTest, PlayerStaysOffLimitsToSensorsWhenTheTierSaysSo) {
    // Through the physics contact and the look-around, with only the player's fish in reach.
    Behaviour().targetPlayer = false;
    Player* bot = Still("b", {0, 0});
    Player* me = StillPlayer({20, 0});
    Rest(bot);
    Tick(2);
    me->_pController->_rigidbody->SetPosition({1.5f, 0});
    Tick(3);
    Target(bot)->CheckOverLapSphere();
    EXPECT_FALSE(Prey(bot));

    // Nothing but the rule changes between the two looks, so the earlier refusal came from the
    // rule and not from the distance.
    Behaviour().targetPlayer = true;
    Target(bot)->CheckOverLapSphere();
    EXPECT_EQ(Prey(bot), me->GetGameObject());
}

TEST_F(BotsTest, LookAroundStopsAtTheFirstForeignFishEvenWhenTurnedDown) {
    Player* bot = Still("b", {0, 0});
    Player* shielded = Still("shielded", {30, 0});  // made first: the query returns it first
    Player* open = Still("open", {0, 30});
    shielded->SetPlayerState(S::PROTECTED);
    Rest(bot);
    Tick();
    // Both come within reach; no frame runs, so no contact is delivered, only the look sees them.
    shielded->_controller->_rigidbody->SetPosition({1, 0});
    open->_controller->_rigidbody->SetPosition({0, 1});
    Target(bot)->CheckOverLapSphere();
    EXPECT_FALSE(Prey(bot)) << "the shielded fish came first and was turned down";
    shielded->SetPlayerState(S::ACTIVE);
    // The hub runs the same look when the fish's cool-down ends.
    const int looks = Hub(bot)->_lookCount;
    Hub(bot)->LookForTarget();
    EXPECT_EQ(Hub(bot)->_lookCount, looks + 1);
    EXPECT_EQ(Prey(bot), shielded->GetGameObject());
    Target(bot)->CheckOverLapSphere();
    EXPECT_EQ(Prey(bot), shielded->GetGameObject()) << "a bot with prey does not look again";
}

TEST_F(BotsTest, RestedBotFleesABossInsteadOfChasingIt) {
    Player* bot = Still("b", {0, 0});
    Player* boss = Still("Boss", {2, 0}, true);
    // Bosses arrive shielded, and a shield alone would get this one turned down as prey. Active,
    // it is refused only for being a boss.
    boss->SetPlayerState(S::ACTIVE);
    Rest(bot);
    Tick();
    Target(bot)->OnTriggerEnter2D(Body(boss));
    EXPECT_FALSE(Prey(bot));
    EXPECT_TRUE(bot->_controller->_isEvade);
    EXPECT_FLOAT_EQ(bot->_killCoolDownTime, bot->_killCoolDownDuration);
    // Found by looking around, a boss is just a fish.
    bot->_controller->_isEvade = false;
    // The flight has just refilled the cool-down, so the bot must be rested and run a frame before
    // it will look for prey again.
    Rest(bot);
    Tick();
    Target(bot)->CheckOverLapSphere();
    EXPECT_EQ(Prey(bot), boss->GetGameObject());
}

TEST_F(BotsTest, BotChasingThePlayerIgnoresEveryThreat) {
    Player* bot = Still("b", {0, 0});
    Player* other = Still("other", {30, 0});
    Player* me = StillPlayer({0, 30});
    // Cooling, the bot would normally flee from a foreign blade, so staying calm below is due to
    // its prey being the player.
    CoolDown(bot);
    Tick();
    bot->AcquiredTarget(me, true);
    Danger(bot)->OnTriggerEnter2D(Blade(other));
    EXPECT_FALSE(Danger(bot)->CheckIfBeingHunted());
    EXPECT_FALSE(bot->_controller->_isEvade);
    EXPECT_EQ(Prey(bot), me->GetGameObject());
}

TEST_F(BotsTest, ThreatsOwnBladeAndPreyBladeAreNotThreats) {
    Player* bot = Still("b", {0, 0});
    Player* prey = Still("prey", {30, 0});
    // Cooling makes the danger sensor listen; a rested bot would ignore these blades anyway and
    // the test would show nothing.
    CoolDown(bot);
    Tick();
    Danger(bot)->OnTriggerEnter2D(Blade(bot));
    EXPECT_FALSE(bot->_controller->_isEvade) << "its own blade";
    bot->AcquiredTarget(prey, false);
    Danger(bot)->OnTriggerEnter2D(Blade(prey));
    EXPECT_FALSE(bot->_controller->_isEvade) << "the blade of its own prey";
    EXPECT_EQ(Prey(bot), prey->GetGameObject());
}

TEST_F(BotsTest, HunterDirectionIsTheBladeOwnersLastCourseAndASecondThreatRestartsTheFlight) {
    Player* bot = Still("b", {0, 0});
    Player* a = Still("a", {30, 0});
    Player* b = Still("b2", {0, 30});
    // Still fish do not steer, so their courses are written by hand, each different so that the
    // copied one can be told apart.
    a->_controller->_lastDirection = {0, -1};
    b->_controller->_lastDirection = {-1, 0};
    CoolDown(bot);
    Tick();
    Danger(bot)->OnTriggerEnter2D(Blade(a));
    EXPECT_EQ(Danger(bot)->_hunterDirection, (Vec2{0, -1}));
    EXPECT_TRUE(bot->_controller->_isEvade);
    // Lowered so that a refill to the full duration can be seen.
    bot->_killCoolDownTime = 1;  // part-way through the flight's cool-down
    Danger(bot)->OnTriggerEnter2D(Blade(b));
    EXPECT_EQ(Danger(bot)->_hunterDirection, (Vec2{-1, 0}));
    EXPECT_FLOAT_EQ(bot->_killCoolDownTime, bot->_killCoolDownDuration) << "a new flight restarts it";
    // The monster is fled from but leaves the course as it was.
    Player* monster = Still("monster", {-30, 0});
    monster->_isMonster = true;
    // The monster is met by its body, not a blade. It started out along (1, 0), so a copied course
    // would differ from the (-1, 0) that must remain.
    Danger(bot)->OnTriggerEnter2D(Body(monster));
    EXPECT_EQ(Danger(bot)->_hunterDirection, (Vec2{-1, 0}));
}

TEST_F(BotsTest, ThreatAngleIsMeasuredFromTheThreatsOffset) {
    // The bot swims along +x; the threat's place relative to the bot decides the boost.
    struct Row {
        Vec2 threat;
        bool boost;
    };
    // Against a course along +x these offsets lie at about 9.5, 21.8, 90 and 180 degrees. The
    // first two are ahead and call for a boost; the others are beside and behind.
    const Row rows[] = {{{3, 0.5f}, true}, {{3, -1.2f}, true}, {{0, 3}, false}, {{-3, 0}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("threat at (" + std::to_string(row.threat.x) + ", " + std::to_string(row.threat.y) +
                     ")");
        // Placed away from the origin so that offset and world position differ. The first threat
        // is at (13, 10.5), which is 9.5 degrees off the course seen from the bot but about 38.9
        // seen from the origin.
        Player* bot = Still("b", {10, 10});
        // Still leaves the body without velocity, so the swimming course that the angle is
        // measured against has to be given here.
        bot->_controller->_rigidbody->SetVelocity({4, 0});
        Danger(bot)->CheckAngle(Vec2{10, 10} + row.threat);
        EXPECT_TRUE(bot->_controller->_isEvade);
        EXPECT_EQ(bot->_controller->_isBoost, row.boost);
        engine::Destroy(bot->GetGameObject());
        Tick();
    }
}

TEST_F(BotsTest, DeadBotsSenseNothing) {
    Player* bot = Still("b", {0, 0});
    Player* other = Still("other", {30, 0});
    Rest(bot);
    Tick();
    other->_controller->_rigidbody->SetPosition({1, 0});
    // Cleared after the other fish has moved into reach and with no frame in between. A living
    // rested bot would take that fish as prey from the contact or the look-around.
    bot->ClearPlayerData();
    Target(bot)->OnTriggerEnter2D(Body(other));
    Target(bot)->CheckOverLapSphere();
    Danger(bot)->OnTriggerEnter2D(Blade(other));
    EXPECT_FALSE(Danger(bot)->CheckIfBeingHunted());
    EXPECT_FALSE(Prey(bot));
    EXPECT_FALSE(bot->_controller->_isEvade);
}

}  // namespace
