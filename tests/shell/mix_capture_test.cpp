// The mixed output as it leaves the game, captured through SDL's disk audio driver (no sound card
// needed): the music alone, then the busiest moment the game can make — a penta-kill's slashes and
// combo banners over the music, the sprint and monster loops, an explosion and the boss warning —
// staggered as a combo plays them and then all on the same sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Config.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/output_limiter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "shell/SFXManager.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int RATE = AudioClip::SAMPLE_RATE;
constexpr size_t FRAME_BYTES = 2 * sizeof(float);  // the mixer's stereo float frames, as written

double Db(double v) {
    return 20.0 * std::log10(std::max(v, 1e-12));
}

class MixCapture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_FALSE(temp.Path().empty());
        dir = temp.Path();
        file = dir / "mix.raw";
        // Written as fast as it is mixed: the test waits on the file, never on the clock.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        savedRoot = Resources::Current().Root();
        Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        Resources::Current().SetRoot(savedRoot);
    }

    size_t CapturedFrames() const {
        std::error_code ec;
        const uintmax_t size = fs::file_size(file, ec);
        return ec ? 0 : static_cast<size_t>(size / FRAME_BYTES);
    }
    // Lets the output run until the file holds that many more frames.
    void Let(size_t frames) {
        const size_t until = CapturedFrames() + frames;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (CapturedFrames() < until) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the disk driver stopped writing";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<float> Read() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<float> out(CapturedFrames() * 2);
        in.read(reinterpret_cast<char*>(out.data()),
                static_cast<std::streamsize>(out.size() * sizeof(float)));
        return out;
    }

    test_support::TempFolder temp{"mix"};
    fs::path dir, file, savedRoot;
};

}  // namespace

TEST_F(MixCapture, TheBusiestMomentNeverReachesFullScaleAndTheMusicIsUntouched) {
    using S = Config::SOUND;
    std::vector<float> mix;
    std::vector<int16_t> music;
    double naivePeak = 0;
    {
        Engine engine(1);
        engine.CreateScene("Game");
        AudioSystem audio(engine, AudioBackendKind::Mixer);
        ASSERT_FALSE(audio.IsSilent()) << "SDL's disk audio driver did not open";
        SFXManager* sfx = SFXManager::Instance();
        audio.HoldOutput(true);
        engine.Tick(1.0f / 60);  // the facade's first frame starts the music
        audio.HoldOutput(false);
        ASSERT_TRUE(sfx->_bgAudio->IsPlaying());
        music = sfx->_bgAudio->Clip()->Samples();
        Let(RATE / 2);

        // The combo, a kill every tenth of a second, over both loops, an explosion and the warning.
        const int banners[] = {S::DOUBLE_KILL, S::TRIPPLE_KILL, S::QUADRA_KILL, S::PENTA_KILL};
        audio.HoldOutput(true);
        sfx->PlaySprint(true);
        sfx->PlayMonsterAudio(true);
        sfx->PlaySFX(S::EXPLOSION, 1);
        sfx->PlaySFX(S::BOSS_WARNING, 1);
        sfx->PlaySFX(S::SLASH, 1);
        audio.HoldOutput(false);
        for (int banner : banners) {
            Let(RATE / 10);
            audio.HoldOutput(true);
            sfx->PlaySFX(S::SLASH, 1);
            sfx->PlaySFX(banner, 1);
            audio.HoldOutput(false);
        }
        Let(RATE * 3 / 2);

        // The same sounds again, every one on the same sample.
        audio.HoldOutput(true);
        std::vector<int> all = {S::EXPLOSION, S::BOSS_WARNING, S::UNSTOPABLE};
        for (int banner : banners) {
            all.push_back(S::SLASH);
            all.push_back(banner);
        }
        for (int s : all) sfx->PlaySFX(s, 1);
        audio.HoldOutput(false);
        Let(RATE * 3 / 2);
        audio.HoldOutput(true);

        // What a plain sum of those one-shots would reach, without the music: far over full scale.
        std::vector<double> sum;
        for (int s : all) {
            const std::vector<int16_t>& pcm = sfx->_listOneShotAudio[static_cast<size_t>(s)]->Samples();
            if (sum.size() < pcm.size()) sum.resize(pcm.size());
            for (size_t i = 0; i < pcm.size(); ++i) sum[i] += pcm[i] / 32768.0;
        }
        for (double v : sum) naivePeak = std::max(naivePeak, std::fabs(v));
        audio.HoldOutput(false);
    }
    EXPECT_GT(naivePeak, 1.0) << "the scene is busy enough to clip a plain sum";
    mix = Read();

    // Everything before the music's first sound is the silence of the start.
    size_t start = 0;
    while (start < mix.size() && mix[start] == 0.0f) ++start;
    start &= ~size_t{1};
    size_t musicStart = 0;
    while (musicStart < music.size() && music[musicStart] == 0) ++musicStart;
    musicStart &= ~size_t{1};
    ASSERT_LT(start, mix.size());

    // The quiet moment, the music alone: every sample exactly as the clip has it.
    const size_t quiet = static_cast<size_t>(RATE) * 2 * 4 / 10;
    ASSERT_GT(mix.size(), start + quiet);
    for (size_t i = 0; i < quiet; ++i)
        ASSERT_EQ(mix[start + i], music[musicStart + i] / 32768.0f) << "sample " << i << " of the music";

    // The busy part: loud, never at full scale.
    float peak = 0;
    double sq = 0;
    size_t n = 0;
    for (size_t i = start; i < mix.size(); ++i) {
        peak = std::max(peak, std::fabs(mix[i]));
        sq += static_cast<double>(mix[i]) * mix[i];
        ++n;
    }
    const double rms = std::sqrt(sq / static_cast<double>(n));
    RecordProperty("peak_dbfs", std::to_string(Db(peak)));
    RecordProperty("rms_dbfs", std::to_string(Db(rms)));
    EXPECT_LE(peak, OutputLimiter::CEILING) << Db(peak) << " dBFS";
    EXPECT_GT(peak, 0.7f) << "the busy moments are turned down to just under full scale, not buried";
    EXPECT_GT(Db(rms), -20.0) << "a healthy level";
    EXPECT_LT(Db(rms), -3.0);
}
