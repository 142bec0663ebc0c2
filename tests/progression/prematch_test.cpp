// The screens between the home screen and a match: the map chooser (locks, marker, a locked map
// refused, the immediate close and play), the avatar chooser (highlight, the dialog left open) and
// matchmaking (the rows from the bot queue past its first place, the fake loading, the pairwise
// slide-ins, the "Matching..." loop, and the hand-over to the arena in real time whatever the time
// scale).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/match/Timer.h"
#include "core/PlayerInfoManager.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "progression/ItemMatchMaking.h"
#include "progression/MatchMakingView.h"
#include "progression/SelectAvatarView.h"
#include "progression/SelectMapView.h"
#include "shell/UIManager.h"
#include "tests/arena/arena_fixture.h"

using namespace arena_test;

namespace {

// Drives the screens through UIManager, with a bare object as the home screen so that tests can
// watch it being hidden and show it again.
class PreMatchTest : public ArenaSceneFixture {
protected:
    // The base set-up has to come first, since the engine used here belongs to it. The sound
    // history is cleared last, so nothing played while setting up is counted.
    void SetUp() override {
        ArenaSceneFixture::SetUp();
        _ui = UIManager::Instance();
        _home = _engine->CreateGameObject("Home");
        _ui->_mainView = _home;
        Tick(1);
        SharedAudio().Silent()->ClearHistory();
    }
    // Counts since the last ClearHistory, so a test clears the history just before the taps it
    // wants to count.
    static int Buttons() {
        const auto sounds = SoundsPlayed();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "button"));
    }
    void Real(double seconds) { _engine->RunSeconds(seconds); }
    // The screen refuses taps until it has opened, hence the 30 ticks. Clearing the history
    // afterwards leaves only the sounds of the test's own taps.
    SelectMapView* OpenMaps() {
        _ui->ShowSelectMapView();
        Tick(30);  // fully open
        SharedAudio().Silent()->ClearHistory();
        return _ui->_selectMapView.Get();
    }
    // An empty reference counts as inactive.
    static bool Active(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }

    UIManager* _ui = nullptr;
    engine::GameObject* _home = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Map

TEST_F(PreMatchTest, LocksCoverTheMapsAboveTheUnlockedOneAndTheMarkerSitsOnTheSelectedMap) {
    struct Case {
        int unlocked, selected;
    };
    // The pair 2 and 0 keeps the two values apart, so a marker that followed the unlocked map
    // would fail. With 2 unlocked only map 3 keeps its lock; with 3 unlocked none does.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{3, 3}}) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + ", selected " + std::to_string(c.selected));
        UserData::_mapUnlocked(c.unlocked);
        UserData::_selectedMap(c.selected);
        SelectMapView* view = OpenMaps();
        ASSERT_EQ(view->_listIcLock.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Active(view->_listIcLock[static_cast<size_t>(i)]), i > c.unlocked) << "map " << i;
        EXPECT_EQ(view->_animSelected->GetTransform().LocalPosition(),
                  view->_listButton[static_cast<size_t>(c.selected)]->GetTransform().LocalPosition());
        // The same view is opened again in the next round, so it has to be closed here.
        view->OnClickHide();
        EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    }
}

