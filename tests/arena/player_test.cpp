// The fish entity: timers that clamp and act once, kill bookkeeping and combos, its own events,
// identity and clean-up, the hunt, and the off-screen indicator.
#include <algorithm>
#include <cmath>
#include <functional>

#include "arena/hud/Indicator.h"
#include "core/PlayerInfoManager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using S = Config::PLAYER_STATE;

namespace {

// Fixture for the fish tests. Its helpers build the camera, the HUD plates and a bot with its
// arrow, and Recorder collects what the fish and the event bus emit. The scene itself (engine,
// managers, MakeBot, MakePlayerFish, Tick, the log) comes from ArenaFixture.
class PlayerTest : public ArenaFixture {
protected:
    // Event sink: each handler appends its argument, so a test can compare order and repeats as
    // well as counts. Subscribe it after the set-up whose events should stay out of the lists.
    struct Recorder {
        std::vector<S> states;
        std::vector<int> combos;
        std::vector<bool> gains;
        int spawns = 0;
        void State(S s) { states.push_back(s); }
        void Combo(int m) { combos.push_back(m); }
        void Gain(bool b) { gains.push_back(b); }
        void Spawn(Player*) { ++spawns; }
    };

    // Filters the played sounds down to the five combo names, keeping order and repeats, so
    // splashes of other audio cannot disturb the comparison. The history goes back to its last
    // clearing, so clear it before the kills under test.
    static std::vector<std::string> ComboSounds() {
        static const std::vector<std::string> names = {"double_kill", "tripple_kill", "quadra_kill",
                                                       "penta_kill", "unstopable"};
        std::vector<std::string> out;
        for (const std::string& s : SoundsPlayed())
            if (std::find(names.begin(), names.end(), s) != names.end()) out.push_back(s);
        return out;
    }

    // A camera of half extents W × H at the origin, as the arena sets it.
    CameraFollow* MakeCamera(float orthoSize = 7) {
        // The size and the _camera link are in place before InitCamera runs, and the follow is
        // handed to ArenaManager last, once ready. Tests then read _camWidth and _camHeight as the
        // half extents W and H.
        engine::GameObject* obj = _engine->CreateGameObject("Camera");
        auto* cam = obj->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(orthoSize);
        auto* follow = obj->AddComponent<CameraFollow>();
        follow->_camera = cam;
        follow->InitCamera();
        ArenaManager::Instance()->_camera = follow;
        return follow;
    }

