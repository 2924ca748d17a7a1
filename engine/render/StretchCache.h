#pragma once

#include "engine/render/Texture.h"
#include "engine/render/TintedPicture.h"
#include "engine/render/TriangleRaster.h"

#include <SDL_rect.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;

namespace engine {

// For SDL's software renderer: texture regions kept stretched to the size they are drawn at, so
// that a frame copies them pixel for pixel instead of stretching them again. SDL stretches a
// blended copy into a scratch surface and blends that; the stretched texture holds the very same
// pixels, so the frame does not change, and a copy of it can be clipped to any rectangle without
// changing a pixel (a clipped stretch rounds differently).
// Regions drawn tinted are kept as pictures in memory at their drawn size instead (stretched or
// not), which the composer blends itself with any tint; textures drawn as lone triangles are kept
// whole in memory too, for the composer to draw those itself.
// A region is stretched once it has been drawn at the same size in two drawn frames in a row, so that
// tweens do not fill the cache; what no frame drew for a while is dropped.
class StretchCache {
public:
    explicit StretchCache(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~StretchCache();
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    // Starts the next frame that draws; drops what went unused for long.
    void BeginFrame();
    // The region `src` of `texture` stretched to `width` x `height`; none (draw it stretched) while
    // it is new. Makes the texture on the renderer's current target's behalf, keeping the target.
    Texture Find(const Texture& texture, const SDL_Rect& src, int width, int height);
    // The region `src` of `texture` at `width` x `height` (stretched as above when that is not its
    // size) as a picture to blend tinted; none while it is new or when it cannot be read back.
    const TintedPicture* FindPicture(const Texture& texture, const SDL_Rect& src, int width, int height);
    // The whole of `texture` (32-bit, with alpha) in memory as ARGB8888, to draw triangles of;
    // none while it is new, or when it is of another format or cannot be read back.
    const TriangleRaster* FindTriangles(const Texture& texture);
    void Clear();
    std::size_t Count() const { return mEntries.size(); }

private:
    enum class Kind : std::uint8_t { Stretched, Picture, Triangles };
    struct Key {
        std::uint64_t serial;
        int x, y, w, h, width, height;
        Kind kind; // a stretched texture, or texels in memory to blend as a picture or as triangles
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Texture stretched;
        TintedPicture picture;
        TriangleRaster triangles;
        bool made = false;
        std::uint64_t lastUse = 0;
        std::size_t bytes = 0;
    };
    // The entry of `key`, and whether it is due to be made now.
    std::pair<Entry*, bool> Use(const Key& key);
    Texture Make(const Texture& texture, const SDL_Rect& src, int width, int height);
    // The region at `width` x `height`, unblended and untinted, as ARGB8888 texels; empty when it
    // cannot be read back.
    std::vector<std::uint32_t> ReadBack(const Texture& texture, const SDL_Rect& src, int width, int height);

    SDL_Renderer* mRenderer;
    std::unordered_map<Key, Entry, KeyHash> mEntries;
    std::uint64_t mFrame = 0;
    std::size_t mBytes = 0;
};

} // namespace engine
