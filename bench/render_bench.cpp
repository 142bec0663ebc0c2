// Frame cost of the draw path: 1,000 sprites (eight SVG pictures, scaled and turned) and 100 texts
// (80 fixed labels, 20 numbers that change every frame), on the SDL backend in a window (under a
// private Xvfb when there is no display) and on the null backend.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/platform/virtual_display.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int PICTURES = 8;

// Eight fish-like pictures in a private content folder.
class BenchContent {
public:
    BenchContent() {
        // The process id in the name keeps benchmark processes running at the same time out of
        // each other's folder.
        _root = fs::temp_directory_path() / ("bladefin_render_bench_" + std::to_string(::getpid()));
        fs::create_directories(_root / "Sprites");
        // Each pair holds the gradient's top colour, then its bottom colour, which also fills the
        // tail. Raising PICTURES without adding pairs would still compile but leave null pointers
        // to be streamed below.
        const char* colours[PICTURES][2] = {
            {"#5aa0ff", "#1d4fa0"}, {"#ff9a3c", "#b34a00"}, {"#ffe066", "#c79a00"}, {"#9be870", "#3f8f1f"},
            {"#ff6f91", "#a3163e"}, {"#b48cff", "#5a2fb0"}, {"#5ce1e6", "#0f8a90"}, {"#cccccc", "#555555"}};
        for (int i = 0; i < PICTURES; ++i) {
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before anything can load it.
            std::ofstream(_root / "Sprites" / ("fish" + std::to_string(i) + ".svg"))
                << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="180" height="90" viewBox="0 0 180 90">)svg"
                << R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color=")svg"
                << colours[i][0] << R"svg("/><stop offset="1" stop-color=")svg" << colours[i][1]
                << R"svg("/></linearGradient></defs>)svg"
                << R"svg(<path d="M4 45 L30 20 L34 45 L30 70 Z" fill=")svg" << colours[i][1] << R"svg("/>)svg"
                << R"svg(<path d="M30 45 Q80 2 150 38 L176 45 L150 52 Q80 88 30 45 Z" fill="url(#g)"/>)svg"
                << R"svg(<circle cx="140" cy="38" r="6" fill="#fff"/><circle cx="142" cy="38" r="3" fill="#123"/></svg>)svg";
        }
        // The old root has to be read before it is replaced; the destructor puts it back before
        // deleting the folder, so Resources is not left pointing at a removed path.
        _previous = Resources::Current().Root();
        Resources::Current().SetRoot(_root);
    }
    ~BenchContent() {
        Resources::Current().SetRoot(_previous);
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

private:
    fs::path _root, _previous;
};

void BuildStress(Engine& engine, int sprites) {
    auto* cam = engine.CreateGameObject("Main Camera")->AddComponent<Camera>();
    cam->SetOrthographicSize(8);
    Camera::SetMain(cam);
    // A local generator with a fixed seed, so the null and SDL benchmarks lay out the same sprites
    // whatever else has drawn random numbers from the engine.
    RandomGenerator rng(42);
    for (int i = 0; i < sprites; ++i) {
        GameObject* go = engine.CreateGameObject("Fish");
        go->GetTransform().SetPosition({rng.Range(-13.0f, 13.0f), rng.Range(-7.5f, 7.5f), 0});
        go->GetTransform().SetRotation(rng.Range(0.0f, 360.0f));
        float s = rng.Range(0.4f, 1.1f);
        go->GetTransform().SetLocalScale({s, s, 1});
        auto* sr = go->AddComponent<SpriteRenderer>("Sprites/fish" + std::to_string(i % PICTURES));
        // Seven orders against eight pictures share no common factor, so each order mixes the
        // pictures: order 0 takes sprites 0, 7 and 14, which show pictures 0, 7 and 6. Sorting
        // therefore does not group equal pictures together.
        sr->SetSortingOrder(i % 7);
        sr->SetFlipY(i % 3 == 0);
    }
}

// 80 labels that stay, 20 numbers that change each frame.
Renderer::PassId AddTexts(Renderer& renderer, int64_t& frame) {
    // The pass keeps a reference to the caller's counter, so that variable must stay alive for as
    // long as frames are drawn.
    return renderer.AddOverlayPass(0, [&frame](RenderDevice& d) {
        ++frame;
        Rect vp = d.Viewport();
        for (int i = 0; i < 100; ++i) {
            // Lays the texts out as ten columns by ten rows. The integer division i / 10 must
            // happen before the cast, or rows would slant. In a 1920 by 1080 viewport at the
            // origin, text 37 is column 7, row 3, at (1364, 344).
            Vec2 at{vp.x + 20 + (i % 10) * vp.w / 10, vp.y + 20 + static_cast<float>(i / 10) * vp.h / 10};
            if (i < 80)
                d.DrawText("Player " + std::to_string(i), at, 22, {1, 1, 1, 1});
            else
                d.DrawText(std::to_string((frame * 7 + i) % 10000), at, 28, {1, 0.9f, 0.4f, 1});
        }
    });
}

void BM_NullFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    BenchContent content;
    Engine engine(1);
    NullRenderDevice device({1920, 1080});
    device.SetRecording(false);
    Renderer renderer(engine, device);
    BuildStress(engine, static_cast<int>(state.range(0)));
    int64_t frame = 0;
    if (state.range(1)) AddTexts(renderer, frame);
    engine.RunFrames(3);
    // Read after the three untimed frames, so that their draws stay out of the per-frame figure
    // computed below.
    int64_t before = device.GetCounters().textureDraws;
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    state.counters["drawn/frame"] = static_cast<double>(device.GetCounters().textureDraws - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_NullFrame)
    ->ArgNames({"sprites", "texts"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_SdlFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    // Returns an empty string on success and otherwise the reason, which is passed on in the skip
    // message. It has to run before the App tries to open its window.
    std::string why = VirtualDisplay::Ensure();
    if (!why.empty()) {
        state.SkipWithError(("no display, SDL backend not measured: " + why).c_str());
        return;
    }
    BenchContent content;
    Engine engine(1);
    AppOptions options;
    options.width = 1920;
    options.height = 1080;
    options.pace = false;
    options.fixedStep = true;
    {
        // The inner scope destroys the App before VirtualDisplay::Stop runs, so the window is gone
        // before its display is. The engine is declared outside and outlives it.
        App app(engine, options);
        if (!app.Init()) {
            state.SkipWithError("the window could not be opened");
            return;
        }
        BuildStress(engine, static_cast<int>(state.range(0)));
        int64_t frame = 0;
        if (state.range(1)) AddTexts(app.GetRenderer(), frame);
        for (int i = 0; i < 5; ++i) app.RunFrame();  // pictures rasterized, text cache warm
        for (auto _ : state) app.RunFrame();
    }
    VirtualDisplay::Stop();
}
// The three cases separate the costs: sprites with texts, sprites alone, and texts alone.
BENCHMARK(BM_SdlFrame)
    ->ArgNames({"sprites", "texts"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
