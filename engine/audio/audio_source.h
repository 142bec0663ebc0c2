#pragma once
// A component that plays a clip: music and loops (Play/Stop), and overlapping one-shots.
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy has the same settings and plays nothing yet.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;

    void OnEnable() override;  // plays when play-on-awake is set
    void OnDisable() override;
    void OnDestroy() override;

    const AudioClipPtr& Clip() const { return _clip; }
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    // Loads through the audio system ("Sounds/music_main").
    void SetClip(std::string_view resourcePath);

    float Volume() const { return _volume; }
    void SetVolume(float volume);  // takes effect on what plays now
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool on) { _playOnAwake = on; }

    // From the beginning, also when already playing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays over whatever this source plays, at volumeScale x the source's volume; never loops.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

private:
    float Effective(float v) const { return _mute ? 0.0f : v; }

    AudioClipPtr _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = false;
    VoiceId _voice = 0;
};

}  // namespace engine