    // A HUD plate hung on `anchor` of its parent (a canvas, or a group under one), pivot alike.
    static engine::RectTransform* HudPlate(engine::GameObject* parent, engine::Vec2 anchor,
                                           engine::Vec2 size) {
        // With both anchors on one point the size delta is the plate's size, and the equal pivot
        // keeps it inside the parent, flush with that side. On a 1920x1080 canvas, anchor {1, 0.5}
        // with size {200, 300} covers x 1720 to 1920 and y 390 to 690.
        engine::RectTransform* rt =
            engine::CreateUiObject("Plate", parent)->GetComponent<engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot(anchor);
        rt->SetSizeDelta(size);
        return rt;
    }
    static engine::GameObject* MakeCanvas() {
        engine::GameObject* canvas = engine::CreateUiObject("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        return canvas;
    }
    // A HUD rect in the world, for a 1920x1080 canvas over the camera's view at the origin.
    static engine::Rect WorldRectOf(const engine::RectTransform* rt, const CameraFollow* cam) {
        // Canvas units run from the bottom left corner, so 0 maps to -W or -H and the full width
        // to 2W. The 200x300 plate on the right edge starts at -W + 1720 * 2W / 1920, about 0.79W,
        // and spans about -0.28H to 0.28H. The result holds only while the camera is at the
        // origin.
        const float W = cam->_camWidth, H = cam->_camHeight;
        const engine::Rect r = rt->CanvasRect();
        const float sx = 2 * W / engine::Canvas::REFERENCE_WIDTH,
                    sy = 2 * H / engine::Canvas::REFERENCE_HEIGHT;
        return engine::Rect{-W + r.x * sx, -H + r.y * sy, r.w * sx, r.h * sy};
    }
    // A bot held still at `at`, with its arrow as the match gives it one: under the camera, scaled.
    Player* BotWithArrow(CameraFollow* cam, engine::Vec2 at) {
        // The arrow is scaled after it is parented to the camera, and tied to the bot last, so the
        // first frame that places it already sees its final size.
        Player* bot = MakeBot("b", at);
        bot->SetPlayerInfo(Info("b"), false);
        bot->_controller->SetEnabled(false);  // its nearest point is read after the frame
        engine::GameObject* arrow =
            engine::Instantiate(*Catalogues::Instance()->_indicator.Get(), cam->GetGameObject());
        arrow->GetTransform().SetLocalScale(
            {ArenaManager::INDICATOR_SCALE, ArenaManager::INDICATOR_SCALE, 1});
        bot->_indicator = arrow;
        return bot;
    }
    // Rects that merely touch, or overlap by no more than eps on an axis, do not count. An arrow
    // slid off a plate ends exactly against it, and rounding must not turn that contact into an
    // overlap.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b, float eps) {
        return a.x + eps < b.x + b.w && b.x + eps < a.x + a.w && a.y + eps < b.y + b.h &&
               b.y + eps < a.y + a.h;
    }
};

// A kill is worth 50 times its place in the chain: the third adds 150 and leaves the multiplier at
// 3. The seventh pays 350 and puts the multiplier back to 0, so the eighth is a first kill again,
// worth 50.
TEST_F(PlayerTest, SevenChainedKillsScoreFiftyToThreeHundredFiftyThenStartAgain) {
    Player* me = MakePlayerFish();
    Recorder rec;
    me->onComboGain.Subscribe(&rec, &Recorder::Combo);
    // One frame runs before the history is cleared, so sounds from the set-up are not in the list
    // compared at the end.
    Tick();
    SharedAudio().Silent()->ClearHistory();
    struct Row {
        int gained;
        int multiplier;  // after the kill
        int banner;      // -1: none
    };
    // From the second kill to the sixth the banner index is the multiplier less 2. The first kill
    // and the seventh, which resets the chain, show none.
    const Row rows[] = {{50, 1, -1}, {100, 2, 0}, {150, 3, 1},  {200, 4, 2},
                        {250, 5, 3}, {300, 6, 4}, {350, 0, -1}, {50, 1, -1}};
    const std::vector<std::string> sounds = {"double_kill", "tripple_kill", "quadra_kill", "penta_kill",
                                             "unstopable"};
    UIManager* ui = UIManager::Instance();
    int banners = 0;
    for (size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        const int before = me->_playerInfo->score;
        // Score and banner count are read before each kill and compared as differences, so a row
        // does not depend on the rows before it.
        const int shown = ui->_comboTextCount;
        me->UpdatePlayerScore(1);
        EXPECT_EQ(me->_playerInfo->score - before, rows[k].gained);
        EXPECT_EQ(me->_comboMultiply, rows[k].multiplier);
        EXPECT_EQ(me->_totalKill, static_cast<int>(k) + 1);
        if (rows[k].banner >= 0) {
            ++banners;
            EXPECT_EQ(ui->_comboTextCount, shown + 1);
            EXPECT_EQ(ui->_lastComboText, rows[k].banner);
        } else {
            EXPECT_EQ(ui->_comboTextCount, shown);
        }
        // The chain lasts 15 s from the first kill to the seventh, five times the window, so it
        // holds only because each kill restarts the countdown.
        _engine->RunSeconds(2.5);  // inside the 3 s window
    }
    EXPECT_EQ(ComboSounds(), sounds);
    // The event fires for the same five kills as the banner and carries the multiplier; neither
    // the first kill nor the reset to 0 is announced.
    EXPECT_EQ(rec.combos, (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(banners, 5);
    // Each kill also records a head, including the seventh, which ends the chain, and the eighth.
    EXPECT_EQ(me->_pController->_model->_listHeadIndex.size(), 8u);
}

// Two kills bring the multiplier to 2; 3.05 s later the window has just run out. Both the
// multiplier and the time stand at exactly 0, so the next kill pays 50, where a chain still open
// would have paid 150.
TEST_F(PlayerTest, AKillOutsideTheWindowStartsAFreshCombo) {
    Player* me = MakePlayerFish();
    me->UpdatePlayerScore(0);
    me->UpdatePlayerScore(0);
    EXPECT_EQ(me->_comboMultiply, 2);
    _engine->RunSeconds(3.05);
    EXPECT_EQ(me->_comboMultiply, 0);
    EXPECT_EQ(me->_comboTime, 0);
    const int before = me->_playerInfo->score;
    const int banners = UIManager::Instance()->_comboTextCount;
    me->UpdatePlayerScore(0);
    EXPECT_EQ(me->_playerInfo->score - before, 50);
    EXPECT_EQ(UIManager::Instance()->_comboTextCount, banners) << "multiplier 1 shows no banner";
}

// Shows how far UpdatePlayerScore gets before each missing part stops it: kill count and combo
// come first, then the score, then the head list on the controller's model. Moving a null check
// earlier would lose the steps ahead of it.
TEST_F(PlayerTest, BookkeepingWithoutInfoOrControllerLogsAndStops) {
    // Passing false leaves the fish without a _playerInfo; the kill is still counted and the combo
    // still starts.
    Player* me = MakePlayerFish(false);
    me->UpdatePlayerScore(3);
    EXPECT_TRUE(_log.Contains("Velquor => _playerInfo is null"));
    EXPECT_EQ(me->_totalKill, 1);
    EXPECT_EQ(me->_comboMultiply, 1);

    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    // With the info present but no controller, the 50 points are already added when the call
    // stops.
    bot->_controller.Reset();
    bot->UpdatePlayerScore(3);
    EXPECT_TRUE(_log.Contains("Velquor => _controller is null"));
    EXPECT_EQ(bot->_playerInfo->score, 50);

    // The complete case: the argument of UpdatePlayerScore is what lands in the head list.
    Player* bot2 = MakeBot("c");
    bot2->SetPlayerInfo(Info("c"), false);
    bot2->UpdatePlayerScore(3);
    EXPECT_EQ(bot2->_controller->_model->_listHeadIndex, std::vector<int>{3});
}

// Every timer counts down by game time, is kept inside [0, max] and acts once on reaching 0.
TEST_F(PlayerTest, TimersAreClampedToTheirMaximumBeforeCountingDown) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    Player* prey = MakeBot("prey", {20, 0});
    // The target comes before the timers are overwritten, because AcquiredTarget sets the hunt
    // time itself and would replace the 100. It is needed at all because the hunt timer stands
    // still without prey.
    bot->AcquiredTarget(prey, false);
    bot->_comboTime = 100;
    bot->_shieldTime = 100;
    // Assigned directly: SetPlayerState(PROTECTED) would set the shield time to 5 and undo the 100
    // above.
    bot->_playerState = S::PROTECTED;
    bot->_killCoolDownTime = 100;
    bot->_timeToKillTimeLeft = 100;
    Tick();
    const float dt = FRAME;
    // The frame that brings a timer back into range ends exactly on the maximum, with no time
    // lost. The next frame is the first to take a dt off, as the checks after the second Tick
    // show.
    EXPECT_FLOAT_EQ(bot->_comboTime, bot->_maxComboTime);
    EXPECT_FLOAT_EQ(bot->_shieldTime, bot->_maxShieldTime);
    EXPECT_FLOAT_EQ(bot->_killCoolDownTime, bot->_killCoolDownDuration);
    EXPECT_FLOAT_EQ(bot->_timeToKillTimeLeft, bot->_maxTimeToKillDuration);
    Tick();
    EXPECT_NEAR(bot->_comboTime, bot->_maxComboTime - dt, 1e-5);
    EXPECT_NEAR(bot->_shieldTime, bot->_maxShieldTime - dt, 1e-5);
}

// The expiry returns the fish to ACTIVE without asking which state it is in. Code that sets
// another state while a shield is running must expect that state to be replaced when the time is
// up.
TEST_F(PlayerTest, ShieldEndsOnceWhateverTheStateIsThen) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    Recorder rec;
    // Subscribed after SetPlayerInfo, so the list begins with the shield.
    bot->onPlayerStateChange.Subscribe(&rec, &Recorder::State);
    bot->SetPlayerState(S::PROTECTED);
    EXPECT_FLOAT_EQ(bot->_shieldTime, 5);
    _engine->RunSeconds(2);
    // The direct assignment raises no event, which is why KILLED is missing from the recorded
    // states. The timer goes on: 2 s plus 3.1 s passes the 5 s mark.
    bot->_playerState = S::KILLED;  // set directly, as the kill-cam does
    _engine->RunSeconds(3.1);
    EXPECT_EQ(bot->_playerState, S::ACTIVE);
    // Two more seconds at zero would expose an expiry that fires again on later frames.
    _engine->RunSeconds(2);
    EXPECT_EQ(rec.states, (std::vector<S>{S::PROTECTED, S::ACTIVE}));
    const auto sounds = SoundsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "shield"), 1);
}

