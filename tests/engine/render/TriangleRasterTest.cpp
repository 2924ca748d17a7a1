// Textured triangles drawn by hand give the pixels of SDL's software renderer drawing the same
// triangles with SDL_RenderGeometry, on both surface formats the game draws on; drawn under a
// clip they give the same pixels inside it and leave the rest alone.
#include "engine/render/TriangleRaster.h"

#include "support/SurfacePixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Width and height differ for both texture and target, so an exchange of the two shows in the
// pixels.
constexpr int kTexW = 37;
constexpr int kTexH = 23;
constexpr int kTargetW = 72;
constexpr int kTargetH = 56;

using Triangle = std::array<SDL_Vertex, 3>;

SDL_Vertex Corner(float x, float y, float u, float v, SDL_Color colour)
{
    return {{x, y}, colour, {u, v}};
}

// The two triangles of a car's rectangle turned by `angle` about (cx, cy), as the scene submits it.
std::array<Triangle, 2> TurnedQuad(float cx, float cy, float hw, float hh, float angle, SDL_Color colour)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Turns the offset from the centre and then adds the centre. At angle 0 the first quad's top
    // left corner is 35.3 - 17 = 18.3 across and 27.6 - 8.5 = 19.1 down.
    const auto at = [&](float x, float y, float u, float v) {
        return Corner(cx + x * c - y * s, cy + x * s + y * c, u, v, colour);
    };
    const SDL_Vertex tl = at(-hw, -hh, 0.f, 0.f);
    const SDL_Vertex tr = at(hw, -hh, 1.f, 0.f);
    const SDL_Vertex br = at(hw, hh, 1.f, 1.f);
    const SDL_Vertex bl = at(-hw, hh, 0.f, 1.f);
    return {Triangle{tl, tr, br}, Triangle{tl, br, bl}};
}

// Gives 89 triangles: 14 from the turned quads, 2 from the one over the edge, 13 chosen by hand
// and 60 at random. All corners of a triangle get the same colour, which Handles requires.
std::vector<Triangle> Triangles(SDL_Color colour, std::mt19937& random)
{
    std::vector<Triangle> out;
    for (const float angle : {0.f, 0.4f, 1.2f, 1.5708f, 2.5f, -0.8f, 3.1416f})
        for (const Triangle& t : TurnedQuad(35.3f, 27.6f, 17.f, 8.5f, angle, colour))
            out.push_back(t);
    for (const Triangle& t : TurnedQuad(4.f, 50.f, 20.f, 12.f, 0.7f, colour)) // past the left and bottom edges
        out.push_back(t);
    // Takes three positions and then the three texture coordinates in the same order.
    const auto add = [&](SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint ua, SDL_FPoint ub, SDL_FPoint uc) {
        out.push_back({Corner(a.x, a.y, ua.x, ua.y, colour), Corner(b.x, b.y, ub.x, ub.y, colour),
                       Corner(c.x, c.y, uc.x, uc.y, colour)});
    };
    add({2.5f, 3.f}, {60.f, 5.f}, {60.9f, 5.9f}, {0, 0}, {1, 0}, {1, 1});            // thin
    add({10, 10}, {11, 10}, {10, 11}, {0, 0}, {1, 0}, {0, 1});                       // one pixel
    add({10.2f, 30.7f}, {10.9f, 30.1f}, {11.5f, 31.9f}, {0, 0}, {1, 0}, {0, 1});     // tiny
    add({5, 5}, {25, 5}, {5, 25}, {0, 0}, {1, 0}, {0, 1});                           // on whole pixels
    add({5, 25}, {25, 5}, {5, 5}, {0, 1}, {1, 0}, {0, 0});                           // the other winding
    add({25, 5}, {25, 25}, {5, 25}, {1, 0}, {1, 1}, {0, 1});                         // the other half
    add({-10.5f, -3.7f}, {20.f, -8.f}, {5.f, 30.f}, {0, 0}, {1, 0.5f}, {0.2f, 1});   // off the top left
    // Cut towards zero, the x values -0.7, 0.9 and -0.2 all become 0; rounding down would give -1,
    // 0 and -1 and so another triangle.
    add({-0.7f, 2.f}, {0.9f, 40.f}, {-0.2f, 20.f}, {0, 0}, {1, 1}, {0.5f, 0.f});     // truncated towards zero
    add({50.f, 40.f}, {95.f, 45.f}, {60.f, 90.f}, {0.3f, 0.1f}, {0.9f, 0.4f}, {0.1f, 0.9f}); // off the bottom right
    add({30, 10}, {40, 30}, {20, 30}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}); // part of the texture
    add({12, 40}, {50, 41}, {30, 52}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.5f, 0.5f});     // one texel column
    add({0, 0}, {kTargetW, 0}, {0, kTargetH}, {0, 0}, {1, 0}, {0, 1});               // the whole target
    // All corners lie on y 20, so the area is zero. Handles and Draw must still accept it, as the
    // caller asserts both for each triangle.
    add({20, 20}, {30, 20}, {40, 20}, {0, 0}, {1, 0}, {0, 1});                       // flat
    // And many of any shape.
    std::uniform_real_distribution<float> x(-15.f, kTargetW + 15.f);
    std::uniform_real_distribution<float> y(-15.f, kTargetH + 15.f);
    std::uniform_real_distribution<float> uv(0.f, 1.f);
    // The order in which a call's arguments are evaluated is up to the compiler, so another one
    // may make other triangles here. Both renderers are given the same triangle in any case.
    for (int i = 0; i < 60; ++i)
        add({x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}, {uv(random), uv(random)},
            {uv(random), uv(random)}, {uv(random), uv(random)});
    return out;
}

