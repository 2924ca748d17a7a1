#include "DialogsFixture.h"

#include "game/board/PlayService.h"
#include "game/data/GameConfig.h"
#include "game/display/MessageManager.h"

namespace {

using dialogs_testing::DialogsTest;
using main_testing::Names;
using platform::NextVideo;

Vornhal::PlayService& Play() { return *Vornhal::PlayService::Instance(); }

TEST_F(DialogsTest, TheSpeedUpSellsItsTimeForDiamondsOrAWatchedVideo)
{
    Start();
    Pop<Vornhal::Dialog>(Vornhal::DialogID::Accelerate);
    EXPECT_EQ(DialogText("AccelarateDialog/Frame/Video/freeSpeedupTime"), "120 seconds");
    EXPECT_EQ(DialogText("AccelarateDialog/Frame/Diamond/diamondSpeedupTime"), "600 seconds");
    EXPECT_EQ(DialogText("AccelarateDialog/Frame/Diamond/buttonDiamond/costDiamond"), "2000");

    Wallet().SetDiamonds(1999);
    TapIn("AccelarateDialog/Frame/Diamond/buttonDiamond");
    EXPECT_EQ(Vornhal::MessageManager::Instance()->ToastTexts(), std::vector<std::string>{"Not enough diamonds!"});
    EXPECT_EQ(Showing(), Names{"Accelerate"});
    EXPECT_FALSE(Play().IsAccelerationRunning());

    NextVideo(NextVideo::Skip);
    TapIn("AccelarateDialog/Frame/Video/buttonVideo");
    Seconds(2);
    EXPECT_EQ(Showing(), Names{"Accelerate"}) << "an unfinished video buys nothing";
    EXPECT_FALSE(Play().IsAccelerationRunning());

    NextVideo(NextVideo::Reward);
    TapIn("AccelarateDialog/Frame/Video/buttonVideo");
    Seconds(2);
    EXPECT_EQ(Showing(), Names{});
    EXPECT_NEAR(Play().AccelerationRest(), 120 - 0.6, 0.7);

    Wallet().SetDiamonds(2500);
    Pop<Vornhal::Dialog>(Vornhal::DialogID::Accelerate);
    TapIn("AccelarateDialog/Frame/Diamond/buttonDiamond");
    EXPECT_EQ(Showing(), Names{});
    EXPECT_NEAR(Play().AccelerationRest(), 600, 0.1) << "the new time replaces what was left";
    EXPECT_EQ(Wallet().Diamonds(), 500);
    EXPECT_EQ(sSources, std::vector<std::string>{"Cost_Speedup"});
}

TEST_F(DialogsTest, FreeCoinsArePaidForAWatchedVideoAndTheCloseButtonWaitsTwoSeconds)
{
    Start();
    Wallet().SetCoins(40);
    // The argument is the amount on offer; with 40 coins in the wallet a watched video must lead
    // to 540.
    Pop<Vornhal::Dialog>(Vornhal::DialogID::FreeCoins, {500.0});
    EXPECT_EQ(DialogText("FreeCoinsDialog/Frame/Reward/textReward"), "500");
    EXPECT_EQ(DialogText("FreeCoinsDialog/Frame/Total/textTotal"), "40");
    EXPECT_FALSE(Active("FreeCoinsDialog/Frame/buttonClose"));
    Seconds(2.1);
    EXPECT_TRUE(Active("FreeCoinsDialog/Frame/buttonClose"));

    NextVideo(NextVideo::Reward);
    TapIn("FreeCoinsDialog/Frame/buttonDouble");
    Seconds(2);
    EXPECT_EQ(Showing(), Names{}) << "no reward dialog follows";
    EXPECT_EQ(Wallet().Coins(), 540);
}

TEST_F(DialogsTest, TheQuickBuyOffersFreeCoinsAtTheLowestPriceWhenCoinsAreShort)
{
    Start();
    // Too little for the cheapest car at 100, so the buy button opens the offer instead of buying.
    Wallet().SetCoins(50);
    Tap("Canvas/BoardArea/Board/PlayPanel/buttonBuy");
    ASSERT_EQ(Showing(), Names{"FreeCoins"});
    EXPECT_EQ(DialogText("FreeCoinsDialog/Frame/Reward/textReward"), "100");
}

TEST_F(DialogsTest, TheLevelJumpRaisesTheCarAfterAWatchedVideoOnly)
{
    Start();
    Play().BuyCar(2, 1, Vornhal::MoneyType::Coin, false);
    // A level 1 car is put on place 2 and raised twice, so it stands at level 3 when the dialog
    // opens.
    Play().JumpLevel(2);
    Play().JumpLevel(2);
    // The argument is the place of the car, not its level.
    Pop<Vornhal::Dialog>(Vornhal::DialogID::Upgrade, {std::int32_t{2}});
    EXPECT_EQ(DialogText("UpgradeDialog/Frame/Last/levelLast"), "Lv.3 Bubble Car");
    // The dialog shows the next level in advance; the car itself stays at 3 until a video has been
    // watched.
    EXPECT_TRUE(DialogText("UpgradeDialog/Frame/Now/levelNow").starts_with("Lv.4 "));

    NextVideo(NextVideo::Skip);
    TapIn("UpgradeDialog/Frame/buttonJump");
    Seconds(2);
    EXPECT_EQ(Play().GetCarData(2)->id, 3);
    EXPECT_EQ(Showing(), Names{"Upgrade"});

    NextVideo(NextVideo::Reward);
    TapIn("UpgradeDialog/Frame/buttonJump");
    Seconds(2);
    EXPECT_EQ(Play().GetCarData(2)->id, 4);
    EXPECT_EQ(Showing(), Names{});
}

} // namespace
