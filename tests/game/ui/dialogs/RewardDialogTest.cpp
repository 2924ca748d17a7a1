/*
 * Follows a reward from the wallet call to the dialog it opens, once for diamonds and once for
 * coins. The amount is in the wallet while the dialog is still open, so a watched video adds it a
 * second time and closing adds nothing. The hide counter and the list of sources show that
 * doubling opens no further reward dialog.
 */
#include "DialogsFixture.h"

#include "game/ui/dialogs/RewardDialog.h"

namespace {

using dialogs_testing::DialogsTest;
using main_testing::Names;
using platform::NextVideo;

TEST_F(DialogsTest, ADiamondRewardShowsItsCashAndDoublesAfterAWatchedVideo)
{
    Start();
    Wallet().AddReward(Vornhal::MoneyType::Diamond, 1500, "Add_Upgrade_2", true, 0);
    Frames(1);
    ASSERT_EQ(Showing(), Names{"Reward"});
    EXPECT_EQ(DialogText("RewardDialog/Frame/Reward/textReward"), "1500");
    EXPECT_EQ(DialogText("RewardDialog/Frame/Total/textTitle"), "My Diamonds: ");
    // The total already includes the reward, and is shortened where the reward line above prints
    // it in full.
    EXPECT_EQ(DialogText("RewardDialog/Frame/Total/textTotal"), "1.5K");
    EXPECT_TRUE(Active("RewardDialog/Frame/cashCurrent"));
    EXPECT_EQ(DialogText("RewardDialog/Frame/cashCurrent/textRewardCash"), "1500≈$0.010");
    EXPECT_EQ(DialogText("RewardDialog/Frame/cashTotal/textTotalCash"), "$0.010");

    EXPECT_FALSE(Active("RewardDialog/Frame/buttonClose")) << "the offer first";
    Seconds(1.8);
    EXPECT_FALSE(Active("RewardDialog/Frame/buttonClose"));
    // The two waits bracket the delay of the close button: still hidden after 1.8 s, there after
    // 2.1 s.
    Seconds(0.3);
    EXPECT_TRUE(Active("RewardDialog/Frame/buttonClose"));

    NextVideo(NextVideo::Reward);
    TapIn("RewardDialog/Frame/buttonDouble");
    Seconds(2);
    // 1500 from the reward and 1500 from the video, the second booked under the first source's
    // name with "_Double" added.
    EXPECT_EQ(Wallet().Diamonds(), 3000);
    EXPECT_EQ(sSources, (std::vector<std::string>{"Add_Upgrade_2", "Add_Upgrade_2_Double"}));
    EXPECT_EQ(Showing(), Names{}) << "no second reward dialog";
    EXPECT_EQ(sHideRewards, 1);
}

TEST_F(DialogsTest, ACoinRewardHidesTheCashLinesAndAnUnfinishedVideoDoublesNothing)
{
    Start();
    const double before = Wallet().Coins();
    Wallet().AddReward(Vornhal::MoneyType::Coin, 250, "Add_Lottery_3001", true, 0);
    Frames(1);
    EXPECT_EQ(DialogText("RewardDialog/Frame/Total/textTitle"), "My Coins: ");
    EXPECT_EQ(DialogText("RewardDialog/Frame/Reward/textReward"), "250");
    EXPECT_FALSE(Active("RewardDialog/Frame/cashCurrent"));
    EXPECT_FALSE(Active("RewardDialog/Frame/cashTotal"));

    NextVideo(NextVideo::Skip);
    TapIn("RewardDialog/Frame/buttonDouble");
    Seconds(2.5);
    EXPECT_EQ(Wallet().Coins(), before + 250);
    EXPECT_EQ(Showing(), Names{"Reward"}) << "the dialog stays open";
    EXPECT_EQ(sHideRewards, 0);

    TapIn("RewardDialog/Frame/buttonClose");
    EXPECT_EQ(Showing(), Names{});
    EXPECT_EQ(sHideRewards, 1);
    // Same sum as before the close.
    EXPECT_EQ(Wallet().Coins(), before + 250);
}

} // namespace
