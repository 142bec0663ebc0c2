/*
 * Holds a sound as samples, as a recipe that is rendered when first needed, or as a bare length
 * when the mixer keeps the decoded data. Samples is the one way to the PCM and triggers the
 * rendering; ToWav goes through it and WriteWav goes through ToWav, so either may render the clip.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>

#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Samples returns a reference, so the empty case needs an object that outlives the call.
const std::vector<int16_t>& NoSamples() {
    static const std::vector<int16_t> none;
    return none;
}
}  // namespace

// Members initialise in the order the class declares them, so _samples must stay declared before
// _frames, which is computed from it.
AudioClip::AudioClip(std::string name, std::vector<int16_t> interleaved, int sampleRate, bool loop)
    : _name(std::move(name)),
      _samples(std::make_shared<const std::vector<int16_t>>(std::move(interleaved))),
      _frames(_samples->size() / CHANNELS),
      _sampleRate(sampleRate),
      _loop(loop) {}

AudioClip::AudioClip(std::string name, size_t frames, int sampleRate, bool loop)
    : _name(std::move(name)), _frames(frames), _sampleRate(sampleRate), _loop(loop) {}

// The recipe must not be null, and _recipe must stay declared before the fields read from it.
AudioClip::AudioClip(std::string name, std::shared_ptr<const SoundRecipe> recipe)
    : _name(std::move(name)),
      _recipe(std::move(recipe)),
      _frames(_recipe->FrameCount()),
      _sampleRate(_recipe->SampleRate()),
      _loop(_recipe->Loop()) {}

const std::vector<int16_t>& AudioClip::Samples() const {
    // The result is kept, so later calls return the same vector without going to the cache.
    if (!_samples && _recipe) _samples = SoundCache::Samples(*_recipe);
    return _samples ? *_samples : NoSamples();
}

std::vector<uint8_t> AudioClip::ToWav() const {
    const std::vector<int16_t>& samples = Samples();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    // 44 bytes of header come before the samples. 1000 stereo frames are 2000 samples, 4000 data
    // bytes and 4044 bytes in all.
    std::vector<uint8_t> out(44 + dataBytes);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    std::memcpy(&out[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, hence 36 and not 44.
    put32(4, 36 + dataBytes);
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, CHANNELS);
    put32(24, static_cast<uint32_t>(_sampleRate));
    // Bytes per second: 44100 frames of 2 channels at 2 bytes give 176400.
    put32(28, static_cast<uint32_t>(_sampleRate * CHANNELS * 2));
    put16(32, CHANNELS * 2);
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, dataBytes);
    // WAV is little-endian, like every machine we ship on; write byte by byte anyway.
    for (size_t i = 0; i < samples.size(); ++i) put16(44 + 2 * i, static_cast<uint16_t>(samples[i]));
    return out;
}

bool AudioClip::WriteWav(const std::filesystem::path& path) const {
    std::vector<uint8_t> bytes = ToWav();
    // Replaces an existing file. A failed open is logged; a failed write only returns false.
    std::ofstream f(path, std::ios::binary);
    if (!f) {
        Log::Warning("Audio: cannot write \"" + path.string() + "\"");
        return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace engine
