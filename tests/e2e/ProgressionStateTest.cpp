/*
 * Plays the headless game by script and checks the progression fields of its state replies. Each
 * run turns JSON commands into one line apiece, feeds them to the process on standard input and
 * keeps just the replies that carry a scene. The first test compares a state taken before any
 * frame has run with one taken in Main. The second plays two runs on one data folder, so the
 * second run starts from what the first one saved, under a later device clock.
 */
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// One run of the real game on the shipped assets and the data folder `data`, its device clock
// starting at `clock`: the driver lines of `commands`, then quit. The state replies, in order.
std::vector<json> StatesOfRun(const testing_support::TempFolder& data, const std::string& clock,
                              const std::vector<json>& commands)
{
    std::string script;
    for (const auto& command : commands)
        script += command.dump() + "\n";
    // Without the quit line the script would leave the end of the run to the closing of its input.
    script += "{\"cmd\":\"quit\"}\n";
    const auto result = testing_support::RunProcess(PARKFUSE_BIN_DIR "/parkfuse",
        {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--no-backend", "--seed", "5", "--clock",
         clock},
        script);
    // EXPECT and not ASSERT, since ASSERT returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_EQ(result.exitCode, 0);
    std::vector<json> states;
    for (const auto& reply : testing_support::DriverReplies(result.out)) {
        EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
        // Taps, drags and frames answer without a scene, so an index into the result counts state
        // commands and not script lines.
        if (reply.contains("scene"))
            states.push_back(reply);
    }
    return states;
}

const json kState = {{"cmd", "state"}};
// Loading climbs by at most a hundredth a frame and so takes over 100 frames; 170 leaves room for
// the scene change.
const json kToMain = {{"cmd", "frames"}, {"n", 170}};
const json kBuy = {{"cmd", "tap"}, {"node", "**/buttonBuy"}};

json Drag(int from, int to)
{
    return {{"cmd", "drag"}, {"from", "**/Place" + std::to_string(from)}, {"to", "**/Place" + std::to_string(to)}, {"frames", 6}};
}

} // namespace

TEST(ProgressionStateTest, AFreshInstallShowsTheWheelWorkMissionsAndAssistantsOnceLoaded)
{
    testing_support::TempFolder data;
    const auto states = StatesOfRun(data, "2026-12-24T10:00:00", {kState, kToMain, kState});
    ASSERT_EQ(states.size(), 2u);

    const json& loading = states[0];
    EXPECT_EQ(loading.at("scene"), "Loading");
    // The fields must be present and null while loading: at() throws on a missing key, so leaving
    // one out fails the test as well.
    for (const char* field : {"luckyTimes", "work", "signTimes", "todayRecord", "flowers", "assistantTag"})
        EXPECT_TRUE(loading.at(field).is_null()) << field;

    const json& state = states[1];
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

TEST(ProgressionStateTest, MergesToLevelThreeUnlockLilyAndTheNextDayStartsTheCountsAgain)
{
    testing_support::TempFolder data;
    // Four level-1 cars, two merges to level 2, one to level 3: Lily's level. The tutorial first
    // has the first level-2 car driven onto the track; it comes off again.
    const json toTrack = {{"cmd", "drag"}, {"from", "**/Place1"}, {"to", "**/Track"}, {"frames", 6}};
    const json offTrack = {{"cmd", "tap"}, {"node", "**/cancelButton"}};
    // The first level-up's reward dialog closed by its button once that shows.
    const json kCloseReward[] = {{{"cmd", "until"}, {"node", "**/RewardDialog"}, {"visible", true}, {"timeout", 3}},
                                 {{"cmd", "wait"}, {"seconds", 2.1}},
                                 {{"cmd", "tap"}, {"node", "**/RewardDialog/Frame/buttonClose"}}};
    // Place numbers start at 0. The first merge leaves its car on Place1, so the next two
    // purchases fill Place0 and Place2. Drag(0, 2) makes a second level-2 car and Drag(2, 1) joins
    // both into level 3. At most three places are taken at once, hence todayMaxFill 3.
    const auto day1 = StatesOfRun(data, "2026-12-24T10:00:00",
        {kToMain, kBuy, kBuy, Drag(0, 1), toTrack, offTrack, kCloseReward[0], kCloseReward[1], kCloseReward[2], kBuy, kBuy,
         Drag(0, 2), Drag(2, 1), kState});
    ASSERT_EQ(day1.size(), 1u);
    const json& played = day1[0];
    // The later checks rest on this merge chain, so the test stops here if a drag missed.
    ASSERT_EQ(played.at("level"), 3) << played.dump();
    EXPECT_EQ(played.at("todayRecord"), json::parse(R"({"2":2,"3":3,"7":4})")) << "level-ups, merges, purchases";
    EXPECT_EQ(played.at("todayMaxFill"), 3);
    EXPECT_EQ(played.at("assistantTag"), json::array({1}));
    ASSERT_TRUE(played.at("skillRecord").contains("5001")) << played.at("skillRecord").dump();
    const json unlockedAt = played.at("skillRecord").at("5001");

    // The same folder 23 hours later: less than a full day has passed, but the date has changed,
    // and that has to be enough to clear the day's counts.
    const auto day2 = StatesOfRun(data, "2026-12-25T09:00:00", {kToMain, kState});
    ASSERT_EQ(day2.size(), 1u);
    const json& next = day2[0];
    EXPECT_EQ(next.at("todayRecord"), json::object());
    EXPECT_EQ(next.at("todayMaxFill"), 1) << "the one car now on the board";
    EXPECT_EQ(next.at("skillRecord").at("5001"), unlockedAt) << "unlocks stay";
    EXPECT_EQ(next.at("assistantTag"), json::array()) << "red tags belong to the run that unlocked";
    EXPECT_EQ(next.at("luckyTimes"), 0);
}
