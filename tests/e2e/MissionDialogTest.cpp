#include "e2e/PlayedGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dialog_testing::json;
using dialog_testing::PlayedGame;

// The strip as the player sees it: per tile "t" (ticked), "L" (lit) or "." (open).
std::string Strip(PlayedGame& game)
{
    std::string look;
    for (int i = 0; i < 7; ++i) {
        const auto shown = game.ActiveChildren("**/Strip/DayItem" + std::to_string(i));
        const auto has = [&](const char* name) { return std::find(shown.begin(), shown.end(), name) != shown.end(); };
        look += has("tick") ? 't' : has("lightEffect") ? 'L' : '.';
    }
    return look;
}

// The bar's fill as a share of its track.
float Bar(PlayedGame& game)
{
    return game.Width("**/Strip/progress/Fill") / game.Width("**/Strip/progress/Track");
}

const char* kDays[] = {"2026-12-24", "2026-12-25", "2026-12-26", "2026-12-27",
                       "2026-12-28", "2026-12-29", "2026-12-30", "2026-12-31"};

} // namespace

// Seven days in a row, each a start of the game on its day: one sign-in a day through a watched
// video; after the seventh every tile is ticked and the bar full, and the eighth day starts over.
TEST(MissionDialogTest, SevenDaysOfSignInFillTheStripAndTheEighthStartsOver)
{
    testing_support::TempFolder data;
    testing_support::TempFolder shots;
    const std::vector<std::string> before = {"L......", "tL.....", "ttL....", "tttL...", "ttttL..", "tttttL.", "ttttttL", "L......"};
    const std::vector<std::string> after = {"t......", "tt.....", "ttt....", "tttt...", "ttttt..", "tttttt.", "ttttttt"};
    double diamonds = 0;
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(kDays[day]);
        PlayedGame game(data, std::string(kDays[day]) + "T10:00:00");
        game.ToMain();
        if (day == 0)
            game.PassTutorial();
        game.Tap("**/ToggleMission");
        game.Frames(2);
        EXPECT_EQ(game.Text("**/buttonSign/textSign"), "Sign");
        EXPECT_TRUE(game.Interactable("**/buttonSign"));
        EXPECT_EQ(Strip(game), before[day]);
        EXPECT_NEAR(Bar(game), day == 0 || day == 7 ? 0.f : (day - 1) / 6.f, 0.01f);
        if (day == 7)
            break;

        // A video closed early signs nothing.
        if (day == 0) {
            game.Do({{"cmd", "ads"}, {"next", "skip"}});
            game.Tap("**/buttonSign");
            game.Wait(2);
            EXPECT_EQ(game.State().at("signTimes"), 0);
            EXPECT_EQ(game.Text("**/buttonSign/textSign"), "Sign");
        }
        game.NextVideoRewards();
        game.Tap("**/buttonSign");
        game.Wait(2);
        const json state = game.State();
        EXPECT_EQ(state.at("signTimes"), day + 1);
        EXPECT_EQ(state.at("signedToday"), true);
        EXPECT_GT(state.at("diamonds").get<double>(), diamonds) << "the day's reward";
        diamonds = state.at("diamonds").get<double>();
        EXPECT_EQ(game.Text("**/buttonSign/textSign"), "Signed");
        EXPECT_FALSE(game.Interactable("**/buttonSign"));
        EXPECT_EQ(Strip(game), after[day]);
        EXPECT_NEAR(Bar(game), day == 6 ? 1.f : day / 6.f, 0.01f);
        if (day == 6)
            game.Screenshot((shots.Path() / "missions.png").string());
        EXPECT_EQ(game.Quit(), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(shots.Path() / "missions.png"));
}

// The login mission is complete on a fresh install: it sorts to the top, collects once, then
// sinks below the unfinished ones; the tab's red tag goes with it. An achievement collected
// after reaching level 3 re-sorts the achievement list the same way.
TEST(MissionDialogTest, CollectingDailyAndAchievementMissionsResortsTheLists)
{
    testing_support::TempFolder data;
    PlayedGame game(data, "2026-12-24T10:00:00");
    game.ToMain();
    game.PassTutorial();
    game.ReachLevelThree();
    ASSERT_EQ(game.State().at("level"), 3);

    game.Tap("**/ToggleMission");
    game.Frames(2);
    const auto daily = game.ActiveChildren("**/dailyList/Content");
    ASSERT_EQ(daily.size(), 16u);
    // Login (1001), three merges of ten (1002: 3 < 10) and so on: the complete ones lead.
    EXPECT_EQ(game.Text("**/dailyList/Content/MissionItem0/buttonReceive/textReceive"), "Receive");
    EXPECT_EQ(game.Text("**/dailyList/Content/MissionItem1/missionProgress/progressValue"), "3/10");
    EXPECT_EQ(game.Text("**/dailyList/Content/MissionItem1/buttonReceive/textReceive"), "Unfulfilled");
    EXPECT_EQ(daily.front(), "MissionItem0") << "the login mission";
    EXPECT_FALSE(game.Visible("**/toggleDaily/Off/tagAnchor/Red Tag")) << "the daily tab is on: its off look hides";
    EXPECT_TRUE(game.Visible("**/toggleAchievement/Off/tagAnchor/Red Tag")) << "an achievement waits";

    const double diamonds = game.State().at("diamonds").get<double>();
    game.Tap("**/dailyList/Content/MissionItem0/buttonReceive");
    game.Frames(4);
    game.DismissReward();
    json state = game.State();
    EXPECT_EQ(state.at("receivedRecords"), json::array({1001}));
    EXPECT_EQ(state.at("missionTimes"), 1);
    EXPECT_EQ(state.at("diamonds").get<double>(), diamonds + 15) << "the login mission's 15";
    EXPECT_EQ(game.Text("**/dailyList/Content/MissionItem0/buttonReceive/textReceive"), "Received");
    EXPECT_FALSE(game.Interactable("**/dailyList/Content/MissionItem0/buttonReceive"));
    const auto resorted = game.ActiveChildren("**/dailyList/Content");
    ASSERT_FALSE(resorted.empty());
    EXPECT_EQ(resorted.back(), "MissionItem0") << "received sinks to the bottom";
    EXPECT_NE(resorted.front(), "MissionItem0");

    game.Tap("**/toggleAchievement");
    game.Frames(2);
    EXPECT_FALSE(game.Visible("**/dailyList"));
    const auto achievements = game.ActiveChildren("**/achievementList/Content");
    ASSERT_EQ(achievements.size(), 18u);
    EXPECT_EQ(achievements.front(), "MissionItem0") << "car level 3 reached";
    EXPECT_EQ(game.Text("**/achievementList/Content/MissionItem1/missionProgress/progressValue"), "3/5");
    game.Tap("**/achievementList/Content/MissionItem0/buttonReceive");
    game.Frames(4);
    game.DismissReward();
    state = game.State();
    EXPECT_EQ(state.at("receivedRecords"), json::array({1001, 2001}));
    EXPECT_EQ(game.LastActiveChild("**/achievementList/Content"), "MissionItem0");
    // "Complete 10 missions" counts both collections once the dialog pops again.
    game.Tap("**/MissionDialog/Frame/buttonClose");
    game.Tap("**/ToggleMission");
    game.Frames(2);
    EXPECT_EQ(game.Text("**/achievementList/Content/MissionItem10/missionProgress/progressValue"), "2/10");
    // The daily tab is off now: its red tag shows, for "Reach a new car level" is still to collect.
    EXPECT_TRUE(game.Visible("**/toggleDaily/Off/tagAnchor/Red Tag"));
    EXPECT_EQ(game.Quit(), 0);
}
