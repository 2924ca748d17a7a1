/*
 * Tests text markup and view scaling as plain functions, then drawing by its pixels. The drawing
 * tests build a scene from JSON, step frames so that it is drawn, have the view write its last
 * frame to a PNG and load that file back to probe chosen points. Since the shot is of the last
 * frame, a change to the scene is followed by another Frame call before the next shot. Each loaded
 * surface belongs to the test code that asked for it.
 */
#include "engine/render/RichText.h"
#include "engine/ui/Button.h"
#include "engine/tween/Tweens.h"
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
        // Each span is a run of text and its size, 20 being the size passed in for untagged text.
        // Sizes nest: in the third row c is at 10, closing it returns d to 30, and the next
        // closing returns e to 20. A tag left open runs to the end, a closing tag with none open
        // stays as text, and empty input gives no spans, not one empty span.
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
    // The reference is 720 by 1280 and the smaller ratio wins: min(1440 / 720, 1280 / 1280) = 1,
    // leaving (1440 - 720) / 2 = 360 on each side.
    const auto wide = engine::ViewMapping::Fit({1440, 1280}); // bars left and right
    EXPECT_FLOAT_EQ(wide.scale, 1.f);
    EXPECT_FLOAT_EQ(wide.offset.x, 360.f);
    // Here the width decides: 360 / 720 = 0.5, so the picture is 640 high and (1280 - 640) / 2 =
    // 320 remains above it.
    const auto tall = engine::ViewMapping::Fit({360, 1280}); // bars top and bottom
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.offset.y, 320.f);
    const engine::Vec2 p = tall.ToReference(tall.ToPixels({100, 200}));
    EXPECT_NEAR(p.x, 100.f, 1e-4);
    EXPECT_NEAR(p.y, 200.f, 1e-4);
}

class ScreenshotTest : public testing_support::UiFixture {
protected:
    // The last frame, or an area of it in reference units, read back from its PNG (caller frees).
    SDL_Surface* Shot(std::optional<engine::Rect> area = std::nullopt)
    {
        std::string error;
        EXPECT_TRUE(mView->Screenshot(mFile, area, error)) << error;
        return IMG_Load(mFile.c_str());
    }

    testing_support::TempFolder mFolder;
    std::string mFile = (mFolder.Path() / "shot.png").string();
};

std::uint32_t PixelAt(SDL_Surface* s, int x, int y)
{
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch counts bytes and may include padding, so the row is found on a byte pointer and
    // only then indexed by x in pixels.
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
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);
    // Blue is 300 wide and high inside a 100 by 100 mask, so (450, 150) and (600, 50) lie in Blue
    // but outside the mask and show the root's colour. Half spans x 0 to 200 and is filled from
    // the left up to 100, so (150, 450) is bare.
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

    shot = Shot(engine::Rect{100, 100, 50, 20});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 50);
    EXPECT_EQ(shot->h, 20);
    EXPECT_EQ(PixelAt(shot, 10, 10), 0x00FF00u);
    SDL_FreeSurface(shot);
}

TEST_F(ScreenshotTest, ADisabledButtonIsDrawnInGreyAndAnEnabledOneInItsColour)
{
    auto& root = Build(Box("Root", 0, 0, 720, 1280, json::array({{{"type", "Image"}, {"color", "#000000"}}}), json::array({
        Box("Off", 0, 0, 200, 100, json::array({{{"type", "Image"}, {"color", "#FF8A3D"}}, {{"type", "Button"}, {"interactable", false}}})),
        Box("On", 300, 0, 200, 100, json::array({{{"type", "Image"}, {"color", "#FF8A3D"}}, {{"type", "Button"}}}))})));
    Frame();
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    const std::uint32_t off = PixelAt(shot, 100, 50);
    const int r = (off >> 16) & 0xFF, g = (off >> 8) & 0xFF, b = off & 0xFF;
    // The enabled colour has channels 255, 138 and 61, which are 117 and 77 apart, so a limit of
    // 12 tells grey from it.
    EXPECT_LE(std::abs(r - g), 12) << std::hex << off;
    EXPECT_LE(std::abs(g - b), 12) << std::hex << off;
    EXPECT_EQ(PixelAt(shot, 400, 50), 0xFF8A3Du);
    SDL_FreeSurface(shot);
    root.FindChild("Off")->GetComponent<engine::Button>()->SetInteractable(true);
    Frame();
    shot = Shot();
    EXPECT_EQ(PixelAt(shot, 100, 50), 0xFF8A3Du);
    SDL_FreeSurface(shot);
}

// Channels within a small rounding distance of `rgb`.
bool Near(std::uint32_t got, std::uint32_t rgb)
{
    // Cast to int before subtracting, as the unsigned difference of 0x7F and 0x80 would wrap to a
    // huge number.
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 3)
            return false;
    return true;
}

