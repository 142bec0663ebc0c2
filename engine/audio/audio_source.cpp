/*
 * Plays a clip for a scene component and remembers its voice, so that later volume, mute and stop
 * calls reach it. Enabling may start playback; disabling or destroying ends it. One-shots are
 * handed over without keeping their voice, so those calls do not affect them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

namespace engine {

// _voice stays 0, so the copy can never stop or change the original's sound.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      _clip(o._clip),
      _volume(o._volume),
      _loop(o._loop),
      _mute(o._mute),
      _playOnAwake(o._playOnAwake) {}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::SetClip(std::string_view resourcePath) {
    _clip = AudioSystem::Instance().LoadClip(resourcePath);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice) AudioSystem::Instance().SetVoiceVolume(_voice, Effective(_volume));
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_voice) AudioSystem::Instance().SetVoiceVolume(_voice, Effective(_volume));
}

void AudioSource::Play() {
    AudioSystem& audio = AudioSystem::Instance();
    // Stop the old voice before its id is overwritten, or nothing here could stop it later.
    if (_voice) audio.Stop(_voice);
    _voice = _clip ? audio.Play(_clip, Effective(_volume), _loop) : 0;
}

void AudioSource::Stop() {
    if (_voice) AudioSystem::Instance().Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    return _voice != 0 && AudioSystem::Instance().IsPlaying(_voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    // A scale of 0.5 on a source at 0.6 plays at 0.3, or at 0 when muted.
    AudioSystem::Instance().PlayOneShot(clip, Effective(std::clamp(volumeScale, 0.0f, 1.0f) * _volume));
}

}  // namespace engine
