// The desktop settings through the game's own paths: the fullscreen switch and F11 as one setting,
// keys bound in the settings (a swap, the refusals, Escape, the reset) and steering a match, a
// tampered binding in the profile, everything kept across a restart, and a game controller walking
// the home screen, the settings and the pause dialog by synthesised pad events.
#include <SDL2/SDL.h>

#include "arena/fish/PlayerController.h"
#include "core/KeyBindings.h"
#include "core/UserData.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/graphic.h"
#include "shell/MenuFocus.h"
#include "shell/Popups/KeyPromptView.h"
#include "shell/Popups/PauseView.h"
#include "shell/Popups/SettingView.h"
#include "shell/WindowSettings.h"
#include "tests/shell/front_door_fixture.h"
#include "tests/support/TempFolder.h"

using engine::GamepadButton;
using engine::KeyCode;
using front_door_test::FrontDoorFixture;

namespace {

class SettingsTest : public FrontDoorFixture {
protected:
    static SettingView* Settings() { return Ui()->_settingView.Get(); }
    static KeyPromptView* Prompt() { return Ui()->_keyPromptView.Get(); }
    static engine::PreferenceStore& Prefs() { return engine::Prefs::Current(); }

    void OpenSettings() {
        Ui()->ShowSettingView();
        ASSERT_TRUE(RunUntil([] { return AtRest(Settings()); }, 2));
    }
    // A key button of the settings, then a key for the prompt it opens.
    void Rebind(int action, int slot, KeyCode key) {
        Press(Settings()->_btnKeys[action][slot].Get());
        ASSERT_TRUE(RunUntil([] { return AtRest(Prompt()); }, 2));
        Key(key);
    }
    std::string KeyLabel(int action, int slot) const { return Settings()->_lbKeys[action][slot]->GetText(); }
    void Pad(GamepadButton b) {
        engine::Input::Instance().InjectGamepadButton(0, b, true);
        Frames(1);
        engine::Input::Instance().InjectGamepadButton(0, b, false);
        Frames(1);
    }
    static MenuFocus* Focus() { return Ui()->GetGameObject()->GetComponent<MenuFocus>(); }
    static std::string FocusName() {
        engine::Selectable* s = Focus()->Focused();
        return s ? s->GetGameObject()->Name() : "none";
    }
    void F11() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        _app->HandleEvent(e);
        e.type = SDL_KEYUP;
        _app->HandleEvent(e);
        Frames(1);
    }
};

}  // namespace

TEST_F(SettingsTest, TheFullscreenSwitchAndF11AreOneSettingKeptInTheProfile) {
    BootToHome();
    OpenSettings();
    engine::Toggle* full = Settings()->_tgFullscreen.Get();
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(full->IsOn());
    EXPECT_FALSE(Prefs().HasKey(WindowSettings::P_FULLSCREEN)) << "opening writes nothing";

    full->Submit();  // the player's tap
    Frames(1);
    EXPECT_TRUE(_app->IsFullscreen());
    EXPECT_EQ(Prefs().GetInt(WindowSettings::P_FULLSCREEN, -1), 1);

    F11();
    EXPECT_FALSE(_app->IsFullscreen());
    EXPECT_FALSE(full->IsOn()) << "the open switch follows F11";
    EXPECT_EQ(Prefs().GetInt(WindowSettings::P_FULLSCREEN, -1), 0);

    // F11 with the settings closed: the switch reads it the next time it opens.
    Press(Settings()->_btnClose.Get());
    Seconds(1);
    F11();
    EXPECT_EQ(Prefs().GetInt(WindowSettings::P_FULLSCREEN, -1), 1);
    OpenSettings();
    EXPECT_TRUE(full->IsOn());
}

