#pragma once
// One seedable generator for the whole game: a seed makes a match reproducible.
// Float ranges include both ends; integer ranges exclude the upper bound.
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 5489u) : _gen(seed) {}
    void Seed(uint32_t seed) { _gen.seed(seed); }
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max): max excluded; returns min when max <= min.
    int Range(int min, int max);
    float Value() { return Range(0.0f, 1.0f); }
    Vec2 InsideUnitCircle();
    uint32_t NextU32() { return static_cast<uint32_t>(_gen()); }

private:
    std::mt19937 _gen;
};

// Static access to the current engine's generator.
class Random {
public:
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float Value();
    static Vec2 InsideUnitCircle();
    static void InitState(uint32_t seed);
};

}  // namespace engine
