#include "engine/audio/output_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using engine::OutputLimiter;

namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;

// Stereo frames of a sine at amplitude a (left) and a tenth less (right).
std::vector<float> Sine(size_t frames, double hz, double a) {
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        out[2 * i] = static_cast<float>(a * std::sin(2 * PI * hz * i / RATE));
        out[2 * i + 1] = static_cast<float>(0.9 * a * std::sin(2 * PI * hz * i / RATE));
    }
    return out;
}

std::vector<float> Limited(OutputLimiter& limiter, std::vector<float> in, size_t block = 1024) {
    for (size_t at = 0; at < in.size() / 2; at += block)
        limiter.Process(in.data() + 2 * at, std::min(block, in.size() / 2 - at));
    return in;
}

}  // namespace

// Below the ceiling nothing changes: every sample comes out as it went in, only later.
TEST(OutputLimiter, QuietSoundPassesUntouched) {
    OutputLimiter limiter(RATE, 2);
    const std::vector<float> in = Sine(RATE / 2, 440, 0.85);
    const std::vector<float> out = Limited(limiter, in, 333);
    const size_t lag = limiter.LatencyFrames();
    EXPECT_GT(lag, 0u);
    for (size_t i = 0; i < lag * 2; ++i) ASSERT_EQ(out[i], 0.0f);
    for (size_t i = lag * 2; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - lag * 2]) << i;
    EXPECT_EQ(limiter.LimitedFrames(), 0u);
}

// A pile-up three times full scale, with a sudden start and a single-sample spike: nothing leaves
// above the ceiling, the loud part stays loud, and once it is over the gain goes back to exactly 1.
TEST(OutputLimiter, PileUpsStayUnderTheCeilingAndTheGainComesBack) {
    OutputLimiter limiter(RATE, 2);
    std::vector<float> in = Sine(RATE / 4, 220, 0.3);  // music
    const std::vector<float> burst = Sine(RATE / 4, 660, 2.7);
    in.insert(in.end(), burst.begin(), burst.end());
    in[in.size() - 1000] = 40.0f;  // a spike
    const std::vector<float> tail = Sine(RATE * 2, 220, 0.3);
    const size_t tailStart = in.size() / 2;
    in.insert(in.end(), tail.begin(), tail.end());

    const std::vector<float> out = Limited(limiter, in);
    float peak = 0, burstPeak = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[i]));
        peak = std::max(peak, std::fabs(out[i]));
    }
    const size_t lag = limiter.LatencyFrames();
    for (size_t i = (RATE / 4 + lag) * 2; i < (RATE / 2 + lag) * 2; ++i)
        burstPeak = std::max(burstPeak, std::fabs(out[i]));
    EXPECT_LE(peak, OutputLimiter::CEILING);
    EXPECT_GT(burstPeak, 0.8f) << "the burst is turned down to the ceiling, not buried";
    EXPECT_GT(limiter.LimitedFrames(), 0u);
    // A second and a half after the burst the music is back, untouched.
    const size_t settled = tailStart + RATE * 3 / 2;
    for (size_t i = settled * 2; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - lag * 2]) << i;
    EXPECT_EQ(limiter.Gain(), 1.0f);
}

// Right before a peak the gain eases down over the look-ahead instead of jumping.
TEST(OutputLimiter, TheGainRampsDownBeforeAStepInsteadOfJumping) {
    OutputLimiter limiter(RATE, 1);
    std::vector<float> in(RATE / 10, 0.5f);
    in.resize(RATE / 5, 2.0f);  // a step to twice full scale
    std::vector<float> out = in;
    limiter.Process(out.data(), out.size());
    const size_t lag = limiter.LatencyFrames();
    double worstStep = 0, lowest = 1;
    for (size_t i = lag + 1; i < out.size(); ++i) {
        const double gain = out[i] / in[i - lag], before = out[i - 1] / in[i - 1 - lag];
        worstStep = std::max(worstStep, std::fabs(gain - before));
        lowest = std::min(lowest, gain);
    }
    EXPECT_LE(*std::max_element(out.begin(), out.end()), OutputLimiter::CEILING);
    EXPECT_NEAR(lowest, OutputLimiter::CEILING / 2.0, 1e-3);
    EXPECT_LT(worstStep, 2.0 * (1.0 - lowest) / static_cast<double>(lag)) << "the gain glides down";
}

// A broken source (not a number, infinity) is silenced for its samples; the rest plays on untouched.
TEST(OutputLimiter, NotANumberIsSilencedAndDoesNotStick) {
    OutputLimiter limiter(RATE, 2);
    std::vector<float> in = Sine(RATE / 2, 440, 0.5);
    in[2000] = std::numeric_limits<float>::quiet_NaN();
    in[2001] = std::numeric_limits<float>::infinity();
    const std::vector<float> out = Limited(limiter, in);
    const size_t lag = limiter.LatencyFrames();
    for (size_t i = lag * 2; i < out.size(); ++i) {
        const float want = i - lag * 2 == 2000 || i - lag * 2 == 2001 ? 0.0f : in[i - lag * 2];
        ASSERT_EQ(out[i], want) << i;
    }
}
