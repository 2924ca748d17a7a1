/*
 * Drives the widget gallery scene with one long script of taps, drags, typing and key presses,
 * then reads the effects back from the replies. Actions and find commands alternate in the script,
 * so each find captures the state at that moment, and the checks address the replies by index. A
 * command added or removed in the middle shifts the indexes after it. The closing screenshot is
 * loaded from disk to confirm its size.
 */
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>


namespace {

using nlohmann::json;

// The real game headless on the widget gallery: every command goes through the input path.
TEST(GalleryTest, TapsTogglesScrollsAndTypesThroughTheDriver)
{
    testing_support::TempFolder data;
    // The path goes into the script through dump(), which escapes characters that would break the
    // JSON string.
    const std::string shot = (data.Path() / "gallery.png").string();
    // The first tap comes before any frame has run: positions must already be laid out.
    const std::string script = R"({"cmd":"tap","text":"Mission"})" "\n" + json{{"cmd", "frames"}, {"n", 2}}.dump() + "\n" +
        R"({"cmd":"tap","text":"Play"}
{"cmd":"tap","node":"Canvas/Buttons/Row/buttonPlay"}
{"cmd":"tap","text":"Locked"}
{"cmd":"find","node":"**/textClicks"}
{"cmd":"tap","text":"Mission"}
{"cmd":"find","node":"Canvas/Toggles/Tabs/ToggleMission/On"}
{"cmd":"find","node":"Canvas/Toggles/Tabs/ToggleLucky/On"}
{"cmd":"find","node":"**/textMode"}
{"cmd":"find","node":"**/ShopItem5"}
{"cmd":"drag","from":[360,900],"to":[360,680],"frames":12}
{"cmd":"frames","n":30}
{"cmd":"find","node":"**/ShopItem5"}
{"cmd":"type","node":"**/inputName","text":"Mia 级"}
{"cmd":"find","node":"**/textGreeting"}
{"cmd":"key","key":"Backspace"}
{"cmd":"find","node":"**/inputName"}
{"cmd":"drag","from":"**/sliderVolume/Handle","to":[490,640],"frames":5}
{"cmd":"find","node":"**/textVolume"}
{"cmd":"tap","text":"Burst"}
{"cmd":"tap","text":"Tween"}
{"cmd":"tap","text":"Sound"}
{"cmd":"find","node":"**/textSound"}
{"cmd":"find","node":"**/tweenCar"}
)" + json{{"cmd", "screenshot"}, {"path", shot}}.dump() + "\n" + R"({"cmd":"quit"})" + "\n";
    const auto result = testing_support::RunProcess(
        PARKFUSE_BIN_DIR "/parkfuse",
        {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--scene", "Gallery"}, script);
    ASSERT_EQ(result.exitCode, 0);
    const auto lines = testing_support::DriverReplies(result.out);
    // Counted from 0, the frames command is reply 1, the screenshot 25 and the quit 26.
    ASSERT_EQ(lines.size(), 27u) << result.out;
    for (const auto& line : lines)
        ASSERT_TRUE(line.is_object() && line.value("ok", false)) << line.dump() << "\n";

    // Two taps count, one aimed by label and one by node path. The tap on the locked button also
    // replies ok, so ok alone does not show that a button reacted.
    EXPECT_EQ(lines[5].at("text"), "Clicks: 2") << "the locked button does not count";
    EXPECT_TRUE(lines[7].at("active"));
    EXPECT_FALSE(lines[8].at("active")) << "one toggle of the group is on";
    EXPECT_EQ(lines[9].at("text"), "Tab: Mission");
    // A rect is x, y, width, height, so index 1 is the vertical position. It shrinks upwards: the
    // drag goes from 900 to 680.
    const float before = lines[10].at("rect")[1];
    const float after = lines[13].at("rect")[1];
    EXPECT_LT(after, before - 200.f) << "dragged up by 220 and more with inertia";
    EXPECT_EQ(lines[15].at("text"), "Hello, Mia 级!");
    // Backspace removes the whole last character, which is three bytes in UTF-8, and leaves the
    // space before it.
    EXPECT_EQ(lines[17].at("text"), "Mia ");
    EXPECT_EQ(lines[19].at("text"), "Volume 100%");
    EXPECT_EQ(lines[23].at("text"), "Coin x1") << "the sound button plays even without a device";
    EXPECT_GT(lines[24].at("rect")[2], 80.f) << "the tween has started growing the car";

    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr);
    // Non-fatal checks from here on, so that a wrong size still reaches the call that frees the
    // surface.
    EXPECT_EQ(image->w, 720);
    EXPECT_EQ(image->h, 1280);
    SDL_FreeSurface(image);
}

} // namespace
