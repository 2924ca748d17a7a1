/*
 * Resolves the application's icon sprite to a file and decodes it into a surface owned by a smart
 * pointer that frees it through SDL.
 */
#include "engine/app/WindowIcon.h"

#include "engine/app/AppIdentity.h"
#include "engine/resources/ResourceStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

namespace engine {

void WindowIcon::SurfaceFree::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

WindowIcon::Surface WindowIcon::Load(ResourceStore& resources, int size)
{
    const auto file = resources.SpriteFile(kAppIconSprite);
    if (!file)
        return nullptr;
    SDL_Surface* surface = nullptr;
    if (file->extension() == ".svg") {
        if (SDL_RWops* rw = SDL_RWFromFile(file->c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, size, size);
            // The SVG loader leaves the stream open, so it is closed here whether or not decoding
            // worked.
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(file->c_str());
    }
    // Covers a failed open too: surface is still null then.
    if (surface == nullptr)
        spdlog::warn("Cannot read the window icon {}: {}", file->string(), IMG_GetError());
    return Surface(surface);
}

} // namespace engine
