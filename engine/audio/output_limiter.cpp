#include "engine/audio/output_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

OutputLimiter::OutputLimiter(int sampleRate, int channels)
    : _channels(std::max(1, channels)),
      _window(static_cast<size_t>(std::max(1.0f, std::round(LOOKAHEAD_SECONDS * std::max(1, sampleRate)))) +
              1),
      _releaseCoef(1.0 - std::exp(-1.0 / (RELEASE_SECONDS * std::max(1, sampleRate)))),
      _delay((_window - 1) * static_cast<size_t>(_channels), 0.0f),
      _minQueue(_window),
      _held(_window, 1.0),
      _heldSum(static_cast<double>(_window)) {}

void OutputLimiter::Process(float* io, size_t frames) {
    const size_t ch = static_cast<size_t>(_channels);
    for (size_t f = 0; f < frames; ++f, ++_frame) {
        float* in = io + f * ch;
        float peak = 0;
        for (size_t c = 0; c < ch; ++c) {
            // NaN or infinity from a broken source would poison the gain: that sample goes out silent.
            if (!std::isfinite(in[c])) in[c] = 0.0f;
            peak = std::max(peak, std::fabs(in[c]));
        }
        const double need = peak > CEILING ? CEILING / static_cast<double>(peak) : 1.0;

        // Running minimum over the last _window needs.
        while (_minCount > 0 && _minQueue[(_minHead + _minCount - 1) % _window].gain >= need) --_minCount;
        _minQueue[(_minHead + _minCount) % _window] = {need, _frame};
        ++_minCount;
        while (_minQueue[_minHead].frame + _window <= _frame) {
            _minHead = (_minHead + 1) % _window;
            --_minCount;
        }
        const double held = _minQueue[_minHead].gain;

        // Its average over the window: exactly 1 while nothing in it is below 1.
        const size_t slot = _frame % _window;
        if (_held[slot] < 1.0) --_heldBelowOne;
        _heldSum += held - _held[slot];
        _held[slot] = held;
        if (held < 1.0) ++_heldBelowOne;
        double smooth;
        if (_heldBelowOne == 0) {
            _heldSum = static_cast<double>(_window);
            smooth = 1.0;
        } else {
            smooth = std::min(1.0, _heldSum / static_cast<double>(_window));
        }

        // Down at once (the ramp is already in the average), back up slowly.
        if (smooth < _gain) {
            _gain = smooth;
        } else {
            _gain += (smooth - _gain) * _releaseCoef;
            if (smooth - _gain < 1e-4) _gain = smooth;  // a ten-thousandth of a decibel: home
        }
        if (_gain < 1.0) ++_limitedFrames;

        // Swap the frame through the delay line.
        float* d = _delay.data() + _pos * ch;
        for (size_t c = 0; c < ch; ++c) {
            float out = d[c];
            if (_gain < 1.0) out = std::clamp(static_cast<float>(out * _gain), -CEILING, CEILING);
            d[c] = in[c];
            in[c] = out;
        }
        _pos = (_pos + 1) % (_window - 1);
    }
}

}  // namespace engine
