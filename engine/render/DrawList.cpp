/*
 * Turns clears and triangle batches into a flat list of fill, copy and triangle commands whose
 * vertices share one array, so that two lists can be compared command by command. AddClear sets
 * the output rectangle that later calls cull and clip against, so it has to come before
 * AddTriangles. AddTriangles joins neighbouring triangles into rectangles where it can and hands
 * those to AddRect; what stays loose goes out as triangles. New commands pass through Push, which
 * stores their vertices and hashes them into a key. Append copies a run, keys included, from
 * another list, and Same compares two commands.
 */
#include "engine/render/DrawList.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Positions and texture coordinates must match exactly: corners that differ in the last bit do not
// count as shared.
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b)
{
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
}

// The first vertex of the previous triangle equal to vertex k, else k itself: how SDL finds the
// two corners that two triangles share when it is given no indices.
int Remap(const int prev[3], int k, const SDL_Vertex* v)
{
    // No triangle is waiting, so there is nothing to match and prev must not be used as an index.
    if (prev[0] == -1)
        return k;
    for (int i = 0; i < 3; ++i)
        if (SameVertex(v[prev[i]], v[k]))
            return prev[i];
    return k;
}

bool SameColour(const SDL_Color& a, const SDL_Color& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Eight bytes at a time: a frame hashes every vertex of every command.
std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        // Multiplication carries bits only upwards; the shift brings the high ones back down for
        // the next word.
        h ^= h >> 29;
    }
    for (; size > 0; --size, ++p)
        h = (h ^ *p) * 1099511628211ull;
    return h;
}

} // namespace

void DrawList::Clear()
{
    // One counter serves every list, so two clears never yield the same serial. It is not atomic,
    // so clears must not run concurrently.
    static std::uint64_t serials = 0;
    mCommands.clear();
    mVertices.clear();
    mOutput = {};
    mSerial = ++serials;
}

void DrawList::AddClear(int width, int height, SDL_Color colour)
{
    mOutput = {0, 0, width, height};
    DrawCommand c;
    c.kind = DrawCommand::Kind::Fill;
    c.blend = SDL_BLENDMODE_NONE;
    c.dst = {0, 0, width, height};
    c.colour = colour;
    // Holds for any alpha, because without blending the fill replaces what lies beneath.
    c.opaque = true;
    Push(c, nullptr, nullptr, 0);
}

void DrawList::Push(DrawCommand c, const SDL_Vertex* vertices, const int* indices, int count)
{
    // Taken before the loop below grows the array; the vertices are stored in drawing order, so no
    // indices need keeping.
    c.first = static_cast<std::uint32_t>(mVertices.size());
    c.count = static_cast<std::uint32_t>(count);
    for (int i = 0; i < count; ++i)
        mVertices.push_back(vertices[indices[i]]);
    // Edges are half-open: a dst at 10,20 of size 30 by 40 gives 10,20 to 40,60. Triangles arrive
    // with bounds already set.
    if (c.kind != DrawCommand::Kind::Triangle)
        c.bounds = {c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h};
    c.bounds = c.bounds.Intersection(mOutput);
    std::uint64_t h = 14695981039346656037ull;
    const std::uint8_t flags[3] = {static_cast<std::uint8_t>(c.kind), static_cast<std::uint8_t>(c.blend),
                                   static_cast<std::uint8_t>(c.flipped)};
    h = Mix(h, flags, sizeof flags);
    h = Mix(h, &c.texture.serial, sizeof c.texture.serial);
    h = Mix(h, &c.src, sizeof c.src);
    h = Mix(h, &c.dst, sizeof c.dst);
    h = Mix(h, &c.colour, sizeof c.colour);
    // The position in the array (first) stays out of the hash, so the same draw has the same key
    // wherever it sits in a list.
    h = Mix(h, mVertices.data() + c.first, sizeof(SDL_Vertex) * c.count);
    c.key = h;
    mCommands.push_back(c);
}

