/*
 * Turns a JSON sound description into a checked recipe, and a recipe into interleaved 16-bit
 * samples. ReadSound parses the text and has ReadLayer or ReadMusic fill the list of layers;
 * RenderSound has RenderLayer add each of them into one float mono buffer, then applies the
 * volume, the soft clip and the fades and writes the result to both channels. Limits on rate,
 * length and layer times are enforced while reading, and rendering relies on them. Noise starts
 * from a seed in the layer, so a recipe renders the same samples each time.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

// One voice of the mix. Times are in seconds, frequencies and filter cutoffs in Hz, vibrato depth
// in semitones, duty as a fraction of the cycle. An end frequency or cutoff equal to its start
// value means no sweep.
struct SoundRecipe::Layer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    Wave wave = Wave::Sine;
    double freq = 440, freqEnd = 440;
    double start = 0, duration = 0;
    double attack = 0, decay = 0, sustain = 1, release = 0;
    double volume = 1;
    double duty = 0.5;
    bool lowpass = false;
    double lp0 = 0, lp1 = 0;
    double vibRate = 0, vibDepth = 0;
    double tremRate = 0, tremDepth = 0;
    uint32_t seed = 1;
};

// Defined here because destroying the vector of layers needs the complete Layer type, which the
// header only declares.
SoundRecipe::~SoundRecipe() = default;

// Passing an earlier result as the seed continues that hash over more bytes, which is how
// ReadSound puts the synthesizer version in front of the text. Empty data gives the seed back
// unchanged.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = seed;
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The letter may be of either case, but a flat is a small b: "bb3" is B flat, 12 * 4 + 11 - 1 =
// 58. "C#5" gives 12 * 6 + 0 + 1 = 73, four semitones above A4, so about 554.4 Hz. Anything left
// over after the octave digits makes the whole text invalid.
double NoteFrequency(std::string_view note) {
    // Semitones above the C of the same octave. The octave number changes at C, so A and B sit at
    // the top with 9 and 11.
    static const int SEMI[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.empty()) return 0;
    char letter = note[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return 0;
    size_t i = 1;
    int acc = 0;
    if (i < note.size() && (note[i] == '#' || note[i] == 'b')) {
        acc = note[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= note.size()) return 0;
    bool neg = false;
    if (note[i] == '-') {
        neg = true;
        ++i;
    }
    int octave = 0;
    size_t digits = 0;
    for (; i < note.size() && note[i] >= '0' && note[i] <= '9'; ++i, ++digits)
        octave = octave * 10 + (note[i] - '0');
    if (digits == 0 || i != note.size()) return 0;
    if (neg) octave = -octave;
    int midi = 12 * (octave + 1) + SEMI[letter - 'A'] + acc;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---- synthesis ----
//
// The description format and its rendering rules are content/README.md ("Sounds"). In short: layers
// (or, for music, tracks of notes that each become a layer), each one oscillator (sine, square,
// saw, triangle, sample-and-hold noise) with an exponential pitch glide, an ADSR envelope, an
// optional one-pole low-pass, vibrato and tremolo, summed into a mono mix. Loops wrap the tails of
// their layers around to the start, so the seam is continuous. On top of the rules: a soft clip
// above 0.9 instead of a hard one, and a millisecond or three of fade at both ends of one-shots.

namespace {

using nlohmann::json;
constexpr double PI_D = 3.14159265358979323846;

using Layer = SoundRecipe::Layer;
using Wave = Layer::Wave;

// Bumped whenever rendering changes, so samples kept from an older synthesizer are not reused.
constexpr std::string_view SYNTH_VERSION = "synth 1\n";

// A missing key, a value of another type and a number that is not finite all give the fallback, so
// callers can compare and clamp without a NaN test.
double Num(const json& j, const char* key, double fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}

bool ParseWave(const json& j, Wave& out) {
    auto it = j.find("wave");
    if (it == j.end() || !it->is_string()) return false;
    const std::string w = it->get<std::string>();
    if (w == "sine")
        out = Wave::Sine;
    else if (w == "square")
        out = Wave::Square;
    else if (w == "saw")
        out = Wave::Saw;
    else if (w == "triangle")
        out = Wave::Triangle;
    else if (w == "noise")
        out = Wave::Noise;
    else
        return false;
    return true;
}

// The shape settings a layer and a music track share.
void ReadShape(const json& j, Layer& L) {
    L.attack = std::max(0.0, Num(j, "attack", 0));
    L.decay = std::max(0.0, Num(j, "decay", 0));
    L.sustain = std::clamp(Num(j, "sustain", 1), 0.0, 1.0);
    L.release = std::max(0.0, Num(j, "release", 0));
    // Kept off 0 and 1, where a square wave would be a constant level.
    L.duty = std::clamp(Num(j, "duty", 0.5), 0.01, 0.99);
    if (j.contains("lowpass") && j["lowpass"].is_number()) {
        L.lowpass = true;
        // At least 1 Hz, so the ratio of the two cutoffs in RenderLayer divides by a positive
        // number and its powers are defined.
        L.lp0 = std::max(1.0, Num(j, "lowpass", 20000));
        L.lp1 = std::max(1.0, Num(j, "lowpassEnd", L.lp0));
    }
    L.vibRate = Num(j, "vibratoRate", 0);
    L.vibDepth = Num(j, "vibratoDepth", 0);
    L.tremRate = Num(j, "tremoloRate", 0);
    L.tremDepth = std::clamp(Num(j, "tremoloDepth", 0), 0.0, 1.0);
    // Whole part modulo 2^32 first: a huge double cast straight to an integer has no value.
    long long seed = static_cast<long long>(std::fmod(std::trunc(Num(j, "seed", 1)), 4294967296.0));
    // XorShift maps 0 to 0, which would hold the noise at one value, so a seed of 0 (or
    // 4294967296, which wraps to 0) becomes 1.
    L.seed = static_cast<uint32_t>(seed) ? static_cast<uint32_t>(seed) : 1u;
}

// The level while the note is held; RenderLayer handles the release. With an attack of 0.1, a
// decay of 0.2 and a sustain of 0.5, time 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75. An attack or decay
// of zero fails its strict comparison, so it is not divided by.
inline double Envelope(double t, const Layer& L) {
    if (t < L.attack) return t / L.attack;
    if (t < L.attack + L.decay) return 1.0 - (1.0 - L.sustain) * (t - L.attack) / L.decay;
    return L.sustain;
}

inline uint32_t XorShift(uint32_t s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// The phase p counts cycles, from 0 up to but not including 1. Sine, saw and triangle are zero at
// phase 0, so they begin without a jump. The noise case is a placeholder: RenderLayer uses its
// held value instead.
inline double WaveValue(Wave w, double p, double duty) {
    switch (w) {
        case Wave::Sine:
            return std::sin(2.0 * PI_D * p);
        case Wave::Square:
            return p < duty ? 1.0 : -1.0;
        case Wave::Saw:
            return p < 0.5 ? 2.0 * p : 2.0 * p - 2.0;
        case Wave::Triangle:
            if (p < 0.25) return 4.0 * p;
            if (p < 0.75) return 2.0 - 4.0 * p;
            return 4.0 * p - 4.0;
        case Wave::Noise:
            return 0;
    }
    return 0;
}

// Adds to what is already in the buffer, so layers mix in any order. With wrap set, samples past
// the end continue from the start; without it they are dropped.
void RenderLayer(const Layer& L, int sr, std::vector<float>& out, bool wrap) {
    if (L.duration <= 0 || out.empty()) return;
    const double dur = L.duration;
    // The release falls from the level actually reached. A note of 0.1 s with an attack of 0.2 s
    // ends at 0.5, and starting its release from the sustain level would make a jump.
    const double levelAtEnd = Envelope(dur, L);
    const long long n0 = std::llround(L.start * sr);
    const long long count = static_cast<long long>(std::ceil((dur + L.release) * sr));
    const long long nOut = static_cast<long long>(out.size());
    const bool sweep = L.freqEnd != L.freq;
    const bool expSweep = L.freq > 0 && L.freqEnd > 0;
    // A glide by equal ratios needs both ends above zero: 220 to 880 Hz passes 440 halfway.
    // Otherwise the glide is linear in Hz.
    const double ratio = expSweep ? L.freqEnd / L.freq : 1.0;
    const bool lpSweep = L.lowpass && L.lp1 != L.lp0;
    const double lpRatio = L.lowpass ? L.lp1 / L.lp0 : 1.0;
    // The share of the distance to the input that the filter covers per sample. Without a cutoff
    // sweep it stays as computed here; with one, the loop replaces it each sample.
    double lpCoef = L.lowpass ? 1.0 - std::exp(-2.0 * PI_D * L.lp0 / sr) : 1.0;
    double p = 0, y = 0;
    uint32_t state = L.seed;
    double held = 0;
    if (L.wave == Wave::Noise) {
        state = XorShift(state);
        // Maps the 32-bit state onto -1 up to just below 1. The first value is drawn before the
        // loop, so the first noise cycle has a level of its own.
        held = state / 2147483648.0 - 1.0;
    }
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sr;
        double env, f;
        if (t < dur) {
            env = Envelope(t, L);
            const double k = t / dur;
            f = !sweep ? L.freq : expSweep ? L.freq * std::pow(ratio, k) : L.freq + (L.freqEnd - L.freq) * k;
            if (lpSweep) lpCoef = 1.0 - std::exp(-2.0 * PI_D * L.lp0 * std::pow(lpRatio, k) / sr);
        } else {
            env = L.release > 0 ? levelAtEnd * (1.0 - (t - dur) / L.release) : 0.0;
            f = L.freqEnd;
            if (lpSweep) lpCoef = 1.0 - std::exp(-2.0 * PI_D * L.lp1 / sr);
        }
        // Depth 1 swings the pitch one semitone each way, a factor of about 1.059.
        if (L.vibDepth != 0) f *= std::pow(2.0, L.vibDepth * std::sin(2.0 * PI_D * L.vibRate * t) / 12.0);
        double x = L.wave == Wave::Noise ? held : WaveValue(L.wave, p, L.duty);
        if (L.lowpass) {
            y += lpCoef * (x - y);
            x = y;
        }
        double g = env * L.volume;
        // The tremolo factor starts at 1 and dips to 1 minus the depth half a cycle later, so it
        // can only make the sound quieter.
        if (L.tremDepth != 0) g *= 1.0 - L.tremDepth * (0.5 - 0.5 * std::cos(2.0 * PI_D * L.tremRate * t));
        long long n = n0 + i;
        if (n >= nOut) {
            if (!wrap) break;
            // In a loop of 48000 frames, a tail that reaches frame 48500 is added at frame 500.
            // The remainder also covers tails longer than the loop.
            n %= nOut;
        }
        if (n >= 0) out[static_cast<size_t>(n)] += static_cast<float>(g * x);
        // The phase is summed step by step instead of computed from time, so a changing pitch
        // bends the wave without breaking it.
        p += f / sr;
        if (p >= 1.0) {
            p -= std::floor(p);
            // Noise takes a new value once the phase completes a cycle, so its frequency sets how
            // often the level changes.
            if (L.wave == Wave::Noise) {
                state = XorShift(state);
                held = state / 2147483648.0 - 1.0;
            }
        }
    }
}

// Passes everything below the knee untouched (all shipped sounds stay below it, so they render as
// the content notes describe) and bends louder peaks smoothly towards full scale instead of
// cutting them flat.
inline double SoftClip(double v) {
    constexpr double KNEE = 0.9;
    double a = std::fabs(v);
    if (a <= KNEE) return v;
    // tanh has slope 1 at zero, so the curve leaves the knee without a corner. A peak of 1.0 comes
    // out at about 0.976.
    double c = KNEE + (1.0 - KNEE) * std::tanh((a - KNEE) / (1.0 - KNEE));
    return v < 0 ? -c : c;
}

// On false, the text in why is what ReadSound logs, and the whole sound is rejected, not just this
// layer.
bool ReadLayer(const json& j, Layer& L, std::string& why) {
    if (!j.is_object()) {
        why = "a layer is not an object";
        return false;
    }
    if (!ParseWave(j, L.wave)) {
        why = "a layer has no known wave";
        return false;
    }
    ReadShape(j, L);
    L.freq = Num(j, "freq", 440);
    L.freqEnd = Num(j, "freqEnd", L.freq);
    L.start = std::max(0.0, Num(j, "start", 0));
    L.duration = Num(j, "duration", 0);
    L.volume = Num(j, "volume", 1);
    if (!(L.duration > 0)) {
        why = "a layer has no duration";
        return false;
    }
    return true;
}

// Each note becomes a copy of its track's settings with its own pitch, time and volume. The caller
// must have checked that "tracks" exists, because reading a missing key of a const JSON object is
// undefined. Entries that are not objects are skipped, while an unknown wave or note name rejects
// the whole piece.
bool ReadMusic(const json& d, std::vector<Layer>& layers, double& length, std::string& why) {
    const double tempo = Num(d, "tempo", 0);
    if (!(tempo > 0)) {
        why = "music without a tempo";
        return false;
    }
    // Seconds per beat: at tempo 120 it is 0.5, so a note on beat 4 starts at 2 s.
    const double spb = 60.0 / tempo;
    if (!d["tracks"].is_array()) {
        why = "tracks is not a list";
        return false;
    }
    double lastEnd = 0;
    for (const json& tr : d["tracks"]) {
        if (!tr.is_object()) continue;
        Layer base;
        if (!ParseWave(tr, base.wave)) {
            why = "a track has no known wave";
            return false;
        }
        ReadShape(tr, base);
        const double glide = Num(tr, "glide", 1.0);
        const double trackVolume = Num(tr, "volume", 1.0);
        const double trackFreq = Num(tr, "freq", 440);
        auto notes = tr.find("notes");
        if (notes == tr.end() || !notes->is_array()) continue;
        for (const json& n : *notes) {
            if (!n.is_object()) continue;
            Layer L = base;
            double f = trackFreq;
            if (auto it = n.find("note"); it != n.end() && it->is_string()) {
                f = NoteFrequency(it->get<std::string>());
                if (f <= 0) {
                    why = "unknown note \"" + it->get<std::string>() + "\"";
                    return false;
                }
            }
            L.freq = f;
            L.freqEnd = f * glide;
            L.start = std::max(0.0, Num(n, "beat", 0) * spb);
            L.duration = Num(n, "beats", 0) * spb;
            L.volume = trackVolume * Num(n, "velocity", 1.0);
            // A note without a length is left out, where ReadLayer would reject the sound for it.
            if (!(L.duration > 0)) continue;
            lastEnd = std::max(lastEnd, L.start + L.duration + L.release);
            layers.push_back(L);
        }
    }
    const double beats = Num(d, "lengthBeats", 0);
    // A given length may be shorter than the last tail; music loops, so RenderLayer carries the
    // rest round to the start.
    length = beats > 0 ? beats * spb : lastEnd;
    return true;
}

}  // namespace

std::shared_ptr<const SoundRecipe> ReadSound(std::string_view text, const std::string& name) {
    // With exceptions turned off, malformed text yields a discarded value, tested below.
    json d = json::parse(text.begin(), text.end(), nullptr, false);
    auto fail = [&](const std::string& why) {
        Log::Warning("Audio: sound \"" + name + "\" not usable (" + why + "), it stays silent");
        return std::shared_ptr<const SoundRecipe>{};
    };
    if (d.is_discarded() || !d.is_object()) return fail("not a JSON object");
    // Checked before the cast: a double far outside the int range has no int value.
    const double rate = Num(d, "sampleRate", AudioClip::SAMPLE_RATE);
    if (!(rate >= 8000 && rate <= 192000)) return fail("sample rate out of range");
    const int sr = static_cast<int>(rate);
    // Music always loops.
    const bool loop =
        d.contains("tracks") || (d.contains("loop") && d["loop"].is_boolean() && d["loop"].get<bool>());

    std::vector<Layer> layers;
    double length = 0;
    std::string why;
    if (d.contains("tracks")) {
        if (!ReadMusic(d, layers, length, why)) return fail(why);
    } else {
        if (!d.contains("layers") || !d["layers"].is_array()) return fail("no layers");
        for (const json& j : d["layers"]) {
            Layer L;
            if (!ReadLayer(j, L, why)) return fail(why);
            layers.push_back(L);
        }
        double end = 0;
        for (const Layer& L : layers) end = std::max(end, L.start + L.duration + L.release);
        length = Num(d, "length", end);
    }
    if (layers.empty()) return fail("nothing to play");
    // Ten minutes is far beyond any sound of the game; a bigger number is a typo.
    constexpr double MAX_SECONDS = 600;
    if (!(length > 0) || length > MAX_SECONDS) return fail("length out of range");
    // A layer running past that cannot be heard and would only keep the renderer spinning.
    for (const Layer& L : layers)
        if (!(L.start + L.duration + L.release <= MAX_SECONDS)) return fail("a layer runs past ten minutes");

    // The constructor is private and open to this function as a friend, which std::make_shared is
    // not.
    std::shared_ptr<SoundRecipe> recipe(new SoundRecipe());
    recipe->_layers = std::move(layers);
    recipe->_sampleRate = sr;
    recipe->_loop = loop;
    // Rounded up, so any length above zero gives at least one frame.
    recipe->_frames = static_cast<size_t>(std::ceil(length * sr));
    recipe->_master = Num(d, "volume", 1.0);
    // The key covers the text byte for byte, so a change of spacing alone makes a new key. The
    // name is left out: equal texts under two names share one key.
    recipe->_key = HashBytes(text.data(), text.size(), HashBytes(SYNTH_VERSION.data(), SYNTH_VERSION.size()));
    return recipe;
}

std::vector<int16_t> RenderSound(const SoundRecipe& recipe) {
    const int sr = recipe._sampleRate;
    const bool loop = recipe._loop;
    std::vector<float> mono(recipe._frames, 0.0f);
    for (const Layer& L : recipe._layers) RenderLayer(L, sr, mono, loop);

    const double master = recipe._master;
    // One-shots get a few milliseconds of fade at both ends, so a cut-off never clicks; loops join
    // their own start and must not dip at the seam.
    const size_t fadeIn = loop ? 0 : std::min(mono.size() / 4, static_cast<size_t>(0.001 * sr));
    // The cap of a quarter keeps the two fades apart in tiny clips: 100 frames get at most 25 at
    // each end.
    const size_t fadeOut = loop ? 0 : std::min(mono.size() / 4, static_cast<size_t>(0.003 * sr));
    std::vector<int16_t> pcm(mono.size() * AudioClip::CHANNELS);
    for (size_t i = 0; i < mono.size(); ++i) {
        double v = SoftClip(mono[i] * master);
        if (i < fadeIn) v *= static_cast<double>(i) / fadeIn;
        // The last frame is multiplied by exactly 0. A clip of under four frames has no fade, and
        // the first test then avoids a division by zero.
        if (fadeOut && i >= mono.size() - fadeOut) v *= static_cast<double>(mono.size() - 1 - i) / fadeOut;
        int s = static_cast<int>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(s);
    }
    return pcm;
}

// Renders on each call, without looking in the sound cache.
AudioClipPtr SynthesizeClip(std::string_view text, const std::string& name) {
    std::shared_ptr<const SoundRecipe> recipe = ReadSound(text, name);
    if (!recipe) return nullptr;
    return std::make_shared<AudioClip>(name, RenderSound(*recipe), recipe->SampleRate(), recipe->Loop());
}

}  // namespace engine
