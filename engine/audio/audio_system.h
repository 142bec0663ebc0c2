#pragma once
// Sound output. Two backends: SDL_mixer for the window (44.1 kHz stereo) and a silent one for
// headless runs and tests, which plays nothing but keeps time and records what it was asked to play.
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
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace engine {

enum class AudioBackendKind { Silent, Mixer };

constexpr int AUDIO_SOURCE_CHANNELS = 16;
constexpr int AUDIO_ONE_SHOT_CHANNELS = 16;

// A voice is one playing clip; 0 is "none". Ids are never reused while the system lives.
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool IsSilent() const = 0;
    // Starts a clip at volume (0..1, master volume already applied); 0 when nothing could play.
    virtual VoiceId Play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void Update(float realDt) = 0;
    // Decodes a WAV/OGG file into a clip; null (logged) when it cannot.
    virtual AudioClipPtr LoadFile(const std::string& filePath, const std::string& name) = 0;
};

// Plays nothing; voices end when their clip's length has passed (loops never end).
class SilentAudioBackend : public AudioBackend {
public:
    struct Played {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool oneShot = false;
        VoiceId voice = 0;
    };

    bool IsSilent() const override { return true; }
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot) override;
    void Stop(VoiceId voice) override;
    void StopAll() override { _voices.clear(); }
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override { _paused = paused; }
    void Update(float realDt) override;
    AudioClipPtr LoadFile(const std::string& filePath, const std::string& name) override;

    // Everything started since creation (or the last ClearHistory), in order; one-shots dropped for
    // lack of a channel are not in it.
    const std::vector<Played>& History() const { return _history; }
    void ClearHistory() { _history.clear(); }
    size_t PlayingCount() const { return _voices.size(); }
    // Current volume of a playing voice, -1 when it does not play.
    float VoiceVolume(VoiceId voice) const;
    int OneShotLimit() const { return _oneShotLimit; }
    void SetOneShotLimit(int n) { _oneShotLimit = n; }

private:
    struct Voice {
        AudioClipPtr clip;
        float volume;
        bool loop;
        bool oneShot;
        double remaining;
    };
    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<Played> _history;
    VoiceId _next = 1;
    bool _paused = false;
    int _oneShotLimit = AUDIO_ONE_SHOT_CHANNELS;
};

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
    // Sounds/button.json synthesized. Cached per path; null (logged once) when neither works.
    AudioClipPtr LoadClip(std::string_view resourcePath);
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
