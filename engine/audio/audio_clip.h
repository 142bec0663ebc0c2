#pragma once
// A sound the game can play: 16-bit stereo PCM, synthesized at load from a small description (see
// content/README.md, "Sounds") or decoded from a WAV/OGG file by the mixer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    AudioClip(std::string name, std::vector<int16_t> interleaved, int sampleRate, bool loop);
    // A clip whose samples only the mixer holds (decoded from a file); length in frames.
    AudioClip(std::string name, size_t frames, int sampleRate, bool loop);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return CHANNELS; }
    size_t FrameCount() const { return _frames; }
    float Length() const { return _sampleRate > 0 ? static_cast<float>(_frames) / _sampleRate : 0.0f; }
    // What the description asks for; sources may loop any clip.
    bool Loop() const { return _loop; }
    // Interleaved left/right; empty for clips decoded by the mixer.
    const std::vector<int16_t>& Samples() const { return _samples; }

    // Whatever the playing backend keeps for this clip (a mixer chunk), freed with the clip.
    const std::shared_ptr<void>& BackendData() const { return _backendData; }
    void SetBackendData(std::shared_ptr<void> data) { _backendData = std::move(data); }

    // A 16-bit PCM WAV image of the clip (for the mixer, and for listening to a clip).
    std::vector<uint8_t> ToWav() const;
    bool WriteWav(const std::filesystem::path& path) const;

private:
    std::string _name;
    std::vector<int16_t> _samples;
    size_t _frames = 0;
    int _sampleRate = SAMPLE_RATE;
    bool _loop = false;
    std::shared_ptr<void> _backendData;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// Renders a sound description (JSON text) into a clip. Returns null and logs a line naming the clip
// when the text is not a usable description.
AudioClipPtr SynthesizeClip(std::string_view jsonText, const std::string& name);

// "A4" -> 440 Hz, "C#5", "Eb3": MIDI number 12 x (octave + 1) + semitone. 0 for text that is not a note.
double NoteFrequency(std::string_view note);

}  // namespace engine
