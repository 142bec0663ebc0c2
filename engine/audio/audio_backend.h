#pragma once
// What the audio system plays through: one backend per kind of output (the SDL_mixer device, or
// silence that keeps time).
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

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
    // Holds the output where it is while true: what starts meanwhile starts together when it is
    // let go. Nothing to hold on a backend that plays nothing.
    virtual void HoldOutput(bool) {}
    virtual void Update(float realDt) = 0;
    // Decodes a WAV/OGG file into a clip; null (logged) when it cannot.
    virtual AudioClipPtr LoadFile(const std::string& filePath, const std::string& name) = 0;
};

}  // namespace engine
