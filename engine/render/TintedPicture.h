#pragma once

#include "engine/render/RowBlender.h"

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// A texture region at the size it is drawn at, its texels kept in memory, for SDL's software
// renderer: a tinted blended copy costs SDL several times an untinted one, because its general
// blit looks up what to do for every texel. Blending this picture with a tint gives the very
// pixels SDL's tinted copy gives (the same integer steps, in the same order), so it can stand in
// for the copy on a surface of a common 32-bit format.
class TintedPicture {
public:
    TintedPicture() = default;
    // `argb` holds `width` x `height` texels as SDL_PIXELFORMAT_ARGB8888, `pitch` bytes a row.
    TintedPicture(const std::uint32_t* argb, int width, int height, int pitch);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    std::size_t Bytes() const { return mTexels.size() * sizeof(std::uint32_t); }
    // Every texel has full alpha: blended with a tint of full alpha, the picture covers what was
    // below whole.
    bool Opaque() const { return mOpaque; }
    // True for the surfaces Blend can draw on.
    static bool CanBlendOnto(const SDL_Surface* target);
    // True when SDL copies with `tint` in its general blit, which Blend matches; an untinted copy
    // takes a faster blit that rounds otherwise.
    static bool StandsInFor(SDL_Color tint);
    // Blends the picture, tinted, onto `target` with its top left corner at (x, y), within `clip`
    // and the surface. False (nothing drawn) when the surface is of another format.
    bool Blend(SDL_Surface* target, int x, int y, const SDL_Rect& clip, SDL_Color tint,
               const RowBlender& rows = RowBlender()) const;
    // Copies the picture untinted onto `target`, as SDL copies a texture held as ABGR8888 (see
    // RowBlender::CopyPlain); otherwise as Blend.
    bool CopyPlain(SDL_Surface* target, int x, int y, const SDL_Rect& clip, const RowBlender& rows = RowBlender()) const;
    // True when SDL copies `texture` untinted the way CopyPlain does: held as ABGR8888, blended.
    static bool CopiesPlain(SDL_Texture* texture);
    // Blends `rect` of one colour onto `target` within `clip`, as SDL's blended fill does (the
    // same steps as a picture of that one texel, untinted). False when the surface is of another
    // format.
    static bool Fill(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color colour,
                     const RowBlender& rows = RowBlender());

private:
    int mWidth = 0;
    int mHeight = 0;
    bool mOpaque = false;
    std::vector<std::uint32_t> mTexels;
};

} // namespace engine
