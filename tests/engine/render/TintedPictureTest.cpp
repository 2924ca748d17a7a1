// A picture blended by hand with a tint gives the pixels of SDL's software renderer copying the
// same texture with the same tint, and a blended fill those of SDL's, on both surface formats they
// are used on, clipped or not, one pixel at a time, four or eight (as far as this CPU has them).
#include "engine/render/RowBlender.h"
#include "engine/render/TintedPicture.h"

#include "support/SurfacePixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// One run: the target's format, the colour (a tint for pictures, the fill colour for rectangles)
// and the clip in target coordinates, which may reach past the target.
struct Case {
    Uint32 format;
    SDL_Color tint;
    SDL_Rect clip;
};

// Two targets of the same random pixels (their top bytes too): one SDL's renderer draws on, one
// the picture is blended on.
class Targets {
public:
    // The generator comes by reference and moves on, so each case gets other pixels, while the
    // fixed seed in each test makes a failure repeatable. Each step depends on the one before: if
    // the first surface fails, the copy and the renderer stay null and `Made` tells. The clip is
    // set for SDL's side only; the tests must pass the same one to the call that draws on `Own`.
    Targets(const Case& c, int size, std::mt19937& random)
    {
        mSdl = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, c.format);
        // Rows are reached through the pitch in bytes, since a surface's rows may be longer than
        // its width times four.
        for (int y = 0; mSdl != nullptr && y < size; ++y)
            for (int x = 0; x < size; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(mSdl->pixels) + y * mSdl->pitch)[x] = random();
        mOwn = mSdl != nullptr ? SDL_ConvertSurfaceFormat(mSdl, c.format, 0) : nullptr;
        mRenderer = mSdl != nullptr ? SDL_CreateSoftwareRenderer(mSdl) : nullptr;
        if (mRenderer != nullptr)
            SDL_RenderSetClipRect(mRenderer, &c.clip);
    }
    ~Targets()
    {
        // The renderer goes first because it draws on mSdl, which must outlive it.
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mOwn);
        SDL_FreeSurface(mSdl);
    }
    // A copy would free the same surfaces and renderer a second time.
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;

    // mSdl needs no test of its own: without it the other two are null.
    bool Made() const { return mOwn != nullptr && mRenderer != nullptr; }
    SDL_Renderer* Renderer() const { return mRenderer; }
    SDL_Surface* Own() const { return mOwn; }
    SDL_Surface* Sdl() const { return mSdl; }
    // The number of pixels that differ, the first few reported.
    int Differing() const
    {
        // SDL queues its drawing. Without the flush the surface's pixels, read directly here,
        // could still lack what was asked for.
        SDL_RenderFlush(mRenderer);
        const auto expected = testing_support::SurfacePixels(mSdl);
        const auto actual = testing_support::SurfacePixels(mOwn);
        int differing = 0;
        // The counter rises on every mismatch but only the first three are reported: five wrong
        // pixels give three messages and a result of 5. The index runs row by row, so on a target
        // 128 wide index 130 is pixel 2,1.
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (expected[i] != actual[i] && differing++ < 3)
                ADD_FAILURE() << "pixel " << i % mSdl->w << "," << i / mSdl->w << ": SDL " << std::hex << expected[i]
                              << ", blended " << actual[i];
        return differing;
    }

private:
    SDL_Surface* mSdl = nullptr;
    SDL_Surface* mOwn = nullptr;
    SDL_Renderer* mRenderer = nullptr;
};

// Every way of blending rows this CPU has.
std::vector<engine::RowBlender> Blenders()
{
    std::vector<engine::RowBlender> out;
    using Width = engine::RowBlender::Width;
    // A width is kept only when the blender says it uses just that one; a blender that settled for
    // another would test the same code twice under a wrong label.
    for (const Width width : {Width::One, Width::Four, Width::Eight})
        if (engine::RowBlender(width).Used() == width)
            out.emplace_back(width);
    return out;
}

int PixelsAtOnce(const engine::RowBlender& rows)
{
    switch (rows.Used()) {
    case engine::RowBlender::Width::One:
        return 1;
    case engine::RowBlender::Width::Four:
        return 4;
    case engine::RowBlender::Width::Eight:
        return 8;
    }
    return 0;
}

