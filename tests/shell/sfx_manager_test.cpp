/*
 * Exercises the sound facade SFXManager against a silent audio backend that records what was
 * started, so the checks read play history, volumes and playing state instead of listening. The
 * fixture writes tiny clip descriptions into a scratch folder, points the resource root there and
 * installs an in-memory preference store; the facade is then created, and its first frame starts
 * the music. Time moves only through engine ticks of a sixtieth of a second, which lets the fade
 * tests name exact volumes after a given number of frames. The resource root, preferences, device
 * and time scale are process-wide, so the fixture puts them back after a test. The last test runs
 * without the fixture and loads the shipped sounds instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/UserData.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/resources/resources.h"
#include "shell/SFXManager.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sixty ticks make one second, the length of a fade, so n frames into a fade the volume has moved
// by n/60.
constexpr float FRAME = 1.0f / 60.0f;

// A tiny description per clip, so the tests do not depend on the shipped sounds.
void WriteSound(const fs::path& folder, const std::string& name, bool loop) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything tries to load it.
    std::ofstream(folder / (name + ".json"))
        << "{\"sampleRate\": 44100, \"volume\": 1, \"loop\": " << (loop ? "true" : "false")
        << ", \"layers\": [{\"wave\": \"sine\", \"freq\": 440, \"start\": 0, \"duration\": 0.05, "
           "\"attack\": 0.001, \"decay\": 0.01, \"sustain\": 0.5, \"release\": 0.01, \"volume\": 0.5}]}";
}

class SFXManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here also skips the test body, so nothing runs against a missing scratch
        // folder.
        ASSERT_FALSE(scratch.Path().empty());
        root = scratch.Path();
        // An ofstream creates no folders, so this one has to exist before a clip whose name leads
        // into it is written.
        fs::create_directories(root / "Sounds");
        for (const char* clip : SFXManager::OneShotClips()) WriteSound(root, clip, false);
        for (const char* clip : {SFXManager::BG_CLIP, SFXManager::EVENT_CLIP, SFXManager::SPRINT_CLIP,
                                 SFXManager::MONSTER_CLIP}) {
            WriteSound(root, clip, true);
        }
        // Has to be read before SetRoot replaces it; TearDown hands it back.
        previousRoot = Resources::Current().Root();
        Resources::Current().SetRoot(root);
        // A fresh store per test, so a switch turned off by one test does not mute the next.
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        Device::Current().Reset();
    }
    void TearDown() override {
        // The fade-in test leaves slow motion on, and the time scale outlives the engine of a
        // single test.
        Time::SetTimeScale(1);
        Resources::Current().SetRoot(previousRoot);
        Prefs::Install(std::make_unique<MemoryPreferenceStore>());
        Device::Current().Reset();
    }
    // The facade as the game scene has it: created, then started by the first frame.
    SFXManager* Started() {
        // Settings that the first frame reads, such as the music switch, must be written before
        // this call.
        SFXManager* sfx = SFXManager::Instance();
        engine.Tick(FRAME);
        return sfx;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(FRAME);
    }
    SilentAudioBackend& Backend() { return *audio.Silent(); }
    // Counts the starts of one clip since the last ClearHistory, by its bare name without folder
    // or extension; a restart counts again.
    size_t Starts(const std::string& clip) {
        size_t n = 0;
        for (const auto& p : audio.Silent()->History()) n += p.clip == clip;
        return n;
    }

    // Members are built in this order and destroyed in reverse: the scene and the audio system
    // need the engine, and the scratch folder outlives them both.
    test_support::TempFolder scratch{"sfx"};
    fs::path root;
    fs::path previousRoot;
    Engine engine{1};
    Scene* scene = engine.CreateScene("Game");
    AudioSystem audio{engine, AudioBackendKind::Silent};
};

}  // namespace

TEST_F(SFXManagerTest, BuildsFiveChannelsAndTheSeventeenOneShotsInSoundOrder) {
    SFXManager* sfx = SFXManager::Instance();
    // Pointers to the Refs, so the list refers to the facade's own fields and makes no copies.
    for (const Ref<AudioSource>* channel :
         {&sfx->_bgAudio, &sfx->_eventAudio, &sfx->_sprintAudio, &sfx->_monsterAudio, &sfx->_sfxAudio}) {
        ASSERT_TRUE(*channel);
    }
    EXPECT_TRUE(sfx->_bgAudio->Loop());
    EXPECT_TRUE(sfx->_eventAudio->Loop());
    EXPECT_TRUE(sfx->_sprintAudio->Loop());
    EXPECT_TRUE(sfx->_monsterAudio->Loop());
    // Fatal, because the lookups below index the list without a bounds check.
    ASSERT_EQ(sfx->_listOneShotAudio.size(), 17u);
    // Samples of the rule that a Config::SOUND value is also the clip's index in the list;
    // reordering either side alone would play wrong sounds.
    const std::pair<int, const char*> spot[] = {{Config::SOUND::DOUBLE_KILL, "double_kill"},
                                                {Config::SOUND::SLASH, "slash"},
                                                {Config::SOUND::BUTTON, "button"},
                                                {Config::SOUND::STAGE_COMPLETE, "stage_complete"}};
    for (auto [index, name] : spot) {
        ASSERT_TRUE(sfx->_listOneShotAudio[index]) << name;
        EXPECT_EQ(sfx->_listOneShotAudio[index]->Name(), name);
    }
}

TEST_F(SFXManagerTest, FirstFrameStartsTheBackgroundMusicOnlyWhenMusicIsOn) {
    for (int music : {1, 0}) {
        UserData::_isEnableMusic(music);
        Backend().ClearHistory();
        SFXManager* sfx = Started();
        EXPECT_EQ(sfx->_bgAudio->IsPlaying(), music == 1) << music;
        EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 1.0f);
        // The next round needs a new facade with its own first frame; the tick lets the
        // destruction go through before Instance is asked again.
        Destroy(sfx->GetGameObject());
        Frames(1);
    }
}

TEST_F(SFXManagerTest, OneShotsFollowTheSoundSwitchAndOverlap) {
    SFXManager* sfx = Started();
    // Drops the start of the background music, so the three calls below are the whole history.
    Backend().ClearHistory();
    sfx->PlaySFX(Config::SOUND::SLASH, 1);
    sfx->PlaySFX(Config::SOUND::SLASH, 1);
    sfx->PlaySFX(Config::SOUND::EAT, 1);
    ASSERT_EQ(Backend().History().size(), 3u);
    EXPECT_EQ(Backend().History()[0].clip, "slash");
    EXPECT_TRUE(Backend().History()[0].oneShot);
    EXPECT_FLOAT_EQ(Backend().History()[0].volume, 1.0f);
    EXPECT_EQ(Backend().History()[2].clip, "eat");
    // No frame passes after the calls, so even these very short clips still count as playing: 1
    // music + 3 one-shots = 4.
    EXPECT_EQ(Backend().PlayingCount(), 4u) << "music plus three overlapping one-shots";

    UserData::_isEnableSound(0);
    Backend().ClearHistory();
    // Covers just the valid indexes, so the silence comes from the switch and not from the refusal
    // of an unknown index.
    for (int i = 0; i < SFXManager::ONE_SHOT_COUNT; ++i) sfx->PlaySFX(i, 1);
    EXPECT_TRUE(Backend().History().empty());
}

TEST_F(SFXManagerTest, UnknownOneShotIndexIsLoggedAndSkipped) {
    SFXManager* sfx = Started();
    Backend().ClearHistory();
    // One below the range, the first past the end (valid indexes are 0 to 16), and one far
    // outside.
    for (int index : {-1, 17, 1000}) {
        // A new capture per index, so each call has to log its own line.
        LogCapture log;
        sfx->PlaySFX(index, 1);
        EXPECT_TRUE(log.Contains("SFXManager")) << index;
    }
    EXPECT_TRUE(Backend().History().empty());
}

TEST_F(SFXManagerTest, LoopsStartOnlyWithSoundOnButAlwaysStop) {
    // Member pointers let one body check both loops: the method that plays and the channel it
    // should drive.
    struct Loop {
        const char* name;
        void (SFXManager::*play)(bool);
        Ref<AudioSource> SFXManager::*source;
    };
    const Loop loops[] = {{"loop_sprint", &SFXManager::PlaySprint, &SFXManager::_sprintAudio},
                          {"loop_monster", &SFXManager::PlayMonsterAudio, &SFXManager::_monsterAudio}};
    SFXManager* sfx = Started();
    for (const Loop& l : loops) {
        AudioSource* source = (sfx->*l.source).Get();
        UserData::_isEnableSound(0);
        (sfx->*l.play)(true);
        EXPECT_FALSE(source->IsPlaying()) << l.name;

        UserData::_isEnableSound(1);
        (sfx->*l.play)(true);
        EXPECT_TRUE(source->IsPlaying()) << l.name;
        (sfx->*l.play)(true);  // from the beginning again
        // The call with sound off recorded nothing; the two with sound on give 2. The clip names
        // differ, so the first loop's starts do not count for the second.
        EXPECT_EQ(Starts(l.name), 2u);
        // Switching sound off keeps a running loop until its cause ends.
        UserData::_isEnableSound(0);
        // Two seconds, far longer than the 0.05 second tone, so only looping can keep the source
        // playing.
        Frames(120);
        EXPECT_TRUE(source->IsPlaying()) << l.name;
        (sfx->*l.play)(false);
        EXPECT_FALSE(source->IsPlaying()) << l.name;
    }
}

TEST_F(SFXManagerTest, StopAllSFXStopsBothLoopsAndLeavesTheMusic) {
    SFXManager* sfx = Started();
    sfx->PlaySprint(true);
    sfx->PlayMonsterAudio(true);
    sfx->StopAllSFX();
    EXPECT_FALSE(sfx->_sprintAudio->IsPlaying());
    EXPECT_FALSE(sfx->_monsterAudio->IsPlaying());
    EXPECT_TRUE(sfx->_bgAudio->IsPlaying());
}

TEST_F(SFXManagerTest, BackgroundMusicRestartsOrOnlyResetsItsVolume) {
    SFXManager* sfx = Started();
    sfx->_bgAudio->SetVolume(0.3f);
    sfx->PlayBgMusic(true);
    // One start from the first frame in Started and one from this call.
    EXPECT_EQ(Starts("music_main"), 2u) << "restarted although it was playing";
    EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 1.0f);

    sfx->PlayEventAudio(true);
    // Stopping the background music ends the event music as well.
    sfx->PlayBgMusic(false);
    EXPECT_FALSE(sfx->_bgAudio->IsPlaying());
    EXPECT_FALSE(sfx->_eventAudio->IsPlaying());

    UserData::_isEnableMusic(0);
    // Moved off 1 so that the reset shows: with music off the call still restores the volume but
    // starts nothing.
    sfx->_bgAudio->SetVolume(0.3f);
    sfx->PlayBgMusic(true);
    EXPECT_FALSE(sfx->_bgAudio->IsPlaying());
    EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 1.0f);
}

TEST_F(SFXManagerTest, WithMusicOffEventMusicDoesNothingAtAll) {
    SFXManager* sfx = Started();
    UserData::_isEnableMusic(0);
    sfx->_bgAudio->SetVolume(0.7f);
    // Taken before the calls, so a fade started in spite of the switch would show as an extra
    // routine.
    const size_t routines = engine.Routines().Count();
    sfx->PlayEventAudio(true);
    sfx->PlayEventAudio(false);
    // Longer than a whole fade, so a late volume change would be seen too.
    Frames(90);
    EXPECT_FALSE(sfx->_eventAudio->IsPlaying());
    EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 0.7f);
    EXPECT_EQ(engine.Routines().Count(), routines);
}

TEST_F(SFXManagerTest, FadeInTakesOneUnscaledSecond) {
    SFXManager* sfx = Started();
    Time::SetTimeScale(0.15f);  // the kill-cam's slow motion must not slow the fade
    sfx->PlayEventAudio(true);
    EXPECT_TRUE(sfx->_eventAudio->IsPlaying());
    EXPECT_FLOAT_EQ(sfx->_eventAudio->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 1.0f);
    // 30/60 of a second gives 0.5. On scaled time it would be 0.5 * 0.15 = 0.075.
    Frames(30);
    EXPECT_NEAR(sfx->_eventAudio->Volume(), 0.5f, 1e-3);
    EXPECT_NEAR(sfx->_bgAudio->Volume(), 0.5f, 1e-3);
    Frames(30);
    EXPECT_FLOAT_EQ(sfx->_eventAudio->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 0.0f);
    Frames(30);
    EXPECT_TRUE(sfx->_eventAudio->IsPlaying());
}

TEST_F(SFXManagerTest, FadeOutStopsTheEventMusicExactlyOneSecondLater) {
    SFXManager* sfx = Started();
    sfx->PlayEventAudio(true);
    // The fade-in needs 60 frames; the spare ten make sure it is over before the fade-out begins.
    Frames(70);
    sfx->PlayEventAudio(false);
    Frames(59);
    EXPECT_TRUE(sfx->_eventAudio->IsPlaying());
    // After 59 of 60 frames the volume is 1 - 59/60 = 1/60; the next frame reaches zero and stops
    // the source.
    EXPECT_NEAR(sfx->_eventAudio->Volume(), 1.0f / 60.0f, 1e-3);
    Frames(1);
    EXPECT_FALSE(sfx->_eventAudio->IsPlaying());
    EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(sfx->_eventAudio->Volume(), 0.0f);
}

TEST_F(SFXManagerTest, OverlappingFadesBothRunAndTheLaterOneDecides) {
    SFXManager* sfx = Started();
    sfx->PlayEventAudio(true);  // the monster arrives
    Frames(30);
    sfx->PlayEventAudio(false);  // the eclipse ends half-way through
    // The fade-in stands at 40/60, about 0.67, while the fade-out gives 1 - 10/60, about 0.83. It
    // counts down from full volume, not from the 0.5 reached when it began.
    Frames(10);
    // Both write each frame; the later fade writes last.
    EXPECT_NEAR(sfx->_eventAudio->Volume(), 1.0f - 10.0f / 60.0f, 1e-3);
    Frames(25);  // the fade-in has ended by now
    EXPECT_NEAR(sfx->_eventAudio->Volume(), 1.0f - 35.0f / 60.0f, 1e-3);
    EXPECT_TRUE(sfx->_eventAudio->IsPlaying());
    // Completes the fade-out's 60 frames (10 + 25 + 25), and the source stops although the earlier
    // fade had raised it.
    Frames(25);
    EXPECT_FALSE(sfx->_eventAudio->IsPlaying());
    EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 1.0f);
}

TEST_F(SFXManagerTest, StopEventAudioEndsTheFadeWhereItIs) {
    SFXManager* sfx = Started();
    sfx->PlayEventAudio(true);
    Frames(15);
    sfx->StopEventAudio();
    EXPECT_FALSE(sfx->_eventAudio->IsPlaying());
    const float bg = sfx->_bgAudio->Volume();
    // 15 frames of the fade take the background to 1 - 15/60 = 0.75. It stays there, since
    // stopping the event music does not restore it.
    EXPECT_NEAR(bg, 0.75f, 1e-3);
    Frames(90);
    EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), bg);
}

TEST_F(SFXManagerTest, CheckEventAudioReturnsToPlainBackgroundMusic) {
    for (int music : {1, 0}) {
        // Event music does nothing with music off, so the switch is on for the start and takes the
        // round's value only in mid-fade.
        UserData::_isEnableMusic(1);
        SFXManager* sfx = Started();
        sfx->PlayEventAudio(true);
        Frames(20);
        UserData::_isEnableMusic(music);
        Backend().ClearHistory();
        sfx->CheckEventAudio();
        EXPECT_FALSE(sfx->_eventAudio->IsPlaying()) << music;
        EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 1.0f) << music;
        // The history was cleared just before the call, so 1 means the call itself restarted the
        // music; with music off it only resets the volume.
        EXPECT_EQ(Starts("music_main"), music == 1 ? 1u : 0u);
        Frames(90);
        EXPECT_FLOAT_EQ(sfx->_bgAudio->Volume(), 1.0f) << "no fade left running";
        Destroy(sfx->GetGameObject());
        Frames(1);
    }
}

TEST_F(SFXManagerTest, KillVibratesOneHundredMillisecondsWhenVibrationIsOn) {
    SFXManager* sfx = Started();
    // The cast reaches the backend's record of calls; it yields null if another backend is
    // installed, hence the fatal check.
    auto* recorded = dynamic_cast<NullVibrationBackend*>(&Device::Current().GetVibrationBackend());
    ASSERT_NE(recorded, nullptr);
    NullVibrationBackend& vibration = *recorded;
    struct Case {
        int32_t setting;
        std::vector<int> calls;
    };
    // Only the value 1 counts as on: 2 is not zero, yet it must not vibrate.
    for (const Case& c : {Case{1, {100}}, Case{0, {}}, Case{2, {}}}) {
        vibration.Clear();
        UserData::_isEnableVibration(c.setting);
        sfx->VibrateOnKill();
        EXPECT_EQ(vibration.Calls(), c.calls) << c.setting;
    }
}

TEST_F(SFXManagerTest, MissingChannelIsLoggedNotFatal) {
    SFXManager* sfx = Started();
    Destroy(sfx->_sprintAudio->GetGameObject());
    // Lets the destruction go through, so the facade meets a dead reference in the calls below.
    Frames(1);
    LogCapture log;
    sfx->PlaySprint(true);
    sfx->PlaySprint(false);
    sfx->StopAllSFX();
    EXPECT_TRUE(log.Contains("sprint"));
}

// A plain TEST, as the fixture would point the resources at its generated clips.
TEST(SFXManagerContent, EveryShippedSoundLoads) {
    const fs::path previous = Resources::Current().Root();
    Resources::Current().SetRoot(BLADEFIN_CONTENT_DIR);
    {
        // The inner block ends the audio system and the engine before the root is put back.
        Engine engine{1};
        engine.CreateScene("Game");
        AudioSystem audio{engine, AudioBackendKind::Silent};
        // Has to be in place before Instance builds the facade, or errors from loading the clips
        // would be missed.
        LogCapture log;
        SFXManager* sfx = SFXManager::Instance();
        for (size_t i = 0; i < sfx->_listOneShotAudio.size(); ++i) {
            EXPECT_TRUE(sfx->_listOneShotAudio[i]) << SFXManager::OneShotClips()[i];
        }
        for (const Ref<AudioSource>* channel :
             {&sfx->_bgAudio, &sfx->_eventAudio, &sfx->_sprintAudio, &sfx->_monsterAudio}) {
            EXPECT_TRUE((*channel)->Clip()) << (*channel)->GetGameObject()->Name();
        }
        for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }
    Resources::Current().SetRoot(previous);
}
