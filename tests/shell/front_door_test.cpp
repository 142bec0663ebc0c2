// The game's front door, headless from the boot scene: the catalogues before the first frame, the
// loading timeline and its hand-over, the home screen's play debounce, the name field, the
// connectivity check, Escape and focus loss, and the flow from home through a match and back.
#include <algorithm>
#include <string>
#include <vector>

#include "arena/hud/CameraFollow.h"
#include "arena/hud/TextLeaderBoard.h"
#include "arena/match/Timer.h"
#include "arena/templates/Catalogues.h"
#include "core/UserData.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_input.h"
#include "progression/EndGameView.h"
#include "progression/SelectMapView.h"
#include "progression/ShopView.h"
#include "shell/FlowPilot.h"
#include "shell/LoadingScreen.h"
#include "shell/Popups/ConnectGGSView.h"
#include "shell/Popups/ConnectionView.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/ReviveView.h"
#include "shell/Popups/SettingView.h"
#include "tests/shell/front_door_fixture.h"

using namespace engine;
using namespace front_door_test;

namespace {

class FrontDoorTest : public FrontDoorFixture {};

// Gives the position of the first line containing the fragment, or the number of lines when none
// does. A caller must rule out that end value before using the result as a position.
size_t LineIndex(const LogCapture& log, const std::string& fragment) {
    const auto& lines = log.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(fragment) != std::string::npos) return i;
    return lines.size();
}

// ---- boot and loading ----

TEST_F(FrontDoorTest, EveryCatalogueIsLoadedBeforeTheFirstFrameInItsOrder) {
    Boot();
    // A frame count of zero shows that Boot() ticked nothing, so whatever is checked below was
    // loaded during the boot itself.
    EXPECT_EQ(_engine->GetClock()._frameCount, 0);
    Catalogues* cat = Catalogues::Instance();
    EXPECT_TRUE(cat->IsLoaded());
    EXPECT_EQ(cat->_weapons.size(), 20u);
    EXPECT_EQ(cat->_weaponSprites.size(), 20u);
    EXPECT_FALSE(cat->_playerModels.empty());
    EXPECT_FALSE(cat->_fishSmalls.empty());
    EXPECT_FALSE(cat->_bossModels.empty());
    EXPECT_FALSE(cat->_trailModels.empty());
    const std::vector<std::string> order = {"Load Weapon sprite done 20", "Load Weapon model done 20",
                                            "Load fish sprite done",      "Load player model done",
                                            "Load fish small model done", "Load boss model done",
                                            "Load trail model done",      "Load trail thumbnail done"};
    // Each search starts again from the top of the log, so a message that came too early yields a
    // smaller index than its predecessor: positions 4, 7, 6 fail on the third, as 6 < 7. The
    // ASSERT has to come before the comparison, because a missing line returns the log's size,
    // which would pass as "later".
    size_t last = 0;
    for (const std::string& line : order) {
        const size_t at = LineIndex(_log, line);
        ASSERT_LT(at, _log.Lines().size()) << line;
        EXPECT_GE(at, last) << line << " comes in its turn";
        last = at;
    }
    EXPECT_FALSE(_log.Contains("Load Scene done")) << "the game scene loads behind the first frame";
    EXPECT_EQ(Device::Current().TargetFrameRate(), 60);
    EXPECT_EQ(Device::Current().VSyncCount(), 0);
}

