/*
 * Runs the built `parkfuse` program as a child process, feeds it a whole script of commands on
 * standard input and checks the JSON replies it prints. Each test makes a data folder, runs the
 * process to its end and only then looks at the output, so a reply is matched to its command by
 * position alone. The reply count is therefore asserted before an index is used. A fixed start
 * clock and seed, where given, let the tests compare exact times and frame numbers.
 */
#include "support/AssetFolder.h"
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <nlohmann/json.hpp>


namespace {

using nlohmann::json;

TEST(DriverRoundTripTest, HeadlessGameAnswersOneLinePerCommand)
{
    testing_support::AssetFolder assets;
    // Title has zero anchors and a zero pivot, so its rect can be checked straight from pos and
    // size. Hidden is inactive, which gives the script a node that exists but never becomes
    // visible.
    assets.Write("Scenes/Tiny.json", R"({"roots": [
        {"name": "Canvas", "children": [
            {"name": "Title", "rect": {"anchors": [0, 0, 0, 0], "pivot": [0, 0], "pos": [10, 20], "size": [200, 50]}},
            {"name": "Hidden", "active": false}]}]})");
    testing_support::TempFolder data;

    // Reply i belongs to script line i, counting from 0. The line that is not JSON counts too, so
    // adding or removing a line shifts the indexes below.
    const std::string script = R"({"cmd":"frames","n":3}
{"cmd":"tree","node":""}
{"cmd":"find","node":"Canvas/Title"}
{"cmd":"until","node":"**/Title","visible":true,"timeout":1}
{"cmd":"until","node":"Canvas/Hidden","visible":true,"timeout":0.5}
{"cmd":"clock","advance":3600}
{"cmd":"state"}
this is not json
{"cmd":"quit"}
)";
    const auto result = testing_support::RunProcess(
        PARKFUSE_BIN_DIR "/parkfuse",
        {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--assets", assets.Root().string(),
         "--scene", "Tiny", "--clock", "2026-12-24T10:00:00", "--seed", "7"},
        script);
    // The exit code stays 0 although one wait times out and one line cannot be parsed: a failed
    // command is reported in its reply, not by the process.
    ASSERT_EQ(result.exitCode, 0);
    const auto lines = testing_support::DriverReplies(result.out);
    ASSERT_EQ(lines.size(), 9u) << result.out;
    for (const auto& line : lines)
        ASSERT_TRUE(line.is_object() && line.contains("ok")) << result.out;

    EXPECT_EQ(lines[0].at("frame"), 3);
    EXPECT_EQ(lines[1].at("scene"), "Tiny");
    // The scene's root sits beside the objects kept across scenes (the game's service host).
    const auto& roots = lines[1].at("tree");
    const auto canvas = std::find_if(roots.begin(), roots.end(), [](const json& n) { return n.at("name") == "Canvas"; });
    ASSERT_NE(canvas, roots.end()) << roots.dump();
    EXPECT_EQ(canvas->at("children").size(), 2u);
    EXPECT_TRUE(lines[2].at("exists"));
    EXPECT_EQ(lines[2].at("rect"), (json{10, 20, 200, 50}));
    EXPECT_TRUE(lines[3].at("ok"));
    EXPECT_EQ(lines[3].at("frame"), 3) << "already visible: no frame run";
    EXPECT_FALSE(lines[4].at("ok"));
    // The wait for Hidden runs its full 0.5 s, which is 30 frames at 60 a second, on top of the 3
    // frames run before it: 3 + 30 = 33.
    EXPECT_EQ(lines[4].at("frame"), 33);
    // The 33 frames add only about half a second to the hour, and the reply shows whole seconds.
    EXPECT_EQ(lines[5].at("now"), "2026-12-24T11:00:00");
    EXPECT_EQ(lines[6].at("scene"), "Tiny");
    EXPECT_FALSE(lines[7].at("ok"));
    EXPECT_TRUE(lines[8].at("ok"));
}

