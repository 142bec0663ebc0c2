// The F3 frame-time overlay over a match in a real window, from the smallest window to a wide one:
// it hides none of the HUD's plates and buttons, and its text stays readable. Without a DISPLAY the
// suite starts its own Xvfb.
#include <string>

#include "arena/ArenaManager.h"
#include "engine/platform/frame_overlay.h"
#include "progression/MatchMakingView.h"
#include "tests/support/GameWindow.h"

using engine::Rect;
using engine::Vec2;
using test_support::Picture;
using test_support::Rgb;

namespace {

class FrameOverlayWindowTest : public test_support::GameWindow {
protected:
    // An object's rect in window pixels, y down like the overlay's.
    Rect PixelRect(const engine::GameObject* obj) const {
        const Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        const Rect vp = _app->Device().Viewport();
        const Vec2 a = engine::Canvas::CanvasToPixels({r.x, r.y + r.h}, vp);
        const Vec2 b = engine::Canvas::CanvasToPixels({r.x + r.w, r.y}, vp);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

}  // namespace

TEST_P(FrameOverlayWindowTest, TheOverlayLeavesEveryHudPlateInSightAndStaysReadable) {
    BootToHome();
    Tap(Ui()->_btnPlay.Get());
    ASSERT_TRUE(RunUntil(
        [] {
            ArenaManager* arena = ArenaManager::Find();
            return arena && arena->_isPlaying && !Ui()->_matchMakingView->IsHandingOver();
        },
        10));
    Seconds(1);
    engine::FrameOverlay* overlay = _app->Overlay();
    ASSERT_NE(overlay, nullptr);
    overlay->SetVisible(true);
    Seconds(0.6);  // a half-second window of figures
    const auto pic = Shot("frame_overlay");
    ASSERT_TRUE(pic->Ok());
    const Rect panel = overlay->Panel();
    ASSERT_EQ(overlay->Lines().size(), 3u);

    // Every plate and button of the match HUD, the stick's base and the boost bar included.
    int plates = 0;
    for (const char* name :
         {"KillPlate", "TimerPlate", "PauseButton", "LeaderBoard", "BoostButton", "BoostBarBack", "Base"}) {
        SCOPED_TRACE(name);
        const engine::GameObject* plate = nullptr;
        for (engine::RectTransform* rt : _engine->FindObjectsOfType<engine::RectTransform>())
            if (rt->GetGameObject()->Name() == name) plate = rt->GetGameObject();
        ASSERT_NE(plate, nullptr);
        ++plates;
        const Rect r = PixelRect(plate);
        EXPECT_FALSE(Overlap(panel, r))
            << "overlay " << panel.x << "," << panel.y << " " << panel.w << "x" << panel.h << " over " << r.x
            << "," << r.y << " " << r.w << "x" << r.h;
    }
    EXPECT_EQ(plates, 7);

    // Inside the picture, and readable: text of at least ten pixels, light letters on the dark backing.
    const Rect vp = _app->Device().Viewport();
    EXPECT_GE(panel.x, vp.x);
    EXPECT_LE(panel.x + panel.w, vp.x + vp.w);
    EXPECT_LE(panel.y + panel.h, vp.y + vp.h);
    EXPECT_GE(overlay->TextPixels(), engine::FrameOverlay::MIN_TEXT);
    int light = 0, dark = 0;
    for (float y = panel.y + 2; y < panel.y + panel.h - 2; y += 1)
        for (float x = panel.x + 2; x < panel.x + panel.w - 2; x += 2) {
            const Rgb c = pic->At({x, y});
            if (c.r > 200 && c.g > 200 && c.b > 90) ++light;
            if (test_support::Brightness(c) < 0.35) ++dark;
        }
    EXPECT_GT(light, 40) << "the figures' letters";
    EXPECT_GT(dark, light) << "on a dark backing";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FrameOverlayWindowTest,
                         ::testing::Values(Vec2{320, 180}, Vec2{640, 360}, Vec2{1280, 720}, Vec2{2560, 1080}),
                         test_support::WindowSizeName);
