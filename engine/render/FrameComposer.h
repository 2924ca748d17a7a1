#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/StretchCache.h"

#include <optional>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// Draws recorded frames onto a target that keeps its pixels from one frame to the next (the
// headless surface, or the window's frame texture): commands hidden under later opaque ones are
// left out, and of a frame only the rectangles where it differs from the last one are drawn
// again, every command that reaches into them replayed in order and clipped to them. The result
// is the frame drawn whole, pixel for pixel.
class FrameComposer {
public:
    explicit FrameComposer(SDL_Renderer* renderer);
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // Brings the current target up to `frame`; false when no pixel had to change. `frame` is
    // kept as the last frame (its commands are swapped out of the argument).
    bool Compose(DrawList& frame);
    // The target no longer holds the last frame (new size, lost textures): draw the next whole.
    void Invalidate();
    // The target holds the last frame composed.
    bool Valid() const { return mValid; }
    // Plain drawing: every frame whole, every command as it was submitted, nothing left out, as
    // the renderer would draw the submissions directly. The reference the composed frames match.
    void SetPlain(bool on);
    bool Plain() const { return mPlain; }
    // What the last Compose drew: pixels and commands, and where (empty: everything or nothing).
    long long DrawnPixels() const { return mDrawnPixels; }
    const std::vector<PixelRect>& DrawnAreas() const { return mDrawnAreas; }
    std::size_t DrawnCommands() const { return mDrawnCommands; }
    // Of them, those drawn by the composer itself (tinted copies, blended fills, lone triangles).
    std::size_t BlendedCommands() const { return mBlendedCommands; }
    const DrawList& Last() const { return mLast; }
    void DropTextures() { mStretches.Clear(); }
    // The surface a software renderer draws on, for the composer to blend tinted copies and
    // blended fills onto itself; none: SDL draws everything.
    void SetSurface(SDL_Surface* surface) { mSurface = surface; }

private:
    // What the caches hold for a command, looked up once a frame when first needed.
    struct Cached {
        bool looked = false;
        Texture stretched;
        const TintedPicture* picture = nullptr; // to blend tinted, or copy untinted when `plain`
        bool plain = false;
        const TriangleRaster* triangles = nullptr; // to draw a lone triangle with
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;   // the triangle's texture's
    };
    const Cached& CachedFor(const DrawCommand& c);
    bool Clippable(const DrawCommand& c);
    std::vector<bool> OpaqueHere(DrawList& frame);
    void Prepare(DrawList& frame);
    void Draw(const DrawList& frame, const DrawCommand& c, const PixelRect* clip);
    void DrawAll(const DrawList& frame);
    void DrawAreas(const DrawList& frame, std::vector<PixelRect> areas);

    SDL_Renderer* mRenderer;
    bool mSoftware = false;
    bool mPlain = false;
    bool mValid = false;
    DrawList mLast;
    StretchCache mStretches;
    SDL_Surface* mSurface = nullptr;
    bool mBlendHere = false; // blending tinted copies and blended fills itself onto mSurface
    std::vector<Cached> mCached; // per command of the frame being drawn
    const DrawCommand* mFirst = nullptr; // the frame's first command, which mCached follows
    const DrawList* mFrame = nullptr;    // the frame being drawn
    bool mTrianglesHere = false;         // drawing lone triangles itself too: output pixels unscaled
    long long mDrawnPixels = 0;
    std::vector<PixelRect> mDrawnAreas;
    std::size_t mDrawnCommands = 0;
    std::size_t mBlendedCommands = 0;
};

} // namespace engine
