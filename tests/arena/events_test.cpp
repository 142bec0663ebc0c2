// Arena events on the real arena scene and content: the cycle, five events in a 90 s clock, the
// four sequences, the boss names, the monster's warning and crossing, the sea mines' fall, fuse and
// blast, the eclipse, what the end of a match stops, and how hazard kills are routed.
#include <algorithm>
#include <cmath>
#include <utility>

#include "arena/events/ArenaEvents.h"
#include "arena/events/Bomb.h"
#include "arena/events/Explosion.h"
#include "arena/events/Monster.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Timer.h"
#include "arena/pickups/ArenaFood.h"
#include "arena/templates/HazardTemplates.h"
#include "core/PlayerInfoManager.h"
#include "shell/Popups/TextEvent.h"
#include "shell/UIManager.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::GameObject;
using engine::Vec2;
using S = Config::PLAYER_STATE;
using E = Config::ARENA_EVENT;

namespace {

// Records kills and spawns as the bus delivers them.
struct Recorder {
    // The victim comes first and the killer second, in the order in which the bus passes them.
    std::vector<std::pair<Player*, Player*>> kills;
    std::vector<Player*> spawns;
    void Kill(Player* victim, Player* killer) { kills.emplace_back(victim, killer); }
    void Spawn(Player* who) { spawns.push_back(who); }
};

// Starts arena events by hand, through HandleGameEvent or the spawn and explosion methods of
// ArenaEvents, while the player's fish is held still and a recorder on the event bus notes kills
// and spawns. Tests then run the engine up to just before and just after each delay, fuse or
// crossing ends. EndSession sends the session end that stops sequences and sweeps hazards.
// HazardRoutingTest adds a started match on top, to see what the arena makes of a hazard's kill.
class EventsTest : public ArenaSceneFixture {
protected:
    void SetUp() override {
        ArenaSceneFixture::SetUp();
        _events = _arena->GetComponent<ArenaEvents>();
        _me->GetGameObject()->SetActive(true);
        _arena->_gameUI->SetActive(true);  // the match HUD, with its clock, as a match shows it
        _me->SetPlayerInfo(Info("Me"), false);
        _me->_pController->InitControl(false, false);
        _me->SetPlayerState(S::ACTIVE);
        Hold(_me);
        _arena->_camera->GetTransform().SetPosition({0, 0, -10});
        UIManager::Instance();
        Tick();
        EventManager* bus = EventManager::Instance();
        bus->onPlayerKill.Subscribe(&_rec, &Recorder::Kill);
        bus->onEnemySpawn.Subscribe(&_rec, &Recorder::Spawn);
        // Emptied last, so messages and sounds from the set-up do not count in the tests.
        _log.Clear();
        SharedAudio().Silent()->ClearHistory();
    }
    void TearDown() override {
        // The bus keeps pointers to _rec, which is part of this fixture, so both subscriptions
        // must end before the fixture does. Exists is asked first, since Instance could bring up a
        // new bus where the old one has already gone.
        if (EventManager::Exists()) {
            EventManager::Instance()->onPlayerKill.Unsubscribe(&_rec, &Recorder::Kill);
            EventManager::Instance()->onEnemySpawn.Unsubscribe(&_rec, &Recorder::Spawn);
        }
        ArenaFixture::TearDown();
    }

