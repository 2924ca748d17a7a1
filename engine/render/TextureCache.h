#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Geometry.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class ResourceStore;

// Sprite textures by key ("car_01" -> Sprites/car_01.svg or .png). SVGs are rasterised at the
// pixel size they are drawn at (rounded up to a step so tweens do not re-rasterise every frame);
// PNGs load once. Also makes the anti-aliased rounded-corner masks of untextured panels.
// Clear() drops every texture (after a render target reset); they are made again on use.
class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, ResourceStore& resources) : mRenderer(renderer), mResources(resources) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The sprite's own size in its units (SVG: its width and height; PNG: pixels); none when missing.
    std::optional<Vec2> NaturalSize(const std::string& key);
    // The sprite as a texture of about `pixelWidth` x `pixelHeight` (PNG: its own size).
    Texture Sprite(const std::string& key, int pixelWidth, int pixelHeight);
    // A white square of side 2r+2 whose corners are quarter circles of radius r pixels.
    Texture RoundedMask(int radius);
    // A 1 x 1 white texture.
    Texture White();

    void Clear();
    std::size_t Count() const { return mSprites.size() + mMasks.size(); }

private:
    struct Source {
        std::filesystem::path file;
        bool svg = false;
        Vec2 natural{};
        std::shared_ptr<const std::string> bytes; // a picture made at run time, instead of a file
    };
    static SDL_Surface* LoadRaster(const Source& source);
    const Source* Find(const std::string& key);
    Texture Upload(SDL_Surface* surface);

    SDL_Renderer* mRenderer;
    ResourceStore& mResources;
    std::map<std::string, std::optional<Source>> mSources;
    std::map<std::tuple<std::string, int, int>, Texture> mSprites;
    std::map<int, Texture> mMasks;
};

} // namespace engine
