#include "Random.h"

namespace soundgen {

Random::Random(std::uint64_t seed)
    // A zero state would stay zero forever; mixing in a constant avoids it for every seed.
    : mState(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
{
    if (mState == 0) {
        mState = 1;
    }
}

double Random::Uniform()
{
    mState ^= mState >> 12;
    mState ^= mState << 25;
    mState ^= mState >> 27;
    const std::uint64_t out = mState * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(out >> 11) * (1.0 / 9007199254740992.0);
}

float Random::Noise()
{
    return static_cast<float>(Uniform() * 2.0 - 1.0);
}

}  // namespace soundgen
