#pragma once
// Real windows under X for the screen tests, and what they read the windows back with:
// - Picture: a screenshot read back into memory, by the point, by the region or on the reference
//   canvas;
// - DisplayFixture<F>: the display a suite's windows open on (DISPLAY, or an Xvfb the suite starts
//   and stops), the test skipped without one, LeakSanitizer kept off what X and the GL driver keep,
//   a folder for the screenshots (BLADEFIN_SHOTS when that is set);
// - WindowFixture<F>: a window of the test's own on an engine, run frame by frame at a fixed step;
// - GameWindow: the whole game in such a window, booted as main boots it (the boot scene, the game
//   scene and the platform services), with taps going in as SDL mouse events.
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
#include "engine/core/math.h"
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
#include "tests/services/services_fixture.h"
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

// The mean colour of a region, channels from 0 to 255.
struct Shade {
    float r = 0, g = 0, b = 0;
    float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
    float Distance(const Shade& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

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
    Rgb At(float x, float y) const { return At(engine::Vec2{x, y}); }
    // A point of the 1920x1080 reference canvas (y down) in a 16:9 picture, which has no bars.
    Rgb AtCanvas(float x, float y) const {
        if (!_s) return {-1, -1, -1};
        return At(static_cast<float>(static_cast<int>(x * _s->w / 1920.0f)),
                  static_cast<float>(static_cast<int>(y * _s->h / 1080.0f)));
    }
    // The mean colour of a rectangle of pixels (y down), leaving out what lies outside the picture;
    // {-1000, -1000, -1000} when all of it does.
    Shade Mean(engine::Rect px) const {
        Shade sum;
        int n = 0;
        ForEach(px, [&](Rgb c) {
            if (c.r < 0) return;
            sum.r += static_cast<float>(c.r), sum.g += static_cast<float>(c.g),
                sum.b += static_cast<float>(c.b);
            ++n;
        });
        if (n == 0) return {-1000, -1000, -1000};
        return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n)};
    }
    // How many pixels of a rectangle (y down) pass a test; those outside the picture read {-1, -1, -1}.
    int Count(engine::Rect px, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        ForEach(px, [&](Rgb c) { n += test(c) ? 1 : 0; });
        return n;
    }

private:
    template <class Visit>
    void ForEach(engine::Rect px, Visit&& visit) const {
        for (int y = static_cast<int>(px.y); y < static_cast<int>(px.y + px.h); ++y)
            for (int x = static_cast<int>(px.x); x < static_cast<int>(px.x + px.w); ++x)
                visit(At(static_cast<float>(x), static_cast<float>(y)));
    }

    SDL_Surface* _s = nullptr;
};

// "1280x720": the name of a window size among a suite's parameters.
inline std::string WindowSizeName(const ::testing::TestParamInfo<engine::Vec2>& info) {
    std::string name = std::to_string(static_cast<int>(info.param.x));
    name += "x";
    name += std::to_string(static_cast<int>(info.param.y));
    return name;
}

// A window of the given size at a fixed step (every frame one target frame time) and unpaced.
inline engine::AppOptions WindowOptions(engine::Vec2 size) {
    engine::AppOptions o;
    o.width = static_cast<int>(size.x);
    o.height = static_cast<int>(size.y);
    o.fixedStep = true;
    o.pace = false;
    return o;
}

// Opens a real window on an engine at a fixed step and unpaced, and the UI's event system on its
// renderer, in place of the ones given.
inline void OpenWindow(engine::Engine& engine, engine::AppOptions o, std::unique_ptr<engine::App>& app,
                       std::unique_ptr<engine::EventSystem>& events) {
    events.reset();
    app.reset();
    o.fixedStep = true;
    o.pace = false;
    app = std::make_unique<engine::App>(engine, o);
    ASSERT_TRUE(app->Init());
    events = std::make_unique<engine::EventSystem>(engine, app->GetRenderer());
}

