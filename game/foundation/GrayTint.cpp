#include "game/foundation/GrayTint.h"

#include <cstdint>

namespace Vornhal {

engine::Color GrayTint::Grey(engine::Color c)
{
    // Dimmed so that white elements (whose sprite gives the colour) also look switched off.
    const float brightness = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) * 0.6f;
    const auto v = static_cast<std::uint8_t>(brightness);
    return engine::Color{v, v, v, c.a};
}

} // namespace Vornhal
