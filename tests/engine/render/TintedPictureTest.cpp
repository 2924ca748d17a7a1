// A picture blended by hand with a tint gives the pixels of SDL's software renderer copying the
// same texture with the same tint, and a blended fill those of SDL's, on both surface formats they
// are used on, clipped or not.
#include "engine/render/TintedPicture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Case {
    Uint32 format;
    SDL_Color tint;
    SDL_Rect clip;
};

std::vector<std::uint32_t> Pixels(SDL_Surface* s)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

TEST(TintedPictureTest, BlendsAsSdlCopiesATintedTexture)
{
    constexpr int kW = 96;
    constexpr int kH = 80;
    constexpr int kTarget = 128;
    const Case cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, {27, 36, 51, 18}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {27, 36, 51, 168}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 102}, {20, 30, 41, 17}},
        {SDL_PIXELFORMAT_ARGB8888, {255, 226, 122, 255}, {50, 5, 100, 60}},
        {SDL_PIXELFORMAT_ARGB8888, {0, 255, 1, 254}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 0}, {0, 0, kTarget, kTarget}},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(c.format) << " tint " << int(c.tint.r) << ","
                                        << int(c.tint.g) << "," << int(c.tint.b) << "," << int(c.tint.a));
        // Every alpha, the ends most of all, over a target of every value (its top byte too).
        std::vector<std::uint32_t> texels(kW * kH);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            const std::uint32_t a = i % 7 == 0 ? 0u : i % 7 == 1 ? 255u : random() & 0xFFu;
            texels[i] = (a << 24) | (random() & 0xFFFFFFu);
        }
        SDL_Surface* sdlTarget = SDL_CreateRGBSurfaceWithFormat(0, kTarget, kTarget, 32, c.format);
        ASSERT_NE(sdlTarget, nullptr);
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(sdlTarget->pixels) + y * sdlTarget->pitch)[x] =
                    random();
        SDL_Surface* ownTarget = SDL_ConvertSurfaceFormat(sdlTarget, c.format, 0);
        ASSERT_NE(ownTarget, nullptr);

        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdlTarget);
        ASSERT_NE(renderer, nullptr);
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
        ASSERT_NE(texture, nullptr);
        SDL_UpdateTexture(texture, nullptr, texels.data(), kW * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        SDL_RenderSetClipRect(renderer, &c.clip);
        const SDL_Rect at{40, 30, kW, kH}; // reaches past the target's edges
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_RenderFlush(renderer);

        const engine::TintedPicture picture(texels.data(), kW, kH, kW * 4);
        EXPECT_TRUE(engine::TintedPicture::CanBlendOnto(ownTarget));
        EXPECT_TRUE(engine::TintedPicture::StandsInFor(c.tint));
        ASSERT_TRUE(picture.Blend(ownTarget, at.x, at.y, c.clip, c.tint));
        const auto expected = Pixels(sdlTarget);
        const auto actual = Pixels(ownTarget);
        int differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (expected[i] != actual[i] && differing++ < 3)
                ADD_FAILURE() << "pixel " << i % kTarget << "," << i / kTarget << ": SDL " << std::hex << expected[i]
                              << ", blended " << actual[i];
        EXPECT_EQ(differing, 0);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(ownTarget);
        SDL_FreeSurface(sdlTarget);
    }
}

TEST(TintedPictureTest, FillsAsSdlFillsABlendedRectangle)
{
    constexpr int kTarget = 64;
    const Case cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, {27, 36, 51, 168}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {27, 36, 51, 168}, {5, 7, 30, 20}},
        {SDL_PIXELFORMAT_RGB888, {255, 255, 255, 255}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_ARGB8888, {200, 0, 90, 1}, {0, 0, kTarget, kTarget}},
        {SDL_PIXELFORMAT_RGB888, {10, 20, 30, 0}, {0, 0, kTarget, kTarget}},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(c.format) << " colour " << int(c.tint.r) << ","
                                        << int(c.tint.g) << "," << int(c.tint.b) << "," << int(c.tint.a));
        SDL_Surface* sdlTarget = SDL_CreateRGBSurfaceWithFormat(0, kTarget, kTarget, 32, c.format);
        ASSERT_NE(sdlTarget, nullptr);
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(sdlTarget->pixels) + y * sdlTarget->pitch)[x] =
                    random();
        SDL_Surface* ownTarget = SDL_ConvertSurfaceFormat(sdlTarget, c.format, 0);
        ASSERT_NE(ownTarget, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdlTarget);
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, &c.clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
        const SDL_Rect rect{-10, 12, 60, 70}; // past two edges
        SDL_RenderFillRect(renderer, &rect);
        SDL_RenderFlush(renderer);
        ASSERT_TRUE(engine::TintedPicture::Fill(ownTarget, rect, c.clip, c.tint));
        EXPECT_EQ(Pixels(ownTarget), Pixels(sdlTarget));
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(ownTarget);
        SDL_FreeSurface(sdlTarget);
    }
}

TEST(TintedPictureTest, RefusesOtherSurfaceFormatsAndUntintedCopies)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(target, nullptr);
    const std::uint32_t texel = 0x80FF0000u;
    const engine::TintedPicture picture(&texel, 1, 1, 4);
    EXPECT_FALSE(engine::TintedPicture::CanBlendOnto(target));
    EXPECT_FALSE(picture.Blend(target, 0, 0, {0, 0, 8, 8}, {255, 255, 255, 128}));
    EXPECT_FALSE(engine::TintedPicture::Fill(target, {0, 0, 4, 4}, {0, 0, 8, 8}, {0, 0, 0, 128}));
    EXPECT_FALSE(engine::TintedPicture::CanBlendOnto(nullptr));
    EXPECT_FALSE(engine::TintedPicture::StandsInFor({255, 255, 255, 255})); // SDL's fast blit rounds otherwise
    SDL_FreeSurface(target);
}

} // namespace
