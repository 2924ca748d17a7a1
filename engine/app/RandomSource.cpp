#include "engine/app/RandomSource.h"

namespace engine {

int RandomSource::Range(int from, int to)
{
    if (to <= from)
        return from;
    return std::uniform_int_distribution<int>(from, to - 1)(mEngine);
}

float RandomSource::Range(float from, float to)
{
    if (!(to > from))
        return from;
    const float v = std::uniform_real_distribution<float>(from, to)(mEngine);
    return v < to ? v : from; // the distribution may round up to `to`
}

double RandomSource::Value()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(mEngine);
}

void RandomSource::Reseed(std::uint64_t seed)
{
    mSeed = seed;
    mEngine.seed(seed);
}

} // namespace engine
