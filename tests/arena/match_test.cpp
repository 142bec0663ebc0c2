// The arena match session on the real scene and content: seating and replacement, spawn rings,
// new bots' levels, kill routing, the leaderboard, the end of a match and what it sweeps, the
// event cycle, the loop that starts match after match, and replaying a match from its seed.
#include "arena/match/Match.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>

#include "arena/fish/Autopilot.h"
#include "arena/hud/Indicator.h"
#include "arena/hud/TextLeaderBoard.h"
#include "arena/match/ArenaScene.h"
#include "arena/match/Timer.h"
#include "core/PlayerInfoManager.h"
#include "shell/GameManager.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using engine::Vec2;
using S = Config::PLAYER_STATE;

namespace {

// Drives the arena manager straight from the tests: deaths are emitted on the event bus, the
// engine is advanced by frames or seconds, and the results are read from the manager's fields, the
// log and the sound history. SetUp builds a fresh scene for each test, and a test that needs
// another population limit writes it before InitArena. Listeners react inside the emit call, so a
// score or list can be checked at once, while replacements, the kill-cam and the revive offer need
// time to run. The replay and command-line tests at the end use no fixture, since they build whole
// matches of their own.
class MatchTest : public ArenaFixture {
protected:
    // The base comes first because it provides the engine the scene is built in. The limit is
    // written last, so nothing earlier in the set-up can replace it.
    void SetUp() override {
        ArenaFixture::SetUp();
        ArenaSceneOptions options;
        options.match = true;
        options.autoplay = AutoPlay();
        _scene = BuildArenaScene(*_engine, options);
        _arena = _scene._arena;
        _me = _scene._player;
        PlayerInfoManager::Instance()->GetBotInfoQueue();
        Behaviour().popLimit = 6;
    }
    // Called from SetUp, when the object is fully constructed, so an override in a derived fixture
    // takes effect. A call from the constructor would reach this version.
    virtual bool AutoPlay() const { return false; }

    // Returns the roster's own record by reference, so a write here changes what the arena reads.
    static BotBehaviour& Behaviour() { return PlayerInfoManager::Instance()->_currentBotBehaviour; }
    // Empty handles are skipped, as an entry may outlast its fish. Bosses are in the same list and
    // are counted too.
    int Live() const {
        int n = 0;
        for (const auto& b : _arena->_listBotPlayer)
            if (b) ++n;
        return n;
    }
    // A subset of Live(), used to allow for the fish that may exceed the limit.
    int LiveBosses() const {
        int n = 0;
        for (const auto& b : _arena->_listBotPlayer)
            if (b && b->_isBoss) ++n;
        return n;
    }
    // The player's fish cannot be hurt for the rest of the match.
    void Armour() {
        // The long shield time is set before the state changes, so the protection doesn't start
        // with the ordinary one.
        _me->_maxShieldTime = 100000;
        _me->SetPlayerState(S::PROTECTED);
    }
    // The player's fish out of the water: it neither kills nor is killed, so the bots' numbers
    // change only as the test says.
    void Bench() { _me->GetGameObject()->SetActive(false); }
    // These seconds go on passing while the time scale is 0, which the seating tests rely on.
    void RunReal(double seconds) { _engine->RunSeconds(seconds); }

    // A stand-in for a hazard's carrier: named, flagged, never on the leaderboard.
    Player* Carrier(const std::string& name, bool monster) {
        // The engine owns the object. It isn't put in the bot list, so Live() doesn't see it, and
        // exactly one of the two hazard flags is set. It gets a record of its own because kill
        // handling reads the killer's name and score.
        engine::GameObject* obj = _engine->CreateGameObject(name);
        Player* p = obj->AddComponent<Player>();
        p->_isMonster = monster;
        p->_isExplosion = !monster;
        p->_playerInfo = Info(name);
        return p;
    }
    // Counts from the last ClearHistory, so a test clears the history just before the kill it
    // measures.
    int Slashes() const {
        const auto sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "slash"));
    }

    ArenaSceneObjects _scene;
    // Both pointers are borrowed from _scene, whose objects belong to the engine; they save
    // spelling out the path in each test.
    ArenaManager* _arena = nullptr;
    Player* _me = nullptr;
};

// Differs from its base in one answer, which SetUp passes to the scene builder so that an
// autopilot steers the player's fish.
class AutoMatchTest : public MatchTest {
protected:
    bool AutoPlay() const override { return true; }
};

