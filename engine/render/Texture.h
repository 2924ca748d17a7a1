#pragma once

#include <cstdint>

struct SDL_Texture;

namespace engine {

// A texture owned by a cache, with its size in pixels. Null texture: nothing to draw.
// `serial` tells textures apart even when a freed handle is handed out again, so that a frame
// compared with the last one never mistakes a new picture for the old; `opaque`: every pixel has
// full alpha.
struct Texture {
    SDL_Texture* handle = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t serial = 0;
    bool opaque = false;
    explicit operator bool() const { return handle != nullptr; }

    // A texture of a fresh serial.
    static Texture Wrap(SDL_Texture* handle, int width, int height, bool opaque = false);
};

} // namespace engine