struct Surface {
    // The surface may come out null; the user of this type has to check `s`.
    explicit Surface(Uint32 format) : s(SDL_CreateRGBSurfaceWithFormat(0, kTargetW, kTargetH, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    SDL_Surface* s;
};

struct Case {
    Uint32 format;
    SDL_BlendMode blend;
    SDL_Color colour;
    Uint32 texture = SDL_PIXELFORMAT_ARGB8888; // as SDL holds the texels; ours are ARGB8888
};

// Every triangle of `c` drawn by SDL onto a surface of random pixels (their top bytes too), and
// by the raster onto a copy under `clip`: the same pixels inside the clip, the first ones outside.
void ExpectSdlPixels(const Case& c, const SDL_Rect* clip)
{
    // The seed depends on the case but not on the clip, so a case drawn with and without a clip
    // gets the same texels, triangles and background.
    std::mt19937 random(c.colour.r * 7u + c.colour.a + static_cast<unsigned>(c.blend));
    std::vector<std::uint32_t> texels(kTexW * kTexH);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        // A texture row of 37 leaves 2 over when divided by 5, so the clear and opaque texels
        // shift from row to row.
        const std::uint32_t a = i % 5 == 0 ? 0u : i % 5 == 1 ? 255u : random() & 0xFFu;
        texels[i] = (a << 24) | (random() & 0xFFFFFFu);
    }
    const engine::TriangleRaster raster(texels.data(), kTexW, kTexH, kTexW * 4);
    for (const Triangle& t : Triangles(c.colour, random)) {
        SCOPED_TRACE(testing::Message() << "triangle " << t[0].position.x << "," << t[0].position.y << " "
                                        << t[1].position.x << "," << t[1].position.y << " " << t[2].position.x << ","
                                        << t[2].position.y);
        const Surface sdl(c.format);
        const Surface own(c.format);
        // A failed ASSERT leaves only this function: the remaining triangles of the case are
        // dropped, while the test goes on with its next case.
        ASSERT_NE(sdl.s, nullptr);
        ASSERT_NE(own.s, nullptr);
        for (int y = 0; y < kTargetH; ++y)
            for (int x = 0; x < kTargetW; ++x) {
                // Drawn once and written to both surfaces; a second call of the generator would
                // make the backgrounds differ.
                const std::uint32_t p = random();
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(sdl.s->pixels) + y * sdl.s->pitch)[x] = p;
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(own.s->pixels) + y * own.s->pitch)[x] = p;
            }
        // Has to be taken before the raster draws, since it is what the pixels outside the clip
        // are compared with.
        const std::vector<std::uint32_t> before = testing_support::SurfacePixels(own.s);

        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.s);
        ASSERT_NE(renderer, nullptr);
        SDL_Texture* texture = SDL_CreateTexture(renderer, c.texture, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH);
        ASSERT_NE(texture, nullptr);
        std::vector<std::uint32_t> held(texels.size());
        // Only SDL reads this converted copy. The raster works from `texels` in every case, so the
        // result must not depend on how SDL holds the picture.
        SDL_ConvertPixels(kTexW, kTexH, SDL_PIXELFORMAT_ARGB8888, texels.data(), kTexW * 4, c.texture, held.data(), kTexW * 4);
        SDL_UpdateTexture(texture, nullptr, held.data(), kTexW * 4);
        SDL_SetTextureBlendMode(texture, c.blend);
        // SDL draws without a clip even when one is given. The colour travels in the vertices; the
        // texture's own colour factors are not touched.
        ASSERT_EQ(SDL_RenderGeometry(renderer, texture, t.data(), 3, nullptr, 0), 0) << SDL_GetError();
        // Carries out the queued triangle, so that its pixels are in the surface read below, while
        // the texture and the renderer still exist.
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);

        // Asserted for every triangle, so a raster that turned one down would fail here and not
        // pass by drawing nothing.
        ASSERT_TRUE(raster.Handles(t.data(), c.blend));
        const SDL_Rect whole{0, 0, kTargetW, kTargetH};
        ASSERT_TRUE(raster.Draw(own.s, t.data(), c.blend, clip != nullptr ? *clip : whole));

        const std::vector<std::uint32_t> expected = testing_support::SurfacePixels(sdl.s);
        const std::vector<std::uint32_t> actual = testing_support::SurfacePixels(own.s);
        int differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The index runs row by row over a width of 72: 650 is 9 * 72 + 2, so pixel 2,9.
            const SDL_Point p{static_cast<int>(i) % kTargetW, static_cast<int>(i) / kTargetW};
            // The right and bottom sides do not belong to the rectangle: the clip 7,9 of 20x13
            // holds x 7 to 26 and y 9 to 21, so pixel 2,9 must still have its first value. An
            // empty clip holds no pixel, and the whole surface must stay as it was.
            const bool inside = clip == nullptr || SDL_PointInRect(&p, clip);
            const std::uint32_t want = inside ? expected[i] : before[i];
            if (want != actual[i] && differing++ < 3)
                ADD_FAILURE() << "pixel " << p.x << "," << p.y << (inside ? " SDL " : " untouched ") << std::hex
                              << want << ", drawn " << actual[i];
        }
        EXPECT_EQ(differing, 0);
    }
}