TEST_F(PreMatchTest, ALockedMapIgnoresTheTapAndAnUnlockedOneClosesAtOnceAndPlaysOnIt) {
    UserData::_mapUnlocked(2);
    UserData::_selectedMap(0);
    SelectMapView* view = OpenMaps();
    MatchMakingView* mm = _ui->_matchMakingView.Get();

    // Map 3 is above the unlocked 2. The checks that follow cover each thing a tap could have
    // changed: the stored map, the screen, the sound, matchmaking and the marker.
    view->_listButton[3]->Click();  // locked
    EXPECT_EQ(UserData::_selectedMap(), 0);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Buttons(), 0) << "no sound";
    EXPECT_FALSE(mm->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(mm->IsHandingOver());
    EXPECT_EQ(view->_animSelected->GetTransform().LocalPosition(),
              view->_listButton[0]->GetTransform().LocalPosition());

    view->_listButton[2]->Click();
    EXPECT_EQ(UserData::_selectedMap(), 2);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf()) << "gone at once, no animation";
    EXPECT_EQ(view->_animSelected->GetTransform().LocalPosition(),
              view->_listButton[2]->GetTransform().LocalPosition());
    EXPECT_EQ(Buttons(), 3) << "the choice, the close and the play button's own";
    EXPECT_TRUE(mm->IsHandingOver());
    // Just past the 3 s that matchmaking takes before it hands over to the arena.
    Real(3.1);
    EXPECT_TRUE(_arena->_isPlaying);
    EXPECT_FALSE(_arena->_listBotPlayer.empty());
    EXPECT_TRUE(_arena->_listBg[2]->ActiveSelf()) << "the match is on the chosen map";
    EXPECT_FALSE(_arena->_listBg[0]->ActiveSelf());
}

TEST_F(PreMatchTest, TheMapScreenTakesNoChoiceWhileItOpens) {
    UserData::_mapUnlocked(3);
    _ui->ShowSelectMapView();
    SelectMapView* view = _ui->_selectMapView.Get();
    // Map 1 is unlocked, so only the unfinished opening can refuse this tap. The same tap goes
    // through after 30 ticks.
    view->_listButton[1]->Click();
    EXPECT_EQ(UserData::_selectedMap(), 0);
    EXPECT_FALSE(_ui->_matchMakingView->IsHandingOver());
    Tick(30);
    view->_listButton[1]->Click();
    EXPECT_EQ(UserData::_selectedMap(), 1);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
}

// ---------------------------------------------------------------------------------------------
// Avatar

