/*
 * Drives one game through the assistant dialog in a single run, checking both the stored state and
 * the texts on screen after each step. The steps build on each other: flowers given raise the
 * intimacy that opens the rewards, and the stock left by one part is what the next begins with. A
 * tap added or dropped early therefore shifts the later counts.
 */
#include "e2e/PlayedGame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using dialog_testing::json;
using dialog_testing::PlayedGame;

} // namespace

// Level 3 unlocks Lily; her first rewards come with flowers (5: 25 diamonds, 15: a summer dress),
// more flowers come from a video, and her skill pays 8 coins a second.
TEST(AssistantDialogTest, FlowersRewardsASkinAndASkillOfTheFirstAssistant)
{
    // Declared before the game, so the folder outlives the process that writes to it.
    testing_support::TempFolder data;
    PlayedGame game(data, "2026-12-24T10:00:00");
    game.ToMain();
    game.PassTutorial();
    game.ReachLevelThree();
    game.Wait(5.5); // the main screen enables the assistant button on its next check
    game.Tap("**/buttonAssistant");
    game.Frames(2);
    ASSERT_EQ(game.TopDialog(), "Assistant");
    EXPECT_EQ(game.State().at("assistantTag"), json::array()) << "Lily is selected, so no longer new";
    EXPECT_FALSE(game.Visible("**/headList/Content/AssistantItem0/textCondition"));
    EXPECT_EQ(game.Text("**/headList/Content/AssistantItem1/textCondition"), "Unlocks at level 7");
    EXPECT_FALSE(game.Interactable("**/headList/Content/AssistantItem1/buttonSelect"));
    EXPECT_EQ(game.Text("**/headList/Content/AssistantItem2/textCondition"), "Invitations to unlock: 1");
    EXPECT_EQ(game.Text("**/Info/textName"), "Lily");
    EXPECT_EQ(game.Text("**/Info/Stock/textAmount"), "x10");
    EXPECT_EQ(game.Text("**/intimacyList/Content/IntimacyItem0/buttonGet/textGet"), "Unlock");

    // Each tap gives one flower: five of the ten in stock raise intimacy from 0 to 5, just what
    // the first reward asks.
    for (int i = 0; i < 5; ++i)
        game.Tap("**/Info/buttonShow");
    EXPECT_EQ(game.State().at("intimacy").at("1"), 5);
    EXPECT_EQ(game.Text("**/Info/Intimacy/textIntimacy"), "5");
    EXPECT_EQ(game.Text("**/intimacyList/Content/IntimacyItem0/buttonGet/textGet"), "Get");
    EXPECT_EQ(game.Text("**/intimacyList/Content/IntimacyItem0/spriteMoney/textAmount"), "25");
    EXPECT_EQ(game.Text("**/intimacyList/Content/IntimacyItem1/buttonGet/textGet"), "Unlock") << "the dress wants 15";

    // Read just before collecting, so the check measures this reward alone and not what reaching
    // level three may have paid.
    const double diamonds = game.State().at("diamonds").get<double>();
    game.Tap("**/intimacyList/Content/IntimacyItem0/buttonGet");
    game.Frames(2);
    game.DismissReward();
    json state = game.State();
    EXPECT_EQ(state.at("assistantRecord"), json::array({6001}));
    EXPECT_EQ(state.at("diamonds").get<double>(), diamonds + 25);
    EXPECT_EQ(game.Text("**/intimacyList/Content/IntimacyItem0/buttonGet/textGet"), "Received");
    EXPECT_EQ(game.LastActiveChild("**/intimacyList/Content"), "IntimacyItem0") << "collected rows sink";

    // Five flowers left, then none: the next tap offers more for a video.
    for (int i = 0; i < 5; ++i)
        game.Tap("**/Info/buttonShow");
    EXPECT_EQ(game.State().at("flowers"), 0);
    // With no stock this tap opens the panel and gives nothing; the intimacy of 15 checked further
    // down would be off if it counted.
    game.Tap("**/Info/buttonShow");
    EXPECT_TRUE(game.Visible("**/flowerRoot"));
    game.Do({{"cmd", "key"}, {"key", "Escape"}});
    game.Frames(1);
    EXPECT_FALSE(game.Visible("**/flowerRoot")) << "the back key closes the panel first";
    EXPECT_EQ(game.TopDialog(), "Assistant");
    // The back key closed the panel without a reward, so it has to be opened again for the video.
    game.Tap("**/Info/buttonShow");
    EXPECT_TRUE(game.Visible("**/flowerRoot"));
    // The outcome has to be set before the tap that starts the video.
    game.NextVideoRewards();
    game.Tap("**/flowerRoot/Panel/buttonGet");
    game.Wait(2);
    EXPECT_EQ(game.State().at("flowers"), 20);
    EXPECT_FALSE(game.Visible("**/flowerRoot"));
    EXPECT_EQ(game.Text("**/Info/Stock/textAmount"), "x20");

    // Intimacy stands at 10 after the first ten flowers; five of the twenty new ones bring it to
    // the 15 the dress needs.
    for (int i = 0; i < 5; ++i)
        game.Tap("**/Info/buttonShow");
    EXPECT_EQ(game.State().at("intimacy").at("1"), 15);
    EXPECT_EQ(game.Text("**/intimacyList/Content/IntimacyItem1/buttonGet/textGet"), "Dress");
    game.Tap("**/intimacyList/Content/IntimacyItem1/buttonGet");
    game.Frames(1);
    EXPECT_EQ(game.State().at("skins"), json({{"1", "1_summer"}}));
    EXPECT_EQ(game.Text("**/intimacyList/Content/IntimacyItem1/buttonGet/textGet"), "Dressed");
    EXPECT_FALSE(game.Interactable("**/intimacyList/Content/IntimacyItem1/buttonGet"));

    game.Tap("**/toggleSkill");
    game.Frames(1);
    EXPECT_FALSE(game.Visible("**/skillList/Content/SkillItem0/lockMask"));
    EXPECT_EQ(game.Text("**/skillList/Content/SkillItem1/lockMask/textCondition"), "Comes with Mia");
    // Moves the game's clock by half an hour instead of playing it through; the short wait after
    // it lets the dialog show the new amount.
    game.Do({{"cmd", "clock"}, {"advance", 1800}});
    game.Wait(0.3);
    const std::string accrued = game.Text("**/skillList/Content/SkillItem0/Accrual/textAmount");
    // 8 coins times 1800 seconds is 14,400, shown in thousands. Only the first four characters are
    // compared, because the seconds played around the jump add a few coins: anything from 14,000
    // to just under 15,000 fits.
    EXPECT_EQ(accrued.substr(0, 4), "+14.") << accrued << ": half an hour of 8 coins a second";
    const float share = game.Width("**/Accrual/Bar/effectBar");
    EXPECT_GT(share, 0.f);
    const double before = game.State().at("coins").get<double>();
    game.Tap("**/skillList/Content/SkillItem0/buttonGet");
    game.Frames(2);
    game.DismissReward();
    // A lower bound, since the skill has also accrued during the seconds played besides the 1800,
    // and other earnings may arrive while the reward is closed.
    EXPECT_GE(game.State().at("coins").get<double>(), before + 14400);
    // The game must also end on request with exit status 0.
    EXPECT_EQ(game.Quit(), 0);
}
