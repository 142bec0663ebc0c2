// The settings dialog in a real window under X, read back pixel by pixel at a small and an
// ultra-wide size: the four switches and the twelve key buttons sit inside the panel, their faces
// show, the key names are white on blue; and the game keeps its window in the profile, where a
// kept place off every display is dropped for a centred window.
// Without a DISPLAY the suite starts its own Xvfb.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/virtual_display.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "shell/MenuFocus.h"
#include "shell/Popups/SettingView.h"
#include "shell/WindowSettings.h"
#include "tests/shell/front_door_fixture.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using engine::Rect;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r = -1, g = -1, b = -1;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            _s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (_s) SDL_FreeSurface(_s);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Ok() const { return _s != nullptr; }
    Rgb At(Vec2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (!_s || x < 0 || y < 0 || x >= _s->w || y >= _s->h) return {};
        const Uint8* px = static_cast<const Uint8*>(_s->pixels) + y * _s->pitch + x * 4;
        return {px[0], px[1], px[2]};
    }

private:
    SDL_Surface* _s = nullptr;
};

bool Blue(Rgb c) {
    return c.b > 150 && c.b > c.r + 60;
}
bool White(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

class SettingsWindowTest : public front_door_test::FrontDoorFixture,
                           public ::testing::WithParamInterface<Vec2> {
protected:
    static void SetUpTestSuite() { _why = engine::VirtualDisplay::Ensure(); }
    static void TearDownTestSuite() { engine::VirtualDisplay::Stop(); }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // X and the GL driver keep small allocations for the life of the process
#endif
        if (!_why.empty()) GTEST_SKIP() << "no display: " << _why;
        FrontDoorFixture::SetUp();
        _shot = (fs::temp_directory_path() / ("bladefin_settings_" + std::to_string(::getpid()) + ".png"))
                    .string();
    }
    void TearDown() override {
        if (!_why.empty()) return;
        std::error_code ec;
        fs::remove(_shot, ec);
        FrontDoorFixture::TearDown();
    }
    // The headless window of the fixture swapped for a real one.
    void Open(engine::AppOptions o) {
        _events.reset();
        _app.reset();
        o.fixedStep = true;
        o.pace = false;
        _app = std::make_unique<engine::App>(*_engine, o);
        ASSERT_TRUE(_app->Init());
        _events = std::make_unique<engine::EventSystem>(*_engine, _app->GetRenderer());
    }
    Vec2 Pixel(engine::GameObject* obj, Vec2 at01) const {
        const Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        return engine::Canvas::CanvasToPixels({r.x + r.w * at01.x, r.y + r.h * at01.y},
                                              _app->Device().Viewport());
    }
    // The whiteness of the brightest pixel on the middle line of an object.
    bool WhiteAcross(const Picture& pic, engine::GameObject* obj) const {
        for (float t = 0.2f; t <= 0.8f; t += 0.01f)
            for (float v = 0.35f; v <= 0.65f; v += 0.05f)
                if (White(pic.At(Pixel(obj, {t, v})))) return true;
        return false;
    }
    void Keep(const std::string& name) const {
        if (const char* dir = std::getenv("BLADEFIN_SHOT_DIR"); dir && *dir) {
            std::error_code ec;
            fs::copy_file(_shot, fs::path(dir) / name, fs::copy_options::overwrite_existing, ec);
        }
    }

    static inline std::string _why;
    std::string _shot;
};

}  // namespace

TEST_P(SettingsWindowTest, EverySwitchAndKeyButtonShowsInsideThePanel) {
    const Vec2 size = GetParam();
    engine::AppOptions o;
    o.width = static_cast<int>(size.x);
    o.height = static_cast<int>(size.y);
    Open(o);
    BootToHome();
    Ui()->ShowSettingView();
    Seconds(1);
    SettingView* view = Ui()->_settingView.Get();
    ASSERT_TRUE(AtRest(view));
    ASSERT_TRUE(_app->Screenshot(_shot));
    Keep("settings_" + std::to_string(o.width) + "x" + std::to_string(o.height) + ".png");
    Picture pic(_shot);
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
    ASSERT_TRUE(_app->Screenshot(_shot));
    Keep("settings_focus_" + std::to_string(o.width) + "x" + std::to_string(o.height) + ".png");
    Picture framed(_shot);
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
    ASSERT_TRUE(_app->Screenshot(_shot));
    Keep("key_prompt_" + std::to_string(o.width) + "x" + std::to_string(o.height) + ".png");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SettingsWindowTest, ::testing::Values(Vec2{640, 360}, Vec2{2560, 1080}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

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
