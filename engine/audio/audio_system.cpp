#include "engine/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"

namespace engine {

// ---- silent backend ----

VoiceId SilentAudioBackend::Play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot) {
    if (!clip) return 0;
    if (oneShot) {
        int busy = 0;
        for (auto& [id, v] : _voices) busy += v.oneShot ? 1 : 0;
        if (busy >= _oneShotLimit) return 0;  // every one-shot channel busy: the new one is dropped
    }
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
        return std::make_shared<AudioClip>(name,
                                           frames * AudioClip::SAMPLE_RATE / std::max(1, wavFormat.freq),
                                           AudioClip::SAMPLE_RATE, false);
    }
    // OGG and friends: assume a second, the length only matters to IsPlaying here.
    return std::make_shared<AudioClip>(name, static_cast<size_t>(AudioClip::SAMPLE_RATE),
                                       AudioClip::SAMPLE_RATE, false);
}

// ---- SDL_mixer backend ----

namespace {

struct ChunkData {
    Mix_Chunk* chunk = nullptr;
    uint64_t device = 0;  // which opening of the mixer made it
    ~ChunkData() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

uint64_t g_deviceSerial = 0;

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int CHANNELS = AUDIO_SOURCE_CHANNELS + AUDIO_ONE_SHOT_CHANNELS;

