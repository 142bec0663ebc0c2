// Challenge rules on the real arena scene: the objective's priority, what counts (only the player's
// kills), the combo and the clock, the progress saved on a win, the clock held by the objective
// dialog, and a stage that starts once however often its dialog closes.
#include <gtest/gtest.h>

#include <string>

#include "arena/ArenaManager.h"
#include "arena/match/Timer.h"
#include "challenge/ChallengeManager.h"
#include "challenge/ChallengeResultView.h"
#include "core/EventManager.h"
#include "core/UserData.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;
using T = Config::CHALLENGE_TYPE;

namespace {

// Each test writes its own stage into the rules' config table, has the arena prepare it, confirms
// the objective and then plays by signals alone: kills go through the event bus, combos through
// the player's combo signal, and time through the engine. Outcomes are read from the rules'
// fields, the stored progress, the log and the result view. Prepare comes before Confirm, because
// the stage's clock and bots wait for the confirmation.
class ChallengeTest : public ArenaSceneFixture {
protected:
    void SetUp() override {
        ArenaSceneFixture::SetUp();
        _rules = ChallengeManager::Instance();
        UIManager::Instance();
        Tick();
    }
    // The challenge ends while its scene still stands. The game mode is set through a static call,
    // not on an object of the fixture, so it is put back by hand.
    void TearDown() override {
        _rules->EndChallenge();
        GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
        ArenaSceneFixture::TearDown();
    }

    // Puts a stage of our own into the table and prepares it as the challenge list does.
    void Prepare(int challenge, int stage, int botKill, int bossKill, int killCombo, int time = 30) {
        // A reference, so the lines below change the table itself. Both at() calls throw on an
        // index out of range.
        ChallengeStageData& s =
            _rules->_challengeConfig.listChallengeConfig.at(static_cast<size_t>(challenge))
                .listStage.at(static_cast<size_t>(stage));
        s.botKill = botKill;
        s.bossKill = bossKill;
        s.killCombo = killCombo;
        s.time = time;
        s.popLimit = 4;
        s.events = {Config::ARENA_EVENT::BOSS};
        s.info = "objective";
        // Must follow the writes above: the rules play from _currentChallengeStage, a copy, which
        // would miss later changes to the table.
        _arena->InitChallenge(challenge, stage);
        Tick();
    }
    void Confirm() {
        _arena->OnConfirmChallengeObjective();
        Tick();
    }
    Player* Bot(const std::string& name, bool boss = false) {
        Player* bot = MakeBot(name, {30, 30}, 0, boss);
        bot->_playerInfo = Info(name);
        return bot;
    }
    // Reports a kill without any fight. The victim comes first, then the killer.
    static void Kill(Player* victim, Player* killer) {
        EventManager::Instance()->EmitEventPlayer(Config::EVENT_TYPE::PLAYER_KILL, victim, killer);
    }
    bool ResultShown(bool won) const {
        // A missing or hidden view gives false whatever was asked, so false does not mean the
        // opposite result is showing.
        ChallengeResultView* v = UIManager::Instance()->_challengeResultView.Get();
        return v && v->GetGameObject()->ActiveSelf() &&
               v->_textResult->GetText() ==
                   (won ? ChallengeResultView::TEXT_WON : ChallengeResultView::TEXT_FAILED);
    }