TEST_F(FrontDoorTest, TheLoadingTimelineEndsOnTheHomeScreenAtThreePointSix) {
    Boot();
    LoadingScreen* loading = _game->_loadingScreen.Get();
    ASSERT_NE(loading, nullptr);
    // The waits add up and bracket each event closely: 1.30 and 1.42 s lie either side of the kill
    // at 1.37 s, 3.52 and 3.67 s either side of the hand-over at 3.6 s. The last wait ends at 4.77
    // s, after the one-second fade. Changing one wait shifts every later check.
    Seconds(1.30);
    EXPECT_EQ(loading->_stage, 0) << "the little fish still swim at 1.3 s";
    Seconds(0.12);
    EXPECT_EQ(loading->_stage, 1) << "and are slain by 1.42 s (at 1.37 s)";
    EXPECT_TRUE(_log.Contains("Load Scene done"));
    Seconds(2.10);  // 3.52 s
    EXPECT_FALSE(HomeShown());
    EXPECT_FALSE(_game->IsLoadingDone());
    Seconds(0.15);  // 3.67 s
    EXPECT_TRUE(HomeShown());
    EXPECT_TRUE(_game->IsLoadingDone());
    EXPECT_TRUE(_game->_loadingScreen) << "it fades for a second more";
    Seconds(1.1);
    EXPECT_FALSE(_game->_loadingScreen) << "gone at 4.6 s";
    EXPECT_EQ(UserData::_tutorialIndex(), 1) << "a returning player's run lands home";
}

TEST_F(FrontDoorTest, TheLoadingScreenNeverHandsOverBeforeTheGameSceneIsReady) {
    // A game scene that takes 6 s to build, a frame at a time.
    int steps = 0;
    // The builder is polled until it returns true. It answers false 359 times, then builds the
    // scene on call 360. The counter is captured by reference, so it has to outlive the polling.
    Boot(true, [this, &steps] {
        if (++steps < 360) return false;
        BuildGameScene(*_engine, ArenaSceneOptions{});
        return true;
    });
    // At 60 frames a second this is about 300 of the 360 calls: well past the usual 3.6 s
    // hand-over, yet with the scene still about a second from ready.
    Seconds(5.0);
    EXPECT_FALSE(_game->IsSceneLoaded());
    EXPECT_FALSE(_game->IsLoadingDone());
    EXPECT_TRUE(_game->_loadingScreen) << "the last picture holds";
    EXPECT_FALSE(_game->_loadingScreen->HandedOver());
    ASSERT_TRUE(RunUntil([] { return HomeShown(); }, 3));
    EXPECT_TRUE(_game->IsSceneLoaded());
    // Exactly one line: once the builder has reported success, the scene must not be finished a
    // second time.
    EXPECT_EQ(_log.Count("Load Scene done"), 1u);
    Seconds(2);
    EXPECT_FALSE(_game->_loadingScreen);
}

// ---- play ----

TEST_F(FrontDoorTest, TwoPlaysWithinOneSecondStartOneMatch) {
    BootToHome();
    Press(Ui()->_btnPlay.Get());
    Seconds(0.5);
    // Calls the handler directly, so the result depends on the debounce and not on whether the
    // button still takes a press.
    _game->OnClickPlay();  // the second tap, half a second later
    Seconds(3.0);
    ASSERT_TRUE(MatchRunning());
    // A running match looks the same after one start or two, so the count of start events is what
    // tells them apart.
    EXPECT_EQ(_log.Count("Analytics event Game_start_arena"), 1u);
    EXPECT_FALSE(_game->_isBlockStartGame);
}

TEST_F(FrontDoorTest, ThePlayBlockIsRealTimeAndExpiresWhilePaused) {
    BootToHome();
    // With the time scale at zero, scaled time stands still. A block or hand-over measured in it
    // would never end, and the checks below would fail.
    Time::SetTimeScale(0);
    _game->OnClickPlay();
    EXPECT_TRUE(_game->_isBlockStartGame);
    // Just past the one-second block. The 2.1 s that follow bring the total to 3.15 s after the
    // click, enough for matchmaking to hand over.
    Seconds(1.05);
    EXPECT_FALSE(_game->_isBlockStartGame);
    Seconds(2.1);
    EXPECT_TRUE(MatchRunning()) << "the hand-over is real time too";
}

