/*
 * Runs the real program headless with a script of JSON lines and checks the replies it prints.
 * Play wraps a test's commands between the loading frames and a quit, so a test builds one string,
 * runs it to the end and then picks out replies by position. Runs that share a temporary folder
 * share progress, which is how the offline and kill tests look at a restart. The seed and the
 * start clock are fixed, so amounts can be worked out beforehand, with some room for the second at
 * which a payout falls.
 */
#include "support/ChildProcess.h"
#include "support/DriverReplies.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

const std::string kProgram = PARKFUSE_BIN_DIR "/parkfuse";

// The seed is the same for every run, while the clock is passed in so that a second run on the
// same folder can start later.
std::vector<std::string> Args(const testing_support::TempFolder& data, const std::string& clock)
{
    return {"--headless", "--script", "-", "--data-dir", data.Path().string(), "--no-backend", "--seed", "3",
            "--clock", clock};
}

// Driver lines: through the loading screen to Main and the board's start, then `script`.
std::string ToMain(const std::string& script) { return "{\"cmd\":\"frames\",\"n\":170}\n" + script; }

// Each command is one line ending in a newline and gets one reply. Reply 0 belongs to the loading
// frames that ToMain puts first, so the first command of a script is answered by replies[1] and
// the quit by the last reply. Adding or removing a command shifts the indexes used in the tests.
const std::string kState = "{\"cmd\":\"state\"}\n";
const std::string kBuy = "{\"cmd\":\"tap\",\"node\":\"**/buttonBuy\"}\n";

std::string Drag(const std::string& from, const std::string& to)
{
    return "{\"cmd\":\"drag\",\"from\":\"**/" + from + "\",\"to\":\"**/" + to + "\",\"frames\":6}\n";
}

// The replies of a whole run that ends with "quit"; every one must be ok.
std::vector<json> Play(const testing_support::TempFolder& data, const std::string& script,
                       const std::string& clock = "2026-12-24T10:00:00")
{
    // A failed check here does not stop the test, so callers assert the number of replies before
    // they index into them.
    const auto result = testing_support::RunProcess(kProgram, Args(data, clock), ToMain(script) + "{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(result.exitCode, 0);
    auto replies = testing_support::DriverReplies(result.out);
    for (const auto& reply : replies)
        EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
    return replies;
}

// The comparison covers the whole object, so a field more or less in the game's reply fails it.
// The order of the fields does not matter, but the order of the cars in the array does: ascending
// by index. The effective flag marks a car that is on the track.
json Occupant(int index, int id, bool effective = false)
{
    return {{"index", index}, {"placeType", 1}, {"id", id}, {"effective", effective}};
}

} // namespace

TEST(BoardPlayTest, CarsAreBoughtMergedAndSentOntoTheTrackThroughTheDriver)
{
    testing_support::TempFolder data;
    // The tutorial's order: two cars, their merge, the merged car onto the track; then buying is free.
    const auto replies = Play(data, kState + kBuy + kBuy + Drag("Place0", "Place1") + Drag("Place1", "Track") + kBuy +
                                        kState + "{\"cmd\":\"wait\",\"seconds\":3}\n" + kState);
    // Loading, state, two buys, two drags, a buy, state, wait, state and quit make 11, with the
    // states at 1, 7 and 9.
    ASSERT_EQ(replies.size(), 11u);
    const json& fresh = replies[1];
    EXPECT_EQ(fresh.at("scene"), "Main");
    EXPECT_EQ(fresh.at("coins"), 2000.0) << "the shipped DefaultCoinAmount";
    EXPECT_EQ(fresh.at("level"), 1);
    EXPECT_EQ(fresh.at("board"), json::array());
    EXPECT_EQ(fresh.at("guidePassed"), false);

    const json& played = replies[7];
    // The merged car keeps place 1 while it drives, so the third car bought goes to the free place
    // 0.
    EXPECT_EQ(played.at("board"), json::array({Occupant(0, 1), Occupant(1, 2, true)}));
    EXPECT_EQ(played.at("level"), 2);
    EXPECT_EQ(played.at("diamonds"), 500.0) << "level 2's upgradeReward";
    EXPECT_EQ(played.at("guidePassed"), true);
    // Each purchase raises the price by 7 percent: 100 + 107 + 114.49 = 321.49, which leaves
    // 1678.51 before earnings.
    EXPECT_NEAR(played.at("coins").get<double>(), 2000 - 100 * (1 + 1.07 + 1.07 * 1.07), 60) << "less a second of earnings";

    // Level 1 earns 10 a second, a level-2 car on the track 28.5.
    const double earned = replies[9].at("coins").get<double>() - played.at("coins").get<double>();
    // 10 + 28.5 is 38.5 a second, so three seconds give 115.5. The tolerance of 39 lets one payout
    // more or less fall inside the wait.
    EXPECT_NEAR(earned, 3 * 38.5, 39);
    // Earnings come in whole payouts, so the remainder must be zero. The tiny amount added keeps a
    // sum that rounding left just under a multiple from showing a remainder of nearly 38.5.
    EXPECT_NEAR(std::fmod(earned + 1e-6, 38.5), 0.0, 1e-5);
}

