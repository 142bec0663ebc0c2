#include "engine/audio/sound_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A description of its own per test, so no other test has rendered it in this process already.
std::string Tone(double freq) {
    return R"({"sampleRate":44100,"layers":[{"wave":"sine","freq":)" + std::to_string(freq) +
           R"(,"duration":0.2,"release":0.05,"volume":0.5}]})";
}

class SoundCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_FALSE(temp.Path().empty());
        dir = temp.Path();
        fs::create_directories(dir / "content" / "Sounds");
        savedRoot = Resources::Current().Root();
        Resources::Current().SetRoot(dir / "content");
        SoundCache::ForgetAll();
    }
    void TearDown() override {
        SoundCache::SetFolder({});
        SoundCache::ForgetAll();
        Resources::Current().SetRoot(savedRoot);
    }
    void WriteSound(const std::string& name, const std::string& json) {
        std::ofstream(dir / "content" / "Sounds" / (name + ".json")) << json;
    }
    static int64_t Renders() { return SoundCache::GetStats().renders; }

    test_support::TempFolder temp{"sound-cache"};
    fs::path dir, savedRoot;
};

}  // namespace

// Headless runs play every sound on the silent backend, which only needs lengths: nothing renders.
// The window renders a clip on its first play, once for the whole process, whatever the number of
// engines and audio systems that come and go.
TEST_F(SoundCacheTest, SilentNeverRendersAndEachClipRendersOncePerProcess) {
    WriteSound("tone", Tone(523.25));
    const int64_t before = Renders();
    for (int round = 0; round < 3; ++round) {
        Engine engine(1);
        AudioSystem audio(engine, AudioBackendKind::Silent);
        AudioClipPtr clip = audio.LoadClip("Sounds/tone");
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->Length(), 0.25f, 1e-3f) << "the length comes from the description alone";
        GameObject* obj = engine.CreateGameObject("Source");
        auto* src = obj->AddComponent<AudioSource>();
        src->SetClip(clip);
        src->Play();
        engine.RunFrames(30);
        EXPECT_FALSE(clip->IsRendered());
        EXPECT_EQ(Renders(), before) << "the silent backend rendered a sound";
    }
    const void* data = nullptr;
    for (int round = 0; round < 2; ++round) {
        Engine engine(1);
        AudioSystem audio(engine, AudioBackendKind::Silent);
        AudioClipPtr clip = audio.LoadClip("Sounds/tone");
        // What the mixer asks for on the first play.
        const std::vector<int16_t>& samples = clip->Samples();
        EXPECT_EQ(samples.size(), clip->FrameCount() * 2);
        if (!data) data = samples.data();
        EXPECT_EQ(samples.data(), data) << "one rendering shared by every system";
    }
    EXPECT_EQ(Renders(), before + 1);
}

// A rendered clip goes to the cache folder; the next process (here: after forgetting) reads it back
// instead of rendering, and gets the very same samples.
TEST_F(SoundCacheTest, TheCacheFolderKeepsRenderedSoundsForTheNextStart) {
    SoundCache::SetFolder(dir / "cache");
    const auto recipe = SoundCache::Recipe(Tone(587.33), "tone");
    ASSERT_TRUE(recipe);
    const std::vector<int16_t> rendered = *SoundCache::Samples(*recipe);
    const fs::path file = SoundCache::FileFor(*recipe);
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(file.parent_path(), dir / "cache");

    SoundCache::ForgetAll();
    const auto stats = SoundCache::GetStats();
    const auto again = SoundCache::Recipe(Tone(587.33), "tone");
    EXPECT_EQ(*SoundCache::Samples(*again), rendered);
    EXPECT_EQ(SoundCache::GetStats().renders, stats.renders);
    EXPECT_EQ(SoundCache::GetStats().fileReads, stats.fileReads + 1);

    // Another description, another file.
    const auto other = SoundCache::Recipe(Tone(659.25), "other");
    EXPECT_NE(SoundCache::FileFor(*other), file);
}

