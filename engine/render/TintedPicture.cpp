#include "engine/render/TintedPicture.h"

#include <SDL_surface.h>

#include <algorithm>

namespace engine {

namespace {

// SDL's rounding: a product of two bytes brought back to a byte by truncating division.
constexpr std::uint32_t Scale(std::uint32_t a, std::uint32_t b)
{
    return a * b / 255u;
}

template <bool kAlpha>
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t d = dst[i];
        const std::uint32_t keep = 255u - (s >> 24);
        const std::uint32_t r = ((s >> 16) & 0xFFu) + Scale(keep, (d >> 16) & 0xFFu);
        const std::uint32_t g = ((s >> 8) & 0xFFu) + Scale(keep, (d >> 8) & 0xFFu);
        const std::uint32_t b = (s & 0xFFu) + Scale(keep, d & 0xFFu);
        std::uint32_t out = (r << 16) | (g << 8) | b;
        if constexpr (kAlpha)
            out |= ((s >> 24) + Scale(keep, d >> 24)) << 24;
        dst[i] = out; // a surface without alpha gets a zero top byte, as from SDL
    }
}

} // namespace

TintedPicture::TintedPicture(const std::uint32_t* argb, int width, int height, int pitch, SDL_Color tint)
    : mWidth(width), mHeight(height), mPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
{
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) + y * pitch);
        std::uint32_t* out = mPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            std::uint32_t r = (p >> 16) & 0xFFu;
            std::uint32_t g = (p >> 8) & 0xFFu;
            std::uint32_t b = p & 0xFFu;
            std::uint32_t a = p >> 24;
            if (tinted) {
                r = Scale(r, tint.r);
                g = Scale(g, tint.g);
                b = Scale(b, tint.b);
            }
            if (tint.a != 255)
                a = Scale(a, tint.a);
            if (a < 255) {
                r = Scale(r, a);
                g = Scale(g, a);
                b = Scale(b, a);
            }
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

bool TintedPicture::CanBlendOnto(const SDL_Surface* target)
{
    return target != nullptr &&
           (target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888);
}

bool TintedPicture::Blend(SDL_Surface* target, int x, int y, const SDL_Rect& clip) const
{
    if (!CanBlendOnto(target))
        return false;
    const int x0 = std::max({x, clip.x, 0});
    const int y0 = std::max({y, clip.y, 0});
    const int x1 = std::min({x + mWidth, clip.x + clip.w, target->w});
    const int y1 = std::min({y + mHeight, clip.y + clip.h, target->h});
    if (x1 <= x0 || y1 <= y0)
        return true;
    const bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    for (int row = y0; row < y1; ++row) {
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + row * target->pitch) + x0;
        const std::uint32_t* src = mPixels.data() + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(mWidth) + (x0 - x);
        if (alpha)
            BlendRow<true>(dst, src, x1 - x0);
        else
            BlendRow<false>(dst, src, x1 - x0);
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    return true;
}

} // namespace engine
