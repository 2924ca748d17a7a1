#include "DialogsFixture.h"

#include "engine/ui/Button.h"
#include "game/data/LotteryProperty.h"
#include "game/display/MessageManager.h"
#include "game/foundation/MathEx.h"
#include "game/services/MainService.h"
#include "game/ui/dialogs/LuckyDialog.h"
#include "game/ui/dialogs/LuckyItem.h"

#include <cmath>

namespace {

using dialogs_testing::DialogsTest;
using main_testing::Names;
using platform::NextVideo;
using Vornhal::LotteryState;
using Vornhal::LuckyDialog;

class LuckyDialogTest : public DialogsTest {
protected:
    LuckyDialog& OpenWheel()
    {
        Start();
        return Pop<LuckyDialog>(Vornhal::DialogID::Lucky);
    }
    float PointerX() { return Node(In("LuckyDialog/Frame/pointer")).Transform().WorldRect().Center().x; }
    // The tile whose rect holds the pointer's x, by strip position; -1 for none.
    int TileUnderPointer(const LuckyDialog& lucky)
    {
        const float x = PointerX();
        for (std::size_t j = 0; j < lucky.Items().size(); ++j) {
            const engine::Rect r = lucky.Items()[j]->Object().Transform().WorldRect();
            if (x >= r.x && x < r.x + r.width)
                return static_cast<int>(j);
        }
        return -1;
    }
    // Runs frames until the wheel reaches `state`; false after `limit` seconds.
    bool RunUntil(const LuckyDialog& lucky, LotteryState state, double limit = 10)
    {
        for (double t = 0; t < limit; t += 0.1) {
            if (lucky.CurrentState() == state)
                return true;
            Frames(1, 0.1);
        }
        return lucky.CurrentState() == state;
    }
    bool FreeEnabled() { return Node(In("LuckyDialog/Frame/buttonFree")).GetComponent<engine::Button>()->IsInteractable(); }
};

TEST_F(LuckyDialogTest, TheStripRepeatsSeamlesslyWithRowZeroUnderThePointerAndIdlesAtV0)
{
    LuckyDialog& lucky = OpenWheel();
    const auto& items = lucky.Items();
    ASSERT_EQ(items.size(), 12u);
    const std::vector<int> ids = {3007, 3008, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3001, 3002};
    for (std::size_t j = 0; j < items.size(); ++j)
        EXPECT_EQ(items[j]->Property()->id, ids[j]) << j;
    EXPECT_FLOAT_EQ(lucky.NormalWidth(), 8 * (180 + 20)) << "a wrap moves the strip by whole tiles";
    EXPECT_FLOAT_EQ(lucky.OriginX(), lucky.GetTargetPointer(0));
    EXPECT_EQ(TileUnderPointer(lucky), 2);
    EXPECT_NEAR(items[2]->Object().Transform().WorldRect().Center().x, PointerX(), 2.0);

    const float x = lucky.StripX();
    Seconds(1);
    EXPECT_NEAR(x - lucky.StripX(), 100, 0.5);
    for (int i = 0; i < 200; ++i) {
        Frames(1, 0.1);
        ASSERT_GE(lucky.StripX(), lucky.OriginX() - lucky.NormalWidth());
        ASSERT_LE(lucky.StripX(), lucky.OriginX());
        const engine::Rect list = Node(In("LuckyDialog/Frame/lotteryList")).Transform().WorldRect();
        ASSERT_LE(items.front()->Object().Transform().WorldRect().x, list.x) << "the strip covers the list";
        ASSERT_GE(items.back()->Object().Transform().WorldRect().Max().x, list.Max().x);
    }
}

TEST_F(LuckyDialogTest, TwoFreeSpinsThenEightVideoSpinsThenOnlyDiamondsEachStoppingOnItsPrize)
{
    LuckyDialog& lucky = OpenWheel();
    auto& main = *Vornhal::MainService::Instance();
    EXPECT_EQ(DialogText("LuckyDialog/Frame/Rest/textRest"), "10/10");
    EXPECT_EQ(DialogText("LuckyDialog/Frame/buttonDiamond/costDiamond"), "1000");
    for (int spin = 0; spin < 10; ++spin) {
        SCOPED_TRACE(spin);
        const bool free = spin < 2;
        EXPECT_EQ(Active("LuckyDialog/Frame/buttonFree/textFree"), free);
        EXPECT_EQ(Active("LuckyDialog/Frame/buttonFree/iconVideo"), !free);
        const double coins = Wallet().Coins();
        if (!free)
            NextVideo(NextVideo::Reward);
        TapIn("LuckyDialog/Frame/buttonFree");
        if (!free)
            Seconds(1.5);
        ASSERT_EQ(lucky.CurrentState(), LotteryState::Accelerate);
        EXPECT_EQ(lucky.ScrollSpeed(), LuckyDialog::Vmax);
        EXPECT_EQ(main.LuckyTimes(), spin + 1);
        if (spin == 0) {
            Seconds(1.4);
            EXPECT_EQ(lucky.CurrentState(), LotteryState::Accelerate) << "at least 1.5 s";
            TapIn("LuckyDialog/Frame/buttonFree");
            Key("Escape");
            EXPECT_EQ(main.LuckyTimes(), 1) << "no second spin while one runs";
            EXPECT_EQ(Showing(), Names{"Lucky"}) << "and no closing";
        }
        ASSERT_TRUE(RunUntil(lucky, LotteryState::Waiting));
        EXPECT_EQ(lucky.StripX(), lucky.TargetPointer()) << "exactly under the pointer";
        const Vornhal::LotteryProperty* prize = lucky.CurrentProperty();
        ASSERT_NE(prize, nullptr);
        const int tile = TileUnderPointer(lucky);
        ASSERT_NE(tile, -1);
        EXPECT_EQ(lucky.Items()[static_cast<std::size_t>(tile)]->Property()->id, prize->id);
        Seconds(0.4);
        EXPECT_EQ(Wallet().Coins() - coins < static_cast<double>(prize->GetReward(main.LuckyScale())), true)
            << "the prize comes after the pause";
        ASSERT_TRUE(RunUntil(lucky, LotteryState::Reward, 0.3));
        Frames(1, 0.1);
        EXPECT_EQ(Showing(), (Names{"Lucky", "Reward"}));
        EXPECT_GE(Wallet().Coins() - coins, static_cast<double>(prize->GetReward(main.LuckyScale())));
        Seconds(2.1);
        TapIn("RewardDialog/Frame/buttonClose");
        EXPECT_EQ(lucky.CurrentState(), LotteryState::Idle);
        EXPECT_EQ(lucky.ScrollSpeed(), LuckyDialog::V0);
        EXPECT_EQ(DialogText("LuckyDialog/Frame/Rest/textRest"), std::to_string(9 - spin) + "/10");
    }
    EXPECT_FALSE(FreeEnabled());
    EXPECT_FALSE(main.HasFreeLuckyTimes());

    Wallet().SetDiamonds(1500);
    TapIn("LuckyDialog/Frame/buttonDiamond");
    EXPECT_EQ(lucky.CurrentState(), LotteryState::Accelerate);
    EXPECT_EQ(Wallet().Diamonds(), 500);
    EXPECT_EQ(sSources.back(), "Cost_Lottery");
    ASSERT_TRUE(RunUntil(lucky, LotteryState::Reward));
    EXPECT_EQ(main.LuckyTimes(), 10) << "diamond spins use no daily spin";
    Frames(1, 0.1);
    Seconds(2.1);
    TapIn("RewardDialog/Frame/buttonClose");
    TapIn("LuckyDialog/Frame/buttonDiamond");
    EXPECT_EQ(lucky.CurrentState(), LotteryState::Idle);
    EXPECT_EQ(Vornhal::MessageManager::Instance()->ToastTexts().back(), "Not enough diamonds!");
}

TEST(LuckyItemTest, AmountsBelowAHundredMillionAreShownInFull)
{
    EXPECT_EQ(Vornhal::LuckyItem::AmountText(99999999), "99999999");
    EXPECT_EQ(Vornhal::LuckyItem::AmountText(100000000), Vornhal::MathEx::FormatLong(100000000, 3));
    EXPECT_EQ(Vornhal::LuckyItem::AmountText(1400), "1400");
}

} // namespace
