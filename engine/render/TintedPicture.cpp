/*
 * Draws a picture kept in memory, or one flat colour, straight into the pixels of a 32-bit SDL
 * surface. Each drawing call takes the same path: check the surface's format, cut the rectangle
 * down to its visible part, then walk the rows under the surface lock and hand each to a
 * RowBlender, which does the colour arithmetic. A false result means nothing was drawn, so the
 * caller can still draw another way.
 */
#include "engine/render/TintedPicture.h"

#include <SDL_render.h>
#include <SDL_surface.h>

#include <algorithm>

namespace engine {

TintedPicture::TintedPicture(const std::uint32_t* argb, int width, int height, int pitch)
    : mWidth(width), mHeight(height), mTexels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
{
    // The pitch is in bytes and may include padding after each row. The copy drops it, so row r
    // starts at texel r * mWidth, which Blend and CopyPlain count on.
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) + y * pitch);
        std::copy(row, row + width, mTexels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    // all_of is true for an empty range, so the first test keeps a picture without texels from
    // counting as opaque.
    mOpaque = !mTexels.empty() && std::all_of(mTexels.begin(), mTexels.end(), [](std::uint32_t t) { return t >> 24 == 255u; });
}

bool TintedPicture::CanBlendOnto(const SDL_Surface* target)
{
    // Both formats keep red, green and blue in the same bits of a 32-bit pixel; they differ only
    // in whether the top byte is alpha, which BlendArea passes on as a flag.
    return target != nullptr &&
           (target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888);
}

bool TintedPicture::StandsInFor(SDL_Color tint)
{
    return tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
}

namespace {

// The part of a w x h rectangle at (x, y) inside `clip` and the surface; empty when none.
SDL_Rect Visible(const SDL_Surface* target, int x, int y, int w, int h, const SDL_Rect& clip)
{
    // Edges are half open: a picture 10 wide at x = -3 gives x0 = 0 and x1 = 7, so 7 columns
    // remain.
    const int x0 = std::max({x, clip.x, 0});
    const int y0 = std::max({y, clip.y, 0});
    const int x1 = std::min({x + w, clip.x + clip.w, target->w});
    const int y1 = std::min({y + h, clip.y + clip.h, target->h});
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Blends `area` of `target`, each row by `blend(pixels, row, alpha)`.
template <class BlendRow>
bool BlendArea(SDL_Surface* target, const SDL_Rect& area, BlendRow blend)
{
    // Nothing visible counts as drawn; false is left for a wrong format or a failed lock.
    if (area.w <= 0 || area.h <= 0)
        return true;
    const bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    // The pitch counts bytes, so the row offset is added before the cast, and area.x, which counts
    // pixels, after it.
    for (int row = area.y; row < area.y + area.h; ++row)
        blend(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + row * target->pitch) + area.x,
              row, alpha);
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    return true;
}

} // namespace

bool TintedPicture::Blend(SDL_Surface* target, int x, int y, const SDL_Rect& clip, SDL_Color tint,
                          const RowBlender& rows) const
{
    if (!CanBlendOnto(target))
        return false;
    const SDL_Rect area = Visible(target, x, y, mWidth, mHeight, clip);
    return BlendArea(target, area, [&](std::uint32_t* dst, int row, bool alpha) {
        // Skips the texels clipped off at the top and left: with x = -3 and area.x = 0, each row
        // is read from its fourth texel on.
        const std::uint32_t* src =
            mTexels.data() + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(mWidth) + (area.x - x);
        rows.Copy(dst, src, area.w, tint, alpha);
    });
}

bool TintedPicture::CopyPlain(SDL_Surface* target, int x, int y, const SDL_Rect& clip, const RowBlender& rows) const
{
    if (!CanBlendOnto(target))
        return false;
    const SDL_Rect area = Visible(target, x, y, mWidth, mHeight, clip);
    return BlendArea(target, area, [&](std::uint32_t* dst, int row, bool) {
        rows.CopyPlain(dst, mTexels.data() + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(mWidth) + (area.x - x),
                       area.w);
    });
}

bool TintedPicture::CopiesPlain(SDL_Texture* texture)
{
    Uint32 format = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    return SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 && format == SDL_PIXELFORMAT_ABGR8888 &&
           SDL_GetTextureBlendMode(texture, &blend) == 0 && blend == SDL_BLENDMODE_BLEND;
}

bool TintedPicture::Fill(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color colour,
                         const RowBlender& rows)
{
    if (!CanBlendOnto(target))
        return false;
    const SDL_Rect area = Visible(target, rect.x, rect.y, rect.w, rect.h, clip);
    // The row number goes unused because every row gets the same colour.
    return BlendArea(target, area, [&](std::uint32_t* dst, int, bool alpha) { rows.Fill(dst, area.w, colour, alpha); });
}

} // namespace engine
