/*
 * Covers the wallet: balances and their storage, price checks, notices, the link to a backend and
 * the reward dialog. SetUp starts the services and loads the wallet, and calling Start and Load
 * again acts as a restart over the same store. Results are observed in four places: the balances,
 * the stored values, the recorded notices and the lists of toasts and dialogs. With a backend
 * installed, the diamond balance comes from there and changes are reported to it.
 */
#include "game/services/ItemService.h"

#include "game/data/GameConfig.h"
#include "game/display/DialogManager.h"
#include "game/display/MessageManager.h"
#include "game/foundation/NoticeHandler.h"
#include "game/persistence/LocalCache.h"
#include "game/services/BackendLink.h"
#include "support/EconomyFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Vornhal;

namespace {

class ItemServiceTest : public testing_support::EconomyFixture {
protected:
    void SetUp() override
    {
        EconomyFixture::SetUp();
        Start();
        Wallet().Load();
    }
    void TearDown() override
    {
        // The installed operations may hold a pointer to this fixture, so they are removed before
        // it goes away.
        BackendLink::Install({});
        EconomyFixture::TearDown();
    }

    // Looks the service up on each call, so no test holds on to a wallet from before a restart.
    static ItemService& Wallet() { return *ItemService::Instance(); }
    static const std::vector<std::string>& Toasts() { return MessageManager::Instance()->Messages(); }
    static const auto& Dialogs() { return DialogManager::Instance()->Requests(); }

    // A backend whose login is certified with `amount`, recording what it is handed.
    void CertifiedBackend(double amount)
    {
        BackendLink::Operations operations;
        // The amount is copied into the callback and never changes, so the fake reports the same
        // balance whatever is synced to it.
        operations.certifiedAmount = [amount]() -> std::optional<double> { return amount; };
        operations.syncData = [this](float value, const std::string& source) { synced.emplace_back(value, source); };
        BackendLink::Install(std::move(operations));
    }

    std::vector<std::pair<float, std::string>> synced;
};

} // namespace

TEST_F(ItemServiceTest, AFreshInstallStartsWithTheConfiguredCoinsAndNoDiamonds)
{
    EXPECT_EQ(Wallet().Coins(), 5000);
    EXPECT_EQ(Wallet().Diamonds(), 0);
    EXPECT_EQ(ItemService::CurrencyKey(), "pfDiamond");
}

TEST_F(ItemServiceTest, BalancesSurviveARestart)
{
    Wallet().AddCoins(250, false);
    Wallet().AddDiamonds(40, "Add_Box_4002", false);
    // A fresh start followed by Load has to take the balances from the store: 5000 + 250 coins and
    // 40 diamonds.
    Start();
    Wallet().Load();
    EXPECT_EQ(Wallet().Coins(), 5250);
    EXPECT_EQ(Wallet().Diamonds(), 40);
    EXPECT_EQ(LocalCache::GetDouble(LocalCache::Coins, 0), 5250);
    EXPECT_EQ(LocalCache::GetDouble("pfDiamond", 0), 40) << "diamonds live under the currency key";
}

TEST_F(ItemServiceTest, AddCoinsWithNoticeEmitsTwiceFirstWithoutPayload)
{
    Listen({NoticeEvent::CoinUpdate});
    Wallet().AddCoins(5, true);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].args.empty());
    ASSERT_NE(NoticeArg<double>(heard[1].args, 0), nullptr);
    // The payload is the new total, not the 5 coins that were added.
    EXPECT_EQ(*NoticeArg<double>(heard[1].args, 0), 5005);

    heard.clear();
    // Without the notice flag one of the two events still goes out.
    Wallet().AddCoins(5, false);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ItemServiceTest, ChecksAndCostsByMoneyType)
{
    Wallet().SetDiamonds(30);
    struct Case {
        MoneyType type;
        double amount;
        bool message;
        bool covered;
        bool paid;
        double coinsAfter;
        double diamondsAfter;
        std::vector<std::string> toasts;
    };
    // 5000.5 against 5000 shows that fractions count. Skin has no balance, so it is never covered
    // and gives no toast. A price of -100 passes the check but is not paid, so it cannot add
    // coins. NaN is neither covered nor announced, even with messages on.
    const std::vector<Case> cases = {
        {MoneyType::Coin, 5000, true, true, true, 0, 30, {}},  // the whole balance
        {MoneyType::Coin, 5000.5, true, false, false, 5000, 30, {"Coins are not enought!"}},
        {MoneyType::Coin, 6000, false, false, false, 5000, 30, {}},
        {MoneyType::Diamond, 30, true, true, true, 5000, 0, {}},
        {MoneyType::Diamond, 31, true, false, false, 5000, 30, {"Diamonds are not enought!"}},
        {MoneyType::Skin, 1, true, false, false, 5000, 30, {}},
        {MoneyType::Coin, -100, true, true, false, 5000, 30, {}},  // a negative price pays nobody
        {MoneyType::Diamond, std::nan(""), true, false, false, 5000, 30, {}},
    };
    for (const auto& c : cases) {
        // A paid row empties a balance, so both are set again for the next one.
        Wallet().SetCoins(5000);
        Wallet().SetDiamonds(30);
        // Toasts pile up over the rows, so the comparison below looks just at those added since
        // this point.
        const std::size_t toastsBefore = Toasts().size();
        // The check runs with its message off, which leaves CostMoney as the sole source of a
        // toast.
        EXPECT_EQ(Wallet().CheckMoney(c.type, c.amount, false), c.covered)
            << static_cast<int>(c.type) << " " << c.amount;
        EXPECT_EQ(Wallet().CostMoney(c.type, c.amount, "Cost_Car_1", c.message), c.paid)
            << static_cast<int>(c.type) << " " << c.amount;
        EXPECT_EQ(Wallet().Coins(), c.coinsAfter);
        EXPECT_EQ(Wallet().Diamonds(), c.diamondsAfter);
        EXPECT_EQ(std::vector<std::string>(Toasts().begin() + static_cast<std::ptrdiff_t>(toastsBefore), Toasts().end()),
                  c.toasts);
    }
}

