#include "engine/render/FrameComposer.h"

#include "engine/render/FrameDiff.h"
#include "engine/render/Occlusion.h"

#include <SDL.h>

#include <utility>

namespace engine {

namespace {

constexpr std::size_t kMaxAreas = 16;
constexpr double kWholeShare = 0.6; // redraw the whole frame once the areas cover this much of it
constexpr long long kMinOccluder = 1024; // pixels of a picture worth asking whether it is opaque

SDL_Rect ToSdl(const PixelRect& r)
{
    return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}

// True when the renderer puts a vertex at its own pixel of the whole surface: no scale, no
// viewport moving or cutting it.
bool DrawsOutputPixels(SDL_Renderer* renderer, const SDL_Surface* surface)
{
    float sx = 0.f;
    float sy = 0.f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    return sx == 1.f && sy == 1.f && viewport.x == 0 && viewport.y == 0 && viewport.w == surface->w &&
           viewport.h == surface->h;
}

} // namespace

FrameComposer::FrameComposer(SDL_Renderer* renderer) : mRenderer(renderer), mStretches(renderer)
{
    SDL_RendererInfo info{};
    mSoftware = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void FrameComposer::Invalidate()
{
    mValid = false;
}

void FrameComposer::SetPlain(bool on)
{
    mPlain = on;
    mValid = false;
}

bool FrameComposer::Clippable(const DrawCommand& c)
{
    if (!mSoftware)
        return true; // a GPU clips by pixel
    switch (c.kind) {
    case DrawCommand::Kind::Fill:
        return true;
    case DrawCommand::Kind::Copy: {
        if (c.flipped)
            return false;
        if (c.src.w == c.dst.w && c.src.h == c.dst.h)
            return true;
        const Cached& cached = CachedFor(c);
        return cached.stretched || cached.picture != nullptr;
    }
    case DrawCommand::Kind::Triangle:
        // SDL's own triangles may not be clipped; ours are clipped by pixel.
        return CachedFor(c).triangles != nullptr;
    }
    return false;
}

std::vector<bool> FrameComposer::OpaqueHere(DrawList& frame)
{
    // A copy that is blended here from a picture of opaque texels, with a full alpha, sets every
    // pixel of its bounds whatever was below (and so does SDL's copy, which it matches).
    std::vector<bool> opaque;
    if (!mBlendHere)
        return opaque;
    auto& commands = frame.Commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        DrawCommand& c = commands[i];
        if (c.hidden || c.opaque || c.kind != DrawCommand::Kind::Copy || c.colour.a != 255 ||
            c.blend != SDL_BLENDMODE_BLEND || c.bounds.Area() < kMinOccluder)
            continue;
        // Looked up once for a command and what is copied from it; a picture not made yet is
        // looked for again.
        if (c.opaqueTexels < 0)
            if (const TintedPicture* picture = CachedFor(c).picture)
                c.opaqueTexels = picture->Opaque() ? 1 : 0;
        if (c.opaqueTexels == 1) {
            opaque.resize(commands.size());
            opaque[i] = true;
        }
    }
    return opaque;
}

void FrameComposer::Prepare(DrawList& frame)
{
    auto& commands = frame.Commands();
    mFirst = commands.data();
    mFrame = &frame;
    mCached.assign(commands.size(), Cached{});
    if (mPlain) {
        for (DrawCommand& c : commands)
            c.hidden = false;
        return;
    }
    HideCovered(frame);
}

const FrameComposer::Cached& FrameComposer::CachedFor(const DrawCommand& c)
{
    Cached& cached = mCached[static_cast<std::size_t>(&c - mFirst)];
    if (cached.looked || mPlain || !mSoftware)
        return cached;
    if (c.kind == DrawCommand::Kind::Triangle) {
        cached.looked = true;
        if (mTrianglesHere && c.count == 3 && SDL_GetTextureBlendMode(c.texture.handle, &cached.blend) == 0)
            if (const TriangleRaster* raster = mStretches.FindTriangles(c.texture))
                if (raster->Handles(mFrame->Vertices(c), cached.blend))
                    cached.triangles = raster;
        return cached;
    }
    if (c.kind != DrawCommand::Kind::Copy || c.flipped)
        return cached;
    cached.looked = true;
    const bool unscaled = c.src.w == c.dst.w && c.src.h == c.dst.h;
    // SDL stretches a scratch copy only for smooth scaling; a nearest copy blends as it steps.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    const bool smooth = SDL_GetTextureScaleMode(c.texture.handle, &mode) == 0 && mode != SDL_ScaleModeNearest;
    if (mBlendHere && c.blend == SDL_BLENDMODE_BLEND && (unscaled || smooth)) {
        // Untinted, SDL's blit for the pictures' own format is matched too (the stretch of a
        // scaled one is made in the texture's format).
        cached.plain = !TintedPicture::StandsInFor(c.colour);
        if (!cached.plain || TintedPicture::CopiesPlain(c.texture.handle))
            cached.picture = mStretches.FindPicture(c.texture, c.src, c.dst.w, c.dst.h);
    }
    if (cached.picture == nullptr && !unscaled && smooth)
        cached.stretched = mStretches.Find(c.texture, c.src, c.dst.w, c.dst.h);
    return cached;
}

void FrameComposer::Draw(const DrawList& frame, const DrawCommand& c, const PixelRect* clip)
{
    if (clip != nullptr && !clip->Intersects(c.bounds))
        return;
    ++mDrawnCommands;
    if (c.kind == DrawCommand::Kind::Triangle && mTrianglesHere) {
        const Cached& cached = CachedFor(c);
        if (cached.triangles != nullptr) {
            SDL_RenderFlush(mRenderer);
            cached.triangles->Draw(mSurface, frame.Vertices(c), cached.blend, clip != nullptr ? ToSdl(*clip) : ToSdl(frame.Output()));
            ++mBlendedCommands;
            return;
        }
    }
    const bool geometry = c.count > 0 && (mPlain || !mSoftware || c.kind == DrawCommand::Kind::Triangle || c.flipped);
    if (geometry) {
        SDL_RenderGeometry(mRenderer, c.texture.handle, frame.Vertices(c), static_cast<int>(c.count), nullptr, 0);
        return;
    }
    if (c.kind == DrawCommand::Kind::Fill && c.blend == SDL_BLENDMODE_BLEND && mBlendHere) {
        SDL_RenderFlush(mRenderer); // what SDL was given before lands first
        TintedPicture::Fill(mSurface, c.dst, clip != nullptr ? ToSdl(*clip) : ToSdl(frame.Output()), c.colour);
        ++mBlendedCommands;
        return;
    }
    if (c.kind == DrawCommand::Kind::Fill) {
        SDL_SetRenderDrawBlendMode(mRenderer, c.blend);
        SDL_SetRenderDrawColor(mRenderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        if (c.count == 0 && clip == nullptr)
            SDL_RenderClear(mRenderer);
        else
            SDL_RenderFillRect(mRenderer, &c.dst);
        return;
    }
    const Cached& cached = CachedFor(c);
    if (const TintedPicture* picture = cached.picture) {
        SDL_RenderFlush(mRenderer);
        const SDL_Rect within = clip != nullptr ? ToSdl(*clip) : ToSdl(frame.Output());
        if (cached.plain)
            picture->CopyPlain(mSurface, c.dst.x, c.dst.y, within);
        else
            picture->Blend(mSurface, c.dst.x, c.dst.y, within, c.colour);
        ++mBlendedCommands;
        return;
    }
    const Texture stretched = cached.stretched;
    SDL_Texture* texture = stretched ? stretched.handle : c.texture.handle;
    const SDL_Rect src = stretched ? SDL_Rect{0, 0, stretched.width, stretched.height} : c.src;
    SDL_SetTextureColorMod(texture, c.colour.r, c.colour.g, c.colour.b);
    SDL_SetTextureAlphaMod(texture, c.colour.a);
    SDL_RenderCopy(mRenderer, texture, &src, &c.dst);
}

void FrameComposer::DrawAll(const DrawList& frame)
{
    SDL_RenderSetClipRect(mRenderer, nullptr);
    for (const DrawCommand& c : frame.Commands())
        if (!c.hidden)
            Draw(frame, c, nullptr);
    mDrawnPixels = frame.Output().Area();
}

void FrameComposer::DrawAreas(const DrawList& frame, std::vector<PixelRect> areas)
{
    for (const PixelRect& area : areas) {
        const SDL_Rect clip = ToSdl(area);
        SDL_RenderSetClipRect(mRenderer, &clip);
        for (const DrawCommand& c : frame.Commands())
            if (!c.hidden)
                Draw(frame, c, &area);
        mDrawnPixels += area.Area();
    }
    SDL_RenderSetClipRect(mRenderer, nullptr);
    mDrawnAreas = std::move(areas);
}

bool FrameComposer::Compose(DrawList& frame)
{
    mDrawnPixels = 0;
    mDrawnCommands = 0;
    mBlendedCommands = 0;
    mDrawnAreas.clear();
    mBlendHere = !mPlain && mSoftware && TintedPicture::CanBlendOnto(mSurface);
    mTrianglesHere = mBlendHere && DrawsOutputPixels(mRenderer, mSurface);
    Prepare(frame);
    const PixelRect output = frame.Output();
    bool drawn = true;
    std::optional<std::vector<PixelRect>> areas;
    if (!mPlain && mValid && mLast.Output() == output)
        areas = ChangedAreas(mLast, frame, OpaqueHere(frame));
    // What is kept stretched or in memory is looked up only for what a frame draws.
    if (!mPlain && mSoftware && (!areas || !areas->empty()))
        mStretches.BeginFrame();
    if (!areas) {
        DrawAll(frame);
    } else if (areas->empty()) {
        drawn = false;
    } else {
        // A command that cannot be clipped without a change of pixels is drawn whole: the area
        // grows around it.
        for (bool grown = true; grown;) {
            grown = false;
            for (PixelRect& area : *areas)
                for (const DrawCommand& c : frame.Commands())
                    if (!c.hidden && c.bounds.Intersects(area) && !area.Contains(c.bounds) && !Clippable(c)) {
                        area = area.Union(c.bounds);
                        grown = true;
                    }
            if (grown)
                areas = MergeAreas(std::move(*areas), kMaxAreas);
        }
        long long total = 0;
        for (const PixelRect& a : *areas)
            total += a.Area();
        if (static_cast<double>(total) > kWholeShare * static_cast<double>(output.Area()))
            DrawAll(frame);
        else
            DrawAreas(frame, std::move(*areas));
    }
    std::swap(mLast, frame);
    mValid = true;
    return drawn;
}

} // namespace engine
