#pragma once
// The whole game headless, from its boot scene: a fresh engine with a fixed seed, an in-memory
// profile, the null renderer, silent audio. Tests boot it, tick frames of 1/60 s and press the real
// buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/ArenaManager.h"
#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "progression/MatchMakingView.h"
#include "shell/GameManager.h"
#include "shell/Popup.h"
#include "shell/Scenes.h"
#include "shell/UIManager.h"

namespace front_door_test {

constexpr float FRAME = 1.0f / 60.0f;

class FrontDoorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        // A returning player: the loading screen lands on the home screen (the tutorial's tests
        // start from a first run).
        UserData::_tutorialIndex(1);
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        engine::Device::Current().Reset();
        _engine = std::make_unique<engine::Engine>(7u);
        engine::AppOptions ao;
        ao.headless = true;
        ao.pace = false;
        _app = std::make_unique<engine::App>(*_engine, ao);
        _app->Init();
        _events = std::make_unique<engine::EventSystem>(*_engine, _app->GetRenderer());
        _audio = std::make_unique<engine::AudioSystem>(*_engine, engine::AudioBackendKind::Silent);
    }

    void TearDown() override {
        engine::Time::SetTimeScale(1);
        _audio.reset();
        _events.reset();
        _app.reset();
        _engine.reset();
        engine::Device::Current().Reset();
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
    }

    // The boot scene with the real game scene (or the given builder), the loading screen unless
    // told otherwise.
    GameManager* Boot(bool loadingScreen = true, std::function<bool()> builder = {}) {
        BootOptions boot;
        boot.loadingScreen = loadingScreen;
        boot.buildGameScene = builder ? std::move(builder) : [this] {
            BuildGameScene(*_engine, ArenaSceneOptions{});
            return true;
        };
        _game = BuildBootScene(*_engine, std::move(boot));
        return _game;
    }
    // Boots and runs until the home screen is up and at rest.
    void BootToHome() {
        Boot();
        RunUntil([this] { return HomeShown(); }, 10);
        Frames(30);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) _engine->Tick(FRAME);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Ticks until the condition holds (true) or the time runs out (false).
    bool RunUntil(const std::function<bool()>& condition, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (condition()) return true;
            _engine->Tick(FRAME);
        }
        return condition();
    }

    static UIManager* Ui() { return UIManager::Find(); }
    static ArenaManager* Arena() { return ArenaManager::Find(); }
    static bool HomeShown() {
        UIManager* ui = Ui();
        return ui && ui->_mainView && ui->_mainView->ActiveInHierarchy();
    }
    static bool Showing(const Popup* p) { return p && p->GetGameObject()->ActiveSelf(); }
    static bool AtRest(const Popup* p) { return Showing(p) && p->_isAllowClick; }
    static void Press(engine::GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        auto* b = obj->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << obj->Name();
        b->Click();
    }
    static void Press(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        b->Click();
    }
    void Key(engine::KeyCode key) {
        engine::Input::Instance().InjectKey(key, true);
        Frames(1);
        engine::Input::Instance().InjectKey(key, false);
        Frames(1);
    }
    // A match started by the home screen's play button; true once the arena took over.
    bool PlayFromHome() {
        Press(Ui()->_btnPlay.Get());
        return RunUntil([] { return MatchRunning(); }, 5);
    }
    static bool MatchRunning() {
        ArenaManager* arena = Arena();
        UIManager* ui = Ui();
        return arena && arena->_isPlaying && ui && ui->_matchMakingView &&
               !ui->_matchMakingView->IsHandingOver();
    }

    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::App> _app;
    std::unique_ptr<engine::EventSystem> _events;
    std::unique_ptr<engine::AudioSystem> _audio;
    GameManager* _game = nullptr;
    engine::LogCapture _log;
};

}  // namespace front_door_test
