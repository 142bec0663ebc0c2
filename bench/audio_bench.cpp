// Sound costs: rendering the shipped descriptions (each once per process, on its first play),
// reading a rendered one back from the cache folder (every later start), and the output limiter
// on one mixer buffer (1,024 stereo frames, as the mixer asks for them).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/output_limiter.h"
#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

std::string Description(const std::string& name) {
    std::ifstream in(fs::path(BLADEFIN_CONTENT_DIR) / "Sounds" / (name + ".json"));
    return {std::istreambuf_iterator<char>(in), {}};
}

const char* const CLIPS[] = {"music_main", "music_event", "loop_monster", "penta_kill", "slash"};

void BM_RenderSound(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const std::string name = CLIPS[state.range(0)];
    const auto recipe = engine::ReadSound(Description(name), name);
    if (!recipe) {
        state.SkipWithError("no such sound");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::RenderSound(*recipe));
    state.SetLabel(name);
    state.counters["seconds_of_sound"] = static_cast<double>(recipe->FrameCount()) / recipe->SampleRate();
}
BENCHMARK(BM_RenderSound)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The music read back from a cache file, checked and all, as a later start gets it.
void BM_ReadCachedMusic(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const fs::path folder = fs::temp_directory_path() / ("bladefin-audio-bench-" + std::to_string(getpid()));
    engine::SoundCache::SetFolder(folder);
    const std::string text = Description("music_main");
    engine::SoundCache::Samples(*engine::SoundCache::Recipe(text, "music_main"));  // writes the file
    for (auto _ : state) {
        engine::SoundCache::ForgetAll();
        benchmark::DoNotOptimize(
            engine::SoundCache::Samples(*engine::SoundCache::Recipe(text, "music_main")));
    }
    state.counters["renders"] = static_cast<double>(engine::SoundCache::GetStats().renders);
    engine::SoundCache::SetFolder({});
    engine::SoundCache::ForgetAll();
    fs::remove_all(folder);
}
BENCHMARK(BM_ReadCachedMusic)->Unit(benchmark::kMillisecond);

void BM_LimiterBuffer(benchmark::State& state) {
    engine::OutputLimiter limiter(44100, 2);
    std::vector<float> buffer(2048);
    const float amplitude = state.range(0) ? 2.5f : 0.5f;  // limiting, or passing through
    size_t n = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < buffer.size(); ++i, ++n)
            buffer[i] = amplitude * std::sin(static_cast<float>(n) * 0.0627f);
        limiter.Process(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetLabel(state.range(0) ? "over the ceiling" : "under the ceiling");
}
BENCHMARK(BM_LimiterBuffer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
