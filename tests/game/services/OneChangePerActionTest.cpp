/*
 * Performs player actions over a real store file and checks the commit counter, the stored values
 * and the balances around them. Start drops the running game without saving and loads the services
 * again, so what is read after it comes from the store. One test measures a table of actions
 * within a single run; the others restart after an abandoned transaction and around a lottery
 * spin, where memory alone would prove nothing.
 */
#include "ProgressionRun.h"

#include "game/backend/Pelmora.h"
#include "game/persistence/LocalCache.h"
#include "game/persistence/StoreTransaction.h"

#include <functional>
#include <string>
#include <vector>

using namespace Vornhal;

namespace {

class OneChangePerActionTest : public progression_testing::ProgressionRun {
protected:
    std::uint64_t Commits() { return (*app)->Prefs().Commits(); }

    // Two level-1 cars bought with coins; their places.
    static std::pair<int, int> TwoCars()
    {
        const int first = Board().GetEmptyPlace();
        BuyCar();
        const int second = Board().GetEmptyPlace();
        BuyCar();
        return {first, second};
    }
};

// Two stages keep the setup out of the measurement: prepare runs first, with whatever commits it
// makes, and the function it returns runs between the two counter readings.
struct Action {
    const char* name;
    std::function<std::function<void()>()> prepare;   // returns the action itself
};

} // namespace

