// The front door in a real window under X, read back from screenshots: the loading screen with its
// logo and filling bars, the home screen with every button clear of the banner advertisement, the
// settings dialog over the home screen and the pause dialog over a match, each opened by a tap.
// Without a DISPLAY the suite starts its own Xvfb; BLADEFIN_SHOTS=dir keeps the pictures.
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "arena/match/Timer.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "progression/MatchMakingView.h"
#include "services/local/HouseAdView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalServices.h"
#include "shell/FlowPilot.h"
#include "shell/LoadingScreen.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/SettingView.h"
#include "tests/support/GameWindow.h"

using namespace test_support;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

bool Greenish(Rgb c) {
    return c.g > c.r + 30 && c.g > c.b + 20;
}
bool Reddish(Rgb c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}
bool White(Rgb c) {
    return c.r > 215 && c.g > 215 && c.b > 215;
}
// The logo's lettering: orange to yellow.
bool Golden(Rgb c) {
    return c.r > 200 && c.g > 110 && c.b < 110;
}

bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class FrontDoorWindowTest : public GameWindow {
protected:
    GameObject* HomePart(const std::string& name) const {
        GameObject* part = Named(Ui()->_mainView.Get(), name);
        EXPECT_NE(part, nullptr) << name;
        return part;
    }
    static GameObject* Banner() {
        HouseAdView* view = LocalServices::Instance()->Ads().View();
        return view ? view->_banner.Get() : nullptr;
    }
    static Rect CanvasRect(const GameObject* obj) {
        return obj->GetComponent<engine::RectTransform>()->CanvasRect();
    }
    ArenaManager* Arena() const { return ArenaManager::Find(); }
    // Matchmaking has handed over and the clock runs.
    bool MatchRunning() const {
        return Arena()->_isPlaying && !Ui()->_matchMakingView->IsHandingOver() &&
               !Showing(Ui()->_matchMakingView.Get());
    }
    // A descendant by name, at any depth.
    static GameObject* Named(GameObject* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->Name() == name) return root;
        for (GameObject* child : root->Children())
            if (GameObject* found = Named(child, name)) return found;
        return nullptr;
    }
};

}  // namespace

