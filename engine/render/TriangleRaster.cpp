#include "engine/render/TriangleRaster.h"

#include "engine/render/RowBlender.h"
#include "engine/render/TintedPicture.h"

#include <SDL_surface.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// SDL keeps a triangle's corners in half pixels: whole pixels (truncated) times two, so that a
// pixel's centre, where coverage is decided, lies on the grid too.
constexpr int kHalves = 2;
// Past this many pixels from the origin SDL's int edge functions could wrap; SDL draws those.
constexpr float kMaxCoordinate = 4096.f;
constexpr std::size_t kChunk = 256; // texels gathered before a span is blended

using Point = TriangleRaster::Point;
using Corners = TriangleRaster::Corners;

// Twice the signed area of abc, positive when the corners turn clockwise on screen.
std::int64_t Cross(Point a, Point b, std::int64_t cx, std::int64_t cy)
{
    return std::int64_t{b.x - a.x} * (cy - a.y) - std::int64_t{b.y - a.y} * (cx - a.x);
}

// SDL's top-left rule: pixel centres exactly on an edge belong to the triangle only when the edge
// is a top or a left one, for the triangle's winding.
bool TopLeft(Point a, Point b, bool clockwise)
{
    if (clockwise)
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Floor division for a positive divisor.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d)
{
    const std::int64_t q = n / d;
    return q * d > n ? q - 1 : q;
}

// SDL's steps for one copied texel: tinted, the alpha tinted too. A surface without alpha gets a
// zero top byte.
std::uint32_t Scale(std::uint32_t a, std::uint32_t b)
{
    return a * b / 255u;
}

template <bool kAlpha>
void CopyTinted(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, SDL_Color tint)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t s = src[i];
        const std::uint32_t r = Scale((s >> 16) & 0xFFu, tint.r);
        const std::uint32_t g = Scale((s >> 8) & 0xFFu, tint.g);
        const std::uint32_t b = Scale(s & 0xFFu, tint.b);
        dst[i] = (kAlpha ? Scale(s >> 24, tint.a) << 24 : 0u) | (r << 16) | (g << 8) | b;
    }
}

// Blended, a texel takes the steps of SDL's tinted blended copy, which RowBlender has.
void WriteSpan(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, SDL_Color tint, bool blend, bool alpha)
{
    if (blend)
        RowBlender().Copy(dst, src, static_cast<int>(count), tint, alpha);
    else if (alpha)
        CopyTinted<true>(dst, src, count, tint);
    else
        CopyTinted<false>(dst, src, count, tint);
}

// The corners SDL derives from the vertices, or false when SDL's integers could wrap on them or
// it would read texels from beyond the texture.
bool MakeCorners(const SDL_Vertex* v, int width, int height, Corners& out)
{
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint p = v[i].position;
        if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate))
            return false;
        const SDL_FPoint uv = v[i].tex_coord;
        if (!(uv.x >= 0.f && uv.x <= 1.f && uv.y >= 0.f && uv.y <= 1.f))
            return false;
        // Truncated towards zero, not floored, as SDL converts them.
        out.d[i] = {static_cast<int>(p.x) * kHalves, static_cast<int>(p.y) * kHalves};
        out.s[i] = {static_cast<int>(uv.x * static_cast<float>(width)), static_cast<int>(uv.y * static_cast<float>(height))};
    }
    // Texel coordinates are interpolated up to their largest value included: SDL moves the
    // largest one in a step, unless all three are the same.
    const auto trim = [&](int Point::*axis) {
        const int low = std::min({out.s[0].*axis, out.s[1].*axis, out.s[2].*axis});
        const int high = std::max({out.s[0].*axis, out.s[1].*axis, out.s[2].*axis});
        if (high > low)
            for (Point& s : out.s)
                if (s.*axis == high)
                    --(s.*axis);
        return high > low ? high - 1 : high;
    };
    const int highX = trim(&Point::x);
    const int highY = trim(&Point::y);
    if (highX >= width || highY >= height)
        return false;
    out.area = Cross(out.d[0], out.d[1], out.d[2].x, out.d[2].y);
    // SDL keeps the third corner's texel coordinate times the area in an int.
    return std::abs(out.area) * (std::max(highX, highY) + 1) <= std::int64_t{INT32_MAX};
}

bool SameColour(const SDL_Color& a, const SDL_Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// One edge function along a row: its value at the row's first pixel (bias included) and its step
// from one pixel to the next.
struct Edge {
    std::int64_t value = 0;
    std::int64_t step = 0;
};

// Narrows [first, last) to the pixels whose edge value is not negative.
void Narrow(const Edge& e, std::int64_t& first, std::int64_t& last)
{
    if (e.step > 0) {
        if (e.value < 0)
            first = std::max(first, (-e.value + e.step - 1) / e.step);
    } else if (e.step < 0) {
        last = e.value < 0 ? first : std::min(last, e.value / -e.step + 1);
    } else if (e.value < 0) {
        last = first;
    }
}

// A texel coordinate along a row: quotient and remainder of its numerator by the area, stepped
// exactly from pixel to pixel instead of divided at each.
class Stepper {
public:
    Stepper(std::int64_t numerator, std::int64_t step, std::int64_t area)
        : mArea(area), mValue(numerator / area), mRest(numerator % area), mStep(FloorDiv(step, area)),
          mStepRest(step - mStep * area)
    {
    }
    std::int64_t Value() const { return mValue; }
    void Next()
    {
        mValue += mStep;
        mRest += mStepRest;
        if (mRest >= mArea) {
            mRest -= mArea;
            ++mValue;
        }
    }

private:
    std::int64_t mArea;
    std::int64_t mValue;
    std::int64_t mRest;
    std::int64_t mStep;
    std::int64_t mStepRest;
};

} // namespace

