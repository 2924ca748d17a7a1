#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/ViewMapping.h"
#include "engine/scene/Color.h"
#include "engine/scene/Geometry.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class FontLibrary;
class TextureCache;

// Draws in reference units: quads through an object's LocalToWorld map, 9-sliced and filled
// images, solid rectangles, clip rectangles and group opacity. Nothing reaches the renderer here:
// a frame is recorded as a DrawList (Begin() -> Draw* -> List()), which the view system's
// FrameComposer then draws, only where it differs from the frame before.
class Painter {
public:
    Painter(SDL_Renderer* renderer, TextureCache& textures, FontLibrary& fonts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts a frame: clears to the bar colour, fits the reference canvas into the output and
    // resets clip and opacity stacks.
    void Begin(Vec2 outputPixels, Color background);
    const ViewMapping& Mapping() const { return mMapping; }
    float Scale() const { return mMapping.scale; }
    TextureCache& Textures() { return mTextures; }
    FontLibrary& Fonts() { return mFonts; }
    SDL_Renderer* Renderer() const { return mRenderer; }

    // Texture region `uv` (fractions: x, y, width, height) onto `local` (in the object's own
    // units) mapped by `toWorld`. Tint multiplies; the group opacity applies.
    void DrawQuad(const Texture& texture, const Affine2& toWorld, const Rect& local, const Rect& uv, Color tint);
    // A rectangle of one colour: filled, not textured, where it stands upright.
    void FillQuad(const Affine2& toWorld, const Rect& local, Color colour);
    // 9-slice: `border` (left, top, right, bottom) in texture pixels, drawn `borderUnits` per pixel.
    void DrawSliced(const Texture& texture, const Affine2& toWorld, const Rect& local, const float border[4],
                    float borderUnits, Color tint);
    // Radial fill clockwise from the top, `amount` 0..1.
    void DrawRadial(const Texture& texture, const Affine2& toWorld, const Rect& local, float amount, Color tint);
    // A texture at its own pixel size with its top left at a reference point (crisp text).
    void DrawPixelAligned(const Texture& texture, Vec2 topLeft, Color tint);

    // Clip rectangles in reference units nest by intersection.
    void PushClip(const Rect& world);
    void PopClip();
    bool Clipped(const Rect& world) const; // wholly outside the current clip
    void PushOpacity(float alpha);
    void PopOpacity();
    // What a draw now is clipped to and multiplied by.
    Rect CurrentClip() const { return mClips.empty() ? Rect{} : mClips.back(); }
    float CurrentOpacity() const { return mOpacity.back(); }

    // What the frame so far draws.
    DrawList& List() { return mList; }

private:
    void Submit(const Texture& texture, const Vec2* worldPoints, const Vec2* uvs, int count, const int* indices,
                int indexCount, Color tint, bool solid = false);

    SDL_Renderer* mRenderer;
    TextureCache& mTextures;
    FontLibrary& mFonts;
    ViewMapping mMapping;
    Vec2 mOutput{};
    std::vector<Rect> mClips;
    std::vector<float> mOpacity{1.f};
    std::vector<SDL_Vertex> mVertices; // reused between draws
    DrawList mList;
};

} // namespace engine
