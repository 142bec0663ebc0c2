#pragma once
// The game's one audio facade: background music, the arena-event music that cross-fades with it, the
// sprint and monster loops, and one channel for overlapping one-shots. It applies the player's sound,
// music and vibration switches from the profile (1 = on).
#include <array>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/routine.h"

class SFXManager : public Singleton<SFXManager> {
public:
    static constexpr float FADE_DURATION = 1.0f;  // unscaled seconds
    static constexpr int KILL_VIBRATION_MS = 100;
    static constexpr int ONE_SHOT_COUNT = 17;  // Config::SOUND values 0 to 16

    // Sound descriptions under "Sounds/", one-shots in Config::SOUND order.
    static constexpr const char* BG_CLIP = "Sounds/music_main";
    static constexpr const char* EVENT_CLIP = "Sounds/music_event";
    static constexpr const char* SPRINT_CLIP = "Sounds/loop_sprint";
    static constexpr const char* MONSTER_CLIP = "Sounds/loop_monster";
    static const std::array<const char*, ONE_SHOT_COUNT>& OneShotClips();

    // Builds the five channels under this object and loads their clips.
    void Awake() override;
    void Start() override;

    void PlaySFX(int index, float volume);
    void PlayBgMusic(bool isEnable);
    void PlayEventAudio(bool isEnable);
    void StopEventAudio();
    void CheckEventAudio();
    void PlaySprint(bool isEnable);
    void PlayMonsterAudio(bool isEnable);
    void StopAllSFX();
    engine::Routine ChangeToAudioEvent(bool isOn);
    // The kill buzz, for a kill that involves the player's fish: 100 ms when vibration is on.
    void VibrateOnKill();

    engine::Ref<engine::AudioSource> _bgAudio;
    engine::Ref<engine::AudioSource> _eventAudio;
    engine::Ref<engine::AudioSource> _sprintAudio;
    engine::Ref<engine::AudioSource> _monsterAudio;
    engine::Ref<engine::AudioSource> _sfxAudio;
    std::vector<engine::AudioClipPtr> _listOneShotAudio;

private:
    engine::AudioSource* MakeChannel(const char* name, const char* clip, bool loop);
    void StopFades();

    std::vector<engine::RoutineHandle> _fades;
};
