// What the composer leaves undrawn: a frame that changed nothing, the pixels a moving picture did
// not touch, a colour wholly under an opaque rectangle, a move behind an opaque panel. (That what it draws is the whole frame,
// pixel for pixel, tests/game/ui/FramesMatchTest.cpp shows on the game's screens.)
#include "engine/render/FrameComposer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "support/UiFixture.h"

#include <algorithm>

namespace {

using nlohmann::json;
using testing_support::Box;

json Colour(const char* hex)
{
    return json::array({{{"type", "Image"}, {"color", hex}}});
}

class FrameComposerTest : public testing_support::UiFixture {
protected:
    engine::FrameComposer& Composer() { return mView->Composer(); }
    std::uint32_t Pixel(const std::vector<std::uint32_t>& frame, int x, int y) { return frame[y * 720 + x] & 0xFFFFFFu; }
};

TEST_F(FrameComposerTest, DrawsOnlyWhatChangedAndNothingCovered)
{
    auto& root = Build({{"name", "Canvas"},
                        {"children",
                         {Box("Under", 0, 0, 720, 1280, Colour("#202020")), Box("Panel", 0, 0, 720, 1280, Colour("#3060A0")),
                          Box("Dot", 100, 100, 40, 40, Colour("#FF0000")), Box("Glass", 0, 600, 720, 100, Colour("#FFFFFF80"))}}});
    EXPECT_TRUE(mView->Render());
    EXPECT_EQ(Composer().DrawnPixels(), 720 * 1280); // the first frame is drawn whole
    // The clear and the colour under the opaque panel are left out; the translucent glass is not.
    const auto& commands = Composer().Last().Commands();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_TRUE(commands[0].hidden);
    EXPECT_TRUE(commands[1].hidden);
    EXPECT_FALSE(commands[2].hidden);
    EXPECT_FALSE(commands[4].hidden);
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const engine::DrawCommand& c) { return c.kind == engine::DrawCommand::Kind::Fill; }),
              5); // solid rectangles are fills, not stretched textures

    EXPECT_FALSE(mView->Render());
    EXPECT_EQ(Composer().DrawnPixels(), 0);

    // The dot moves under the glass: where it was and where it is, and nothing else.
    root.FindChild("Dot")->Transform().SetAnchoredPosition({100, 620});
    EXPECT_TRUE(mView->Render());
    EXPECT_GT(Composer().DrawnPixels(), 0);
    EXPECT_LE(Composer().DrawnPixels(), 2 * 40 * 40);
    const auto frame = mView->FramePixels();
    EXPECT_EQ(Pixel(frame, 110, 110), 0x3060A0u);
    EXPECT_EQ(Pixel(frame, 110, 630), 0xFF8080u); // red under half-white
    EXPECT_EQ(Pixel(frame, 300, 630), 0x97AFCFu); // the panel under half-white

    // Plain drawing draws every frame whole, covered layers and all.
    Composer().SetPlain(true);
    EXPECT_TRUE(mView->Render());
    EXPECT_TRUE(mView->Render());
    EXPECT_EQ(Composer().DrawnPixels(), 720 * 1280);
    EXPECT_EQ(Composer().DrawnCommands(), 5u);
    EXPECT_EQ(mView->FramePixels(), frame);
}

TEST_F(FrameComposerTest, ATurnedPictureIsClippedToWhatChangedOverIt)
{
    auto& root = Build({{"name", "Canvas"},
                        {"children",
                         {Box("Panel", 0, 0, 720, 1280, Colour("#3060A0")), Box("Turned", 200, 300, 300, 160, Colour("#40C04080")),
                          Box("Dot", 300, 350, 20, 20, Colour("#FF0000"))}}});
    root.FindChild("Turned")->Transform().SetRotation(30.f);
    EXPECT_TRUE(mView->Render());
    const auto& commands = Composer().Last().Commands();
    ASSERT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const engine::DrawCommand& c) { return c.kind == engine::DrawCommand::Kind::Triangle; }),
              2);
    // The dot moves over the turned picture: only where it was and where it is are drawn again,
    // the picture's triangles clipped to them, once the composer keeps its texels (two frames on).
    for (int step = 1; step <= 4; ++step) {
        root.FindChild("Dot")->Transform().SetAnchoredPosition({300.f + 3.f * static_cast<float>(step), 350.f});
        EXPECT_TRUE(mView->Render());
    }
    EXPECT_LE(Composer().DrawnPixels(), 2 * 20 * 20);
    EXPECT_GE(Composer().BlendedCommands(), 2u);
    const auto composed = mView->FramePixels();
    Composer().SetPlain(true);
    EXPECT_TRUE(mView->Render());
    EXPECT_EQ(mView->FramePixels(), composed);
}

// A picture that moves behind an opaque panel changes no pixel where the panel covers it, in the
// frame before or after; one in front of the panel does, and so does one under translucent glass.
// Each frame drawn in parts is the frame drawn whole.
TEST_F(FrameComposerTest, DrawsOnlyWhatAnOpaquePanelLeavesUncovered)
{
    auto& root = Build({{"name", "Canvas"},
                        {"children",
                         {Box("Under", 0, 0, 720, 1280, Colour("#202020")), Box("Behind", 150, 350, 40, 40, Colour("#FF0000")),
                          Box("Panel", 100, 300, 400, 400, Colour("#3060A0")), Box("Front", 150, 350, 40, 40, Colour("#00FF00")),
                          Box("Glass", 0, 900, 720, 200, Colour("#FFFFFF80")),
                          Box("UnderGlass", 50, 950, 40, 40, Colour("#FF0000"))}}});
    mView->Render();
    struct Step {
        const char* name;
        const char* node;
        float x, y;
        long long pixels;                     // drawn
        std::vector<engine::PixelRect> areas; // exactly these, when given
    };
    const Step steps[] = {
        {"behind, within the panel", "Behind", 300, 500, 0, {}},
        {"behind, partly out of it on the left", "Behind", 80, 350, 20 * 40, {{80, 350, 100, 390}}},
        {"behind, partly out below", "Behind", 200, 680, 20 * 40 + 40 * 20, {}},
        {"behind, back within", "Behind", 300, 400, 40 * 20, {{200, 700, 240, 720}}},
        {"in front, within the panel", "Front", 300, 500, 2 * 40 * 40, {}},
        {"under translucent glass", "UnderGlass", 300, 950, 2 * 40 * 40, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        root.FindChild(step.node)->Transform().SetAnchoredPosition({step.x, step.y});
        EXPECT_EQ(mView->Render(), step.pixels > 0);
        EXPECT_EQ(Composer().DrawnPixels(), step.pixels);
        if (!step.areas.empty()) {
            EXPECT_EQ(Composer().DrawnAreas(), step.areas);
        }
        const auto composed = mView->FramePixels();
        Composer().Invalidate();
        mView->Render();
        EXPECT_EQ(Composer().DrawnPixels(), 720 * 1280);
        EXPECT_EQ(mView->FramePixels(), composed);
    }
}

} // namespace
