#pragma once
// A look-ahead peak limiter for the summed output: below the ceiling it passes every sample through
// untouched (only a few milliseconds later); when the sum of everything that plays would pass the
// ceiling, it turns the whole output down smoothly just before the peak and back up after it, so
// busy moments stay loud and never clip.
//
// The gain is worked out so no output sample ever exceeds the ceiling: the gain needed by every
// frame of the look-ahead window is held (a running minimum) and then averaged over the window,
// which gives a smooth ramp down that is already at or below what the peak needs when it comes out.
// The release only lets the gain back up slowly.
#include <cstddef>
#include <vector>

namespace engine {

class OutputLimiter {
public:
    static constexpr float CEILING = 0.891f;  // -1 dBFS
    static constexpr float LOOKAHEAD_SECONDS = 0.005f;
    static constexpr float RELEASE_SECONDS = 0.1f;  // time constant of the way back up

    OutputLimiter(int sampleRate, int channels);

    // Limits interleaved float samples in place; the output runs LatencyFrames() behind the input.
    void Process(float* interleaved, size_t frames);
    size_t LatencyFrames() const { return _window - 1; }
    int Channels() const { return _channels; }
    // The gain of the last frame put out (1 when nothing is limited).
    float Gain() const { return static_cast<float>(_gain); }
    // Frames put out below unity gain since creation.
    size_t LimitedFrames() const { return _limitedFrames; }

private:
    int _channels;
    size_t _window;  // frames of look-ahead, plus the one coming in
    double _releaseCoef;
    // Delay line of the samples, the look-ahead long.
    std::vector<float> _delay;
    size_t _pos = 0;
    // Running minimum of the needed gain over the window: a queue of (gain, frame) pairs with
    // rising gains.
    struct Need {
        double gain;
        size_t frame;
    };
    std::vector<Need> _minQueue;
    size_t _minHead = 0, _minCount = 0;
    // The held minima of the window, their sum, and how many of them are below 1.
    std::vector<double> _held;
    double _heldSum;
    size_t _heldBelowOne = 0;
    size_t _frame = 0;
    double _gain = 1.0;
    size_t _limitedFrames = 0;
};

}  // namespace engine
