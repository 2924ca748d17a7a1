/*
 * Keeps regions at their drawn size, made on demand by the three Find functions. Each asks Use for
 * the entry of its key and whether to make it now; Find then stores a texture from Make, while the
 * other two store texels that ReadBack takes from a temporary one. BeginFrame has to come before a
 * frame's lookups, since its counter dates every use. It also evicts, so a pointer or handle got
 * from a lookup holds only until the next BeginFrame or Clear.
 */
#include "engine/render/StretchCache.h"

#include <SDL.h>

#include <vector>

namespace engine {

namespace {

constexpr std::uint64_t kUnusedFrames = 600;           // composed frames a stretch may go unused
constexpr std::size_t kMaxBytes = 96u * 1024u * 1024u; // beyond this, stale stretches go at once
constexpr std::uint64_t kSweepEvery = 64;              // frames between looks for unused ones

} // namespace

std::size_t StretchCache::KeyHash::operator()(const Key& k) const
{
    std::size_t h = std::hash<std::uint64_t>{}(k.serial) ^ static_cast<std::size_t>(k.kind);
    // Multiplying before each xor makes the order count, so that 20 x 10 and 10 x 20 do not simply
    // cancel to one hash.
    for (const int v : {k.x, k.y, k.w, k.h, k.width, k.height})
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

StretchCache::~StretchCache()
{
    Clear();
}

// The destructor ends here too, so the cache has to go before its renderer: SDL frees a renderer's
// textures along with it.
void StretchCache::Clear()
{
    for (auto& [key, entry] : mEntries)
        if (entry.stretched.handle != nullptr)
            SDL_DestroyTexture(entry.stretched.handle);
    mEntries.clear();
    mBytes = 0;
}

void StretchCache::BeginFrame()
{
    ++mFrame;
    // Looked through now and then only: a frame touches a few of many entries.
    if (mFrame % kSweepEvery != 0 && mBytes <= kMaxBytes)
        return;
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        const std::uint64_t idle = mFrame - it->second.lastUse;
        // The counter has already moved on, so an entry used in the last frame has idle 1 and
        // stays even over the limit. At frame 101 and over the limit, one last used in 99 (idle 2)
        // goes. As mBytes falls during the loop, this early dropping stops once the total fits
        // again.
        if (idle > kUnusedFrames || (mBytes > kMaxBytes && idle > 1)) {
            if (it->second.stretched.handle != nullptr)
                SDL_DestroyTexture(it->second.stretched.handle);
            mBytes -= it->second.bytes;
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer stays good while other keys are added, as an unordered_map does not move its
// elements.
std::pair<StretchCache::Entry*, bool> StretchCache::Use(const Key& key)
{
    auto [it, fresh] = mEntries.try_emplace(key);
    Entry& entry = it->second;
    // Read before lastUse is overwritten. Used in frame 7 and again in 8, an entry is due (7 + 1
    // >= 8); used next in 9 it is not, and the wait starts over. A second use within one frame
    // passes too.
    const bool drawnLastFrame = !fresh && entry.lastUse + 1 >= mFrame;
    entry.lastUse = mFrame;
    const bool due = !entry.made && drawnLastFrame;
    entry.made = entry.made || due; // tried once: what could not be made is drawn as before
    return {&entry, due};
}

Texture StretchCache::Find(const Texture& texture, const SDL_Rect& src, int width, int height)
{
    auto [entry, due] = Use({texture.serial, src.x, src.y, src.w, src.h, width, height, Kind::Stretched});
    // A null texture until the entry is made, and from then on if making it failed.
    if (!due)
        return entry->stretched;
    entry->stretched = Make(texture, src, width, height);
    // Reckoned at four bytes a pixel whatever the format. A failure counts as 0, so that
    // BeginFrame subtracts just what was added here.
    entry->bytes = entry->stretched ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u : 0u;
    mBytes += entry->bytes;
    return entry->stretched;
}

const TintedPicture* StretchCache::FindPicture(const Texture& texture, const SDL_Rect& src, int width, int height)
{
    auto [entry, due] = Use({texture.serial, src.x, src.y, src.w, src.h, width, height, Kind::Picture});
    if (due) {
        const std::vector<std::uint32_t> texels = ReadBack(texture, src, width, height);
        if (!texels.empty())
            entry->picture = TintedPicture(texels.data(), width, height, width * 4);
        entry->bytes = entry->picture.Bytes();
        mBytes += entry->bytes;
    }
    // An empty picture has width 0, which covers both an entry still waiting and one whose texels
    // could not be read.
    return entry->picture.Width() > 0 ? &entry->picture : nullptr;
}

const TriangleRaster* StretchCache::FindTriangles(const Texture& texture)
{
    const int width = texture.width;
    const int height = texture.height;
    auto [entry, due] = Use({texture.serial, 0, 0, width, height, width, height, Kind::Triangles});
    if (due) {
        // Four channels of a byte each read back as they are; SDL copies texels without alpha
        // as they are onto a surface of their own format, top byte and all.
        Uint32 format = 0;
        int w = 0;
        int h = 0;
        // The size has to match as well, or ReadBack would stretch the texels. A texture turned
        // down here is not queried again while its entry lives, since Use has already marked it as
        // made.
        const bool plain = SDL_QueryTexture(texture.handle, &format, nullptr, &w, &h) == 0 &&
                           (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888 ||
                            format == SDL_PIXELFORMAT_RGBA8888 || format == SDL_PIXELFORMAT_BGRA8888) &&
                           w == width && h == height;
        const std::vector<std::uint32_t> texels = plain ? ReadBack(texture, {0, 0, width, height}, width, height)
                                                        : std::vector<std::uint32_t>{};
        if (!texels.empty())
            entry->triangles = TriangleRaster(texels.data(), width, height, width * 4);
        entry->bytes = entry->triangles.Bytes();
        mBytes += entry->bytes;
    }
    return entry->triangles.Width() > 0 ? &entry->triangles : nullptr;
}

// Borrows the renderer and the source texture, and puts target, clip, blend mode and tint back
// whether or not the copy worked. The caller owns the result: Find leaves it to the entry,
// ReadBack destroys it.
Texture StretchCache::Make(const Texture& texture, const SDL_Rect& src, int width, int height)
{
    Uint32 format = 0;
    if (SDL_QueryTexture(texture.handle, &format, nullptr, nullptr, nullptr) != 0)
        return {};
    SDL_Texture* stretched = SDL_CreateTexture(mRenderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (stretched == nullptr)
        return {};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture.handle, &blend);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(texture.handle, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture.handle, &a);
    SDL_Texture* target = SDL_GetRenderTarget(mRenderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(mRenderer, &clip);
    // Unblended and untinted, a stretch onto a surface of the same format is SDL's plain linear
    // stretch: the scratch surface of a blended copy, to the pixel.
    bool ok = SDL_SetRenderTarget(mRenderer, stretched) == 0;
    ok = ok && SDL_SetTextureBlendMode(texture.handle, SDL_BLENDMODE_NONE) == 0;
    SDL_SetTextureColorMod(texture.handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.handle, 255);
    // No destination rectangle: the region fills the whole new texture.
    ok = ok && SDL_RenderCopy(mRenderer, texture.handle, &src, nullptr) == 0;
    SDL_SetTextureBlendMode(texture.handle, blend);
    SDL_SetTextureColorMod(texture.handle, r, g, b);
    SDL_SetTextureAlphaMod(texture.handle, a);
    SDL_SetRenderTarget(mRenderer, target);
    // SDL reports an empty rectangle when clipping is off; null turns it off again, where setting
    // the empty one could clip everything away.
    SDL_RenderSetClipRect(mRenderer, SDL_RectEmpty(&clip) ? nullptr : &clip);
    if (!ok) {
        SDL_DestroyTexture(stretched);
        return {};
    }
    // Copies of the stretch then blend as the source would; the tint is left out and stays the
    // drawer's to set.
    SDL_SetTextureBlendMode(stretched, blend);
    return Texture::Wrap(stretched, width, height);
}

std::vector<std::uint32_t> StretchCache::ReadBack(const Texture& texture, const SDL_Rect& src, int width, int height)
{
    // The region at its drawn size, unblended and untinted: the very texels SDL tints and blends.
    const Texture plain = Make(texture, src, width, height);
    if (!plain)
        return {};
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_Texture* target = SDL_GetRenderTarget(mRenderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(mRenderer, &clip);
    bool ok = SDL_SetRenderTarget(mRenderer, plain.handle) == 0;
    // SDL reads from the current target, hence the switch above; the texels are converted to
    // ARGB8888 here, whatever the texture's format.
    ok = ok && SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, texels.data(), width * 4) == 0;
    // Done before the temporary texture is destroyed, so that the renderer is not left drawing to
    // it.
    SDL_SetRenderTarget(mRenderer, target);
    SDL_RenderSetClipRect(mRenderer, SDL_RectEmpty(&clip) ? nullptr : &clip);
    SDL_DestroyTexture(plain.handle);
    // Callers take a non-empty result for a good one, and the vector was sized before the read.
    if (!ok)
        texels.clear();
    return texels;
}

} // namespace engine
