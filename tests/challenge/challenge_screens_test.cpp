// The challenge screens on the real arena scene, tapped as a player taps them: the list's cards,
// the objective dialog, the result's buttons and the skip for an ad; and every stage of the three
// challenges played headless to an end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/ArenaManager.h"
#include "arena/match/Timer.h"
#include "challenge/ChallengeInfoView.h"
#include "challenge/ChallengeManager.h"
#include "challenge/ChallengeResultView.h"
#include "challenge/ChallengeRun.h"
#include "challenge/ItemChallenge.h"
#include "challenge/SelectChallengeView.h"
#include "core/EventManager.h"
#include "core/UserData.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "progression/UnlockView.h"
#include "shell/GameManager.h"
#include "shell/Popups/Toast.h"
#include "shell/UIManager.h"
#include "tests/arena/arena_fixture.h"
#include "tests/support/Ads.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

using namespace arena_test;

namespace {

// Sends taps through the same path as real input: a widget's canvas rectangle becomes a window
// point, a mouse press and release are injected there, and one engine frame lets the event system
// hand the click to the button. The fixture's helpers walk from the list to the objective, the
// running stage and the result, with pauses between steps because a popup refuses taps while it
// opens. Tests then read the views, the rules, the stored progress and the event bus. The last two
// suites work without the fixture: one runs stages headless in this process, the other starts the
// game's binary and reads its output.
constexpr engine::Vec2 WINDOW{1280, 720};

// Adds input, rendering and UI events to the arena scene. Input and device share WINDOW, and Tap
// converts with the same size, so a tap lands on the widget it aims at.
class ChallengeScreensTest : public ArenaSceneFixture {
protected:
    void SetUp() override {
        ArenaSceneFixture::SetUp();
        _input = std::make_unique<engine::Input>(*_engine, WINDOW);
        _device = std::make_unique<engine::NullRenderDevice>(WINDOW);
        // The renderer is built over the device, and the event system over the renderer, so this
        // order is fixed.
        _renderer = std::make_unique<engine::Renderer>(*_engine, *_device);
        _events = std::make_unique<engine::EventSystem>(*_engine, *_renderer);
        _ui = UIManager::Instance();
        _rules = ChallengeManager::Instance();
        Tick();
    }
    void TearDown() override {
        _rules->EndChallenge();
        GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
        // Released in the reverse order of construction, since each may still refer to the ones
        // made before it, and ahead of the base teardown, since they were built over its engine.
        _events.reset();
        _renderer.reset();
        _device.reset();
        _input.reset();
        ArenaSceneFixture::TearDown();
    }

    void Seconds(double s) { _engine->RunSeconds(s, 60.0f); }
    // Presses and releases the left button over the centre of a UI object, one frame.
    void Tap(engine::GameObject* obj) {
        // A failed ASSERT leaves only this helper; the calling test records the failure and
        // carries on.
        ASSERT_TRUE(obj && obj->ActiveInHierarchy()) << (obj ? obj->Name() : "null") << " is not on screen";
        engine::Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        engine::Vec2 at = engine::Input::CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}, WINDOW);
        // Press and release are both queued before the Tick, so a single frame sees the whole
        // click.
        _input->InjectMouseButton(engine::MouseButton::Left, true, at);
        _input->InjectMouseButton(engine::MouseButton::Left, false, at);
        Tick();
    }
    // Takes a reference to any component and taps the object that carries it.
    template <class T>
    void Tap(const engine::Ref<T>& part) {
        ASSERT_TRUE(part);
        Tap(part->GetGameObject());
    }

    SelectChallengeView* List() const { return _ui->_selectChallengeView.Get(); }
    // List() is dereferenced unchecked, so the list view must exist before a card is asked for.
    ItemChallenge* Card(int c) const { return List()->_listChallenge.at(static_cast<size_t>(c)).Get(); }
    ChallengeInfoView* Info() const { return _ui->_challengeInfoView.Get(); }
    ChallengeResultView* Result() const { return _ui->_challengeResultView.Get(); }
    // Looks at the popup's own active flag, while Shown below also needs every parent to be
    // active. Null counts as closed or hidden in both.
    static bool Open(const Popup* p) { return p && p->GetGameObject()->ActiveSelf(); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveInHierarchy(); }
    static bool Shown(const engine::Ref<engine::Button>& b) {
        return b && b->GetGameObject()->ActiveInHierarchy();
    }

    void OpenList() {
        _ui->ShowSelectChallengeView();
        Seconds(0.5);
    }
    // From the list: the challenge's card, then the objective dialog closed once it has opened.
    void StartStage(int c) {
        OpenList();
        Tap(Card(c)->_button);
        // Outlasts the opening of the dialog, which refuses to close before it has finished.
        Seconds(0.6);
        Tap(Info()->_btnClose);
        Seconds(0.5);
    }
    // The running stage lost: the clock run down on a stage about fish.
    void LoseStage() {
        // Forcing the type makes the end of the clock a loss, whatever objective the stage came
        // with; under TIME it would be a win.
        _rules->_challengeType = Config::CHALLENGE_TYPE::FISH;
        _arena->_matchTimer->StartTimer(1);
        Seconds(1.6);
        ASSERT_TRUE(Open(Result()));
        // Gives the result time to finish opening, so that its buttons answer the next tap.
        Seconds(0.5);
    }
    // A toast with this message on screen.
    bool Toasted(const std::string& message) const {
        for (Toast* t : _engine->FindObjectsOfType<Toast>())
            if (t->_text && t->_text->GetText() == message) return true;
        return false;
    }
    // The rules' and the arena's registrations: the clock's end belongs to the rules alone in a
    // challenge, the spawns to the arena alone.
    static size_t Listeners() {
        // A prepared stage adds two to this sum, one listener on each signal. Preparing it twice
        // without ending the first would show as more.
        EventManager* bus = EventManager::Instance();
        return bus->onGameWin.Count() + bus->onEnemySpawn.Count();
    }

    std::unique_ptr<engine::Input> _input;
    std::unique_ptr<engine::NullRenderDevice> _device;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::EventSystem> _events;
    UIManager* _ui = nullptr;
    ChallengeManager* _rules = nullptr;
};