TEST_P(FrontDoorWindowTest, TheLoadingScreenShowsTheLogoAndTheBarsFillingTowardsEachOther) {
    Boot(true);
    LoadingScreen* loading = _game->_loadingScreen.Get();
    ASSERT_NE(loading, nullptr);
    Seconds(0.75);  // the bars half full
    auto pic = Shot("loading");
    ASSERT_TRUE(pic->Ok());
    GameObject* logo = loading->_bg->FindChild("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_GT(Share(*pic, logo, Golden), 0.04) << "the title's letters";
    // Each bar is filled from its outer end: green there, the empty track at its inner end.
    for (LoadingSlider* bar : {loading->_sliderLeft.Get(), loading->_sliderRight.Get()}) {
        SCOPED_TRACE(bar->GetGameObject()->Name());
        const float outer = bar->_fromRight ? 0.92f : 0.08f, inner = bar->_fromRight ? 0.08f : 0.92f;
        const Rgb filled = At(*pic, bar->GetGameObject(), {outer, 0.5f});
        const Rgb empty = At(*pic, bar->GetGameObject(), {inner, 0.5f});
        EXPECT_TRUE(Greenish(filled)) << filled.r << "," << filled.g << "," << filled.b;
        EXPECT_GT(Distance(filled, empty), 60) << "the unfilled part is the bare track";
    }
    // At 1.45 s the two little fish have met and died: blood where they met.
    Seconds(0.7);
    auto slain = Shot("loading_slain");
    ASSERT_EQ(loading->_stage, 1);
    EXPECT_GT(Share(*slain, loading->_blood->GetGameObject(), Reddish), 0.1) << "the splash of blood";
    // At 2.1 s the sushi has burst out and the big fish swims in for it.
    Seconds(0.65);
    auto sushi = Shot("loading_sushi");
    for (const auto& piece : loading->_listSushi) EXPECT_GT(MeanBrightness(*sushi, piece.Get()), 0.2);
    ASSERT_TRUE(RunUntil([] { return HomeShown(); }, 4));
    Seconds(1.2);
    EXPECT_FALSE(_game->_loadingScreen) << "faded out and gone";
}

TEST_P(FrontDoorWindowTest, TheHomeScreenShowsEveryButtonWithItsCaptionClearOfTheBanner) {
    BootToHome();
    GameObject* banner = Banner();
    ASSERT_TRUE(banner && banner->ActiveInHierarchy()) << "the banner advertisement is up at home";
    auto pic = Shot("home");
    ASSERT_TRUE(pic->Ok());
    const Rect strip = CanvasRect(banner);
    struct Part {
        const char* name;
        bool (*colour)(Rgb);
    };
    const std::vector<Part> buttons = {{"BtnPlay", Greenish},       {"BtnShop", nullptr},
                                       {"BtnChallenge", Reddish},   {"BtnMap", Greenish},
                                       {"BtnDailyReward", nullptr}, {"BtnSetting", nullptr},
                                       {"BtnLeaderBoard", nullptr}, {"BtnAvatar", nullptr}};
    for (const Part& b : buttons) {
        SCOPED_TRACE(b.name);
        GameObject* button = HomePart(b.name);
        ASSERT_TRUE(button && button->ActiveInHierarchy());
        EXPECT_FALSE(Overlap(CanvasRect(button), strip)) << "under the banner";
        if (b.colour) {
            EXPECT_GT(Share(*pic, button, b.colour), 0.3) << "its face";
            // Its lower edge too, where a banner over it would show.
            const Rgb low = At(*pic, button, {0.5f, 0.12f});
            EXPECT_TRUE(b.colour(low)) << low.r << "," << low.g << "," << low.b;
        }
        if (GameObject* caption = button->FindChild("Caption")) {
            EXPECT_FALSE(Overlap(CanvasRect(caption), strip)) << "its caption under the banner";
            EXPECT_GT(Share(*pic, caption, White, 0.02f), 0.04) << "its caption is written";
        }
    }
    EXPECT_GT(Share(*pic, HomePart("Logo"), Golden), 0.04);
    EXPECT_GT(Share(*pic, HomePart("NameField"), White, 0.02f), 0.03) << "the player's name";
}

TEST_P(FrontDoorWindowTest, TheSettingsDialogOpensOverTheDimmedHomeScreenWithItsThreeSwitches) {
    BootToHome();
    // A spot of the home screen the wide settings panel leaves free: its left edge.
    GameObject* home = Ui()->_mainView.Get();
    auto before = Shot("home_before_settings");
    Tap(HomePart("BtnSetting"));
    SettingView* view = Ui()->_settingView.Get();
    ASSERT_TRUE(RunUntil([view] { return AtRest(view); }, 2));
    auto pic = Shot("settings");
    ASSERT_TRUE(pic->Ok());
    // The mask dims whatever of the home screen shows round the panel.
    const Vec2 edge{0.04f, 0.5f};
    EXPECT_LT(Brightness(At(*pic, home, edge)), 0.75 * Brightness(At(*before, home, edge)) + 0.01);
    for (engine::Toggle* t : {view->_tgMusic.Get(), view->_tgSound.Get(), view->_tgVibrate.Get()}) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->GetGameObject()->Name());
        const Rgb face = At(*pic, t->GetGameObject(), {0.5f, 0.25f});
        EXPECT_TRUE(face.b > face.r + 50) << "a switch whose setting is on shows its blue face: " << face.r
                                          << "," << face.g << "," << face.b;
        EXPECT_GT(Share(*pic, t->GetGameObject(), White), 0.05) << "its icon";
    }
    // Muting the music turns its switch red.
    Tap(view->_tgMusic->GetGameObject());
    Frames(2);
    auto muted = Shot("settings_music_muted");
    const Rgb face = At(*muted, view->_tgMusic->GetGameObject(), {0.5f, 0.25f});
    EXPECT_TRUE(Reddish(face)) << face.r << "," << face.g << "," << face.b;
    Tap(view->_btnClose->GetGameObject());
    ASSERT_TRUE(RunUntil([view] { return !Showing(view); }, 2));
}