testing::Message Describe(const Case& c, const engine::RowBlender& rows)
{
    // The channels are cast to int because a Uint8 would be streamed as a character.
    return testing::Message() << PixelsAtOnce(rows) << " at once, " << SDL_GetPixelFormatName(c.format) << " colour "
                              << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b) << "," << int(c.tint.a);
}

TEST(TintedPictureTest, BlendsAsSdlCopiesATintedTexture)
{
    constexpr int kW = 96;
    constexpr int kH = 80;
    constexpr int kTarget = 128;
    // The tints' alphas take in 0, 254 and 255. The small clip spans x 20 to 60, and the picture
    // starts at x 40, so 21 columns are drawn, which neither four nor eight divides: the blender
    // has to finish each row with a remainder. The clip at x 50 is 100 wide and reaches past the
    // target's 128.
    const Case cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, {27, 36, 51, 18}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {27, 36, 51, 168}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 102}, {20, 30, 41, 17}},
        {SDL_PIXELFORMAT_ARGB8888, {255, 226, 122, 255}, {50, 5, 100, 60}},
        {SDL_PIXELFORMAT_ARGB8888, {0, 255, 1, 254}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 0}, {0, 0, kTarget, kTarget}},
    };
    std::mt19937 random(7);
    for (const engine::RowBlender& rows : Blenders())
        for (const Case& c : cases) {
            SCOPED_TRACE(Describe(c, rows));
            // Every alpha, the ends most of all; runs of clear texels of many lengths and phases
            // (four or eight clear ones in a step are skipped).
            std::vector<std::uint32_t> texels(kW * kH);
            for (std::size_t i = 0; i < texels.size(); ++i) {
                const std::size_t x = i % kW;
                const std::size_t y = i / kW;
                // In every fourth row the first y % 17 texels are clear: 4 in row 4, 16 in row 16.
                // In the row after each of these, three texels are followed by ten clear ones,
                // again and again. The other rows have no such runs.
                const bool clear = y % 4 == 0 ? x < y % 17 : y % 4 == 1 && x % 13 > 2;
                // Beyond the runs, every seventh texel is clear and the one after it opaque. A row
                // of 96 leaves 5 over when divided by 7, so these columns shift from row to row.
                const std::uint32_t a = clear || i % 7 == 0 ? 0u : i % 7 == 1 ? 255u : random() & 0xFFu;
                // Clear texels keep random colour bits, so a blend that let them count would show
                // as a difference.
                texels[i] = (a << 24) | (random() & 0xFFFFFFu);
            }
            const Targets targets(c, kTarget, random);
            ASSERT_TRUE(targets.Made());
            SDL_Texture* texture =
                SDL_CreateTexture(targets.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
            ASSERT_NE(texture, nullptr);
            SDL_UpdateTexture(texture, nullptr, texels.data(), kW * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(texture, c.tint.a);
            // 40 + 96 is 136, so the last 8 columns fall past the right edge of the target. The
            // size equals the texture's, so SDL does not scale, which matches Blend taking a
            // position only.
            const SDL_Rect at{40, 30, kW, kH}; // reaches past the target's edges
            SDL_RenderCopy(targets.Renderer(), texture, nullptr, &at);

            const engine::TintedPicture picture(texels.data(), kW, kH, kW * 4);
            EXPECT_TRUE(engine::TintedPicture::CanBlendOnto(targets.Own()));
            EXPECT_TRUE(engine::TintedPicture::StandsInFor(c.tint));
            ASSERT_TRUE(picture.Blend(targets.Own(), at.x, at.y, c.clip, c.tint, rows));
            EXPECT_EQ(targets.Differing(), 0);
            // The texture goes before the renderer it belongs to, which is destroyed with
            // `targets` at the end of this round.
            SDL_DestroyTexture(texture);
        }
}

// Untinted, SDL takes another blit for the pictures' own format (ABGR8888): red and blue swapped
// against the target's, products brought back by a shift; the picture's plain copy matches it.
TEST(TintedPictureTest, CopiesAsSdlCopiesAnUntintedPictureHeldAsAbgr)
{
    constexpr int kW = 90;
    constexpr int kH = 70;
    constexpr int kTarget = 128;
    const SDL_Color white{255, 255, 255, 255};
    // The colour is white throughout and is used only in the trace text: the texture's own colour
    // and alpha factors are left at their defaults, which is what makes the copy plain.
    const Case cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, white, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, white, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, white, {20, 30, 41, 17}},
        {SDL_PIXELFORMAT_ARGB8888, white, {50, 5, 100, 60}},
    };
    std::mt19937 random(11);
    for (const engine::RowBlender& rows : Blenders())
        for (const Case& c : cases) {
            SCOPED_TRACE(Describe(c, rows));
            std::vector<std::uint32_t> argb(kW * kH);
            std::vector<std::uint32_t> abgr(kW * kH);
            for (std::size_t i = 0; i < argb.size(); ++i) {
                // 90 is a multiple of 5, so the clear and the opaque texels stand in fixed
                // columns: 0, 5, 10 are clear and 1, 6, 11 opaque in every row.
                const std::uint32_t a = i % 5 == 0 ? 0u : i % 5 == 1 ? 255u : random() & 0xFFu;
                const std::uint32_t rgb = random() & 0xFFFFFFu;
                argb[i] = (a << 24) | rgb;
                // Swaps red and blue and leaves alpha and green in place: 0x80112233 becomes
                // 0x80332211. SDL gets this array and the picture the other one, so both hold the
                // same colours.
                abgr[i] = (a << 24) | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | (rgb >> 16);
            }
            const Targets targets(c, kTarget, random);
            ASSERT_TRUE(targets.Made());
            SDL_Texture* texture =
                SDL_CreateTexture(targets.Renderer(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
            ASSERT_NE(texture, nullptr);
            SDL_UpdateTexture(texture, nullptr, abgr.data(), kW * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            EXPECT_TRUE(engine::TintedPicture::CopiesPlain(texture));
            const SDL_Rect at{45, 25, kW, kH}; // reaches past the target's edges
            SDL_RenderCopy(targets.Renderer(), texture, nullptr, &at);

            const engine::TintedPicture picture(argb.data(), kW, kH, kW * 4);
            ASSERT_TRUE(picture.CopyPlain(targets.Own(), at.x, at.y, c.clip, rows));
            EXPECT_EQ(targets.Differing(), 0);
            // Only the blend mode changes here, so the refusal must come from it.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            EXPECT_FALSE(engine::TintedPicture::CopiesPlain(texture)) << "copied, not blended: SDL's other blit";
            SDL_DestroyTexture(texture);
        }
}

TEST(TintedPictureTest, FillsAsSdlFillsABlendedRectangle)
{
    constexpr int kTarget = 64;
    // Alpha 255 in white is among the fills and must be accepted, although a picture with that
    // tint is refused by StandsInFor.
    const Case cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, {27, 36, 51, 168}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {27, 36, 51, 168}, {5, 7, 30, 20}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 255}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_ARGB8888, {200, 0, 90, 1}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {10, 20, 30, 0}, {0, 0, kTarget, kTarget}},
    };
    std::mt19937 random(11);
    for (const engine::RowBlender& rows : Blenders())
        for (const Case& c : cases) {
            SCOPED_TRACE(Describe(c, rows));
            const Targets targets(c, kTarget, random);
            ASSERT_TRUE(targets.Made());
            SDL_SetRenderDrawBlendMode(targets.Renderer(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(targets.Renderer(), c.tint.r, c.tint.g, c.tint.b, c.tint.a);
            // Spans x -10 to 49 and y 12 to 81, so 50 columns and 52 rows land on the target of
            // 64. Under the second case's clip, 30 columns and rows 12 to 26 remain.
            const SDL_Rect rect{-10, 12, 60, 70}; // past two edges
            SDL_RenderFillRect(targets.Renderer(), &rect);
            ASSERT_TRUE(engine::TintedPicture::Fill(targets.Own(), rect, c.clip, c.tint, rows));
            EXPECT_EQ(targets.Differing(), 0);
        }
}

// Every alpha of a fill over every value of a channel: row y blended with alpha y onto a target
// whose pixel x holds x in each channel (the colour's channels differ, to catch one weighed by
// another's value).
TEST(TintedPictureTest, FillsAsSdlForEveryAlphaOverEveryValue)
{
    for (const engine::RowBlender& rows : Blenders())
        for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
            // The empty colour is there for the trace text alone; each row brings its own below.
            const Case whole{format, {}, {0, 0, 256, 256}};
            SCOPED_TRACE(Describe(whole, rows));
            std::mt19937 random(3);
            const Targets targets(whole, 256, random);
            ASSERT_TRUE(targets.Made());
            // Both surfaces are overwritten before anything is drawn, so the random pixels from
            // the constructor play no part.
            for (SDL_Surface* s : {targets.Sdl(), targets.Own()})
                for (int y = 0; y < 256; ++y)
                    for (int x = 0; x < 256; ++x)
                        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] =
                            static_cast<std::uint32_t>(x) * 0x01010101u;
            SDL_SetRenderDrawBlendMode(targets.Renderer(), SDL_BLENDMODE_BLEND);
            for (int y = 0; y < 256; ++y) {
                // The cast wraps the product to a byte: row 40 gives red 215, green 280 - 256 =
                // 24, blue 200 and alpha 40. Row 0 has alpha 0 and row 255 is opaque.
                const SDL_Color colour{static_cast<Uint8>(255 - y), static_cast<Uint8>(y * 7), 200, static_cast<Uint8>(y)};
                const SDL_Rect row{0, y, 256, 1};
                SDL_SetRenderDrawColor(targets.Renderer(), colour.r, colour.g, colour.b, colour.a);
                SDL_RenderFillRect(targets.Renderer(), &row);
                ASSERT_TRUE(engine::TintedPicture::Fill(targets.Own(), row, whole.clip, colour, rows));
            }
            EXPECT_EQ(targets.Differing(), 0);
        }
}

