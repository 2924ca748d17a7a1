/*
 * Drives the balance, change and withdrawal endpoints over HTTP, then reads the database directly
 * to check that the replies and the stored rows agree. Amounts travel in requests as decimal text
 * and are stored as whole thousandths, so 3 gems is a ledger delta of 3000. A test registers an
 * account and usually credits it first, because a withdrawal or decrease needs a balance to draw
 * on. Requests are signed with the shared test clock mNow: an identical query at the same time is
 * a replay, so tests either vary the query, move the clock or replay on purpose. The race tests
 * send from many threads and compare exact totals.
 */
#include "server/ServerFixture.h"

#include "server/api/ApiCode.h"
#include "server/db/Database.h"
#include "server/store/SettingsStore.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace parkfuse::server::test {
namespace {

constexpr const char* kWithdraw = "/api/extApi/h5/withdraw";

int Code(ApiCode code)
{
    return static_cast<int>(code);
}

// Adds a withdrawal call, a concurrent sender and a direct row count to the shared server fixture.
class BalanceApiTest : public ServerFixture {
protected:
    int Withdraw(const std::string& user, const std::string& product, const std::string& country,
        const std::string& phone = "+1 555 0100", const std::string& email = "player@mail.test")
    {
        // Moving the clock one second makes two withdrawals with equal arguments different
        // requests. Without it, the repeated withdrawal of product 7 below would be answered as a
        // replay instead of reaching the balance check.
        ++mNow;
        return Get(kWithdraw, {{"productId", product}, {"countryId", country}, {"phone", phone}, {"email", email}},
            user)
            .value("code", -1);
    }

    // Eight connections at once, each sending five distinct changes of 7 gems; how many
    // replies had each code.
    std::map<int, int> RaceChanges(const std::string& user, const std::string& type)
    {
        std::mutex mutex;
        std::map<int, int> codes;
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&, t] {
                // Each thread has its own client, so the requests travel on separate connections
                // and really overlap at the server.
                httplib::Client client("127.0.0.1", mPort);
                // Query has already built the complete target, so the client must send it as it
                // stands and not encode it again.
                client.set_url_encode(false);
                for (int i = 0; i < 5; ++i) {
                    // mNow stays the same during the race, so the source alone keeps the 40
                    // queries distinct. t * 10 + i cannot collide while i stays below 10: thread 3
                    // sends race30 to race34.
                    const std::string target = Query("/api/extApi/sign/user/data/change",
                        {{"dataKey", "gems"}, {"value", "7"}, {"source", "race" + std::to_string(t * 10 + i)},
                            {"type", type}},
                        user, {}, mNow);
                    auto result = client.Get(target.c_str());
                    const int code =
                        result ? nlohmann::json::parse(result->body, nullptr, false).value("code", -1) : -1;
                    // Taken after the reply has arrived, so the lock guards the map without making
                    // the requests wait for one another.
                    std::lock_guard lock(mutex);
                    ++codes[code];
                }
            });
        }
        // The threads hold references to locals of this method, so all of them must end before it
        // returns.
        for (auto& thread : threads) {
            thread.join();
        }
        return codes;
    }

    // Gives the first column of the first row, or -1 when there is no row, a value that no
    // expected count can match by accident.
    int64_t Count(const std::string& sql)
    {
        auto connection = mDatabase->Acquire();
        auto row = connection->Prepare(sql);
        return row.Step() ? row.Int(0) : -1;
    }
};

TEST_P(BalanceApiTest, IncreaseDecreaseAndQuery)
{
    const std::string user = Register();
    EXPECT_EQ(Balance(user, "gems"), 0);
    EXPECT_EQ(Change(user, "gems", "10", "increase"), 0);
    EXPECT_EQ(Change(user, "gems", "2.5", "decrease"), 0);
    EXPECT_EQ(Change(user, "gems", "1.5E+03", "increase"), 0);
    EXPECT_EQ(Change(user, "gems", "0.0005", "increase"), 0); // rounds to one thousandth
    // 10 - 2.5 + 1500 + 0.001 = 1507.501, the last term being 0.0005 rounded up.
    EXPECT_EQ(Balance(user, "gems"), 1507.501);
    // A second account starts from zero, so the balance above belongs to its own account and not
    // to the app.
    EXPECT_EQ(Balance(Register(), "gems"), 0);
}

