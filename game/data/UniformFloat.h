#pragma once

#include <functional>
#include <random>

namespace Vornhal {

// A random draw: a float uniformly from [lo, hi], both ends included.
// The game passes its one seeded random source; tests pass a fixed function.
using UniformFloat = std::function<float(float lo, float hi)>;

// A draw from the given engine; the engine must outlive the function.
inline UniformFloat UniformFrom(std::mt19937& engine)
{
    return [&engine](float lo, float hi) {
        if (!(hi > lo))
            return lo;
        // uniform_real_distribution excludes hi; nextafter includes it.
        std::uniform_real_distribution<float> dist(lo, std::nextafter(hi, hi + 1.0f));
        float r = dist(engine);
        return r > hi ? hi : r;
    };
}

} // namespace Vornhal
