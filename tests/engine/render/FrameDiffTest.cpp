// Where two recorded frames differ: a moved picture's old and new bounds, less what an opaque
// command after it that both frames share covers; nothing of it when such a command hides it in
// both frames; all of it when the command is in front of nothing it moved behind, or itself moved.
#include "engine/render/FrameDiff.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::PixelRect;

// A small picture to copy, on a software renderer of its own.
class Picture {
public:
    Picture()
    {
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        mRenderer = mSurface != nullptr ? SDL_CreateSoftwareRenderer(mSurface) : nullptr;
        SDL_Texture* t = mRenderer != nullptr ? SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                                  SDL_TEXTUREACCESS_STATIC, 4, 4)
                                              : nullptr;
        mTexture = engine::Texture::Wrap(t, 4, 4);
    }
    ~Picture()
    {
        SDL_DestroyTexture(mTexture.handle);
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mSurface);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    const engine::Texture& Texture() const { return mTexture; }

private:
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    engine::Texture mTexture;
};

// One thing a frame draws: a rectangle of the picture stretched (translucent to the recording), or
// filled in one opaque colour.
struct Rect {
    int x, y, w, h;
    bool fill = false;
};

void Add(engine::DrawList& list, const engine::Texture& texture, const Rect& r)
{
    const SDL_Color colour{200, 100, 50, 255};
    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
    const SDL_Vertex v[6] = {{{x0, y0}, colour, {0, 0}}, {{x1, y0}, colour, {1, 0}}, {{x1, y1}, colour, {1, 1}},
                             {{x0, y0}, colour, {0, 0}}, {{x1, y1}, colour, {1, 1}}, {{x0, y1}, colour, {0, 1}}};
    list.AddTriangles(texture, v, 6, r.fill);
}

std::vector<PixelRect> Sorted(std::vector<PixelRect> areas)
{
    std::sort(areas.begin(), areas.end(), [](const PixelRect& a, const PixelRect& b) {
        return std::tie(a.y0, a.x0, a.y1, a.x1) < std::tie(b.y0, b.x0, b.y1, b.x1);
    });
    return areas;
}

TEST(FrameDiffTest, AChangeCountsOnlyWhereNoSharedOpaqueCommandAfterItCoversIt)
{
    Picture picture;
    ASSERT_TRUE(picture.Texture());
    const Rect fillPanel{50, 50, 100, 100, true};
    const Rect picturePanel{50, 50, 100, 100, false};
    const struct {
        const char* name;
        std::vector<Rect> before, after;
        bool panelOpaqueHere; // the command at 2 covers its bounds, as drawn
        std::vector<PixelRect> areas;
    } cases[] = {
        {"behind an opaque fill, within it", {{60, 60, 20, 20}, fillPanel}, {{100, 100, 20, 20}, fillPanel}, false, {}},
        {"behind it, partly out on the left",
         {{60, 60, 20, 20}, fillPanel},
         {{40, 60, 20, 20}, fillPanel},
         false,
         {{40, 60, 50, 80}}},
        {"behind it, out at the corner",
         {{140, 140, 20, 20}, fillPanel},
         {{60, 60, 20, 20}, fillPanel},
         false,
         {{150, 140, 160, 150}, {140, 150, 160, 160}}},
        {"in front of it", {fillPanel, {60, 60, 20, 20}}, {fillPanel, {100, 100, 20, 20}}, false,
         {{60, 60, 80, 80}, {100, 100, 120, 120}}},
        {"behind a stretched picture", {{60, 60, 20, 20}, picturePanel}, {{100, 100, 20, 20}, picturePanel}, false,
         {{60, 60, 80, 80}, {100, 100, 120, 120}}},
        {"behind a stretched picture known opaque", {{60, 60, 20, 20}, picturePanel},
         {{100, 100, 20, 20}, picturePanel}, true, {}},
        {"behind an opaque fill that moved too",
         {{60, 60, 20, 20}, fillPanel},
         {{100, 100, 20, 20}, {51, 50, 100, 100, true}},
         false,
         {{50, 50, 151, 150}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DrawList before;
        engine::DrawList after;
        for (auto [list, rects] : {std::pair{&before, &c.before}, std::pair{&after, &c.after}}) {
            list->AddClear(200, 200, {0, 0, 0, 255});
            for (const Rect& r : *rects)
                Add(*list, picture.Texture(), r);
            ASSERT_EQ(list->Commands().size(), 3u);
        }
        EXPECT_EQ(after.Commands()[1].opaque || after.Commands()[2].opaque, c.after[0].fill || c.after[1].fill);
        const std::vector<bool> opaqueHere{false, false, c.panelOpaqueHere};
        const auto areas = engine::ChangedAreas(before, after, opaqueHere);
        ASSERT_TRUE(areas.has_value());
        EXPECT_EQ(Sorted(*areas), Sorted(c.areas));
        EXPECT_EQ(engine::ChangedAreas(after, after, opaqueHere), std::vector<PixelRect>{});
    }
}

} // namespace