TEST_F(SettingsTest, KeysAreBoundSwappedRefusedAndResetInTheSettingsAndSteerTheMatch) {
    BootToHome();
    OpenSettings();
    EXPECT_EQ(KeyLabel(KeyBindings::UP, 0), "W");

    // A free key.
    Rebind(KeyBindings::UP, 0, KeyCode::I);
    EXPECT_TRUE(RunUntil([] { return !Showing(Prompt()); }, 2)) << "the prompt closes on its answer";
    EXPECT_EQ(KeyLabel(KeyBindings::UP, 0), "I");
    EXPECT_EQ(Prefs().GetString("KeyUp", ""), "I,Up Arrow");

    // Down's key: swapped over, and a toast says so.
    Rebind(KeyBindings::UP, 0, KeyCode::S);
    Frames(1);
    EXPECT_EQ(KeyLabel(KeyBindings::UP, 0), "S");
    EXPECT_EQ(KeyLabel(KeyBindings::DOWN, 0), "I");
    EXPECT_EQ(Prefs().GetString("KeyDown", ""), "I,Down Arrow");
    bool toast = false;
    for (engine::Text* t : _engine->FindObjectsOfType<engine::Text>())
        toast = toast || t->GetText() == "S moved from Down to Up; Down takes I";
    EXPECT_TRUE(toast);
    ASSERT_TRUE(RunUntil([] { return !Showing(Prompt()); }, 2));

    // Refusals keep the prompt open and say why; Escape closes it and binds nothing.
    Rebind(KeyBindings::BOOST, 1, KeyCode::F11);
    EXPECT_TRUE(AtRest(Prompt()));
    EXPECT_EQ(Prompt()->_lbHint->GetText(), "F11 is the game's own key: pick another");
    Key(KeyCode::P);
    EXPECT_EQ(Prompt()->_lbHint->GetText(), "P is the only key of Pause: pick another");
    Key(KeyCode::Escape);
    EXPECT_TRUE(RunUntil([] { return !Showing(Prompt()); }, 2));
    EXPECT_TRUE(Showing(Settings())) << "Escape closed the prompt only";
    EXPECT_EQ(KeyLabel(KeyBindings::BOOST, 1), "-");
    EXPECT_EQ(Prefs().GetString("KeyBoost", ""), "Space,");

    // The match reads the bindings: S steers up, W no longer does; Left Shift boosts; K pauses.
    Rebind(KeyBindings::BOOST, 0, KeyCode::LeftShift);
    ASSERT_TRUE(RunUntil([] { return !Showing(Prompt()); }, 2));
    Rebind(KeyBindings::PAUSE, 0, KeyCode::K);
    ASSERT_TRUE(RunUntil([] { return !Showing(Prompt()); }, 2));
    Press(Settings()->_btnClose.Get());
    Seconds(1);
    ASSERT_TRUE(PlayFromHome());
    Seconds(1);
    PlayerController* pc = PlayerController::Find();
    ASSERT_NE(pc, nullptr);
    auto& in = engine::Input::Instance();
    in.InjectKey(KeyCode::W, true);
    Frames(2);
    EXPECT_EQ(pc->JoystickInput(), engine::Vec2{});
    in.InjectKey(KeyCode::W, false);
    in.InjectKey(KeyCode::S, true);
    in.InjectKey(KeyCode::LeftShift, true);
    Frames(2);
    EXPECT_GT(pc->JoystickInput().y, 0.5f);
    EXPECT_TRUE(pc->_isBoost);
    in.InjectKey(KeyCode::S, false);
    in.InjectKey(KeyCode::LeftShift, false);
    Frames(2);
    EXPECT_FALSE(pc->_isBoost);
    Key(KeyCode::P);
    EXPECT_FALSE(Showing(Ui()->_pauseView.Get())) << "P is no pause key any more";
    Key(KeyCode::K);
    EXPECT_TRUE(Showing(Ui()->_pauseView.Get()));

    // The reset puts every default back, in the profile and in the match's stick.
    Press(Ui()->_pauseView->_btnHome.Get());
    ASSERT_TRUE(RunUntil([] { return HomeShown(); }, 5));
    Seconds(1);
    OpenSettings();
    Press(Settings()->_btnResetKeys.Get());
    EXPECT_TRUE(KeyBindings::Map().IsDefault());
    EXPECT_EQ(KeyLabel(KeyBindings::UP, 0), "W");
    EXPECT_EQ(KeyLabel(KeyBindings::PAUSE, 0), "P");
    EXPECT_EQ(Prefs().GetString("KeyUp", ""), "W,Up Arrow");
    EXPECT_EQ(Prefs().GetString("KeyPause", ""), "P,");
    const auto& steer = pc->_joystick->GetSteerKeys();
    EXPECT_EQ(steer.up, (std::vector<KeyCode>{KeyCode::W, KeyCode::Up}));
}

TEST_F(SettingsTest, ATamperedBindingFallsBackOnItsDefaultWithALogLine) {
    Prefs().SetString("KeyUp", "I,Up Arrow");  // a good one is kept
    Prefs().SetString("KeyBoost", "Banana");
    Prefs().SetInt("KeyPause", 7);  // not even text
    BootToHome();
    EXPECT_EQ(KeyBindings::SlotLabel(KeyBindings::UP, 0), "I");
    EXPECT_EQ(KeyBindings::SlotLabel(KeyBindings::BOOST, 0), "Space");
    EXPECT_EQ(KeyBindings::SlotLabel(KeyBindings::PAUSE, 0), "P");
    EXPECT_TRUE(_log.Contains(
        "Velquor => Key binding boost: \"Banana\" is unreadable (no key is called \"Banana\"), the default "
        "\"Space,\" is used"));
    EXPECT_TRUE(_log.Contains("Velquor => Key binding pause:"));
    EXPECT_EQ(Prefs().GetString("KeyBoost", ""), "Space,") << "the profile is mended";
    EXPECT_EQ(Prefs().GetString("KeyUp", ""), "I,Up Arrow");
}

