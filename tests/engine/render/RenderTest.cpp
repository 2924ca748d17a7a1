#include "engine/render/RichText.h"
#include "engine/render/ViewMapping.h"
#include "support/TempFolder.h"
#include "support/UiFixture.h"

#include <SDL.h>
#include <SDL_image.h>

namespace {

using engine::TextSpan;
using nlohmann::json;
using testing_support::Box;

TEST(RichTextTest, SizeTagsSplitTheText)
{
    const struct {
        const char* text;
        std::vector<TextSpan> spans;
    } cases[] = {
        {"plain", {{"plain", 20}}},
        {"<size=40>340</size>/秒", {{"340", 40}, {"/秒", 20}}},
        {"a<size=30>b<size=10>c</size>d</size>e", {{"a", 20}, {"b", 30}, {"c", 10}, {"d", 30}, {"e", 20}}},
        {"<size=x>bad</size>", {{"<size=x>bad</size>", 20}}},       // not a size tag: literal
        {"open <size=30>never closed", {{"open ", 20}, {"never closed", 30}}},
        {"stray</size>", {{"stray</size>", 20}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::ParseRichText(c.text, 20.f), c.spans) << c.text;
    EXPECT_EQ(engine::StripRichText("<size=40>340</size>/秒"), "340/秒");
}

TEST(ViewMappingTest, LetterboxesAndMapsBack)
{
    const auto wide = engine::ViewMapping::Fit({1440, 1280}); // bars left and right
    EXPECT_FLOAT_EQ(wide.scale, 1.f);
    EXPECT_FLOAT_EQ(wide.offset.x, 360.f);
    const auto tall = engine::ViewMapping::Fit({360, 1280}); // bars top and bottom
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.offset.y, 320.f);
    const engine::Vec2 p = tall.ToReference(tall.ToPixels({100, 200}));
    EXPECT_NEAR(p.x, 100.f, 1e-4);
    EXPECT_NEAR(p.y, 200.f, 1e-4);
}

class ScreenshotTest : public testing_support::UiFixture {};

std::uint32_t PixelAt(SDL_Surface* s, int x, int y)
{
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    const auto v = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rgb->pixels) + y * rgb->pitch)[x];
    SDL_FreeSurface(rgb);
    return v & 0xFFFFFFu;
}

TEST_F(ScreenshotTest, DrawsImagesInOrderWithClipOpacityAndFill)
{
    Build(Box("Root", 0, 0, 720, 1280, json::array({{{"type", "Image"}, {"color", "#102030"}}}), json::array({
        Box("Red", 0, 0, 200, 200, json::array({{{"type", "Image"}, {"color", "#FF0000"}}})),
        Box("Green", 100, 100, 200, 200, json::array({{{"type", "Image"}, {"color", "#00FF00"}}})),
        Box("Clip", 400, 0, 100, 100, json::array({{{"type", "Mask"}}}),
            json::array({Box("Blue", 0, 0, 300, 300, json::array({{{"type", "Image"}, {"color", "#0000FF"}}}))})),
        Box("Half", 0, 400, 200, 100, json::array({{{"type", "Image"}, {"color", "#FFFFFF"}, {"imageType", "filled"}, {"fillAmount", 0.5}}})),
        Box("Faded", 400, 400, 100, 100, json::array({{{"type", "CanvasGroup"}, {"alpha", 0.0}}}),
            json::array({Box("Gone", 0, 0, 100, 100, json::array({{{"type", "Image"}, {"color", "#FFFFFF"}}}))}))})));
    Frame();
    testing_support::TempFolder folder;
    const auto file = (folder.Path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(mView->Screenshot(file, std::nullopt, error)) << error;
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);
    const struct {
        int x, y;
        std::uint32_t rgb;
    } cases[] = {
        {50, 50, 0xFF0000}, {250, 250, 0x00FF00}, {150, 150, 0x00FF00}, // later draws on top
        {450, 50, 0x0000FF}, {450, 150, 0x102030}, {600, 50, 0x102030}, // clipped to the mask
        {50, 450, 0xFFFFFF}, {150, 450, 0x102030},                       // half filled
        {450, 450, 0x102030},                                            // group at alpha 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelAt(shot, c.x, c.y), c.rgb) << c.x << "," << c.y;
    SDL_FreeSurface(shot);

    ASSERT_TRUE(mView->Screenshot(file, engine::Rect{100, 100, 50, 20}, error)) << error;
    shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 50);
    EXPECT_EQ(shot->h, 20);
    EXPECT_EQ(PixelAt(shot, 10, 10), 0x00FF00u);
    SDL_FreeSurface(shot);
}

} // namespace