// Corner a has the smallest x and y, b the largest. The caller has checked that the corners share
// one colour, so k0 can supply it. A rectangle that would draw nothing returns without a command.
void DrawList::AddRect(const Texture& texture, const SDL_Vertex* v, int a, int b, int k0, const int* six, bool solid)
{
    DrawCommand c;
    c.texture = texture;
    c.colour = v[k0].color;
    const float dx = v[a].position.x;
    const float dy = v[a].position.y;
    const float dw = v[b].position.x - dx;
    const float dh = v[b].position.y - dy;
    SDL_Rect s{static_cast<int>(v[a].tex_coord.x * static_cast<float>(texture.width)),
               static_cast<int>(v[a].tex_coord.y * static_cast<float>(texture.height)), 0, 0};
    // The exact far edge minus the truncated start, then truncated: on a texture 10 wide, 0.25 to
    // 0.75 gives x 2 and width 5 (7.5 - 2 = 5.5).
    s.w = static_cast<int>(v[b].tex_coord.x * static_cast<float>(texture.width) - static_cast<float>(s.x));
    s.h = static_cast<int>(v[b].tex_coord.y * static_cast<float>(texture.height) - static_cast<float>(s.y));
    if (s.w != 0 && s.h != 0) {
        // A negative size means the texture runs backwards: x 32 with width -16 becomes x 16 with
        // width 16, and flipped keeps the direction.
        if (s.w < 0 || s.h < 0) {
            c.flipped = true;
            if (s.w < 0)
                s.w = -s.w, s.x -= s.w;
            if (s.h < 0)
                s.h = -s.h, s.y -= s.h;
        }
        const SDL_Rect whole{0, 0, texture.width, texture.height};
        if (!SDL_IntersectRect(&s, &whole, &s))
            return;
        // Off the output altogether: SDL draws nothing.
        if (dx >= static_cast<float>(mOutput.x1) || dy >= static_cast<float>(mOutput.y1) || dx + dw <= 0.f ||
            dy + dh <= 0.f)
            return;
        c.dst = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dw), static_cast<int>(dh)};
        // Truncation can leave nothing: a copy 0.6 pixels wide is dropped.
        if (c.dst.w <= 0 || c.dst.h <= 0)
            return;
        if (solid && !c.flipped) {
            // A stretched white texel tinted is a plain fill, pixel for pixel.
            c.kind = DrawCommand::Kind::Fill;
            c.opaque = c.colour.a == 255;
        } else {
            c.kind = DrawCommand::Kind::Copy;
            c.src = s;
            c.opaque = !c.flipped && c.colour.a == 255 && texture.opaque && s.w == c.dst.w && s.h == c.dst.h;
        }
    } else if (dw != 0.f && dh != 0.f) {
        // SDL fills a copy of no texels with the vertex colour.
        c.kind = DrawCommand::Kind::Fill;
        // Unlike a copy, a fill thinner than a pixel is widened to one: 0.4 by 5 becomes 1 by 5.
        c.dst = {static_cast<int>(dx), static_cast<int>(dy), std::max(static_cast<int>(dw), 1),
                 std::max(static_cast<int>(dh), 1)};
        c.opaque = c.colour.a == 255;
    } else {
        return;
    }
    // Only a rectangle on whole pixels covers the same pixels on every renderer.
    for (int k = 0; k < 6 && c.opaque; ++k)
        c.opaque = std::floor(v[six[k]].position.x) == v[six[k]].position.x &&
                   std::floor(v[six[k]].position.y) == v[six[k]].position.y;
    // The vertices keep the fractions dst has lost, so rectangles at x 10.2 and 10.7 still compare
    // as different.
    Push(c, v, six, 6);
}

