/*
 * Drives the board service through drops, locks and purchases and checks what each one leaves on
 * the board, in the wallet and in the store. Each test sets a player level and a list of occupants
 * with StartWith, acts through CheckMove or BuyCar, and then reads back notices, toasts, dialogs
 * and mission counters through the fixture. Boards are compared as maps from place to a short
 * text, so one equality catches a car that moved, changed or vanished. Listen is called between
 * the setup and the action, so the names heard are compared with that action's notices alone.
 */
#include "game/board/PlayService.h"

#include "game/foundation/NoticeHandler.h"
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Vornhal;

namespace {

class PlayServiceTest : public testing_support::BoardFixture {};

using BoardText = std::map<int, std::string>;

// Player level 8 (so no merge here raises it): two level-3 cars, a level-2 car, a box, a level-3
// car on the track, two cars of the top level (8).
const std::vector<testing_support::BoardFixture::Occupant> kBoard = {
    {0, 3}, {1, 3}, {2, 2}, {3, 4001, false, PlaceType::Box}, {4, 3, true}, {5, 8}, {6, 8},
};
// The texts that BoardNow and BoardStored must give for kBoard. Edit the two together, because the
// drop cases state only their differences from this map.
const BoardText kBoardText = {{0, "L3"}, {1, "L3"}, {2, "L2"}, {3, "box 4001"}, {4, "L3 track"}, {5, "L8"}, {6, "L8"}};

// Takes the board by value, so kBoardText itself stays unchanged for the next case. A change with
// a text sets that place and a change without one removes it: {0, {}} with {7, "L3"} turns the
// start board into one with place 0 gone and a level-3 car on 7.
BoardText With(BoardText board, const std::map<int, std::optional<std::string>>& changes)
{
    for (const auto& [place, text] : changes)
        if (text)
            board[place] = *text;
        else
            board.erase(place);
    return board;
}

} // namespace

// Source place 0 holds a level-3 car and can reach every successful result: 7 is empty, 2 holds
// another level, 1 holds the same level, and the two special targets recycle the car or start it.
// The refusals all return Resume and must leave the board as it was.
TEST_F(PlayServiceTest, EveryDropResultAndLock)
{
    struct Case {
        const char* what;
        int source;
        int target;
        // Locked before the drop; empty means that no lock is set.
        std::optional<MoveResult> lock;
        MoveResult result;
        // Differences from kBoardText after the drop. An empty map demands an unchanged board,
        // which is how the refused drops are checked beyond their result.
        std::map<int, std::optional<std::string>> changes;
        double coinsGained = 0;
    };
    const std::vector<Case> cases = {
        {"from an empty place", 7, 1, {}, MoveResult::Resume, {}},
        {"a box is never dragged", 3, 7, {}, MoveResult::Resume, {}},
        {"nor a car on the track", 4, 7, {}, MoveResult::Resume, {}},
        {"back onto its own place", 0, 0, {}, MoveResult::Resume, {}},
        {"outside every place", 0, PlayService::NO_PLACE, {}, MoveResult::Resume, {}},
        {"beyond the last place", 0, 12, {}, MoveResult::Resume, {}},
        {"onto a box", 0, 3, {}, MoveResult::Resume, {}},
        {"two top-level cars", 5, 6, {}, MoveResult::Resume, {}},
        {"same level on the track", 0, 4, {}, MoveResult::Resume, {}},
        {"other level on the track", 2, 4, {}, MoveResult::Resume, {}},
        {"move", 0, 7, {}, MoveResult::Move, {{0, {}}, {7, "L3"}}},
        {"exchange", 0, 2, {}, MoveResult::Exchange, {{0, "L2"}, {2, "L3"}}},
        {"merge", 0, 1, {}, MoveResult::Merge, {{0, {}}, {1, "L4"}}},
        {"recycle", 0, PlayService::RECYCLE, {}, MoveResult::Recycle, {{0, {}}}, 30},
        {"onto the track", 0, PlayService::TRACK, {}, MoveResult::Activate, {{0, "L3 track"}}},
        {"move locked", 0, 7, MoveResult::Move, MoveResult::Resume, {}},
        {"exchange locked", 0, 2, MoveResult::Exchange, MoveResult::Resume, {}},
        {"merge locked", 0, 1, MoveResult::Merge, MoveResult::Resume, {}},
        {"recycle locked", 0, PlayService::RECYCLE, MoveResult::Recycle, MoveResult::Resume, {}},
        {"track locked", 0, PlayService::TRACK, MoveResult::Activate, MoveResult::Resume, {}},
        {"a move lock leaves merges", 0, 1, MoveResult::Move, MoveResult::Merge, {{0, {}}, {1, "L4"}}},
        {"a merge lock leaves moves", 0, 7, MoveResult::Merge, MoveResult::Move, {{0, {}}, {7, "L3"}}},
    };
    for (const auto& c : cases) {
        // Rebuilt for each row, since the rows must not see each other's drops or locks. The last
        // row, for instance, expects a move to work right after a row that locked moves.
        StartWith(8, kBoard);
        if (c.lock)
            Board().SetLock(*c.lock, true);
        // Read after the setup, so that only the drop's own income is compared: 30 for recycling
        // the level-3 car and 0 for the other rows.
        const double coins = Wallet().Coins();
        EXPECT_EQ(Board().CheckMove(c.source, c.target), c.result) << c.what;
        const BoardText expected = With(kBoardText, c.changes);
        EXPECT_EQ(BoardNow(), expected) << c.what;
        // Read with no time step after the drop, so a save put off to a later frame would fail
        // here.
        EXPECT_EQ(BoardStored(), expected) << c.what << ": stored at once";
        EXPECT_EQ(Wallet().Coins() - coins, c.coinsGained) << c.what;
        // The merges here make a level-4 car, well below the player's 8, so the level must stay.
        EXPECT_EQ(Player().Level(), 8) << c.what;
    }
}

