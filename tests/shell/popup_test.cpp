// The dialog base: its two openings, two closings, the click gate and the four states, driven
// through the real templates and, for the close button, through real pointer taps.
#include "shell/Popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "challenge/StageCompleteView.h"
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
#include "engine/tween/tween.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "shell/PopupTemplates.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/RatingView.h"
#include "shell/Popups/SettingView.h"
#include "shell/UIManager.h"
#include "tests/support/UiFixture.h"

using namespace engine;

namespace {

// Taps are converted from canvas units to this window size before they are injected, so it has to
// agree with the window the fixture sets up, or they miss the button.
constexpr Vec2 WINDOW{1280, 720};

// A headless game scene: window-sized null device, pointer input, the UI canvas and the UI manager
// with every dialog, silent audio and an in-memory profile.
class PopupTest : public test_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BuildUI();
        Frames(1);
    }
    // Presses and releases over the close button's centre, one frame.
    void TapClose(Popup* p) {
        // A fatal assertion returns from this helper only. The calling test carries on, so later
        // failures in it may follow from a missing close button.
        ASSERT_TRUE(p->_btnClose);
        Rect r = p->_btnClose->GetComponent<RectTransform>()->CanvasRect();
        // The button's rectangle is in canvas units while injected input is in window pixels. The
        // centre is therefore taken on the canvas (x + w / 2, y + h / 2) and converted afterwards.
        Vec2 at = Input::CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}, WINDOW);
        // Press and release are both injected before the single frame runs, so that one frame has
        // to handle a complete click.
        input.InjectMouseButton(MouseButton::Left, true, at);
        input.InjectMouseButton(MouseButton::Left, false, at);
        Frames(1);
    }
    // The play history keeps growing, so a test that wants the sounds of one action clears it just
    // before that action.
    size_t ButtonSounds() {
        size_t n = 0;
        for (const auto& p : audio.Silent()->History()) n += p.clip == "button";
        return n;
    }
    static float PanelScale(const Popup* p) { return p->_panel->GetTransform().LocalScale().x; }
    static bool Active(const Popup* p) { return p->GetGameObject()->ActiveSelf(); }
};

}  // namespace

