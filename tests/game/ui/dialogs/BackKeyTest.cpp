#include "DialogsFixture.h"

#include "game/services/MainService.h"
#include "game/services/PlayerService.h"
#include "game/ui/dialogs/LuckyDialog.h"

#include <functional>

// The back key (Escape) acts on what is on top: a video or an interstitial over a dialog closes
// as its own close button closes it (a video not played to the end pays nothing), and the
// dialog under it stays with its offer; a reward dialog ignores the key while its close button
// is hidden.

namespace {

using dialogs_testing::DialogsTest;
using main_testing::Names;
using platform::NextVideo;

class BackKeyTest : public DialogsTest {
protected:
    bool AdShowing() { return platform::SimAdStage::Of(app.App())->ScreenShowing(); }
    // One free spin of the wheel, through to its reward dialog closed.
    void FreeSpin(Vornhal::LuckyDialog& lucky)
    {
        TapIn("LuckyDialog/Frame/buttonFree");
        for (double t = 0; t < 10 && Showing().size() < 2; t += 0.1)
            Frames(1, 0.1);
        ASSERT_EQ(Showing(), (Names{"Lucky", "Reward"}));
        Seconds(2.1);
        TapIn("RewardDialog/Frame/buttonClose");
        ASSERT_EQ(lucky.CurrentState(), Vornhal::LotteryState::Idle);
    }
};

TEST_F(BackKeyTest, TheRewardDialogIgnoresTheBackKeyUntilItsCloseButtonShows)
{
    Start();
    Wallet().AddReward(Vornhal::MoneyType::Diamond, 500, "Add_Upgrade_3", true, 0);
    Frames(1);
    ASSERT_EQ(Showing(), Names{"Reward"});
    Key("Escape");
    Seconds(1.5);
    Key("Escape");
    EXPECT_EQ(Showing(), Names{"Reward"}) << "the doubling is offered first";
    EXPECT_EQ(sHideRewards, 0);
    Seconds(0.6);
    ASSERT_TRUE(Active("RewardDialog/Frame/buttonClose"));
    Key("Escape");
    EXPECT_EQ(Showing(), Names{});
    EXPECT_EQ(sHideRewards, 1) << "closed as its close button closes it";
}

// For each dialog that pays for a video: Escape during the video skips it and pays nothing, the
// dialog stays with its offer, and a video watched afterwards pays once.
TEST_F(BackKeyTest, TheBackKeyDuringAVideoSkipsItAndLeavesTheDialogAndItsOffer)
{
    struct Case {
        const char* dialog;
        std::function<void()> open;     // pops the dialog with its offer
        const char* videoButton;
        std::function<double()> paid;   // what the offer has paid so far
        double watched;                 // what it pays after a watched video
    };
    auto& player = *Vornhal::PlayerService::Instance();
    Vornhal::LuckyDialog* lucky = nullptr;
    double coins = 0;
    const Case cases[] = {
        {"Offline",
         [&] {
             player.mOfflineEarn = 1000000;
             coins = Wallet().Coins();
             Pop<Vornhal::Dialog>(Vornhal::DialogID::Offline);
         },
         "OfflineDialog/Frame/buttonDouble", [&] { return Wallet().Coins() - coins; }, 2000000},
        {"Reward",
         [&] {
             Wallet().AddReward(Vornhal::MoneyType::Diamond, 500, "Add_Upgrade_4", true, 0);
             Frames(1);
         },
         "RewardDialog/Frame/buttonDouble", [&] { return static_cast<double>(sSources.size()) - 1; }, 1},
        {"Lucky",
         [&] {
             lucky = &Pop<Vornhal::LuckyDialog>(Vornhal::DialogID::Lucky);
             FreeSpin(*lucky);
             FreeSpin(*lucky); // the third spin is a video's
         },
         "LuckyDialog/Frame/buttonFree",
         [&] { return lucky != nullptr && lucky->CurrentState() != Vornhal::LotteryState::Idle ? 1.0 : 0.0; }, 1},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        sSources.clear();
        c.open();
        ASSERT_FALSE(Showing().empty());
        ASSERT_EQ(Showing().back(), c.dialog);
        const std::size_t showing = Showing().size();
        const int luckyTimes = Vornhal::MainService::Instance()->LuckyTimes();
        NextVideo(NextVideo::Watch); // the player decides
        TapIn(c.videoButton);
        Seconds(0.5);
        ASSERT_TRUE(AdShowing());
        Key("Escape");
        EXPECT_FALSE(AdShowing()) << "the key closed the video";
        Seconds(2);
        ASSERT_EQ(Showing().size(), showing) << "the dialog under the video stays";
        EXPECT_EQ(Showing().back(), c.dialog);
        EXPECT_LT(c.paid(), 1) << "a skipped video pays nothing";
        EXPECT_EQ(Vornhal::MainService::Instance()->LuckyTimes(), luckyTimes) << "no spin is used up";

        NextVideo(NextVideo::Reward);
        TapIn(c.videoButton);
        Seconds(2.5);
        EXPECT_NEAR(c.paid(), c.watched, c.watched * 0.01) << "a watched video pays, once";
        Vornhal::DialogManager::Instance()->HideAllDialog();
        Frames(1);
    }
}

TEST_F(BackKeyTest, TheBackKeyClosesAnInterstitialAndNotTheDialogUnderIt)
{
    app->Config().Set("ads_interstitial_length", "30");
    Start();
    Pop<Vornhal::Dialog>(Vornhal::DialogID::Shop);
    Seconds(1); // the interstitial loads
    Vornhal::AdsManager::Instance()->ShowInterstitial();
    Frames(1);
    ASSERT_TRUE(AdShowing());
    Key("Escape");
    EXPECT_FALSE(AdShowing());
    EXPECT_EQ(Showing(), Names{"Shop"});
    Key("Escape");
    EXPECT_EQ(Showing(), Names{});
}

} // namespace
