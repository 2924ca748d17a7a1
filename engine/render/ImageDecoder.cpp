/*
 * Finds a picture's size by decoding it completely and discarding the pixels.
 */
#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>

namespace engine {

std::optional<ImageDecoder::Size> ImageDecoder::Measure(const std::string& bytes)
{
    // SDL takes the length as an int, so larger inputs are refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr)
        return std::nullopt;
    // The 1 hands the stream to SDL_image, which closes it even on failure.
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (surface == nullptr)
        return std::nullopt;
    const Size size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
}

} // namespace engine
