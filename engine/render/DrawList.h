#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/Texture.h"

#include <SDL_blendmode.h>
#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <vector>

namespace engine {

// One thing a frame draws, in output pixels, as SDL's software renderer would draw it: a filled
// rectangle, a copy of a texture region onto a rectangle, or a lone triangle. The geometry as it
// was submitted is kept beside it, for renderers that draw triangles themselves.
struct DrawCommand {
    enum class Kind : std::uint8_t { Fill, Copy, Triangle };
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool flipped = false;  // a copy mirrored by its texture coordinates
    bool opaque = false;   // every pixel of `dst` ends up the same whatever was below
    bool hidden = false;   // wholly covered by an opaque command later in the frame
    // Left to the composer: whether the picture it copies this from has only opaque texels (-1:
    // not known yet). It depends only on what the key covers, so a command copied from the last
    // frame brings it along.
    std::int8_t opaqueTexels = -1;
    Texture texture;       // Copy, Triangle; Fill from a solid keeps the white texture it came with
    SDL_Rect src{};        // Copy: texels
    SDL_Rect dst{};        // Fill, Copy: pixels
    SDL_Color colour{};
    PixelRect bounds;      // every pixel the command may touch
    std::uint32_t first = 0;
    std::uint32_t count = 0; // vertices as submitted
    std::uint64_t key = 0;   // hash of all of the above that shows
};

// The commands of one frame in drawing order.
class DrawList {
public:
    void Clear();
    // The whole output in one colour, replacing what was there.
    void AddClear(int width, int height, SDL_Color colour);
    // One submission of triangles (three vertices each, no indices), split the way SDL's software
    // renderer splits it: two triangles in a row that form an axis-aligned rectangle of one colour
    // become a copy (a fill when `solid`: the texture is plain white), the rest lone triangles.
    // Texture coordinates outside 0..1 drop the whole submission, as SDL does.
    void AddTriangles(const Texture& texture, const SDL_Vertex* vertices, int count, bool solid);

    // Copies `count` commands of `from`, starting at `first`, with their `vertexCount` vertices
    // starting at `firstVertex` (a run recorded there). False, copying nothing, when `from` has
    // no such run or the two lists were recorded for different outputs.
    bool Append(const DrawList& from, std::uint32_t first, std::uint32_t count, std::uint32_t firstVertex,
                std::uint32_t vertexCount);

    std::vector<DrawCommand>& Commands() { return mCommands; }
    std::size_t VertexCount() const { return mVertices.size(); }
    const std::vector<DrawCommand>& Commands() const { return mCommands; }
    const SDL_Vertex* Vertices(const DrawCommand& c) const { return mVertices.data() + c.first; }
    // The pixels the list was recorded for.
    PixelRect Output() const { return mOutput; }
    // Tells recordings apart: new with every Clear.
    std::uint64_t Serial() const { return mSerial; }

    // True when command `i` here and command `j` of `other` draw the same pixels the same way.
    bool Same(std::size_t i, const DrawList& other, std::size_t j) const;

private:
    void Push(DrawCommand c, const SDL_Vertex* vertices, const int* indices, int count);
    void AddRect(const Texture& texture, const SDL_Vertex* v, int a, int b, int k0, const int* six, bool solid);

    std::vector<DrawCommand> mCommands;
    std::vector<SDL_Vertex> mVertices;
    PixelRect mOutput;
    std::uint64_t mSerial = 0;
};

} // namespace engine