TEST_F(ChallengeScreensTest, TheListShowsProgressLocksAndCompletionAndSaysWhyACardWillNotStart) {
    OpenList();
    // With nothing stored, only the first challenge is open.
    EXPECT_FALSE(Shown(Card(0)->_icLock));
    EXPECT_EQ(Card(0)->_textProgressBar->GetText(), "0 %");
    EXPECT_TRUE(Shown(Card(1)->_icLock));
    EXPECT_TRUE(Shown(Card(2)->_icLock));
    Tap(Card(1)->_button);
    EXPECT_TRUE(Toasted(ItemChallenge::TOAST_LOCKED));
    EXPECT_FALSE(_arena->_isPlaying) << "a locked challenge does not start";
    List()->OnClickHide();
    Seconds(0.5);

    // Three stages of ten give a fill of 0.3 and "30 %"; ten of ten give completion. An unlocked
    // count of 1 opens cards 0 and 1 and leaves card 2 locked.
    UserData::Instance()->SetChallengeData(0, 3);
    UserData::Instance()->SetChallengeData(1, 10);
    UserData::_challengeUnlocked(1);
    OpenList();
    EXPECT_FLOAT_EQ(Card(0)->_progressBar->FillAmount(), 0.3f);
    EXPECT_EQ(Card(0)->_textProgressBar->GetText(), "30 %");
    EXPECT_TRUE(Shown(Card(1)->_icCompleted));
    EXPECT_FALSE(Shown(Card(1)->_icLock));
    EXPECT_EQ(Card(1)->_textProgressBar->GetText(), "100 %");
    EXPECT_TRUE(Shown(Card(2)->_icLock)) << "one challenge finished opens the second only";
    Seconds(1);  // past the toast gate
    Tap(Card(1)->_button);
    EXPECT_TRUE(Toasted(ItemChallenge::TOAST_COMPLETED));
    EXPECT_FALSE(_arena->_isPlaying) << "a finished challenge is not entered again";

    // The open challenge starts its next stage, the one stored.
    Tap(Card(0)->_button);
    EXPECT_TRUE(_arena->_isPlaying);
    EXPECT_EQ(_rules->_challengeIndex, 0);
    // Stored progress doubles as the zero-based index of the next stage, so 3 stages done start
    // index 3.
    EXPECT_EQ(_rules->_stageIndex, 3);
    EXPECT_TRUE(Open(Info()));
}

TEST_F(ChallengeScreensTest, TappingTheObjectiveDialogOftenStartsTheStageOnce) {
    // Holds the sum from Listeners(), the win and spawn registrations, not a number of kills.
    const size_t kills = Listeners();
    OpenList();
    Tap(Card(0)->_button);
    // Tap requires an active card, so this also relies on the list still being visible one frame
    // after the first tap.
    Tap(Card(0)->_button);  // the list is on its way out: nothing
    ASSERT_TRUE(Open(Info()));
    Tap(Info()->_btnClose);  // still opening: refused, and so is the stage
    EXPECT_TRUE(Open(Info()));
    EXPECT_EQ(_arena->_botsSpawned, 0);
    Seconds(0.6);
    // Read after the dialog has been open for a while; the clock is still held, so this is the
    // stage's full time.
    const int time = _arena->_matchTimer->_timeLeft;
    Tap(Info()->_btnClose);
    // The confirmation is repeated past the button, once on the arena and once on the dialog, and
    // neither may start anything again.
    _arena->OnConfirmChallengeObjective();
    Info()->OnClickHide();
    Seconds(2.2);
    // In 2.2 seconds one clock takes off two whole seconds.
    EXPECT_EQ(_arena->_matchTimer->_timeLeft, time - 2) << "one clock, started once";
    EXPECT_LE(static_cast<int>(_arena->_listBotPlayer.size()), _arena->_popLimit) << "one set of bots";
    EXPECT_EQ(Listeners(), kills + 2) << "the arena and the rules, once each";
}

