/*
 * The shipped JSON reaches GameTables in two ways: Load reads a folder, and Parse asks a callback
 * for a table by name. ParseEdited uses the callback to spoil one table in memory and returns the
 * error text, in which the fault cases look for a phrase. The folder tests load the shipped data,
 * then a temporary copy with an empty config, then that copy with one file gone.
 */
#include "server/rules/GameTables.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace parkfuse::server::test {
namespace {

using nlohmann::json;

const char* kTables[] = {"LevelData", "AwardsData", "LotteryData", "WorkData", "TaskData", "CheckinData",
    "AssistantData", "GameConfig"};

// Parses the file anew on each call, so an edit to the result cannot leak into another case. An
// absent file makes json::parse throw.
json Shipped(const std::string& name)
{
    std::ifstream file(std::string(PARKFUSE_SOURCE_DIR "/assets/Data/") + name + ".json");
    return json::parse(file);
}

// The shipped tables, one of them changed by `edit`, read whole; the error, or none.
std::optional<std::string> ParseEdited(const std::string& table, const std::function<void(json&)>& edit)
{
    try {
        GameTables::Parse([&](const std::string& name) {
            json asset = Shipped(name);
            // The other tables pass through unchanged, so an error can come only from the edit.
            if (name == table) {
                edit(asset);
            }
            return asset;
        });
    } catch (const TablesError& error) {
        return error.what();
    }
    return std::nullopt;
}

TEST(GameTablesTest, TheShippedTablesReadWholeFromTheGamesFolder)
{
    const GameTables tables = GameTables::Load(PARKFUSE_SOURCE_DIR "/assets/Data");
    const json config = Shipped("GameConfig");
    // Expected sizes come from the same JSON, so rows may be added without touching this test. The
    // check-ins are the exception: there must be seven.
    EXPECT_EQ(tables.levels.size(), Shipped("LevelData")["_LevelProperties"].size());
    EXPECT_EQ(tables.boxes.size(), Shipped("AwardsData")["_AwardsProperties"].size());
    EXPECT_EQ(tables.tasks.size(), Shipped("TaskData")["_TaskProperties"].size());
    EXPECT_EQ(tables.checkins.size(), 7u);
    EXPECT_EQ(tables.firstBoxInterval, config["FirstRandomBoxInterval"].get<int>());
    EXPECT_EQ(tables.boxInterval, config["RandomBoxInterval"].get<int>());
    EXPECT_EQ(tables.totalLuckyTimes, config["TotalLuckyTimes"].get<int>());
    EXPECT_EQ(tables.workScale.size(), config["WorkRewardScale"].size());
    // Held in a variable because level2 refers into it; a reference into a temporary would dangle
    // after its statement.
    const json levels = Shipped("LevelData");
    const json& level2 = levels["_LevelProperties"][1];
    EXPECT_EQ(tables.levels[1].level, level2["level"].get<int>());
    EXPECT_DOUBLE_EQ(tables.levels[1].upgradeReward, level2["upgradeReward"].get<double>());
}

TEST(GameTablesTest, AFaultInATableIsNamedAndNothingIsGuessed)
{
    struct Case {
        const char* table;
        std::function<void(json&)> edit;
        const char* named;
    };
    // Row numbers in the messages count from 0, so "[3]" is the fourth row. Some edits break a
    // type, such as 1.5 for a whole number, others a range, such as a duration of 0, and others
    // uniqueness, such as a repeated id.
    const std::vector<Case> cases = {
        {"LevelData", [](json& t) { t.erase("_LevelProperties"); }, "LevelData: \"_LevelProperties\" must be a list"},
        {"LevelData", [](json& t) { t["_LevelProperties"][3]["upgradeReward"] = -5; },
            "LevelData._LevelProperties[3]: \"upgradeReward\" must not be negative"},
        {"LevelData", [](json& t) { t["_LevelProperties"][2]["level"] = 2; }, "level 2 listed twice"},
        {"AwardsData", [](json& t) { t["_AwardsProperties"][0]["awardsValue"] = "100"; },
            "AwardsData._AwardsProperties[0]: \"awardsValue\" must be a number"},
        {"TaskData", [](json& t) { t["_TaskProperties"][1]["taskType"] = 1.5; }, "\"taskType\" must be a whole number"},
        {"WorkData", [](json& t) { t["_WorkProperties"][0]["duration"] = 0; }, "\"duration\" must be positive"},
        {"CheckinData", [](json& t) { t["_CheckinProperties"][6] = 7; }, "_CheckinProperties[6]: must be an object"},
        {"AssistantData", [](json& t) { t["rewards"][1]["id"] = t["rewards"][0]["id"]; }, "listed twice"},
        {"GameConfig", [](json& t) { t["RandomBoxInterval"] = 0; }, "\"RandomBoxInterval\" must be a whole number of at least 1"},
        {"GameConfig", [](json& t) { t["WorkRewardScale"][0].erase("value"); }, "\"value\" must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const auto error = ParseEdited(c.table, c.edit);
        // Must stop the test when no error came back, since the next line dereferences it.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.named), std::string::npos) << *error;
    }
}

TEST(GameTablesTest, AMissingFileNamesFolderAndFileAndTheConfigDefaultsToTheGamesInitialValues)
{
    testing_support::TempFolder folder;
    for (const char* name : kTables) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Load reads it.
        std::ofstream(folder.Path() / (std::string(name) + ".json")) << Shipped(name).dump();
    }
    // Opening the file again truncates the copy just written, leaving an object with no keys, so
    // the values below cannot come from the file.
    std::ofstream(folder.Path() / "GameConfig.json") << "{}";
    const GameTables tables = GameTables::Load(folder.Path());
    EXPECT_EQ(tables.firstBoxInterval, 60);
    EXPECT_EQ(tables.boxInterval, 900);
    EXPECT_EQ(tables.totalLuckyTimes, 10);
    // The size is asserted first because the next lines index the list.
    ASSERT_EQ(tables.lotteryScale.size(), 5u);
    EXPECT_EQ(tables.lotteryScale[1].key, 12);
    EXPECT_EQ(tables.lotteryScale[1].value, 10);

    // The same folder loaded a moment ago, so the removed file is the only difference.
    std::filesystem::remove(folder.Path() / "TaskData.json");
    try {
        GameTables::Load(folder.Path());
        ADD_FAILURE() << "read without its TaskData";
    } catch (const TablesError& error) {
        EXPECT_NE(std::string(error.what()).find(folder.Path().string()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("TaskData.json cannot be read"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace parkfuse::server::test