// Holds one triangle back in prev until the next shows whether the two form a rectangle. A single
// texture coordinate outside 0 to 1 drops the whole batch.
void DrawList::AddTriangles(const Texture& texture, const SDL_Vertex* v, int count, bool solid)
{
    if (!texture || count < 3 || count % 3 != 0)
        return;
    for (int i = 0; i < count; ++i)
        if (v[i].tex_coord.x < 0.f || v[i].tex_coord.y < 0.f || v[i].tex_coord.x > 1.f || v[i].tex_coord.y > 1.f)
            return;
    auto triangle = [&](const int idx[3]) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Triangle;
        c.texture = texture;
        c.colour = v[idx[0]].color;
        float x0 = v[idx[0]].position.x, x1 = x0, y0 = v[idx[0]].position.y, y1 = y0;
        for (int k = 1; k < 3; ++k) {
            x0 = std::min(x0, v[idx[k]].position.x), x1 = std::max(x1, v[idx[k]].position.x);
            y0 = std::min(y0, v[idx[k]].position.y), y1 = std::max(y1, v[idx[k]].position.y);
        }
        // The far edge is exclusive and errs outwards: x from 10.5 to 20.2 gives 10 to 21.
        c.bounds = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                    static_cast<int>(std::floor(x1)) + 1, static_cast<int>(std::floor(y1)) + 1};
        Push(c, v, idx, 3);
    };
    int prev[3] = {-1, -1, -1};
    for (int i = 0; i < count; i += 3) {
        const int k0 = Remap(prev, i, v);
        const int k1 = Remap(prev, i + 1, v);
        const int k2 = Remap(prev, i + 2, v);
        if (prev[0] == -1) {
            prev[0] = k0, prev[1] = k1, prev[2] = k2;
            continue;
        }
        // With prev 0, 1, 2 and a next triangle whose first two vertices equal 0 and 2, k is 0, 2,
        // 5 and shared is 2. A repeated triangle shares three and is no quad.
        int shared = 0;
        for (const int p : prev)
            if (p == k0 || p == k1 || p == k2)
                ++shared;
        bool quad = shared == 2;
        int a = -1;
        int b = -1;
        if (quad) {
            const float x0 = v[k0].position.x, y0 = v[k0].position.y;
            const float x1 = v[k1].position.x, y1 = v[k1].position.y;
            const float x2 = v[k2].position.x, y2 = v[k2].position.y;
            // Picks the top-left corner a and bottom-right corner b from the second triangle. If
            // no corner is both leftmost and topmost, a is merely a candidate, for the test below
            // to judge.
            if (x0 <= x1 && y0 <= y1)
                a = x0 <= x2 && y0 <= y2 ? k0 : k2;
            else
                a = x1 <= x2 && y1 <= y2 ? k1 : k2;
            if (x0 >= x1 && y0 >= y1)
                b = x0 >= x2 && y0 >= y2 ? k0 : k2;
            else
                b = x1 >= x2 && y1 >= y2 ? k1 : k2;
            const int c = k0 != a && k0 != b ? k0 : k1 != a && k1 != b ? k1 : k2;
            const int c2 = prev[0] != a && prev[0] != b ? prev[0] : prev[1] != a && prev[1] != b ? prev[1] : prev[2];
            const float ax = v[a].position.x, ay = v[a].position.y, bx = v[b].position.x, by = v[b].position.y;
            for (const int corner : {c, c2}) {
                const float cx = v[corner].position.x, cy = v[corner].position.y;
                // For a at 0,0 and b at 10,5 the other corners must be 0,5 or 10,0.
                if (!((ax == cx && by == cy) || (ay == cy && bx == cx)))
                    quad = false;
            }
            // A rectangle command carries a single colour, so a gradient has to stay as triangles.
            if (quad && !(SameColour(v[a].color, v[b].color) && SameColour(v[a].color, v[c].color) &&
                          SameColour(v[a].color, v[c2].color)))
                quad = false;
        }
        if (quad) {
            const int six[6] = {prev[0], prev[1], prev[2], i, i + 1, i + 2};
            AddRect(texture, v, a, b, k0, six, solid);
            // Both triangles are used up, even if AddRect added nothing; the next one starts a new
            // pair.
            prev[0] = -1;
        } else {
            // The older triangle goes out first to keep the drawing order, and the current one
            // waits in its place.
            triangle(prev);
            prev[0] = k0, prev[1] = k1, prev[2] = k2;
        }
    }
    if (prev[0] != -1)
        triangle(prev);
}

// The outputs must match because bounds were clipped to the source's. The source must be another
// list: insert cannot take a range from the container it is growing.
bool DrawList::Append(const DrawList& from, std::uint32_t first, std::uint32_t count, std::uint32_t firstVertex,
                      std::uint32_t vertexCount)
{
    const std::size_t end = std::size_t{first} + count;
    const std::size_t vertexEnd = std::size_t{firstVertex} + vertexCount;
    if (end > from.mCommands.size() || vertexEnd > from.mVertices.size() || !(from.mOutput == mOutput))
        return false;
    // Checked for the whole run before anything is copied, so a refusal leaves this list
    // unchanged.
    for (std::size_t i = first; i < end; ++i) {
        const DrawCommand& c = from.mCommands[i];
        if (c.first < firstVertex || std::size_t{c.first} + c.count > vertexEnd)
            return false; // not a run of its own: its vertices lie elsewhere
    }
    // With 12 vertices here and a run starting at 30, shift is -18 modulo 2^32, and a command's
    // first of 36 becomes 18.
    const auto shift = static_cast<std::uint32_t>(mVertices.size()) - firstVertex;
    mVertices.insert(mVertices.end(), from.mVertices.begin() + firstVertex, from.mVertices.begin() + vertexEnd);
    for (std::size_t i = first; i < end; ++i) {
        mCommands.push_back(from.mCommands[i]);
        mCommands.back().first += shift; // wraps as intended when the run moves down
    }
    return true;
}

bool DrawList::Same(std::size_t i, const DrawList& other, std::size_t j) const
{
    const DrawCommand& a = mCommands[i];
    const DrawCommand& b = other.mCommands[j];
    // Differing keys settle most cases cheaply; equal keys may be a collision, so the fields and
    // vertices are compared too.
    return a.key == b.key && a.kind == b.kind && a.blend == b.blend && a.flipped == b.flipped &&
           a.texture.serial == b.texture.serial && a.count == b.count &&
           std::memcmp(&a.src, &b.src, sizeof a.src) == 0 && std::memcmp(&a.dst, &b.dst, sizeof a.dst) == 0 &&
           SameColour(a.colour, b.colour) &&
           (a.count == 0 || std::memcmp(Vertices(a), other.Vertices(b), sizeof(SDL_Vertex) * a.count) == 0);
}

} // namespace engine
