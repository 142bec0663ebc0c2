/*
 * Tests audio from both ends: the synthesizer that turns JSON descriptions into stereo clips, and
 * the playback layer that voices them. The synthesis tests render a description and measure the
 * samples, by peak, by zero crossings or against a length worked out here. Playback tests share
 * the AudioTest fixture, which pairs an engine with an audio system on the silent backend, so
 * running the engine moves playback on and the backend's history and volumes can be read back. The
 * last tests build their own engines to cover having no audio system, no usable device, and the
 * real mixer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path SOUNDS = fs::path(BLADEFIN_CONTENT_DIR) / "Sounds";

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// What the description says the clip's length is, worked out independently of the synthesizer.
double ExpectedLength(const nlohmann::json& d) {
    if (d.contains("tracks")) return d["lengthBeats"].get<double>() * 60.0 / d["tempo"].get<double>();
    if (d.contains("length")) return d["length"].get<double>();
    double end = 0;
    for (const auto& L : d["layers"])
        end = std::max(end, L.value("start", 0.0) + L["duration"].get<double>() + L.value("release", 0.0));
    return end;
}

// Left channel as floats.
std::vector<float> Left(const AudioClip& c) {
    std::vector<float> out(c.FrameCount());
    // Samples are interleaved left, right, so frame i has its left value at index 2 * i.
    for (size_t i = 0; i < out.size(); ++i) out[i] = c.Samples()[2 * i] / 32767.0f;
    return out;
}

// Counts sign changes between neighbours within [from, to), with zero counted as positive, so a
// sample of exactly 0 does not add a crossing of its own. A sine crosses twice per cycle, which
// makes the count a cheap measure of pitch.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

AudioClipPtr Synth(const std::string& json) {
    return SynthesizeClip(json, "test");
}

// Gives each playback test a fresh engine and silent audio system, with resources read from the
// shipped content. The audio system is built on the engine, so it must stay declared after it:
// members are built in order and destroyed in reverse.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // The resource root outlives a single test, so it is saved here and put back in TearDown,
        // which also runs when an ASSERT ends a test early. Tests are therefore free to point the
        // root elsewhere.
        savedRoot = Resources::Current().Root();
        Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
    }
    void TearDown() override { Resources::Current().SetRoot(savedRoot); }

    // Plays a looped source and a one-shot; returns the silent backend for inspection.
    fs::path savedRoot;
    Engine engine{3};
    AudioSystem audio{engine, AudioBackendKind::Silent};
};

}  // namespace

// Every shipped description renders: right length, stereo, audible, never pinned at full scale, and
// one-shots start and end in silence (no clicks).
TEST(AudioSynthTest, EveryShippedSoundRendersCleanly) {
    Log::SetQuiet(true);
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(SOUNDS)) {
        if (entry.path().extension() != ".json") continue;
        ++seen;
        SCOPED_TRACE(entry.path().filename().string());
        std::string text = ReadFile(entry.path());
        auto desc = nlohmann::json::parse(text);
        AudioClipPtr clip = SynthesizeClip(text, entry.path().stem().string());
        // The checks below dereference the clip, so a failed render ends the whole test here.
        ASSERT_TRUE(clip);
        // Reading this as an int throws if the key is absent, and the same goes for "loop" as a
        // bool below. Shipped descriptions must therefore spell out both, even though the inline
        // ones in other tests leave them out.
        const int sr = desc["sampleRate"].get<int>();
        EXPECT_EQ(clip->SampleRate(), sr);
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->Samples().size(), clip->FrameCount() * 2);
        // A partial last frame is rounded up: 0.25 s at 22050 Hz is 5512.5 frames, so 5513 are
        // expected.
        EXPECT_EQ(clip->FrameCount(), static_cast<size_t>(std::ceil(ExpectedLength(desc) * sr)));
        EXPECT_EQ(clip->Loop(), desc["loop"].get<bool>());

        int peak = 0;
        size_t pinned = 0;
        for (int16_t s : clip->Samples()) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            // Widening to int first lets -32768 become 32768, which also counts as pinned.
            if (std::abs(static_cast<int>(s)) >= 32767) ++pinned;
        }
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_EQ(pinned, 0u) << "the soft clip keeps peaks below full scale";
        // Loops are exempt because their last frame runs on into their first, so neither has to be
        // silent.
        if (!clip->Loop()) {
            EXPECT_EQ(clip->Samples().front(), 0);
            EXPECT_EQ(clip->Samples().back(), 0);
        }
    }
    // Keeps the test from passing without having checked anything, should the folder hold few or
    // no descriptions.
    EXPECT_GE(seen, 17);
}

TEST(AudioSynthTest, PitchFollowsFrequencyAndSweep) {
    // 1 s of a 440 Hz sine crosses zero about 880 times.
    auto steady =
        Synth(R"({"sampleRate":44100,"layers":[{"wave":"sine","freq":440,"duration":1,"volume":0.5}]})");
    ASSERT_TRUE(steady);
    auto s = Left(*steady);
    EXPECT_NEAR(ZeroCrossings(s, 0, s.size()), 880, 4);

    // An octave sweep: the last tenth runs at about twice the rate of the first.
    auto sweep = Synth(
        R"({"sampleRate":44100,"layers":[{"wave":"sine","freq":440,"freqEnd":880,"duration":1,"volume":0.5}]})");
    ASSERT_TRUE(sweep);
    auto w = Left(*sweep);
    // Each window is a tenth of the 44100 frames.
    int first = ZeroCrossings(w, 0, 4410), last = ZeroCrossings(w, 44100 - 4410, 44100);
    // Each window is judged by the pitch at its middle, 0.05 s and 0.95 s in. With the octave
    // spread exponentially over the second, the expected ratio is 2^0.95 / 2^0.05 = 2^0.9, about
    // 1.87.
    EXPECT_NEAR(static_cast<double>(last) / first,
                880.0 * std::pow(2.0, 0.95) / (880.0 * std::pow(2.0, 0.05)), 0.15);
}

TEST(AudioSynthTest, LoudLayersAreSoftClippedNotWrapped) {
    // Renders the given number of identical square layers on top of each other, so their volumes
    // add up. A failed render comes back as an empty vector, which callers must rule out before
    // indexing.
    auto render = [](int layers, double volume) {
        std::string layer =
            R"({"wave":"square","freq":100,"duration":0.2,"volume":)" + std::to_string(volume) + "}";
        std::string all = layer;
        for (int i = 1; i < layers; ++i) all += "," + layer;
        auto clip = SynthesizeClip(R"({"sampleRate":44100,"layers":[)" + all + "]}", "loud");
        return clip ? Left(*clip) : std::vector<float>{};
    };
    // Four full-volume squares in phase sum to 4x full scale: the first half-cycle stays positive
    // all through (no int16 wrap-around).
    auto hard = render(4, 1.0);
    ASSERT_FALSE(hard.empty());
    // At 100 Hz a half-cycle lasts about 220 frames, so 100 to 199 lie well inside the positive
    // half. Without clipping, 4 * 32767 = 131068 would wrap in an int16 to -4 and fail here.
    for (size_t i = 100; i < 200; ++i) ASSERT_GT(hard[i], 0.99f) << i;
    // 1.1x full scale is bent just under full scale rather than cut flat at it.
    auto soft = render(2, 0.55);
    ASSERT_FALSE(soft.empty());
    // Two layers of 0.55 sum to 1.1. A flat cut would give 1.0 and break the upper bound, while
    // the lower bound keeps the bend from costing much loudness.
    EXPECT_GT(soft[150], 0.95f);
    EXPECT_LT(soft[150], 0.999f);
}

TEST(AudioSynthTest, LoopTailsWrapToTheStart) {
    // A tone starting late in a looping clip rings on at the start of the next turn.
    auto clip = Synth(
        R"({"sampleRate":44100,"loop":true,"length":1,"layers":[{"wave":"sine","freq":440,"start":0.9,"duration":0.2,"volume":0.5}]})");
    ASSERT_TRUE(clip);
    auto s = Left(*clip);
    float early = 0;
    // The tone runs from 0.9 s to 1.1 s, so its last 0.1 s, 4410 frames, belongs at the front of
    // the one-second clip. Scanning 4000 frames stays inside that tail.
    for (size_t i = 0; i < 4000; ++i) early = std::max(early, std::fabs(s[i]));
    EXPECT_GT(early, 0.3f);
    // The explicit length holds even though the layer ends later, so the tail is folded in and
    // does not extend the clip.
    EXPECT_EQ(clip->FrameCount(), 44100u);
}

TEST(AudioSynthTest, BadDescriptionsGiveNoClipAndALogLine) {
    struct Case {
        const char* why;
        const char* json;
    };
    const Case cases[] = {
        {"not json", "{ nope"},
        {"not an object", "[1,2]"},
        {"no layers", R"({"sampleRate":44100})"},
        {"unknown wave", R"({"layers":[{"wave":"kazoo","freq":1,"duration":1}]})"},
        {"no duration", R"({"layers":[{"wave":"sine","freq":440,"duration":-1}]})"},
        {"absurd length", R"({"length":100000,"layers":[{"wave":"sine","freq":440,"duration":1}]})"},
        {"bad sample rate", R"({"sampleRate":12,"layers":[{"wave":"sine","freq":440,"duration":1}]})"},
        {"music without tempo", R"({"tracks":[]})"},
        {"unknown note",
         R"({"tempo":120,"tracks":[{"wave":"sine","notes":[{"note":"H9","beat":0,"beats":1}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new capture for each case, so a line logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(SynthesizeClip(c.json, "broken"));
        EXPECT_TRUE(log.Contains("Audio: sound \"broken\" not usable"));
    }
}

TEST(AudioSynthTest, NoteNames) {
    struct Case {
        const char* note;
        double hz;
    };
    // Notes are tuned from A4 = 440 Hz in steps of 2^(1/12): C4 lies nine steps lower, 440 *
    // 2^(-9/12) = 261.63. A#4 and Bb4 name the same pitch, and the minus in C-1 belongs to the
    // octave. Names that do not parse as a whole give 0, such as a missing octave or trailing
    // text.
    const Case cases[] = {{"A4", 440.0},   {"C4", 261.6256}, {"A#4", 466.1638}, {"Bb4", 466.1638},
                          {"C-1", 8.1758}, {"G9", 12543.85}, {"H4", 0},         {"A", 0},
                          {"", 0},         {"C4x", 0}};
    for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.note), c.hz, 0.01) << c.note;
}

TEST(AudioSynthTest, WavImageHasTheClipsFormat) {
    auto clip = Synth(R"({"sampleRate":22050,"layers":[{"wave":"triangle","freq":300,"duration":0.1}]})");
    ASSERT_TRUE(clip);
    std::vector<uint8_t> wav = clip->ToWav();
    // The header takes 44 bytes and each sample two, with both channels already counted in
    // Samples(). A clip of 2205 frames would give 44 + 2205 * 2 * 2 = 8864 bytes. Asserted because
    // the byte checks below index into the image.
    ASSERT_EQ(wav.size(), 44 + clip->Samples().size() * 2);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(wav[22], 2);                                         // channels
    // WAV fields are little-endian: 22050 is 0x5622, stored as 0x22, 0x56, 0x00.
    EXPECT_EQ(wav[24] | (wav[25] << 8) | (wav[26] << 16), 22050);  // rate
    EXPECT_EQ(wav[34], 16);                                        // bits
}

// ---- playback (silent backend) ----

TEST_F(AudioTest, LoopingSourceKeepsPlayingAndOneShotEnds) {
    GameObject* obj = engine.CreateGameObject("Music");
    auto* music = obj->AddComponent<AudioSource>();
    music->SetClip("Sounds/music_main");
    music->SetLoop(true);
    ASSERT_TRUE(music->Clip());
    music->Play();
    auto* sfx = obj->AddComponent<AudioSource>();
    AudioClipPtr button = audio.LoadClip("Sounds/button");
    ASSERT_TRUE(button);
    sfx->PlayOneShot(button, 0.5f);
    EXPECT_EQ(audio.Silent()->PlayingCount(), 2u);

    // The extra 0.05 s carries the run past the one-shot's end, not just up to it.
    engine.RunSeconds(button->Length() + 0.05);
    EXPECT_EQ(audio.Silent()->PlayingCount(), 1u) << "the one-shot ended";
    engine.RunSeconds(music->Clip()->Length() * 2);
    EXPECT_TRUE(music->IsPlaying()) << "a loop never ends by itself";
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());

    // The history keeps voices that have ended or been stopped, in the order they started, and
    // names clips without their folder.
    const auto& history = audio.Silent()->History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].clip, "music_main");
    EXPECT_TRUE(history[0].loop);
    EXPECT_EQ(history[1].clip, "button");
    EXPECT_TRUE(history[1].oneShot);
    EXPECT_FLOAT_EQ(history[1].volume, 0.5f);
}

TEST_F(AudioTest, OneShotBurstNeverCutsTheMusic) {
    GameObject* obj = engine.CreateGameObject("Audio");
    auto* music = obj->AddComponent<AudioSource>();
    music->SetClip("Sounds/music_event");
    music->SetLoop(true);
    music->Play();
    AudioClipPtr slash = audio.LoadClip("Sounds/slash");
    int played = 0;
    // PlayOneShot returns 0 when it drops a sound. No engine time passes in this loop, so no
    // channel frees up and exactly the last 8 calls must be refused.
    for (int i = 0; i < AudioSystem::ONE_SHOT_CHANNELS + 8; ++i) played += audio.PlayOneShot(slash) != 0;
    EXPECT_EQ(played, AudioSystem::ONE_SHOT_CHANNELS) << "the extra one-shots are dropped";
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioTest, VolumeMuteAndMasterApplyToWhatPlays) {
    GameObject* obj = engine.CreateGameObject("Loop");
    auto* src = obj->AddComponent<AudioSource>();
    src->SetClip("Sounds/loop_sprint");
    src->SetLoop(true);
    src->SetVolume(0.8f);
    src->Play();
    // The entry just added is this source's voice, and its id lets the backend report the volume
    // actually applied.
    VoiceId voice = audio.Silent()->History().back().voice;
    EXPECT_FLOAT_EQ(audio.Silent()->VoiceVolume(voice), 0.8f);
    src->SetMute(true);
    EXPECT_FLOAT_EQ(audio.Silent()->VoiceVolume(voice), 0.0f);
    EXPECT_TRUE(src->IsPlaying()) << "muted is still playing";
    src->SetMute(false);
    audio.SetMasterVolume(0.5f);
    // Source and master volume multiply: 0.8 * 0.5 = 0.4. It also shows that muting left the
    // source's own 0.8 intact.
    EXPECT_FLOAT_EQ(audio.Silent()->VoiceVolume(voice), 0.4f);
    src->SetVolume(2.0f);  // clamped
    // The 2.0 is held to 1.0, leaving only the master's 0.5.
    EXPECT_FLOAT_EQ(audio.Silent()->VoiceVolume(voice), 0.5f);
}

TEST_F(AudioTest, PlayRestartsAndDisablingStops) {
    GameObject* obj = engine.CreateGameObject("Loop");
    auto* src = obj->AddComponent<AudioSource>();
    src->SetClip("Sounds/loop_monster");
    src->SetLoop(true);
    src->Play();
    src->Play();
    EXPECT_EQ(audio.Silent()->PlayingCount(), 1u) << "playing again restarts, it does not stack";
    obj->SetActive(false);
    // Checked without running a frame: deactivating the object has to stop its voice at once.
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(audio.Silent()->PlayingCount(), 0u);
}

TEST_F(AudioTest, ClipsAreCachedAndMissingOnesLogOnce) {
    AudioClipPtr a = audio.LoadClip("Sounds/eat");
    EXPECT_EQ(a, audio.LoadClip("Sounds/eat"));
    LogCapture log;
    EXPECT_FALSE(audio.LoadClip("Sounds/no_such_sound"));
    EXPECT_FALSE(audio.LoadClip("Sounds/no_such_sound"));
    // Two failed loads but one line, so a missing sound asked for again and again does not flood
    // the log.
    EXPECT_EQ(log.Count("Audio: no sound \"Sounds/no_such_sound\""), 1u);
    GameObject* obj = engine.CreateGameObject("Silent");
    auto* src = obj->AddComponent<AudioSource>();
    src->SetClip("Sounds/no_such_sound");
    src->Play();  // no clip: nothing happens
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioTest, AWavFileBesideADescriptionWins) {
    const test_support::TempFolder scratch("audio");
    const fs::path dir = scratch.Path();
    fs::create_directories(dir / "Sounds");
    auto clip = Synth(R"({"sampleRate":44100,"layers":[{"wave":"sine","freq":440,"duration":0.5}]})");
    ASSERT_TRUE(clip->WriteWav(dir / "Sounds" / "tone.wav"));
    // The temporary stream closes at the end of this statement, so the description is fully on
    // disk before LoadClip looks for it. Its 3 s against the WAV's 0.5 s shows which file was
    // used.
    std::ofstream(dir / "Sounds" / "tone.json") << R"({"layers":[{"wave":"sine","freq":440,"duration":3}]})";
    Resources::Current().SetRoot(dir);
    AudioClipPtr loaded = audio.LoadClip("Sounds/tone");
    ASSERT_TRUE(loaded);
    EXPECT_NEAR(loaded->Length(), 0.5f, 0.01f) << "the file's length, not the description's";
}

TEST(AudioSystemTest, StandInWithoutASystemStaysQuiet) {
    // The case only means something while no audio system exists in the process.
    if (AudioSystem::HasInstance()) GTEST_SKIP() << "another suite keeps an audio system for the whole run";
    Engine engine;
    GameObject* obj = engine.CreateGameObject("Lonely");
    auto* src = obj->AddComponent<AudioSource>();
    src->SetClip(SynthesizeClip(R"({"layers":[{"wave":"sine","freq":440,"duration":0.1}]})", "t"));
    src->Play();
    engine.RunFrames(3);
    src->Stop();
    SUCCEED();
}

TEST(AudioSystemTest, NoAudioDeviceMeansSilentWithALogLine) {
    Log::SetQuiet(true);
    LogCapture log;
    // SDL picks its driver when audio is opened, so the variable must be set before the
    // AudioSystem is built. The inner block destroys the system before the variable is cleared.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        Engine engine;
        AudioSystem audio(engine, AudioBackendKind::Mixer);
        EXPECT_TRUE(audio.IsSilent());
        EXPECT_TRUE(log.Contains("the game plays silent"));
        auto clip = SynthesizeClip(R"({"layers":[{"wave":"sine","freq":440,"duration":0.1}]})", "t");
        EXPECT_NE(audio.PlayOneShot(clip), 0u) << "the silent stand-in still takes the calls";
    }
    unsetenv("SDL_AUDIODRIVER");
}

// The real mixer on SDL's dummy driver: opens, plays, loops and stops without a sound card.
TEST(AudioSystemTest, MixerBackendOnTheDummyDriver) {
    Log::SetQuiet(true);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine;
    AudioSystem audio(engine, AudioBackendKind::Mixer);
    if (audio.IsSilent()) GTEST_SKIP() << "no SDL audio here";
    auto clip = Synth(
        R"({"sampleRate":44100,"loop":true,"length":0.5,"layers":[{"wave":"saw","freq":220,"duration":0.5}]})");
    ASSERT_TRUE(clip);
    VoiceId loop = audio.Play(clip, 0.7f, true);
    VoiceId shot = audio.PlayOneShot(clip, 1.0f);
    EXPECT_NE(loop, 0u);
    EXPECT_NE(shot, 0u);
    // The low byte of a voice id tells its channel, so only that part is compared; whole ids could
    // differ on a shared channel.
    EXPECT_NE(loop & 0xFF, shot & 0xFF) << "one-shots never share a source channel";
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    unsetenv("SDL_AUDIODRIVER");
}
