/*
 * Loads and caches clips by path and passes playback to a backend, either the mixer or a silent
 * one. The newest system is the current one, and a silent idle system stands in when there is
 * none. Each voice's volume is remembered without the master volume, so a master change can be
 * applied to everything playing; EndFrame drops voices that have ended.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/detail/mixer_audio_backend.h"
#include "engine/audio/sound_cache.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

AudioSystem* g_audio = nullptr;

}  // namespace

AudioSystem::AudioSystem(AudioBackendKind kind) {
    Init(kind);
    // Systems nest, and the destructor brings the previous one back, so they must be destroyed in
    // reverse order of creation.
    _previous = g_audio;
    g_audio = this;
}

AudioSystem::AudioSystem(Engine& engine, AudioBackendKind kind) : AudioSystem(kind) {
    _engine = &engine;
    _engine->AddSystem(this);
}

// Does not set g_audio, so HasInstance stays false while the idle system is in use.
AudioSystem::AudioSystem(IdleTag) : _idle(true) {
    _backend = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() {
    if (_idle) return;
    if (_engine) _engine->RemoveSystem(this);
    _backend->StopAll();
    // Voices stop first, then the cached clips go while the backend is still open, because a clip
    // may own backend data such as a mixer chunk.
    _clips.clear();
    _backend.reset();
    if (g_audio == this) g_audio = _previous;
}

void AudioSystem::Init(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Mixer) _backend = OpenMixerAudioBackend();
    // Also the fallback when the mixer cannot be opened, so _backend is never null afterwards.
    if (!_backend) _backend = std::make_unique<SilentAudioBackend>();
}

AudioSystem& AudioSystem::Instance() {
    if (g_audio) return *g_audio;
    static AudioSystem idle{IdleTag{}};
    return idle;
}

bool AudioSystem::HasInstance() {
    return g_audio != nullptr;
}

void AudioSystem::PrefetchClip(std::string_view path) {
    const std::string key(path);
    const Resources& res = Resources::Current();
    // A sound file takes precedence in LoadClip, so there is nothing to render ahead.
    for (const char* ext : {".wav", ".ogg"})
        if (!res.ResolveFile(key + ext).empty()) return;
    if (res.ResolveFile(key + ".json").empty()) return;
    if (auto recipe = SoundCache::Recipe(res.ReadText(key + ".json"), key.substr(key.find_last_of('/') + 1)))
        SoundCache::Prefetch(std::move(recipe));
}

AudioClipPtr AudioSystem::LoadClip(std::string_view path) {
    std::string key(path);
    if (auto it = _clips.find(key); it != _clips.end()) return it->second;
    // A failed path is remembered, so repeated requests neither search nor warn again until
    // UnloadClips.
    if (_failed.count(key)) return nullptr;
    const Resources& res = Resources::Current();
    AudioClipPtr clip;
    // "Sounds/music_main" gives "music_main". Without a slash, npos + 1 wraps to 0 and the whole
    // key is used.
    std::string name = key.substr(key.find_last_of('/') + 1);
    for (const char* ext : {".wav", ".ogg"}) {
        std::filesystem::path file = res.ResolveFile(key + ext);
        if (!file.empty()) {
            clip = _backend->LoadFile(file.string(), name);
            break;
        }
    }
    // Also reached when a sound file was found but did not decode, so a description can still
    // supply the clip.
    if (!clip) {
        std::filesystem::path desc = res.ResolveFile(key + ".json");
        if (!desc.empty()) {
            // Read now, rendered on the first play (never, on the silent backend).
            if (auto recipe = SoundCache::Recipe(res.ReadText(key + ".json"), name))
                clip = std::make_shared<AudioClip>(name, std::move(recipe));
        } else
            Log::Warning("Audio: no sound \"" + key + "\"");
    }
    if (!clip) {
        _failed[key] = true;
        return nullptr;
    }
    _clips.emplace(std::move(key), clip);
    return clip;
}

void AudioSystem::UnloadClips() {
    _clips.clear();
    _failed.clear();
}

VoiceId AudioSystem::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (!clip) return 0;
    volume = std::clamp(volume, 0.0f, 1.0f);
    VoiceId id = _backend->Play(clip, volume * _master, loop, false);
    // Stored before the master is applied: 0.5 under a master of 0.4 plays at 0.2 and returns to
    // 0.5 when the master goes to 1.
    if (id) _voiceVolumes[id] = volume;
    return id;
}

VoiceId AudioSystem::PlayOneShot(const AudioClipPtr& clip, float volume) {
    if (!clip) return 0;
    volume = std::clamp(volume, 0.0f, 1.0f);
    VoiceId id = _backend->Play(clip, volume * _master, false, true);
    if (id) _voiceVolumes[id] = volume;
    return id;
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
    if (voice == 0) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (auto it = _voiceVolumes.find(voice); it != _voiceVolumes.end()) it->second = volume;
    _backend->SetVolume(voice, volume * _master);
}

void AudioSystem::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [id, v] : _voiceVolumes) _backend->SetVolume(id, v * _master);
}

void AudioSystem::EndFrame() {
    // Unscaled time keeps the audio clock independent of the game's time scale.
    _backend->Update(Engine::HasCurrent() ? Time::UnscaledDeltaTime() : 0.0f);
    std::erase_if(_voiceVolumes, [this](const auto& kv) { return !_backend->IsPlaying(kv.first); });
}

}  // namespace engine