TEST_F(PreMatchTest, ChoosingAnAvatarMovesTheHighlightKeepsTheDialogOpenAndStoresTheKey) {
    _ui->ShowSelectAvatarView();
    Tick(30);
    SelectAvatarView* view = _ui->_selectAvatarView.Get();
    ASSERT_FALSE(view->_listAvatar.empty());
    EXPECT_EQ(view->_listAvatar.front()->Name(), "DEF") << "the default flag comes first";
    EXPECT_EQ(view->_highLight->Parent(), view->_listAvatar.front().Get());
    engine::GameObject* jp = nullptr;
    // A flag object's name doubles as its sprite name and as the key stored for the player, so
    // each name must lead to an existing sprite.
    for (const auto& a : view->_listAvatar) {
        EXPECT_TRUE(engine::Resources::Current().Exists("Sprites/Flags/" + a->Name())) << a->Name();
        if (a->Name() == "JP") jp = a.Get();
    }
    ASSERT_NE(jp, nullptr);
    SharedAudio().Silent()->ClearHistory();

    jp->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(UserData::_selectedAvatar(), "JP");
    EXPECT_EQ(view->_highLight->Parent(), jp);
    // The highlight must sit exactly on its new parent. A move that kept its old world placement
    // would leave an offset or a scale here.
    EXPECT_EQ(view->_highLight->GetTransform().LocalPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(view->_highLight->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf()) << "the dialog stays open";
    EXPECT_EQ(Buttons(), 1);

    // A key no flag carries leaves the highlight where it was.
    UserData::_selectedAvatar("ZZ");
    view->CheckHighLight();
    EXPECT_EQ(view->_highLight->Parent(), jp);
}

// ---------------------------------------------------------------------------------------------
// Matchmaking

TEST_F(PreMatchTest, TheRowsListThePlayerThenTheQueueFromItsSecondPlace) {
    UserData::_userName("Nemo");
    _ui->ShowMatchMaking();
    MatchMakingView* view = _ui->_matchMakingView.Get();
    const auto& queue = PlayerInfoManager::Instance()->_botInfoQueue;
    // Row 0 is the player and rows 1 to 11 show queue[1] to queue[11], so of twelve queued bots
    // only queue[0] has no row.
    ASSERT_EQ(queue.size(), 12u);
    ASSERT_EQ(view->_listItem.size(), 12u);
    EXPECT_TRUE(_arena->_isPlaying) << "the home check stays quiet from the request on";

    std::vector<std::string> names;
    for (const auto& row : view->_listItem) names.push_back(row->_textName->GetText());
    EXPECT_EQ(names[0], "Nemo");
    EXPECT_EQ(view->_listItem[0]->_imgFlag->Sprite(), "Sprites/Flags/DEF");
    for (size_t i = 1; i < 12; ++i) {
        EXPECT_EQ(names[i], queue[i]->name) << "row " << i;
        EXPECT_EQ(view->_listItem[i]->_imgFlag->Sprite(), queue[i]->imgPath) << "row " << i;
    }
    // Searches by name, so it relies on no listed bot, nor the player, sharing the first bot's
    // name.
    EXPECT_EQ(std::count(names.begin(), names.end(), queue[0]->name), 0)
        << "the first bot seated is not listed";
}

TEST_F(PreMatchTest, RowsLoadForTheirTimesAndSlideInPairwiseFromAlternateSides) {
    _ui->ShowMatchMaking();
    MatchMakingView* view = _ui->_matchMakingView.Get();
    auto row = [&](size_t i) { return view->_listItem[i].Get(); };
    auto x = [&](size_t i) { return row(i)->_bg->GetTransform().LocalPosition().x; };
    // Before any frame has run, the rows stand transparent at their starting places: even rows 100
    // to the left, odd rows 100 to the right.
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(x(i), i % 2 == 1 ? 100.0f : -100.0f) << "row " << i;
        EXPECT_FLOAT_EQ(row(i)->_bg->GetAlpha(), 0) << "row " << i;
        EXPECT_TRUE(row(i)->IsLoading()) << "row " << i;
    }
    // This single frame counts towards the times noted below: about 0.02 + 0.1 + 0.2 + 1.3 + 0.35
    // gives 1.97 s.
    Tick(1);
    EXPECT_FALSE(row(0)->IsLoading()) << "the player's row is done on the next frame";
    EXPECT_TRUE(row(0)->_icDone->ActiveSelf());

    Real(0.1);
    EXPECT_GT(x(0), -100.0f);
    EXPECT_LT(x(1), 100.0f);
    EXPECT_FLOAT_EQ(x(2), -100.0f) << "the second pair waits 0.2 s";
    // Now at about 0.32 s. Each pair starts 0.2 s after the one before, so rows 2 and 3 have been
    // moving since 0.2 s, while rows 4 and 5 wait until 0.4 s.
    Real(0.2);
    EXPECT_GT(x(2), -100.0f);
    EXPECT_FLOAT_EQ(x(4), -100.0f);
    Real(1.3);  // the last pair, 1.0 s late, is in at 1.5 s
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(x(i), 0) << "row " << i;
        EXPECT_FLOAT_EQ(row(i)->_bg->GetAlpha(), 1) << "row " << i;
    }
    Real(0.35);  // 1.97 s
    for (size_t i = 1; i < 12; ++i) EXPECT_TRUE(row(i)->IsLoading()) << "row " << i << " loads 2 s at least";
    Real(1.0);  // 2.97 s
    EXPECT_TRUE(row(11)->IsLoading()) << "the last row loads the whole 3 s";
    // At about 3.03 s even the longest load is over.
    Real(0.06);
    for (size_t i = 0; i < 12; ++i) EXPECT_FALSE(row(i)->IsLoading()) << "row " << i;
}

