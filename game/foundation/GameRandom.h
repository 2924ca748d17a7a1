#pragma once

#include <cstdint>

namespace Vornhal {

// The game's one shared random source. Every draw the game makes goes through here, so a run
// started with --seed N (or a test calling Seed) repeats exactly. Main thread only.
//
// The draws map the generator's bits by our own arithmetic rather than the standard library's
// distributions, so a seed gives the same numbers on every compiler and library.
class GameRandom {
public:
    GameRandom() = delete;

    // Restarts the sequence. Without a call the source is seeded from the operating system.
    static void Seed(uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); the upper bound is never returned.
    // Returns minInclusive when the range is empty (maxExclusive <= minInclusive).
    static int32_t RangeInt(int32_t minInclusive, int32_t maxExclusive);
    static int64_t RangeLong(int64_t minInclusive, int64_t maxExclusive);

    // Uniform float in [minInclusive, maxInclusive]; both ends can be returned.
    // With the bounds swapped the result still lies between them.
    static float RangeFloat(float minInclusive, float maxInclusive);

    // Uniform float in [0, 1], both ends included.
    static float Value();

    // 64 raw bits, for seeding a generator of one's own.
    static uint64_t NextBits();

private:
    // Uniform in [0, bound) for bound >= 1, without modulo bias.
    static uint64_t Below(uint64_t bound);
};

} // namespace Vornhal