TEST(BoardPlayTest, TwoCarsLeftTenHoursEarnTheCappedOfflineAmount)
{
    testing_support::TempFolder data;
    // The first run exists to leave two cars and a stored time behind; its replies are checked
    // inside Play and then dropped.
    Play(data, kBuy + kBuy + "{\"cmd\":\"wait\",\"seconds\":6}\n");
    const auto replies = Play(data, kState, "2026-12-24T20:00:00");
    ASSERT_EQ(replies.size(), 3u);
    const json& state = replies[1];
    // The cap counts 14400 of the 36000 seconds away: 20 * 14400 = 288000, and 0.3 of that is
    // 86400. The factor is a float widened to double, a hair above 0.3, and the cast cuts off the
    // fraction this leaves.
    EXPECT_EQ(state.at("board").size(), 2u);
    // Two level-1 cars earn 20 a second: 0.3 of four hours of that.
    EXPECT_EQ(state.at("offlineEarn"), static_cast<std::int64_t>(static_cast<double>(0.3f) * (20.0 * 14400)));
}

TEST(BoardPlayTest, AGameKilledRightAfterAMergeRestartsWithTheMergedBoard)
{
    testing_support::TempFolder data;
    // No frame runs between the merge and the kill: the driver waits for the next line.
    const std::string script = ToMain(kBuy + kBuy + Drag("Place0", "Place1") + kState);
    // The process is killed once its fifth reply is out. The script has no quit, so what the next
    // run finds was stored by the merge itself and not by an orderly exit.
    const auto killed = testing_support::RunProcessKilledAfter(kProgram, Args(data, "2026-12-24T10:00:00"), script, 5);
    EXPECT_EQ(killed.exitCode, -1) << "killed, no quit sequence";
    const auto lines = testing_support::DriverReplies(killed.out);
    ASSERT_EQ(lines.size(), 5u);
    const json& before = lines[4];
    EXPECT_EQ(before.at("board"), json::array({Occupant(1, 2)}));

    const auto replies = Play(data, kState, "2026-12-24T10:01:00");
    ASSERT_EQ(replies.size(), 3u);
    const json& state = replies[1];
    EXPECT_EQ(state.at("board"), json::array({Occupant(1, 2)}));
    EXPECT_EQ(state.at("level"), 2);
    EXPECT_EQ(state.at("diamonds"), 500.0);
    // The level-2 car pays 19 a second from the moment the board loads, behind the loading bar.
    const double earned = state.at("coins").get<double>() - before.at("coins").get<double>();
    // At most three payouts, 57 coins. The minute between the two clocks is not added to the coins
    // by itself: 0.3 of 60 seconds at 19 would be 342.
    EXPECT_LE(earned, 3 * 19.0);
    EXPECT_NEAR(std::fmod(earned + 1e-6, 19.0), 0.0, 1e-5);
}