json Emitter(const char* colour, float rotation = 0.f)
{
    // Ranges with equal ends and a speed of 0 leave nothing to chance: one particle of size 40
    // stays on the emitter, with the same colour at any age.
    return json::array({{{"type", "ParticleEmitter"}, {"burst", 1}, {"speed", {0, 0}}, {"lifetime", {10, 10}},
                         {"startSize", 40}, {"endSize", 40}, {"startColor", colour}, {"endColor", colour},
                         {"startRotation", {rotation, rotation}}, {"seed", 1}}});
}

TEST_F(ScreenshotTest, DrawsParticlesTurnedClippedAndWithGroupOpacity)
{
    Build(Box("Root", 0, 0, 720, 1280, json::array({{{"type", "Image"}, {"color", "#000000"}}}), json::array({
        Box("Plain", 100, 100, 0, 0, Emitter("#FF0000")),
        Box("Turned", 300, 100, 0, 0, Emitter("#00FF00", 45.f)),
        Box("Clip", 500, 0, 100, 100, json::array({{{"type", "Mask"}}}),
            json::array({Box("Outside", 50, 120, 0, 0, Emitter("#0000FF"))})),
        Box("Group", 100, 300, 0, 0, json::array({{{"type", "CanvasGroup"}, {"alpha", 0.5}}}),
            json::array({Box("Half", 0, 0, 0, 0, Emitter("#FFFFFF"))}))})));
    Frame(2);
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    // The square reaches 20 from its centre, so 17 across and up is inside and 24 across is not.
    // Turned by 45 degrees its corners lie 20 * 1.414 = 28.3 out along the axes: 26 across is
    // inside, but 17 + 17 = 34 is past the slanted edge.
    const struct {
        int x, y;
        std::uint32_t rgb;
    } cases[] = {
        {100, 100, 0xFF0000}, {117, 83, 0xFF0000}, {124, 100, 0x000000}, // a 40-unit square on its centre
        {326, 100, 0x00FF00}, {317, 83, 0x000000},                       // turned 45 degrees: a diamond
        {550, 120, 0x000000},                                            // outside its mask's clip
        {100, 300, 0x808080},                                            // half group opacity
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(PixelAt(shot, c.x, c.y), c.rgb)) << c.x << "," << c.y << ": " << std::hex << PixelAt(shot, c.x, c.y);
    SDL_FreeSurface(shot);
}

TEST_F(ScreenshotTest, FadeTweenChangesTheDrawnAlpha)
{
    const json text = {{"type", "Label"}, {"text", "MMMM"}, {"fontSize", 80}, {"color", "#FFFFFF"}};
    auto& root = Build(Box("Root", 0, 0, 720, 1280, json::array({{{"type", "Image"}, {"color", "#000000"}}}), json::array({
        Box("Card", 0, 0, 100, 100, json::array({{{"type", "Image"}, {"color", "#FFFFFF"}}})),
        Box("Caption", 0, 200, 300, 100, json::array({text})),
        Box("Kept", 0, 400, 300, 100, json::array({text}))})));
    auto* card = root.FindChild("Card");
    auto* caption = root.FindChild("Caption");
    ASSERT_TRUE(card != nullptr && caption != nullptr);
    engine::RunTween(*card, engine::FadeTo(*card, 0.5f, 0.1f));
    engine::RunTween(*caption, engine::FadeTo(*caption, 0.f, 0.1f));
    Frame(12);
    // Whether any pixel of a reference-unit area is lit.
    auto lit = [&](engine::Rect area) {
        SDL_Surface* loaded = Shot(area);
        if (loaded == nullptr)
            return false;
        // Converted once for the whole scan; PixelAt would convert the surface again for each
        // pixel it reads.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        bool any = false;
        for (int y = 0; y < rgb->h; ++y)
            for (int x = 0; x < rgb->w; ++x)
                any = any || (reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rgb->pixels) + y * rgb->pitch)[x] & 0xFFFFFFu) != 0;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(loaded);
        return any;
    };
    EXPECT_FALSE(lit({0, 200, 300, 100})) << "a label faded to 0 draws nothing";
    // The same label without a fade: it shows that text is drawn and that lit can see it, so the
    // dark area above is the fade's work.
    EXPECT_TRUE(lit({0, 400, 300, 100}));
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    // White at half alpha over black is 255 * 0.5 = 127.5 in each channel, hence a near match
    // instead of an exact one.
    EXPECT_TRUE(Near(PixelAt(shot, 50, 50), 0x808080)) << std::hex << PixelAt(shot, 50, 50);
    SDL_FreeSurface(shot);
}

} // namespace
