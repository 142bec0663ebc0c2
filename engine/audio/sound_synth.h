#pragma once
// The synthesizer: sound descriptions (JSON, see content/README.md, "Sounds") read into a recipe,
// and a recipe rendered into 16-bit stereo PCM. Reading is cheap and tells the clip's length;
// rendering is the expensive part and happens once per recipe (see sound_cache.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// A description read and checked, ready to render. Opaque outside the synthesizer except for the
// figures every clip needs.
class SoundRecipe {
public:
    struct Layer;
    ~SoundRecipe();

    int SampleRate() const { return _sampleRate; }
    bool Loop() const { return _loop; }
    // Frames the rendered clip has (stereo frames).
    size_t FrameCount() const { return _frames; }
    // A hash of the description text and of the synthesizer's own version: two recipes with the
    // same key render the same samples.
    uint64_t Key() const { return _key; }

private:
    friend std::shared_ptr<const SoundRecipe> ReadSound(std::string_view, const std::string&);
    friend std::vector<int16_t> RenderSound(const SoundRecipe&);
    SoundRecipe() = default;

    std::vector<Layer> _layers;
    int _sampleRate = AudioClip::SAMPLE_RATE;
    bool _loop = false;
    size_t _frames = 0;
    double _master = 1;
    uint64_t _key = 0;
};

// Reads a description; null, with a log line naming the clip, when it is not usable.
std::shared_ptr<const SoundRecipe> ReadSound(std::string_view jsonText, const std::string& name);
// Interleaved left/right, FrameCount() frames.
std::vector<int16_t> RenderSound(const SoundRecipe& recipe);

// Reads and renders at once. Returns null and logs a line naming the clip when the text is not a
// usable description.
AudioClipPtr SynthesizeClip(std::string_view jsonText, const std::string& name);

// "A4" -> 440 Hz, "C#5", "Eb3": MIDI number 12 x (octave + 1) + semitone. 0 for text that is not a note.
double NoteFrequency(std::string_view note);

// FNV-1a, 64 bits: the cache's hash of descriptions and of sample data.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 14695981039346656037ull);

}  // namespace engine
