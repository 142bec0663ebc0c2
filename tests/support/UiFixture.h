#pragma once
// A headless game scene for dialog tests: a window-sized null device, pointer input, the UI canvas
// and the UI manager with every dialog, silent audio and an in-memory profile.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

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
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "shell/GameManager.h"
#include "shell/PopupTemplates.h"
#include "shell/UIManager.h"

namespace test_support {

class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(uint32_t seed = 3) : engine(seed) {}

    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr engine::Vec2 WINDOW{1280, 720};

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        previousRoot = engine::Resources::Current().Root();
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        engine.CreateScene("Game");
        canvas = engine::CreateCanvas("Canvas");
    }
    // The UI manager with every dialog on the canvas.
    UIManager* BuildUI() {
        ui = PopupTemplates::BuildUIManager(canvas);
        return ui;
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        GameManager::SetCurrentGameMode(Config::GAME_MODE::ARENA);
        engine::Resources::Current().SetRoot(previousRoot);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(FRAME);
    }
    void Seconds(double s) { engine.RunSeconds(s, 60.0f); }
    // Presses and releases the left button over the centre of a UI object, one frame.
    void Tap(engine::GameObject* obj) {
        ASSERT_TRUE(obj && obj->ActiveInHierarchy()) << (obj ? obj->Name() : "null") << " is not on screen";
        engine::Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        engine::Vec2 at = engine::Input::CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}, WINDOW);
        input.InjectMouseButton(engine::MouseButton::Left, true, at);
        input.InjectMouseButton(engine::MouseButton::Left, false, at);
        Frames(1);
    }

    std::filesystem::path previousRoot;
    engine::Engine engine;
    engine::Input input{engine, WINDOW};
    engine::NullRenderDevice device{WINDOW};
    engine::Renderer renderer{engine, device};
    engine::EventSystem events{engine, renderer};
    engine::AudioSystem audio{engine, engine::AudioBackendKind::Silent};
    engine::GameObject* canvas = nullptr;
    UIManager* ui = nullptr;
    engine::LogCapture log;
};

}  // namespace test_support
