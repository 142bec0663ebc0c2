#pragma once
// The whole game in a real window under X, booted as main boots it (the boot scene, the game scene
// and the platform services), for screen tests that read the window back pixel by pixel. Frames
// run through the window's own loop at a fixed step; taps go in as SDL mouse events. Without a
// DISPLAY the suite starts its own Xvfb; with BLADEFIN_SHOTS set to a folder the screenshots are
// kept there.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/platform/app.h"
#include "engine/platform/virtual_display.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "services/ServicesScene.h"
#include "services/local/ServiceSettings.h"
#include "shell/GameManager.h"
#include "shell/Popup.h"
#include "shell/Scenes.h"
#include "shell/UIManager.h"
#include "tests/support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace test_support {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Perceived brightness, 0 to 1.
inline double Brightness(Rgb c) {
    return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0;
}

inline int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A PNG read back into memory.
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
    int Width() const { return _s ? _s->w : 0; }
    int Height() const { return _s ? _s->h : 0; }
    // {-1, -1, -1} outside the picture.
    Rgb At(engine::Vec2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (!_s || x < 0 || y < 0 || x >= _s->w || y >= _s->h) return {-1, -1, -1};
        const Uint8* px = static_cast<const Uint8*>(_s->pixels) + y * _s->pitch + x * 4;
        return {px[0], px[1], px[2]};
    }

private:
    SDL_Surface* _s = nullptr;
};

// "1280x720": the name of a window size among a suite's parameters.
inline std::string WindowSizeName(const ::testing::TestParamInfo<engine::Vec2>& info) {
    std::string name = std::to_string(static_cast<int>(info.param.x));
    name += "x";
    name += std::to_string(static_cast<int>(info.param.y));
    return name;
}

