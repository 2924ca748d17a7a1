/*
 * Turns quads, sliced panels, radial fills and pixel-aligned textures given in reference units
 * into coloured triangles in output pixels, recorded in a DrawList. The shape methods build
 * points, texture coordinates and indices, and Submit applies the group opacity, maps and rounds
 * the points, clips them and appends one command. Begin has to come before a frame's draws, since
 * it sets the mapping, empties the list and resets the clip and opacity stacks that Submit reads.
 */
#include "engine/render/Painter.h"

#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

} // namespace

Painter::Painter(SDL_Renderer* renderer, TextureCache& textures, FontLibrary& fonts)
    : mRenderer(renderer), mTextures(textures), mFonts(fonts)
{
}

Painter::~Painter() = default;

void Painter::Begin(Vec2 outputPixels, Color background)
{
    mOutput = outputPixels;
    mMapping = ViewMapping::Fit(outputPixels);
    mClips.clear();
    // This bottom entry stays for the whole frame, so Submit and PushOpacity can read back()
    // without a check.
    mOpacity.assign(1, 1.f);
    mList.Clear();
    mList.AddClear(static_cast<int>(outputPixels.x), static_cast<int>(outputPixels.y),
                   SDL_Color{background.r, background.g, background.b, 255});
    // The canvas itself: the bars stay the background colour, clipped out of every draw.
    // Geometry is clipped here, not by SDL: SDL 2.26's software renderer clips scaled copies
    // with a rounding of its own, and no frame may depend on where a redraw was clipped.
    mClips.push_back({0.f, 0.f, mMapping.reference.x, mMapping.reference.y});
}

void Painter::PushClip(const Rect& world)
{
    // The stack holds intersections, not the rectangles as given, so its top alone is the clip in
    // force and a pop brings the outer one back.
    mClips.push_back(mClips.empty() ? world : Intersect(mClips.back(), world));
}

void Painter::PopClip()
{
    // The canvas rectangle from Begin is never popped, or later draws could reach the bars.
    if (mClips.size() > 1)
        mClips.pop_back();
}

bool Painter::Clipped(const Rect& world) const
{
    if (mClips.empty())
        return false;
    const Rect i = Intersect(mClips.back(), world);
    // A rectangle that only touches the clip's edge overlaps it by 0 and counts as clipped.
    return i.width <= 0.f || i.height <= 0.f;
}

void Painter::PushOpacity(float alpha)
{
    // Each entry is the product of the groups around it: 0.5 inside 0.5 stores 0.25. The clamp
    // keeps a group from being more opaque than its parent.
    mOpacity.push_back(mOpacity.back() * std::clamp(alpha, 0.f, 1.f));
}

void Painter::PopOpacity()
{
    if (mOpacity.size() > 1)
        mOpacity.pop_back();
}

namespace {

struct ClipVertex {
    Vec2 p;
    Vec2 uv;
};

// Sutherland-Hodgman against one edge: keeps the side where inside(v) holds.
template <class Inside, class Cross>
int ClipEdge(const ClipVertex* in, int n, ClipVertex* out, Inside inside, Cross cross)
{
    int m = 0;
    // Takes the edges a to b in turn, the last wrapping to corner 0. An empty polygon skips the
    // loop, so the modulo by 0 is not reached.
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const bool ia = inside(a);
        const bool ib = inside(b);
        if (ia)
            out[m++] = a;
        if (ia != ib) {
            // One end is inside and the other outside, so their coordinates differ and `cross`
            // does not divide by 0. An edge from x 10 to 30 cut at 15 gives t 0.25, and its
            // texture coordinates move by the same share.
            const float t = cross(a, b);
            out[m++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
        }
    }
    return m;
}

// The part of triangle `tri` inside the pixel box; its vertex count (up to 7).
int ClipTriangle(const ClipVertex tri[3], float x0, float y0, float x1, float y1, ClipVertex* out)
{
    // A line cutting a convex polygon adds at most one corner, so 3 corners and 4 edges make at
    // most 7. The passes alternate between arrays because ClipEdge reads its input while writing
    // its output.
    ClipVertex a[9];
    ClipVertex b[9];
    int n = ClipEdge(tri, 3, a, [x0](const ClipVertex& v) { return v.p.x >= x0; },
                     [x0](const ClipVertex& u, const ClipVertex& v) { return (x0 - u.p.x) / (v.p.x - u.p.x); });
    n = ClipEdge(a, n, b, [x1](const ClipVertex& v) { return v.p.x <= x1; },
                 [x1](const ClipVertex& u, const ClipVertex& v) { return (x1 - u.p.x) / (v.p.x - u.p.x); });
    n = ClipEdge(b, n, a, [y0](const ClipVertex& v) { return v.p.y >= y0; },
                 [y0](const ClipVertex& u, const ClipVertex& v) { return (y0 - u.p.y) / (v.p.y - u.p.y); });
    n = ClipEdge(a, n, out, [y1](const ClipVertex& v) { return v.p.y <= y1; },
                 [y1](const ClipVertex& u, const ClipVertex& v) { return (y1 - u.p.y) / (v.p.y - u.p.y); });
    return n;
}

} // namespace

