// The revive offer: what it says in each mode, the countdown with its ring and decline button, and
// the two ways out (the reward, or the loss), driven through the UI manager's copy of the template
// and real pointer taps, against a real ArenaManager.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "core/Config.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "services/AdsManager.h"
#include "services/ServicesScene.h"
#include "services/local/HouseAdView.h"
#include "services/local/LocalAdNetwork.h"
#include "services/local/LocalServices.h"
#include "services/local/ServiceSettings.h"
#include "shell/GameManager.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/ReviveView.h"
#include "shell/Popups/Toast.h"
#include "shell/UIManager.h"
#include "tests/support/UiFixture.h"

using namespace engine;

namespace {

constexpr Vec2 WINDOW{1280, 720};

// Fills in only the name and the flag path of a killer; an empty path stands for a fish without a
// flag.
PlayerInfoPtr Fish(const std::string& name, const std::string& flag) {
    auto info = std::make_shared<PlayerInfo>();
    info->name = name;
    info->imgPath = flag;
    return info;
}

class ReviveViewTest : public test_support::UiFixture {
protected:
    ReviveViewTest() : UiFixture(7) {}
    void SetUp() override {
        UiFixture::SetUp();
        BuildUI();
        arena = engine.CreateGameObject("ArenaManager")->AddComponent<ArenaManager>();
        view = ui->_reviveView.Get();
        Frames(1);
    }
    // Installed service settings outlive a test, so the defaults are put back here. Otherwise the
    // short ad times of the watched-ad test would carry over into later ones.
    void TearDown() override {
        ServiceSettings::Install({});
        UiFixture::TearDown();
    }
    // Opens the offer as the kill-cam does and waits until it is fully open.
    void Offer() {
        ui->ShowReviveView();
        // The countdown already runs during this wait. Tests that aim at a certain moment
        // therefore subtract the same FADE_IN_DURATION + 0.05 from their own waiting time.
        Seconds(Popup::FADE_IN_DURATION + 0.05);
        ASSERT_TRUE(view->_isAllowClick);
    }
    size_t Played(const std::string& clip) {
        size_t n = 0;
        for (const auto& p : audio.Silent()->History()) n += p.clip == clip;
        return n;
    }
    std::vector<std::string> ToastTexts() const {
        std::vector<std::string> out;
        // Toasts are looked for among the direct children of the UI manager's object. One that is
        // already due for destruction can still be in that list, so it is skipped.
        for (GameObject* ch : ui->GetGameObject()->Children())
            if (auto* t = ch->GetComponent<Toast>(); t && !ch->IsDestroyPending())
                out.push_back(t->_text->GetText());
        return out;
    }
    // Losses are counted through the logged event, so clearing the log also sets this count back
    // to 0.
    size_t Losses() const { return log.Count("Game_lose_arena"); }
    bool Shown() const { return view->GetGameObject()->ActiveSelf(); }
    static bool On(const GameObject* obj) { return obj->ActiveSelf(); }

    ArenaManager* arena = nullptr;
    ReviveView* view = nullptr;
};

// Climbs the parent chain starting with the object itself, so an object counts as being under
// itself; a null object gives false.
bool Under(const GameObject* obj, const GameObject* root) {
    for (; obj; obj = obj->Parent())
        if (obj == root) return true;
    return false;
}

}  // namespace

