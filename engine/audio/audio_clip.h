#pragma once
// A sound the game can play: 16-bit stereo PCM, synthesized from a small description (see
// content/README.md, "Sounds") or decoded from a WAV/OGG file by the mixer.
//
// A synthesized clip knows its length from the description alone and renders its samples the first
// time something asks for them (the mixer, on the first play): a silent run never renders at all.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundRecipe;

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    AudioClip(std::string name, std::vector<int16_t> interleaved, int sampleRate, bool loop);
    // A clip whose samples only the mixer holds (decoded from a file); length in frames.
    AudioClip(std::string name, size_t frames, int sampleRate, bool loop);
    // A synthesized clip, rendered on first use through the sound cache.
    AudioClip(std::string name, std::shared_ptr<const SoundRecipe> recipe);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return CHANNELS; }
    size_t FrameCount() const { return _frames; }
    float Length() const { return _sampleRate > 0 ? static_cast<float>(_frames) / _sampleRate : 0.0f; }
    // What the description asks for; sources may loop any clip.
    bool Loop() const { return _loop; }
    // Interleaved left/right; empty for clips decoded by the mixer. Renders a synthesized clip that
    // has not been rendered yet.
    const std::vector<int16_t>& Samples() const;
    // Whether the samples are there without rendering (always true for clips not synthesized).
    bool IsRendered() const { return _samples || !_recipe; }
    const std::shared_ptr<const SoundRecipe>& Recipe() const { return _recipe; }

    // Whatever the playing backend keeps for this clip (a mixer chunk), freed with the clip.
    const std::shared_ptr<void>& BackendData() const { return _backendData; }
    void SetBackendData(std::shared_ptr<void> data) { _backendData = std::move(data); }

    // A 16-bit PCM WAV image of the clip (for the mixer, and for listening to a clip).
    std::vector<uint8_t> ToWav() const;
    bool WriteWav(const std::filesystem::path& path) const;

private:
    std::string _name;
    mutable std::shared_ptr<const std::vector<int16_t>> _samples;
    std::shared_ptr<const SoundRecipe> _recipe;
    size_t _frames = 0;
    int _sampleRate = SAMPLE_RATE;
    bool _loop = false;
    std::shared_ptr<void> _backendData;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
