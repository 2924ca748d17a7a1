/*
 * Loads the icon once from the repository's real assets and twice from a temporary folder, then
 * looks at the SDL surface that comes back. The shipped icon is judged by its size and by the
 * alpha of two pixels, one in the corner and one in the centre. An absent or unreadable picture
 * must give an empty result.
 */
#include "engine/app/WindowIcon.h"

#include "engine/resources/ResourceStore.h"
#include "support/AssetFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

Uint8 AlphaAt(SDL_Surface* surface, int x, int y)
{
    // Converting first fixes the layout: alpha is then the top byte of each 32-bit pixel, whatever
    // format the icon came in. The pitch counts bytes, so the row offset is added before the cast
    // to Uint32.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    const Uint8 alpha = static_cast<Uint8>(row[x] >> 24);
    SDL_FreeSurface(argb);
    return alpha;
}

TEST(WindowIconTest, TheShippedIconIsDrawnAtTheAskedSizeWithRoundedCorners)
{
    ResourceStore assets({PARKFUSE_SOURCE_DIR "/assets"});
    for (const int size : {32, 128}) {
        const auto icon = WindowIcon::Load(assets, size);
        ASSERT_TRUE(icon) << size;
        EXPECT_EQ(icon->w, size);
        EXPECT_EQ(icon->h, size);
        EXPECT_EQ(AlphaAt(icon.get(), 0, 0), 0) << "the corner is outside the rounded square";
        EXPECT_EQ(AlphaAt(icon.get(), size / 2, size / 2), 255);
    }
}

TEST(WindowIconTest, AssetsWithoutAnIconOrWithABrokenOneGiveNone)
{
    testing_support::AssetFolder assets;
    ResourceStore store({assets.Root()});
    EXPECT_FALSE(WindowIcon::Load(store, 64));
    // A PNG: SDL2_image 2.6's SVG reader leaks its parse of an SVG without a size.
    assets.Write("Sprites/AppIcon.png", "not a picture");
    // Drops whatever the store kept from the failed load above, so the next load has to look at
    // the file just written.
    store.ClearCache();
    EXPECT_FALSE(WindowIcon::Load(store, 64));
}

} // namespace
} // namespace engine