TEST_F(ItemServiceTest, DiamondChangesGoToTheBackendAndCertifiedReadsItsAmount)
{
    CertifiedBackend(777);
    Listen({NoticeEvent::DiamondUpdate});
    Wallet().SetDiamonds(5);
    EXPECT_EQ(Wallet().Diamonds(), 777) << "the backend's amount, even right after a local write";
    Wallet().AddDiamonds(10, "Add_Upgrade_3", true);
    // The sum starts from the backend's amount, 777 + 10, not from the 5 written locally.
    EXPECT_EQ(LocalCache::GetDouble("pfDiamond", 0), 787);
    EXPECT_TRUE(Wallet().CostMoney(MoneyType::Diamond, 7, "Cost_Speedup", false));
    // Two entries for three changes: setting the balance directly is not reported, while adding
    // and paying are, with a payment as a negative amount.
    ASSERT_EQ(synced.size(), 2u);
    EXPECT_EQ(synced[0], (std::pair<float, std::string>{10.f, "Add_Upgrade_3"}));
    EXPECT_EQ(synced[1], (std::pair<float, std::string>{-7.f, "Cost_Speedup"}));
    ASSERT_EQ(heard.size(), 2u);
    // Notices carry the balance as the wallet reads it, and the fake backend still says 777.
    EXPECT_EQ(*NoticeArg<double>(heard[0].args, 0), 777);
    EXPECT_EQ(*NoticeArg<double>(heard[1].args, 0), 777);
}

// One infinite or NaN amount added to a balance would spoil it for good, so such amounts are
// dropped before they reach it.
TEST_F(ItemServiceTest, NonFiniteAmountsChangeNothing)
{
    Wallet().AddCoins(std::numeric_limits<double>::infinity(), true);
    Wallet().AddDiamonds(std::nan(""), "x", true);
    EXPECT_EQ(Wallet().Coins(), 5000);
    EXPECT_EQ(Wallet().Diamonds(), 0);
}

TEST_F(ItemServiceTest, RewardsPopTheDialogNowLaterOrNever)
{
    struct Case {
        MoneyType type;
        float popdouble;
        int framesBeforeDialog;  // -1: no dialog
        double coinsGained;
        double diamondsGained;
    };
    // A positive popdouble delays the dialog by that many seconds, here 0.5 or 30 frames. Exactly
    // -1 suppresses it, while 0 and -0.5 open it at once. It has no effect on the amount paid,
    // which is 10 in the rows with a balance.
    const std::vector<Case> cases = {
        {MoneyType::Diamond, 0.5f, 30, 0, 10},
        {MoneyType::Coin, -1.f, -1, 10, 0},
        {MoneyType::Coin, -0.5f, 0, 10, 0},
        {MoneyType::Coin, 0.f, 0, 10, 0},
        {MoneyType::Skin, 0.f, 0, 0, 0},  // no balance, still the dialog
    };
    for (const auto& c : cases) {
        Start();
        Wallet().Load();
        // Balances carry over from row to row through the store, so gains are measured as
        // differences.
        const double coins = Wallet().Coins();
        const double diamonds = Wallet().Diamonds();
        Wallet().AddReward(c.type, 10, "Add_Box_4001", true, c.popdouble);
        EXPECT_EQ(Wallet().Coins() - coins, c.coinsGained) << "at once";
        EXPECT_EQ(Wallet().Diamonds() - diamonds, c.diamondsGained) << "at once";
        if (c.framesBeforeDialog > 0) {
            EXPECT_TRUE(Dialogs().empty());
            // Checks 2 frames before the half second and again after it, which leaves room for a
            // frame of rounding.
            Run(c.framesBeforeDialog - 2);
            EXPECT_TRUE(Dialogs().empty()) << "not before half a second";
            Run(3);
        }
        Run(1);
        if (c.framesBeforeDialog < 0) {
            // Another second of frames makes sure that the dialog is absent and not just late.
            Run(60);
            EXPECT_TRUE(Dialogs().empty());
            continue;
        }
        ASSERT_EQ(Dialogs().size(), 1u) << c.popdouble;
        const auto& [id, args] = Dialogs()[0];
        EXPECT_EQ(id, DialogID::Reward);
        ASSERT_EQ(args.size(), 3u);
        // any_cast needs the exact stored type, so the amount has to travel as a double and the
        // source as a std::string.
        EXPECT_EQ(std::any_cast<MoneyType>(args[0]), c.type);
        EXPECT_EQ(std::any_cast<double>(args[1]), 10);
        EXPECT_EQ(std::any_cast<std::string>(args[2]), "Add_Box_4001");
    }
}
