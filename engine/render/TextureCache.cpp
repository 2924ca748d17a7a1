/*
 * Turns sprite keys and corner radii into SDL textures and keeps them. Sprite and NaturalSize go
 * through Find, which resolves a key to its source and remembers failures too; when the store
 * holds other bytes for a key, Find drops the old source and its textures. Sprites are kept by key
 * and raster size, masks by radius, and both are made by Upload, which frees the surface it is
 * given. The cache owns the handles it returns: Clear ends them all, a replaced picture those of
 * its key.
 */
#include "engine/render/TextureCache.h"

#include "engine/resources/ResourceStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int kSvgStep = 16; // pixels: SVG raster sizes are rounded up to this

// 1 and 16 give 16, 17 gives 32; zero or less gives 16 as well. Close sizes thus share one raster,
// and an SVG is not asked for at size 0, which means its own size to SDL_image.
int RoundUp(int v)
{
    return std::max(kSvgStep, (v + kSvgStep - 1) / kSvgStep * kSvgStep);
}

SDL_Surface* LoadSvg(const std::filesystem::path& file, int width, int height)
{
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (rw == nullptr)
        return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    // The sized SVG loader leaves the stream open, unlike IMG_Load_RW in LoadRaster, which is told
    // to close it.
    SDL_RWclose(rw);
    return surface;
}

// Every pixel of full alpha: such a picture hides whatever it is drawn over.
bool Opaque(SDL_Surface* surface)
{
    // False is the cautious answer: wherever the pixels are not looked at, the picture counts as
    // one that may show what is below.
    if (surface->format->palette != nullptr || SDL_HasColorKey(surface))
        return false;
    if (surface->format->Amask == 0)
        return true;
    if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0)
        return false;
    const std::uint32_t mask = surface->format->Amask;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        // The pitch is in bytes and may exceed the row's pixels, so the offset is added before the
        // cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

} // namespace

TextureCache::~TextureCache()
{
    Clear();
}

// The sources stay, so a sprite asked for later is made again without a new probe for its size.
void TextureCache::Clear()
{
    for (auto& [key, tex] : mSprites)
        SDL_DestroyTexture(tex.handle);
    for (auto& [key, tex] : mMasks)
        SDL_DestroyTexture(tex.handle);
    mSprites.clear();
    mMasks.clear();
}

const TextureCache::Source* TextureCache::Find(const std::string& key)
{
    auto it = mSources.find(key);
    // Compares the pointers, not the contents. Only sources that came from bytes are checked; one
    // from a file, or a key that failed, stays as first resolved.
    if (it != mSources.end() && it->second && it->second->bytes && it->second->bytes != mResources.SpriteBytes(key)) {
        // The picture under this key was replaced: forget the old one and its textures.
        for (auto sprite = mSprites.begin(); sprite != mSprites.end();)
            if (std::get<0>(sprite->first) == key) {
                SDL_DestroyTexture(sprite->second.handle);
                sprite = mSprites.erase(sprite);
            } else {
                ++sprite;
            }
        mSources.erase(it);
        it = mSources.end();
    }
    if (it == mSources.end()) {
        std::optional<Source> source;
        if (auto bytes = mResources.SpriteBytes(key)) {
            Source s{{}, false, {}, std::move(bytes)};
            // Decoded only to learn the size and to see that it can be read; Sprite decodes it
            // again when a texture is needed.
            if (SDL_Surface* probe = LoadRaster(s)) {
                s.natural = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
                SDL_FreeSurface(probe);
                source = s;
            } else {
                spdlog::warn("Sprite \"{}\" cannot be read: {}", key, IMG_GetError());
            }
        } else if (const auto file = mResources.SpriteFile(key)) {
            Source s{*file, file->extension() == ".svg", {}, nullptr};
            // Size 0 x 0 asks for the SVG's own size.
            SDL_Surface* probe = s.svg ? LoadSvg(s.file, 0, 0) : LoadRaster(s);
            if (probe != nullptr) {
                s.natural = {static_cast<float>(probe->w), static_cast<float>(probe->h)};
                SDL_FreeSurface(probe);
                source = s;
            } else {
                spdlog::warn("Sprite \"{}\" cannot be read: {}", key, IMG_GetError());
            }
        } else {
            spdlog::warn("No sprite \"{}\"", key);
        }
        // A failure is stored as an empty optional, so its warning is logged once and not at each
        // draw.
        it = mSources.emplace(key, source).first;
    }
    return it->second ? &*it->second : nullptr;
}

