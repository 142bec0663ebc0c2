// The tutorial in a real window under X, from the boot scene of a first run, at a small, the
// default and a wide size: a screenshot of each step (kept under the build folder, screens/), and a
// few regions that only that step shows: the intro's fish and low text, the dimming with the gold
// ring round the stick, the boost button ringed, and the clear sea of the closing word.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "arena/ArenaManager.h"
#include "core/UserData.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "engine/platform/virtual_display.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_device.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "shell/Scenes.h"
#include "shell/TutorialManager.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
    float Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class Shot {
public:
    explicit Shot(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            _s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() {
        if (_s) SDL_FreeSurface(_s);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    bool Ok() const { return _s != nullptr; }
    Rgb At(int x, int y) const {
        if (!_s || x < 0 || y < 0 || x >= _s->w || y >= _s->h) return {-1000, -1000, -1000};
        const Uint8* p = static_cast<const Uint8*>(_s->pixels) + y * _s->pitch + x * 4;
        return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    }
    Rgb Mean(Rect px) const {
        Rgb sum;
        int n = 0;
        for (int y = static_cast<int>(px.y); y < static_cast<int>(px.y + px.h); ++y)
            for (int x = static_cast<int>(px.x); x < static_cast<int>(px.x + px.w); ++x) {
                const Rgb c = At(x, y);
                if (c.r < 0) continue;
                sum.r += c.r, sum.g += c.g, sum.b += c.b;
                ++n;
            }
        if (n == 0) return {-1000, -1000, -1000};
        return {sum.r / static_cast<float>(n), sum.g / static_cast<float>(n), sum.b / static_cast<float>(n)};
    }
    // Pixels of the ring's gold in a rectangle.
    int Gold(Rect px) const {
        int n = 0;
        for (int y = static_cast<int>(px.y); y < static_cast<int>(px.y + px.h); ++y)
            for (int x = static_cast<int>(px.x); x < static_cast<int>(px.x + px.w); ++x) {
                const Rgb c = At(x, y);
                if (c.r > 200 && c.g > 160 && c.b < 120) ++n;
            }
        return n;
    }

private:
    SDL_Surface* _s = nullptr;
};

struct Size {
    int w, h;
};

class TutorialScreens : public ::testing::TestWithParam<Size> {
protected:
    static void SetUpTestSuite() { _why = VirtualDisplay::Ensure(); }
    static void TearDownTestSuite() { VirtualDisplay::Stop(); }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // the X and GL libraries keep small allocations for the process's life
#endif
        if (!_why.empty()) GTEST_SKIP() << "no display: " << _why;
        Log::SetQuiet(true);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());  // a first run
        _previousRoot = Resources::Current().Root();
        Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        Device::Current().Reset();
        _dir = fs::path(BLADEFIN_BINARY).parent_path() / "screens";
        fs::create_directories(_dir);
    }
    void TearDown() override {
        if (!_why.empty()) return;
        _audio.reset();
        _events.reset();
        _app.reset();
        Time::SetTimeScale(1);
        Resources::Current().SetRoot(_previousRoot);
        Device::Current().Reset();
    }

    // The game as it starts: the boot scene, the loading screen, and on a first run the tutorial.
    void Boot() {
        AppOptions o;
        o.width = GetParam().w;
        o.height = GetParam().h;
        o.fixedStep = true;
        o.pace = false;
        _app = std::make_unique<App>(_engine, o);
        ASSERT_TRUE(_app->Init());
        _events = std::make_unique<EventSystem>(_engine, _app->GetRenderer());
        _audio = std::make_unique<AudioSystem>(_engine, AudioBackendKind::Silent);
        BootOptions boot;
        boot.buildGameScene = [this] {
            BuildGameScene(_engine, ArenaSceneOptions{});
            return true;
        };
        BuildBootScene(_engine, std::move(boot));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(_app->RunFrame());
    }
    void Seconds(double s) {
        Frames(static_cast<int>(s * 60 + 0.5));
    }

    std::string Take(const std::string& name) {
        const std::string path =
            (_dir / (name + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png"))
                .string();
        EXPECT_TRUE(_app->Screenshot(path)) << path;
        return path;
    }
    // A canvas rectangle (reference pixels, y up) in window pixels.
    Rect ToPixels(Rect canvas) const {
        const Rect vp = RenderDevice::LetterboxViewport(
            {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)});
        const Vec2 a = Canvas::CanvasToPixels({canvas.x, canvas.y + canvas.h}, vp);
        const Vec2 b = Canvas::CanvasToPixels({canvas.x + canvas.w, canvas.y}, vp);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    Rect Spot(Vec2 at, float half = 16) const {
        return ToPixels({at.x - half, at.y - half, 2 * half, 2 * half});
    }
    static Vec2 CentreOf(const GameObject* obj) {
        const Rect r = obj->GetComponent<RectTransform>()->CanvasRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // The band on the right of a control where the ring round it runs.
    Rect RingBand(const TutorialManager* t) const {
        const Rect r = t->_flash->GetComponent<RectTransform>()->CanvasRect();
        const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        return ToPixels({c.x + r.w * 0.30f, c.y - 20, r.w * 0.22f, 40});
    }

    static inline std::string _why;
    fs::path _dir;
    fs::path _previousRoot;
    Engine _engine{23};
    std::unique_ptr<App> _app;
    std::unique_ptr<EventSystem> _events;
    std::unique_ptr<AudioSystem> _audio;
};

TEST_P(TutorialScreens, EachStepShowsWhatOnlyItShows) {
    Boot();
    TutorialManager* t = nullptr;
    for (int f = 0; f < 60 * 6 && !(t = TutorialManager::Running()); ++f) Frames(1);
    ASSERT_NE(t, nullptr) << "a first run lands in the tutorial";
    const Vec2 sea{960, 1000};          // high in the middle: only water (the match HUD is hidden)
    const Vec2 boost{1920 - 230, 230};  // the boost button's place
    const Vec2 textAtIntro{960 + TutorialManager::TEXT_AT_INTRO.x - 620,
                           540 + TutorialManager::TEXT_AT_INTRO.y};
    const Vec2 textAtSteps{960 + TutorialManager::TEXT_AT_STEPS.x - 620,
                           540 + TutorialManager::TEXT_AT_STEPS.y};

    // Step 0 at the intro's cut: its two fish... one cut, the slash, the text low on the screen.
    Seconds(1.15);
    Rgb sea0, panel0, stick0;
    {
        Shot shot(Take("tutorial_0_intro"));
        ASSERT_TRUE(shot.Ok());
        ASSERT_TRUE(t->_slash->ActiveInHierarchy());
        sea0 = shot.Mean(Spot(sea));
        panel0 = shot.Mean(Spot(textAtIntro, 12));
        stick0 = shot.Mean(Spot({300, 260}, 40));
        EXPECT_GT(panel0.Distance(sea0), 60) << "the text's panel stands low on the sea";
        const Rgb hunter = shot.Mean(Spot(CentreOf(t->_fishAnim[0].Get()), 30));
        EXPECT_GT(hunter.Distance(sea0), 60) << "the intro's fish swims across";
        const Rgb slash = shot.Mean(Spot(CentreOf(t->_slash.Get()) + Vec2{0, -70}, 5));
        EXPECT_GT(slash.Luma(), sea0.Luma() + 40) << "the white of the slash";
    }

    // Step 1: the sea dimmed, the stick ringed in gold, the text higher.
    Seconds(3.0);
    ASSERT_EQ(t->_currentStep, 1);
    Seconds(0.3);
    Rgb sea1;
    {
        Shot shot(Take("tutorial_1_stick"));
        ASSERT_TRUE(shot.Ok());
        sea1 = shot.Mean(Spot(sea));
        EXPECT_LT(sea1.Luma(), sea0.Luma() * 0.75f) << "the dimming";
        EXPECT_GT(shot.Gold(RingBand(t)), 6) << "the ring round the stick";
        EXPECT_GT(shot.Mean(Spot({300, 260}, 40)).Distance(stick0), 40) << "the stick shows";
        EXPECT_GT(shot.Mean(Spot(textAtSteps, 12)).Distance(sea1), 40) << "the text's panel moved up";
        EXPECT_LT(shot.Mean(Spot(boost, 40)).Distance(sea1), 40) << "no boost button yet";
    }

    // Step 2 after 3 s of swimming: the boost button ringed.
    Input::Instance().InjectKey(KeyCode::Right, true);
    Frames(2);
    ASSERT_EQ(t->_currentStep, 2);
    Seconds(3.1);
    Rgb button2;
    {
        Shot shot(Take("tutorial_2_boost"));
        ASSERT_TRUE(shot.Ok());
        button2 = shot.Mean(Spot(boost + Vec2{-62, -40}, 10));
        EXPECT_GT(button2.r, button2.b + 120) << "the orange boost button";
        EXPECT_GT(shot.Gold(RingBand(t)), 6) << "the ring round the boost button";
        EXPECT_LT(shot.Mean(Spot(sea)).Luma(), sea0.Luma() * 0.75f) << "dimmed again";
    }

    // Step 3, 2 s after the boost: the fish stopped, no controls, the sea clear.
    Input::Instance().InjectKey(KeyCode::Space, true);
    Frames(1);
    Input::Instance().InjectKey(KeyCode::Space, false);
    Frames(1);
    ASSERT_EQ(t->_currentStep, 3);
    Seconds(2.2);
    {
        Shot shot(Take("tutorial_3_done"));
        ASSERT_TRUE(shot.Ok());
        const Rgb sea3 = shot.Mean(Spot(sea));
        EXPECT_GT(sea3.Luma(), sea1.Luma() + 15) << "no dimming";
        EXPECT_GT(shot.Mean(Spot(boost + Vec2{-62, -40}, 10)).Distance(button2), 80)
            << "the boost button has gone";
        EXPECT_GT(shot.Mean(Spot(textAtSteps, 12)).Distance(sea3), 40) << "the closing word";
    }
    Input::Instance().InjectKey(KeyCode::Right, false);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialScreens,
                         ::testing::Values(Size{640, 360}, Size{1280, 720}, Size{2560, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