// The second call comes at 4 s and moves the end from 5 s to 9 s. At 8 s the fish is still
// protected, and at 9.1 s it is not.
TEST_F(PlayerTest, ProtectingAgainRestartsTheShield) {
    Player* bot = MakeBot("b");
    bot->SetPlayerState(S::PROTECTED);
    _engine->RunSeconds(4);
    bot->SetPlayerState(S::PROTECTED);
    _engine->RunSeconds(4);
    EXPECT_EQ(bot->_playerState, S::PROTECTED);
    _engine->RunSeconds(1.1);
    EXPECT_EQ(bot->_playerState, S::ACTIVE);
}

// A fresh bot waits 5 / 3, about 1.67 s, with its sensor off. After one frame, 1 s and 0.7 s the
// wait is over and the sensor has looked once; the last second checks that an expired timer does
// not trigger further looks.
TEST_F(PlayerTest, KillCoolDownSilencesTheSensorThenSearchesOnce) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    SensorController* sensor = bot->_controller->_sensor.Get();
    EXPECT_FLOAT_EQ(bot->_killCoolDownTime, 5.0f / 3.0f) << "a third of the duration at spawn";
    Tick();
    EXPECT_FALSE(sensor->_isEnable);
    _engine->RunSeconds(1.0);
    EXPECT_FALSE(sensor->_isEnable);
    EXPECT_EQ(sensor->_lookCount, 0);
    _engine->RunSeconds(0.7);
    EXPECT_EQ(sensor->_lookCount, 1);
    // The sensor's enabled flag is checked one frame after the look, not in the same frame.
    Tick();
    EXPECT_TRUE(sensor->_isEnable);
    _engine->RunSeconds(1);
    EXPECT_EQ(sensor->_lookCount, 1);
}

// An ordinary hunt has 3 s: it still holds at 2.9 s and is gone at 3.1 s. Running out clears the
// target on both the fish and its controller, refills the hunt time for the next prey and starts a
// full cool-down.
TEST_F(PlayerTest, HuntRunsOutAndTheBotRestsAgain) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    Player* prey = MakeBot("prey", {20, 0});
    bot->AcquiredTarget(prey, false);
    EXPECT_EQ(bot->_controller->_killTarget.Get(), prey->GetGameObject());
    EXPECT_FLOAT_EQ(bot->_timeToKillTimeLeft, 3);
    _engine->RunSeconds(2.9);
    EXPECT_EQ(bot->_botTarget.Get(), prey);
    _engine->RunSeconds(0.2);
    EXPECT_FALSE(bot->_botTarget);
    EXPECT_FALSE(bot->_controller->_killTarget);
    EXPECT_FLOAT_EQ(bot->_timeToKillTimeLeft, 3);
    // The tolerance covers the frames that have already counted down since the hunt ended, at most
    // about 0.1 s.
    EXPECT_NEAR(bot->_killCoolDownTime, 5, 0.1);
}