// Shared by both tests below. Rows without a fourth value use the default, ARGB8888 texels. The
// cases that copy with alpha 99 matter beside the blended ones, since there the colour's alpha has
// to be handled without any blending.
const Case kCases[] = {
    {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
    {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
    {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {200, 120, 60, 255}},
    {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {255, 255, 255, 128}},
    {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {90, 200, 255, 40}},
    {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {0, 255, 1, 254}},
    {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {10, 20, 30, 0}},
    {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, {255, 255, 255, 255}},
    {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE, {255, 255, 255, 255}},
    {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, {130, 250, 70, 99}},
    {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE, {130, 250, 70, 99}},
    // Decoded pictures are held in byte order.
    {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, SDL_PIXELFORMAT_ABGR8888},
    {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, {90, 200, 255, 40}, SDL_PIXELFORMAT_ABGR8888},
    {SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, {255, 255, 255, 255}, SDL_PIXELFORMAT_ABGR8888},
    {SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE, {130, 250, 70, 99}, SDL_PIXELFORMAT_ABGR8888},
};

testing::Message Describe(const Case& c)
{
    return testing::Message() << SDL_GetPixelFormatName(c.format) << " from " << SDL_GetPixelFormatName(c.texture) << (c.blend == SDL_BLENDMODE_BLEND ? " blended" : " copied")
                              << " colour " << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b)
                              << "," << int(c.colour.a);
}

TEST(TriangleRasterTest, DrawsTheTrianglesSdlDraws)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(Describe(c));
        ExpectSdlPixels(c, nullptr);
    }
}