// A cache file is never trusted blindly: damaged, cut short, grown, foreign or made for another
// sound, it is ignored with a log line, the clip is rendered again and the file written anew.
TEST_F(SoundCacheTest, ADamagedOrForeignCacheFileIsIgnoredAndRewritten) {
    SoundCache::SetFolder(dir / "cache");
    const std::string text = Tone(698.46);
    const auto recipe = SoundCache::Recipe(text, "tone");
    const std::vector<int16_t> good = *SoundCache::Samples(*recipe);
    const fs::path file = SoundCache::FileFor(*recipe);
    std::string goodBytes;
    {
        std::ifstream in(file, std::ios::binary);
        goodBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The file of another sound, under this sound's name.
    const auto otherRecipe = SoundCache::Recipe(Tone(783.99), "other");
    SoundCache::Samples(*otherRecipe);
    std::string otherBytes;
    {
        std::ifstream in(SoundCache::FileFor(*otherRecipe), std::ios::binary);
        otherBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(otherBytes.size(), goodBytes.size()) << "same length, so only the key tells them apart";

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = goodBytes;
    flipped[flipped.size() / 2] ^= 0x40;
    std::string header = goodBytes;
    header[0] = 'X';
    const Case cases[] = {
        {"a sample flipped", flipped},
        {"cut short", goodBytes.substr(0, goodBytes.size() - 100)},
        {"grown", goodBytes + "tail"},
        {"only a header", goodBytes.substr(0, 48)},
        {"empty", ""},
        {"another program's file", std::string(goodBytes.size(), '\x7f')},
        {"a broken magic", header},
        {"another sound's samples", otherBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        SoundCache::ForgetAll();
        const auto stats = SoundCache::GetStats();
        LogCapture log;
        const auto r = SoundCache::Recipe(text, "tone");
        EXPECT_EQ(*SoundCache::Samples(*r), good);
        EXPECT_EQ(SoundCache::GetStats().renders, stats.renders + 1);
        EXPECT_EQ(SoundCache::GetStats().fileRejects, stats.fileRejects + 1);
        EXPECT_TRUE(log.Contains("rendering it again")) << c.what;
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), goodBytes) << "written anew";
    }
}

// A prefetch (started before any audio system exists, as the window does for its music) hands the
// first play the very samples it would have rendered itself, rendered once however often it is
// asked for, kept in the folder; a damaged file met by a prefetch is reported and rewritten as
// when the play reads it.
TEST_F(SoundCacheTest, APrefetchGivesTheFirstPlayTheSameSamplesAndKeepsTheFileChecks) {
    SoundCache::SetFolder(dir / "cache");
    const std::string text = Tone(1046.5);
    const std::vector<int16_t> expected = *SoundCache::Samples(*SoundCache::Recipe(text, "tone"));
    const fs::path file = SoundCache::FileFor(*SoundCache::Recipe(text, "tone"));
    fs::remove(file);
    SoundCache::ForgetAll();

    WriteSound("tone", text);
    const auto before = SoundCache::GetStats();
    AudioSystem::PrefetchClip("Sounds/tone");
    AudioSystem::PrefetchClip("Sounds/tone");
    AudioSystem::PrefetchClip("Sounds/missing");  // nothing to fetch, nothing logged later
    {
        Engine engine(1);
        AudioSystem audio(engine, AudioBackendKind::Silent);
        AudioClipPtr clip = audio.LoadClip("Sounds/tone");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Samples(), expected);
    }
    EXPECT_EQ(SoundCache::GetStats().renders, before.renders + 1);
    EXPECT_EQ(SoundCache::GetStats().fileWrites, before.fileWrites + 1);
    ASSERT_TRUE(fs::exists(file));

    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 0x40;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << flipped;
    SoundCache::ForgetAll();
    const auto stats = SoundCache::GetStats();
    LogCapture log;
    SoundCache::Prefetch(SoundCache::Recipe(text, "tone"));
    EXPECT_EQ(*SoundCache::Samples(*SoundCache::Recipe(text, "tone")), expected);
    EXPECT_EQ(SoundCache::GetStats().fileRejects, stats.fileRejects + 1);
    EXPECT_TRUE(log.Contains("rendering it again"));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "written anew";
}

// A cache folder that cannot be written costs one log line, never the sound.
TEST_F(SoundCacheTest, AnUnwritableCacheFolderOnlyCostsALogLine) {
    std::ofstream(dir / "blocked") << "a file where the folder should be";
    SoundCache::SetFolder(dir / "blocked" / "sounds");
    LogCapture log;
    for (double f : {880.0, 987.77}) {
        const auto recipe = SoundCache::Recipe(Tone(f), "tone");
        EXPECT_EQ(SoundCache::Samples(*recipe)->size(), recipe->FrameCount() * 2);
    }
    EXPECT_EQ(log.Count("Audio: cannot keep rendered sounds in"), 1u);
}

TEST(SoundCacheFolder, FollowsXdgCacheHomeThenHome) {
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    setenv("XDG_CACHE_HOME", "/tmp/xdg-cache", 1);
    EXPECT_EQ(SoundCache::DefaultFolder("game"), fs::path("/tmp/xdg-cache/game/sounds"));
    setenv("XDG_CACHE_HOME", "", 1);
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(SoundCache::DefaultFolder("game"), fs::path(home) / ".cache" / "game" / "sounds");
    }
    if (savedXdg)
        setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}
