#pragma once

#include <cstdint>

namespace soundgen {

// Small seeded generator (xorshift64*): the same seed gives the same sound on every machine,
// which std::uniform_real_distribution does not promise.
class Random {
public:
    explicit Random(std::uint64_t seed);

    // Uniform in [0, 1).
    double Uniform();
    // Uniform in [-1, 1): white noise.
    float Noise();

private:
    std::uint64_t mState;
};

}  // namespace soundgen
