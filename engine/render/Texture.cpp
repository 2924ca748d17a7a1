/*
 * Numbers wrapped handles from one atomic counter, starting at 1; null handles get 0.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

Texture Texture::Wrap(SDL_Texture* handle, int width, int height, bool opaque)
{
    static std::atomic<std::uint64_t> next{1};
    return {handle, width, height, handle != nullptr ? next++ : 0, opaque};
}

} // namespace engine