SDL_Surface* TextureCache::LoadRaster(const Source& source)
{
    if (!source.bytes)
        return IMG_Load(source.file.string().c_str());
    // SDL reads straight from these bytes without copying them; the source holds on to them during
    // the load.
    SDL_RWops* rw = SDL_RWFromConstMem(source.bytes->data(), static_cast<int>(source.bytes->size()));
    return rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
}

std::optional<Vec2> TextureCache::NaturalSize(const std::string& key)
{
    const Source* s = Find(key);
    return s != nullptr ? std::optional(s->natural) : std::nullopt;
}

Texture TextureCache::Upload(SDL_Surface* surface)
{
    if (surface == nullptr)
        return {};
    // The opacity is worked out here because the pixels are gone after the next line. The surface
    // is freed even when no texture could be made.
    Texture t = Texture::Wrap(SDL_CreateTextureFromSurface(mRenderer, surface), surface->w, surface->h, Opaque(surface));
    SDL_FreeSurface(surface);
    if (t.handle != nullptr) {
        SDL_SetTextureBlendMode(t.handle, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.handle, SDL_ScaleModeLinear);
    }
    return t;
}

Texture TextureCache::Sprite(const std::string& key, int pixelWidth, int pixelHeight)
{
    const Source* s = Find(key);
    if (s == nullptr)
        return {};
    // Only SVGs depend on the asked size: 100 x 30 is rastered at 112 x 32. Other pictures use 0 x
    // 0, so one texture serves every size.
    const int w = s->svg ? RoundUp(pixelWidth) : 0;
    const int h = s->svg ? RoundUp(pixelHeight) : 0;
    const auto cacheKey = std::make_tuple(key, w, h);
    if (const auto it = mSprites.find(cacheKey); it != mSprites.end())
        return it->second;
    Texture t = Upload(s->svg ? LoadSvg(s->file, w, h) : LoadRaster(*s));
    // A null texture is kept too, so a failed load is not repeated at each call.
    mSprites.emplace(cacheKey, t);
    return t;
}

Texture TextureCache::RoundedMask(int radius)
{
    radius = std::clamp(radius, 0, 512);
    if (const auto it = mMasks.find(radius); it != mMasks.end())
        return it->second;
    // Two quarter circles and two fully covered pixels between them: radius 8 gives 18 pixels a
    // side.
    const int side = 2 * radius + 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return {};
    // Coverage by 4 x 4 supersampling of the distance to the nearest corner centre.
    const float r = static_cast<float>(radius);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f;
                    // Between the corner centres the clamp returns the sample itself, so its
                    // distance there is 0 on that axis; only samples in the corners can fall
                    // outside.
                    const float cx = std::clamp(px, r, static_cast<float>(side) - r);
                    const float cy = std::clamp(py, r, static_cast<float>(side) - r);
                    if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r)
                        ++inside;
                }
            // All 16 samples inside give 255, 8 give 127.
            const auto alpha = static_cast<std::uint8_t>(inside * 255 / 16);
            // RGBA32 names the order of the bytes in memory, so copying them as bytes fits either
            // endianness.
            std::uint8_t rgba[4] = {255, 255, 255, alpha};
            std::memcpy(&row[x], rgba, 4);
        }
    }
    Texture t = Upload(surface);
    mMasks.emplace(radius, t);
    return t;
}

Texture TextureCache::White()
{
    // With radius 0 every sample is its own nearest centre, which leaves a 2 x 2 square of opaque
    // white.
    return RoundedMask(0);
}

} // namespace engine