// ---------------------------------------------------------------------------------------------
// Population

TEST_F(MatchTest, PopLimitSevenSeatsThreeAtOnceThenOneEveryHalfSecondOfRealTime) {
    Behaviour().popLimit = 7;
    _arena->InitArena();
    EXPECT_EQ(_arena->_botsSpawned, 3);
    EXPECT_EQ(Live(), 3);
    // Seating counts real time: it goes on with the game paused.
    engine::Time::SetTimeScale(0);
    // The samples fall at 0.25, 0.75, 1.25 s and so on, midway between the seats due at 0.5, 1.0,
    // 1.5 and 2.0 s, so a frame's rounding can't shift a count. The second 7 shows that seating
    // stops at the limit.
    const std::array<int, 6> want = {3, 4, 5, 6, 7, 7};
    for (size_t i = 0; i < want.size(); ++i) {
        RunReal(i == 0 ? 0.25 : 0.5);
        EXPECT_EQ(_arena->_botsSpawned, want[i]) << "at " << 0.25 + 0.5 * static_cast<double>(i) << " s";
    }
    EXPECT_EQ(Live(), 7);
    EXPECT_EQ(_arena->_popLimit, 7);
}

TEST_F(MatchTest, SeatedBotsWearTheirOwnNameAndFlag) {
    Behaviour().popLimit = 7;
    _arena->InitArena();
    ASSERT_EQ(Live(), 3);
    for (const auto& b : _arena->_listBotPlayer) {
        // Live() has just found three fish, so skipping empty entries can't leave this loop with
        // nothing to check.
        if (!b) continue;
        Player* bot = b.Get();
        ASSERT_TRUE(bot->_itemPlayerInfo) << bot->GetGameObject()->Name();
        ItemPlayerInfo* tag = bot->_itemPlayerInfo.Get();
        // A tag copied from the template could still point at another fish; walking up from the
        // tag must lead back to this bot.
        EXPECT_EQ(tag->GetGameObject()->GetComponentInParent<Player>(), bot)
            << "its own tag, not the template's";
        EXPECT_TRUE(tag->GetGameObject()->ActiveInHierarchy());
        EXPECT_EQ(tag->_textName->_text, bot->_playerInfo->name);
        EXPECT_EQ(tag->_imgFlag->Sprite(), bot->_playerInfo->imgPath);
        // A bot may have no flag image. Its flag object must then be switched off, because a
        // sprite without an image would draw as a block.
        EXPECT_EQ(tag->_imgFlag->GetGameObject()->ActiveSelf(), !bot->_playerInfo->imgPath.empty())
            << "no flag, no plain block in its place";
    }
}

TEST_F(MatchTest, EachDeathBelowTheLimitSchedulesItsOwnReplacementAfterFourSeconds) {
    Behaviour().popLimit = 4;
    _arena->InitArena();
    Bench();
    // Long enough for the fourth bot, which is due half a second after the first three.
    RunReal(1.3);
    ASSERT_EQ(Live(), 4);
    // The pointers are taken before the kills, since a death removes its entry from the list and
    // shifts the later ones.
    Player* a = _arena->_listBotPlayer[0].Get();
    Player* b = _arena->_listBotPlayer[1].Get();
    Player* killer = _arena->_listBotPlayer[2].Get();
    const int before = killer->_playerInfo->score;
    const int spawned = _arena->_botsSpawned;
    // Two deaths in one frame.
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, a, killer);
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, b, killer);
    // No frame has run since the two events, so the dead leave the list within the emit call
    // itself.
    EXPECT_EQ(Live(), 2);
    EXPECT_EQ(killer->_playerInfo->score - before, 50 + 100) << "a chained pair scores 50 then 100";
    EXPECT_EQ(a->_playerState, S::KILLED);
    // 3.9 s and then 0.2 s more put the two checks on either side of the four-second delay. Both
    // bots must come back at the second one; a single shared timer would bring only one.
    RunReal(3.9);
    EXPECT_EQ(_arena->_botsSpawned, spawned) << "nobody replaced before 4 s";
    RunReal(0.2);
    EXPECT_EQ(_arena->_botsSpawned, spawned + 2);
    EXPECT_EQ(Live(), 4);
}