TEST(TriangleRasterTest, ClippedDrawsTheSamePixelsInsideAndNoneOutside)
{
    // An ordinary clip, a single column at x 30, one that reaches past the left, right and bottom
    // edges, and an empty one. With 15 cases and 89 triangles this makes 5340 comparisons, each
    // with its own surfaces and renderer.
    const SDL_Rect clips[] = {{7, 9, 20, 13}, {30, 0, 1, kTargetH}, {-5, 40, 100, 30}, {50, 50, 0, 0}};
    for (const Case& c : kCases)
        for (const SDL_Rect& clip : clips) {
            SCOPED_TRACE(Describe(c) << " clip " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h);
            ExpectSdlPixels(c, &clip);
        }
}

TEST(TriangleRasterTest, LeavesToSdlWhatItCannotMatch)
{
    const std::uint32_t texels[4] = {0xFF112233u, 0x80445566u, 0x00778899u, 0xFFAABBCCu};
    const engine::TriangleRaster raster(texels, 2, 2, 8);
    const SDL_Color white{255, 255, 255, 255};
    // The accepted triangle from which the others are made. Each copy changes one thing, so a
    // refusal can be put down to that thing.
    const Triangle plain{Corner(1, 1, 0, 0, white), Corner(9, 2, 1, 0, white), Corner(3, 8, 0, 1, white)};
    EXPECT_TRUE(raster.Handles(plain.data(), SDL_BLENDMODE_BLEND));

    Triangle shaded = plain; // SDL shades corners of other colours per pixel
    shaded[2].color = {255, 0, 0, 255};
    EXPECT_FALSE(raster.Handles(shaded.data(), SDL_BLENDMODE_BLEND));
    EXPECT_FALSE(raster.Handles(plain.data(), SDL_BLENDMODE_ADD));
    EXPECT_FALSE(raster.Handles(plain.data(), SDL_BLENDMODE_MOD));
    Triangle far = plain; // SDL's int edge functions could wrap
    far[1].position.x = 1.e6f;
    EXPECT_FALSE(raster.Handles(far.data(), SDL_BLENDMODE_BLEND));
    Triangle nan = plain;
    // NaN compares false with every number, so a range check that only asks whether a value is too
    // small or too large would let it through.
    nan[0].position.y = std::nanf("");
    EXPECT_FALSE(raster.Handles(nan.data(), SDL_BLENDMODE_BLEND));
    // It takes all three: the plain triangle also has a corner at u 1 and is accepted.
    Triangle edge = plain; // every corner on the texture's far edge: SDL reads past it
    for (SDL_Vertex& v : edge)
        v.tex_coord.x = 1.f;
    EXPECT_FALSE(raster.Handles(edge.data(), SDL_BLENDMODE_BLEND));
    // A raster made without texels has nothing to draw from and must refuse even the plain
    // triangle.
    EXPECT_FALSE(engine::TriangleRaster().Handles(plain.data(), SDL_BLENDMODE_BLEND));

    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(other, nullptr);
    // Handles accepts this triangle, so here it is the surface's format that makes Draw return
    // false.
    EXPECT_FALSE(raster.Draw(other, plain.data(), SDL_BLENDMODE_BLEND, {0, 0, 8, 8}));
    EXPECT_FALSE(raster.Draw(other, shaded.data(), SDL_BLENDMODE_BLEND, {0, 0, 8, 8}));
    SDL_FreeSurface(other);
}

} // namespace