TEST_F(ReviveViewTest, TheCopyIsWiredToItsOwnParts) {
    ASSERT_NE(view, nullptr);
    GameObject* root = view->GetGameObject();
    // Some of these references are objects and some are components, so they are kept as their
    // common base and sorted out in the loop.
    const std::vector<std::pair<const char*, const Object*>> parts = {
        {"_lbTime", view->_lbTime.Get()},           {"_lbKiller", view->_lbKiller.Get()},
        {"_imgFlag", view->_imgFlag.Get()},         {"_rectFill", view->_rectFill.Get()},
        {"_layout", view->_layout.Get()},           {"_btnNoThanks", view->_btnNoThanks.Get()},
        {"_lbBtnRevive", view->_lbBtnRevive.Get()}, {"_textSlayer", view->_textSlayer.Get()},
        {"_btnRevive", view->_btnRevive.Get()},
    };
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        ASSERT_NE(part, nullptr);
        // An object is used as it is; for a component, the object it sits on is looked up instead.
        const auto* obj = dynamic_cast<const GameObject*>(part);
        if (!obj) obj = dynamic_cast<const Component*>(part)->GetGameObject();
        EXPECT_TRUE(Under(obj, root)) << "points into the template, not the copy";
    }
    // Because of this nesting, hiding the slayer line also hides the row inside it.
    EXPECT_TRUE(Under(view->_layout.Get(), view->_textSlayer.Get())) << "the row is part of the slayer line";
    EXPECT_EQ(view->_rectFill->GetType(), Image::Type::Filled);
    EXPECT_EQ(view->_rectFill->GetFillMethod(), Image::FillMethod::Radial360);
    EXPECT_EQ(view->_btnRevive->ListenerCount(), 1u);
    EXPECT_EQ(view->_btnNoThanks->GetComponent<Button>()->ListenerCount(), 1u);
    // The offer has no way out but revive or decline.
    EXPECT_TRUE(!view->_btnClose || !view->_btnClose->GetGameObject()->ActiveSelf());
}

