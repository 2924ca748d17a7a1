#pragma once

struct SDL_Texture;

namespace engine {

// A texture owned by a cache, with its size in pixels. Null texture: nothing to draw.
struct Texture {
    SDL_Texture* handle = nullptr;
    int width = 0;
    int height = 0;
    explicit operator bool() const { return handle != nullptr; }
};

} // namespace engine
