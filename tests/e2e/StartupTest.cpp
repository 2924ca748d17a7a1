#include "support/AssetFolder.h"
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


namespace {

using nlohmann::json;

// Starts the real game headless on the shipped assets (plus `overlay`, searched first) and asks
// for the state after each of `frames` single frames.
std::vector<json> StateEachFrame(int frames, const testing_support::AssetFolder* overlay = nullptr)
{
    std::string script = "{\"cmd\":\"state\"}\n";
    for (int i = 0; i < frames; ++i)
        script += "{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"state\"}\n";
    script += "{\"cmd\":\"quit\"}\n";
    testing_support::TempFolder data;
    std::vector<std::string> args = {"--headless", "--script", "-", "--data-dir", data.Path().string()};
    if (overlay != nullptr) {
        args.push_back("--assets");
        args.push_back(overlay->Root().string() + ":" + PARKFUSE_SOURCE_DIR "/assets");
    }
    const auto result = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse", args, script);
    EXPECT_EQ(result.exitCode, 0);
    std::vector<json> states;
    for (const auto& reply : testing_support::DriverReplies(result.out))
        if (reply.is_object() && reply.contains("scene"))
            states.push_back(reply);
    EXPECT_EQ(states.size(), static_cast<std::size_t>(frames + 1)) << result.out;
    return states;
}

} // namespace

TEST(StartupTest, TheLoadingSceneClimbsToMainInHundredthsAFrame)
{
    const auto states = StateEachFrame(130);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0].at("scene"), "Loading");
    const json& backend = states[0].at("backend");
    EXPECT_EQ(backend.at("versionResult"), -1);
    EXPECT_EQ(backend.at("loginCertify"), false);
    EXPECT_TRUE(backend.contains("entrySwitch") && backend.contains("userId") && backend.contains("currencyAmount"));

    double last = 0;
    std::size_t mainAt = 0;
    int steps = 0;
    for (std::size_t i = 1; i < states.size(); ++i) {
        if (states[i].at("scene") == "Main") {
            mainAt = i;
            break;
        }
        const double progress = states[i].at("loading").at("progress");
        const double step = progress - last;
        EXPECT_GE(step, -1e-6) << "frame " << i;
        EXPECT_LE(step, 0.01 + 1e-4) << "frame " << i;
        steps += step > 0.005;
        last = progress;
    }
    EXPECT_NEAR(last, 1.0, 1e-6);
    EXPECT_GE(steps, 100) << "every step is a hundredth";
    EXPECT_GT(mainAt, 100u);
    EXPECT_EQ(states.back().at("scene"), "Main");
}

TEST(StartupTest, TestModeWaitsWithTheStartButtonShown)
{
    testing_support::AssetFolder overlay;
    overlay.Write("Data/GameConfig.json", R"({"_isTest": true})");
    const auto states = StateEachFrame(40, &overlay);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().at("scene"), "Loading");
    EXPECT_EQ(states.back().at("loading").at("initCompleted"), false);
    EXPECT_EQ(states.back().at("loading").at("progress"), 0.0);
}