// A currency the app does not have, or an amount that rounds to nothing, is malformed:
// refused without a balance row or a ledger row.
TEST_P(BalanceApiTest, ForeignCurrenciesAndZeroAmountsAreRefused)
{
    const std::string user = Register();
    // "GEMS" and "gems " show that the name must match exactly, with neither case folding nor
    // trimming.
    for (const char* currency : {"coins", "testGold", "GEMS", "gems "}) {
        EXPECT_EQ(Change(user, currency, "5", "increase"), Code(ApiCode::BadRequest)) << currency;
        const auto reply = Get("/api/extApi/sign/user/data/query", {{"dataKey", currency}}, user);
        EXPECT_EQ(reply.value("code", -1), Code(ApiCode::BadRequest)) << currency;
        EXPECT_NE(reply.value("msg", "").find("dataKey"), std::string::npos);
    }
    // 0.0004 lies below half a thousandth and rounds to zero, while the 0.0005 of the test above
    // rounds up and is accepted.
    for (const char* value : {"0", "-0", "0.0004", "0.000", "0E+05"}) {
        EXPECT_EQ(Change(user, "gems", value, "increase"), Code(ApiCode::BadRequest)) << value;
        EXPECT_EQ(Change(user, "gems", value, "decrease"), Code(ApiCode::BadRequest)) << value;
    }
    // The counts have no account filter, so they also catch a row written under the wrong account
    // or currency.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM balances"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM seen_requests"), 0);
}