// With true as the second argument the hunt gets 15 s in place of 3. The check at 10 s matters
// because the timer is also clamped each frame: a ceiling of 3 s would have ended this hunt long
// before.
TEST_F(PlayerTest, AHunterSentAtThePlayerKeepsItsLongerBudget) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    Player* me = MakePlayerFish();
    bot->AcquiredTarget(me, true);
    EXPECT_FLOAT_EQ(bot->_timeToKillTimeLeft, 15);
    _engine->RunSeconds(10);
    EXPECT_EQ(bot->_botTarget.Get(), me);
    _engine->RunSeconds(5.1);
    EXPECT_FALSE(bot->_botTarget);
}

// Two ways to lose prey. A kill event reaches the bot through its subscription and drops the
// target at once. A destroyed fish sends no such event here, its reference just goes empty, and
// the hunt timer then neither runs on nor expires.
TEST_F(PlayerTest, KilledPreyEndsTheHuntButAVanishedOneLeavesTheTimerIdle) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    Player* prey = MakeBot("prey", {20, 0});
    bot->AcquiredTarget(prey, false);
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, prey, nullptr);
    EXPECT_FALSE(bot->_botTarget);

    Player* other = MakeBot("other", {-20, 0});
    bot->AcquiredTarget(other, false);
    _engine->RunSeconds(1);
    engine::Destroy(other->GetGameObject());
    Tick();  // gone at the end of this frame
    // Read after the frame in which the prey went, so the last frame that still counted is already
    // included. About 2 s are left, and they stay put for the next second.
    const float left = bot->_timeToKillTimeLeft;
    _engine->RunSeconds(1);
    EXPECT_FLOAT_EQ(bot->_timeToKillTimeLeft, left);
}

// The limit is strict: 29.9 degrees still boosts and 30 does not. The evasion and the dropped
// target do not depend on the angle.
TEST_F(PlayerTest, EvadingDropsTheHuntAndBoostsOnlyFromAhead) {
    for (auto [angle, boosts] : {std::pair{10.0f, true}, {29.9f, true}, {30.0f, false}, {120.0f, false}}) {
        Player* bot = MakeBot("b");
        bot->SetPlayerInfo(Info("b"), false);
        bot->AcquiredTarget(MakeBot("prey", {20, 0}), false);
        bot->EvadeTarget(angle);
        EXPECT_TRUE(bot->_controller->_isEvade);
        EXPECT_FALSE(bot->_botTarget);
        EXPECT_EQ(bot->_controller->_isBoost, boosts) << angle;
    }
}

// CheckBotPathFinding takes its aim from _botTarget: while that fish exists the controller is
// pointed at it again, and once it is gone the controller has no target either. The boost ends in
// the first case.
TEST_F(PlayerTest, SceneryEndsABotsBoostAndReAimsOrDropsTheChase) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    Player* prey = MakeBot("prey", {20, 0});
    bot->AcquiredTarget(prey, false);
    bot->_controller->StartBoost();
    // Emptied by hand, so that finding the prey there afterwards can only be the work of
    // CheckBotPathFinding.
    bot->_controller->_killTarget.Reset();
    bot->CheckBotPathFinding();
    EXPECT_FALSE(bot->_controller->_isBoost);
    EXPECT_EQ(bot->_controller->_killTarget.Get(), prey->GetGameObject()) << "re-aimed";
    engine::Destroy(prey->GetGameObject());
    Tick();
    bot->CheckBotPathFinding();
    EXPECT_FALSE(bot->_controller->_killTarget);
    EXPECT_EQ(_log.Count("Check Bot Path"), 2u);

    // The player's fish may be passed through the same call; it is logged like the bots' calls.
    Player* me = MakePlayerFish();
    me->CheckBotPathFinding();
    EXPECT_EQ(_log.Count("Check Bot Path"), 3u);
}

// The name tag is hidden in one case out of four, a bot in CHALLENGE mode. Being a bot alone
// decides the spawn announcement and the subscriptions to kills and session end; the mode has no
// part in them.
TEST_F(PlayerTest, BotsAreAnnouncedSubscribedAndTaggedByMode) {
    struct Row {
        Config::GAME_MODE mode;
        bool isPlayer;
        bool tagShown;
    };
    const Row rows[] = {{Config::GAME_MODE::ARENA, false, true},
                        {Config::GAME_MODE::CHALLENGE, false, false},
                        {Config::GAME_MODE::CHALLENGE, true, true},
                        {Config::GAME_MODE::ARENA, true, true}};
    EventManager* bus = EventManager::Instance();
    for (const Row& r : rows) {
        GameManager::SetCurrentGameMode(r.mode);
        Recorder rec;
        bus->onEnemySpawn.Subscribe(&rec, &Recorder::Spawn);
        // Counted as differences, since the bots of earlier rows are still alive and still
        // subscribed.
        const size_t kills = bus->onPlayerKill.Count(), ends = bus->onSessionEnd.Count();
        Player* fish = r.isPlayer ? MakePlayerFish(false) : MakeBot("b");
        fish->SetPlayerInfo(Info("Nemo"), false);
        // The recorder dies with this pass of the loop while the bus lives on, so it has to be
        // taken off before the next row announces a spawn.
        bus->onEnemySpawn.Unsubscribe(&rec, &Recorder::Spawn);
        SCOPED_TRACE(std::string(r.isPlayer ? "player" : "bot") + " mode " + std::to_string(r.mode));
        EXPECT_EQ(fish->_itemPlayerInfo->GetGameObject()->ActiveSelf(), r.tagShown);
        EXPECT_EQ(fish->_itemPlayerInfo->_textName->_text, "Nemo");
        EXPECT_EQ(rec.spawns, r.isPlayer ? 0 : 1);
        EXPECT_EQ(bus->onPlayerKill.Count() - kills, r.isPlayer ? 0u : 1u);
        EXPECT_EQ(bus->onSessionEnd.Count() - ends, r.isPlayer ? 0u : 1u);
        EXPECT_EQ(fish->_playerState, S::ACTIVE);
        EXPECT_TRUE(fish->_isSet);
        // The best rank starts at 10, so the first better place, a lower number, replaces it.
        EXPECT_EQ(fish->_highestRank, 10);
    }
}