TriangleRaster::TriangleRaster(const std::uint32_t* argb, int width, int height, int pitch)
    : mWidth(width), mHeight(height), mTexels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
{
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) + y * pitch);
        std::copy(row, row + width, mTexels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
}

bool TriangleRaster::Prepare(const SDL_Vertex* v, SDL_BlendMode blend, Corners& corners) const
{
    return mWidth > 0 && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_NONE) &&
           SameColour(v[0].color, v[1].color) && SameColour(v[1].color, v[2].color) &&
           MakeCorners(v, mWidth, mHeight, corners);
}

bool TriangleRaster::Handles(const SDL_Vertex* v, SDL_BlendMode blend) const
{
    Corners corners;
    return Prepare(v, blend, corners);
}

bool TriangleRaster::Draw(SDL_Surface* target, const SDL_Vertex* v, SDL_BlendMode blend, const SDL_Rect& clip) const
{
    Corners c;
    if (!TintedPicture::CanBlendOnto(target) || !Prepare(v, blend, c))
        return false;
    if (c.area == 0)
        return true; // flat: SDL draws nothing
    const Point* d = c.d;
    const Point* s = c.s;

    // The pixels of the corners' bounding box (corners are whole pixels, so its right and bottom
    // edges hold no pixel centre) within the surface and the clip.
    const int x0 = std::max({std::min({d[0].x, d[1].x, d[2].x}) / kHalves, 0, clip.x});
    const int y0 = std::max({std::min({d[0].y, d[1].y, d[2].y}) / kHalves, 0, clip.y});
    const int x1 = std::min({std::max({d[0].x, d[1].x, d[2].x}) / kHalves, target->w, clip.x + clip.w});
    const int y1 = std::min({std::max({d[0].y, d[1].y, d[2].y}) / kHalves, target->h, clip.y + clip.h});
    if (x1 <= x0 || y1 <= y0)
        return true;

    const bool clockwise = c.area > 0;
    const std::int64_t sign = clockwise ? 1 : -1;
    const std::int64_t area = c.area * sign;
    // Each edge function as SDL steps it, of the edge opposite corner i, measured at the centre of
    // the first pixel; anticlockwise triangles have theirs negated so the inside is positive.
    const std::int64_t px = std::int64_t{x0} * kHalves + kHalves / 2;
    const std::int64_t py = std::int64_t{y0} * kHalves + kHalves / 2;
    std::array<std::int64_t, 3> row{};
    std::array<std::int64_t, 3> stepX{};
    std::array<std::int64_t, 3> stepY{};
    std::array<std::int64_t, 3> bias{};
    for (int i = 0; i < 3; ++i) {
        const Point a = d[(i + 1) % 3];
        const Point b = d[(i + 2) % 3];
        row[i] = Cross(a, b, px, py) * sign;
        stepX[i] = std::int64_t{a.y - b.y} * kHalves * sign;
        stepY[i] = std::int64_t{b.x - a.x} * kHalves * sign;
        bias[i] = TopLeft(a, b, clockwise) ? 0 : -1;
    }
    // A texel coordinate is the corners' ones weighed by the first two edge functions, the third
    // one's being the area less those, divided by the area and truncated.
    const std::int64_t s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x;
    const std::int64_t s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
    const std::int64_t texStepX = stepX[0] * s20x + stepX[1] * s21x;
    const std::int64_t texStepY = stepX[0] * s20y + stepX[1] * s21y;

    const bool blended = blend == SDL_BLENDMODE_BLEND;
    const bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    const SDL_Color tint = v[0].color;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    std::array<std::uint32_t, kChunk> texels{};
    for (int y = y0; y < y1; ++y) {
        std::int64_t first = 0;
        std::int64_t last = x1 - x0;
        for (int i = 0; i < 3; ++i)
            Narrow({row[i] + bias[i], stepX[i]}, first, last);
        if (first < last) {
            const std::int64_t w0 = row[0] + first * stepX[0];
            const std::int64_t w1 = row[1] + first * stepX[1];
            Stepper tx(w0 * s20x + w1 * s21x + std::int64_t{s[2].x} * area, texStepX, area);
            Stepper ty(w0 * s20y + w1 * s21y + std::int64_t{s[2].y} * area, texStepY, area);
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + y * target->pitch) + x0;
            for (std::int64_t k = first; k < last;) {
                const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(last - k, kChunk));
                for (std::size_t i = 0; i < n; ++i, tx.Next(), ty.Next())
                    texels[i] = mTexels[static_cast<std::size_t>(ty.Value() * mWidth + tx.Value())];
                WriteSpan(out + k, texels.data(), n, tint, blended, alpha);
                k += static_cast<std::int64_t>(n);
            }
        }
        for (int i = 0; i < 3; ++i)
            row[i] += stepY[i];
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    return true;
}

} // namespace engine
