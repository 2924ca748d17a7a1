#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one engine source of random numbers; --seed makes a run repeatable.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : mSeed(seed), mEngine(seed) {}

    // An integer in [from, to); `from` when the range is empty.
    int Range(int from, int to);
    // A float in [from, to).
    float Range(float from, float to);
    double Value(); // [0, 1)

    std::uint64_t Seed() const { return mSeed; }
    void Reseed(std::uint64_t seed);
    std::mt19937_64& Engine() { return mEngine; }

private:
    std::uint64_t mSeed;
    std::mt19937_64 mEngine;
};

} // namespace engine