// ClearPlayerData undoes what SetPlayerInfo set up, and where the identity goes depends on the
// fish: a bot's info joins the back of the roster's queue, a boss returns only its name to the
// boss pool, and a monster or explosion carrier is left as it was.
TEST_F(PlayerTest, ClearingGivesTheIdentityBackAndLeavesNoRegistration) {
    EventManager* bus = EventManager::Instance();
    PlayerInfoManager* roster = PlayerInfoManager::Instance();
    // Both pools start empty, so the back entries and the queue size below can only come from this
    // test's fish.
    roster->_botInfoQueue.clear();
    ArenaManager::Instance()->_bossNamePool.clear();
    const size_t kills = bus->onPlayerKill.Count();

    Player* bot = MakeBot("b");
    auto info = Info("Dory");
    bot->SetPlayerInfo(info, false);
    bot->_indicator = engine::Instantiate(*Catalogues::Instance()->_indicator.Get());
    // A reference of its own, because the arrow is destroyed at the end of the frame and the test
    // must see it go after the bot has been cleared.
    engine::Ref<engine::GameObject> indicator(bot->_indicator.Get());
    Recorder rec;
    bot->onPlayerStateChange.Subscribe(&rec, &Recorder::State);
    bot->ClearPlayerData();
    EXPECT_EQ(roster->_botInfoQueue.back(), info);
    EXPECT_FALSE(bot->_playerInfo);
    EXPECT_EQ(bus->onPlayerKill.Count(), kills);
    EXPECT_EQ(rec.states, std::vector<S>{S::KILLED});
    EXPECT_FALSE(bot->_isSet);
    Tick();
    EXPECT_FALSE(indicator);

    Player* boss = MakeBot("boss", {}, -1, true);
    boss->SetPlayerInfo(Info("Jaws"), false);
    boss->ClearPlayerData();
    EXPECT_EQ(ArenaManager::Instance()->_bossNamePool.back(), "Jaws");
    // Still the one entry from the ordinary bot: the boss's info was not queued.
    EXPECT_EQ(roster->_botInfoQueue.size(), 1u);

    // One flag at a time, to show that either is enough to keep info, state and _isSet untouched.
    for (bool monster : {true, false}) {
        Player* carrier = MakeBot("carrier");
        carrier->_isMonster = monster;
        carrier->_isExplosion = !monster;
        carrier->SetPlayerInfo(Info("Mine"), false);
        carrier->ClearPlayerData();
        EXPECT_TRUE(carrier->_playerInfo);
        EXPECT_EQ(carrier->_playerState, S::ACTIVE);
        EXPECT_TRUE(carrier->_isSet);
    }
}

TEST_F(PlayerTest, KilledBotGoesAQuarterSecondLaterAndASweptOneAtOnce) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    // Set by hand so that Kill has something to switch off.
    bot->_controller->_isInit = true;
    engine::Ref<engine::GameObject> obj(bot->GetGameObject());
    bot->Kill();
    EXPECT_FALSE(bot->_controller->_isInit);
    _engine->RunSeconds(0.2);
    EXPECT_TRUE(obj);
    _engine->RunSeconds(0.1);
    EXPECT_FALSE(obj);

    Player* other = MakeBot("c");
    other->SetPlayerInfo(Info("c"), false);
    engine::Ref<engine::GameObject> obj2(other->GetGameObject());
    EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
    EXPECT_TRUE(obj2) << "gone at the end of the frame";
    Tick();
    EXPECT_FALSE(obj2);
}

// A lower number is a better rank. From the starting 10, the sequence 4, 7, 1, 3, 0 leaves 4, 4,
// 1, 1, 0; a rank of 0 is accepted like any other.
TEST_F(PlayerTest, HighestRankOnlyGoesDown) {
    Player* bot = MakeBot("b");
    bot->SetPlayerInfo(Info("b"), false);
    for (auto [rank, best] : {std::pair{4, 4}, {7, 4}, {1, 1}, {3, 1}, {0, 0}}) {
        bot->UpdatePlayerRank(rank);
        EXPECT_EQ(bot->_highestRank, best);
    }
}

// Two kills leave a multiplier of 2 and the state is put to KILLED directly, so both have
// something to be cleared from.
TEST_F(PlayerTest, ReviveClearsTheComboAndComesBackActive) {
    Player* me = MakePlayerFish();
    me->UpdatePlayerScore(0);
    me->UpdatePlayerScore(0);
    me->_playerState = S::KILLED;
    me->RevivePlayer();
    EXPECT_EQ(me->_comboMultiply, 0);
    EXPECT_EQ(me->_playerState, S::ACTIVE);
}