// Both openings go through the same checks: gate shut at once, first frame near the starting look,
// still shut half way, then fully settled. The timing of each row comes from the dialog's own
// duration constant.
TEST_F(PopupTest, BothOpeningsSettleFullyOpenAndClickable) {
    struct Case {
        const char* what;
        void (*show)(UIManager*);
        Popup* (*dialog)(UIManager*);
        float duration;
        bool pops;  // scale pop from 0 (panel opaque at once) rather than zoom down from 1.5
    };
    // The explicit Popup* return type is needed: without it each lambda would return its own
    // dialog class, and it could not convert to the function pointer type of the table.
    const Case cases[] = {
        {"scale pop", [](UIManager* m) { m->ShowRatingView(); },
         [](UIManager* m) -> Popup* { return m->_ratingView.Get(); }, Popup::SHOW_DURATION, true},
        {"zoom and fade", [](UIManager* m) { m->ShowSettingView(); },
         [](UIManager* m) -> Popup* { return m->_settingView.Get(); }, Popup::FADE_IN_DURATION, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Popup* p = c.dialog(ui);
        ASSERT_NE(p, nullptr);
        c.show(ui);
        EXPECT_TRUE(Active(p));
        EXPECT_FALSE(p->_isAllowClick) << "opening";
        // After one frame the animation must have left its starting value without getting far,
        // which is what the loose bounds below test. A panel that jumped straight to scale 1 would
        // fail in both rows.
        Frames(1);
        if (c.pops) {
            EXPECT_GT(PanelScale(p), 0.0f);
            EXPECT_LT(PanelScale(p), 0.5f);
            EXPECT_FLOAT_EQ(p->_panel->GetAlpha(), 1.0f) << "the pop shows the panel at once";
        } else {
            EXPECT_GT(PanelScale(p), 1.3f);
            EXPECT_LT(PanelScale(p), Popup::ZOOM_SCALE);
            EXPECT_LT(p->_panel->GetAlpha(), 0.3f);
        }
        Seconds(c.duration * 0.5);
        EXPECT_FALSE(p->_isAllowClick) << "still opening half way";
        // Together with the first half this covers the full duration. The two extra frames absorb
        // the rounding of the frame steps, so the last animation step has surely run.
        Seconds(c.duration * 0.5 + 2 * FRAME);
        EXPECT_TRUE(p->_isAllowClick) << "open";
        EXPECT_FLOAT_EQ(PanelScale(p), 1.0f);
        EXPECT_FLOAT_EQ(p->_panel->GetAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(p->_mask->GetAlpha(), Popup::DEFAULT_TARGET_ALPHA);
        // The last child of a parent is drawn over its siblings. The first row's dialog is left
        // open on purpose or not, and either way the second one has to move to the end of the list
        // to pass.
        EXPECT_EQ(p->GetGameObject()->Parent()->Children().back(), p->GetGameObject()) << "drawn on top";
    }
}

// The close is tried by a real tap and by calling the handler directly, since both ways have to
// respect the shut gate.
TEST_F(PopupTest, CloseWhileOpeningDoesNothing) {
    Popup* p = ui->_ratingView.Get();
    ui->ShowRatingView();
    Seconds(0.1);
    TapClose(p);
    p->OnClickHide();
    EXPECT_FALSE(p->_isAllowClick);
    // This wait is longer than a whole opening followed by a whole closing. Had either attempt
    // been remembered and run later, the dialog would be hidden by now.
    Seconds(Popup::SHOW_DURATION + Popup::CLOSE_DURATION + 0.2);
    EXPECT_TRUE(Active(p)) << "the taps during the opening were ignored";
    EXPECT_TRUE(p->_isAllowClick);
    EXPECT_FLOAT_EQ(PanelScale(p), 1.0f);
}

TEST_F(PopupTest, TwoTapsWhileOpenCloseOnce) {
    struct Case {
        const char* what;
        void (*show)(UIManager*);
        Popup* (*dialog)(UIManager*);
        size_t sounds;  // the settings close plays the button sound; the base close plays none
    };
    const Case cases[] = {
        {"base shrink", [](UIManager* m) { m->ShowRatingView(); },
         [](UIManager* m) -> Popup* { return m->_ratingView.Get(); }, 0},
        {"fade out with sound", [](UIManager* m) { m->ShowSettingView(); },
         [](UIManager* m) -> Popup* { return m->_settingView.Get(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Popup* p = c.dialog(ui);
        c.show(ui);
        Seconds(0.5);
        ASSERT_TRUE(p->_isAllowClick);
        // Drops whatever was played while opening, so that only sounds from the two taps are
        // counted.
        audio.Silent()->ClearHistory();
        TapClose(p);
        EXPECT_FALSE(p->_isAllowClick) << "closing";
        // This tap comes one frame after the first, while the dialog is still active. For the
        // settings row a count of 1 rather than 2 shows that the handler did not run again; the
        // silent base close relies on the second showing further down.
        TapClose(p);
        EXPECT_EQ(ButtonSounds(), c.sounds) << "the second tap was ignored";
        EXPECT_TRUE(Active(p)) << "still closing";
        // Steps frame by frame and stops on the very frame the dialog hides, with 60 frames as the
        // limit. Stopping there matters: a second closing started by the later tap would still be
        // pending when the dialog is shown again.
        for (int i = 0; i < 60 && Active(p); ++i) Frames(1);
        EXPECT_FALSE(Active(p));
        EXPECT_TRUE(p->_isAllowClick) << "hidden and clickable again";
        EXPECT_FLOAT_EQ(p->_mask->GetAlpha(), 0.0f);
        // Shown again at once: no second closing is left to hide it.
        c.show(ui);
        Seconds(0.5);
        EXPECT_TRUE(Active(p));
        EXPECT_TRUE(p->_isAllowClick);
        // Hides the dialog directly, with no closing animation, so that it does not cover the next
        // row's dialog.
        p->GetGameObject()->SetActive(false);
    }
}

// A show request during a closing neither cancels nor restarts it. The dialog becomes active, the
// old closing still ends by hiding it, and the gate is open again afterwards.
TEST_F(PopupTest, ShowingWhileClosingLeavesItHidden) {
    Popup* p = ui->_settingView.Get();
    ui->ShowSettingView();
    Seconds(0.5);
    p->OnClickHide();
    Seconds(0.1);
    ui->ShowSettingView();
    EXPECT_TRUE(Active(p)) << "the show operation still activates it";
    // The closing started 0.1 s earlier, so this wait ends 0.1 s after it is due to finish.
    Seconds(Popup::CLOSE_DURATION);
    EXPECT_FALSE(Active(p)) << "the pending closing hid it";
    EXPECT_TRUE(p->_isAllowClick);
    // An opening that had merely been postponed would bring the dialog back during this extra
    // second.
    Seconds(1);
    EXPECT_FALSE(Active(p));
    // Nothing is left half done: the next showing opens normally.
    ui->ShowSettingView();
    Seconds(0.5);
    EXPECT_TRUE(Active(p));
    EXPECT_TRUE(p->_isAllowClick);
    EXPECT_FLOAT_EQ(PanelScale(p), 1.0f);
}

// Opening runs on real time and closing on game time. With the time scale at 0 the dialog can
// therefore open over a frozen game, but its closing makes no progress until time flows again.
TEST_F(PopupTest, OpensAtTimeScaleZeroAndItsCloseWaitsForTime) {
    StageCompleteView* p = ui->_stageCompleteView.Get();
    Time::SetTimeScale(0);
    ui->ShowStageCompleteView();
    Seconds(0.5);
    EXPECT_TRUE(p->_isAllowClick) << "opened on real time";
    EXPECT_FLOAT_EQ(PanelScale(p), 1.0f);
    EXPECT_FLOAT_EQ(p->_mask->GetAlpha(), Popup::DEFAULT_TARGET_ALPHA);
    p->OnClickHide();
    Seconds(2);
    EXPECT_TRUE(Active(p)) << "the closing waits for game time";
    EXPECT_FALSE(p->_isAllowClick);
    // The panel is still at full size after two real seconds, so the closing has not advanced at
    // all, rather than just failing to hide the dialog.
    EXPECT_FLOAT_EQ(PanelScale(p), 1.0f);
    Time::SetTimeScale(1);
    // None of the closing was used up while time stood still, so its whole duration is needed
    // here, plus a small margin.
    Seconds(Popup::CLOSE_DURATION + 0.05);
    EXPECT_FALSE(Active(p));
    EXPECT_TRUE(p->_isAllowClick);
}

// The time scale has to be back at 1 by the time the tap is handled. The closing runs on game
// time, so otherwise the pause dialog would stay on screen with its gate shut.
TEST_F(PopupTest, PauseCloseGivesTheMatchItsTimeBackAndFinishes) {
    PauseView* p = ui->_pauseView.Get();
    Time::SetTimeScale(0);
    ui->ShowPauseView();
    Seconds(0.5);
    audio.Silent()->ClearHistory();
    TapClose(p);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(ButtonSounds(), 1u);
    Seconds(Popup::CLOSE_DURATION + 0.05);
    EXPECT_FALSE(Active(p));
}

// Both closings are called directly on the same dialog, so only the closing differs: one shrinks
// the panel to 0, the other enlarges it to ZOOM_SCALE.
TEST_F(PopupTest, ClosingsHideBeforeTheirCallbackAndRunItOnce) {
    struct Case {
        const char* what;
        bool zoom;
        float endScale;
    };
    for (const Case& c : {Case{"OnHide", false, 0.0f}, Case{"OnFadeOut", true, Popup::ZOOM_SCALE}}) {
        SCOPED_TRACE(c.what);
        Popup* p = ui->_ratingView.Get();
        ui->ShowRatingView();
        Seconds(0.5);
        int calls = 0;
        bool hiddenFirst = false, clickableFirst = false;
        // The callback records the state at the moment it is called, since checking afterwards
        // could not show the order. It captures locals by reference, so it must run before this
        // loop pass ends.
        auto cb = [&] {
            ++calls;
            hiddenFirst = !Active(p);
            clickableFirst = p->_isAllowClick;
        };
        if (c.zoom)
            p->OnFadeOut(cb);
        else
            p->OnHide(cb);
        EXPECT_FALSE(p->_isAllowClick);
        Seconds(Popup::CLOSE_DURATION * 0.5);
        EXPECT_EQ(calls, 0);
        Seconds(Popup::CLOSE_DURATION * 0.5 + 0.05);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(hiddenFirst);
        EXPECT_TRUE(clickableFirst);
        // The panel keeps its end scale while hidden. The second pass thus opens from a panel left
        // at 0 and still has to settle properly.
        EXPECT_NEAR(PanelScale(p), c.endScale, 1e-4f);
        EXPECT_FLOAT_EQ(p->_mask->GetAlpha(), 0.0f);
        // An additional second in which a repeated callback would raise the count to 2.
        Seconds(1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(PopupTest, ResetGivesTheClosedLookWithoutHiding) {
    Popup* p = ui->_settingView.Get();
    ui->ShowSettingView();
    Seconds(0.5);
    Transform& t = p->GetTransform();
    // Position, scale and anchors are all moved away from their closed values first, so that each
    // check after Reset can fail if its value is not restored.
    t.SetLocalPosition({40, -25, 0});
    t.SetLocalScale({2, 2, 1});
    p->_rectTransform->SetAnchors({0.2f, 0.2f}, {0.4f, 0.4f});
    // Taken before Reset because only the alpha may change; a reset that assigned a whole new
    // colour could alter the blue channel.
    const Color maskColor = p->_mask->GetColor();
    p->Reset();
    EXPECT_TRUE(Active(p));
    EXPECT_FLOAT_EQ(p->_mask->GetAlpha(), 0.0f);
    EXPECT_EQ(p->_mask->GetColor().b, maskColor.b) << "the mask keeps its colour";
    EXPECT_FLOAT_EQ(p->_panel->GetAlpha(), 0.0f);
    // The panel shrinks to 0 while the dialog's own transform, checked next, returns to scale 1.
    // They are two separate scales.
    EXPECT_FLOAT_EQ(PanelScale(p), 0.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 0.0f);
    Rect r = p->_rectTransform->CanvasRect();
    // The anchors set above cover only a fifth of the parent in each direction, so reaching the
    // full reference size proves they were stretched out again.
    EXPECT_FLOAT_EQ(r.w, Canvas::REFERENCE_WIDTH);
    EXPECT_FLOAT_EQ(r.h, Canvas::REFERENCE_HEIGHT);
}

// The dialog is destroyed while its closing is still pending. The callback must not fire later,
// and the manager's handle must read as empty. The raw pointer p is not used after the
// destruction.
TEST_F(PopupTest, ADestroyedDialogDropsItsPendingClose) {
    Popup* p = ui->_ratingView.Get();
    ui->ShowRatingView();
    Seconds(0.5);
    int calls = 0;
    p->OnHide([&] { ++calls; });
    Destroy(p->GetGameObject());
    Seconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ui->_ratingView);
}