TEST_F(ChallengeScreensTest, ADoubleTapOnTheResultsReplayPreparesOneStage) {
    // The baseline before any stage; the count must return to it after the loss and stand two
    // above it after the replay.
    const size_t kills = Listeners();
    StartStage(0);
    LoseStage();
    ChallengeResultView* r = Result();
    EXPECT_EQ(r->_textResult->GetText(), ChallengeResultView::TEXT_FAILED);
    EXPECT_TRUE(Shown(r->_btnReplay));
    EXPECT_FALSE(Shown(r->_btnNextStage));
    EXPECT_EQ(Listeners(), kills) << "a lost stage keeps no listener";

    Tap(r->_btnReplay);
    Tap(r->_btnReplay);
    // Calls the handler directly, so the guard is tested even if the button itself no longer takes
    // taps.
    r->OnClickPlay(true);
    EXPECT_EQ(Listeners(), kills + 2);
    // A loss leaves the stored progress at 0, and so the stage index too.
    EXPECT_EQ(_rules->_stageIndex, 0) << "the same stage again";
    Seconds(0.6);
    Tap(Info()->_btnClose);
    Seconds(1);
    EXPECT_EQ(Listeners(), kills + 2);
    EXPECT_TRUE(_rules->IsListening());
}

TEST_F(ChallengeScreensTest, ClosingTheResultGoesHome) {
    // A plain hidden object serves as the main view, so going home shows as this object becoming
    // active.
    engine::GameObject* home = engine::CreateUiObject("Home", nullptr);
    home->SetActive(false);
    _ui->_mainView = home;
    StartStage(0);
    LoseStage();
    Tap(Result()->_btnClose);
    EXPECT_FALSE(Open(Result()));
    EXPECT_TRUE(home->ActiveSelf()) << "never an idle arena with no way out";
}

TEST_F(ChallengeScreensTest, AFailedStageIsSkippedForAnAdExceptTheLastTwo) {
    // Progress 8 and 9 mean that the ninth or tenth stage was lost, and neither offers a skip.
    for (int progress : {8, 9}) {
        UserData::Instance()->SetChallengeData(0, progress);
        StartStage(0);
        LoseStage();
        EXPECT_FALSE(Shown(Result()->_btnSkip)) << "progress " << progress;
        Result()->OnClickHome();
        Seconds(0.5);
    }
    // The highest progress that still offers a skip. It leads to 8, where skips end, so the last
    // two stages have to be won.
    UserData::Instance()->SetChallengeData(0, 7);
    StartStage(0);
    LoseStage();
    ASSERT_TRUE(Shown(Result()->_btnSkip));
    // The ad has to be ready before the button is tapped; the progress is checked once it has been
    // watched.
    test_support::ReadyRewardedAd();
    Tap(Result()->_btnSkip);
    test_support::WatchAd();
    Seconds(0.6);
    EXPECT_EQ(UserData::Instance()->GetChallengeData(0), 8);
    EXPECT_EQ(UserData::_challengeUnlocked(), 0) << "a skip never finishes a challenge";
    EXPECT_TRUE(Toasted(ChallengeResultView::TOAST_SKIPPED));
    EXPECT_TRUE(Open(List()));
    EXPECT_FALSE(Open(Result()));
}