// The buff is remembered and applied to the base speed, not to the buffed one. At 1.5 the player
// swims at 7.5 and boosts at 12; changing it to 2 during the boost gives 8 * 2 = 16, where
// stacking would give 24.
TEST_F(PlayerTest, SpeedBuffMultipliesWhicheverSpeedIsInForce) {
    Player* me = MakePlayerFish();
    PlayerController* pc = me->_pController.Get();
    me->ChangeSpeedBuff(1.5f);
    EXPECT_FLOAT_EQ(pc->_speed, 5 * 1.5f);
    pc->StartBoost();
    EXPECT_FLOAT_EQ(pc->_speed, 8 * 1.5f);
    me->ChangeSpeedBuff(2);
    EXPECT_FLOAT_EQ(pc->_speed, 16);

    Player* bot = MakeBot("b");
    // Only the flag is set, so the speed of 9 must come from ChangeSpeedBuff working it out again
    // from the bot's boost speed of 6.
    bot->_controller->_isBoost = true;
    bot->ChangeSpeedBuff(1.5f);
    EXPECT_FLOAT_EQ(bot->_controller->_speed, 6 * 1.5f);
}

// The arrow sits on the view's edge where the fish's nearest point is clamped, turned by edge.
TEST_F(PlayerTest, IndicatorSitsOnTheViewEdgeTurnedTowardsTheFish) {
    CameraFollow* cam = MakeCamera(7);
    const float W = cam->_camWidth, H = cam->_camHeight;
    struct Row {
        engine::Vec2 at;
        bool shown;
        engine::Vec2 placed;  // in units of W and H
        float rotation;
    };
    // Rotation 0 points up and positive angles turn left: -90 is the right edge, 90 the left, 180
    // the bottom, and a corner takes the angle between its two edges. A 0 in placed marks a
    // coordinate that is not checked.
    const Row rows[] = {{{40, 0}, true, {1, 0}, -90},   {{-40, 0}, true, {-1, 0}, 90},
                        {{0, 30}, true, {0, 1}, 0},     {{0, -30}, true, {0, -1}, 180},
                        {{40, 30}, true, {1, 1}, -45},  {{40, -30}, true, {1, -1}, -135},
                        {{-40, 30}, true, {-1, 1}, 45}, {{-40, -30}, true, {-1, -1}, 135}};
    for (const Row& r : rows) {
        Player* bot = MakeBot("b", r.at);
        bot->SetPlayerInfo(Info("b"), false);
        bot->_indicator = engine::Instantiate(*Catalogues::Instance()->_indicator.Get());
        // An angle that no row expects, so a match proves that the frame turned the arrow.
        bot->_indicator->GetTransform().SetRotation(33);
        Tick();
        SCOPED_TRACE("fish at " + std::to_string(r.at.x) + ", " + std::to_string(r.at.y));
        EXPECT_FALSE(bot->_isVisible);
        EXPECT_EQ(bot->_indicator->ActiveSelf(), r.shown);
        const engine::Vec3 p = bot->_indicator->GetTransform().Position();
        if (r.placed.x != 0 && r.placed.y != 0) {
            // At a corner the arrow hangs in from it just far enough to stay wholly on screen.
            auto* sr = bot->_indicator->GetComponent<engine::SpriteRenderer>();
            const engine::Rect box = sr->WorldBounds();
            // The longer side of the arrow's box bounds how far it may be pulled in from the
            // corner, whichever way it is turned.
            const float side = std::max(box.w, box.h);
            EXPECT_NEAR(p.x, r.placed.x * W, side);
            EXPECT_NEAR(p.y, r.placed.y * H, side);
            EXPECT_GE(box.x, -W - 1e-4f);
            EXPECT_LE(box.x + box.w, W + 1e-4f);
            EXPECT_GE(box.y, -H - 1e-4f);
            EXPECT_LE(box.y + box.h, H + 1e-4f);
        } else if (r.placed.x != 0) {
            // Only the coordinate across the edge is pinned. The one along it follows the fish,
            // whose controller is left running in this test.
            EXPECT_FLOAT_EQ(p.x, r.placed.x * W);
        } else if (r.placed.y != 0) {
            EXPECT_FLOAT_EQ(p.y, r.placed.y * H);
        }
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_FLOAT_EQ(bot->_indicator->GetTransform().Rotation(), r.rotation);
    }
    // On screen: hidden, and the rotation is left alone.
    Player* near = MakeBot("near", {2, 1});
    near->SetPlayerInfo(Info("n"), false);
    near->_indicator = engine::Instantiate(*Catalogues::Instance()->_indicator.Get());
    near->_indicator->GetTransform().SetRotation(33);
    Tick();
    EXPECT_TRUE(near->_isVisible);
    EXPECT_FALSE(near->_indicator->ActiveSelf());
    EXPECT_FLOAT_EQ(near->_indicator->GetTransform().Rotation(), 33);
}