    ChallengeManager* _rules = nullptr;
};

TEST_F(ChallengeTest, TheObjectiveGoesByPriority) {
    struct Row {
        int botKill, bossKill, killCombo;
        T type;
    };
    // Each row zeroes the target that decided the row before, while the lower ones stay set: 5, 2,
    // 3 gives FISH although bosses and combo are also asked for. With no target left, the clock
    // decides.
    const Row rows[] = {{5, 2, 3, T::FISH}, {0, 2, 3, T::BOSS}, {0, 0, 3, T::COMBO}, {0, 0, 0, T::TIME}};
    for (const Row& r : rows) {
        Prepare(0, 0, r.botKill, r.bossKill, r.killCombo);
        EXPECT_EQ(_rules->_challengeType, r.type) << r.botKill << " " << r.bossKill << " " << r.killCombo;
        _rules->EndChallenge();
    }
}

TEST_F(ChallengeTest, OnlyThePlayersKillsOfTheRightKindCount) {
    // Both kill targets are set, but bots rank above bosses, so the boss target plays no part
    // here.
    Prepare(0, 0, 2, 1, 0);
    Confirm();
    Player* a = Bot("A");
    Player* b = Bot("B");
    Player* boss = Bot("Boss", true);
    Kill(b, a);       // a bot's kill of a bot
    Kill(boss, _me);  // a boss, in a stage about fish
    EXPECT_EQ(_rules->_currentChallengeStage.botKill, 2);
    Kill(a, _me);
    // The field holds the kills still to make: 2 - 1 = 1, so the stage goes on.
    EXPECT_EQ(_rules->_currentChallengeStage.botKill, 1);
    EXPECT_TRUE(_rules->IsListening());
    Kill(Bot("C"), _me);
    EXPECT_FALSE(_rules->IsListening()) << "the second bot won the stage";
    EXPECT_EQ(UserData::Instance()->GetChallengeData(0), 1);
    // Counting down in the table would leave a replay of this stage with nothing to kill.
    EXPECT_EQ(_rules->_challengeConfig.listChallengeConfig[0].listStage[0].botKill, 2)
        << "the table is not touched";
}

TEST_F(ChallengeTest, ABossStageCountsThePlayersBossKillsAndSaysHowManyAreLeft) {
    Prepare(1, 0, 0, 1, 0);
    Confirm();
    Kill(Bot("Bot"), _me);
    EXPECT_TRUE(_rules->IsListening());
    Kill(Bot("Boss", true), _me);
    EXPECT_TRUE(_log.Contains("!!!! Bot need to kill left 0"));
    EXPECT_EQ(UserData::Instance()->GetChallengeData(1), 1);
}

TEST_F(ChallengeTest, AComboStageIsWonTheMomentTheMultiplierReachesIt) {
    Prepare(0, 0, 0, 0, 3);
    Confirm();
    // The multiplier is emitted directly: 2 is below the target of 3, and 3 meets it.
    _me->onComboGain.Emit(2);
    EXPECT_TRUE(_rules->IsListening());
    _me->onComboGain.Emit(3);
    EXPECT_FALSE(_rules->IsListening());
    EXPECT_EQ(UserData::Instance()->GetChallengeData(0), 1);
}

TEST_F(ChallengeTest, TheClockEndsASurvivalStageWonAndAnyOtherLost) {
    Prepare(0, 0, 0, 0, 0, 2);
    Confirm();
    _engine->RunSeconds(2.5);
    EXPECT_EQ(UserData::Instance()->GetChallengeData(0), 1) << "surviving is the win";
    // The result follows a win only after STAGE_COMPLETE_TIME; the extra half second lets it
    // appear.
    _engine->RunSeconds(ChallengeManager::STAGE_COMPLETE_TIME + 0.5);
    EXPECT_TRUE(ResultShown(true));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // Hides the won result, so the check at the end needs the lost stage to open the view again.
    UIManager::Instance()->_challengeResultView->GetGameObject()->SetActive(false);
    Prepare(0, 1, 5, 0, 0, 2);
    Confirm();
    _engine->RunSeconds(3.5);
    EXPECT_EQ(UserData::Instance()->GetChallengeData(0), 1) << "a stage about fish is lost on time";
    EXPECT_FALSE(_rules->IsListening());
    EXPECT_TRUE(ResultShown(false));
}

TEST_F(ChallengeTest, WinningTheLastStageOpensTheNextChallenge) {
    struct Row {
        int stage;
        int progress;
        int unlocked;
    };
    // A win stores the stage index plus one: index 4 gives 5, and index 9, the last, gives 10 and
    // opens a challenge.
    for (const Row& r : {Row{4, 5, 0}, Row{9, 10, 1}}) {
        UserData::_challengeUnlocked(0);
        Prepare(2, r.stage, 0, 0, 2);
        Confirm();
        _me->onComboGain.Emit(2);
        EXPECT_EQ(UserData::Instance()->GetChallengeData(2), r.progress) << "stage " << r.stage;
        EXPECT_EQ(UserData::_challengeUnlocked(), r.unlocked) << "stage " << r.stage;
        // Lets the delayed result of this win arrive before the next row prepares its stage.
        _engine->RunSeconds(ChallengeManager::STAGE_COMPLETE_TIME + 0.5);
    }
}

TEST_F(ChallengeTest, TheClockWaitsForTheObjectiveAndAStageStartsOnce) {
    EventManager* bus = EventManager::Instance();
    // Taken before Prepare, so the checks below measure only what the challenge adds and removes.
    const size_t kills = bus->onPlayerKill.Count(), wins = bus->onGameWin.Count();
    Prepare(0, 0, 5, 0, 0, 40);
    EXPECT_EQ(_arena->_matchTimer->_timeLeft, 40);
    _engine->RunSeconds(3);
    EXPECT_EQ(_arena->_matchTimer->_timeLeft, 40) << "the objective dialog holds the clock";
    EXPECT_TRUE(_arena->_listBotPlayer.empty()) << "no bots before the objective is read";
    EXPECT_EQ(bus->onPlayerKill.Count(), kills + 2) << "the arena and the rules, once each";
    EXPECT_EQ(bus->onGameWin.Count(), wins + 1) << "the clock's end belongs to the rules alone";

    _arena->OnConfirmChallengeObjective();
    // The repeat is deliberate: it must neither restart the clock, which goes from 40 to 37 in
    // three seconds, nor bring a second set of bots.
    _arena->OnConfirmChallengeObjective();
    _engine->RunSeconds(3);
    EXPECT_EQ(_arena->_matchTimer->_timeLeft, 37);
    EXPECT_LE(_arena->_listBotPlayer.size(), 4u) << "one set of bots";
    EXPECT_EQ(bus->onGameWin.Count(), wins + 1);

    _rules->EndChallenge();
    // Ending twice must leave the counts exactly where they began.
    _rules->EndChallenge();
    Tick();
    EXPECT_EQ(bus->onPlayerKill.Count(), kills);
    EXPECT_EQ(bus->onGameWin.Count(), wins);
}

}  // namespace
