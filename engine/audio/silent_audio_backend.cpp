/*
 * Keeps a table of voices in which being present is what counts as playing. Play adds an entry
 * holding the clip's length as time left, Update counts that down and erases the entry at zero,
 * and the other calls look voices up by id. Time moves only through Update, so without it a voice
 * stays until stopped.
 */
#include "engine/audio/silent_audio_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

VoiceId SilentAudioBackend::Play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot) {
    if (!clip) return 0;
    if (oneShot) {
        int busy = 0;
        for (auto& [id, v] : _voices) busy += v.oneShot ? 1 : 0;
        // Only one-shots count towards the limit, so sources neither use it up nor are refused by
        // it.
        if (busy >= _oneShotLimit) return 0;  // every one-shot channel busy: the new one is dropped
    }
    // Ids start at 1, which leaves 0 to mean "not played"; a dropped one-shot uses up no id.
    VoiceId id = _next++;
    _voices[id] = Voice{clip, volume, loop, oneShot, clip->Length()};
    _history.push_back({clip->Name(), volume, loop, oneShot, id});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    _voices.erase(voice);
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    return _voices.count(voice) > 0;
}

float SilentAudioBackend::VoiceVolume(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? -1.0f : it->second.volume;
}

void SilentAudioBackend::Update(float realDt) {
    // Paused time is not counted, so voices resume with the time they had left.
    if (_paused || realDt <= 0) return;
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        if (!v.loop) v.remaining -= realDt;
        if (!v.loop && v.remaining <= 0)
            it = _voices.erase(it);
        else
            ++it;
    }
}

AudioClipPtr SilentAudioBackend::LoadFile(const std::string& filePath, const std::string& name) {
    // Nothing decodes here; a WAV header is enough to know the length.
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (SDL_LoadWAV(filePath.c_str(), &wavFormat, &buf, &len)) {
        int bytesPerFrame = (SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * std::max<int>(1, wavFormat.channels);
        size_t frames = bytesPerFrame > 0 ? len / bytesPerFrame : 0;
        SDL_FreeWAV(buf);
        // Rescales the length to the clip rate: 22050 frames at 22050 Hz become 44100, still one
        // second.
        return std::make_shared<AudioClip>(name,
                                           frames * AudioClip::SAMPLE_RATE / std::max(1, wavFormat.freq),
                                           AudioClip::SAMPLE_RATE, false);
    }
    // OGG and friends: assume a second, the length only matters to IsPlaying here.
    return std::make_shared<AudioClip>(name, static_cast<size_t>(AudioClip::SAMPLE_RATE),
                                       AudioClip::SAMPLE_RATE, false);
}

}  // namespace engine
