#pragma once

#include <memory>

struct SDL_Surface;

namespace engine {

class ResourceStore;

// The window's icon, rasterised from the asset sprite named by kAppIconSprite.
class WindowIcon {
public:
    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const;
    };
    using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

    // The icon `size` pixels square (an SVG drawn at that size, a PNG as it is); null when the
    // assets have none or it cannot be read.
    static Surface Load(ResourceStore& resources, int size);
};

} // namespace engine