TEST_F(MatchTest, ABossCountsTowardsThePopulation) {
    Behaviour().popLimit = 3;
    _arena->InitArena();
    Bench();
    RunReal(1.3);
    ASSERT_EQ(Live(), 3);
    _arena->SpawnBoss();
    ASSERT_EQ(Live(), 4);
    // SpawnBoss appends to the list, so the last entry is the boss.
    Player* boss = _arena->_listBotPlayer.back().Get();
    EXPECT_TRUE(boss->_isBoss);
    // Read after the boss arrived, so the later comparisons hold whether or not the boss itself is
    // counted.
    const int spawned = _arena->_botsSpawned;
    // Four fish less one leaves three, which is the limit, so this death schedules nothing. The
    // boss's death later leaves two, and that one schedules a bot: two deaths, one replacement.
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL,
                                              _arena->_listBotPlayer[0].Get(), nullptr);
    RunReal(4.5);
    EXPECT_EQ(_arena->_botsSpawned, spawned) << "with the boss alive the arena is full";
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, boss, nullptr);
    RunReal(4.5);
    EXPECT_EQ(_arena->_botsSpawned, spawned + 1);
    EXPECT_EQ(_arena->_bossNamePool.back(), "Boss Annabelle") << "the boss's name went back to the pool";
}

// Covers the shortage of identities: a replacement with no free record must give up its seat and
// not take one that a living fish wears, which would wipe that fish's score.
TEST_F(MatchTest, WhenEveryIdentityIsWornTheSeatStaysEmptyAndNoRecordIsReset) {
    // A death just before a boss arrives and the boss's own death each schedule a replacement: with
    // the arena full that is one seat more than the twelve identities of the match.
    PlayerInfoManager* roster = PlayerInfoManager::Instance();
    const auto& queue = roster->_botInfoQueue;
    // The roster holds only this match's twelve, so any redraw hands out a worn record.
    roster->_allBotInfo.assign(queue.begin(), queue.end());
    Behaviour().popLimit = 12;
    _arena->InitArena();
    Bench();
    // Seating and replacements count real time; with the game held still no bot kills another.
    engine::Time::SetTimeScale(0);
    RunReal(3.3);
    ASSERT_EQ(Live(), 12);
    auto kill = [](Player* victim) {
        EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, victim, nullptr);
    };
    // Twelve bots become eleven, the boss makes twelve, and its own death leaves eleven again.
    // Both deaths thus find the arena below its limit, and two replacements are on their way to
    // one free place.
    kill(_arena->_listBotPlayer[0].Get());
    _arena->SpawnBoss();
    kill(_arena->_listBotPlayer.back().Get());
    std::set<const Player*> survivors;
    for (const auto& b : _arena->_listBotPlayer) {
        // 900 is a marker: a record handed out again would start over with a low score, and the
        // check below would see it drop.
        b->_playerInfo->score = 900;
        survivors.insert(b.Get());
    }
    // Cleared so that the message looked for at the end can only come from the replacements.
    _log.Clear();
    RunReal(4.5);

    std::set<const PlayerInfo*> worn;
    int ordinary = 0;
    for (const auto& b : _arena->_listBotPlayer) {
        if (!b || b->_isBoss) continue;
        ++ordinary;
        // insert reports false for a record already in the set, which means two fish share one
        // identity.
        EXPECT_TRUE(worn.insert(b->_playerInfo.get()).second) << "two fish wear " << b->_playerInfo->name;
        // Newcomers start with a score of their own, so only fish that were alive before the
        // replacements are held to the marker.
        if (survivors.count(b.Get())) {
            EXPECT_GE(b->_playerInfo->score, 900) << b->_playerInfo->name;
        }
    }
    EXPECT_LE(ordinary, 12);
    EXPECT_TRUE(_log.Contains("every bot identity of the match is in the arena"));
}

TEST_F(MatchTest, ABotMissingFromTheListIsReportedAndStillReplaced) {
    Behaviour().popLimit = 2;
    _arena->InitArena();
    Bench();
    RunReal(0.8);
    Player* stray = _arena->_listBotPlayer[0].Get();
    // Takes the bot off the list while its object lives on, so the kill handler looks for an entry
    // that isn't there. It must log that and still go on to schedule the replacement.
    _arena->_listBotPlayer.erase(_arena->_listBotPlayer.begin());
    const int spawned = _arena->_botsSpawned;
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, stray, nullptr);
    EXPECT_TRUE(_log.Contains("PlayerKillListener remove bot out of range"));
    RunReal(4.1);
    EXPECT_EQ(_arena->_botsSpawned, spawned + 1);
}