class GameWindow : public ::testing::TestWithParam<engine::Vec2> {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    static void SetUpTestSuite() { _why = engine::VirtualDisplay::Ensure(); }
    static void TearDownTestSuite() { engine::VirtualDisplay::Stop(); }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // X and the GL driver keep small allocations for the life of the process.
        __lsan_disable();
#endif
        if (!_why.empty()) GTEST_SKIP() << "no display: " << _why;
        engine::Log::SetQuiet(true);
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        UserData::_tutorialIndex(1);  // a returning player: the loading screen lands home
        _previousRoot = engine::Resources::Current().Root();
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        engine::Device::Current().Reset();
        ServiceSettings::Install(Settings());
        _engine = std::make_unique<engine::Engine>(7u);
        engine::AppOptions o;
        o.width = static_cast<int>(GetParam().x);
        o.height = static_cast<int>(GetParam().y);
        o.fixedStep = true;
        o.pace = false;
        _app = std::make_unique<engine::App>(*_engine, o);
        ASSERT_TRUE(_app->Init());
        _events = std::make_unique<engine::EventSystem>(*_engine, _app->GetRenderer());
        _audio = std::make_unique<engine::AudioSystem>(*_engine, engine::AudioBackendKind::Silent);
    }
    void TearDown() override {
        if (!_why.empty()) return;
        engine::Time::SetTimeScale(1);
        _audio.reset();
        _events.reset();
        _app.reset();
        _engine.reset();
        ServiceSettings::Install({});
        engine::Device::Current().Reset();
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Resources::Current().SetRoot(_previousRoot);
    }

    // The services answer within a few frames, ads and fetches alike.
    static ServiceSettings Settings() {
        ServiceSettings s;
        s.sdkInitDelay = 0.1f;
        s.adLoadDelay = 0.2f;
        s.adShowDelay = 0.1f;
        s.bannerDelay = 0.2f;
        s.dependencyCheckDelay = 0.1f;
        s.fetchDelay = 0.3f;
        s.activateDelay = 0.1f;
        s.signInDelay = 0.3f;
        s.interstitialSeconds = 2;
        s.rewardedSeconds = 3;
        s.remoteConfigPath =
            (std::filesystem::path(BLADEFIN_CONTENT_DIR) / ServiceSettings::SHIPPED_REMOTE_CONFIG).string();
        return s;
    }

    // The boot scene, building the game scene and the services behind it, as main does.
    GameManager* Boot(bool loadingScreen) {
        BootOptions boot;
        boot.loadingScreen = loadingScreen;
        boot.buildGameScene = [this] {
            BuildGameScene(*_engine, ArenaSceneOptions{});
            BuildServices();
            return true;
        };
        _game = BuildBootScene(*_engine, std::move(boot));
        return _game;
    }
    // Boots without the loading animation and waits for the home screen at rest, the remote
    // switches read and the banner up.
    void BootToHome() {
        Boot(false);
        ASSERT_TRUE(RunUntil([] { return HomeShown(); }, 5));
        Seconds(1.5);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) _app->RunFrame();
    }
    void Seconds(double s) {
        Frames(static_cast<int>(s * 60.0 + 0.5));
    }
    bool RunUntil(const std::function<bool()>& condition, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (condition()) return true;
            _app->RunFrame();
        }
        return condition();
    }

    static UIManager* Ui() {
        return UIManager::Find();
    }
    static bool HomeShown() {
        UIManager* ui = Ui();
        return ui && ui->_mainView && ui->_mainView->ActiveInHierarchy();
    }
    static bool AtRest(const Popup* p) {
        return p && p->GetGameObject()->ActiveSelf() && p->_isAllowClick;
    }
    static bool Showing(const Popup* p) {
        return p && p->GetGameObject()->ActiveSelf();
    }

    // A point of an object's rect (fractions of it, y up) in the window's pixels.
    engine::Vec2 Pixel(const engine::GameObject* obj, engine::Vec2 at01) const {
        const engine::Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
        return engine::Canvas::CanvasToPixels({r.x + r.w * at01.x, r.y + r.h * at01.y},
                                              _app->Device().Viewport());
    }
    Rgb At(const Picture& pic, const engine::GameObject* obj, engine::Vec2 at01) const {
        return pic.At(Pixel(obj, at01));
    }
    // Mean brightness over a grid of points inside an object's rect.
    double MeanBrightness(const Picture& pic, const engine::GameObject* obj) const {
        double sum = 0;
        int n = 0;
        for (float y = 0.1f; y < 0.95f; y += 0.1f)
            for (float x = 0.1f; x < 0.95f; x += 0.1f, ++n) sum += Brightness(At(pic, obj, {x, y}));
        return sum / n;
    }
    // The share of a grid of points inside an object's rect for which the test holds.
    double Share(const Picture& pic, const engine::GameObject* obj, const std::function<bool(Rgb)>& test,
                 float step = 0.04f) const {
        int hit = 0, n = 0;
        for (float y = step / 2; y < 1; y += step)
            for (float x = step / 2; x < 1; x += step, ++n) hit += test(At(pic, obj, {x, y})) ? 1 : 0;
        return n ? static_cast<double>(hit) / n : 0;
    }

    // Presses and releases the left button over the centre of a UI object, through the window's
    // event queue.
    void Tap(const engine::GameObject* obj) {
        ASSERT_TRUE(obj && obj->ActiveInHierarchy()) << (obj ? obj->Name() : "null") << " is not on screen";
        const engine::Vec2 at = Pixel(obj, {0.5f, 0.5f});
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event b{};
            b.type = type;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            b.button.clicks = 1;
            b.button.x = static_cast<int>(at.x);
            b.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&b);
            Frames(1);
        }
    }

    // The window as it is now, kept under BLADEFIN_SHOTS when that is set.
    std::unique_ptr<Picture> Shot(const std::string& name) {
        const std::string file = name + "_" + std::to_string(static_cast<int>(GetParam().x)) + "x" +
                                 std::to_string(static_cast<int>(GetParam().y)) + ".png";
        const char* keep = std::getenv("BLADEFIN_SHOTS");
        const std::filesystem::path path =
            keep && *keep ? std::filesystem::path(keep) / file : _scratch.Path() / file;
        EXPECT_TRUE(_app->Screenshot(path.string())) << file;
        return std::make_unique<Picture>(path.string());
    }

    static inline std::string _why;
    std::filesystem::path _previousRoot;
    TempFolder _scratch{"screens"};
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::App> _app;
    std::unique_ptr<engine::EventSystem> _events;
    std::unique_ptr<engine::AudioSystem> _audio;
    GameManager* _game = nullptr;
};

}  // namespace test_support
