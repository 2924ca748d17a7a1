#include "e2e/PlayedGame.h"

#include "engine/app/WallClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dialog_testing::json;
using dialog_testing::PlayedGame;

std::string Row(int index, const std::string& path)
{
    return "**/workList/Content/WorkItem" + std::to_string(index) + "/" + path;
}

} // namespace

// A five-minute shift: started from its row, counted down on the device clock (the dialog
// refreshes itself), collectable at its end, and every row free again afterwards; a restart in
// between keeps the shift running. The tutorial leaves the player at level 2.
TEST(WorkDialogTest, AFiveMinuteShiftRunsOnTheClockAndIsCollectedAtItsEnd)
{
    testing_support::TempFolder data;
    std::string started;   // the shift's start: the device clock runs with the game
    {
        PlayedGame game(data, "2026-12-24T10:00:00");
        game.ToMain();
        game.PassTutorial();
        game.Tap("**/ToggleWork");
        game.Frames(2);
        EXPECT_FALSE(game.Visible("**/Banner/working"));
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(game.Text(Row(i, "buttonWork/state")), "Work") << i;
            EXPECT_TRUE(game.Interactable(Row(i, "buttonWork"))) << i;
        }
        EXPECT_EQ(game.Text(Row(0, "textDuration")), "5 minutes");
        EXPECT_EQ(game.Text(Row(0, "Reward/reward")), "+1.8K") << "900 at level 2's work scale of 2";

        game.Tap(Row(0, "buttonWork"));
        game.Frames(2);
        EXPECT_EQ(game.State().at("work").at("id"), 2001);
        EXPECT_TRUE(game.Visible("**/Banner/working"));
        EXPECT_EQ(game.Text("**/working/textState"), "Car Wash...");
        EXPECT_EQ(game.Text("**/working/textRest"), "00:05:00");
        EXPECT_EQ(game.Text(Row(0, "buttonWork/state")), "Working");
        EXPECT_FALSE(game.Interactable(Row(1, "buttonWork"))) << "one shift at a time";

        started = game.State().at("work").at("record").get<std::string>();
        game.Do({{"cmd", "clock"}, {"advance", 61}});
        game.Wait(0.6);
        const std::string rest = game.Text("**/working/textRest");
        EXPECT_TRUE(rest == "00:03:58" || rest == "00:03:59") << rest << ": 61.6 s of the 300 have passed";
        EXPECT_EQ(game.Quit(), 0);
    }
    const auto start = engine::ParseLocalDateTime(started);
    ASSERT_TRUE(start) << started;
    PlayedGame game(data, engine::FormatLocalDateTime(*start + std::chrono::minutes(4)));
    game.ToMain();
    game.Tap("**/ToggleWork");
    game.Frames(2);
    const std::string rest = game.Text("**/working/textRest");
    // Four minutes after its start, less the seconds this start has run.
    EXPECT_TRUE(rest >= "00:00:50" && rest <= "00:01:00") << rest << ": the shift ran on while the game was closed";
    // A tap on another row while a shift runs changes nothing of the shift.
    game.Tap(Row(3, "desc"));
    EXPECT_EQ(game.State().at("work").at("id"), 2001);
    EXPECT_EQ(game.Text("**/working/textState"), "Car Wash...");
    game.Do({{"cmd", "clock"}, {"advance", 60}});
    game.Wait(0.6);
    EXPECT_EQ(game.Text("**/working/textState"), "Ready to collect");
    EXPECT_EQ(game.Text("**/working/textRest"), "00:00:00");
    EXPECT_EQ(game.Text(Row(0, "buttonWork/state")), "Receive");

    const double coins = game.State().at("coins").get<double>();
    game.Tap(Row(0, "buttonWork"));
    game.Frames(2);
    const json state = game.State(); // paid at once; its reward dialog waits 2 s to be closed
    game.DismissReward();
    EXPECT_EQ(state.at("work").at("id"), -1);
    // Besides the shift, the tutorial's car on the track pays 28.5 a second, at most once here.
    EXPECT_GE(state.at("coins").get<double>(), coins + 1800);
    EXPECT_LE(state.at("coins").get<double>(), coins + 1800 + 28.5);
    EXPECT_FALSE(game.Visible("**/Banner/working"));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(game.Text(Row(i, "buttonWork/state")), "Work") << i;
        EXPECT_TRUE(game.Interactable(Row(i, "buttonWork"))) << i;
    }
    EXPECT_EQ(game.Quit(), 0);
}
