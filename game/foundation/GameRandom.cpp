#include "game/foundation/GameRandom.h"

#include <algorithm>
#include <random>

namespace Vornhal {

namespace {

// mt19937_64's output sequence is fixed by the C++ standard, so seeds are portable.
std::mt19937_64& Engine()
{
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

} // namespace

void GameRandom::Seed(uint64_t seed)
{
    Engine().seed(seed);
}

uint64_t GameRandom::NextBits()
{
    return Engine()();
}

uint64_t GameRandom::Below(uint64_t bound)
{
    // Rejection from the largest multiple of bound that fits in 64 bits.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % bound + 1) % bound;
    uint64_t bits = NextBits();
    while (bits > limit) {
        bits = NextBits();
    }
    return bits % bound;
}

int32_t GameRandom::RangeInt(int32_t minInclusive, int32_t maxExclusive)
{
    return static_cast<int32_t>(RangeLong(minInclusive, maxExclusive));
}

int64_t GameRandom::RangeLong(int64_t minInclusive, int64_t maxExclusive)
{
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The width is computed in unsigned arithmetic: it can exceed INT64_MAX.
    const uint64_t width = static_cast<uint64_t>(maxExclusive) - static_cast<uint64_t>(minInclusive);
    return static_cast<int64_t>(static_cast<uint64_t>(minInclusive) + Below(width));
}

float GameRandom::Value()
{
    // 24 bits, the float's precision, spread over [0, 1] so that 1 itself can come up.
    constexpr double top = static_cast<double>((1u << 24) - 1);
    return static_cast<float>(static_cast<double>(NextBits() >> 40) / top);
}

float GameRandom::RangeFloat(float minInclusive, float maxInclusive)
{
    const float value = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding must not step outside the bounds.
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

} // namespace Vornhal