void Painter::Submit(const Texture& texture, const Vec2* worldPoints, const Vec2* uvs, int count, const int* indices,
                     int indexCount, Color tint, bool solid)
{
    const float alpha = static_cast<float>(tint.a) * mOpacity.back();
    // Anything below 0.5 would round to alpha 0 in the line that builds the colour.
    if (alpha < 0.5f || count == 0)
        return;
    const SDL_Color colour{tint.r, tint.g, tint.b, static_cast<Uint8>(std::lround(alpha))};
    float x0 = 0.f, y0 = 0.f, x1 = mOutput.x, y1 = mOutput.y;
    if (!mClips.empty()) {
        const Vec2 a = mMapping.ToPixels(mClips.back().Min());
        const Vec2 b = mMapping.ToPixels(mClips.back().Max());
        x0 = std::max(x0, a.x), y0 = std::max(y0, a.y), x1 = std::min(x1, b.x), y1 = std::min(y1, b.y);
    }
    if (x1 <= x0 || y1 <= y0)
        return;
    mVertices.clear();
    for (int i = 0; i + 2 < indexCount; i += 3) {
        ClipVertex tri[3];
        for (int k = 0; k < 3; ++k) {
            const int index = indices[i + k];
            // One bad index drops the whole draw, earlier triangles included, because the list is
            // written only after the loop.
            if (index < 0 || index >= count)
                return;
            // Whole pixels: SDL's software rasteriser leaves hairline gaps between triangles
            // that share an edge at a fractional position (visible under 9-sliced panels).
            const Vec2 p = mMapping.ToPixels(worldPoints[index]);
            tri[k] = {{std::round(p.x), std::round(p.y)}, uvs[index]};
        }
        // Wholly inside, clipping would hand back the same three corners. (Most are: the clipped
        // polygon's scratch arrays are not worth clearing for them.)
        const bool inside = std::all_of(tri, tri + 3, [&](const ClipVertex& v) {
            return v.p.x >= x0 && v.p.x <= x1 && v.p.y >= y0 && v.p.y <= y1;
        });
        if (inside) {
            for (const ClipVertex& v : tri)
                mVertices.push_back({{v.p.x, v.p.y}, colour, {v.uv.x, v.uv.y}});
            continue;
        }
        // Wholly outside one edge, clipping would hand back nothing (a list scrolled under its mask).
        const auto all = [&](auto outside) { return std::all_of(tri, tri + 3, outside); };
        // All three corners must be beyond the same edge. Corners beyond different edges may still
        // span the box, so such a triangle goes on to ClipTriangle.
        if (all([&](const ClipVertex& v) { return v.p.x < x0; }) || all([&](const ClipVertex& v) { return v.p.x > x1; }) ||
            all([&](const ClipVertex& v) { return v.p.y < y0; }) || all([&](const ClipVertex& v) { return v.p.y > y1; }))
            continue;
        ClipVertex poly[9];
        const int n = ClipTriangle(tri, x0, y0, x1, y1, poly);
        // The clipped polygon is convex, so a fan from corner 0 fills it: 5 corners give 0-1-2,
        // 0-2-3 and 0-3-4. Fewer than 3 corners add nothing.
        for (int k = 1; k + 1 < n; ++k)
            for (const ClipVertex* v : {&poly[0], &poly[k], &poly[k + 1]})
                mVertices.push_back({{v->p.x, v->p.y}, colour, {v->uv.x, v->uv.y}});
    }
    if (!mVertices.empty())
        mList.AddTriangles(texture, mVertices.data(), static_cast<int>(mVertices.size()), solid);
}

void Painter::DrawQuad(const Texture& texture, const Affine2& toWorld, const Rect& local, const Rect& uv, Color tint)
{
    if (!texture)
        return;
    // The corners are mapped one by one, so a rotating or skewing `toWorld` works too. `uvs` must
    // follow the same corner order, and the two triangles share the diagonal from 0 to 2.
    const Vec2 points[4] = {toWorld.Apply(local.Min()), toWorld.Apply({local.x + local.width, local.y}),
                            toWorld.Apply(local.Max()), toWorld.Apply({local.x, local.y + local.height})};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height},
                         {uv.x, uv.y + uv.height}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Submit(texture, points, uvs, 4, kIndices, 6, tint);
}

void Painter::FillQuad(const Affine2& toWorld, const Rect& local, Color colour)
{
    // The white texture stays the geometry's, for renderers that draw the triangles.
    const Texture white = mTextures.White();
    if (!white)
        return;
    const Vec2 points[4] = {toWorld.Apply(local.Min()), toWorld.Apply({local.x + local.width, local.y}),
                            toWorld.Apply(local.Max()), toWorld.Apply({local.x, local.y + local.height})};
    const Vec2 uvs[4] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Submit(white, points, uvs, 4, kIndices, 6, colour, true);
}