TEST_F(PreMatchTest, MatchingTypesItsDotsEveryHalfSecondAndStartsAgainEveryTwoSeconds) {
    engine::Time::SetTimeScale(0);  // real time: it types on while the game stands still
    _ui->ShowMatchMaking();
    engine::Text* label = _ui->_matchMakingView->_textMatching.Get();
    // Dots are added at 0.5, 1.0 and 1.5 s, and the text starts again at 2.0 s.
    const char* want[] = {"Matching", "Matching.", "Matching..", "Matching...", "Matching", "Matching."};
    for (int i = 0; i < 6; ++i) {
        // The first wait is half a step, so each sample falls in the middle of one: 0.25, 0.75 and
        // so on up to 2.75 s. A frame more or less cannot change the expected text.
        _engine->RunSeconds(i == 0 ? 0.25 : 0.5);
        EXPECT_EQ(label->GetText(), want[i]) << "at " << 0.25 + 0.5 * i << " s";
    }
}

TEST_F(PreMatchTest, TheHandOverStartsTheMatchAfterThreeRealSecondsWhateverTheTimeScale) {
    // A wait on game time would never end at scale 0 and would end far too early at scale 5.
    for (const float scale : {0.0f, 5.0f, 1.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        // The round before ended with the home screen hidden, and this round has to see it
        // disappear again.
        _home->SetActive(true);
        engine::Time::SetTimeScale(scale);
        _ui->ShowMatchMaking();
        MatchMakingView* view = _ui->_matchMakingView.Get();
        Real(0.95);
        EXPECT_TRUE(_home->ActiveSelf());
        // At scale 5, 0.95 real seconds are 4.75 game seconds, more than the longest load of 3 s.
        // Rows still loading here show that they count real time.
        for (size_t i = 1; i < 12; ++i) EXPECT_TRUE(view->_listItem[i]->IsLoading()) << "row " << i;
        Real(0.1);
        EXPECT_FALSE(_home->ActiveSelf()) << "the home screen goes after 1 s";
        Real(1.85);  // 2.9 s
        EXPECT_TRUE(_arena->_listBotPlayer.empty()) << "no match before 3 s";
        EXPECT_TRUE(view->IsHandingOver());
        // Brings the total to 3.05 s, just past the hand-over.
        Real(0.15);
        EXPECT_FALSE(view->IsHandingOver());
        EXPECT_FALSE(_arena->_listBotPlayer.empty()) << "the arena took over";
        for (size_t i = 0; i < 12; ++i) EXPECT_FALSE(view->_listItem[i]->IsLoading()) << "row " << i;
        EXPECT_EQ(_arena->_matchTimer->_timeLeft, ArenaManager::MATCH_TIME);
        // The hand-over itself puts the scale back to 1, whatever the round had set.
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
        Real(0.4);
        EXPECT_FALSE(view->GetGameObject()->ActiveSelf()) << "faded out";
        // The next round expects no bots before its own 3 s are up, so the session is ended and
        // the arena returned to its default state first.
        _arena->EndSession();
        Tick(30);
        _arena->InitDefaultState();
    }
}

TEST_F(PreMatchTest, AShortQueueLeavesTheRowsWithoutABotEmpty) {
    PlayerInfoManager* infos = PlayerInfoManager::Instance();
    // The pool is cut before matchmaking is requested, so that the request works with too few
    // bots.
    infos->_allBotInfo.resize(5);
    _ui->ShowMatchMaking();
    MatchMakingView* view = _ui->_matchMakingView.Get();
    // Row i needs an entry queue[i], with the player standing in place 0. A queue of 5 therefore
    // fills rows 0 to 4 and leaves rows 5 to 11 inactive.
    const size_t shown = std::min<size_t>(infos->_botInfoQueue.size(), 12);  // the player and queue[1..]
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(view->_listItem[i]->GetGameObject()->ActiveSelf(), i < shown) << i;
    EXPECT_TRUE(_log.Contains("rows filled; the bot queue is short"));
    Real(3.1);
    EXPECT_FALSE(view->IsHandingOver()) << "the match starts all the same";
}

}  // namespace