// The README's first example as it stands there: the main screen's buy button is found once the
// loading scene has handed over, and the log holds no raw lines of the sound library.
TEST(DriverRoundTripTest, ReadmeSessionFindsTheBuyButton)
{
    testing_support::TempFolder data;
    // How long loading takes is not fixed, so the clock reply is compared by prefix only: 11:00:00
    // to 11:00:09 all pass.
    const std::string script = R"({"cmd":"until","node":"**/buttonBuy","visible":true,"timeout":10}
{"cmd":"clock","advance":3600}
{"cmd":"find","node":"**/buttonBuy"}
{"cmd":"nope"}
{"cmd":"quit"}
)";
    const auto result = testing_support::RunProcess(
        PARKFUSE_BIN_DIR "/parkfuse",
        {"--script", "-", "--data-dir", data.Path().string(), "--no-backend", "--seed", "1", "--clock",
         "2026-12-24T10:00:00"},
        script, true);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    // Only objects with an "ok" field are kept, so other output cannot shift the reply indexes.
    std::vector<json> replies;
    for (const auto& line : testing_support::DriverReplies(result.out))
        if (line.is_object() && line.contains("ok"))
            replies.push_back(line);
    ASSERT_EQ(replies.size(), 5u) << result.out;
    EXPECT_TRUE(replies[0].at("ok")) << replies[0];
    // The clock ran with the loading's game time, then jumped an hour.
    EXPECT_EQ(replies[1].at("now").get<std::string>().rfind("2026-12-24T11:00:0", 0), 0u) << replies[1];
    EXPECT_TRUE(replies[2].at("exists")) << replies[2];
    EXPECT_TRUE(replies[2].at("visible")) << replies[2];
    EXPECT_EQ(replies[3].at("error"), "unknown command: nope");
    EXPECT_TRUE(replies[4].at("ok"));
    EXPECT_EQ(result.out.find("ALSA lib"), std::string::npos) << result.out;
}

// The device clock runs with game time through frames and waits, and the clock command still jumps.
TEST(DriverRoundTripTest, DeviceClockMovesWithGameTime)
{
    testing_support::AssetFolder assets;
    assets.Write("Scenes/Tiny.json", R"({"roots": [{"name": "Canvas"}]})");
    testing_support::TempFolder data;
    // Advancing by 0 reads the clock without moving it; replies 0, 2, 4 and 7 are such readings.
    const std::string script = R"({"cmd":"clock","advance":0}
{"cmd":"frames","n":60}
{"cmd":"clock","advance":0}
{"cmd":"wait","seconds":89}
{"cmd":"clock","advance":0}
{"cmd":"clock","set":"2027-01-01T23:59:58"}
{"cmd":"wait","seconds":3}
{"cmd":"clock","advance":0}
{"cmd":"quit"}
)";
    const auto result = testing_support::RunProcess(
        PARKFUSE_BIN_DIR "/parkfuse",
        {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--assets", assets.Root().string(),
         "--scene", "Tiny", "--clock", "2026-12-24T10:00:00", "--dt", "0.25", "--seed", "7"},
        script);
    ASSERT_EQ(result.exitCode, 0);
    const auto lines = testing_support::DriverReplies(result.out);
    ASSERT_EQ(lines.size(), 9u) << result.out;
    EXPECT_EQ(lines[0].at("now"), "2026-12-24T10:00:00") << "no frame has run yet";
    EXPECT_EQ(lines[2].at("now"), "2026-12-24T10:00:15") << "60 frames of 0.25 s";
    // 15 s from the frames plus the 89 s wait make 104 s, or 1:44 after the start.
    EXPECT_EQ(lines[4].at("now"), "2026-12-24T10:01:44");
    EXPECT_EQ(lines[5].at("now"), "2027-01-01T23:59:58");
    EXPECT_EQ(lines[7].at("now"), "2027-01-02T00:00:01") << "a wait carries the clock across midnight";
}

TEST(DriverRoundTripTest, EndOfInputEndsTheRunCleanly)
{
    testing_support::TempFolder data;
    const auto result = testing_support::RunProcess(
        PARKFUSE_BIN_DIR "/parkfuse", {"--headless", "--script", "-", "--data-dir", data.Path().string()},
        "{\"cmd\":\"frames\",\"n\":1}\n");
    EXPECT_EQ(result.exitCode, 0);
    // The script has no quit, and the end of input adds no reply of its own: one command, one
    // line.
    ASSERT_EQ(testing_support::DriverReplies(result.out).size(), 1u);
    EXPECT_EQ(testing_support::DriverReplies(result.out)[0].at("ok"), true);
}

} // namespace