TEST_F(MatchTest, SpawnRingsLieJustOffScreenOrWellAwayAndFallBackToTheFirstPoint) {
    CameraFollow* cam = _arena->_camera.Get();
    // With the camera at the origin, w and h, measured from the view's centre, are the world
    // coordinates of its right and top edges. The points below can then be written as distances
    // past an edge.
    cam->GetTransform().SetPosition({0, 0, -10});
    const float w = cam->_camWidth, h = cam->_camHeight;
    auto point = [&](Vec2 p) {
        engine::GameObject* o = _engine->CreateGameObject("P");
        o->GetTransform().SetPosition({p.x, p.y, 0});
        return o;
    };
    engine::GameObject* onScreen = point({0, 0});
    engine::GameObject* ring = point({w + 2, 0});
    engine::GameObject* far = point({0, h + 10});
    // Exactly on the inner margin: not inside the widened view (the test is strict), so in the ring.
    engine::GameObject* edge = point({w + 1.5f, 0});
    // The order matters: results come back in list order, so the near ring gives ring before edge
    // although far stands between them.
    _arena->_targetLocations = {onScreen, ring, far, edge};
    EXPECT_EQ(_arena->GetSpawnLocation(true), (std::vector<engine::GameObject*>{ring, edge}));
    EXPECT_EQ(_arena->GetSpawnLocation(false), (std::vector<engine::GameObject*>{far}));
    // Both points are in view, so neither ring has a candidate. The answer must then be the first
    // point alone, not an empty list and not both.
    _arena->_targetLocations = {onScreen, point({1, 1})};
    for (bool isNear : {true, false})
        EXPECT_EQ(_arena->GetSpawnLocation(isNear), (std::vector<engine::GameObject*>{onScreen}));
}

TEST_F(MatchTest, NewBotsStartFreshUntilThePlayerPassesLevelTwelve) {
    _arena->InitArena();
    // The records below are drawn by direct calls after the match has ended, with no frame run in
    // between, so no seating takes one from the queue.
    _arena->EndSession();
    auto& queue = PlayerInfoManager::Instance()->_botInfoQueue;
    struct Row {
        int playerLevel, playerScore, infoLevel, infoScore;
        int minLevel, maxLevel;  // of the new level
    };
    const Row rows[] = {
        {12, 999, 7, 300, 0, 0},    // fresh: level 0, score 50
        {40, 1000, 0, 0, 0, 13},    // k = 14: up to 13 levels more
        {40, 1000, 30, 0, 30, 32},  // k = 3
        {40, 1000, 45, 0, 45, 45},  // the record is above the player: nothing drawn
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("player level " + std::to_string(r.playerLevel) + ", record level " +
                     std::to_string(r.infoLevel));
        _me->_playerInfo->level = r.playerLevel;
        _me->_playerInfo->score = r.playerScore;
        std::set<int> levels;
        // The lowest and highest level are checked exactly, so both must turn up. If fourteen
        // levels are equally likely, a given one is missed in 200 draws with a chance of
        // (13/14)^200, less than one in a million.
        for (int i = 0; i < 200; ++i) {
            auto info = Info("bot", r.infoLevel);
            info->score = r.infoScore;
            // Put at the front, where the next draw takes it. The comparison after the call is
            // between pointers: the same record comes back, with its level and score changed in
            // place.
            queue.push_front(info);
            PlayerInfoPtr got = _arena->GetNewEnemyInfo();
            ASSERT_EQ(got, info);
            levels.insert(got->level);
            if (r.playerLevel <= 12) {
                EXPECT_EQ(got->score, 50);
            } else {
                // Fifty points a level on top of the old score, capped at the player's. Level 13
                // with nothing before gives 650; level 31 would give 1550 and is cut to 1000.
                EXPECT_EQ(got->score, std::clamp(got->level * 50 + r.infoScore, 0, r.playerScore));
            }
        }
        // The set is sorted, so its first and last elements are the extremes drawn.
        EXPECT_EQ(*levels.begin(), r.minLevel);
        EXPECT_EQ(*levels.rbegin(), r.maxLevel);
    }
}

// ---------------------------------------------------------------------------------------------
// Kills and the leaderboard