TEST_P(FrontDoorWindowTest, ThePauseDialogHoldsTheMatchUnderItsMaskWithHomeAndResume) {
    BootToHome();
    Tap(Ui()->_btnPlay.Get());
    ASSERT_TRUE(RunUntil([this] { return MatchRunning(); }, 6));
    Seconds(2);
    GameObject* pause = Named(Arena()->_gameUI.Get(), "PauseButton");
    ASSERT_NE(pause, nullptr);
    auto running = Shot("match");
    Tap(pause);
    PauseView* view = Ui()->_pauseView.Get();
    ASSERT_TRUE(RunUntil([view] { return AtRest(view); }, 2));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    auto pic = Shot("pause");
    ASSERT_TRUE(pic->Ok());
    EXPECT_LT(MeanBrightness(*pic, Arena()->_matchTimer->_lbTime->GetGameObject()),
              0.8 * MeanBrightness(*running, Arena()->_matchTimer->_lbTime->GetGameObject()) + 0.01)
        << "the clock's plate is dimmed under the mask";
    for (engine::Button* b : {view->_btnHome.Get(), view->_btnResume.Get()}) {
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(b->GetGameObject()->Name());
        EXPECT_GT(MeanBrightness(*pic, b->GetGameObject()), 0.25) << "a lit button on the panel";
        EXPECT_GT(Share(*pic, b->GetGameObject(), White, 0.02f), 0.03) << "its icon or label";
    }
    for (engine::Toggle* t : {view->_tgMusic.Get(), view->_tgSound.Get(), view->_tgVibrate.Get()})
        EXPECT_GT(Share(*pic, t->GetGameObject(), White), 0.05) << t->GetGameObject()->Name();
    Tap(view->_btnResume->GetGameObject());
    ASSERT_TRUE(RunUntil([view] { return !Showing(view); }, 2));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// From the end of a match to the home screen at rest, every frame the window shows is read back:
// the clock's plate of the HUD, frozen at 00:00, never stays on screen undimmed over the idle arena.
// A dialog fading in over it may let it show for a few frames; a held frame would show it longer.
class BetweenMatchesWindowTest : public FrontDoorWindowTest {
protected:
    // The left of the clock's plate, its icon on it, on a grid of points: the part that looks the
    // same whatever the digits say.
    std::vector<Rgb> PlateLook(const Picture& pic, const GameObject* plate) const {
        std::vector<Rgb> look;
        for (float y = 0.2f; y < 0.85f; y += 0.15f)
            for (float x = 0.06f; x < 0.32f; x += 0.05f) look.push_back(At(pic, plate, {x, y}));
        return look;
    }
    static double MeanDistance(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += Distance(a[i], b[i]);
        return a.empty() ? 0 : sum / static_cast<double>(a.size());
    }
};

TEST_P(BetweenMatchesWindowTest, NoFrameHoldsTheFrozenClockOverTheIdleArena) {
    BootToHome();
    auto* pilot = _game->GetGameObject()->AddComponent<FlowPilot>();
    pilot->_matches = 1;
    ASSERT_TRUE(RunUntil([this] { return MatchRunning(); }, 8));
    Seconds(2);
    ArenaManager* arena = Arena();
    const GameObject* plate = arena->_matchTimer->GetGameObject()->Parent();
    const std::vector<Rgb> running = PlateLook(*Shot("running"), plate);
    arena->_matchTimer->StartTimer(2);  // the clock runs out in two seconds
    ASSERT_TRUE(RunUntil([arena] { return !arena->_isPlaying; }, 6));

    int frames = 0, longest = 0, run = 0;
    bool homeAtRest = false;
    for (; frames < 60 * 30 && !homeAtRest; ++frames) {
        auto pic = Shot("between");
        ASSERT_TRUE(pic->Ok());
        run = MeanDistance(PlateLook(*pic, plate), running) < 30 ? run + 1 : 0;
        longest = std::max(longest, run);
        Frames(1);
        homeAtRest = pilot->Done() && HomeShown() && !Ui()->TopmostDialog();
    }
    EXPECT_TRUE(homeAtRest) << "the flow went home";
    EXPECT_GT(frames, 60) << "the win, the interstitial and the results came between";
    EXPECT_LE(longest, 6) << "frames in a row showing the frozen clock undimmed";
}

INSTANTIATE_TEST_SUITE_P(SmallWindow, BetweenMatchesWindowTest, ::testing::Values(Vec2{640, 360}),
                         WindowSizeName);

INSTANTIATE_TEST_SUITE_P(WindowSizes, FrontDoorWindowTest, ::testing::Values(Vec2{1280, 720}, Vec2{640, 360}),
                         WindowSizeName);