    bool Open() {
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() +
                             "), the game plays silent");
                return false;
            }
            _initedSubsystem = true;
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, AudioClip::CHANNELS, 1024) != 0) {
            Log::Warning(std::string("Audio: could not open the mixer (") + Mix_GetError() +
                         "), the game plays silent");
            Mix_Quit();
            if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _initedSubsystem = false;
            return false;
        }
        Mix_AllocateChannels(CHANNELS);
        // Auto-picked channels (one-shots) never take a source's channel.
        Mix_ReserveChannels(AUDIO_SOURCE_CHANNELS);
        _device = ++g_deviceSerial;
        _open = true;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        _bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * std::max(1, channels);
        Log::Info("Audio: mixer open, " + std::to_string(freq) + " Hz, " + std::to_string(channels) +
                  " channels");
        return true;
    }

    ~MixerAudioBackend() override {
        if (!_open) return;
        Mix_HaltChannel(-1);
        // Chunks must go before the device does.
        for (auto& w : _attached)
            if (auto clip = w.lock()) clip->SetBackendData(nullptr);
        _attached.clear();
        Mix_CloseAudio();
        Mix_Quit();
        if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsSilent() const override { return false; }

    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return 0;
        int ch = -1;
        if (oneShot) {
            ch = Mix_PlayChannel(-1, chunk, 0);  // -1 when every one-shot channel is busy: dropped
        } else {
            for (int c = 0; c < AUDIO_SOURCE_CHANNELS; ++c)
                if (!Mix_Playing(c)) {
                    ch = Mix_PlayChannel(c, chunk, loop ? -1 : 0);
                    break;
                }
            if (ch < 0)
                Log::Warning("Audio: every source channel is busy, \"" + clip->Name() + "\" not played");
        }
        if (ch < 0 || ch >= CHANNELS) return 0;
        Mix_Volume(ch, ToMixVolume(volume));
        VoiceId id = (++_serial << 8) | static_cast<VoiceId>(ch);
        _channelVoice[ch] = id;
        return id;
    }

    void Stop(VoiceId voice) override {
        int ch = Channel(voice);
        if (ch >= 0) Mix_HaltChannel(ch);
    }
    void StopAll() override { Mix_HaltChannel(-1); }
    void SetVolume(VoiceId voice, float volume) override {
        int ch = Channel(voice);
        if (ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
    }
    bool IsPlaying(VoiceId voice) const override {
        int ch = Channel(voice);
        return ch >= 0 && Mix_Playing(ch);
    }
    void SetPaused(bool paused) override {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    void Update(float) override {
        std::erase_if(_attached, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    }

    AudioClipPtr LoadFile(const std::string& filePath, const std::string& name) override {
        Mix_Chunk* chunk = Mix_LoadWAV(filePath.c_str());
        if (!chunk) {
            Log::Warning("Audio: cannot decode \"" + filePath + "\" (" + Mix_GetError() + ")");
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>(name, chunk->alen / std::max(1, _bytesPerFrame),
                                                AudioClip::SAMPLE_RATE, false);
        auto data = std::make_shared<ChunkData>();
        data->chunk = chunk;
        data->device = _device;
        clip->SetBackendData(data);
        _attached.push_back(clip);
        return clip;
    }

private:
    static int ToMixVolume(float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    int Channel(VoiceId voice) const {
        if (voice == 0) return -1;
        int ch = static_cast<int>(voice & 0xFF);
        if (ch >= CHANNELS || _channelVoice[ch] != voice) return -1;
        return ch;
    }

    Mix_Chunk* ChunkOf(const AudioClipPtr& clip) {
        if (!clip) return nullptr;
        if (auto data = std::static_pointer_cast<ChunkData>(clip->BackendData());
            data && data->device == _device)
            return data->chunk;
        if (clip->Samples().empty()) return nullptr;  // decoded by a mixer that is gone
        // Through a WAV image, so the mixer converts to whatever format the device opened with.
        std::vector<uint8_t> wav = clip->ToWav();
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Log::Warning("Audio: the mixer refused \"" + clip->Name() + "\" (" + Mix_GetError() + ")");
            return nullptr;
        }
        auto data = std::make_shared<ChunkData>();
        data->chunk = chunk;
        data->device = _device;
        clip->SetBackendData(data);
        _attached.push_back(clip);
        return chunk;
    }

    bool _open = false;
    bool _initedSubsystem = false;
    uint64_t _device = 0;
    int _bytesPerFrame = 4;
    VoiceId _serial = 0;
    VoiceId _channelVoice[CHANNELS] = {};
    std::vector<std::weak_ptr<AudioClip>> _attached;
};

AudioSystem* g_audio = nullptr;

}  // namespace

// ---- system ----

AudioSystem::AudioSystem(AudioBackendKind kind) {
    Init(kind);
    _previous = g_audio;
    g_audio = this;
}

AudioSystem::AudioSystem(Engine& engine, AudioBackendKind kind) : AudioSystem(kind) {
    _engine = &engine;
    _engine->AddSystem(this);
}

AudioSystem::AudioSystem(IdleTag) : _idle(true) {
    _backend = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() {
    if (_idle) return;
    if (_engine) _engine->RemoveSystem(this);
    _backend->StopAll();
    _clips.clear();
    _backend.reset();
    if (g_audio == this) g_audio = _previous;
}

void AudioSystem::Init(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Mixer) {
        auto mixer = std::make_unique<MixerAudioBackend>();
        if (mixer->Open()) {
            _backend = std::move(mixer);
            return;
        }
    }
    _backend = std::make_unique<SilentAudioBackend>();
}

AudioSystem& AudioSystem::Instance() {
    if (g_audio) return *g_audio;
    static AudioSystem idle{IdleTag{}};
    return idle;
}

bool AudioSystem::HasInstance() {
    return g_audio != nullptr;
}

AudioClipPtr AudioSystem::LoadClip(std::string_view path) {
    std::string key(path);
    if (auto it = _clips.find(key); it != _clips.end()) return it->second;
    if (_failed.count(key)) return nullptr;
    const Resources& res = Resources::Current();
    AudioClipPtr clip;
    std::string name = key.substr(key.find_last_of('/') + 1);
    for (const char* ext : {".wav", ".ogg"}) {
        std::filesystem::path file = res.ResolveFile(key + ext);
        if (!file.empty()) {
            clip = _backend->LoadFile(file.string(), name);
            break;
        }
    }
    if (!clip) {
        std::filesystem::path desc = res.ResolveFile(key + ".json");
        if (!desc.empty())
            clip = SynthesizeClip(res.ReadText(key + ".json"), name);
        else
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
    _backend->Update(Engine::HasCurrent() ? Time::UnscaledDeltaTime() : 0.0f);
    std::erase_if(_voiceVolumes, [this](const auto& kv) { return !_backend->IsPlaying(kv.first); });
}

}  // namespace engine