TEST_F(MatchTest, LeaderboardSortsByScoreAndThePlayersFishLosesTies) {
    Behaviour().popLimit = 3;
    _arena->InitArena();
    Bench();
    RunReal(1.3);
    ASSERT_EQ(Live(), 3);
    // The second bot leads with 100. The first and third tie with the player at 50, so one board
    // shows both rules: arrival order among bots, and the player after them.
    const int scores[] = {50, 100, 50};
    for (int i = 0; i < 3; ++i)
        _arena->_listBotPlayer[static_cast<size_t>(i)]->_playerInfo->score = scores[i];
    _me->_playerInfo->score = 50;
    _arena->UpdateLeaderBoard();
    const auto& rows = _arena->_listTextLeaderBoard;
    auto name = [&](size_t i) { return rows[i]->_lbName->GetText(); };
    EXPECT_EQ(name(0), _arena->_listBotPlayer[1]->_playerInfo->name);
    EXPECT_EQ(name(1), _arena->_listBotPlayer[0]->_playerInfo->name) << "equal scores keep arrival order";
    EXPECT_EQ(name(2), _arena->_listBotPlayer[2]->_playerInfo->name);
    EXPECT_EQ(name(3), _me->_playerInfo->name) << "the player's fish after the bots it ties with";
    EXPECT_EQ(rows[3]->_lbScore->GetText(), "50");
    // Four fish fill rows 0 to 3, so the fifth row has nobody.
    EXPECT_FALSE(rows[4]->GetGameObject()->ActiveSelf()) << "a row with nobody to show is hidden";
    // Ranks count from 0: the fourth row is rank 3, and the leading bot's best rank is 0.
    EXPECT_EQ(_me->_pController->_model->_rank, 3) << "the rank reached the player's model";
    EXPECT_EQ(_arena->_listBotPlayer[1]->_highestRank, 0);
}

// Plays the player's death once per kind of killer in the same scene. Each row starts a match with
// InitArena and ends in InitDefaultState, so the next one begins from the home state.
TEST_F(MatchTest, KillRoutingByKiller) {
    struct Row {
        const char* what;
        int killer;  // 0: a bot, 1: the monster, 2: a sea mine
        bool scores;
        bool slash;
        const char* logged;
    };
    const Row rows[] = {{"bot", 0, true, true, "Player_died_arena_fish"},
                        {"monster", 1, false, true, "Player_died_arena_monster"},
                        {"sea mine", 2, false, false, "Player_died_arena_bomb"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Behaviour().popLimit = 2;
        _arena->InitArena();
        RunReal(0.8);
        Player* bot = _arena->_listBotPlayer[0].Get();
        Player* killer = row.killer == 0 ? bot : Carrier(row.what, row.killer == 1);
        const int before = killer->_playerInfo->score;
        // Copied now, because the killer may be a bot that is swept away when the match ends,
        // while the summary is checked after that.
        const std::string killerName = killer->_playerInfo->name;
        int userKilled = 0;
        struct Count {
            int* n;
            void On() { ++*n; }
        } count{&userKilled};
        // The listener lives on this stack frame, so it must be unsubscribed before the row ends.
        EventManager::Instance()->onUserKilled.Subscribe(&count, &Count::On);
        SharedAudio().Silent()->ClearHistory();
        _log.Clear();
        // The first 0.8 s may have left the fish in another state; this one makes it open to the
        // kill.
        _me->SetPlayerState(S::ACTIVE);
        EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, _me, killer);
        EventManager::Instance()->onUserKilled.Unsubscribe(&count, &Count::On);
        EXPECT_EQ(userKilled, 1);
        EXPECT_EQ(killer->_playerInfo->score - before, row.scores ? 50 : 0);
        EXPECT_EQ(Slashes(), row.slash ? 1 : 0);
        EXPECT_TRUE(_log.Contains(row.logged));
        EXPECT_EQ(_me->_playerState, S::KILLED);
        EXPECT_EQ(_arena->_playerKiller, killer->_playerInfo);
        // The kill-cam, then the revive offer; left alone, it runs out into the loss.
        EXPECT_TRUE(_arena->_isPlaying);
        // At 2.6 s the kill-cam is over: the fish is hidden but the match still counts as playing,
        // since a revive is on offer. Another 5.1 s with no answer, 7.7 s in all, turns it into a
        // loss.
        RunReal(2.6);
        EXPECT_TRUE(_arena->_isPlaying);
        EXPECT_FALSE(_me->GetGameObject()->ActiveSelf());
        RunReal(5.1);
        EXPECT_FALSE(_arena->_isPlaying);
        EXPECT_TRUE(_log.Contains("Game_lose_arena"));
        const MatchSummary s = SummariseMatch(*_arena, 1);
        EXPECT_FALSE(s.won);
        EXPECT_TRUE(s.finished);
        EXPECT_EQ(s.killer, killerName);
        EXPECT_NE(s.ToString().find("died at"), std::string::npos);
        // Lets the ended session finish clearing up before the arena returns to its home state for
        // the next row.
        RunReal(0.5);
        _arena->InitDefaultState();
    }
}