TEST_F(PlayServiceTest, LocksReadFalseUntilSetAndCanBeLifted)
{
    StartWith(1, {});
    // Asked before any SetLock, so this covers a lock that has never been given a value.
    EXPECT_FALSE(Board().GetLock(MoveResult::Move));
    Board().SetLock(MoveResult::Move, true);
    EXPECT_TRUE(Board().GetLock(MoveResult::Move));
    Board().SetLock(MoveResult::Move, false);
    EXPECT_FALSE(Board().GetLock(MoveResult::Move));
}

TEST_F(PlayServiceTest, ASeventhCarOnTheTrackFindsTheRoadJammed)
{
    std::vector<Occupant> board;
    // Places 0 to 5 get cars that are already on the track and place 6 gets a parked one, which
    // makes six running cars and a seventh to try.
    for (int place = 0; place < 7; ++place)
        board.push_back({place, 1, place < 6});
    StartWith(1, board);
    EXPECT_EQ(Board().EffectiveCount(), 6);
    // A refused start returns the same Resume as any other refused drop; the toast is what tells
    // the player the reason.
    EXPECT_EQ(Board().CheckMove(6, PlayService::TRACK), MoveResult::Resume);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"The road is jammed"}));
    EXPECT_FALSE(Board().GetCarData(6)->effective);

    // Place 7 is empty and place 6 holds a car of the same level, so a parked car could move or
    // merge there. The refusal therefore comes from the source being on the track, not from the
    // target.
    for (int target : {7, 6, PlayService::RECYCLE, PlayService::TRACK})
        EXPECT_EQ(Board().CheckMove(5, target), MoveResult::Resume) << "a car on the track is never dragged: " << target;
    EXPECT_EQ(Board().EffectiveCount(), 6);
}

// Comparing the whole list of heard names also fails when the notice is sent more than once.
TEST_F(PlayServiceTest, TheFirstCarOnTheTrackCompletesTheTutorialsTrackStep)
{
    StartWith(2, {{0, 1}});
    Listen({NoticeEvent::GuidePassed});
    EXPECT_EQ(Board().CheckMove(0, PlayService::TRACK), MoveResult::Activate);
    EXPECT_TRUE(Player().GuidePassed());
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"GuidePassed"}));
}

