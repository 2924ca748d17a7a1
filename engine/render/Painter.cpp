#include "engine/render/Painter.h"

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

void Painter::Begin(Vec2 outputPixels, Color background)
{
    mOutput = outputPixels;
    mMapping = ViewMapping::Fit(outputPixels);
    mClips.clear();
    mOpacity.assign(1, 1.f);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(mRenderer);
    // The canvas itself: the bars stay the background colour, clipped out of every draw.
    mClips.push_back({0.f, 0.f, mMapping.reference.x, mMapping.reference.y});
    ApplyClip();
}

void Painter::ApplyClip()
{
    if (mClips.empty()) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    const Rect& r = mClips.back();
    const Vec2 a = mMapping.ToPixels(r.Min());
    const Vec2 b = mMapping.ToPixels(r.Max());
    SDL_Rect px{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
    px.w = std::max(0, static_cast<int>(std::ceil(b.x)) - px.x);
    px.h = std::max(0, static_cast<int>(std::ceil(b.y)) - px.y);
    if (px.w == 0 || px.h == 0)
        px = {-2, -2, 1, 1}; // an empty clip must still clip everything
    SDL_RenderSetClipRect(mRenderer, &px);
}

void Painter::PushClip(const Rect& world)
{
    mClips.push_back(mClips.empty() ? world : Intersect(mClips.back(), world));
    ApplyClip();
}

void Painter::PopClip()
{
    if (mClips.size() > 1)
        mClips.pop_back();
    ApplyClip();
}

bool Painter::Clipped(const Rect& world) const
{
    if (mClips.empty())
        return false;
    const Rect i = Intersect(mClips.back(), world);
    return i.width <= 0.f || i.height <= 0.f;
}

void Painter::PushOpacity(float alpha)
{
    mOpacity.push_back(mOpacity.back() * std::clamp(alpha, 0.f, 1.f));
}

void Painter::PopOpacity()
{
    if (mOpacity.size() > 1)
        mOpacity.pop_back();
}

void Painter::Submit(const Texture& texture, const Vec2* worldPoints, const Vec2* uvs, int count, const int* indices,
                     int indexCount, Color tint)
{
    const float alpha = static_cast<float>(tint.a) * mOpacity.back();
    if (alpha < 0.5f || count == 0)
        return;
    const SDL_Color colour{tint.r, tint.g, tint.b, static_cast<Uint8>(std::lround(alpha))};
    SDL_Vertex vertices[64];
    count = std::min(count, 64);
    for (int i = 0; i < count; ++i) {
        const Vec2 p = mMapping.ToPixels(worldPoints[i]);
        vertices[i] = {{p.x, p.y}, colour, {uvs[i].x, uvs[i].y}};
    }
    SDL_RenderGeometry(mRenderer, texture.handle, vertices, count, indices, indexCount);
}

void Painter::DrawQuad(const Texture& texture, const Affine2& toWorld, const Rect& local, const Rect& uv, Color tint)
{
    if (!texture)
        return;
    const Vec2 points[4] = {toWorld.Apply(local.Min()), toWorld.Apply({local.x + local.width, local.y}),
                            toWorld.Apply(local.Max()), toWorld.Apply({local.x, local.y + local.height})};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height},
                         {uv.x, uv.y + uv.height}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    Submit(texture, points, uvs, 4, kIndices, 6, tint);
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
    const float fx = (l + r) > local.width && l + r > 0.f ? local.width / (l + r) : 1.f;
    const float fy = (t + b) > local.height && t + b > 0.f ? local.height / (t + b) : 1.f;
    l *= fx, r *= fx, t *= fy, b *= fy;
    const float xs[4] = {local.x, local.x + l, local.x + local.width - r, local.x + local.width};
    const float ys[4] = {local.y, local.y + t, local.y + local.height - b, local.y + local.height};
    const float us[4] = {0.f, border[0] / tw, 1.f - border[2] / tw, 1.f};
    const float vs[4] = {0.f, border[1] / th, 1.f - border[3] / th, 1.f};
    Vec2 points[16];
    Vec2 uvs[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            points[j * 4 + i] = toWorld.Apply({xs[i], ys[j]});
            uvs[j * 4 + i] = {us[i], vs[j]};
        }
    int indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i;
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
        const float dx = std::sin(angle);
        const float dy = -std::cos(angle);
        const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
        const Vec2 f{0.5f + dx * k, 0.5f + dy * k};
        points[i + 1] = toWorld.Apply({local.x + f.x * local.width, local.y + f.y * local.height});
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
    const float s = mMapping.scale > 0.f ? 1.f / mMapping.scale : 1.f;
    const Vec2 worldTopLeft = mMapping.ToReference({x, y});
    const Affine2 identity{};
    DrawQuad(texture, identity,
             {worldTopLeft.x, worldTopLeft.y, static_cast<float>(texture.width) * s, static_cast<float>(texture.height) * s},
             {0.f, 0.f, 1.f, 1.f}, tint);
}

} // namespace engine