TEST_F(SettingsTest, TheSettingsAndTheWindowAreKeptAcrossARestart) {
    test_support::TempFolder folder("settings");
    const auto file = folder.Path() / "profile.db";
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(file));
    BootToHome();
    OpenSettings();
    Settings()->_tgFullscreen->Submit();
    Rebind(KeyBindings::RIGHT, 1, KeyCode::L);
    ASSERT_TRUE(RunUntil([] { return !Showing(Prompt()); }, 2));
    Frames(1);
    WindowSettings::SavePlacement({900, 500, true, 30, 40});  // what the window loop keeps at the end

    // A new run: everything goes, the profile file stays.
    _audio.reset();
    _events.reset();
    _app.reset();
    _engine.reset();
    // The old run's bindings leave memory too (reset on a scratch store: the file keeps them).
    engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    KeyBindings::ResetToDefaults();
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(file));
    engine::Device::Current().Reset();
    _engine = std::make_unique<engine::Engine>(7u);
    engine::AppOptions ao;
    ao.headless = true;
    ao.pace = false;
    WindowSettings::ApplyTo(ao, {});
    EXPECT_TRUE(ao.fullscreen);
    EXPECT_EQ((engine::WindowPlacement{ao.width, ao.height, ao.hasPosition, ao.x, ao.y}),
              (engine::WindowPlacement{900, 500, true, 30, 40}));
    EXPECT_TRUE(ao.storedPlacement) << "checked against the displays before use";
    // What the command line says wins.
    engine::AppOptions given;
    given.width = 1600;
    WindowSettings::ApplyTo(given, {true, true});
    EXPECT_FALSE(given.fullscreen);
    EXPECT_EQ(given.width, 1600);
    EXPECT_FALSE(given.storedPlacement);

    _app = std::make_unique<engine::App>(*_engine, ao);
    _app->Init();
    _events = std::make_unique<engine::EventSystem>(*_engine, _app->GetRenderer());
    _audio = std::make_unique<engine::AudioSystem>(*_engine, engine::AudioBackendKind::Silent);
    BootToHome();
    OpenSettings();
    EXPECT_TRUE(Settings()->_tgFullscreen->IsOn());
    EXPECT_EQ(KeyLabel(KeyBindings::RIGHT, 1), "L");
}

TEST_F(SettingsTest, AGameControllerWalksTheHomeScreenTheSettingsAndThePause) {
    BootToHome();
    engine::Input::Instance().InjectGamepadConnected(0, true);
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(FocusName(), "BtnPlay") << "the home screen starts on play";
    EXPECT_TRUE(Focus()->HighlightVisible());
    Pad(GamepadButton::DPadLeft);
    EXPECT_NE(FocusName(), "BtnPlay");

    // The settings button, pressed by the south button.
    engine::Button* settings = nullptr;
    for (engine::Button* b : Ui()->_mainView->GetComponentsInChildren<engine::Button>())
        if (b->GetGameObject()->Name() == "BtnSetting") settings = b;
    ASSERT_NE(settings, nullptr);
    Focus()->Focus(settings);
    Pad(GamepadButton::South);
    ASSERT_TRUE(RunUntil([] { return AtRest(Settings()); }, 2));
    EXPECT_EQ(Focus()->Scope(), Settings()->GetGameObject());
    Pad(GamepadButton::DPadUp);  // shows the focus in the dialog
    ASSERT_NE(Focus()->Focused(), nullptr);
    // Up to the switches, then press the sound switch.
    for (int i = 0; i < 4 && FocusName() != "TgSound"; ++i) Pad(GamepadButton::DPadUp);
    for (int i = 0; i < 4 && FocusName() != "TgSound"; ++i) Pad(GamepadButton::DPadLeft);
    ASSERT_EQ(FocusName(), "TgSound");
    Pad(GamepadButton::South);
    EXPECT_EQ(UserData::_isEnableSound(), 0);
    // East goes back like Escape.
    Pad(GamepadButton::East);
    EXPECT_TRUE(RunUntil([] { return !Showing(Settings()); }, 2));
    EXPECT_EQ(Focus()->Scope(), Ui()->_mainView.Get());

    // In a match the pad steers (stick or d-pad) and boosts; Start pauses, and the pause dialog
    // takes the focus: south there presses the dialog's buttons and never boosts.
    ASSERT_TRUE(PlayFromHome());
    Seconds(1);
    EXPECT_EQ(Focus()->Scope(), nullptr);
    PlayerController* pc = PlayerController::Find();
    ASSERT_NE(pc, nullptr);
    auto& in = engine::Input::Instance();
    in.InjectGamepadButton(0, GamepadButton::DPadUp, true);
    in.InjectGamepadButton(0, GamepadButton::South, true);
    Frames(2);
    EXPECT_GT(pc->JoystickInput().y, 0.5f);
    EXPECT_TRUE(pc->_isBoost);
    in.InjectGamepadButton(0, GamepadButton::DPadUp, false);
    in.InjectGamepadButton(0, GamepadButton::South, false);
    Frames(2);
    EXPECT_FALSE(pc->_isBoost);
    Pad(GamepadButton::Start);
    ASSERT_TRUE(RunUntil([] { return AtRest(Ui()->_pauseView.Get()); }, 2));
    EXPECT_EQ(Focus()->Scope(), Ui()->_pauseView->GetGameObject());
    Pad(GamepadButton::South);
    EXPECT_FALSE(pc->_isBoost);
    EXPECT_NE(Focus()->Focused(), nullptr);
    Pad(GamepadButton::East);
    EXPECT_TRUE(RunUntil([] { return !Showing(Ui()->_pauseView.Get()); }, 2));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "back from the pause is resume";
}