// Two level-3 cars make a level-4 car, one above the player's level 3. Level, cached level and
// diamonds must change within the CheckMove call itself; only the reward dialog waits.
TEST_F(PlayServiceTest, AMergeAboveThePlayersLevelRaisesItAndPaysDiamondsWithTheDialogLater)
{
    StartWith(3, {{0, 3}, {1, 3}});
    // CoinUpdate is listened for although it is not expected, which shows that a level-up pays no
    // coins.
    Listen({NoticeEvent::CoinUpdate, NoticeEvent::DiamondUpdate, NoticeEvent::LevelUpdate, NoticeEvent::AssistantUpdate});
    EXPECT_EQ(Board().CheckMove(0, 1), MoveResult::Merge);
    EXPECT_EQ(Player().Level(), 4);
    EXPECT_EQ(LocalCache::GetInt(LocalCache::Level, 0), 4);
    EXPECT_EQ(Wallet().Diamonds(), 400) << "level 4's upgradeReward, at once";
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"DiamondUpdate", "LevelUpdate", "AssistantUpdate"}));
    EXPECT_EQ(*NoticeArg<double>(heard[0].args, 0), 400);
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{{"level_car", "4"}}));
    EXPECT_EQ(Missions().GetDailyCount(DailyType::MergeTimes), 1);
    EXPECT_EQ(Missions().GetDailyCount(DailyType::UpgradeTimes), 1);
    // A merge that raises the player's level does not offer a level jump as well.
    EXPECT_FALSE(Board().mJumpLevelTag);

    // The dialog is still closed after 29 and open after 31 of Run's steps, which pins the delay
    // to a window of two.
    Run(29);
    EXPECT_TRUE(Dialogs().empty());
    Run(2);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].first, DialogID::Reward);
    EXPECT_EQ(std::any_cast<MoneyType>(Dialogs()[0].second.at(0)), MoneyType::Diamond);
    EXPECT_EQ(std::any_cast<double>(Dialogs()[0].second.at(1)), 400);
    EXPECT_EQ(std::any_cast<std::string>(Dialogs()[0].second.at(2)), "Add_Upgrade_4");
}

// With an interval of 8 the counter is set to 6. The first merge makes it 7 and offers nothing,
// the second makes it 8 and offers the jump, and the third makes it 9 and takes the offer back,
// since the next interval is at least 8 merges long.
TEST_F(PlayServiceTest, AMergeBelowThePlayersLevelOffersALevelJumpOncePerInterval)
{
    std::vector<Occupant> board;
    // Twelve equal cars give each of the three merges its own untouched pair. Their level-2
    // results stay below the player's level 5.
    for (int place = 0; place < 12; ++place)
        board.push_back({place, 1});
    StartWith(5, board);
    const int interval = Board().NextJumpInterval();
    EXPECT_GE(interval, 8);
    EXPECT_LE(interval, 15);

    Board().totalMergeTimes = interval - 2;
    EXPECT_EQ(Board().CheckMove(0, 1), MoveResult::Merge);
    EXPECT_FALSE(Board().mJumpLevelTag) << "one merge short";
    EXPECT_EQ(Board().CheckMove(2, 3), MoveResult::Merge);
    EXPECT_TRUE(Board().mJumpLevelTag);
    // The merge count at the offer is recorded, and the next interval is drawn anew within the
    // same bounds.
    EXPECT_EQ(Board().lastJumpRecord, interval);
    EXPECT_GE(Board().NextJumpInterval(), 8);
    EXPECT_LE(Board().NextJumpInterval(), 15);
    EXPECT_EQ(Board().CheckMove(4, 5), MoveResult::Merge);
    EXPECT_FALSE(Board().mJumpLevelTag) << "the next merge clears it";
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Player().Level(), 5);
}

TEST_F(PlayServiceTest, NoJumpOfferForACarThatReachesThePlayersLevel)
{
    StartWith(2, {{0, 1}, {1, 1}});
    // Far beyond the longest interval of 15, so the next merge is sure to be due. It makes the
    // count 101, which is recorded even though the new level-2 car equals the player's level and
    // brings no offer.
    Board().totalMergeTimes = 100;
    EXPECT_EQ(Board().CheckMove(0, 1), MoveResult::Merge);
    EXPECT_FALSE(Board().mJumpLevelTag);
    EXPECT_EQ(Board().lastJumpRecord, 101) << "the draw still happened";
}