TEST(TintedPictureTest, RefusesOtherSurfaceFormatsAndUntintedCopies)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(target, nullptr);
    const std::uint32_t texel = 0x80FF0000u;
    // One texel of half alpha. The tint passed to Blend below is not the plain white one, so what
    // remains to refuse is the target's format.
    const engine::TintedPicture picture(&texel, 1, 1, 4);
    EXPECT_FALSE(engine::TintedPicture::CanBlendOnto(target));
    EXPECT_FALSE(picture.Blend(target, 0, 0, {0, 0, 8, 8}, {255, 255, 255, 128}));
    EXPECT_FALSE(engine::TintedPicture::Fill(target, {0, 0, 4, 4}, {0, 0, 8, 8}, {0, 0, 0, 128}));
    EXPECT_FALSE(engine::TintedPicture::CanBlendOnto(nullptr));
    EXPECT_FALSE(engine::TintedPicture::StandsInFor({255, 255, 255, 255})); // SDL's fast blit rounds otherwise
    SDL_FreeSurface(target);
}

TEST(TintedPictureTest, IsOpaqueWhenEveryTexelHasFullAlpha)
{
    std::vector<std::uint32_t> texels(6 * 5, 0xFF102030u);
    EXPECT_TRUE(engine::TintedPicture(texels.data(), 6, 5, 6 * 4).Opaque());
    EXPECT_TRUE(engine::TintedPicture(texels.data(), 4, 5, 6 * 4).Opaque());
    // Index 29 is the last texel, row 4 and column 5, with alpha 254. The picture 4 wide has the
    // same pitch of 24 bytes and steps over it, so only the full width may see it.
    texels[6 * 4 + 5] = 0xFE102030u; // outside the first four columns
    EXPECT_TRUE(engine::TintedPicture(texels.data(), 4, 5, 6 * 4).Opaque());
    EXPECT_FALSE(engine::TintedPicture(texels.data(), 6, 5, 6 * 4).Opaque());
    // A picture without texels counts as not opaque, so a caller cannot take it for something that
    // covers what lies below.
    EXPECT_FALSE(engine::TintedPicture().Opaque());
}

} // namespace