    // Switches off a PlayerController only. A bot just loses its present speed, and its own
    // controller stays on.
    static void Hold(Player* fish) {
        if (fish->_pController) fish->_pController->SetEnabled(false);
        if (auto* body = fish->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
    }
    static void Place(Player* fish, Vec2 at) {
        if (auto* body = fish->GetComponent<engine::Rigidbody2D>()) body->SetPosition(at);
        fish->GetTransform().SetPosition({at.x, at.y, 0});
    }
    // For fish with a _controller, such as the bots here; the player's fish is driven by
    // _pController.
    static bool ShieldOf(Player* fish) { return fish->_controller->_model->_shield->ActiveSelf(); }
    Player* Bot(const std::string& name, Vec2 at) {
        Player* bot = MakeBot(name, at, 0, false);
        bot->_playerInfo = Info(name);
        return bot;
    }
    void Run(double seconds) { _engine->RunSeconds(seconds); }
    int Count(const char* sound) const {
        const auto sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    // The picture now on the event banner, or an empty string if there is no banner or no image on
    // it. Tests compare it with BannerPicture to tell which event was announced.
    std::string Banner() const {
        TextEvent* ev = UIManager::Instance()->_textEvent.Get();
        return ev && ev->_imgCombo ? ev->_imgCombo->Sprite() : std::string();
    }
    // The id is an index into _listTextCombo, and at() throws on one outside it.
    std::string BannerPicture(int id) const {
        return UIManager::Instance()->_textEvent->_listTextCombo.at(static_cast<size_t>(id));
    }
    template <class T>
    size_t Live() const {
        return _engine->FindObjectsOfType<T>().size();
    }
    std::vector<Player*> Bosses() const {
        std::vector<Player*> out;
        for (Player* p : _engine->FindObjectsOfType<Player>())
            if (p->_isBoss && p->_isSet) out.push_back(p);
        return out;
    }
    // The frame after the event lets the destructions it asks for go through, so a count taken
    // right afterwards sees the swept arena.
    void EndSession() {
        EventManager::Instance()->EmitGameEvent(Config::EVENT_TYPE::SESSION_END);
        Tick();
    }

    ArenaEvents* _events = nullptr;
    Recorder _rec;
};

// The clock's moments as the orchestrator hears them.
struct MatchEventListener {
    ArenaEvents* events;
    Timer* timer;
    std::vector<int> at;
    // Notes the seconds left and then starts the next event of the cycle, all within the timer's
    // own call.
    void On() {
        at.push_back(timer->_timeLeft);
        events->HandleGameEvent();
    }
};

// ---------------------------------------------------------------------------------------------
// The cycle

TEST_F(EventsTest, TheCycleMovesToTheElementAfterTheFirstOccurrence) {
    // The next event is found by looking up the value just run, not by keeping a position. In
    // BOSS, ECLIPSE, BOSS, MONSTER the second BOSS is found at index 0, so index 1 follows and
    // MONSTER is never reached.
    struct Row {
        std::vector<int32_t> cycle;
        std::vector<int32_t> run;  // five events
    };
    const Row rows[] = {
        {{E::BOMB}, {E::BOMB, E::BOMB, E::BOMB, E::BOMB, E::BOMB}},
        // After the second boss the cycle goes back to the element after the first 0.
        {{E::BOSS, E::ECLIPSE, E::BOSS, E::MONSTER}, {E::BOSS, E::ECLIPSE, E::BOSS, E::ECLIPSE, E::BOSS}},
        {{E::MONSTER, E::BOMB, E::ECLIPSE}, {E::MONSTER, E::BOMB, E::ECLIPSE, E::MONSTER, E::BOMB}},
        {{E::ECLIPSE, E::BOSS}, {E::ECLIPSE, E::BOSS, E::ECLIPSE, E::BOSS, E::ECLIPSE}},
    };
    for (const Row& row : rows) {
        _events->SetGameEventPool(row.cycle);
        EXPECT_TRUE(_log.Contains("===> Set event pool " + std::to_string(row.cycle.size())));
        for (int i = 0; i < 5; ++i) _events->HandleGameEvent();
        EXPECT_EQ(_events->_eventsRun, row.run);
        // Stops the sequences that the five events began, so none of them reaches into the next
        // row.
        EndSession();
    }
}

TEST_F(EventsTest, AnOddValueStartsNothingAndAnEmptyCycleIsReported) {
    // 7 matches none of the events but still takes its turn: it is logged, and BOMB comes next, so
    // one odd entry does not block the cycle.
    _events->SetGameEventPool({7, E::BOMB});
    _events->HandleGameEvent();
    EXPECT_TRUE(_events->_eventsRun.empty());
    EXPECT_TRUE(_log.Contains("Velquor => HandleGameEvent: 7 is no arena event"));
    EXPECT_EQ(_events->_tempEvent, E::BOMB) << "the cycle still moves on";
    _events->HandleGameEvent();
    EXPECT_EQ(_events->_eventsRun, (std::vector<int32_t>{E::BOMB}));
    EndSession();
    _events->SetGameEventPool({});
    EXPECT_TRUE(_log.Contains("the event cycle is empty"));
    // The empty cycle was already reported when it was set. This call has nothing to pick from and
    // must leave the record empty.
    _events->HandleGameEvent();
    EXPECT_TRUE(_events->_eventsRun.empty());
}

TEST_F(EventsTest, ANinetySecondClockRunsFiveEventsAndTheEndSweepsTheirHazards) {
    // Both counts are taken before any hazard exists and before the local listener joins, so equal
    // counts at the end show that whatever subscribed during the match has left again.
    const size_t sessionEnd = EventManager::Instance()->onSessionEnd.Count();
    const size_t kills = EventManager::Instance()->onPlayerKill.Count();
    Timer* timer = _arena->_matchTimer.Get();
    MatchEventListener listener{_events, timer, {}};
    EventManager::Instance()->onMatchEvent.Subscribe(&listener, &MatchEventListener::On);
    // The player's fish cannot be hurt meanwhile.
    _me->_maxShieldTime = 1000;
    _me->SetPlayerState(S::PROTECTED);
    _events->SetGameEventPool({E::BOMB, E::BOSS, E::ECLIPSE, E::MONSTER});
    // The events fall 15 s apart, at 75, 60, 45, 30 and 15 s left, with none at 0. The cycle has
    // four entries, so the fifth event is the bomb again.
    timer->StartTimer(90);
    // The second bomb event comes 75 s in and its mines drop at 78 s. With a fuse of 10 s they
    // burn until 88 s, while the first wave was gone by 28 s, so the eight mines at 86 s are all
    // from the second.
    Run(86);
    EXPECT_EQ(Live<Bomb>(), 8u) << "the second wave (15 s left, 3 s later) is still burning";
    // Now 89.5 s: the second wave has blown up, but the clock has not run out yet.
    Run(3.5);
    EventManager::Instance()->onMatchEvent.Unsubscribe(&listener, &MatchEventListener::On);
    EXPECT_EQ(listener.at, (std::vector<int>{75, 60, 45, 30, 15}));
    EXPECT_EQ(_events->_eventsRun, (std::vector<int32_t>{E::BOMB, E::BOSS, E::ECLIPSE, E::MONSTER, E::BOMB}));
    EXPECT_EQ(Count("boss_warning"), 5);
    EXPECT_EQ(Bosses().size(), 1u);
    EndSession();
    EXPECT_EQ(Live<Bomb>(), 0u);
    EXPECT_EQ(Live<Monster>(), 0u);
    EXPECT_EQ(Live<Explosion>(), 0u);
    EXPECT_TRUE(Bosses().empty());
    EXPECT_EQ(EventManager::Instance()->onSessionEnd.Count(), sessionEnd)
        << "nothing of the match stays subscribed";
    EXPECT_EQ(EventManager::Instance()->onPlayerKill.Count(), kills);
}

// ---------------------------------------------------------------------------------------------
// The boss

TEST_F(EventsTest, TheBossArrivesThreeSecondsAfterItsBannerShieldedWithAPoolName) {
    // The boss takes over the player's level, so a value set here has to turn up in its info. Its
    // name comes from the front of the pool and is removed from it.
    _me->_playerInfo->level = 4;
    _arena->_bossNamePool = {"Boss Kisame", "Boss Ivan"};
    _events->SetGameEventPool({E::BOSS});
    _events->HandleGameEvent();
    EXPECT_EQ(Banner(), BannerPicture(ArenaEvents::BANNER_BOSS));
    EXPECT_EQ(Count("boss_warning"), 1);
    // The looks at 2.9 s and 3.1 s enclose the 3 s between the banner and the arrival.
    Run(2.9);
    EXPECT_TRUE(Bosses().empty());
    Run(0.2);
    ASSERT_EQ(Bosses().size(), 1u);
    Player* boss = Bosses()[0];
    EXPECT_EQ(boss->_playerInfo->name, "Boss Kisame");
    EXPECT_EQ(boss->_playerInfo->level, 4);
    EXPECT_EQ(boss->_playerInfo->score, 200);
    EXPECT_EQ(boss->_playerState, S::PROTECTED);
    EXPECT_EQ(boss->GetGameObject()->Parent(), _arena->_parentPlayer.Get());
    EXPECT_EQ(_arena->_bossNamePool, (std::deque<std::string>{"Boss Ivan"}));
    EXPECT_TRUE(std::count(_rec.spawns.begin(), _rec.spawns.end(), boss)) << "announced like any bot";
    // With the pool empty every boss is Annabelle.
    _arena->_bossNamePool.clear();
    // Asked twice, as the fallback name must not run out the way the pool's names do.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(_events->GetBossInfo()->name, "Boss Annabelle");
}

TEST_F(EventsTest, TheBossNamePoolIsFilledOnceInOrder) {
    Tick();  // the arena has started
    // Makes a copy at each call, so the pool can be compared before and after the attempts to fill
    // it again.
    auto pool = [this] {
        return std::vector<std::string>(_arena->_bossNamePool.begin(), _arena->_bossNamePool.end());
    };
    const std::vector<std::string> six = {"Boss Annabelle", "Boss Kisame", "Boss Sebastian",
                                          "Boss Egelbert",  "Boss Ivan",   "Boss Ishan"};
    EXPECT_EQ(pool(), six);
    // Both ways to a second filling are tried, the direct call and a match start. If either added
    // the names again, the pool would be longer than six.
    _events->FillBossNamePool();
    _arena->InitArena();
    EXPECT_EQ(pool(), six) << "filled once, not again at a match start";
}

// ---------------------------------------------------------------------------------------------
// The monster

TEST_F(EventsTest, TheMonsterWarnsAtThePlayersHeightThenSweepsAcrossAndKillsEvenTheShielded) {
    // The monster takes its height from the player's fish, here y = 5. The shielded bot at the
    // same height is in its way; the other, at y = -5, is not.
    Place(_me, {-20, 5});
    Player* shielded = Bot("shielded", {3, 5});
    shielded->_maxShieldTime = 1000;
    shielded->SetPlayerState(S::PROTECTED);
    Player* clear = Bot("clear", {3, -5});
    Tick();
    _events->SetGameEventPool({E::MONSTER});
    _events->HandleGameEvent();
    EXPECT_EQ(Banner(), BannerPicture(ArenaEvents::BANNER_MONSTER));
    ASSERT_EQ(Live<Monster>(), 1u);
    Monster* monster = _engine->FindObjectOfType<Monster>();
    GameObject* line = _events->_warningLine.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_FLOAT_EQ(line->GetTransform().Position().y, 5.0f);
    EXPECT_FLOAT_EQ(monster->_sY, 5.0f);
    // It may enter from either side, 47 units out, so the checks that follow are written to hold
    // for both signs of _sX.
    EXPECT_TRUE(monster->_sX == -47.0f || monster->_sX == 47.0f);
    // The picture swims left: mirrored only when it enters on the left.
    EXPECT_EQ(monster->GetTransform().LocalScale().x < 0, monster->_sX < 0);
    Tick();
    ASSERT_EQ(_rec.spawns.size(), 1u);
    // The monster has a Player object of its own, announced like a newcomer, and that object is
    // named as the killer in its kills.
    Player* carrier = _rec.spawns[0];
    EXPECT_TRUE(carrier->_isMonster);
    EXPECT_EQ(carrier->_playerInfo->name, "Ancient Monster");
    EXPECT_TRUE(SFXManager::Instance()->_eventAudio->IsPlaying()) << "event music on";
    // The warning holds it for 3 s of game time.
    Run(2.9);
    EXPECT_TRUE(line->ActiveSelf());
    EXPECT_FALSE(monster->_isStart);
    // Past 3 s the warning line goes, and the monster starts to move and to sound.
    Run(0.2);
    EXPECT_FALSE(line->ActiveSelf());
    EXPECT_TRUE(monster->_isStart);
    EXPECT_TRUE(SFXManager::Instance()->_monsterAudio->IsPlaying());
    // Halfway through its 15 s it is at the middle; by then it has run the shielded bot down.
    Run(7.5);
    // Each step puts it where the progress so far says, then counts the step.
    const float progress = (monster->_elapsedTime - engine::Time::FixedDeltaTime()) / monster->_duration;
    // A straight run from _sX to -_sX: starting at 47, a progress of 0.5 gives 47 - 94 * 0.5 = 0.
    EXPECT_NEAR(monster->GetTransform().Position().x, monster->_sX - 2 * monster->_sX * progress, 1e-3f);
    EXPECT_NEAR(monster->GetTransform().Position().x, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(monster->GetTransform().Position().y, 5.0f);
    // Asks for this victim together with the monster's carrier, so a kill by another fish would
    // not count.
    auto killed = [&](Player* p) {
        return std::any_of(_rec.kills.begin(), _rec.kills.end(),
                           [&](const auto& k) { return k.first == p && k.second == carrier; });
    };
    // Near x = 0 a monster from the right has already gone over the bot at x = 3. One from the
    // left has yet to reach it, so there the bot must not be on the list.
    EXPECT_TRUE(killed(shielded) == (monster->_sX > 0)) << "from the right it has passed x = 3";
    // 15.1 s since the start of the run, just past its 15 s. The player's fish at x = -20 lies on
    // the way from either side and has been hit by now.
    Run(7.6);
    EXPECT_TRUE(killed(shielded));
    EXPECT_TRUE(killed(_me));
    EXPECT_FALSE(killed(clear));
    EXPECT_EQ(Live<Monster>(), 0u) << "gone at the end of its crossing";
    EXPECT_FALSE(SFXManager::Instance()->_monsterAudio->IsPlaying());
}

TEST_F(EventsTest, TheMonsterTakesTheArrowItWasGivenAndLeavesNoneBehind) {
    // The orchestrator hangs a danger arrow on every announced newcomer.
    struct Arrow {
        GameObject* tpl;
        void On(Player* who) { who->_indicator = engine::Instantiate(*tpl, nullptr); }
    } arrow{_arena->_prefIndicator.Get()};
    EventManager::Instance()->onEnemySpawn.Subscribe(&arrow, &Arrow::On);
    _events->SpawnMonster();
    Tick();
    // The bus holds a pointer to a local object here, so it is removed as soon as the one
    // announcement has been made.
    EventManager::Instance()->onEnemySpawn.Unsubscribe(&arrow, &Arrow::On);
    Monster* monster = _engine->FindObjectOfType<Monster>();
    // The arrow was hung on the carrier. The monster must have taken it into its own _indicator,
    // which is how it can show it and remove it at the end.
    ASSERT_TRUE(monster->_indicator);
    engine::Ref<GameObject> indicator = monster->_indicator;
    Run(3.5);
    // Off screen (the camera sits on the player, the monster enters far away): shown at the edge.
    EXPECT_TRUE(indicator->ActiveSelf());
    EndSession();
    EXPECT_FALSE(indicator);
    EXPECT_EQ(Live<Monster>(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Sea mines and blasts

TEST_F(EventsTest, EightMinesDropInSettleAndBlowUpWhenTheFuseIsOut) {
    _events->SetGameEventPool({E::BOMB});
    _events->HandleGameEvent();
    EXPECT_EQ(Banner(), BannerPicture(ArenaEvents::BANNER_BOMB));
    Run(2.9);
    EXPECT_EQ(Live<Bomb>(), 0u);
    // Brings the clock to 3.01 s. The mines are looked at as soon as they are there, while they
    // are still close to their starting height of 30.
    Run(0.11);
    std::vector<Bomb*> mines = _engine->FindObjectsOfType<Bomb>();
    ASSERT_EQ(mines.size(), 8u);
    for (size_t i = 0; i < mines.size(); ++i) {
        EXPECT_FLOAT_EQ(mines[i]->GetTransform().LocalScale().x, 0.75f);
        // The position in the list decides the column, so the eight mines spread over the x values
        // in _xRange, while the resting height may be anywhere within _yRange of 0.
        EXPECT_FLOAT_EQ(mines[i]->GetTransform().Position().x, mines[i]->_xRange[i]);
        const float y = mines[i]->GetTransform().Position().y;
        EXPECT_TRUE(y > 28.5f && y <= 30.0f) << "they start above the arena, at " << y;
        EXPECT_LE(std::fabs(mines[i]->RestingY()), mines[i]->_yRange);
    }
    // The mines are destroyed during the runs below, when plain pointers to them would be left
    // dangling.
    std::vector<engine::Ref<Bomb>> refs(mines.begin(), mines.end());
    Run(9.7);  // 9.8 s of fuse: every mine is down at its height or bobbing below it
    for (const auto& m : refs) {
        ASSERT_TRUE(m);
        const float y = m->GetTransform().Position().y;
        // The way down to the resting height differs from mine to mine, and so does the time it
        // takes. The height is checked only for those whose fall ended before 9.5 s, a little
        // earlier than this moment.
        const float fall = (30.0f - m->RestingY()) / Bomb::DROP_SPEED;
        if (fall < 9.5f) {
            EXPECT_LE(y, m->RestingY() + 0.05f);
            EXPECT_GE(y, m->RestingY() - Bomb::BOB_DEPTH - 0.05f);
        }
        EXPECT_EQ(m->_imgBomb->GetColor(), m->FuseColor(m->_duration)) << "reddening in the last 5 s";
    }
    // Carries the clock past the 10 s fuse but not past the blasts, which are still playing when
    // they are counted.
    Run(0.4);
    for (const auto& m : refs) EXPECT_FALSE(m);
    EXPECT_EQ(Live<Explosion>(), 8u);
    EXPECT_EQ(Count("explosion"), 8);
    Run(1);
    EXPECT_EQ(Live<Explosion>(), 0u) << "a blast's picture plays out and goes";
}

TEST_F(EventsTest, TheFuseReddensInEightBitStepsOverItsLastFiveSeconds) {
    _events->SpawnBomb(0);
    Bomb* mine = _engine->FindObjectOfType<Bomb>();
    const engine::Color white{1, 1, 1, 1};
    // The argument is the number of seconds left: 5 still gives white, and 0 gives the second
    // colour of _colorRange in full.
    EXPECT_EQ(mine->FuseColor(5), white);
    const engine::Color red = mine->_colorRange[1];
    EXPECT_EQ(mine->FuseColor(0), red);
    const engine::Color half = mine->FuseColor(2.5f);
    // Halfway, green lies midway between 1 and the end colour's green, rounded to a whole step of
    // 255. For an end green of 0 that would be 127.5, rounded to 128.
    EXPECT_FLOAT_EQ(half.g * 255.0f, std::round((1 + red.g) * 0.5f * 255.0f));
    // 4.9 s of a 10 s fuse leave 5.1 s, just before the colour begins to change.
    Run(4.9);
    EXPECT_EQ(mine->_imgBomb->GetColor(), white) << "untouched while more than 5 s are left";
}

TEST_F(EventsTest, AShieldedFishInABlastLosesTheShieldAndASecondBlastKillsIt) {
    Player* shielded = Bot("shielded", {10, 10});
    shielded->_maxShieldTime = 60;
    shielded->SetPlayerState(S::PROTECTED);
    Player* open = Bot("open", {12, 8});
    Player* dead = Bot("dead", {9, 11});
    // Only the state is changed, so no kill is raised that the recorder would pick up.
    dead->_playerState = S::KILLED;
    Player* away = Bot("away", {20, 10});
    Tick();
    // From the centre at (10, 10) the open bot is about 2.8 units away and the dead one about 1.4,
    // both within the radius of 5. The bot at (20, 10) is 10 units away.
    _events->TriggerExplosion({10, 10});
    Tick();
    EXPECT_TRUE(_log.Contains("TriggerBomb"));
    ASSERT_EQ(_rec.kills.size(), 1u);
    EXPECT_EQ(_rec.kills[0].first, open);
    // A blast also brings its own Player as the killer, marked with _isExplosion and named after
    // the mine.
    Player* carrier = _rec.kills[0].second;
    EXPECT_TRUE(carrier->_isExplosion);
    EXPECT_EQ(carrier->_playerInfo->name, "Sea Mine");
    EXPECT_EQ(shielded->_playerState, S::ACTIVE);
    EXPECT_GT(shielded->_shieldTime, 50.0f) << "the shield's timer runs on";
    EXPECT_FALSE(ShieldOf(shielded)) << "the bubble goes with the shield";
    _rec.kills.clear();
    _events->TriggerExplosion({10, 10});
    Tick();
    std::vector<Player*> victims;
    // Victims are looked up, not counted, because the open bot from the first blast may be on the
    // list again.
    for (auto& k : _rec.kills) victims.push_back(k.first);
    EXPECT_NE(std::find(victims.begin(), victims.end(), shielded), victims.end());
    EXPECT_EQ(std::find(victims.begin(), victims.end(), dead), victims.end()) << "the dead are left alone";
    EXPECT_EQ(std::find(victims.begin(), victims.end(), away), victims.end()) << "outside the 5 unit radius";
}

TEST_F(EventsTest, AMineTouchedBlowsUpAtOnceAndABlastLogsWhatIsNoFish) {
    _events->SpawnBomb(3);
    Bomb* mine = _engine->FindObjectOfType<Bomb>();
    engine::Ref<Bomb> ref(mine);
    Run(1);
    const Vec2 at = mine->GetTransform().Position().xy();
    // Set right on the falling mine, so the contact comes from the physics in the next two frames
    // and long before the fuse is out.
    Player* bot = Bot("toucher", at);
    Tick(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Live<Explosion>(), 1u);
    // The blast found the toucher.
    EXPECT_TRUE(
        std::any_of(_rec.kills.begin(), _rec.kills.end(), [&](const auto& k) { return k.first == bot; }));
    // Something on the fish layer that is no fish's body.
    GameObject* odd = _engine->CreateGameObject("OddThing");
    // A blast looks for bodies on this layer, so the object is found although no fish belongs to
    // it. It has to be logged and passed over.
    odd->SetLayer(Layers::MODEL);
    odd->AddComponent<engine::CircleCollider2D>(0.5f);
    odd->GetTransform().SetPosition({-30, -10, 0});
    _events->TriggerExplosion({-30, -10});
    Tick();
    EXPECT_TRUE(_log.Contains("Velquor => Explosion crash: Collison with: OddThing"));
}

// ---------------------------------------------------------------------------------------------
// The eclipse

TEST_F(EventsTest, TheEclipseDarkensAfterThreeSecondsForTenAndClearsInTwo) {
    engine::SpriteRenderer* mask = _events->_eclipseMask.Get();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(_arena->_eclipseMask.Get(), mask->GetGameObject()) << "the match start hides the same mask";
    _events->SetGameEventPool({E::ECLIPSE});
    _events->HandleGameEvent();
    EXPECT_EQ(Banner(), BannerPicture(ArenaEvents::BANNER_ECLIPSE));
    Run(2.9);
    EXPECT_FALSE(mask->GetGameObject()->ActiveSelf());
    Run(0.2);
    EXPECT_TRUE(mask->GetGameObject()->ActiveSelf());
    // 0.1 s into the darkening the mask is switched on but still almost clear.
    EXPECT_LT(mask->GetAlpha(), 0.2f);
    EXPECT_TRUE(SFXManager::Instance()->_eventAudio->IsPlaying());
    // 5.1 s after the banner, by which time the darkening that began at 3 s is complete.
    Run(2.0);
    EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f);
    // The 10 s count from the moment the mask appears, so the dark ends at 13 s. The looks at
    // 12.9, 13.9 and 15.1 s fall before, within and after the 2 s of clearing.
    Run(7.8);  // 12.9 s
    EXPECT_FLOAT_EQ(mask->GetAlpha(), 1.0f);
    Run(1.0);  // 13.9 s: fading out
    EXPECT_GT(mask->GetAlpha(), 0.0f);
    EXPECT_LT(mask->GetAlpha(), 1.0f);
    Run(1.2);
    EXPECT_FALSE(mask->GetGameObject()->ActiveSelf());
    // Covering the view.
    const engine::Camera* cam = engine::Camera::Main();
    EXPECT_GE(const_cast<engine::SpriteRenderer*>(mask)->Size().x, cam->HalfWidth() * 2);
}

// ---------------------------------------------------------------------------------------------
// The end of a match

TEST_F(EventsTest, TheEndOfAMatchStopsEverySequenceWhereItIs) {
    _events->SetGameEventPool({E::BOSS, E::MONSTER, E::BOMB, E::ECLIPSE});
    // The four sequences run side by side, each with its own 3 s lead, so at 3.5 s the boss, the
    // mines, the moving monster and the darkness are all there together.
    for (int i = 0; i < 4; ++i) _events->HandleGameEvent();
    Run(3.5);
    ASSERT_TRUE(_events->_eclipseMask->GetGameObject()->ActiveSelf());
    ASSERT_EQ(Live<Bomb>(), 8u);
    ASSERT_EQ(Live<Monster>(), 1u);
    ASSERT_EQ(Bosses().size(), 1u);
    _events->HandleGameEvent();  // a second boss on its way
    _events->HandleGameEvent();  // and a second monster, still in its warning
    Run(1);
    EndSession();
    EXPECT_FALSE(_events->_eclipseMask->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(_events->_warningLine->ActiveSelf());
    EXPECT_EQ(Live<Bomb>(), 0u);
    EXPECT_EQ(Live<Monster>(), 0u);
    // The second boss had waited 1 s of its 3 s when the session ended. Five more seconds would
    // have brought it, had its sequence gone on.
    Run(5);
    EXPECT_TRUE(Bosses().empty()) << "the boss on its way never came";
}

// ---------------------------------------------------------------------------------------------
// Hazard kills through the orchestrator's routing

class HazardRoutingTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        // The bot limit is set before InitArena, since the match start seats the bots. With 2 of
        // them the tests can use the indexes 0 and 1.
        PlayerInfoManager::Instance()->GetBotInfoQueue();
        PlayerInfoManager::Instance()->_currentBotBehaviour.popLimit = 2;
        _arena->InitArena();
        Run(0.8);
        // Held and placed only after the match start and the 0.8 s of play, which can set the fish
        // up anew and move it.
        Hold(_me);
        Place(_me, {0, 0});
        SharedAudio().Silent()->ClearHistory();
        _log.Clear();
    }
};

TEST_F(HazardRoutingTest, ASeaMinesKillScoresNothingPlaysNoSlashAndNamesTheMine) {
    ASSERT_EQ(_me->_playerState, S::PROTECTED) << "shielded at the start";
    _events->TriggerExplosion({0, 0});
    Tick();
    EXPECT_EQ(_me->_playerState, S::ACTIVE) << "the first blast takes the shield only";
    EXPECT_TRUE(_arena->_isPlaying);
    // The same blast at the same place now meets a fish without a shield, and this time it kills.
    _events->TriggerExplosion({0, 0});
    Tick();
    EXPECT_EQ(_me->_playerState, S::KILLED);
    // The slash sound goes with a bite from a fish and must stay out when a hazard kills.
    EXPECT_EQ(Count("slash"), 0);
    ASSERT_TRUE(_arena->_playerKiller);
    // The killer's info is filled for a hazard too, so the mine's name stands where a fish's name
    // would.
    EXPECT_EQ(_arena->_playerKiller->name, "Sea Mine");
    EXPECT_TRUE(_log.Contains("Player_died_arena_bomb"));
    EXPECT_EQ(_me->_playerInfo->score, 0);
}

TEST_F(HazardRoutingTest, AHazardsKillOfABotScoresForNobody) {
    Player* bot = _arena->_listBotPlayer.at(0).Get();
    // Takes down the shield from the match start, so a single blast is enough.
    bot->SetPlayerState(S::ACTIVE);
    std::vector<int> scores;
    // Noted before the kill and in list order. When the bot at index 0 dies it leaves the list,
    // and the one whose score is in scores[1] moves up to index 0.
    for (const auto& b : _arena->_listBotPlayer) scores.push_back(b->_playerInfo->score);
    const Vec2 at = bot->GetTransform().Position().xy();
    // 30 units from the blast, far outside its radius of 5, so the player's fish is not hit as
    // well.
    Place(_me, at + Vec2{30, 0});
    _events->TriggerExplosion(at);
    Tick();
    EXPECT_EQ(bot->_playerState, S::KILLED);
    EXPECT_EQ(_arena->_listBotPlayer.size(), 1u);
    EXPECT_EQ(_arena->_listBotPlayer[0]->_playerInfo->score, scores[1]);
    EXPECT_EQ(_me->_totalKill, 0);
    // The monster's carrier likewise: its kill is no fish's kill.
    Player* other = _arena->_listBotPlayer[0].Get();
    other->SetPlayerState(S::ACTIVE);
    _events->SpawnMonster();
    Tick();
    Monster* monster = _engine->FindObjectOfType<Monster>();
    // Called directly, without waiting for the warning and the crossing.
    monster->ExecutePlayer(other);
    EXPECT_EQ(other->_playerState, S::KILLED);
    // The carrier has a kill count and a score like any Player, and both must stay at 0 after its
    // kill.
    EXPECT_EQ(monster->_monsterInfo->_totalKill, 0);
    EXPECT_EQ(monster->_monsterInfo->_playerInfo->score, 0);
}

}  // namespace
