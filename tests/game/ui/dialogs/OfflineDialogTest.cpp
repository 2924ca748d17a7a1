/*
 * Leaves the offline earnings dialog in one of three ways and checks what the wallet gained. Every
 * case sets the pending earnings on the player before the dialog pops, acts on it through taps,
 * then compares coins, pending earnings and the daily video count with its row of parameters. A
 * second pop at the end shows that the amount is used up.
 */
#include "DialogsFixture.h"

#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"

namespace {

using dialogs_testing::DialogsTest;
using main_testing::Names;
using platform::NextVideo;

struct OfflineCase {
    const char* how;       // "collect", "skip" (video not finished, then the close button), "video"
    double paid;           // times the earnings
    int earnVideoTimes;
};

class OfflineDialogTest : public DialogsTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineDialogTest, TheEarningsArePaidOnceOnCloseOrTwiceAfterAVideo)
{
    const OfflineCase c = GetParam();
    Start();
    auto& player = *Vornhal::PlayerService::Instance();
    player.mOfflineEarn = 12345;
    const double before = Wallet().Coins();
    Pop<Vornhal::Dialog>(Vornhal::DialogID::Offline);
    EXPECT_EQ(DialogText("OfflineDialog/Frame/Earn/textEarn"), "Coins x12.3K");

    const std::string how = c.how;
    if (how == "collect") {
        TapIn("OfflineDialog/Frame/buttonCollect");
    } else {
        // The outcome is set before the tap that starts the video.
        NextVideo(how == "video" ? NextVideo::Reward : NextVideo::Skip);
        TapIn("OfflineDialog/Frame/buttonDouble");
        Seconds(2.5);
        if (how == "skip") {
            EXPECT_EQ(Showing(), Names{"Offline"});
            EXPECT_EQ(Wallet().Coins(), before) << "nothing paid while it shows";
            TapIn("OfflineDialog/Frame/buttonClose");
        }
    }
    EXPECT_EQ(Showing(), Names{});
    // The board keeps earning meanwhile; only whole payouts of it are added.
    EXPECT_GE(Wallet().Coins(), before + 12345 * c.paid);
    // The payout is bracketed because the board's income is mixed in: for "video" the gain must be
    // at least 24690 and below 37035.
    EXPECT_LT(Wallet().Coins(), before + 12345 * c.paid + 12345);
    EXPECT_EQ(player.mOfflineEarn, 0);
    EXPECT_EQ(Vornhal::MissionService::Instance()->GetDailyCount(Vornhal::DailyType::EarnVideoTimes), c.earnVideoTimes);

    const double paid = Wallet().Coins();
    // The pending amount is 0 by now, so this second round must add less than one payout.
    Pop<Vornhal::Dialog>(Vornhal::DialogID::Offline);
    Vornhal::DialogManager::Instance()->HideDialog(Vornhal::DialogID::Offline);
    EXPECT_LT(Wallet().Coins(), paid + 12345) << "paid once only";
}

INSTANTIATE_TEST_SUITE_P(Ways, OfflineDialogTest,
                         ::testing::Values(OfflineCase{"collect", 1, 0}, OfflineCase{"skip", 1, 0},
                                           OfflineCase{"video", 2, 1}));

} // namespace