TEST_F(FrontDoorTest, TheFlowGoesHomeMatchmakingMatchResultsHome) {
    BootToHome();
    ASSERT_TRUE(PlayFromHome());
    EXPECT_FALSE(HomeShown());
    ArenaManager* arena = Arena();
    // End it as a loss without a revive: straight to the results.
    arena->_isPlayerRevived = true;
    arena->EndSession();
    arena->ReviveComplete(false);
    EndGameView* results = Ui()->_endGameView.Get();
    ASSERT_TRUE(RunUntil([results] { return AtRest(results); }, 2));
    EXPECT_FALSE(arena->_gameUI->ActiveSelf()) << "no frozen HUD under the results";
    EXPECT_EQ(arena->_camera->GetTransform().Position(), ArenaManager::IDLE_CAMERA);
    Press(results->_btnHome.Get());
    EXPECT_TRUE(HomeShown());
    Seconds(1);
    EXPECT_FALSE(Showing(results));
    // The second round catches state left behind by the first, such as a play block or an
    // end-of-match flag that was not reset.
    ASSERT_TRUE(PlayFromHome()) << "and again";
}

// From the moment a match ends until the home screen is back, every frame shows a dialog or the
// home screen: never the idle arena alone.
TEST_F(FrontDoorTest, NoFrameShowsTheBareArenaBetweenMatches) {
    BootToHome();
    // The pilot plays the flow by itself; the loop below only ticks the engine and watches.
    auto* pilot = _game->GetGameObject()->AddComponent<FlowPilot>();
    pilot->_matches = 2;
    bool wasRunning = false;
    int bare = 0, checked = 0;
    // The cap of 24,000 frames turns a stuck flow into a failed Done() check instead of an endless
    // loop.
    for (int f = 0; f < 60 * 400 && !pilot->Done(); ++f) {
        _engine->Tick(FRAME);
        const bool running = Arena()->_isPlaying;
        // Counting starts on the frame a match stops, when wasRunning is still true, and checked >
        // 0 carries it through the frames after that. For running = 0, 1, 1, 0, 0 only the last
        // two count: the home screen before the first match is left out, and so are the frames of
        // the second match.
        if (!running && (wasRunning || checked > 0)) {
            ++checked;
            if (!HomeShown() && !Ui()->TopmostDialog()) ++bare;
        }
        wasRunning = running;
    }
    EXPECT_TRUE(pilot->Done());
    EXPECT_EQ(pilot->_summaries.size(), 2u);
    // Without this, a run in which no frame was ever examined would pass the zero check below.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(bare, 0);
}

// ---- name ----

TEST_F(FrontDoorTest, NamesAreMadeSafeBeforeTheyAreStored) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    // One code point in four bytes. Twenty of them (80 bytes) are stored as sixteen (64 bytes), so
    // the limit of 16 counts code points, not bytes, and never splits a character.
    const std::string fish = "\xF0\x9F\x90\x9F";  // U+1F41F
    std::string twentyFish;
    for (int i = 0; i < 20; ++i) twentyFish += fish;
    std::string sixteenFish;
    for (int i = 0; i < 16; ++i) sixteenFish += fish;
    // Some literals are split because a hex escape swallows every hex digit after it: "\xFE"
    // directly followed by "AB" would be read as one escape. The last case is 17 characters long;
    // cutting it to 16 leaves a trailing space, and trimming that leaves 15.
    const Case cases[] = {
        {"  Bob  ", "Bob"},
        {std::string(10000, 'a'), std::string(16, 'a')},
        {"\xD8\xB3\xD9\x85\xD9\x83\xD8\xA9", "\xD8\xB3\xD9\x85\xD9\x83\xD8\xA9"},  // RTL, kept as typed
        {fish + " " + fish, fish + " " + fish},
        {twentyFish, sixteenFish},
        {"A\tB\nC\x7F"
         "D\xC2\x85",
         "ABCD"},  // control characters go
        {"\xFF\xFE"
         "AB\xC3",
         "AB"},  // broken UTF-8 bytes go
        {"\xC0\xAF"
         "x\xED\xA0\x80y",
         "xy"},                                    // overlong and surrogate forms go
        {"   ", ""},                               // blank
        {"\xE2\x80\x8B\xC2\xA0", ""},              // only invisible marks
        {"123456789012345 x", "123456789012345"},  // cut, then trimmed again
    };
    // A failure names the byte count of the input, since some inputs are unprintable and one is
    // 10,000 letters long.
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::CleanName(c.typed), c.stored) << "typed " << c.typed.size() << " bytes";
}