TEST_F(ReviveViewTest, TheModeDecidesTheButtonAndTheSlayerLine) {
    struct Case {
        const char* what;
        Config::GAME_MODE mode;
        PlayerInfoPtr killer;
        const char* button;
        bool slayer;
        const char* name;
        const char* flag;  // the flag shown, or none when hidden
    };
    // The challenge row has a killer with a valid flag on purpose: the slayer line must stay
    // hidden because of the mode, not for lack of data. A null name means the label is not
    // checked, while an empty one means it must be empty.
    const Case cases[] = {
        {"challenge", Config::GAME_MODE::CHALLENGE, Fish("Ahab", "Sprites/Flags/AR"), "Continue", false,
         nullptr, nullptr},
        {"arena, a bot with a flag", Config::GAME_MODE::ARENA, Fish("Ahab", "Sprites/Flags/AR"), "Revenge!!!",
         true, "Ahab", "Sprites/Flags/AR"},
        {"arena, the boss has no flag", Config::GAME_MODE::ARENA, Fish("Boss Ivan", ""), "Revenge!!!", true,
         "Boss Ivan", nullptr},
        {"arena, a flag picture that is not shipped", Config::GAME_MODE::ARENA,
         Fish("Nemo", "Sprites/Flags/ZZZ"), "Revenge!!!", true, "Nemo", nullptr},
        {"arena, no killer known", Config::GAME_MODE::ARENA, nullptr, "Revenge!!!", true, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mode and killer are set before the showing, and the results are checked with no frame in
        // between, so the view has to read both while it is being shown.
        GameManager::SetCurrentGameMode(c.mode);
        arena->_playerKiller = c.killer;
        ui->ShowReviveView();
        EXPECT_EQ(view->_lbBtnRevive->GetText(), c.button);
        EXPECT_EQ(On(view->_textSlayer.Get()), c.slayer);
        if (c.name) {
            EXPECT_EQ(view->_lbKiller->GetText(), c.name);
        }
        if (c.slayer) {
            EXPECT_EQ(On(view->_imgFlag->GetGameObject()), c.flag != nullptr);
            if (c.flag) {
                EXPECT_EQ(view->_imgFlag->Sprite(), c.flag);
            }
        }
        EXPECT_EQ(view->_lbTime->GetText(), "5");
        EXPECT_FLOAT_EQ(view->_totalTime, 5.0f);
        EXPECT_FALSE(On(view->_btnNoThanks.Get()));
        // Closed again for the next case, without deciding anything.
        view->GetGameObject()->SetActive(false);
        // Hiding the object directly cuts off the opening that would have opened the gate at its
        // end. It is opened by hand here, or the next row would start with it shut.
        view->_isAllowClick = true;
    }
    // A missing picture is reported in the log and hides the flag, but the name and the rest of
    // the offer still appear.
    EXPECT_TRUE(log.Contains("no flag picture at \"Sprites/Flags/ZZZ\""));
    EXPECT_EQ(Losses(), 0u);
}

// The long name makes the row wide, so the centring has to follow the measured text and not a
// fixed width.
TEST_F(ReviveViewTest, AFlagLineIsCentredAroundItsName) {
    arena->_playerKiller = Fish("A much longer fish name", "Sprites/Flags/AR");
    ui->ShowReviveView();
    Seconds(0.5);
    const Rect row = view->_layout->GetComponent<RectTransform>()->CanvasRect();
    const Rect flag = view->_imgFlag->GetComponent<RectTransform>()->CanvasRect();
    const Rect name = view->_lbKiller->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(row.x + row.w / 2, Canvas::REFERENCE_WIDTH / 2, 1.0f);
    // The flag's right edge may pass the name's left edge by less than one unit, which allows for
    // rounding in the layout.
    EXPECT_LT(flag.x + flag.w, name.x + 1) << "flag, then name";
    // The name's box must be at least as wide as its measured text, less one unit, so that a long
    // name is not squeezed.
    EXPECT_GE(name.w, Text::Measure("A much longer fish name", view->_lbKiller->FontSize()).x - 1);
}

TEST_F(ReviveViewTest, TheRingEmptiesAndBlendsInEightBitChannels) {
    // Red rises, green falls and blue stays the same, so a swapped direction or a mixed-up channel
    // shows in the result.
    view->_startColor = {0.0f, 1.0f, 0.2f, 1.0f};
    view->_endColor = {1.0f, 0.0f, 0.2f, 1.0f};
    Offer();
    // The opening wait is taken off, so 2.5 of the 5 seconds have passed in total and the ratio is
    // about 0.5.
    Seconds(2.5 - (Popup::FADE_IN_DURATION + 0.05));
    const float ratio = view->_timeLeft / view->_totalTime;
    ASSERT_NEAR(ratio, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(view->_rectFill->FillAmount(), ratio);
    const Color c = view->_rectFill->GetColor();
    // The blend follows the share of time used, 1 - ratio, so the ring starts in the start colour
    // and ends in the end colour.
    const Color exact = Color::Lerp(view->_startColor, view->_endColor, 1 - ratio);
    const float got[] = {c.r, c.g, c.b, c.a};
    const float want[] = {exact.r, exact.g, exact.b, exact.a};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Half way, an exact channel of 0.5 would be 127.5 of 255, which is not a whole step. The
        // view has to store a whole number of steps such as 127 or 128, and the tolerance of one
        // step below accepts either.
        const float bytes = got[i] * 255.0f;
        EXPECT_NEAR(bytes, std::round(bytes), 1e-3f) << "a whole 8-bit step";
        EXPECT_NEAR(got[i], want[i], 1.0f / 255.0f + 1e-6f);
    }
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
    EXPECT_EQ(view->_lbTime->GetText(), "3") << "2.5 s left reads as 3";

    // The ends are exactly the two colours.
    EXPECT_EQ(ReviveView::BlendColor(view->_startColor, view->_endColor, 0),
              ReviveView::BlendColor(view->_startColor, view->_startColor, 1));
    const Color end = ReviveView::BlendColor(view->_startColor, view->_endColor, 1);
    EXPECT_FLOAT_EQ(end.r, 1.0f);
    EXPECT_FLOAT_EQ(end.g, 0.0f);
    // 0.2 * 255 is 51, already a whole step, so rounding leaves the value as it was.
    EXPECT_FLOAT_EQ(end.b, 51.0f / 255.0f);
}

TEST_F(ReviveViewTest, TheDeclineButtonAppearsForTheLastTwoAndAHalfSecondsAndLoses) {
    Offer();
    GameObject* decline = view->_btnNoThanks.Get();
    // About 2.4 s after the showing, some 2.6 s are left and the button must still be hidden. The
    // next 0.2 s bring that down to about 2.4 s, past the threshold.
    Seconds(2.4 - (Popup::FADE_IN_DURATION + 0.05));
    EXPECT_GT(view->_timeLeft, ReviveView::NO_THANKS_TIME);
    EXPECT_FALSE(On(decline));
    Seconds(0.2);
    EXPECT_LE(view->_timeLeft, ReviveView::NO_THANKS_TIME);
    EXPECT_TRUE(On(decline));
    audio.Silent()->ClearHistory();
    // Read before the tap, because the check below is about the time left at the moment of
    // declining.
    const float leftAtTap = view->_timeLeft;
    Tap(decline);
    EXPECT_GT(leftAtTap, 2.0f) << "declined well before the time ran out";
    EXPECT_FALSE(view->_isCountDown);
    EXPECT_EQ(Losses(), 1u) << "the match is lost at once";
    EXPECT_EQ(Played("lose"), 1u);
    // A second tap while it fades, and the time it had left, decide nothing more.
    if (On(decline) && view->GetGameObject()->ActiveSelf()) Tap(decline);
    // Calls the timeout directly after the decision is made; it must not count a second loss. The
    // five seconds that follow outlast what was left of the countdown as well.
    view->OnTimeOut();
    Seconds(5);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(view->_isAllowClick);
    EXPECT_EQ(Losses(), 1u);
    EXPECT_EQ(Played("lose"), 1u);
}

// The services are not built in this test, so no ad can be ready. The failed attempt must leave
// the offer open and the countdown running, and the loss comes only from the timeout.
TEST_F(ReviveViewTest, NoAdReadyShowsTheToastAndTheCountdownRunsOutToTheLoss) {
    Offer();
    audio.Silent()->ClearHistory();
    const float before = view->_timeLeft;
    Tap(view->_btnRevive->GetGameObject());
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{"No Ads Available!!!"});
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(view->_isCountDown);
    Seconds(0.5);
    EXPECT_LT(view->_timeLeft, before - 0.45f) << "the countdown kept running";
    EXPECT_FALSE(arena->_isPlayerRevived);
    EXPECT_EQ(Losses(), 0u);

    // The remaining time is read when the call is made, and two more frames make sure the
    // countdown reaches its end. The time left must then be exactly 0, not slightly negative.
    Seconds(view->_timeLeft + 2 * FRAME);
    EXPECT_FLOAT_EQ(view->_timeLeft, 0.0f);
    EXPECT_EQ(view->_lbTime->GetText(), "0");
    EXPECT_FALSE(view->_isCountDown);
    EXPECT_EQ(Losses(), 1u) << "ReviveComplete(false)";
    EXPECT_EQ(Played("lose"), 1u);
    // The loss was already counted above, while the dialog still had its fade ahead of it. This
    // wait covers only that fade.
    Seconds(Popup::CLOSE_DURATION + 0.05);
    EXPECT_FALSE(Shown()) << "faded out";
    EXPECT_TRUE(view->_isAllowClick);
    Seconds(2);
    EXPECT_EQ(Losses(), 1u) << "lost once";
    EXPECT_FALSE(arena->_isPlayerRevived);
}

