#pragma once
// Sound output. Two backends: SDL_mixer for the window (44.1 kHz stereo, with a limiter on the sum;
// detail/mixer_audio_backend.h) and a silent one for headless runs and tests, which plays nothing
// but keeps time and records what it was asked to play (silent_audio_backend.h).
//
// Channels: the first SOURCE_CHANNELS mixer channels belong to audio sources (music, loops), the
// rest take one-shots; a burst of one-shots therefore never cuts the music, it only drops the
// one-shot that finds every one-shot channel busy.
//
// One AudioSystem is current at a time (the newest alive); made with an engine it adds itself to the
// engine's systems and removes itself when destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"

namespace engine {

enum class AudioBackendKind { Silent, Mixer };

class AudioSystem : public EngineSystem {
public:
    static constexpr int SOURCE_CHANNELS = AUDIO_SOURCE_CHANNELS;
    static constexpr int ONE_SHOT_CHANNELS = AUDIO_ONE_SHOT_CHANNELS;

    // Mixer falls back to silent (with a log line) when the device cannot be opened.
    explicit AudioSystem(AudioBackendKind kind = AudioBackendKind::Silent);
    AudioSystem(Engine& engine, AudioBackendKind kind);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current system; a silent stand-in when none exists.
    static AudioSystem& Instance();
    static bool HasInstance();

    bool IsSilent() const { return _backend->IsSilent(); }
    AudioBackend& Backend() { return *_backend; }
    // The silent backend, for tests; null when the mixer plays.
    SilentAudioBackend* Silent() { return dynamic_cast<SilentAudioBackend*>(_backend.get()); }

    // "Sounds/button": a WAV or OGG file of that name if there is one, else the description
    // Sounds/button.json, read now and synthesized on its first play (see sound_cache.h). Cached
    // per path; null (logged once) when neither works.
    AudioClipPtr LoadClip(std::string_view resourcePath);
    // Starts getting a synthesized sound's samples on a thread of their own (SoundCache::Prefetch),
    // before any audio system exists, so they are ready by its first play; a recorded or missing
    // sound is left to LoadClip.
    static void PrefetchClip(std::string_view resourcePath);
    size_t CachedClipCount() const { return _clips.size(); }
    void UnloadClips();

    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop);
    // Overlapping playback on the one-shot channels.
    VoiceId PlayOneShot(const AudioClipPtr& clip, float volume = 1.0f);
    void Stop(VoiceId voice) { _backend->Stop(voice); }
    void StopAll() { _backend->StopAll(); }
    void SetVoiceVolume(VoiceId voice, float volume);
    bool IsPlaying(VoiceId voice) const { return voice != 0 && _backend->IsPlaying(voice); }

    // Scales every voice, playing ones included.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _master; }
    // While minimised the game's clock stops, and so does its sound.
    void SetPaused(bool paused) { _backend->SetPaused(paused); }
    // Holds the output device while true: sounds started meanwhile begin on the same sample.
    void HoldOutput(bool hold) { _backend->HoldOutput(hold); }

    void EndFrame() override;

private:
    struct IdleTag {};
    explicit AudioSystem(IdleTag);
    void Init(AudioBackendKind kind);

    std::unique_ptr<AudioBackend> _backend;
    std::unordered_map<std::string, AudioClipPtr> _clips;
    std::unordered_map<std::string, bool> _failed;
    std::unordered_map<VoiceId, float> _voiceVolumes;  // before the master volume
    float _master = 1.0f;
    AudioSystem* _previous = nullptr;
    Engine* _engine = nullptr;
    bool _idle = false;
};

}  // namespace engine
