/*
 * Checks how the headless game gets from the Loading scene to Main, in the normal start and in
 * test mode. Scripts are plain strings of JSON lines; RunGame plays one in a fresh data folder and
 * returns the replies in order. The first test looks at the state after every single frame and
 * follows the progress value, while the second picks replies by their place in the script.
 */
#include "support/AssetFolder.h"
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


namespace {

using nlohmann::json;

// Runs the real game headless on the shipped assets (plus `overlay`, searched first) through
// `script` (driver lines; "quit" is added) and returns the replies in order.
std::vector<json> RunGame(const std::string& script, const testing_support::AssetFolder* overlay = nullptr,
                      const std::vector<std::string>& extraArgs = {})
{
    // A new folder for each call, so no save carries over from one run to the next.
    testing_support::TempFolder data;
    std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.Path().string()};
    // The folders are joined by a colon in search order. Without an overlay the option is left out
    // and the game finds its assets by itself.
    if (overlay != nullptr) {
        args.push_back("--assets");
        args.push_back(overlay->Root().string() + ":" + PARKFUSE_SOURCE_DIR "/assets");
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    const auto result = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse", args, script + "{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(result.exitCode, 0);
    auto replies = testing_support::DriverReplies(result.out);
    for (const auto& reply : replies)
        EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
    return replies;
}

const std::string kState = "{\"cmd\":\"state\"}\n";

std::string Frames(int n)
{
    return "{\"cmd\":\"frames\",\"n\":" + std::to_string(n) + "}\n";
}

std::vector<json> States(const std::vector<json>& replies)
{
    std::vector<json> states;
    for (const auto& reply : replies)
        if (reply.is_object() && reply.contains("scene"))
            states.push_back(reply);
    return states;
}

} // namespace

TEST(StartupTest, TheLoadingSceneClimbsToMainInHundredthsAFrame)
{
    // Progress needs at least 100 frames; the other 30 leave room for frames without progress and
    // for the scene change.
    constexpr int frames = 130;
    std::string script = kState;
    for (int i = 0; i < frames; ++i)
        script += Frames(1) + kState;
    const auto states = States(RunGame(script));
    // One state before the first frame and one after each, so index i is the state after i frames.
    ASSERT_EQ(states.size(), static_cast<std::size_t>(frames + 1));
    EXPECT_EQ(states[0].at("scene"), "Loading");
    const json& backend = states[0].at("backend");
    EXPECT_EQ(backend.at("versionResult"), -1);
    EXPECT_EQ(backend.at("loginCertify"), false);
    EXPECT_TRUE(backend.contains("entrySwitch") && backend.contains("userId") && backend.contains("currencyAmount"));

    double last = 0;
    std::size_t mainAt = 0;
    int steps = 0;
    for (std::size_t i = 1; i < states.size(); ++i) {
        // Stops before progress is read, as that is followed only while the scene is Loading.
        if (states[i].at("scene") == "Main") {
            mainAt = i;
            break;
        }
        const double progress = states[i].at("loading").at("progress");
        const double step = progress - last;
        // Standing still is allowed and going back is not; the small margins take up rounding.
        EXPECT_GE(step, -1e-6) << "frame " << i;
        EXPECT_LE(step, 0.01 + 1e-4) << "frame " << i;
        // Adds 1 for a step above half a hundredth, so frames that stand still are not counted.
        steps += step > 0.005;
        last = progress;
    }
    // Holds the value of the last Loading frame: Main may open only once the bar is full.
    EXPECT_NEAR(last, 1.0, 1e-6);
    EXPECT_GE(steps, 100) << "every step is a hundredth";
    // Stays 0 if Main never came, so this fails then too.
    EXPECT_GT(mainAt, 100u);
    EXPECT_EQ(states.back().at("scene"), "Main");
}

TEST(StartupTest, TestModeWaitsForTheStartButtonThenOpensMain)
{
    testing_support::AssetFolder overlay;
    overlay.Write("Data/GameConfig.json", R"({"_isTest": true})");
    const std::string find = "{\"cmd\":\"find\",\"node\":\"Canvas/loadingBar\"}\n";
    const auto replies = RunGame(Frames(40) + kState + find + "{\"cmd\":\"tap\",\"text\":\"Start\"}\n" + find +
                                 Frames(150) + kState,
                             &overlay);
    // Eight replies: frames, state, find, tap, find, frames, state and quit, at 0 to 7.
    ASSERT_EQ(replies.size(), 8u);
    const json& waiting = replies[1];
    EXPECT_EQ(waiting.at("scene"), "Loading");
    EXPECT_EQ(waiting.at("loading").at("initCompleted"), false) << "nothing loads before the tap";
    EXPECT_EQ(waiting.at("loading").at("progress"), 0.0);
    EXPECT_EQ(replies[2].at("active"), false) << "the bar waits hidden";
    EXPECT_EQ(replies[4].at("active"), true) << "the tap shows the bar";
    EXPECT_EQ(replies[6].at("scene"), "Main");
}