TEST_F(ChallengeScreensTest, WinningTheTenthStageAnnouncesTheLegendaryWeaponAndLeadsToTheList) {
    // Nine stages done and one challenge unlocked: card 1 is open and its next stage is the last,
    // index 9.
    UserData::Instance()->SetChallengeData(1, 9);
    UserData::_challengeUnlocked(1);
    UserData::_selectedWeapon(16);  // on a trial from the shop
    StartStage(1);
    // Makes the end of the clock a win, the opposite of LoseStage.
    _rules->_challengeType = Config::CHALLENGE_TYPE::TIME;
    _arena->_matchTimer->StartTimer(1);
    // Covers the one-second clock with some slack, the wait for the stage-complete banner, and the
    // opening of the result.
    Seconds(1.5 + ChallengeManager::STAGE_COMPLETE_TIME + 0.5);
    ChallengeResultView* r = Result();
    ASSERT_TRUE(Open(r));
    EXPECT_EQ(r->_textResult->GetText(), ChallengeResultView::TEXT_WON);
    EXPECT_EQ(r->_textProgress->GetText(), "10/10");
    EXPECT_FLOAT_EQ(r->_progressBar->FillAmount(), 1.0f);
    EXPECT_FALSE(Shown(r->_btnSkip));
    EXPECT_EQ(UserData::_selectedWeapon(), 0) << "a trial lasts one stage";
    EXPECT_EQ(UserData::_challengeUnlocked(), 2);
    UnlockView* unlock = _ui->_unlockView.Get();
    ASSERT_TRUE(Open(unlock));
    EXPECT_TRUE(unlock->_isShowOnly);
    Seconds(0.6);
    // The unlock view opened along with the result and is closed first, so the tap below can reach
    // the result's button.
    unlock->OnClickHide();
    Seconds(0.5);
    // At 10 of 10 no stage follows, so this button opens the list instead of an objective.
    Tap(r->_btnNextStage);
    Seconds(0.5);
    EXPECT_TRUE(Open(List())) << "a finished challenge leads to the list";
    EXPECT_FALSE(_arena->_isPlaying);
}

// Every stage of one challenge, headless, for two seeds: each ends won or lost.
class EveryStage : public ::testing::TestWithParam<int> {};

TEST_P(EveryStage, PlaysToAnEnd) {
    const int c = GetParam();
    for (uint32_t seed : {3u, 11u})
        for (int s = 0; s < Config::MAX_CHALLENGE_STAGE; ++s) {
            engine::Log::SetQuiet(true);
            // A new in-memory store for each run keeps one stage's progress from reaching the
            // next.
            engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
            engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
            const ChallengeSummary r = RunHeadlessChallenge(c, s, seed, true);
            EXPECT_TRUE(r.finished) << r.ToString() << " seed " << seed;
            EXPECT_EQ(r.stage, s);
            // The run counts the stages before s as done: stage 4 ends at 5 when won and stays at
            // 4 when lost.
            EXPECT_EQ(r.progress, r.won ? s + 1 : s) << r.ToString();
        }
    // Replaces the store of the last run, so its progress does not leak into later tests.
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
}

// One test per challenge index, so a failure names the challenge.
INSTANTIATE_TEST_SUITE_P(Challenges, EveryStage, ::testing::Values(0, 1, 2));

// The command line: one line per stage, the same for the same seed; a profile keeps the progress
// and plays only its own next stage.
TEST(ChallengeCommand, PlaysOneStageAndKeepsTheProgressOnAProfile) {
    // Holds the profile database, which has to outlive the separate processes that share it.
    const test_support::TempFolder scratch("challenge");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string db = (scratch.Path() / "profile.db").string();
    // The exit code is echoed as rc=N after the output, so one string carries both; error output
    // is dropped.
    auto run = [&](const std::string& args) {
        return test_support::CommandOutput(std::string(BLADEFIN_BINARY) + " --headless --autoplay --quiet " +
                                           args + " 2>/dev/null; echo rc=$?");
    };
    const std::string fresh = run("--challenge 2 --stage 5 --seed 4");
    // rfind with position 0 matches only at the start, so this tests for a prefix.
    EXPECT_TRUE(fresh.rfind("challenge 2 stage 5 | ", 0) == 0) << fresh;
    EXPECT_NE(fresh.find(" | objective Kill 2 bosses | progress "), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("rc=0"), std::string::npos) << fresh;
    // Compares the whole text, including the exit code.
    EXPECT_EQ(run("--challenge 2 --stage 5 --seed 4"), fresh) << "a seed replays its stage";

    EXPECT_NE(run("--profile " + db + " --challenge 1 --stage 0").find("rc=2"), std::string::npos)
        << "challenge 1 is locked on a new profile";
    // The new profile stands at 0, so stage 3 is refused with exit code 2, like the locked
    // challenge above.
    EXPECT_NE(run("--profile " + db + " --challenge 0 --stage 3").find("rc=2"), std::string::npos)
        << "only the profile's next stage";
    // Mirrors the profile's progress and picks the stage to ask for. A win moves on and a loss
    // repeats the stage with another seed: won, lost, won would play stages 0, 1, 1 and end at
    // 2/10.
    int progress = 0;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        const std::string out = run("--profile " + db + " --challenge 0 --stage " + std::to_string(progress) +
                                    " --seed " + std::to_string(seed));
        ASSERT_NE(out.find("rc=0"), std::string::npos) << out;
        const bool won = out.find(" | won | ") != std::string::npos;
        progress += won ? 1 : 0;
        EXPECT_NE(out.find("progress " + std::to_string(progress) + "/10"), std::string::npos) << out;
    }
}

}  // namespace
