/*
 * Runs the game program headless and checks its main screen through the driver's replies. `Play`
 * writes an asset overlay, starts the program on a fresh data folder, feeds it JSON commands, one
 * a line, and returns the parsed replies in command order. The tests then pick replies by
 * position, so a command added to a script or to the common start shifts the indexes after it.
 */
#include "support/AssetFolder.h"
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The shipped assets in test mode, with a plain shop dialog in the shared frame.
void WriteOverlay(const testing_support::AssetFolder& overlay)
{
    std::ifstream in(PARKFUSE_SOURCE_DIR "/assets/Data/GameConfig.json");
    // json::parse throws when the file could not be read, so a wrong source folder stops the test
    // here and not later in the game.
    json config = json::parse(in);
    config["_isTest"] = true;
    overlay.Write("Data/GameConfig.json", config.dump());
    overlay.Write("Prefabs/Dialogs/ShopDialog.json", R"({"name": "ShopDialog",
        "components": [{"type": "Dialog", "dialogID": "Shop"}],
        "children": [{"name": "Frame", "template": "Prefabs/Common/DialogFrame",
            "rect": {"anchors": [0.5, 0.5, 0.5, 0.5], "size": [640, 860]},
            "components": [{"type": "Caption", "path": "Header/textTitle", "text": "Shop"}],
            "children": [{"name": "buttonBuy", "template": "Prefabs/Common/ButtonGreen",
                "rect": {"anchors": [0.5, 1, 0.5, 1], "pivot": [0.5, 1], "pos": [0, -56], "size": [320, 108]},
                "components": [{"type": "Caption", "text": "Buy"}]}]}]})");
}

std::string Line(const json& command) { return command.dump() + "\n"; }

// Through the test-mode start button to Main, then `script`; every reply must be ok.
std::vector<json> Play(const std::string& script, const std::vector<std::string>& extra = {})
{
    // Both folders have to outlive the process, which has ended when RunProcess gives its result.
    // A new data folder per call means that no run sees the progress of another.
    testing_support::TempFolder data;
    testing_support::AssetFolder overlay;
    WriteOverlay(overlay);
    // The overlay stands before the shipped folder in the asset list: test mode and the plain shop
    // dialog depend on its files being found first.
    std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--no-backend",
                                     "--seed", "5", "--clock", "2026-12-24T10:00:00", "--assets",
                                     overlay.Root().string() + ":" + PARKFUSE_SOURCE_DIR "/assets"};
    args.insert(args.end(), extra.begin(), extra.end());
    // These four commands take replies 0 to 3, so the first command of `script` is answered at
    // index 4.
    const std::string start = Line({{"cmd", "frames"}, {"n", 5}}) + Line({{"cmd", "tap"}, {"node", "**/buttonAuth"}}) +
                              Line({{"cmd", "until"}, {"node", "**/BottomBar"}, {"visible", true}, {"timeout", 5}}) +
                              Line({{"cmd", "frames"}, {"n", 2}});
    const auto result = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse", args,
                                                    start + script + Line({{"cmd", "quit"}}));
    EXPECT_EQ(result.exitCode, 0);
    auto replies = testing_support::DriverReplies(result.out);
    // A reply without an "ok" counts as failed. ASSERT would not compile here, as it returns
    // without a value from a function that has to return one.
    for (const auto& reply : replies)
        EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
    return replies;
}

const json kState = {{"cmd", "state"}};

TEST(MainScreenTest, ABarToggleOpensItsDialogAToastShowsAboveAndEscapeClosesIt)
{
    std::string script = Line(kState);
    for (const char* name : {"ToggleLucky", "ToggleMission", "ToggleAccelerate", "ToggleWork", "ToggleShop"})
        script += Line({{"cmd", "find"}, {"node", std::string("**/") + name}});
    // Twelve frames leave the toast still up for the second state; the hundred after Escape let it
    // run out before the third.
    script += Line({{"cmd", "tap"}, {"node", "**/buttonUpgrade"}}) + Line({{"cmd", "tap"}, {"node", "**/ToggleShop"}}) +
              Line({{"cmd", "frames"}, {"n", 12}}) + Line(kState) + Line({{"cmd", "key"}, {"key", "Escape"}}) +
              Line({{"cmd", "frames"}, {"n", 100}}) + Line(kState);
    const auto replies = Play(script);
    // Start 4, state 1, finds 5, then tap, tap, frames, state, key, frames, state make 7, and the
    // quit 1: 18. The fixed indexes below rely on this check.
    ASSERT_EQ(replies.size(), 18u); // with the start and the quit
    const json& fresh = replies[4];
    EXPECT_EQ(fresh.at("scene"), "Main");
    EXPECT_EQ(fresh.at("dialogs"), json::array());
    EXPECT_EQ(fresh.at("toasts"), json::array());
    EXPECT_TRUE(fresh.at("notice").is_null());

    double x = 0;
    // `x` sums the widths so far, so each toggle has to begin where the one before it ends. Four
    // of 126.43 and the shop's 214.29 come to 720.01, checked after the loop.
    for (std::size_t i = 5; i < 10; ++i) {
        const json& rect = replies[i].at("rect");
        // The driver reports whole units.
        EXPECT_NEAR(rect[0].get<double>(), x, 1.0) << replies[i].dump();
        EXPECT_NEAR(rect[2].get<double>(), i == 9 ? 214.29 : 126.43, 1.0) << "the shop is on at start";
        x += rect[2].get<double>();
    }
    EXPECT_NEAR(x, 720, 2.0);

    const json& open = replies[13];
    EXPECT_EQ(open.at("dialogs"), json::array({"Shop"})) << "a tap on the toggle that is on opens it again";
    EXPECT_EQ(open.at("toasts"), json::array({"Level 2"}));
    EXPECT_EQ(open.at("level"), 2);
    const json& closed = replies[16];
    EXPECT_EQ(closed.at("dialogs"), json::array());
    EXPECT_EQ(closed.at("toasts"), json::array()) << "the toast is gone after 1.5 s";
}

TEST(MainScreenTest, TheScreenIsDrawnIntoTallAndWideWindows)
{
    for (const std::string size : {"450x800", "1280x720"}) {
        // A folder per window size, so the file checked below cannot be the picture of the
        // previous round.
        testing_support::TempFolder shots;
        const std::string path = (shots.Path() / "main.png").string();
        const auto replies = Play(Line({{"cmd", "tap"}, {"node", "**/buttonUpgrade"}}) +
                                      Line({{"cmd", "tap"}, {"node", "**/ToggleShop"}}) + Line({{"cmd", "frames"}, {"n", 15}}) +
                                      Line({{"cmd", "screenshot"}, {"path", path}}),
                                  {"--window", size});
        ASSERT_GE(replies.size(), 2u);
        // The quit's reply is the last one, the screenshot's stands just before it.
        const json& shot = replies[replies.size() - 2];
        EXPECT_EQ(std::to_string(shot.at("width").get<int>()) + "x" + std::to_string(shot.at("height").get<int>()), size);
        EXPECT_GT(std::filesystem::file_size(path), 20000u) << "a picture, not an empty frame";
    }
}

} // namespace