// The reward ends the offer as soon as the ad has run its length, before the ad view itself is
// closed. The countdown is held meanwhile, so it cannot turn into a loss behind the ad.
TEST_F(ReviveViewTest, AWatchedAdRevivesAtOnceAndTheOfferIsOver) {
    ServiceSettings settings;
    settings.sdkInitDelay = settings.adLoadDelay = settings.bannerDelay = 0.05f;
    settings.rewardedSeconds = 1;
    // The short times are installed before the services are built, so that they are in place when
    // the services start up.
    ServiceSettings::Install(settings);
    BuildServices();
    // The three delays are 0.05 s each, so even one after another they take 0.15 s and fit in this
    // wait.
    Seconds(0.2);
    AdsManager* ads = AdsManager::Instance();
    ASSERT_TRUE(ads->CheckAdsReward());
    Offer();
    audio.Silent()->ClearHistory();
    Tap(view->_btnRevive->GetGameObject());
    EXPECT_TRUE(Shown()) << "the ad plays over the offer";
    EXPECT_FALSE(view->_isCountDown) << "held while the ad plays";
    // The ad lasts 1 s, so this ends just after the reward is due.
    Seconds(1.05);
    EXPECT_FALSE(Shown()) << "hidden at once, no fade";
    EXPECT_TRUE(view->_isAllowClick);
    EXPECT_TRUE(arena->_isPlayerRevived) << "ReviveComplete(true)";
    // The ad view is closed only now, after the revive has been checked; closing it must clear the
    // flag that says an ad is showing.
    LocalServices::Instance()->Ads().View()->OnClickClose();
    EXPECT_FALSE(ads->_isShowingAds);
    EXPECT_TRUE(log.Contains("af_rewarded_ad_eligible OnClickButton=BtnRevived"));
    EXPECT_EQ(Played("button"), 1u);
    // Longer than a complete five-second countdown, so a timer still running behind the revive
    // would show up as a loss.
    Seconds(6);
    EXPECT_EQ(Losses(), 0u) << "the countdown never times out behind the revive";
    EXPECT_EQ(Played("lose"), 0u);
    EXPECT_TRUE(ToastTexts().empty());
    // The next death gets a fresh offer.
    ui->ShowReviveView();
    EXPECT_TRUE(Shown());
    // The count must start again from the full five seconds, not from where the ad interrupted it.
    EXPECT_FLOAT_EQ(view->_timeLeft, 5.0f);
}