void Painter::DrawSliced(const Texture& texture, const Affine2& toWorld, const Rect& local, const float border[4],
                         float borderUnits, Color tint)
{
    if (!texture)
        return;
    const float tw = static_cast<float>(texture.width);
    const float th = static_cast<float>(texture.height);
    // Borders shrink together when the rect is smaller than both borders.
    float l = border[0] * borderUnits, t = border[1] * borderUnits;
    float r = border[2] * borderUnits, b = border[3] * borderUnits;
    // Borders of 30 and 30 on a width of 40 give fx 2/3: each becomes 20 and the middle column
    // gets width 0. The test for a sum above 0 guards the division.
    const float fx = (l + r) > local.width && l + r > 0.f ? local.width / (l + r) : 1.f;
    const float fy = (t + b) > local.height && t + b > 0.f ? local.height / (t + b) : 1.f;
    l *= fx, r *= fx, t *= fy, b *= fy;
    const float xs[4] = {local.x, local.x + l, local.x + local.width - r, local.x + local.width};
    const float ys[4] = {local.y, local.y + t, local.y + local.height - b, local.y + local.height};
    // Taken from the unshrunk borders, so a shrunken corner shows its whole part of the texture
    // squeezed, not cropped. A border of 16 in a 64 pixel wide texture ends at 0.25.
    const float us[4] = {0.f, border[0] / tw, 1.f - border[2] / tw, 1.f};
    const float vs[4] = {0.f, border[1] / th, 1.f - border[3] / th, 1.f};
    Vec2 points[16];
    Vec2 uvs[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            points[j * 4 + i] = toWorld.Apply({xs[i], ys[j]});
            uvs[j * 4 + i] = {us[i], vs[j]};
        }
    // 9 cells of 2 triangles each take 54 indices.
    int indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i;
            // `a` is the cell's top left in the 4 by 4 grid; the middle cell has a 5 and corners
            // 5, 6, 10 and 9. Neighbouring cells use the same points, so they round to the same
            // pixels.
            for (int k : {a, a + 1, a + 5, a, a + 5, a + 4})
                indices[n++] = k;
        }
    Submit(texture, points, uvs, 16, indices, n, tint);
}

void Painter::DrawRadial(const Texture& texture, const Affine2& toWorld, const Rect& local, float amount, Color tint)
{
    amount = std::clamp(amount, 0.f, 1.f);
    if (!texture || amount <= 0.f)
        return;
    constexpr int kSteps = 48;
    // An amount of 0.5 gives 24 steps and 0.01 gives 1. The clamp above holds this to kSteps,
    // which the arrays rely on: the centre plus steps + 1 edge points.
    const int steps = std::max(1, static_cast<int>(std::ceil(amount * kSteps)));
    const Vec2 centre = local.Center();
    Vec2 points[kSteps + 2];
    Vec2 uvs[kSteps + 2];
    int indices[kSteps * 3];
    points[0] = toWorld.Apply(centre);
    uvs[0] = {0.5f, 0.5f};
    // Points on the rect's edge along each angle: project a direction onto the box.
    for (int i = 0; i <= steps; ++i) {
        const float angle = amount * 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
        // With y growing downwards, angle 0 points up and larger angles turn clockwise.
        const float dx = std::sin(angle);
        const float dy = -std::cos(angle);
        // Scales the larger component to 0.5, which puts the point on the edge of the unit box: at
        // 45 degrees f is (1, 0), the top right corner. Sine and cosine are never both 0, so the
        // division holds.
        const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
        const Vec2 f{0.5f + dx * k, 0.5f + dy * k};
        points[i + 1] = toWorld.Apply({local.x + f.x * local.width, local.y + f.y * local.height});
        // The same fraction places the point and samples the texture, so a partial fill uncovers
        // the picture without stretching it.
        uvs[i + 1] = f;
    }
    for (int i = 0; i < steps; ++i) {
        indices[i * 3] = 0;
        indices[i * 3 + 1] = i + 1;
        indices[i * 3 + 2] = i + 2;
    }
    Submit(texture, points, uvs, steps + 2, indices, steps * 3, tint);
}

void Painter::DrawPixelAligned(const Texture& texture, Vec2 topLeft, Color tint)
{
    if (!texture)
        return;
    const Vec2 p = mMapping.ToPixels(topLeft);
    const float x = std::round(p.x);
    const float y = std::round(p.y);
    // The size is divided by the scale because Submit's mapping multiplies it again: at scale 2,
    // 100 texture pixels become 50 units. A scale of 0 falls back to 1.
    const float s = mMapping.scale > 0.f ? 1.f / mMapping.scale : 1.f;
    // The snapped pixel goes back to reference units since DrawQuad expects those, and Submit then
    // maps it onto the same pixel.
    const Vec2 worldTopLeft = mMapping.ToReference({x, y});
    const Affine2 identity{};
    DrawQuad(texture, identity,
             {worldTopLeft.x, worldTopLeft.y, static_cast<float>(texture.width) * s, static_cast<float>(texture.height) * s},
             {0.f, 0.f, 1.f, 1.f}, tint);
}

} // namespace engine
