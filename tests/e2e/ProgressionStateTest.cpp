#include "support/ChildProcess.h"
#include "support/DriverReplies.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

// The real game on the shipped assets: the wheel, work, missions and assistants load with the
// start-up and show in the driver's state, null before they are loaded.
TEST(ProgressionStateTest, AFreshInstallShowsTheWheelWorkMissionsAndAssistantsOnceLoaded)
{
    testing_support::TempFolder data;
    const std::string script = "{\"cmd\":\"state\"}\n{\"cmd\":\"frames\",\"n\":130}\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n";
    const auto result = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse",
        {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--no-backend", "--clock",
         "2026-12-24T10:00:00"},
        script);
    ASSERT_EQ(result.exitCode, 0);
    const auto replies = testing_support::DriverReplies(result.out);
    ASSERT_EQ(replies.size(), 4u) << result.out;

    const json& loading = replies[0];
    EXPECT_EQ(loading.at("scene"), "Loading");
    for (const char* field : {"luckyTimes", "work", "signTimes", "todayRecord", "flowers", "assistantTag"})
        EXPECT_TRUE(loading.at(field).is_null()) << field;

    const json& state = replies[2];
    ASSERT_EQ(state.at("scene"), "Main") << state.dump();
    EXPECT_EQ(state.at("luckyTimes"), 0);
    EXPECT_EQ(state.at("work"), json::parse(R"({"id":-1,"record":""})"));
    EXPECT_EQ(state.at("signTimes"), 0);
    EXPECT_EQ(state.at("signedToday"), false);
    EXPECT_EQ(state.at("missionTimes"), 0);
    EXPECT_EQ(state.at("todayRecord"), json::object());
    EXPECT_EQ(state.at("receivedRecords"), json::array());
    EXPECT_EQ(state.at("todayMaxFill"), 0);
    EXPECT_EQ(state.at("flowers"), 10) << "the shipped starting stock";
    EXPECT_EQ(state.at("intimacy"), json::object());
    EXPECT_EQ(state.at("skins"), json::object());
    EXPECT_EQ(state.at("skillRecord"), json::object());
    EXPECT_EQ(state.at("assistantRecord"), json::array());
    EXPECT_EQ(state.at("assistantTag"), json::array());
}