TEST_F(PlayServiceTest, PricesGrowWithEveryPurchaseOfTheLevel)
{
    StartWith(10, {});
    // Large balances keep a refused payment from leaving a purchase uncounted.
    Wallet().SetCoins(1e9);
    Wallet().SetDiamonds(1e6);
    const double l1 = 100;
    const double l2 = 400;
    // One level is bought with the quick-buy flag and the other without it; both ways must count.
    for (int n = 0; n < 3; ++n) {
        Board().BuyCar(Board().GetEmptyPlace(), 2, MoneyType::Coin, false);
        Board().BuyCar(Board().GetEmptyPlace(), 1, MoneyType::Coin, true);
    }
    EXPECT_EQ(Board().PurchaseRecords(), (std::map<int, int>{{1, 3}, {2, 3}}));
    const auto* row2 = ConfigService::Instance()->levelData.GetLevelProperty(2);
    const auto* row1 = ConfigService::Instance()->levelData.GetLevelProperty(1);
    // Compared at float precision, because the price scale is a float and the expected value is
    // worked out in double.
    EXPECT_FLOAT_EQ(static_cast<float>(row2->GetCost(MoneyType::Coin)), static_cast<float>(l2 * std::pow(1.175, 3)));
    EXPECT_FLOAT_EQ(static_cast<float>(row1->GetCost(MoneyType::Coin)), static_cast<float>(l1 * std::pow(1.07, 3)));
    EXPECT_FLOAT_EQ(static_cast<float>(row2->GetCost(MoneyType::Diamond)), static_cast<float>(20 * std::pow(1.175, 3)));
    EXPECT_EQ(row1->GetCost(MoneyType::Skin), 0);

    const double coins = Wallet().Coins();
    // Must be read before BuyCar, which raises the price for the car after this one.
    const double price = row2->GetCost(MoneyType::Coin);
    Board().BuyCar(Board().GetEmptyPlace(), 2, MoneyType::Coin, false);
    EXPECT_DOUBLE_EQ(coins - Wallet().Coins(), price) << "the fourth level-2 car";
    const double diamonds = Wallet().Diamonds();
    const double diamondPrice = row2->GetCost(MoneyType::Diamond);
    Board().BuyCar(Board().GetEmptyPlace(), 2, MoneyType::Diamond, false);
    // The balance is read back from the store, which keeps 15 significant digits.
    EXPECT_NEAR(diamonds - Wallet().Diamonds(), diamondPrice, 1e-9);

    // Starts again and loads the services from the store. Level 2 now stands at 5: three purchases
    // in the loop, one more for coins and one for diamonds, so both currencies feed the same count
    // and raise each other's price.
    Start();
    LoadServices();
    EXPECT_EQ(Board().PurchaseRecords(), (std::map<int, int>{{1, 3}, {2, 5}})) << "stored with every purchase";
    EXPECT_FLOAT_EQ(Board().GetPriceScale(2), static_cast<float>(std::pow(1.175f, 5)));
    // A level that was never bought keeps the scale 1.
    EXPECT_EQ(Board().GetPriceScale(3), 1);
}

// The expected fast level is the player's level less 4 and the purchase level is the player's
// level less 2, neither below 1. The optimal level has the lowest price per coin earned among
// levels up to the fast one, and the current price is its price. The minimum is the lowest plain
// price in that range: at player level 8, level 3 is optimal at 250 while level 4 costs only 80.
TEST_F(PlayServiceTest, QuickBuyLevelsAndPricesFollowThePlayersLevel)
{
    // Price per coin earned: level 1 100, level 2 100 (a tie), level 3 50, level 4 80.
    Write("Data/LevelData.json", R"({"_LevelProperties":[
        {"level":1,"name":"a","buyCost1":100,"buyCost2":0,"unlockLevel":1,"perEarn":1,"upgradeReward":0,"recyclePrice":1,"effectiveRate":2,"duration":20},
        {"level":2,"name":"b","buyCost1":200,"buyCost2":0,"unlockLevel":1,"perEarn":2,"upgradeReward":0,"recyclePrice":1,"effectiveRate":2,"duration":20},
        {"level":3,"name":"c","buyCost1":250,"buyCost2":0,"unlockLevel":1,"perEarn":5,"upgradeReward":0,"recyclePrice":1,"effectiveRate":2,"duration":20},
        {"level":4,"name":"d","buyCost1":80,"buyCost2":0,"unlockLevel":1,"perEarn":1,"upgradeReward":0,"recyclePrice":1,"effectiveRate":2,"duration":20}]})");
    struct Case {
        int playerLevel;
        int fast;
        int purchase;
        int optimal;
        double current;
        double min;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 1, 100, 100},
        {3, 1, 1, 1, 100, 100},  // CoinBuyDifference 4
        {6, 2, 4, 1, 100, 100},  // the tie keeps the lower level
        {7, 3, 5, 3, 250, 100},
        {8, 4, 6, 3, 250, 80},
    };
    for (const auto& c : cases) {
        StartWith(c.playerLevel, {});
        EXPECT_EQ(Board().FastLevel(), c.fast) << c.playerLevel;
        EXPECT_EQ(Board().PurchaseLevel(), c.purchase) << c.playerLevel;
        EXPECT_EQ(Board().OptimalLevel(), c.optimal) << c.playerLevel;
        EXPECT_DOUBLE_EQ(Board().CurrentPrice(), c.current) << c.playerLevel;
        EXPECT_DOUBLE_EQ(Board().MinPrice(), c.min) << c.playerLevel;
    }
    // Level 3 bought five times costs 250 · 1.175^5 ≈ 560, 112 a coin earned: level 1 is best again.
    StartWith(7, {});
    Wallet().SetCoins(1e6);
    for (int n = 0; n < 5; ++n)
        Board().BuyCar(Board().GetEmptyPlace(), 3, MoneyType::Coin, true);
    EXPECT_EQ(Board().OptimalLevel(), 1);
}

