#pragma once

#include <SDL_surface.h>

#include <cstdint>
#include <vector>

namespace testing_support {

// The pixels of a 32-bit surface row by row, without the padding at the end of each row.
inline std::vector<std::uint32_t> SurfacePixels(const SDL_Surface* s)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

} // namespace testing_support