TEST_F(FrontDoorTest, TheNameFieldStoresOnEnterAndABlankKeepsThePreviousName) {
    BootToHome();
    TextInput* field = _game->_inputName.Get();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), UserData::_userName());
    field->ActivateInputField();
    // Emptied first, so that the injected text is the whole content and not an addition to the
    // current name.
    field->SetText("");
    Input::Instance().InjectText("  Neo  ");
    Frames(1);
    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(UserData::_userName(), "Neo");
    EXPECT_EQ(field->GetText(), "Neo");

    field->ActivateInputField();
    // Blanks clean down to an empty string, which must not replace the stored name.
    field->SetText("   ");
    Key(KeyCode::Return);
    EXPECT_EQ(UserData::_userName(), "Neo");
    EXPECT_EQ(field->GetText(), "Neo") << "the stored name comes back";
}

// A name of any length or script stays inside its field's width and costs nothing to show.
TEST_F(FrontDoorTest, LongOrForeignNamesStayInsideTheFieldAndTheLeaderboard) {
    // About a million letters written straight into the profile before boot, bypassing the field's
    // own cleaning. The field must still show only the first 16.
    UserData::_userName(std::string(1 << 20, 'W'));  // a tampered profile
    BootToHome();
    TextInput* field = _game->_inputName.Get();
    EXPECT_EQ(field->GetText(), std::string(16, 'W'));
    const std::vector<std::string> names = {
        std::string(16, 'W'), "\xF0\x9F\x90\x9F\xF0\x9F\x90\x9F",
        "\xD8\xB3\xD9\x85\xD9\x83\xD8\xA9 \xD8\xB3\xD9\x85\xD9\x83\xD8\xA9"};
    for (const std::string& n : names) {
        field->SetText(n);
        Frames(1);
        Text* text = field->TextComponent();
        const float width = text->GetComponent<RectTransform>()->Size().x;
        // Measures the text the component really holds at its current font size, so shortening or
        // shrinking both count as fitting. The extra unit absorbs rounding.
        EXPECT_LE(Text::Measure(text->GetText(), text->FontSize()).x, width + 1) << n;
    }
    ASSERT_TRUE(PlayFromHome());
    Seconds(1);
    for (const auto& row : Arena()->_listTextLeaderBoard) {
        // Empty slots and hidden rows have no visible label that could overflow.
        if (!row || !row->GetGameObject()->ActiveSelf()) continue;
        Text* label = row->_lbName.Get();
        const float width = label->GetComponent<RectTransform>()->Size().x;
        EXPECT_LE(Text::Measure(label->GetText(), label->FontSize()).x, width + 1) << label->GetText();
    }
}

// ---- connectivity ----