// Each player action, however many keys it touches (price, records, board, level, diamonds and
// their outbox entry, counters), is exactly one commit of the store.
TEST_F(OneChangePerActionTest, EveryActionIsOneCommit)
{
    Start("2026-12-24T10:00:00");
    // The entries share one run and lean on their order: the merge expects player level 1, so it
    // has to come before the skill entry, which sets level 5.
    const std::vector<Action> actions = {
        {"quick buy with coins", [] { return [] { Board().BuyCar(Board().GetEmptyPlace(), 1, MoneyType::Coin, true); }; }},
        {"shop buy with diamonds",
         [] {
             Wallet().AddDiamonds(500, "test", false);
             return [] { Board().BuyCar(Board().GetEmptyPlace(), 2, MoneyType::Diamond, false); };
         }},
        {"merge to a new player level",
         [this] {
             const auto [a, b] = TwoCars();
             EXPECT_EQ(Player().Level(), 1);
             return [a, b] { EXPECT_EQ(Board().CheckMove(a, b), MoveResult::Merge); };
         }},
        {"recycle",
         [] {
             const int place = Board().GetEmptyPlace();
             BuyCar();
             return [place] { EXPECT_EQ(Board().CheckMove(place, PlayService::RECYCLE), MoveResult::Recycle); };
         }},
        {"open a gift box",
         [] {
             const int place = Board().GetEmptyPlace();
             Board().GenerateRandomBox();
             EXPECT_EQ(Board().GetCarData(place)->GetPlaceType(), PlaceType::Box);
             return [place] { Board().OpenRandomBox(place); };
         }},
        {"sign in", [] { return [] { Missions().TakeSign(); }; }},
        {"collect a mission",
         [] { return [] { Missions().RewardMission(*Config().taskData.GetTaskProperty(1001)); }; }},
        {"collect a work shift",
         [this] {
             Main().DoWork(2001);
             ClockAdvance(301);
             return [] { Main().RewardWork(); };
         }},
        {"collect an intimacy reward",
         [] { return [] { Assistants().ReceiveReward(*Config().assistantData.GetReward(6001)); }; }},
        {"send a flower", [] { return [] { Assistants().SendFlower(1); }; }},
        {"collect a skill",
         [this] {
             Player().SetLevel(5);
             Assistants().OnRefreshSkill({});
             ClockAdvance(10);
             return [] { Assistants().RewardSkill(*Config().assistantData.GetSkill(5001)); };
         }},
        {"spin the lucky wheel", [] { return [] { EXPECT_NE(Main().StartLottery(LotteryType::Free), nullptr); }; }},
        {"the wheel's prize",
         [] {
             // The spin is booked while preparing, so its own commit, measured by the entry above,
             // stays out of this count.
             Main().StartLottery(LotteryType::Free);
             return [] { Main().PayLottery(); };
         }},
        {"collect the offline earnings",
         [] {
             // Sets the owed amount directly, with no time away needed. The 2 below is a
             // multiplier: 1000 owed pays 2000 coins.
             Player().mOfflineEarn = 1000;
             return [] { EXPECT_TRUE(Player().PayOfflineEarn(2)); };
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        const auto act = action.prepare();
        const std::uint64_t before = Commits();
        act();
        // Exactly one: an action that stored nothing fails here just like one whose writes were
        // split over two commits.
        EXPECT_EQ(Commits(), before + 1);
    }
    // Every diamond change of them is in the outbox with the balance it made.
    const Pelmora* client = Pelmora::Find();
    ASSERT_NE(client, nullptr);
    EXPECT_DOUBLE_EQ(client->PendingDiamonds(), Wallet().Diamonds());
    // The wallet starts without diamonds and the setup gives 500, of which the shop buy spends
    // some. A total above 500 shows that rewards added diamonds too, so the outbox comparison
    // covers more than the gift.
    EXPECT_GT(Wallet().Diamonds(), 500);
}

// A scope left without its commit takes back every write of the action, the outbox entry too.
TEST_F(OneChangePerActionTest, AnAbandonedActionStoresNothing)
{
    Start("2026-12-24T10:00:00");
    Wallet().AddDiamonds(500, "test", false);
    const std::string cars = LocalCache::GetString(LocalCache::Cars, "{}");
    {
        StoreTransaction action;
        Board().BuyCar(Board().GetEmptyPlace(), 2, MoneyType::Diamond, false);
        EXPECT_NE(LocalCache::GetString(LocalCache::Cars, "{}"), cars) << "the action sees its own writes";
    }
    // The restart matters because the services may still hold the purchase in memory. The 500
    // diamonds were stored before the scope opened, so they remain.
    Start("2026-12-24T10:01:00");
    EXPECT_EQ(LocalCache::GetString(LocalCache::Cars, "{}"), cars);
    EXPECT_TRUE(Board().AllCars().empty());
    EXPECT_DOUBLE_EQ(Wallet().Diamonds(), 500);
    EXPECT_DOUBLE_EQ(Pelmora::Instance()->PendingDiamonds(), 500);
    EXPECT_TRUE(Board().PurchaseRecords().empty());
}

// A spin's prize is stored with its booking: paid once when the strip stops, or at the next
// start when the run ended before.
TEST_F(OneChangePerActionTest, ABookedSpinPaysItsPrizeOnceWhateverEndsTheRun)
{
    Start("2026-12-24T10:00:00");
    // The wheel's table holds a coin slot and a diamond slot; the sum catches the prize whichever
    // one comes up.
    const auto total = [] { return Wallet().Coins() + Wallet().Diamonds(); };
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "the strip stops" : "killed mid-spin");
        const double before = total();
        const LotteryProperty* prize = Main().StartLottery(LotteryType::Free);
        ASSERT_NE(prize, nullptr);
        const double amount = static_cast<double>(prize->GetReward(Main().LuckyScale()));
        ASSERT_EQ(Main().OwedPrize(), amount);
        EXPECT_EQ(total(), before) << "nothing paid while the strip runs";
        if (stopped)
            Main().PayLottery();
        // With the strip stopped the prize is already paid and this start must add nothing;
        // otherwise this start is what pays it. Both ways end at the same total.
        Start("2026-12-24T10:05:00");
        EXPECT_EQ(total(), before + amount);
        EXPECT_EQ(Main().OwedPrize(), std::nullopt);
        // Nothing is owed any more, so this call must change nothing; the restart after it checks
        // the stored balance.
        Main().PayLottery();
        Start("2026-12-24T10:06:00");
        EXPECT_EQ(total(), before + amount) << "paid once";
    }
}