TEST_F(MatchTest, ThePlayersKillsScoreGainAndBuzz) {
    Behaviour().popLimit = 2;
    _arena->InitArena();
    RunReal(0.8);
    // A bot killing the player in the meantime would change the score and the kill count checked
    // below.
    Armour();
    std::vector<bool> gains;
    struct Rec {
        std::vector<bool>* g;
        void On(bool boss) { g->push_back(boss); }
    } rec{&gains};
    _me->onPlayerGainKill.Subscribe(&rec, &Rec::On);
    SharedAudio().Silent()->ClearHistory();
    Player* victim = _arena->_listBotPlayer[0].Get();
    // Type and name are read while the victim is still in the match; the kill removes it from the
    // list.
    const int type = victim->_type;
    const std::string victimName = victim->_playerInfo->name;
    EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, victim, _me);
    _me->onPlayerGainKill.Unsubscribe(&rec, &Rec::On);
    // One entry means the signal fired once, and false that the victim was no boss.
    EXPECT_EQ(gains, std::vector<bool>{false});
    EXPECT_EQ(Slashes(), 1);
    EXPECT_EQ(_me->_totalKill, 1);
    // The whole score, not a difference: this is the fish's first kill of the match, and it
    // started from 0.
    EXPECT_EQ(_me->_playerInfo->score, 50);
    EXPECT_EQ(_arena->_textKill->GetText(), "1");
    ASSERT_FALSE(_me->_pController->_model->_listHeadIndex.empty());
    // The killed fish's type joins the end of the player's row of heads.
    EXPECT_EQ(_me->_pController->_model->_listHeadIndex.back(), type);
    // A board not redrawn after the kill would still show the dead bot's name, so its absence
    // proves the refresh.
    for (const auto& row : _arena->_listTextLeaderBoard)
        if (row->GetGameObject()->ActiveSelf()) {
            EXPECT_NE(row->_lbName->GetText(), victimName) << "the board was refreshed";
        }
}

// ---------------------------------------------------------------------------------------------
// A whole match

