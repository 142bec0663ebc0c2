/*
 * Turns the raw 32-bit output of a generator into float, integer and disc samples; the static
 * versions forward to the current engine's generator. Each draw advances one shared sequence, so
 * the order of calls decides what a seed reproduces.
 */
#include "engine/core/random.h"

#include "engine/core/engine.h"

namespace engine {

float RandomGenerator::Range(float min, float max) {
    // 24 random bits over [0, 2^24 - 1] so both ends can come out.
    const uint32_t bits = NextU32() >> 8;
    const float u = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * u;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps the draw uniform.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // The limit is a multiple of span: for span 10 it is 4294967290, so the top six raw values are
    // drawn again.
    uint64_t v;
    do {
        v = NextU32();
    } while (v >= limit);
    return static_cast<int>(min + static_cast<int64_t>(v % span));
}

Vec2 RandomGenerator::InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Corners of the square are drawn again, which keeps the density even across the disc.
        if (p.SqrLength() <= 1.0f) return p;
    }
}

float Random::Range(float min, float max) {
    return Engine::Current().GetRandom().Range(min, max);
}
int Random::Range(int min, int max) {
    return Engine::Current().GetRandom().Range(min, max);
}
float Random::Value() {
    return Engine::Current().GetRandom().Value();
}
Vec2 Random::InsideUnitCircle() {
    return Engine::Current().GetRandom().InsideUnitCircle();
}
void Random::InitState(uint32_t seed) {
    Engine::Current().GetRandom().Seed(seed);
}

}  // namespace engine