TEST_F(FrontDoorTest, OfflineTheCheckInternetDialogOpensOncePerChange) {
    // Set before the boot, so the game is already offline when the home screen first appears.
    Device::Current().SetForceOffline(true);
    BootToHome();
    Popup* dialog = Ui()->_checkInternetView.Get();
    ASSERT_TRUE(Showing(dialog));
    EXPECT_FALSE(GameManager::CheckInternetConnection());
    Seconds(0.5);
    // The retry button belongs to ConnectionView, while the UI holds the dialog as a plain Popup.
    // The cast relies on that field holding a ConnectionView.
    Press(static_cast<ConnectionView*>(dialog)->_btnRetry.Get());
    Seconds(2);
    EXPECT_FALSE(Showing(dialog)) << "still offline, but it said so once";
    EXPECT_TRUE(HomeShown());
    Press(Ui()->_btnShop.Get());
    Seconds(0.5);
    EXPECT_TRUE(Showing(Ui()->_shopView.Get())) << "the home screen stays usable";
    Press(Ui()->_shopView->_btnClose.Get());
    Seconds(1);

    Device::Current().SetForceOffline(false);
    // Frames run between the two flips so that the online state can be noticed; without them the
    // second flip might not count as a new change.
    Frames(2);
    Device::Current().SetForceOffline(true);
    Frames(2);
    EXPECT_TRUE(Showing(dialog)) << "a new change to offline";
    Seconds(0.5);
    Press(dialog->_btnClose.Get());
    Seconds(1);

    // A change during a match waits for the match to end.
    Device::Current().SetForceOffline(false);
    // Back online before the match starts, so that the drop during play is a fresh change.
    Frames(2);
    ASSERT_TRUE(PlayFromHome());
    Device::Current().SetForceOffline(true);
    Seconds(2);
    EXPECT_FALSE(Showing(dialog));
    Press(Ui()->_btnPlay.Get());  // hidden during a match: nothing happens
    Arena()->OnClickPause();
    Seconds(0.5);
    // Leaving through the pause dialog ends the match, and the notice held back until now appears.
    Press(Ui()->_pauseView->_btnHome.Get());
    Seconds(0.5);
    EXPECT_TRUE(Showing(dialog));
}

// ---- desktop habits ----

TEST_F(FrontDoorTest, EscapePausesAMatchAndClosesTheTopmostDialogElsewhere) {
    BootToHome();
    Key(KeyCode::Escape);
    EXPECT_FALSE(Showing(Ui()->_pauseView.Get())) << "no pause at home";
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    Press(Ui()->_btnMap.Get());  // opens a dialog...
    // Opened last, so it is the topmost dialog and the first Escape must take it, leaving the map
    // dialog for the second.
    _game->OnClickSetting();     // ...and another above it
    Seconds(0.5);
    Key(KeyCode::Escape);
    Seconds(0.5);
    EXPECT_FALSE(Showing(Ui()->_settingView.Get()));
    EXPECT_TRUE(Showing(Ui()->_selectMapView.Get())) << "only the topmost one";
    Key(KeyCode::Escape);
    EXPECT_FALSE(Showing(Ui()->_selectMapView.Get()));

    ASSERT_TRUE(PlayFromHome());
    Key(KeyCode::Escape);
    EXPECT_TRUE(Showing(Ui()->_pauseView.Get()));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Seconds(0.5);
    Key(KeyCode::Escape);
    // Time runs again at once, while the dialog itself gets half a second to leave the screen.
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "Escape on the pause dialog resumes";
    Seconds(0.5);
    EXPECT_FALSE(Showing(Ui()->_pauseView.Get()));
}

TEST_F(FrontDoorTest, LosingFocusPausesAMatchOnly) {
    BootToHome();
    Device::Current().SetFocus(false);
    Device::Current().SetFocus(true);
    EXPECT_FALSE(Showing(Ui()->_pauseView.Get()));
    ASSERT_TRUE(PlayFromHome());
    Device::Current().SetFocus(false);
    EXPECT_TRUE(Showing(Ui()->_pauseView.Get()));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Device::Current().SetFocus(true);
    // Regaining focus does not resume the match, so this loss finds it already paused.
    Device::Current().SetFocus(false);  // paused already: once is enough
    // Focus was lost three times in this test: at home, in the match and while paused. Only the
    // one that paused the match may be logged.
    EXPECT_EQ(_log.Count("lost focus"), 1u);
}

TEST_F(FrontDoorTest, QuittingWhileTypingKeepsTheName) {
    BootToHome();
    TextInput* field = _game->_inputName.Get();
    field->ActivateInputField();
    field->SetText("Half typed");
    // Return was never pressed and the field is still being edited, so the quit handler has to
    // store the text itself.
    _game->OnApplicationQuit();
    EXPECT_EQ(UserData::_userName(), "Half typed");
}

}  // namespace