TEST(BoardPlayTest, AFreshInstallIsWalkedThroughTheTutorialStepByStep)
{
    testing_support::TempFolder data;
    const auto shot = [&](const std::string& name) {
        return "{\"cmd\":\"screenshot\",\"path\":\"" + (data.Path() / (name + ".png")).string() + "\"}\n";
    };
    const auto replies = Play(data, kState + shot("step1") + kBuy + kState + kBuy + "{\"cmd\":\"frames\",\"n\":3}\n" + kState +
                                        shot("step2") + Drag("Place0", "recycleArea") + Drag("Place0", "Place1") +
                                        "{\"cmd\":\"frames\",\"n\":3}\n" + kState + shot("step3") + Drag("Place1", "Track") +
                                        "{\"cmd\":\"frames\",\"n\":3}\n" + kState);
    ASSERT_EQ(replies.size(), 18u);
    // Pairs of reply index and expected step. The step stays 1 after the first car, since two are
    // needed for the merge, and is 0 once the tutorial is over.
    const std::vector<std::pair<std::size_t, int>> steps = {{1, 1}, {4, 1}, {7, 2}, {12, 3}, {16, 0}};
    for (const auto& [reply, step] : steps)
        EXPECT_EQ(replies[reply].at("guideStep"), step) << reply;
    EXPECT_EQ(replies[7].at("board").size(), 2u);
    EXPECT_EQ(replies[12].at("board"), json::array({Occupant(1, 2)})) << "the recycle area refused the car during the merge step";
    const json& done = replies[16];
    EXPECT_EQ(done.at("guidePassed"), true);
    EXPECT_EQ(done.at("board"), json::array({Occupant(1, 2, true)}));
    // The entry is the place of the car, 1, not its level, which is 2.
    EXPECT_EQ(done.at("runningCars"), json::array({1}));
    for (const char* name : {"step1", "step2", "step3"})
        EXPECT_GT(std::filesystem::file_size(data.Path() / (std::string(name) + ".png")), 10000u) << name;
}

TEST(BoardPlayTest, DropsSellSwapAndReturnCarsAfterTheTutorial)
{
    testing_support::TempFolder data;
    // The level-up's reward dialog closed by its button once that shows.
    const std::string tutorial = kBuy + kBuy + Drag("Place0", "Place1") + Drag("Place1", "Track") +
                                 "{\"cmd\":\"until\",\"node\":\"**/RewardDialog\",\"visible\":true,\"timeout\":3}\n"
                                 "{\"cmd\":\"wait\",\"seconds\":2.1}\n"
                                 "{\"cmd\":\"tap\",\"node\":\"**/RewardDialog/Frame/buttonClose\"}\n";
    const auto replies = Play(data, tutorial + kBuy + kBuy + kBuy + kState + Drag("Place0", "Place1") + kState +
                                        Drag("Place2", "recycleArea") + kState +
                                        "{\"cmd\":\"tap\",\"node\":\"**/cancelButton\"}\n" + Drag("Place0", "Place1") + kState);
    ASSERT_EQ(replies.size(), 20u);
    // Place 1 still belongs to the car on the track, so the three new cars fill places 0, 2 and 3.
    EXPECT_EQ(replies[11].at("board"), json::array({Occupant(0, 1), Occupant(1, 2, true), Occupant(2, 1), Occupant(3, 1)}));
    EXPECT_EQ(replies[13].at("board"), replies[11].at("board")) << "a car dropped on a car on the track goes back";
    EXPECT_EQ(replies[15].at("board"), json::array({Occupant(0, 1), Occupant(1, 2, true), Occupant(3, 1)}));
    // Sold for level 1's recyclePrice, give or take a payout of the board.
    const double gained = replies[15].at("coins").get<double>() - replies[13].at("coins").get<double>();
    EXPECT_GE(gained, 50.0);
    // After the sale a payout is 28.5 for the car on the track plus 10 for each of the two others,
    // 48.5. One such payout may fall between the two states.
    EXPECT_LT(gained, 50.0 + 48.5 + 1);
    // The same drag as the refused one above: with the car called back from the track, two cars of
    // different levels trade places.
    EXPECT_EQ(replies[18].at("board"), json::array({Occupant(0, 2), Occupant(1, 1), Occupant(3, 1)})) << "swapped";
    EXPECT_EQ(replies[18].at("runningCars"), json::array());
}