// Where an arrow lands, as the match sets it up (under the camera, scaled, the HUD's plates given):
// on the edge where the fish's nearest point leaves the view, slid along that edge off a plate in
// its way, tucked in at a corner, hidden while the fish is on screen.
TEST_F(PlayerTest, IndicatorLandsOnTheEdgeClearOfTheHudPlates) {
    CameraFollow* cam = MakeCamera(7);
    const float W = cam->_camWidth, H = cam->_camHeight;
    engine::GameObject* canvas = MakeCanvas();
    // In world units this plate spans about -0.28H to 0.28H on the right edge, and the one below
    // it about -0.16W to 0.16W on the top edge. The rows at 0.6, -0.6 and 0.4 fall behind them,
    // and each arrow leaves by the nearer end.
    engine::RectTransform* side = HudPlate(canvas, {1, 0.5f}, {200, 300});  // the right edge's middle
    engine::RectTransform* head = HudPlate(canvas, {0.5f, 1}, {300, 100});  // the top edge's middle
    SetIndicatorKeepOut({side, head});
    const engine::Rect sideW = WorldRectOf(side, cam), headW = WorldRectOf(head, cam);
    // Stops the test if a plate has no real size, since the clearance checks below would then pass
    // without proving anything.
    ASSERT_GT(sideW.w, 1.0f);
    ASSERT_GT(headW.h, 0.5f);

    // Above and Below refer to the side plate, RightOf to the head plate. OnEdge means that no
    // plate was in the way and the tip was not moved.
    enum class Lands { Hidden, OnEdge, Above, Below, RightOf, Corner };
    struct Row {
        engine::Vec2 at;
        Lands lands;
        float rotation;
    };
    const Row rows[] = {
        {{2, 1}, Lands::Hidden, 0},      {{40, -5}, Lands::OnEdge, -90},  {{-40, 2}, Lands::OnEdge, 90},
        {{3, -30}, Lands::OnEdge, 180},  {{40, 0.6f}, Lands::Above, -90}, {{40, -0.6f}, Lands::Below, -90},
        {{0.4f, 30}, Lands::RightOf, 0}, {{40, 30}, Lands::Corner, -45},  {{-40, -30}, Lands::Corner, 135},
    };
    constexpr float EPS = 1e-4f;
    for (const Row& r : rows) {
        Player* bot = MakeBot("b", r.at);
        bot->SetPlayerInfo(Info("b"), false);
        bot->_controller->SetEnabled(false);  // holds still: its nearest point is read after the frame
        engine::GameObject* arrow =
            engine::Instantiate(*Catalogues::Instance()->_indicator.Get(), cam->GetGameObject());
        arrow->GetTransform().SetLocalScale(
            {ArenaManager::INDICATOR_SCALE, ArenaManager::INDICATOR_SCALE, 1});
        bot->_indicator = arrow;
        Tick();
        SCOPED_TRACE("fish at " + std::to_string(r.at.x) + ", " + std::to_string(r.at.y));
        EXPECT_EQ(bot->_isVisible, r.lands == Lands::Hidden);
        ASSERT_EQ(arrow->ActiveSelf(), r.lands != Lands::Hidden);
        if (r.lands == Lands::Hidden) {
            // The early continue skips the clean-up at the end of the loop, so the visible fish is
            // taken out here.
            bot->GetGameObject()->SetActive(false);
            continue;
        }
        EXPECT_FLOAT_EQ(arrow->GetTransform().Rotation(), r.rotation);
        const engine::Vec3 tip = arrow->GetTransform().Position();
        const engine::Rect box = arrow->GetComponent<engine::SpriteRenderer>()->WorldBounds();
        // Wholly on screen, and clear of both plates.
        EXPECT_GE(box.x, -W - EPS);
        EXPECT_LE(box.x + box.w, W + EPS);
        EXPECT_GE(box.y, -H - EPS);
        EXPECT_LE(box.y + box.h, H + EPS);
        for (const engine::Rect& k : {sideW, headW}) EXPECT_FALSE(Overlap(box, k, EPS));
        // The point of the body closest to the view's centre, not the fish's own position, decides
        // where the arrow goes. Reading it after the frame is right only because the controller is
        // off.
        const engine::Vec2 nearest = bot->_collider->ClosestPoint({0, 0});
        switch (r.lands) {
            case Lands::OnEdge:  // the tip on the edge, across from the fish's nearest point
                // Among the OnEdge rows 180 is the bottom edge and the others are the left and
                // right edges, so the two branches swap which coordinate is fixed and which
                // follows the fish.
                if (r.rotation == 180) {
                    EXPECT_NEAR(tip.x, nearest.x, EPS);
                    EXPECT_FLOAT_EQ(tip.y, -H);
                } else {
                    EXPECT_FLOAT_EQ(tip.x, r.at.x > 0 ? W : -W);
                    EXPECT_NEAR(tip.y, nearest.y, EPS);
                }
                break;
            case Lands::Above:  // the nearer way off the side plate
                EXPECT_NEAR(tip.x, W, EPS);
                // The arrow's box, not its tip, rests against the plate: its bottom meets the
                // plate's top here, and its top meets the plate's bottom in the next case.
                EXPECT_NEAR(box.y, sideW.y + sideW.h, EPS);
                break;
            case Lands::Below:
                EXPECT_NEAR(tip.x, W, EPS);
                EXPECT_NEAR(box.y + box.h, sideW.y, EPS);
                break;
            case Lands::RightOf:  // off the head plate
                EXPECT_NEAR(tip.y, H, EPS);
                EXPECT_NEAR(box.x, headW.x + headW.w, EPS);
                break;
            case Lands::Corner:  // tucked into the corner: its box touches both edges
                EXPECT_NEAR(r.at.x > 0 ? box.x + box.w : box.x, r.at.x > 0 ? W : -W, EPS);
                EXPECT_NEAR(r.at.y > 0 ? box.y + box.h : box.y, r.at.y > 0 ? H : -H, EPS);
                break;
            case Lands::Hidden:
                break;
        }
        bot->GetGameObject()->SetActive(false);  // out of the next rows' way
    }
    // Leaves none of this test's plates in the keep-out list.
    SetIndicatorKeepOut({});
}

