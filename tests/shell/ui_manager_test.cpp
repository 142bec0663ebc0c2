// The dialog registry: creation of every dialog from its template, one show operation per dialog,
// the home and results switches, the toast gate and the two banners.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "challenge/ChallengeInfoView.h"
#include "challenge/ChallengeResultView.h"
#include "challenge/SelectChallengeView.h"
#include "challenge/StageCompleteView.h"
#include "core/Config.h"
#include "core/KeyBindings.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "progression/DailyRewardView.h"
#include "progression/EndGameView.h"
#include "progression/MatchMakingView.h"
#include "progression/SelectAvatarView.h"
#include "progression/SelectMapView.h"
#include "progression/ShopView.h"
#include "progression/UnlockView.h"
#include "progression/WinView.h"
#include "shell/GameManager.h"
#include "shell/Popup.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/ConnectGGSView.h"
#include "shell/Popups/ConnectionView.h"
#include "shell/Popups/KeyPromptView.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/RatingView.h"
#include "shell/Popups/ReviveView.h"
#include "shell/Popups/SettingView.h"
#include "shell/Popups/TextCombo.h"
#include "shell/Popups/TextEvent.h"
#include "shell/Popups/Toast.h"
#include "shell/Popups/TutorialSkipView.h"
#include "shell/UIManager.h"
#include "tests/support/UiFixture.h"

using namespace engine;

namespace {

// One tick at 60 frames per second, added to a wait that ends exactly where a tween does, so that
// rounding cannot leave the tween a tick short of its end value.
constexpr float FRAME = 1.0f / 60.0f;

// Builds the whole interface afresh for each test. The helpers read the state of toasts and
// banners straight from the objects, so a test can look at any frame without changing what it
// looks at.
class UIManagerTest : public test_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BuildUI();
        Frames(1);
    }
    // The live toasts, found among the direct children of the manager's own object. They come in
    // child order, which is also drawing order, so the last entry is the topmost. A toast already
    // marked for destruction is left out even if it is still a child.
    std::vector<Toast*> Toasts() const {
        std::vector<Toast*> out;
        for (GameObject* ch : ui->GetGameObject()->Children())
            if (auto* t = ch->GetComponent<Toast>(); t && !ch->IsDestroyPending()) out.push_back(t);
        return out;
    }
    static std::string Label(const Toast* t) { return t->_text->GetText(); }
    // A banner has two tween targets: its fade runs on this Image and its shake on the Image's
    // GameObject. To prove that a banner is quiet, a test has to ask Tweens about both.
    static Image* BannerImage(BannerText* b) { return b->_imgCombo.Get(); }
    // Reads the object's own flag and not that of its parents, so a dialog under a hidden parent
    // can still count as active.
    static bool Active(const Component* c) { return c->GetGameObject()->ActiveSelf(); }
};

// Every created dialog, in creation order, with the name of its template.
std::vector<std::pair<std::string, Popup*>> Created(UIManager* m) {
    // The order matters, because the creation test compares it with the children of the popup
    // parent. Each name is also the last part of the template path "Popups/<name>". A new dialog
    // needs a row here and a case in the show test, whose count is checked against this list.
    // EndGameView has no row because the scene brings its own.
    return {{"ReviveView", m->_reviveView.Get()},
            {"ShopView", m->_shopView.Get()},
            {"MatchMakingView", m->_matchMakingView.Get()},
            {"PauseView", m->_pauseView.Get()},
            {"SettingView", m->_settingView.Get()},
            {"WinView", m->_winView.Get()},
            {"UnlockView", m->_unlockView.Get()},
            {"SelectMapView", m->_selectMapView.Get()},
            {"SelectAvatarView", m->_selectAvatarView.Get()},
            {"RatingView", m->_ratingView.Get()},
            {"SelectChallengeView", m->_selectChallengeView.Get()},
            {"StageCompleteView", m->_stageCompleteView.Get()},
            {"ChallengeResultView", m->_challengeResultView.Get()},
            {"ChallengeInfoView", m->_challengeInfoView.Get()},
            {"CheckInternetView", m->_checkInternetView.Get()},
            {"DailyRewardView", m->_dailyRewardView.Get()},
            {"ConnectGGSView", m->_connectGGSView.Get()},
            {"TutorialSkipView", m->_tutorialSkipView.Get()},
            {"KeyPromptView", m->_keyPromptView.Get()}};
}

