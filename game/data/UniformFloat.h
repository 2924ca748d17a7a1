#pragma once

#include "game/foundation/GameRandom.h"

#include <functional>

namespace Vornhal {

// A random draw: a float uniformly from [lo, hi], both ends included. The game's draws come from
// its one seeded source (GameDraw); tests may pass a fixed function.
using UniformFloat = std::function<float(float lo, float hi)>;

inline UniformFloat GameDraw()
{
    return [](float lo, float hi) { return GameRandom::RangeFloat(lo, hi); };
}

} // namespace Vornhal
