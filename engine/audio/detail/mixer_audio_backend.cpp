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
    uint64_t device = 0;    // which opening of the mixer made it
    bool streamed = false;  // the chunk is the silent carrier; the samples come from the clip
    ~ChunkData() {
        if (chunk && !streamed) Mix_FreeChunk(chunk);
    }
};

// A clip played from its own 16-bit samples: the channel plays a short silent chunk over and over,
// and an effect on the channel writes the clip's samples over it as floats while it mixes. The
// mixer's volume, pausing and halting apply to the channel as to any other, and no float copy of
// the clip is ever kept.
struct StreamedVoice {
    AudioClipPtr clip;  // keeps the samples alive while the channel plays them
    const int16_t* samples = nullptr;
    size_t frames = 0;
    size_t position = 0;  // frame
    bool loop = false;
};

constexpr int CARRIER_FRAMES = 512;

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
        _carrierPcm.assign(static_cast<size_t>(CARRIER_FRAMES) * AudioClip::CHANNELS, 0.0f);
        _carrier = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(_carrierPcm.data()),
                                     static_cast<Uint32>(_carrierPcm.size() * sizeof(float)));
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
        if (_carrier) Mix_FreeChunk(_carrier);
        Mix_CloseAudio();
        Mix_Quit();
        if (_initedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsSilent() const override { return false; }

    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return 0;
        const bool streamed = chunk == _carrier;
        if (oneShot) loop = false;
        const size_t frames = streamed ? clip->Samples().size() / AudioClip::CHANNELS : 0;
        // The carrier plays as many times as the clip needs it: the last round ends a few
        // milliseconds after the clip does.
        int loops = loop ? -1 : 0;
        if (streamed && !loop) loops = static_cast<int>((frames + CARRIER_FRAMES - 1) / CARRIER_FRAMES) - 1;
        // The channel and its effect start together: the mixer does not run in between.
        const bool lock = streamed && _deviceId;
        if (lock) SDL_LockAudioDevice(_deviceId);
        int ch = -1;
        if (oneShot) {
            ch = Mix_PlayChannel(-1, chunk, loops);  // -1 when every one-shot channel is busy: dropped
        } else {
            for (int c = 0; c < AUDIO_SOURCE_CHANNELS; ++c)
                if (!Mix_Playing(c)) {
                    ch = Mix_PlayChannel(c, chunk, loops);
                    break;
                }
            if (ch < 0)
                Log::Warning("Audio: every source channel is busy, \"" + clip->Name() + "\" not played");
        }
        if (streamed && ch >= 0 && ch < CHANNELS) {
            StreamedVoice& v = _streamed[ch];
            v.clip = clip;
            v.samples = clip->Samples().data();
            v.frames = frames;
            v.position = 0;
            v.loop = loop;
            Mix_RegisterEffect(ch, &MixerAudioBackend::Stream, nullptr, &v);
        }
        if (lock) SDL_UnlockAudioDevice(_deviceId);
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
    // A streamed channel's effect, on the audio thread: the clip's next samples over the carrier's
    // silence.
    static void Stream(int, void* stream, int len, void* udata) {
        auto* v = static_cast<StreamedVoice*>(udata);
        auto* out = static_cast<float*>(stream);
        const size_t frames = static_cast<size_t>(len) / (sizeof(float) * AudioClip::CHANNELS);
        for (size_t i = 0; i < frames; ++i) {
            if (v->position >= v->frames && v->loop) v->position = 0;
            if (v->position >= v->frames) {
                out[2 * i] = out[2 * i + 1] = 0.0f;
                continue;
            }
            const int16_t* s = v->samples + 2 * v->position++;
            out[2 * i] = s[0] * (1.0f / 32768.0f);
            out[2 * i + 1] = s[1] * (1.0f / 32768.0f);
        }
    }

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
        if (_carrier && _float && _freq == clip->SampleRate() && _channels == clip->Channels() &&
            AudioClip::CHANNELS == 2) {
            // The device's own rate and layout: played from the clip's samples as they are.
            data->chunk = _carrier;
            data->streamed = true;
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
    std::vector<float> _carrierPcm;  // silence
    Mix_Chunk* _carrier = nullptr;
    StreamedVoice _streamed[CHANNELS];
    std::unique_ptr<OutputLimiter> _limiter;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerAudioBackend() {
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (!mixer->Open()) return nullptr;
    return mixer;
}

}  // namespace engine