// A rectangle of the canvas (reference pixels, y up) in window pixels (y down).
inline engine::Rect PixelRect(engine::Rect canvas, engine::Rect viewport) {
    const engine::Vec2 a = engine::Canvas::CanvasToPixels({canvas.x, canvas.y + canvas.h}, viewport);
    const engine::Vec2 b = engine::Canvas::CanvasToPixels({canvas.x + canvas.w, canvas.y}, viewport);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// A point of an object's rect (fractions of it, y up) in window pixels.
inline engine::Vec2 PixelOf(const engine::GameObject* obj, engine::Vec2 at01, engine::Rect viewport) {
    const engine::Rect r = obj->GetComponent<engine::RectTransform>()->CanvasRect();
    return engine::Canvas::CanvasToPixels({r.x + r.w * at01.x, r.y + r.h * at01.y}, viewport);
}

// A square of the canvas round a point.
inline engine::Rect Square(engine::Vec2 centre, float half) {
    return {centre.x - half, centre.y - half, 2 * half, 2 * half};
}

// X, D-Bus and the GL driver keep small allocations for the life of the process: the window tests in
// this process keep LeakSanitizer off them (DisplayFixture), and a game run as a process of its own
// in a window is kept off them by this prefix to its command line.
inline std::string LeakChecksOffForTheDisplay() {
#if defined(__SANITIZE_ADDRESS__)
    return "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" ";
#else
    return {};
#endif
}

// What every test with a real window shares: the suite's display (the one in DISPLAY, or an Xvfb
// the suite starts and stops), the test skipped without one, LeakSanitizer off for the small
// allocations X, D-Bus and the GL driver keep for the life of the process (what the engine itself
// holds, its textures and fonts, the tests count), and where screenshots go. The fixture given (a
// plain test, a headless game, an arena) is set up once the display is there.
template <class Fixture = ::testing::Test>
class DisplayFixture : public Fixture {
protected:
    static void SetUpTestSuite() { _why = engine::VirtualDisplay::Ensure(); }
    static void TearDownTestSuite() { engine::VirtualDisplay::Stop(); }

    // A test's own SetUp calls this first and stops where NoDisplay().
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        if (!_why.empty()) GTEST_SKIP() << "no display: " << _why;
        Fixture::SetUp();
    }
    void TearDown() override {
        if (!_why.empty()) return;
        Fixture::TearDown();
    }
    static bool NoDisplay() {
        return !_why.empty();
    }

    // Where a screenshot of that name goes: under BLADEFIN_SHOTS when that is set, to be looked
    // at, otherwise in a scratch folder that goes with the test.
    std::string ShotPath(const std::string& file) const {
        const char* keep = std::getenv("BLADEFIN_SHOTS");
        if (!keep || !*keep) return (_scratch.Path() / file).string();
        std::error_code ec;
        std::filesystem::create_directories(keep, ec);
        return (std::filesystem::path(keep) / file).string();
    }

    static inline std::string _why;
    TempFolder _scratch{"screens"};
};

// A real window of the test's own on an engine it holds, stepped frame by frame at a fixed step,
// and read back from screenshots.
template <class Fixture = ::testing::Test>
class WindowFixture : public DisplayFixture<Fixture> {
protected:
    void TearDown() override {
        if (this->NoDisplay()) return;
        CloseWindow();
        DisplayFixture<Fixture>::TearDown();
    }

    // The game's own start: the log quiet, a new profile in memory, the shipped content (the root
    // before it kept) and the device as new.
    void UseShippedContent() {
        engine::Log::SetQuiet(true);
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        _previousRoot = engine::Resources::Current().Root();
        engine::Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        engine::Device::Current().Reset();
    }
    // The content root back as it was, and the device as new.
    void PutBackContent() {
        engine::Resources::Current().SetRoot(_previousRoot);
        engine::Device::Current().Reset();
    }