// Walks up from obj to the top of its tree. An object counts as under itself, and a null obj gives
// false.
bool Under(const GameObject* obj, const GameObject* root) {
    for (; obj; obj = obj->Parent())
        if (obj == root) return true;
    return false;
}

}  // namespace

// ---- creation ----

TEST_F(UIManagerTest, CreatesEveryDialogOnceHiddenAndClosedUnderThePopupParent) {
    GameObject* parent = ui->_popupParent.Get();
    ASSERT_NE(parent, nullptr);
    const auto dialogs = Created(ui);
    std::vector<std::string> order;
    for (GameObject* ch : parent->Children()) order.push_back(ch->Name());
    std::vector<std::string> want = {"EndGameView"};  // the scene's own results dialog comes first
    for (const auto& [name, p] : dialogs) want.push_back(name);
    // Comparing the full lists catches a missing, doubled, extra or misplaced dialog at once, and
    // the failure prints both orders.
    EXPECT_EQ(order, want);
    for (const auto& [name, p] : dialogs) {
        SCOPED_TRACE(name);
        ASSERT_NE(p, nullptr);
        GameObject* root = p->GetGameObject();
        EXPECT_FALSE(root->ActiveSelf()) << "hidden until shown";
        // The flag is down just while a dialog opens, so a dialog that has never been shown
        // already has it up.
        EXPECT_TRUE(p->_isAllowClick);
        EXPECT_FLOAT_EQ(p->_mask->GetAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(p->_panel->GetAlpha(), 0.0f);
        EXPECT_FLOAT_EQ(p->_panel->GetTransform().LocalScale().x, 0.0f);
        // A copy wired to its own parts, never to its template's.
        EXPECT_NE(root, PopupTemplates::Load("Popups/" + name));
        // A copy whose references still pointed into the template would pass a null check and then
        // animate the template instead of itself, so both parts are traced up to this copy's root.
        EXPECT_TRUE(Under(p->_mask->GetGameObject(), root));
        EXPECT_TRUE(Under(p->_panel->GetGameObject(), root));
        if (name == "WinView" || name == "StageCompleteView") {
            EXPECT_FALSE(p->_btnClose) << "a picture dialog closes itself";
            continue;
        }
        ASSERT_TRUE(p->_btnClose);
        EXPECT_TRUE(Under(p->_btnClose->GetGameObject(), root));
        // A second listener would run the close handler twice for one press.
        EXPECT_EQ(p->_btnClose->ListenerCount(), 1u) << "wired once, at creation";
    }
    // Checks the run-time type, since the comparison of names above would also pass for an object
    // carrying some other popup class.
    EXPECT_NE(dynamic_cast<ConnectionView*>(ui->_checkInternetView.Get()), nullptr);
    EXPECT_TRUE(ui->_allowToast);
}

TEST_F(UIManagerTest, TemplatesDrawOnlyShippedArtAndUnknownPathsAreRefused) {
    Resources content(BLADEFIN_CONTENT_DIR);
    // Names are gathered in a set, so a sprite shared by several templates is listed once and the
    // test goes through all of them before it fails.
    std::set<std::string> missing;
    for (const std::string& path : PopupTemplates::Paths()) {
        GameObject* tpl = PopupTemplates::Load(path);
        ASSERT_NE(tpl, nullptr) << path;
        // Load returns the same object each time, so whatever changes a template changes it for
        // all later callers too.
        EXPECT_EQ(tpl, PopupTemplates::Load(path)) << "built once";
        for (Image* img : tpl->GetComponentsInChildren<Image>(true))
            if (!img->Sprite().empty() && !content.Exists(img->Sprite())) missing.insert(img->Sprite());
    }
    // The casts give both banners one pointer type. Without them the braced list would mix
    // TextCombo* and TextEvent*, and the loop could not deduce its element type.
    for (BannerText* b :
         {static_cast<BannerText*>(ui->_textCombo.Get()), static_cast<BannerText*>(ui->_textEvent.Get())})
        for (const std::string& sprite : b->_listTextCombo)
            if (!content.Exists(sprite)) missing.insert(sprite);
    // The message is evaluated only when the check fails, so begin() is never dereferenced on an
    // empty set.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
    // The sizes fix the valid ids: 0 to 4 for combos and 0 to 3 for events. The out-of-range test
    // relies on this when it tries 5 and 4 as the first ids past the end.
    EXPECT_EQ(ui->_textCombo->_listTextCombo.size(), 5u);
    EXPECT_EQ(ui->_textEvent->_listTextCombo.size(), 4u);
    EXPECT_EQ(ui->_textEvent->_listTextCombo[3], "Sprites/UI/event_3") << "banner 3 is the sea mines";

    // An unknown path gives null and a log line, so a caller has to check the result before using
    // it.
    EXPECT_EQ(PopupTemplates::Load("Popups/NoSuchView"), nullptr);
    EXPECT_TRUE(log.Contains("PopupTemplates: no template at \"Popups/NoSuchView\""));
}

// ---- show operations ----

TEST_F(UIManagerTest, EveryShowOperationRaisesAndOpensItsDialog) {
    // One row per show operation. Both calls are stored as functions, so building the table opens
    // nothing and each dialog is looked up when its turn comes.
    struct Case {
        const char* what;
        std::function<void()> show;
        std::function<Popup*()> dialog;
        bool pops;  // OnShow (scale from 0) rather than OnFadeIn (zoom down from 1.5)
    };
    // A local copy lets the lambdas capture the manager by value; ui is a member of the fixture,
    // so using it directly would mean capturing this.
    UIManager* m = ui;
    const std::vector<Case> cases = {
        {"revive", [m] { m->ShowReviveView(); }, [m] { return m->_reviveView.Get(); }, false},
        {"shop", [m] { m->ShowShopView(); }, [m] { return m->_shopView.Get(); }, false},
        {"matchmaking", [m] { m->ShowMatchMaking(); }, [m] { return m->_matchMakingView.Get(); }, false},
        {"pause", [m] { m->ShowPauseView(); }, [m] { return m->_pauseView.Get(); }, false},
        {"settings", [m] { m->ShowSettingView(); }, [m] { return m->_settingView.Get(); }, false},
        {"win", [m] { m->ShowWinView(); }, [m] { return m->_winView.Get(); }, true},
        {"unlock", [m] { m->ShowUnlockView(nullptr, true); }, [m] { return m->_unlockView.Get(); }, true},
        {"map", [m] { m->ShowSelectMapView(); }, [m] { return m->_selectMapView.Get(); }, false},
        {"avatar", [m] { m->ShowSelectAvatarView(); }, [m] { return m->_selectAvatarView.Get(); }, true},
        {"rating", [m] { m->ShowRatingView(); }, [m] { return m->_ratingView.Get(); }, true},
        {"challenge list", [m] { m->ShowSelectChallengeView(); },
         [m] { return m->_selectChallengeView.Get(); }, false},
        {"stage complete", [m] { m->ShowStageCompleteView(); }, [m] { return m->_stageCompleteView.Get(); },
         true},
        {"challenge result", [m] { m->ShowChallengeResultView(); },
         [m] { return m->_challengeResultView.Get(); }, false},
        {"challenge info", [m] { m->ShowChallengeInfoView("Kill 5 fish"); },
         [m] { return m->_challengeInfoView.Get(); }, true},
        {"check internet", [m] { m->ShowCheckInternet(); }, [m] { return m->_checkInternetView.Get(); },
         true},
        {"lucky wheel", [m] { m->ShowDailyRewardView(); }, [m] { return m->_dailyRewardView.Get(); }, false},
        {"games services", [m] { m->ShowConnectGGSView(); }, [m] { return m->_connectGGSView.Get(); }, false},
        {"tutorial skip", [m] { m->ShowTutorialSkipView(); }, [m] { return m->_tutorialSkipView.Get(); },
         false},
        {"key prompt", [m] { m->ShowKeyPromptView(KeyBindings::BOOST, 0); },
         [m] { return m->_keyPromptView.Get(); }, true},
    };
    // Adding a dialog to Created without a case here stops the test before the loop.
    ASSERT_EQ(cases.size(), Created(ui).size()) << "one show operation per created dialog";
    // Nothing is closed between the cases, so the dialogs pile up and each one has to rise above
    // those opened before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Popup* p = c.dialog();
        ASSERT_NE(p, nullptr);
        c.show();
        GameObject* obj = p->GetGameObject();
        EXPECT_TRUE(obj->ActiveSelf());
        // The last child is drawn on top, so showing a dialog must also move it to the end of its
        // parent's children.
        EXPECT_EQ(obj->Parent()->Children().back(), obj) << "above every other dialog";
        EXPECT_FALSE(p->_isAllowClick) << "opening";
        // One frame is enough to tell the two openings apart: a pop has just left 0 and is still
        // below 1, while a fade-in has just left 1.5 and is still above 1.
        Frames(1);
        const float scale = p->_panel->GetTransform().LocalScale().x;
        if (c.pops)
            EXPECT_LT(scale, 1.0f);
        else
            EXPECT_GT(scale, 1.0f);
        // Long enough for both kinds of opening to finish, after which scale and mask must sit
        // exactly on their end values. The mask is compared with the dialog's own _targetAlpha
        // because the dimming is set per dialog.
        Seconds(0.45);
        EXPECT_TRUE(p->_isAllowClick) << "open";
        EXPECT_FLOAT_EQ(p->_panel->GetTransform().LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(p->_mask->GetAlpha(), p->_targetAlpha);
    }
    // What some of them do besides opening.
    EXPECT_FLOAT_EQ(ui->_reviveView->_totalTime, 5.0f);
    EXPECT_EQ(ui->_challengeInfoView->_textDescription->GetText(), "Kill 5 fish");
    EXPECT_TRUE(ui->_unlockView->_isShowOnly);
}

TEST_F(UIManagerTest, TheUnlockDialogPlaysItsSoundAfterOpening) {
    // Clears what was played while the interface was built, so the history holds just the sounds
    // of this one call. No frame runs before it is read, so the sound has to start inside
    // ShowUnlockView itself.
    audio.Silent()->ClearHistory();
    ui->ShowUnlockView(nullptr, false);
    std::vector<std::string> played;
    for (const auto& p : audio.Silent()->History()) played.push_back(p.clip);
    EXPECT_EQ(played, std::vector<std::string>{"unlock_new_item"});
    EXPECT_FALSE(ui->_unlockView->_isShowOnly);
}

TEST_F(UIManagerTest, ReplayViewShowsTheResultsOfTheModeJustPlayed) {
    EndGameView* results = ui->_endGameView.Get();
    ASSERT_NE(results, nullptr);
    ChallengeResultView* challenge = ui->_challengeResultView.Get();

    // ShowReplayView chooses its dialog by this global mode, so the mode has to be set before the
    // call.
    GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
    ui->ShowReplayView(true);
    EXPECT_TRUE(Active(results));
    EXPECT_FALSE(results->_isAllowClick) << "fading in";
    EXPECT_FALSE(Active(challenge));
    Seconds(0.4);
    EXPECT_TRUE(results->_isAllowClick);
    ui->ShowReplayView(false);
    EXPECT_FALSE(Active(results));

    GameManager::SetCurrentGameMode(Config::GAME_MODE::CHALLENGE);
    // The results were hidden a moment ago, so they are switched on by hand here. Otherwise the
    // check below would pass even if the challenge branch never hid them.
    results->GetGameObject()->SetActive(true);
    ui->ShowReplayView(true);
    EXPECT_FALSE(Active(results)) << "a challenge never shows the arena results";
    EXPECT_TRUE(Active(challenge));
    // Opened by this route, the challenge dialog reports a failure without being told the result.
    EXPECT_EQ(challenge->_textResult->GetText(), ChallengeResultView::TEXT_FAILED);
    EXPECT_FALSE(challenge->_isAllowClick) << "fading in";
}

TEST_F(UIManagerTest, MainViewTrueAlwaysHidesTheResultsAndBothBanners) {
    // A plain object serves as the home screen. It starts hidden, so ShowMainView(true) really has
    // to switch it on.
    GameObject* home = CreateUiObject("Home", canvas);
    home->SetActive(false);
    ui->_mainView = home;

    ui->ShowReplayView(true);
    ui->ShowComboText(2);
    ui->ShowEvenText(0);
    Seconds(0.5);  // banners shaking, results open
    ui->ShowMainView(true);
    EXPECT_TRUE(home->ActiveSelf());
    EXPECT_FALSE(Active(ui->_endGameView.Get()));
    for (BannerText* b :
         {static_cast<BannerText*>(ui->_textCombo.Get()), static_cast<BannerText*>(ui->_textEvent.Get())}) {
        // Hiding the object is not enough: a tween left running could still act on the banner
        // later, so the fade and the shake must both be gone as well.
        EXPECT_FALSE(Active(b));
        EXPECT_FALSE(Tweens::IsTweening(BannerImage(b))) << "no fade left to bring it back";
        EXPECT_FALSE(Tweens::IsTweening(BannerImage(b)->GetGameObject())) << "no shake left";
    }
    // Longer than either banner lives (2.2 s for a combo, 3.7 s for an event), so a leftover
    // callback would have fired by now.
    Seconds(5);
    EXPECT_FALSE(Active(ui->_textCombo.Get()));

    ui->ShowMainView(false);
    EXPECT_FALSE(home->ActiveSelf());
}

// ---- toasts ----

TEST_F(UIManagerTest, ToastsWithinTheGateAreDroppedAndLaterOnesOverlap) {
    ui->ShowToast("first");
    // The gate shuts within the call itself, so even a second toast in the same frame would be
    // dropped.
    EXPECT_FALSE(ui->_allowToast);
    Seconds(0.3);
    ui->ShowToast("dropped");
    // An assert and not an expect, because the next line indexes the list and would read past its
    // end if it were empty.
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Label(Toasts()[0]), "first");
    Seconds(0.35);  // 0.65 s after the first
    EXPECT_TRUE(ui->_allowToast);
    ui->ShowToast("second");
    auto both = Toasts();
    ASSERT_EQ(both.size(), 2u) << "the first is still on screen";
    EXPECT_EQ(Label(both[0]), "first");
    // This also shows that the refused toast was dropped and not queued, or its label would appear
    // here.
    EXPECT_EQ(Label(both[1]), "second") << "the newer one on top";
    EXPECT_GT(both[0]->_canvasGroup->GetAlpha(), 0.9f);
    Seconds(2.6);  // 3.25 s after the first
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(Label(Toasts()[0]), "second");
    // The second toast is now 3.6 s old, past the life of a little over 3 s that the first one
    // showed.
    Seconds(1);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(UIManagerTest, TheToastGateRunsOnRealTime) {
    // With game time stopped, a gate counting scaled time would never reopen, and messages raised
    // in a paused game would be lost after the first.
    Time::SetTimeScale(0);
    ui->ShowToast("paused");
    Seconds(0.65);
    EXPECT_TRUE(ui->_allowToast);
    ui->ShowToast("still paused");
    EXPECT_EQ(Toasts().size(), 2u);
}

TEST_F(UIManagerTest, AToastPopsRisesFadesAndGoes) {
    ui->ShowToast("Stage skipped!");
    ASSERT_EQ(Toasts().size(), 1u);
    Toast* t = Toasts()[0];
    Transform& tr = t->GetTransform();
    EXPECT_FLOAT_EQ(tr.LocalPosition().y, 0.0f) << "starts at the centre";
    EXPECT_FLOAT_EQ(t->_duration, UIManager::TOAST_TIME);
    Seconds(0.25);
    // The pop overshoots: it peaks near POP_SCALE at about 0.25 s and then settles back to 1.
    EXPECT_NEAR(tr.LocalScale().x, Toast::POP_SCALE, 0.02f);
    Seconds(1.75);  // 2 s: settled, not fading yet
    EXPECT_NEAR(tr.LocalScale().x, 1.0f, 0.02f);
    EXPECT_GT(t->_canvasGroup->GetAlpha(), 0.95f);
    Seconds(0.25);
    // At 2.25 s the toast is partway through its fade. The wide bounds prove that it is fading
    // without fixing the curve.
    const float mid = t->_canvasGroup->GetAlpha();
    EXPECT_GT(mid, 0.05f);
    EXPECT_LT(mid, 0.95f);
    Seconds(0.3);  // 2.55 s
    EXPECT_FLOAT_EQ(t->_canvasGroup->GetAlpha(), 0.0f);
    Seconds(0.5);  // 3.05 s: at the top, not yet destroyed
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_NEAR(tr.LocalPosition().y, UIManager::TOAST_HEIGHT, 0.5f);
    Seconds(0.1);
    // From here the test asks only Toasts(), since t and tr refer to an object that is being
    // destroyed or already gone.
    EXPECT_TRUE(Toasts().empty());
}

// ---- banners ----

TEST_F(UIManagerTest, ComboBannerPopsShakesFadesAndHides) {
    TextCombo* combo = ui->_textCombo.Get();
    Image* img = BannerImage(combo);
    const int before = ui->_comboTextCount;
    ui->ShowComboText(1);
    EXPECT_EQ(ui->_lastComboText, 1);
    EXPECT_EQ(ui->_comboTextCount, before + 1);
    EXPECT_TRUE(Active(combo));
    EXPECT_EQ(img->Sprite(), "Sprites/UI/combo_1");
    // No frame has run yet, so the call itself must reset scale and alpha. Otherwise the banner
    // would flash at its old size before the pop begins.
    EXPECT_FLOAT_EQ(img->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(img->GetAlpha(), 0.0f);
    // Taken before the first frame, while the shake has not yet moved the image. The offsets below
    // and the final position are measured against it.
    const Vec3 rest = img->GetTransform().LocalPosition();
    Seconds(0.2 + FRAME);
    EXPECT_FLOAT_EQ(img->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(img->GetAlpha(), 1.0f);
    // Shaking through the whole hold, shake after shake: whole-unit offsets, never more than 5 away.
    bool movedLate = false;
    // Fifty frames from about 0.22 s end near 1.05 s, still inside the hold, which runs from 0.2 s
    // to 1.2 s.
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        Vec3 p = img->GetTransform().LocalPosition();
        const float dx = p.x - rest.x, dy = p.y - rest.y;
        // Only movement from the 31st frame on counts, so a single short shake at the start of the
        // hold would not pass.
        if (i >= 30) movedLate = movedLate || dx != 0 || dy != 0;
        // The limit is on the distance and not on each axis, so an offset of (4, 4), about 5.66
        // away, would fail. The 0.01 allows for float rounding.
        EXPECT_LE(std::hypot(dx, dy), TextCombo::SHAKE_STRENGTH + 0.01f);
        EXPECT_FLOAT_EQ(dx, std::round(dx));
        EXPECT_FLOAT_EQ(dy, std::round(dy));
    }
    EXPECT_TRUE(movedLate) << "still shaking 0.7 s into the hold";
    EXPECT_FLOAT_EQ(img->GetAlpha(), 1.0f) << "held for 1 s";
    Seconds(0.5);  // 1.55 s: fading out
    EXPECT_LT(img->GetAlpha(), 1.0f);
    EXPECT_TRUE(Active(combo));
    Seconds(0.7);  // 2.25 s: the fade has ended
    EXPECT_FALSE(Active(combo));
    EXPECT_FALSE(Tweens::IsTweening(img->GetGameObject())) << "the shake stopped with it";
    // Exact equality, since stopping the shake must put the image back where it was. Any remainder
    // would add up and make the banner drift from one combo to the next.
    EXPECT_EQ(img->GetTransform().LocalPosition().x, rest.x);
    EXPECT_EQ(img->GetTransform().LocalPosition().y, rest.y);
}

TEST_F(UIManagerTest, ANewComboRestartsTheBannerAndTheOldFadeNeverEnds) {
    TextCombo* combo = ui->_textCombo.Get();
    Image* img = BannerImage(combo);
    ui->ShowComboText(0);
    Seconds(1.5);  // fading out, would end at 2.2 s
    ui->ShowComboText(3);
    EXPECT_EQ(img->Sprite(), "Sprites/UI/combo_3");
    EXPECT_FLOAT_EQ(img->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(img->GetAlpha(), 0.0f);
    // The first banner's fade would have ended 0.7 s into the second one and hidden it. At 1 s the
    // second is still in its own hold, so being active at full alpha proves that the old ending
    // was cancelled.
    Seconds(1.0);  // 2.5 s after the first
    EXPECT_TRUE(Active(combo));
    EXPECT_FLOAT_EQ(img->GetAlpha(), 1.0f) << "the new banner holds";
    // 2.3 s into the second banner, just past its own end at 2.2 s, so the restart has kept the
    // normal length.
    Seconds(1.3);
    EXPECT_FALSE(Active(combo));
}

TEST_F(UIManagerTest, EventBannerHoldsThreeSecondsAndFadesInHalfASecond) {
    const char* sprites[] = {"Sprites/UI/event_0", "Sprites/UI/event_1", "Sprites/UI/event_2",
                             "Sprites/UI/event_3"};
    TextEvent* ev = ui->_textEvent.Get();
    Image* img = BannerImage(ev);
    // Each pass waits 3.75 s in all, just past the end of the fade at 3.7 s, so the next id starts
    // from a hidden banner.
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE(id);
        ui->ShowEvenText(id);
        EXPECT_TRUE(Active(ev));
        EXPECT_EQ(img->Sprite(), sprites[id]);
        Seconds(3.1);  // popped in over 0.2 s, then held
        EXPECT_FLOAT_EQ(img->GetAlpha(), 1.0f);
        // 3.45 s in, midway through the fade that runs from 3.2 s to 3.7 s.
        Seconds(0.35);
        EXPECT_TRUE(Active(ev));
        EXPECT_LT(img->GetAlpha(), 1.0f);
        Seconds(0.3);
        EXPECT_FALSE(Active(ev));
    }
}

TEST_F(UIManagerTest, BannerIdsOutOfRangeAreLoggedAndShowNothing) {
    // One id below the range and the first one above it. The id is part of the logged text, so the
    // line for -1 cannot satisfy the check for 5.
    for (int id : {-1, 5}) {
        ui->ShowComboText(id);
        EXPECT_TRUE(log.Contains("Velquor => ShowComboText crash. no banner " + std::to_string(id)));
    }
    // A refused id must leave the counter alone, so the range check has to come before the
    // counting.
    EXPECT_EQ(ui->_comboTextCount, 0);
    EXPECT_FALSE(Active(ui->_textCombo.Get()));
    ui->ShowEvenText(4);
    EXPECT_TRUE(log.Contains("Velquor => ShowEvenText crash. no banner 4"));
    EXPECT_FALSE(Active(ui->_textEvent.Get()));
    EXPECT_FALSE(Tweens::IsTweening(BannerImage(ui->_textEvent.Get())));
}

TEST_F(UIManagerTest, StopAllAnimationHidesTheBannerMidShake) {
    TextCombo* combo = ui->_textCombo.Get();
    Image* img = BannerImage(combo);
    const Vec3 rest = img->GetTransform().LocalPosition();
    ui->ShowComboText(4);
    // Inside the hold, with the pop finished and the shake running, so the image may be off its
    // place when it is stopped.
    Seconds(0.45);
    // No frame runs after this, so hiding, ending both tweens and restoring the position all have
    // to happen within the call.
    combo->StopAllAnimation();
    EXPECT_FALSE(Active(combo));
    EXPECT_FALSE(Tweens::IsTweening(img));
    EXPECT_FALSE(Tweens::IsTweening(img->GetGameObject()));
    EXPECT_EQ(img->GetTransform().LocalPosition().x, rest.x);
    EXPECT_EQ(img->GetTransform().LocalPosition().y, rest.y);
}
