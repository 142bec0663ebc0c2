// The settings dialog in a real window under X, read back pixel by pixel at a small and an
// ultra-wide size: the four switches and the twelve key buttons sit inside the panel, their faces
// show, the key names are white on blue; and the game keeps its window in the profile, where a
// kept place off every display is dropped for a centred window.
// Without a DISPLAY the suite starts its own Xvfb; BLADEFIN_SHOTS=dir keeps the pictures.
#include <string>

#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "shell/MenuFocus.h"
#include "shell/Popups/SettingView.h"
#include "shell/WindowSettings.h"
#include "tests/shell/front_door_fixture.h"
#include "tests/support/Command.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TempFolder.h"

using engine::Rect;
using engine::Vec2;
using test_support::Picture;
using test_support::Rgb;

namespace {

bool Blue(Rgb c) {
    return c.b > 150 && c.b > c.r + 60;
}
bool White(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

// The game headless from its boot scene, its window swapped for a real one.
class SettingsWindowTest : public test_support::DisplayFixture<front_door_test::FrontDoorFixture>,
                           public ::testing::WithParamInterface<Vec2> {
protected:
    void Open(const engine::AppOptions& o) { test_support::OpenWindow(*_engine, o, _app, _events); }
    Vec2 Pixel(engine::GameObject* obj, Vec2 at01) const {
        return test_support::PixelOf(obj, at01, _app->Device().Viewport());
    }
    // The whiteness of the brightest pixel on the middle line of an object.
    bool WhiteAcross(const Picture& pic, engine::GameObject* obj) const {
        for (float t = 0.2f; t <= 0.8f; t += 0.01f)
            for (float v = 0.35f; v <= 0.65f; v += 0.05f)
                if (White(pic.At(Pixel(obj, {t, v})))) return true;
        return false;
    }
};

}  // namespace

TEST_P(SettingsWindowTest, EverySwitchAndKeyButtonShowsInsideThePanel) {
    const engine::AppOptions o = test_support::WindowOptions(GetParam());
    Open(o);
    BootToHome();
    Ui()->ShowSettingView();
    Seconds(1);
    SettingView* view = Ui()->_settingView.Get();
    ASSERT_TRUE(AtRest(view));
    const std::string shot =
        ShotPath("settings_" + std::to_string(o.width) + "x" + std::to_string(o.height) + ".png");
    ASSERT_TRUE(_app->Screenshot(shot));
    Picture pic(shot);
    ASSERT_TRUE(pic.Ok());

    engine::GameObject* panel = view->_panel->GetGameObject();
    const Rect inside = panel->GetComponent<engine::RectTransform>()->CanvasRect();
    auto within = [&](engine::GameObject* obj) {
        const Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        return r.x >= inside.x && r.y >= inside.y && r.x + r.w <= inside.x + inside.w &&
               r.y + r.h <= inside.y + inside.h;
    };
    // The switches: blue faces while nothing is muted and the window is windowed.
    for (engine::Toggle* t :
         {view->_tgMusic.Get(), view->_tgSound.Get(), view->_tgVibrate.Get(), view->_tgFullscreen.Get()}) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->GetGameObject()->Name());
        EXPECT_TRUE(within(t->GetGameObject()));
        EXPECT_TRUE(Blue(pic.At(Pixel(t->GetGameObject(), {0.5f, 0.12f})))) << "the face's lower rim";
    }
    // The key buttons: blue plates with their key names in white.
    for (int a = 0; a < KeyBindings::COUNT; ++a)
        for (int s = 0; s < KeyBindings::SLOTS; ++s) {
            engine::Button* b = view->_btnKeys[a][s].Get();
            ASSERT_NE(b, nullptr);
            SCOPED_TRACE(b->GetGameObject()->Name());
            EXPECT_TRUE(within(b->GetGameObject()));
            EXPECT_TRUE(Blue(pic.At(Pixel(b->GetGameObject(), {0.06f, 0.5f})))) << "the plate's left end";
            if (KeyBindings::Map().KeysOf(a)[s] != engine::KeyCode::Unknown) {
                EXPECT_TRUE(WhiteAcross(pic, view->_lbKeys[a][s]->GetGameObject())) << "the key name";
            }
        }
    EXPECT_TRUE(within(view->_btnResetKeys->GetGameObject()));

    // A pad shows its focus as a yellow frame round the control.
    engine::Input::Instance().InjectGamepadButton(0, engine::GamepadButton::DPadUp, true);
    Frames(2);
    engine::Selectable* focused = Ui()->GetGameObject()->GetComponent<MenuFocus>()->Focused();
    ASSERT_NE(focused, nullptr);
    const std::string focusShot =
        ShotPath("settings_focus_" + std::to_string(o.width) + "x" + std::to_string(o.height) + ".png");
    ASSERT_TRUE(_app->Screenshot(focusShot));
    Picture framed(focusShot);
    const Rect r = focused->GetGameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
    const float out = engine::FocusNavigator::FRAME_GAP + engine::FocusNavigator::FRAME_WIDTH * 0.5f;
    const Vec2 top =
        engine::Canvas::CanvasToPixels({r.x + r.w * 0.5f, r.y + r.h + out}, _app->Device().Viewport());
    const Rgb c = framed.At(top);
    EXPECT_TRUE(c.r > 200 && c.g > 170 && c.b < 120)
        << "the frame above the control: " << c.r << "," << c.g << "," << c.b;

    // The key prompt over the settings.
    Ui()->ShowKeyPromptView(KeyBindings::BOOST, 1);
    Seconds(1);
    ASSERT_TRUE(_app->Screenshot(
        ShotPath("key_prompt_" + std::to_string(o.width) + "x" + std::to_string(o.height) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SettingsWindowTest, ::testing::Values(Vec2{640, 360}, Vec2{2560, 1080}),
                         test_support::WindowSizeName);

using KeptWindowTest = SettingsWindowTest;

TEST_F(KeptWindowTest, AKeptPlaceOffEveryDisplayOpensCentredAndSaysSo) {
    engine::AppOptions o;
    o.width = 800;
    o.height = 450;
    o.hasPosition = true;
    o.x = -40000;
    o.y = 30000;
    o.storedPlacement = true;
    Open(o);
    Frames(2);
    EXPECT_TRUE(_log.Contains("is off every display"));
    const engine::WindowPlacement now = _app->WindowedPlacement();
    EXPECT_EQ(now.width, 800);
    EXPECT_GE(now.x, 0);
    EXPECT_GE(now.y, 0);
    EXPECT_LT(now.x, 1920);
}

TEST_F(KeptWindowTest, TheGameKeepsItsWindowInTheProfileAndDropsAPlaceOffEveryDisplay) {
    test_support::TempFolder folder("window");
    const std::string profile = (folder.Path() / "profile.db").string();
    const std::string game = std::string(BLADEFIN_BINARY) + " --profile " + profile + " --frames 12";
    test_support::CommandOutput(game + " --width 900 --height 500 --quiet 2>/dev/null");
    {
        engine::SqlitePreferenceStore kept(profile);
        EXPECT_EQ(kept.GetInt(WindowSettings::P_WIDTH, 0), 900);
        EXPECT_EQ(kept.GetInt(WindowSettings::P_HEIGHT, 0), 500);
        EXPECT_EQ(kept.GetInt(WindowSettings::P_FULLSCREEN, -1), 0);
        EXPECT_TRUE(kept.HasKey(WindowSettings::P_X));
        kept.SetInt(WindowSettings::P_X, -90000);  // the monitor it was on is gone
    }
    // The next start goes by the profile, drops the place and says so; the window it opened is kept.
    const std::string out = test_support::CommandOutput(game + " 2>&1");
    EXPECT_NE(out.find("is off every display; it opens centred"), std::string::npos) << out;
    engine::SqlitePreferenceStore kept(profile);
    EXPECT_EQ(kept.GetInt(WindowSettings::P_WIDTH, 0), 900);
    EXPECT_GT(kept.GetInt(WindowSettings::P_X, -90000), -1000);
}