// A signed change that is refused leaves no replay record, so the same request may be sent
// again once it can succeed; one that was applied is refused as a replay.
TEST_P(BalanceApiTest, ARefusedChangeKeepsItsSignatureForLater)
{
    const std::string user = Register();
    // The target is built once and sent three times unchanged, with the same time and signature,
    // so different answers can come only from what the server holds at that moment.
    const std::string decrease = Query("/api/extApi/sign/user/data/change",
        {{"dataKey", "gems"}, {"value", "4"}, {"source", "Cost_Car_3"}, {"type", "decrease"}}, user, {}, mNow);
    EXPECT_EQ(GetRaw(decrease).value("code", -1), Code(ApiCode::InsufficientBalance));
    ASSERT_EQ(Change(user, "gems", "5", "increase"), 0);
    EXPECT_EQ(GetRaw(decrease).value("code", -1), 0);
    // The balance is now 1, too little for another 4, yet the answer is Replayed: the replay
    // record decides before the balance does.
    EXPECT_EQ(GetRaw(decrease).value("code", -1), Code(ApiCode::Replayed));
    EXPECT_EQ(Balance(user, "gems"), 1);

    const std::string withdraw = Query(kWithdraw,
        {{"productId", "3"}, {"countryId", "1"}, {"phone", "5550100"}, {"email", "a@b.cd"}}, user, {}, mNow);
    EXPECT_EQ(GetRaw(withdraw).value("code", -1), Code(ApiCode::InsufficientBalance));
    // 1 + 99 = 100, exactly the cost of product 3, so the withdrawal goes through and leaves zero.
    ASSERT_EQ(Change(user, "gems", "99", "increase"), 0);
    EXPECT_EQ(GetRaw(withdraw).value("code", -1), 0);
    EXPECT_EQ(GetRaw(withdraw).value("code", -1), Code(ApiCode::Replayed));
    EXPECT_EQ(Balance(user, "gems"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals"), 1);
}

TEST_P(BalanceApiTest, DecreasePastTheBalanceIsRefusedAndChangesNothing)
{
    const std::string user = Register();
    ASSERT_EQ(Change(user, "gems", "5", "increase"), 0);
    // One thousandth too much is refused whole, not cut down to what is there; the exact 5 further
    // down is accepted and empties the balance.
    EXPECT_EQ(Change(user, "gems", "5.001", "decrease"), Code(ApiCode::InsufficientBalance));
    EXPECT_EQ(Balance(user, "gems"), 5);
    EXPECT_EQ(Change(user, "gems", "5", "decrease"), 0);
    EXPECT_EQ(Balance(user, "gems"), 0);
}

// The ledger holds signed thousandths: an increase of 3 is 3000 and a decrease of 1 is -1000. The
// decrease of 9 meets a balance of 2 and must leave no row.
TEST_P(BalanceApiTest, EveryChangeIsInTheLedgerWithItsSource)
{
    const std::string user = Register();
    ASSERT_EQ(Change(user, "gems", "3", "increase", "Add_Box_2_Double"), 0);
    ASSERT_EQ(Change(user, "gems", "1", "decrease", "Cost_Car_4"), 0);
    ASSERT_NE(Change(user, "gems", "9", "decrease", "Refused"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger WHERE source = 'Add_Box_2_Double' AND delta = 3000"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger WHERE source = 'Cost_Car_4' AND delta = -1000"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger WHERE source = 'Refused'"), 0);
}

TEST_P(BalanceApiTest, MalformedChangesAreRefused)
{
    const std::string user = Register();
    // The whole text must be a finite, non-negative decimal in range. An exponent is allowed in
    // itself, as 1.5E+03 is accepted above, so 1e20 is refused for its size.
    for (const char* value : {"-1", "abc", "nan", "inf", "1e20", "", "5x", "0x10"}) {
        EXPECT_EQ(Change(user, "gems", value, "increase"), Code(ApiCode::BadRequest)) << value;
    }
    EXPECT_EQ(Change(user, "gems", "1", "add"), Code(ApiCode::BadRequest));
    EXPECT_EQ(Change(user, std::string(40, 'g'), "1", "increase"), Code(ApiCode::BadRequest));
    // Currency, amount and type are all good here, so the 200 characters of the source are the
    // reason for the refusal.
    EXPECT_EQ(Change(user, "gems", "1", "increase", std::string(200, 's')), Code(ApiCode::BadRequest));
    EXPECT_EQ(Balance(user, "gems"), 0);
}

// Product 7 costs 500 and product 3 costs 100: 650 - 500 = 150, a second 500 is refused, then 150
// - 100 = 50. The withdrawal row keeps the cost in thousandths, and the server makes the ledger
// source from the product id.
TEST_P(BalanceApiTest, WithdrawalChargesTheCostAndStoresTheRequest)
{
    const std::string user = Register();
    ASSERT_EQ(Change(user, "gems", "650", "increase"), 0);
    EXPECT_EQ(Withdraw(user, "7", "2"), 0);
    EXPECT_EQ(Balance(user, "gems"), 150);
    EXPECT_EQ(Withdraw(user, "7", "2"), Code(ApiCode::InsufficientBalance));
    EXPECT_EQ(Withdraw(user, "3", "1", " 0049 (30) 123-456 ", "a.b@c.de"), 0);
    EXPECT_EQ(Balance(user, "gems"), 50);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals WHERE product_id = 7 AND country_id = 2"
                    " AND phone = '+1 555 0100' AND email = 'player@mail.test' AND cost = 500000"),
        1);
    // Spaces around the phone number are trimmed before it is stored; the spaces and punctuation
    // inside it are kept.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals WHERE phone = '0049 (30) 123-456'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger WHERE source = 'Withdraw_7' AND delta = -500000"), 1);
}

TEST_P(BalanceApiTest, WithdrawalRefusals)
{
    const std::string user = Register();
    // Enough for product 7, so a refusal below comes from the spoilt field and not from a short
    // balance.
    ASSERT_EQ(Change(user, "gems", "1000", "increase"), 0);
    struct Case {
        std::string product, country, phone, email;
        ApiCode code;
    };
    const std::vector<Case> cases{
        {"99", "1", "5550100", "a@b.c", ApiCode::UnknownProduct},
        {"7", "99", "5550100", "a@b.c", ApiCode::UnknownCountry},
        {"x", "1", "5550100", "a@b.c", ApiCode::BadRequest},
        {"-7", "1", "5550100", "a@b.c", ApiCode::BadRequest},
        {"7", "1", "", "a@b.c", ApiCode::BadRequest},
        {"7", "1", "call me", "a@b.c", ApiCode::BadRequest},
        {"7", "1", "123", "a@b.c", ApiCode::BadRequest},
        {"7", "1", "5550100", "", ApiCode::BadRequest},
        {"7", "1", "5550100", "nobody", ApiCode::BadRequest},
        {"7", "1", "5550100", "a@b@c.d", ApiCode::BadRequest},
        {"7", "1", "5550100", std::string(300, 'a') + "@b.c", ApiCode::BadRequest},
        // Priced in the other app's currency: not in this app's catalogue.
        {"9", "1", "5550100", "a@b.c", ApiCode::UnknownProduct},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Withdraw(user, c.product, c.country, c.phone, c.email), Code(c.code))
            << c.product << " " << c.country << " " << c.phone << " " << c.email;
    }
    // Set returns a value when it refuses a setting, so an empty result means it was stored. The
    // draw is closed after the loop so that the cases above meet an open one, and the running
    // server must notice the change by itself.
    ASSERT_FALSE(SettingsStore(*mDatabase).Set("closeGlobalDraw", "true").has_value());
    EXPECT_EQ(Withdraw(user, "7", "1"), Code(ApiCode::DrawClosed));
    EXPECT_EQ(Balance(user, "gems"), 1000);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals"), 0);
}

TEST_P(BalanceApiTest, ConcurrentWithdrawalsNeverOverdraw)
{
    const std::string user = Register();
    ASSERT_EQ(Change(user, "gems", "1050", "increase"), 0); // covers 10 of the product costing 100
    constexpr int kThreads = 12;
    constexpr int kAttempts = 5;
    // Atomic because all twelve threads add to these counters.
    std::atomic<int> accepted = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", mPort);
            client.set_url_encode(false);
            for (int i = 0; i < kAttempts; ++i) {
                // A different e-mail per attempt keeps every query distinct (no replays).
                const std::string target = Query(kWithdraw,
                    {{"productId", "3"}, {"countryId", "1"}, {"phone", "5550100"},
                        {"email", "p" + std::to_string(t * 100 + i) + "@mail.test"}},
                    user, {}, mNow);
                auto result = client.Get(target.c_str());
                const auto body = result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
                // A missing reply or unreadable JSON becomes -1, which counts neither as accepted
                // nor as refused, so the exact totals below would expose it.
                const int code = body.is_object() ? body.value("code", -1) : -1;
                if (code == 0) {
                    ++accepted;
                } else if (code == Code(ApiCode::InsufficientBalance)) {
                    ++refused;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // 1050 pays for ten withdrawals of 100 and leaves 50, so 50 of the 60 attempts must be refused
    // for lack of balance.
    EXPECT_EQ(accepted, 10);
    EXPECT_EQ(refused, kThreads * kAttempts - 10);
    EXPECT_EQ(Balance(user, "gems"), 50);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM withdrawals"), 10);
    EXPECT_EQ(Count("SELECT -SUM(delta) FROM ledger WHERE source = 'Withdraw_3'"), 10 * 100 * 1000);
}

TEST_P(BalanceApiTest, ConcurrentDecreasesNeverGoBelowZero)
{
    const std::string user = Register();
    ASSERT_EQ(Change(user, "gems", "100", "increase"), 0);
    // 14 decreases of 7 take 98 of the 100 gems; a fifteenth would need 105.
    EXPECT_EQ(RaceChanges(user, "decrease")[0], 14);
    EXPECT_EQ(Balance(user, "gems"), 2);
}

// An account's reported increases stop at the daily bound, however they are split; the
// refusal has a code of its own, changes nothing and leaves the request free to be sent
// again; decreases go on; the next UTC day opens a new allowance.
TEST_P(BalanceApiTest, CreditsOfADayStopAtTheDailyBound)
{
    const std::string user = Register();
    const std::string other = Register();
    EXPECT_EQ(SettingsStore(*mDatabase).Load().DailyCreditLimit(), 10'000'000'000);
    ASSERT_FALSE(SettingsStore(*mDatabase).Set("dailyCreditLimit", "100").has_value());
    // Rounds down to midnight UTC and adds 1000 seconds, so small steps of the clock stay within
    // the day while 86'400 seconds lead exactly to the next one.
    mNow = kNow - kNow % 86'400 + 1000; // early in a UTC day
    EXPECT_EQ(Change(user, "gems", "60", "increase"), 0);
    EXPECT_EQ(Change(user, "gems", "39.999", "increase"), 0);
    // 60 + 39.999 leaves room for 0.001, so 0.002 is refused and 0.001 then fills the bound
    // exactly. The target is kept to be sent again once the limit is raised.
    const std::string over = Query("/api/extApi/sign/user/data/change",
        {{"dataKey", "gems"}, {"value", "0.002"}, {"source", "over"}, {"type", "increase"}}, user, {}, mNow);
    EXPECT_EQ(GetRaw(over).value("code", -1), Code(ApiCode::DailyCreditLimit));
    EXPECT_EQ(Change(user, "gems", "0.001", "increase"), 0);
    EXPECT_EQ(Change(user, "gems", "0.001", "increase"), Code(ApiCode::DailyCreditLimit));
    EXPECT_EQ(Change(user, "gems", "50", "decrease"), 0);
    EXPECT_EQ(Change(user, "gems", "1", "increase"), Code(ApiCode::DailyCreditLimit)) << "a decrease gives none back";
    EXPECT_EQ(Change(other, "gems", "101", "increase"), Code(ApiCode::DailyCreditLimit));
    EXPECT_EQ(Change(other, "gems", "100", "increase"), 0) << "each account has its own bound";
    // 60 + 39.999 + 0.001 - 50 = 50; the refused credits added nothing.
    EXPECT_EQ(Balance(user, "gems"), 50);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ledger WHERE source = 'over'"), 0);
    ASSERT_FALSE(SettingsStore(*mDatabase).Set("dailyCreditLimit", "100.002").has_value());
    // The day's credits stand at 100, so the kept 0.002 just fits the new limit of 100.002.
    EXPECT_EQ(GetRaw(over).value("code", -1), 0);
    EXPECT_EQ(Balance(user, "gems"), 50.002);

    mNow += 86'400;
    EXPECT_EQ(Change(user, "gems", "100.002", "increase"), 0);
    EXPECT_EQ(Change(user, "gems", "0.001", "increase"), Code(ApiCode::DailyCreditLimit));
    // 50.002 + 100.002 = 150.004: the new day accepted its full allowance and nothing more.
    EXPECT_EQ(Balance(user, "gems"), 150.004);

    // A clock set back does not open a fresh allowance.
    mNow -= 86'400;
    EXPECT_EQ(Change(user, "gems", "0.001", "increase"), Code(ApiCode::DailyCreditLimit));

    // Here a returned value is the expected refusal, and the check after the loop shows that the
    // last good limit stays in force.
    for (const char* bad : {"", "-1", "lots", "1e20"}) {
        EXPECT_TRUE(SettingsStore(*mDatabase).Set("dailyCreditLimit", bad).has_value()) << bad;
    }
    EXPECT_EQ(SettingsStore(*mDatabase).Load().dailyCreditLimit, "100.002");
}

// Credits sent at once by many connections pass the daily bound by not one thousandth.
TEST_P(BalanceApiTest, ConcurrentCreditsNeverPassTheDailyBound)
{
    const std::string user = Register();
    ASSERT_FALSE(SettingsStore(*mDatabase).Set("dailyCreditLimit", "100").has_value());
    auto codes = RaceChanges(user, "increase");
    // The 40 credits offer 280 gems against a limit of 100. Fourteen make 98 and a fifteenth would
    // make 105, so the other 26 must all get the limit's own code.
    EXPECT_EQ(codes[0], 14);
    EXPECT_EQ(codes[Code(ApiCode::DailyCreditLimit)], 26);
    EXPECT_EQ(Balance(user, "gems"), 98);
    EXPECT_EQ(Count("SELECT SUM(delta) FROM ledger"), 98'000);
}

// Runs each test above once for every store in kBothStores, so both must give the same results.
INSTANTIATE_TEST_SUITE_P(Stores, BalanceApiTest, kBothStores, StoreName);

} // namespace
} // namespace parkfuse::server::test