// The plates' rects are kept from frame to frame: whatever moves, grows, turns, hides or re-parents
// a plate (or the group it hangs in), the arrows keep clear of where it is now.
TEST_F(PlayerTest, IndicatorFollowsEveryChangeOfAHudPlate) {
    CameraFollow* cam = MakeCamera(7);
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* group = engine::CreateUiObject("Group", canvas);
    group->GetComponent<engine::RectTransform>()->StretchToParent();
    // A second full-size group, raised by 120, so that hanging the plate there without touching
    // its local values still moves it on screen.
    engine::GameObject* other = engine::CreateUiObject("Other", canvas);
    other->GetComponent<engine::RectTransform>()->StretchToParent();
    other->GetTransform().SetLocalPosition({0, 120, 0});
    engine::RectTransform* plate = HudPlate(group, {1, 0.5f}, {200, 300});
    SetIndicatorKeepOut({plate});
    Player* bot = BotWithArrow(cam, {40, 0.6f});  // behind the plate, nearer its top
    engine::GameObject* arrow = bot->_indicator.Get();
    auto* sr = arrow->GetComponent<engine::SpriteRenderer>();
    // The height the arrow would have with no plate in its way. It can be read once because the
    // bot is held still.
    const float nearest = bot->_collider->ClosestPoint({0, 0}).y;
    // Restores each property that the rows change. A new row needs its undo here, or the check
    // that the arrow is back, and the rows after it, will fail.
    auto reset = [&] {
        plate->GetGameObject()->SetParent(group, false);
        plate->GetGameObject()->SetActive(true);
        plate->SetAnchors({1, 0.5f}, {1, 0.5f});
        plate->SetPivot({1, 0.5f});
        plate->SetSizeDelta({200, 300});
        plate->SetVisualScale(1);
        plate->GetTransform().SetLocalPosition({0, 0, 0});
        plate->GetTransform().SetLocalRotation(0);
        plate->GetTransform().SetLocalScale({1, 1, 1});
        group->GetTransform().SetLocalPosition({0, 0, 0});
    };
    struct Row {
        const char* change;
        std::function<void()> apply;
    };
    const Row rows[] = {
        {"size",
         [&] {
             plate->SetSizeDelta({200, 500});
         }},
        {"anchors",
         [&] {
             plate->SetAnchors({1, 0.6f}, {1, 0.6f});
         }},
        {"pivot",
         [&] {
             plate->SetPivot({1, 0.3f});
         }},
        {"visual scale", [&] { plate->SetVisualScale(1.4f); }},
        {"place",
         [&] {
             plate->GetTransform().SetLocalPosition({0, 90, 0});
         }},
        {"turn", [&] { plate->GetTransform().SetLocalRotation(30); }},
        {"scale",
         [&] {
             plate->GetTransform().SetLocalScale({1, 1.5f, 1});
         }},
        {"the group's place",
         [&] {
             group->GetTransform().SetLocalPosition({0, 60, 0});
         }},
        {"another parent", [&] { plate->GetGameObject()->SetParent(other, false); }},
        {"hidden", [&] { plate->GetGameObject()->SetActive(false); }},
    };
    constexpr float EPS = 1e-4f;
    auto expectClear = [&] {
        const engine::Rect box = sr->WorldBounds();
        // A hidden plate blocks nothing, even though it is still in the list, so the arrow returns
        // to the fish's own height.
        if (!plate->GetGameObject()->ActiveInHierarchy()) {
            EXPECT_NEAR(arrow->GetTransform().Position().y, nearest, EPS) << "not slid";
            return;
        }
        // Worked out afresh from the changed plate, independently of whatever rect the indicator
        // keeps.
        const engine::Rect k = WorldRectOf(plate, cam);
        EXPECT_FALSE(Overlap(box, k, EPS));
        // Either end is accepted, because raising the plate can make its lower end the nearer way
        // out. What must hold is that the arrow touches the plate and is not pushed further than
        // needed.
        EXPECT_LT(std::min(std::fabs(box.y - (k.y + k.h)), std::fabs(box.y + box.h - k.y)), EPS)
            << "just above or below the plate";
    };
    Tick();
    const float before = arrow->GetTransform().Position().y;
    expectClear();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.change);
        r.apply();
        Tick();
        // Without this a row whose change had no effect on the arrow could pass while testing
        // nothing.
        EXPECT_NE(arrow->GetTransform().Position().y, before) << "the arrow moved";
        expectClear();
        reset();
        Tick();
        // Compared exactly: the same plate and the same still fish must give the same position,
        // with no drift from one change to the next.
        EXPECT_EQ(arrow->GetTransform().Position().y, before) << "and back";
    }
    SetIndicatorKeepOut({});
}

// The fish is off screen, so its arrow needs the body's nearest point. The frame with the collider
// logs nothing, which ties the message in the second frame to the collider's removal.
TEST_F(PlayerTest, IndicatorWithoutABodyColliderSaysSo) {
    MakeCamera();
    Player* bot = MakeBot("b", {40, 0});
    bot->SetPlayerInfo(Info("b"), false);
    bot->_indicator = engine::Instantiate(*Catalogues::Instance()->_indicator.Get());
    Tick();
    EXPECT_FALSE(_log.Contains("No Collider"));
    bot->_collider.Reset();
    Tick();
    EXPECT_TRUE(_log.Contains("No Collider"));
}

}  // namespace