// The banner is switched on first, so that its state has something to lose. It must be off as soon
// as the offer is shown, without waiting for a frame.
TEST_F(ReviveViewTest, TheOfferBannerGoesAwayWhileItIsOpen) {
    AdsManager* ads = AdsManager::Instance();
    ads->ShowBannerAd(true);
    ASSERT_TRUE(ads->_bannerAdState);
    ui->ShowReviveView();
    EXPECT_FALSE(ads->_bannerAdState);
}

TEST_F(ReviveViewTest, WithoutAnArenaTheOfferStillEndsCleanly) {
    Destroy(arena->GetGameObject());
    // Lets the destruction take effect before the lookup below. The fixture's arena pointer is
    // stale from here on and is not used again in this test.
    Frames(1);
    ASSERT_EQ(Engine::Current().FindObjectOfType<ArenaManager>(), nullptr);
    Offer();
    EXPECT_TRUE(log.Contains("no ArenaManager to name the killer"));
    EXPECT_EQ(view->_lbKiller->GetText(), "");
    // Covers the rest of the countdown and the fade after it. With no arena to end the match, the
    // view still has to play the losing sound and close itself.
    Seconds(5.5);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(log.Contains("no ArenaManager to end the match"));
    EXPECT_EQ(Played("lose"), 1u);
    EXPECT_EQ(Engine::Current().FindObjectOfType<ArenaManager>(), nullptr) << "none was made up";
}

// A zero, negative or NaN length must act like a countdown that is already over: the label reads 0
// at once, and the next frame brings exactly one loss.
TEST_F(ReviveViewTest, AnOfferWithoutTimeEndsOnTheNextFrame) {
    for (float odd : {0.0f, -3.0f, NAN}) {
        SCOPED_TRACE(odd);
        // Each pass expects a single loss, and losses are counted from the log, so the entries of
        // the previous pass have to go.
        log.Clear();
        // The object is activated directly and the timer started by hand, which lets the test
        // choose the length.
        view->GetGameObject()->SetActive(true);
        view->StartTimer(odd);
        EXPECT_EQ(view->_lbTime->GetText(), "0");
        Frames(1);
        EXPECT_FALSE(view->_isCountDown);
        EXPECT_EQ(Losses(), 1u);
        // NaN compares unequal to everything, so it enters this branch together with -3. A zero
        // length is not required to log anything.
        if (odd != 0.0f) {
            EXPECT_TRUE(log.Contains("is not a length"));
        }
        Seconds(0.5);
        EXPECT_FALSE(Shown());
    }
}
