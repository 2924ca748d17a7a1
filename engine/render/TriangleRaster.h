#pragma once

#include <SDL_blendmode.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// A whole texture's texels kept in memory, drawn as textured triangles the way SDL's software
// renderer draws SDL_RenderGeometry's lone triangles: the same pixels covered (its half-pixel fixed
// point edge functions with their top-left bias), the same texel for each pixel and the same
// integer tint and blend steps. A clip only limits which pixels are written, so a triangle drawn
// piece by piece under several clips gives the pixels of one drawn whole.
class TriangleRaster {
public:
    TriangleRaster() = default;
    // `argb` holds `width` x `height` texels as SDL_PIXELFORMAT_ARGB8888, `pitch` bytes a row.
    TriangleRaster(const std::uint32_t* argb, int width, int height, int pitch);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    std::size_t Bytes() const { return mTexels.size() * sizeof(std::uint32_t); }

    // True when Draw gives SDL's very pixels for the triangle `v` (three vertices in output
    // pixels, texture coordinates in 0..1) drawn with the texture's `blend`: one colour at every
    // corner, a plain or blended copy, coordinates small enough for SDL's integers not to wrap,
    // and no texel read from beyond the texture. Otherwise SDL draws it.
    bool Handles(const SDL_Vertex* v, SDL_BlendMode blend) const;
    // Draws the triangle `v` onto `target` within `clip` and the surface. False (nothing drawn)
    // when the surface is not of a common 32-bit format or the triangle is not handled.
    bool Draw(SDL_Surface* target, const SDL_Vertex* v, SDL_BlendMode blend, const SDL_Rect& clip) const;

    struct Point {
        int x = 0;
        int y = 0;
    };
    // A triangle as SDL's software renderer holds it: corners in half pixels, texel corners, and
    // twice its signed area in half pixels squared.
    struct Corners {
        Point d[3];
        Point s[3];
        std::int64_t area = 0;
    };

private:
    bool Prepare(const SDL_Vertex* v, SDL_BlendMode blend, Corners& corners) const;

    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint32_t> mTexels;
};

} // namespace engine