    void OpenWindow(engine::Engine& engine, const engine::AppOptions& o) {
        _size = {static_cast<float>(o.width), static_cast<float>(o.height)};
        test_support::OpenWindow(engine, o, _app, _events);
    }
    void CloseWindow() {
        _events.reset();
        _app.reset();
    }

    // Frames through the window's own loop, each one target frame time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(_app->RunFrame());
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Runs frames until the condition holds (true) or the time runs out (false).
    bool RunUntil(const std::function<bool()>& condition, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (condition()) return true;
            _app->RunFrame();
        }
        return condition();
    }

    // A point of an object's rect (fractions of it, y up) in the window's pixels.
    engine::Vec2 Pixel(const engine::GameObject* obj, engine::Vec2 at01) const {
        return PixelOf(obj, at01, _app->Device().Viewport());
    }
    Rgb At(const Picture& pic, const engine::GameObject* obj, engine::Vec2 at01) const {
        return pic.At(Pixel(obj, at01));
    }
    // Mean brightness over a grid of points inside an object's rect, from `from` to `to` of it a
    // tenth apart.
    double MeanBrightness(const Picture& pic, const engine::GameObject* obj, float from = 0.1f,
                          float to = 0.95f) const {
        double sum = 0;
        int n = 0;
        for (float y = from; y < to; y += 0.1f)
            for (float x = from; x < to; x += 0.1f, ++n) sum += Brightness(At(pic, obj, {x, y}));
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

    // The window as it is now, as "name_WxH.png" at the size it was opened.
    std::unique_ptr<Picture> Shot(const std::string& name) {
        std::string file = name;
        file += "_";
        file += std::to_string(static_cast<int>(_size.x));
        file += "x";
        file += std::to_string(static_cast<int>(_size.y));
        file += ".png";
        const std::string path = this->ShotPath(file);
        EXPECT_TRUE(_app->Screenshot(path)) << path;
        return std::make_unique<Picture>(path);
    }

    std::unique_ptr<engine::App> _app;
    std::unique_ptr<engine::EventSystem> _events;
    engine::Vec2 _size;
    std::filesystem::path _previousRoot;
};

// The whole game in a window of the suite's size, booted as main boots it, as a returning player
// whose services answer within a few frames.
class GameWindow : public WindowFixture<::testing::TestWithParam<engine::Vec2>> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (NoDisplay()) return;
        UseShippedContent();
        UserData::_tutorialIndex(1);  // a returning player: the loading screen lands home
        ServiceSettings::Install(Settings());
        _engine = std::make_unique<engine::Engine>(7u);
        OpenWindow(*_engine, WindowOptions(GetParam()));
        if (HasFatalFailure()) return;
        _audio = std::make_unique<engine::AudioSystem>(*_engine, engine::AudioBackendKind::Silent);
    }
    void TearDown() override {
        if (NoDisplay()) return;
        engine::Time::SetTimeScale(1);
        _audio.reset();
        CloseWindow();
        _engine.reset();
        ServiceSettings::Install({});
        PutBackContent();
        engine::Prefs::Install(std::make_unique<engine::MemoryPreferenceStore>());
        WindowFixture::TearDown();
    }

    // The services answer within a few frames, ads and fetches alike, with the shipped remote values.
    static ServiceSettings Settings() {
        ServiceSettings s = services_test::QuickSettings();
        s.remoteConfigPath = services_test::ShippedRemoteConfig().string();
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

    static UIManager* Ui() { return UIManager::Find(); }
    static bool HomeShown() {
        UIManager* ui = Ui();
        return ui && ui->_mainView && ui->_mainView->ActiveInHierarchy();
    }
    static bool AtRest(const Popup* p) { return p && p->GetGameObject()->ActiveSelf() && p->_isAllowClick; }
    static bool Showing(const Popup* p) { return p && p->GetGameObject()->ActiveSelf(); }

    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::AudioSystem> _audio;
    GameManager* _game = nullptr;
};

}  // namespace test_support
