#include "engine/render/TintedPicture.h"

#include <SDL_surface.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// SDL's rounding: a product of two bytes brought back to a byte by truncating division.
constexpr std::uint32_t Scale(std::uint32_t a, std::uint32_t b)
{
    return a * b / 255u;
}

// SDL's steps for a blended copy: tint, weigh by the tinted alpha, then add what the alpha leaves
// of the target. Scaling by 255 changes nothing, so an untinted channel or a full alpha needs no
// test of its own.
template <bool kAlpha>
void BlendScalar(std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t d = dst[i];
        const std::uint32_t a = Scale(s >> 24, tint.a);
        const std::uint32_t keep = 255u - a;
        const std::uint32_t r = Scale(Scale((s >> 16) & 0xFFu, tint.r), a) + Scale(keep, (d >> 16) & 0xFFu);
        const std::uint32_t g = Scale(Scale((s >> 8) & 0xFFu, tint.g), a) + Scale(keep, (d >> 8) & 0xFFu);
        const std::uint32_t b = Scale(Scale(s & 0xFFu, tint.b), a) + Scale(keep, d & 0xFFu);
        std::uint32_t out = (r << 16) | (g << 8) | b;
        if constexpr (kAlpha)
            out |= (a + Scale(keep, d >> 24)) << 24;
        dst[i] = out; // a surface without alpha gets a zero top byte, as from SDL
    }
}

#if defined(__SSE2__)
// x / 255 for every x up to 255 * 255, in each 16-bit lane.
__m128i Div255(__m128i x)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The same steps on two pixels, a channel in each 16-bit lane (B, G, R, A).
__m128i BlendTwo(__m128i s, __m128i d, __m128i tint)
{
    s = Div255(_mm_mullo_epi16(s, tint));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // The alpha lane is weighed by 255, which keeps it.
    const __m128i weight = _mm_or_si128(_mm_and_si128(alpha, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                                        _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(Div255(_mm_mullo_epi16(s, weight)), Div255(_mm_mullo_epi16(d, keep)));
}

template <bool kAlpha>
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
    const __m128i mask = _mm_set1_epi32(kAlpha ? -1 : 0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i low = BlendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), t);
        const __m128i high = BlendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), t);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(low, high), mask));
    }
    BlendScalar<kAlpha>(dst + i, src + i, count - i, tint);
}
#else
template <bool kAlpha>
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int count, SDL_Color tint)
{
    BlendScalar<kAlpha>(dst, src, count, tint);
}
#endif

} // namespace

TintedPicture::TintedPicture(const std::uint32_t* argb, int width, int height, int pitch)
    : mWidth(width), mHeight(height), mTexels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
{
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) + y * pitch);
        std::copy(row, row + width, mTexels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
}

bool TintedPicture::CanBlendOnto(const SDL_Surface* target)
{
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
    const int x0 = std::max({x, clip.x, 0});
    const int y0 = std::max({y, clip.y, 0});
    const int x1 = std::min({x + w, clip.x + clip.w, target->w});
    const int y1 = std::min({y + h, clip.y + clip.h, target->h});
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Blends `area` of `target`, each row from the texels at `source(row)`.
template <class Source>
bool BlendArea(SDL_Surface* target, const SDL_Rect& area, SDL_Color tint, Source source)
{
    if (area.w <= 0 || area.h <= 0)
        return true;
    const bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    for (int row = area.y; row < area.y + area.h; ++row) {
        auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + row * target->pitch) + area.x;
        if (alpha)
            BlendRow<true>(dst, source(row), area.w, tint);
        else
            BlendRow<false>(dst, source(row), area.w, tint);
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    return true;
}

} // namespace

bool TintedPicture::Blend(SDL_Surface* target, int x, int y, const SDL_Rect& clip, SDL_Color tint) const
{
    if (!CanBlendOnto(target))
        return false;
    const SDL_Rect area = Visible(target, x, y, mWidth, mHeight, clip);
    return BlendArea(target, area, tint, [&](int row) {
        return mTexels.data() + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(mWidth) + (area.x - x);
    });
}

bool TintedPicture::Fill(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color colour)
{
    if (!CanBlendOnto(target))
        return false;
    const SDL_Rect area = Visible(target, rect.x, rect.y, rect.w, rect.h, clip);
    const std::uint32_t texel = (std::uint32_t{colour.a} << 24) | (std::uint32_t{colour.r} << 16) |
                                (std::uint32_t{colour.g} << 8) | colour.b;
    const std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max(area.w, 0)), texel);
    return BlendArea(target, area, {255, 255, 255, 255}, [&](int) { return row.data(); });
}

} // namespace engine
