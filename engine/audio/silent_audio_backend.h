#pragma once
// The backend of headless runs and tests: plays nothing, renders nothing, keeps time and records
// what it was asked to play. Voices end when their clip's length has passed (loops never end).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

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

}  // namespace engine