TEST_F(PlayServiceTest, BuyingPutsTheCarOnThePlaceStoresItAndTellsTheViews)
{
    StartWith(5, {{0, 1}});
    Listen({NoticeEvent::BuyCar, NoticeEvent::CoinUpdate});
    // Place 0 is taken, so the first empty place is 1. The wallet starts with 5000 coins and pays
    // 100.
    Board().BuyCar(Board().GetEmptyPlace(), 1, MoneyType::Coin, true);
    EXPECT_EQ(BoardStored(), (BoardText{{0, "L1"}, {1, "L1"}}));
    EXPECT_EQ(Wallet().Coins(), 4900);
    // The payment is announced before the car, so a view that handles BuyCar can already read the
    // new balance.
    EXPECT_EQ(HeardNames(), (std::vector<std::string>{"CoinUpdate", "BuyCar"}));
    EXPECT_EQ(*NoticeArg<std::int32_t>(heard[1].args, 0), 1);
    EXPECT_EQ(*NoticeArg<std::int32_t>(heard[1].args, 1), 1);
    // Counts the occupied places after the purchase: the car on 0 and the new one on 1.
    EXPECT_EQ(Missions().TodayMaxFill(), 2);
    EXPECT_EQ(Missions().GetDailyCount(DailyType::BuyTimes), 1);
}

TEST_F(PlayServiceTest, AnUnpaidQuickBuyOpensFreeCoinsAndAShopBuyToasts)
{
    StartWith(5, {});
    Wallet().SetCoins(50);
    // 50 coins do not cover the price of 100. A quick buy for coins answers with the dialog, which
    // is handed the lowest price, and shows no toast.
    Board().BuyCar(0, 1, MoneyType::Coin, true);
    EXPECT_TRUE(Board().AllCars().empty());
    EXPECT_TRUE(Toasts().empty());
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].first, DialogID::FreeCoins);
    EXPECT_EQ(std::any_cast<double>(Dialogs()[0].second.at(0)), Board().MinPrice());

    Board().BuyCar(0, 1, MoneyType::Coin, false);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Coins are not enought!"}));
    // The quick-buy flag opens the dialog for coins only; missing diamonds give a toast, and the
    // dialog count below stays at 1.
    Board().BuyCar(0, 2, MoneyType::Diamond, true);
    EXPECT_EQ(Toasts().back(), "Diamonds are not enought!");
    EXPECT_EQ(Dialogs().size(), 1u);
    // A failed purchase must not be recorded, or it would raise the price of the next one.
    EXPECT_TRUE(Board().PurchaseRecords().empty());
    EXPECT_EQ(Wallet().Coins(), 50);
}

TEST_F(PlayServiceTest, ABuyOntoATakenPlaceOrOfAnUnknownLevelCostsNothing)
{
    StartWith(5, {{0, 2}});
    // Three separate refusals: place 0 is occupied, level 99 has no row, and -1 is not a place.
    // The coins would cover a level-1 car, so money is not what stops them.
    Board().BuyCar(0, 1, MoneyType::Coin, false);
    Board().BuyCar(1, 99, MoneyType::Coin, false);
    Board().BuyCar(-1, 1, MoneyType::Coin, false);
    EXPECT_EQ(Wallet().Coins(), 5000);
    EXPECT_EQ(BoardNow(), (BoardText{{0, "L2"}}));
}
