#include "engine/audio/detail/mixer_audio_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/output_limiter.h"
#include "engine/core/log.h"

namespace engine {

namespace {

struct ChunkData {
    Mix_Chunk* chunk = nullptr;
    uint64_t device = 0;     // which opening of the mixer made it
    std::vector<float> pcm;  // the samples, when the chunk only points at them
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
        // SDL_mixer keeps its device id to itself: it is the one that starts running with it.
        constexpr SDL_AudioDeviceID MAX_ID = 32;
        bool runningBefore[MAX_ID + 1] = {};
        for (SDL_AudioDeviceID id = 1; id <= MAX_ID; ++id)
            runningBefore[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
        // Float: channels add up without saturating, so the limiter sees the true sum.
        if (Mix_OpenAudio(AudioClip::SAMPLE_RATE, AUDIO_F32SYS, AudioClip::CHANNELS, 1024) != 0) {
            Log::Warning(std::string("Audio: could not open the mixer (") + Mix_GetError() +
                         "), the game plays silent");
            Mix_Quit();
            if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _initedSubsystem = false;
            return false;
        }
        for (SDL_AudioDeviceID id = 1; id <= MAX_ID && !_deviceId; ++id)
            if (!runningBefore[id] && SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) _deviceId = id;
        Mix_AllocateChannels(CHANNELS);
        // Auto-picked channels (one-shots) never take a source's channel.
        Mix_ReserveChannels(AUDIO_SOURCE_CHANNELS);
        _device = ++g_deviceSerial;
        _open = true;
        Uint16 format = 0;
        Mix_QuerySpec(&_freq, &format, &_channels);
        _float = format == AUDIO_F32SYS;
        _bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * std::max(1, _channels);
        if (_float) {
            _limiter = std::make_unique<OutputLimiter>(_freq, _channels);
            Mix_SetPostMix(&MixerAudioBackend::Limit, this);
        } else {
            Log::Warning("Audio: the mixer does not mix in float; the output is not limited");
        }
        Log::Info("Audio: mixer open, " + std::to_string(_freq) + " Hz, " + std::to_string(_channels) +
                  " channels");
        return true;
    }

    ~MixerAudioBackend() override {
        if (!_open) return;
        HoldOutput(false);
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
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
    void HoldOutput(bool hold) override {
        if (hold == _held || !_open || !_deviceId) return;
        _held = hold;
        if (hold)
            SDL_LockAudioDevice(_deviceId);
        else
            SDL_UnlockAudioDevice(_deviceId);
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
    // The post-mix hook, on the audio thread: the finished sum goes through the limiter.
    static void Limit(void* self, Uint8* stream, int len) {
        auto* me = static_cast<MixerAudioBackend*>(self);
        if (!me->_limiter || len <= 0) return;
        const size_t frames = static_cast<size_t>(len) / (sizeof(float) * static_cast<size_t>(me->_channels));
        me->_limiter->Process(reinterpret_cast<float*>(stream), frames);
    }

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
        // Renders a synthesized clip the first time it plays.
        const std::vector<int16_t>& samples = clip->Samples();
        if (samples.empty()) return nullptr;  // decoded by a mixer that is gone
        auto data = std::make_shared<ChunkData>();
        data->device = _device;
        if (_float && _freq == clip->SampleRate() && _channels == clip->Channels()) {
            // The device's own format: the chunk points at floats kept beside it.
            data->pcm.resize(samples.size());
            for (size_t i = 0; i < samples.size(); ++i) data->pcm[i] = samples[i] * (1.0f / 32768.0f);
            data->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(data->pcm.data()),
                                            static_cast<Uint32>(data->pcm.size() * sizeof(float)));
        } else {
            // Through a WAV image, so the mixer converts to whatever format the device opened with.
            std::vector<uint8_t> wav = clip->ToWav();
            SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
            data->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        }
        if (!data->chunk) {
            Log::Warning("Audio: the mixer refused \"" + clip->Name() + "\" (" + Mix_GetError() + ")");
            return nullptr;
        }
        clip->SetBackendData(data);
        _attached.push_back(clip);
        return data->chunk;
    }

    bool _open = false;
    bool _initedSubsystem = false;
    bool _held = false;
    bool _float = false;
    uint64_t _device = 0;
    SDL_AudioDeviceID _deviceId = 0;
    int _freq = AudioClip::SAMPLE_RATE;
    int _channels = AudioClip::CHANNELS;
    int _bytesPerFrame = 8;
    VoiceId _serial = 0;
    VoiceId _channelVoice[CHANNELS] = {};
    std::vector<std::weak_ptr<AudioClip>> _attached;
    std::unique_ptr<OutputLimiter> _limiter;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudioBackend() {
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (!mixer->Open()) return nullptr;
    return mixer;
}

}  // namespace engine