TEST_F(AutoMatchTest, NinetySecondsRunFiveEventsThenTheWinAndSweepTheArena) {
    // Notes the match clock at each event and win, and the game time of the win, so that both the
    // countdown and the time that really passed can be checked. Its timer must be set before it is
    // subscribed.
    struct Recorder {
        Timer* timer = nullptr;
        std::vector<int> events;
        std::vector<int> wins;
        double winAt = -1;
        int sessionEnds = 0;
        void Event() { events.push_back(timer->_timeLeft); }
        void Win() {
            wins.push_back(timer->_timeLeft);
            winAt = engine::Time::GameTime();
        }
        void End() { ++sessionEnds; }
    } rec;
    rec.timer = _arena->_matchTimer.Get();
    EventManager* bus = EventManager::Instance();
    // Takes the number of listeners on six signals. The defaulted comparison covers all of them,
    // so a single registration left behind makes before and after differ.
    struct Counts {
        size_t kill, spawn, end, match, win, energy;
        bool operator==(const Counts&) const = default;
    };
    auto counts = [bus] {
        return Counts{bus->onPlayerKill.Count(), bus->onEnemySpawn.Count(), bus->onSessionEnd.Count(),
                      bus->onMatchEvent.Count(), bus->onGameWin.Count(),    bus->onUpdateEnergy.Count()};
    };
    // Taken before the recorder subscribes and before the match starts. The recorder has to
    // unsubscribe again before the second count, or it would show up as a leftover itself.
    const Counts before = counts();
    bus->onMatchEvent.Subscribe(&rec, &Recorder::Event);
    bus->onGameWin.Subscribe(&rec, &Recorder::Win);
    bus->onSessionEnd.Subscribe(&rec, &Recorder::End);
    engine::GameObject* players = _arena->_parentPlayer.Get();

    Behaviour().popLimit = 8;
    _arena->InitArena();
    const double start = engine::Time::GameTime();
    Armour();
    int frames = 0, maxPop = 0, boardChecks = 0;
    // The bound is 100 s at 60 frames a second, ten more than a match lasts, so one that never
    // ends fails the checks below and doesn't hang the suite.
    while (_arena->_isPlaying && frames < 100 * 60) {
        Tick();
        ++frames;
        maxPop = std::max(maxPop, Live());
        // A boss joins on top of a full arena, and holds back one replacement while it lives.
        ASSERT_LE(Live(), _arena->_popLimit + LiveBosses());
        // Every shown row: scores never rise going down, and nobody below the player's fish ties it.
        int last = 1 << 30;
        int mine = -1;
        for (const auto& row : _arena->_listTextLeaderBoard) {
            if (!row->GetGameObject()->ActiveSelf()) continue;
            const int score = std::stoi(row->_lbScore->GetText());
            ASSERT_LE(score, last);
            // From the player's row down the test is strict, since a tied bot belongs above it.
            // mine is set only after this check, so the player's own row isn't compared with
            // itself.
            if (mine >= 0) {
                ASSERT_LT(score, mine) << "a bot tied with the player's fish is listed below it";
            }
            if (row->_lbName->GetText() == _me->_playerInfo->name) mine = score;
            last = score;
            // Shows at the end that the board really had rows to compare; with every row hidden
            // the loop would pass unnoticed.
            ++boardChecks;
        }
    }
    bus->onMatchEvent.Unsubscribe(&rec, &Recorder::Event);
    bus->onGameWin.Unsubscribe(&rec, &Recorder::Win);
    bus->onSessionEnd.Unsubscribe(&rec, &Recorder::End);

    // One event every 15 s of the 90, with none at the start and none at 0, where the win comes
    // instead.
    EXPECT_EQ(rec.events, (std::vector<int>{75, 60, 45, 30, 15}));
    EXPECT_EQ(rec.wins, std::vector<int>{0});
    // 0.05 s is three frames at 60 a second, room for the rounding of single steps.
    EXPECT_NEAR(rec.winAt - start, 90.0, 0.05);
    EXPECT_EQ(rec.sessionEnds, 1);
    EXPECT_GE(maxPop, 8);
    EXPECT_GT(boardChecks, 0);
    EXPECT_GT(_me->_totalKill, 0) << "the autopilot hunted";
    EXPECT_EQ(_arena->EventsRun().size(), 5u);
    const MatchSummary s = SummariseMatch(*_arena, 0);
    EXPECT_TRUE(s.won);
    EXPECT_NE(s.ToString().find(" | win | "), std::string::npos) << s.ToString();

    // Every registration of the match is gone, and so is every object it made.
    EXPECT_EQ(counts(), before);
    // Gives objects already marked for removal time to go before the scene is searched.
    _engine->RunSeconds(0.5);
    ASSERT_EQ(players->Children().size(), 1u);
    EXPECT_EQ(players->Children()[0], _me->GetGameObject());
    for (engine::GameObject* child : _arena->_camera->GetGameObject()->Children())
        EXPECT_FALSE(child->GetComponent<Indicator>()) << "no indicator left";
    size_t liveBots = 0;
    // false leaves inactive objects out of the search, so this counts bots that are still active.
    for (EnemyController* c : _engine->FindObjectsOfType<EnemyController>(false)) {
        (void)c;
        ++liveBots;
    }
    EXPECT_EQ(liveBots, 0u);
    EXPECT_TRUE(_arena->_listBotPlayer.empty());
    EXPECT_TRUE(PlayerInfoManager::Instance()->_botInfoQueue.empty());
    EXPECT_TRUE(_log.Contains("Game_win_arena"));
    // Over: pausing does nothing.
    _arena->OnClickPause();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(MatchTest, PauseWorksOnlyDuringTheMatch) {
    _arena->InitArena();
    _arena->OnClickPause();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Undone by hand, as the second half must start from a running clock to show that a pause
    // after the match leaves it at 1.
    engine::Time::SetTimeScale(1);
    _arena->EndSession();
    _arena->OnClickPause();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(MatchTest, MatchStartLogsTheLevelWithAtLeastTwoDigits) {
    for (auto [level, line] : {std::pair{5, "start_level_005"}, std::pair{12, "start_level_012"}}) {
        UserData::_userLevel(level);
        // Without clearing, the second round would find the start line logged by the first.
        _log.Clear();
        _arena->InitArena();
        EXPECT_TRUE(_log.Contains("Game_start_arena"));
        EXPECT_TRUE(_log.Contains(line));
        _arena->EndSession();
    }
}

TEST_F(MatchTest, FirstSeatsReadTheClockTheLastMatchLeft) {
    // A clock left at 90 is above 84: none of the bots seated at once can be a hunter.
    Behaviour().popLimit = 12;
    for (int round = 0; round < 5; ++round) {
        // InitArena seats its first bots before it winds the clock back, so this value is what
        // they read when their role is chosen.
        _arena->_matchTimer->_timeLeft = 90;
        _arena->InitArena();
        for (const auto& bot : _arena->_listBotPlayer) EXPECT_FALSE(bot->_controller->_isHunter);
        _arena->EndSession();
        // One frame lets the ended match's objects go before the next round seats new ones.
        Tick();
    }
}

TEST_F(MatchTest, EventCycleAdvancesPastTheFirstOccurrence) {
    struct Row {
        std::vector<int32_t> cycle;
        std::vector<int32_t> runs;
    };
    // The next event is the one after the first place where the last event stands. In 0 3 0 1 the
    // second 0 is looked up at index 0, so 3 follows again and 1 is never reached. After the last
    // entry the search wraps, so 3 0 alternates and a single 2 repeats.
    const Row rows[] = {{{2}, {2, 2, 2}}, {{0, 3, 0, 1}, {0, 3, 0, 3, 0}}, {{3, 0}, {3, 0, 3, 0, 3}}};
    for (const Row& r : rows) {
        _arena->SetGameEventPool(r.cycle);
        for (size_t i = 0; i < r.runs.size(); ++i) _arena->HandleGameEvent();
        // Holds for each row only because setting a new cycle also clears the record of events
        // run.
        EXPECT_EQ(_arena->EventsRun(), r.runs);
    }
    // An empty cycle has no next event; the call must log that and return.
    _arena->SetGameEventPool({});
    _arena->HandleGameEvent();
    EXPECT_TRUE(_log.Contains("the event cycle is empty"));
}

// ---------------------------------------------------------------------------------------------
// Replays

// Each run builds its own engine, so no fixture engine may be alive meanwhile.
TEST(MatchReplay, SameSeedSameMatch) {
    engine::Log::SetQuiet(true);
    // There is no fixture here to point the resources at the content folder, so the test does it
    // itself.
    engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
    // The results write the match into the profile: each run starts from a fresh one.
    auto run = [] {
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        return RunHeadlessMatch(31);
    };
    const MatchSummary a = run();
    const MatchSummary b = run();
    // Compared as values and again as text, so a difference that only one of the two forms shows
    // is still caught.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.ToString(), b.ToString());
    EXPECT_TRUE(a.finished);
    EXPECT_GT(a.botsSpawned, 0);
    EXPECT_EQ(a.ToString().rfind("seed 31 | ", 0), 0u);
}

// The command a person runs: two runs print the same lines, one per match and seed.
TEST(MatchCommandLine, HeadlessAutoplayPrintsTheSameSummariesTwice) {
    // Error output isn't redirected here, unlike in the map runs, since the result is compared as
    // a whole and its lines are counted.
    auto run = [] {
        return CommandOutput(std::string(BLADEFIN_BINARY) +
                             " --headless --autoplay --seed 40 --matches 2 --quiet");
    };
    const std::string first = run();
    const std::string second = run();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.rfind("seed 40 | ", 0), 0u) << first;
    // The newline in front ties the match to the start of a line. The second match takes the next
    // seed, 41.
    EXPECT_NE(first.find("\nseed 41 | "), std::string::npos) << first;
    // One newline per summary, so any further line printed to standard output fails the test.
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2);
    // Two runs agreeing can hide a change that alters both: the first line is pinned. A change
    // that means to alter how a match plays updates this line and says why.
    EXPECT_EQ(
        first.substr(0, first.find('\n')),
        "seed 40 | died at 00:09, killed by Olivia | kills 26 | score 3700 | best rank 1 | bots spawned 36 | "
        "events 5: ECLIPSE BOSS ECLIPSE BOSS ECLIPSE | level 1 (heads 0/7)");
}

}  // namespace
